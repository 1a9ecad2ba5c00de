#pragma once
// A radio button that takes its choice the moment Alt and its access letter are pressed.
// Qt animates a mnemonic click for about 100 ms before the button is checked, so an Enter
// typed within that time closed the dialog with the old choice.
#include <QEvent>
#include <QRadioButton>
#include <QShortcutEvent>

namespace keyrova::members {

class ChoiceButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !isEnabled())
            return QRadioButton::event(event);
        setFocus(Qt::ShortcutFocusReason);
        // Two buttons with one letter: the letter only moves the focus between them.
        if (!static_cast<QShortcutEvent *>(event)->isAmbiguous())
            click();
        return true;
    }
};

} // namespace keyrova::members
