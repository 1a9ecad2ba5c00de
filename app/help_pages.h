#pragma once
// Which page of the help belongs to which window. F1 and every window's help command open
// the page of the window the learner is using; a window without a page of its own gets the
// index.
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace keyrova::app {

// The page for a window named by its objectName (or, without one, its class name):
// "FormKeyboard" -> "main_window.html". Unknown names give "index.html".
QString helpPageForWindow(const QString &windowName);

// The page for the top-level window of a widget.
QString helpPageForWidget(const QWidget *widget);

// The window the learner is using: the modal dialog in front, else the active window, else
// the fallback.
const QWidget *windowInFront(const QWidget *fallback);

// A help-file name with a page, in the form the help service takes:
// "KeyrovaH\keyrovaH.chm" and "graph.html" -> "KeyrovaH\keyrovaH.chm::/graph.html".
QString helpFileWithPage(const QString &helpFile, const QString &page);

// F1 in a modal window (a dialog or a message over the main window): the main window's F1
// is an application-wide shortcut, which a modal window shuts off, so F1 pressed while one is
// in front runs `openHelp` here instead. Installed on the application by its owner.
class HelpKeyInModalWindows : public QObject {
public:
    HelpKeyInModalWindows(std::function<void()> openHelp, QObject *owner);
    ~HelpKeyInModalWindows() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> openHelp_;
};

} // namespace keyrova::app
