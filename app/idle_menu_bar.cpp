/*
 * Passes keys from an idle menu bar on to its window. A filter owned by the bar moves the focus on
 * the shortcut check or the key press, and delivers the press itself to the window.
 */
#include "app/idle_menu_bar.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>

namespace keyrova::app {

namespace {

class IdleMenuBarKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        // The cast holds because keepKeysFromIdleMenuBar installs this filter on a QMenuBar only.
        auto *bar = static_cast<QMenuBar *>(watched);
        if (bar->activeAction() != nullptr || QApplication::activePopupWidget() != nullptr)
            return false; // the learner walks the menus
        QWidget *window = bar->window();
        window->setFocus(Qt::OtherFocusReason);
        if (type == QEvent::ShortcutOverride)
            return false; // the key press that follows goes to the window
        QCoreApplication::sendEvent(window, event);
        return true;
    }
};

} // namespace

void keepKeysFromIdleMenuBar(QMenuBar *bar)
{
    bar->installEventFilter(new IdleMenuBarKeys(bar));
}

} // namespace keyrova::app
