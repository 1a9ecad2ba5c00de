#include "app/desktop_identity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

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

} // namespace

void identifyToDesktop()
{
    const QString id = QString::fromLatin1(ApplicationId);
    QGuiApplication::setDesktopFileName(id);
    const QIcon icon = installedIcon(id);
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
        return;
    }
    // Not installed with its icons (a copy run from the build folder): the icon theme may
    // have one, but searching it takes longer than the main window needs to appear, so the
    // search waits until the window is up.
    QTimer::singleShot(IconThemeSearchDelayMs, qApp, [id] {
        const QIcon themed = QIcon::fromTheme(id);
        if (!themed.isNull())
            QApplication::setWindowIcon(themed);
    });
}

} // namespace keyrova::app
