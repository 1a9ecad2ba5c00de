#include "platform/qt_desktop.h"

#include "platform/display_server.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

namespace keyrova::platform {

namespace {

// The page named after "::/" in a help-file name, when it is a plain page of the help folder
// (no folder part, so a page can never lead outside the installed help).
QString requestedPage(const QString &topic)
{
    static const QRegularExpression plainPage(QStringLiteral("^[A-Za-z0-9_-]+\\.html$"));
    QString page = topic;
    if (page.startsWith(QLatin1Char('/')))
        page.remove(0, 1);
    return plainPage.match(page).hasMatch() ? page : QStringLiteral("index.html");
}

} // namespace

QString programDataDir(const QString &programDir)
{
    return QDir::cleanPath(programDir + QStringLiteral("/../share/keyrova"));
}

QString helpPageFor(const QString &helpFile, const QString &programDir)
{
    const qsizetype topicAt = helpFile.indexOf(QLatin1String("::"));
    const QString page
        = topicAt < 0 ? QStringLiteral("index.html") : requestedPage(helpFile.mid(topicAt + 2));
    const QString file = topicAt < 0 ? helpFile : helpFile.left(topicAt);
    if (file.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts).isEmpty())
        return {};
    return programDataDir(programDir) + QStringLiteral("/help/") + page;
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
    if (canMovePointer(currentDisplayServer()))
        QCursor::setPos(x, y);
}

// The window in front: an open menu is in front of the window it drops from. Qt's active
// window says nothing while a menu is open: the menu keeps it as it was when the menu opened,
// which after a modal dialog can be the dialog that has just closed.
bool QtDesktop::isForeground(const QWidget *window) const
{
    if (window == nullptr)
        return false;
    const QWidget *front = QApplication::activePopupWidget();
    if (front == nullptr)
        return QApplication::activeWindow() == window->window();
    while (front->windowType() == Qt::Popup && front->parentWidget() != nullptr)
        front = front->parentWidget()->window(); // a submenu, its menu, the menu bar's window
    return front == window->window();
}

namespace {

// The widget and the widgets inside it. Windows of their own among the children (the menus'
// popups) take no text and are skipped with all they hold: a wrong key in a lesson closes
// the input method, and the menus hold hundreds of objects.
void disableInputMethod(QWidget &widget)
{
    widget.setAttribute(Qt::WA_InputMethodEnabled, false);
    for (QObject *child : widget.children()) {
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            disableInputMethod(*static_cast<QWidget *>(child));
    }
}

} // namespace

void QtDesktop::closeInputMethod(QWidget *window)
{
    if (window == nullptr)
        return;
    disableInputMethod(*window);
    if (canResetInputMethod(currentDisplayServer(), qEnvironmentVariable("QT_IM_MODULE")))
        QGuiApplication::inputMethod()->reset();
}

bool QtDesktop::openHelp(const QString &helpFile)
{
    const QString page = helpPageFor(helpFile, programDir_);
    if (page.isEmpty())
        return false;
    QString native = toNativePath(toWindowsPath(page));
    if (!QFileInfo(native).isFile()) // a page not installed: the index of the same help
        native = QFileInfo(native).dir().filePath(QStringLiteral("index.html"));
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
