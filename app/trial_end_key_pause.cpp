/*
 * Filters events so that typed keys are swallowed until a deadline set by start(), and pass again
 * once the clock reaches it.
 */
#include "app/trial_end_key_pause.h"

#include <QEvent>

namespace keyrova::app {

TrialEndKeyPause::TrialEndKeyPause(const platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , clock_(clock)
{
}

void TrialEndKeyPause::start()
{
    until_ = clock_.now().addMSecs(PauseMs);
}

bool TrialEndKeyPause::pausing() const
{
    // Before the first start() until_ is a null QDateTime, so isValid() keeps the pause off.
    return until_.isValid() && clock_.now() < until_;
}

bool TrialEndKeyPause::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // Only the learner's keys: the program's own menu keys are sent, not typed.
        if (event->spontaneous() && pausing()) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace keyrova::app
