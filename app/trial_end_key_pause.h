#pragma once
// A short pause of the keyboard after the time of a timed trial is up. A learner in full flow
// types on past the end of a one-minute trial; without the pause those keys close
// "一分経過しました。", the result window and the graph before they are seen. For PauseMs after
// start() every key press and release the learner types is dropped (keys the program sends itself
// pass); the clock is the program's own (a fake in tests).
#include "platform/platform.h"

#include <QDateTime>
#include <QObject>

namespace keyrova::app {

class TrialEndKeyPause : public QObject {
public:
    static constexpr int PauseMs = 700;

    explicit TrialEndKeyPause(const platform::Clock &clock, QObject *parent = nullptr);

    // A trial has ended: keys are dropped from now for PauseMs.
    void start();
    bool pausing() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const platform::Clock &clock_;
    QDateTime until_;
};

} // namespace keyrova::app
