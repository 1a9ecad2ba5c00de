#include "app/desktop_identity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace keyrova::app {
namespace {

constexpr int IconThemeSearchDelayMs = 500;

// The icons installed with the program (<prefix>/share/icons/hicolor), found beside the
// executable so that a copy installed under any prefix shows its own icon even when that
// prefix is not in the icon theme's search path.
QIcon installedIcon(const QString &id)
{
    QIcon icon;
    const QDir hicolor(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor"));
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString file = hicolor.filePath(
            QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(id));
        if (QFileInfo::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

// The window icon is set once a window of the program has shown its first frame: setting it
// decodes every size of the icon for the window manager, which the first frame need not wait
// for. A paint while its window is exposed is such a frame; the icon follows on the next turn
// of the event loop, once the frame is on the screen.
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QString id)
        : QObject(qApp)
        , id_(std::move(id))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWindow *window = static_cast<QWidget *>(watched)->window()->windowHandle();
            if (window != nullptr && window->isExposed()) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] { setIcon(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void setIcon()
    {
        const QIcon icon = installedIcon(id_);
        if (!icon.isNull()) {
            QApplication::setWindowIcon(icon);
        } else {
            // Not installed with its icons (a copy run from the build folder): the icon theme
            // may have one, but searching it takes a while, so the search waits a little more.
            QTimer::singleShot(IconThemeSearchDelayMs, qApp, [id = id_] {
                const QIcon themed = QIcon::fromTheme(id);
                if (!themed.isNull())
                    QApplication::setWindowIcon(themed);
            });
        }
        deleteLater();
    }

    QString id_;
};

} // namespace

void identifyToDesktop()
{
    const QString id = QString::fromLatin1(ApplicationId);
    QGuiApplication::setDesktopFileName(id);
    new IconAfterFirstFrame(id); // owned by the application
}

} // namespace keyrova::app
