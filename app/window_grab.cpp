/*
 * Logs the program's top-level windows as they are painted or activated, and saves a picture of
 * each named one. A filter on the application sees the events; a Show marks the window, its next
 * Paint clears the mark, and a zero timer then does the reporting. The filter returns false
 * throughout, so it holds no event back.
 */
#include "app/window_grab.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace keyrova::app {

void WindowGrab::installFromEnvironment()
{
    const QString folder = qEnvironmentVariable("KEYROVA_WINDOW_GRAB");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    qApp->installEventFilter(new WindowGrab(folder));
}

WindowGrab::WindowGrab(QString folder)
    : QObject(qApp)
    , folder_(std::move(folder))
{
}

bool WindowGrab::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
        return false;
    if (event->type() == QEvent::Show) {
        // The mark makes one report per showing: later repaints find it gone and log nothing until
        // the window is shown again.
        shown_.insert(watched);
    } else if (event->type() == QEvent::Paint && shown_.remove(watched)) {
        // Reported once the paint has been handled and the window has reached the screen.
        QTimer::singleShot(
            0, this, [this, window = QPointer<QWidget>(static_cast<QWidget *>(watched))] {
                // The window may be deleted before the timer fires; the QPointer is then null and
                // nothing is reported.
                if (window)
                    painted(*window);
            });
    } else if (event->type() == QEvent::WindowActivate) {
        append("active " + QByteArray(watched->metaObject()->className()) + ' '
            + watched->objectName().toUtf8() + '\n');
    } else if (event->type() == QEvent::Destroy) {
        // Only the address is kept, so a new window at the same address would otherwise count as
        // already shown.
        shown_.remove(watched);
    }
    return false;
}

void WindowGrab::painted(QWidget &window)
{
    const QString name = window.objectName();
    if (!name.isEmpty() && !saved_.contains(name)) {
        // Noted before saving, so a picture that fails to save is not tried again.
        saved_.insert(name);
        save(window, name);
    }
    // Written after the picture, so a test that sees this line need not wait further for the save.
    // An unnamed window is logged too, with nothing after the space.
    append(QByteArray(window.metaObject()->className()) + ' ' + name.toUtf8() + '\n');
}

void WindowGrab::append(const QByteArray &line)
{
    QFile log(QDir(folder_).filePath(QStringLiteral("windows.log")));
    if (log.open(QIODevice::Append))
        log.write(line);
}

// Written under a temporary name and renamed, so that a waiting test never reads half a file.
void WindowGrab::save(QWidget &window, const QString &name)
{
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    const QString partial = path + QStringLiteral(".part");
    if (window.grab().save(partial, "PNG"))
        QFile::rename(partial, path);
}

} // namespace keyrova::app
