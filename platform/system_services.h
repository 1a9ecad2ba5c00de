#pragma once
// The services of the core platform library that need no window: the system clock and the
// single-running-copy lock.
#include "platform/platform.h"

#include <QLockFile>
#include <QProcessEnvironment>
#include <QTime>
#include <memory>

namespace keyrova::platform {

// The Timer function: seconds since midnight, cut to whole centiseconds.
double timerSeconds(const QTime &time);

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    double secondsSinceMidnight() const override { return timerSeconds(QTime::currentTime()); }
};

// "keyrova-<uid>.lock" in $XDG_RUNTIME_DIR, or in the temporary folder without one.
QString defaultInstanceLockPath(
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// A lock file held while the program runs. The lock of a copy that crashed names a process
// that no longer runs and is taken over; a running copy's lock never goes stale with age.
class LockFileInstanceLock : public InstanceLock {
public:
    explicit LockFileInstanceLock(const QString &lockPath = defaultInstanceLockPath());
    bool acquire() override;

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace keyrova::platform
