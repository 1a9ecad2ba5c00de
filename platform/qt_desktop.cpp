#include "platform/qt_desktop.h"

#include "platform/winpath.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeDatabase>
#include <QUrl>
#include <QWidget>

namespace keyrova::platform {

QString helpPageFor(const QString &helpFile, const QString &programDir)
{
    QString normalized = helpFile;
    normalized.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QStringList parts = normalized.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    // The folder the .chm lies in names the help set; a bare file name names it itself.
    QString helpSet = parts.size() >= 2 ? parts.at(parts.size() - 2)
                                        : QFileInfo(parts.last()).completeBaseName();
    if (helpSet.isEmpty() || helpSet == QLatin1String(".") || helpSet == QLatin1String(".."))
        return {};
    return QDir::cleanPath(programDir + QStringLiteral("/../share/keyrova/help/") + helpSet
        + QStringLiteral("/index.html"));
}

bool isEditableTextFile(const QString &nativePath)
{
    const QFileInfo info(nativePath);
    if (!info.isFile() || info.isExecutable())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (type.inherits(QStringLiteral("application/x-desktop")))
        return false;
    return type.inherits(QStringLiteral("text/plain"))
        || type.name() == QLatin1String("application/x-zerosize");
}

void QtDesktop::setPointer(int x, int y)
{
    QCursor::setPos(x, y);
}

bool QtDesktop::isForeground(const QWidget *window) const
{
    return window != nullptr && QApplication::activeWindow() == window->window();
}

void QtDesktop::closeInputMethod(QWidget *window)
{
    if (window == nullptr)
        return;
    window->setAttribute(Qt::WA_InputMethodEnabled, false);
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setAttribute(Qt::WA_InputMethodEnabled, false);
    QGuiApplication::inputMethod()->reset();
}

bool QtDesktop::openHelp(const QString &helpFile)
{
    const QString page = helpPageFor(helpFile, programDir_);
    if (page.isEmpty())
        return false;
    const QString native = toNativePath(toWindowsPath(page));
    if (!QFileInfo(native).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(native));
}

bool QtDesktop::openTextEditor(const QString &windowsPath)
{
    if (windowsPath.isEmpty())
        return false;
    const QString native = toNativePath(windowsPath);
    if (!isEditableTextFile(native))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(native));
}

} // namespace keyrova::platform
