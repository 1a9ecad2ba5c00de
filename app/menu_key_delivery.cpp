#include "app/menu_key_delivery.h"

#include "platform/virtual_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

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

void deliverMenuKeys(QMenuBar *bar, const QList<courses::MenuKeyEvent> &events)
{
    namespace vk = platform::vk;
    for (const courses::MenuKeyEvent &event : events) {
        if (event.release)
            continue;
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
}

} // namespace keyrova::app
