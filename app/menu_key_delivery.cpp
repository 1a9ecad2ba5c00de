#include "app/menu_key_delivery.h"

#include "platform/display_server.h"
#include "platform/virtual_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace keyrova::app {

namespace {

QChar accessLetter(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        ++i; // "&&" is a literal ampersand
    }
    return {};
}

void pressOnActivePopup(int qtKey)
{
    QWidget *target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    if (QWidget *now = QApplication::activePopupWidget())
        QCoreApplication::sendEvent(now, &release);
}

} // namespace

// The access letter opens the visible top-level menu that carries it.
void openTopMenu(QMenuBar *bar, QChar letter)
{
    for (QAction *action : bar->actions()) {
        if (!action->isVisible() || !action->isEnabled() || accessLetter(action->text()) != letter)
            continue;
        if (!action->menu()) { // a command on the bar itself (the member list) runs at once
            action->trigger();
            return;
        }
        bar->setActiveAction(action);
        // Down in a menu with nothing highlighted highlights its first item (a submenu
        // stays closed), as when the menu is opened from the keyboard.
        pressOnActivePopup(Qt::Key_Down);
        return;
    }
}

namespace {

void deliverOne(QMenuBar *bar, const courses::MenuKeyEvent &event)
{
    namespace vk = platform::vk;
    if (event.release)
        return;
    switch (event.virtualKey) {
    case vk::Menu: // Alt activates the menu bar; the letter does the rest
    case 0:
        break;
    case vk::Down:
        pressOnActivePopup(Qt::Key_Down);
        break;
    case vk::Right:
        pressOnActivePopup(Qt::Key_Right);
        break;
    case vk::Return:
        pressOnActivePopup(Qt::Key_Return);
        break;
    default:
        if (event.virtualKey >= 'A' && event.virtualKey <= 'Z')
            openTopMenu(bar, QChar(event.virtualKey));
        break;
    }
}

// A menu shown but not yet on screen: the compositor has not answered it.
bool menuAwaitingCompositor()
{
    const QWidget *popup = QApplication::activePopupWidget();
    return popup && popup->windowHandle() && !popup->windowHandle()->isExposed();
}

// The highlight the key path left, kept against the pointer while the menus it opened are
// open: the pointer leaving a menu, or moving where no menu is (over the window, where the
// program puts it after every dialog), changes nothing, so Enter still chooses the item.
// Pointing at an item or at the menu bar works as it always does.
class KeptHighlight : public QObject {
public:
    KeptHighlight(QMenuBar *bar, QMenu *topMenu)
        : QObject(bar)
        , bar_(bar)
    {
        connect(topMenu, &QMenu::aboutToHide, this, &QObject::deleteLater);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!qobject_cast<QMenu *>(watched))
            return false;
        if (event->type() == QEvent::Leave)
            return true;
        if (event->type() == QEvent::MouseMove)
            return !overMenus(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return false;
    }

private:
    bool overMenus(QPoint global) const
    {
        if (bar_->rect().contains(bar_->mapFromGlobal(global)))
            return true;
        for (QWidget *menu = QApplication::activePopupWidget();
             menu != nullptr && menu->windowType() == Qt::Popup;
             menu = menu->parentWidget() ? menu->parentWidget()->window() : nullptr) {
            if (menu->geometry().contains(global))
                return true;
        }
        return false;
    }

    QMenuBar *bar_;
};

void keepHighlight(QMenuBar *bar)
{
    QAction *top = bar->activeAction();
    if (top != nullptr && top->menu() != nullptr && top->menu()->isVisible())
        new KeptHighlight(bar, top->menu());
}

// The key path delivered a step at a time: each key waits until the menu it goes to is on
// screen; a menu the compositor refused (closed before it showed) ends the walk quietly.
class MenuKeyWalk : public QObject {
public:
    MenuKeyWalk(QMenuBar *bar, QList<courses::MenuKeyEvent> events)
        : QObject(bar)
        , bar_(bar)
        , events_(std::move(events))
    {
        poll_.setInterval(10);
        connect(&poll_, &QTimer::timeout, this, &MenuKeyWalk::resume);
    }

    void run()
    {
        while (next_ < events_.size()) {
            if (menuAwaitingCompositor()) {
                waitedMs_ = 0;
                poll_.start();
                return;
            }
            deliverOne(bar_, events_.at(next_++));
        }
        keepHighlight(bar_);
        deleteLater();
    }

private:
    void resume()
    {
        waitedMs_ += poll_.interval();
        if (!QApplication::activePopupWidget() || waitedMs_ > 2000) { // refused
            poll_.stop();
            deleteLater();
            return;
        }
        if (menuAwaitingCompositor())
            return;
        poll_.stop();
        run();
    }

    QMenuBar *bar_;
    QList<courses::MenuKeyEvent> events_;
    qsizetype next_ = 0;
    QTimer poll_;
    int waitedMs_ = 0;
};

// Keys held back while a message or dialog of the program is open (a save failed at the end
// of a trial and asks Retry or Cancel): a menu over it would take the keys meant for it, and
// Enter would start a course behind an unanswered question. They go once it has closed, or
// wait again for the next one that is open then.
class AfterModal : public QObject {
public:
    AfterModal(QMenuBar *bar, QWidget *modal, QList<courses::MenuKeyEvent> events,
        std::function<bool()> stillWanted)
        : QObject(bar)
        , bar_(bar)
        , modal_(modal)
        , events_(std::move(events))
        , stillWanted_(std::move(stillWanted))
    {
        modal->installEventFilter(this);
        connect(modal, &QObject::destroyed, this, &AfterModal::closed);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == modal_ && event->type() == QEvent::Hide)
            closed();
        return false;
    }

private:
    void closed()
    {
        if (modal_) {
            modal_->removeEventFilter(this);
            disconnect(modal_, nullptr, this, nullptr);
        }
        QTimer::singleShot(0, bar_, [bar = bar_, events = events_, stillWanted = stillWanted_] {
            if (!stillWanted || stillWanted())
                deliverMenuKeys(bar, events, stillWanted);
        });
        deleteLater();
    }

    QMenuBar *bar_;
    QPointer<QWidget> modal_;
    QList<courses::MenuKeyEvent> events_;
    std::function<bool()> stillWanted_;
};

} // namespace

void deliverMenuKeys(QMenuBar *bar, const QList<courses::MenuKeyEvent> &events,
    const std::function<bool()> &stillWanted)
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        new AfterModal(bar, modal, events, stillWanted);
        return;
    }
    if (platform::menusNeedCompositorConsent(platform::currentDisplayServer())) {
        walkMenuKeys(bar, events);
        return;
    }
    for (const courses::MenuKeyEvent &event : events)
        deliverOne(bar, event);
    keepHighlight(bar);
}

QObject *walkMenuKeys(QMenuBar *bar, const QList<courses::MenuKeyEvent> &events)
{
    auto *walk = new MenuKeyWalk(bar, events);
    walk->run();
    return walk;
}

} // namespace keyrova::app
