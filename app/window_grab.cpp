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
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const QString name = widget->objectName();
    if (!widget->isWindow() || name.isEmpty() || saved_.contains(name))
        return false;
    saved_.insert(name);
    // Grabbed once the paint has been handled and the window has reached the screen.
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(widget), name] {
        if (window)
            save(*window, name);
    });
    return false;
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
