#pragma once
// The services of the core platform library that need no window: the system clock and the
// single-running-copy lock.
#include "platform/platform.h"

#include <QProcessEnvironment>
#include <QTime>
#include <memory>

namespace keyrova::platform {

// The Timer function: seconds since midnight, cut to whole centiseconds.
double timerSeconds(const QTime &time);

// The local time of the Timer function is asked for on every key press; the local time
// zone's offset is looked up again at most once a second (each lookup checks the zone file),
// so a change of zone or of summer time shows within a second.
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    double secondsSinceMidnight() const override;

private:
    mutable qint64 offsetCheckedAtMs_ = 0;
    mutable bool offsetKnown_ = false;
    mutable int utcOffsetSeconds_ = 0;
};

// "keyrova-<uid>.lock" in $XDG_RUNTIME_DIR when that is a private folder of this user (see
// privateFolderProblem). Without one, the lock goes into a folder of the user's own rather
// than a shared one where anyone could make or hold the name first or plant a link:
// "$XDG_CACHE_HOME/keyrova" (by default ~/.cache/keyrova), or, without a home,
// "keyrova-<uid>" in the temporary folder. acquire() makes that folder (0700) when missing.
QString defaultInstanceLockPath(
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// Why a folder will not do for the lock, in words; empty when it will: it must be a folder
// (not a link to one) of this user that nobody else may write into.
QString privateFolderProblem(const QString &nativeFolder);

// An advisory lock (flock) on a file, held while the program runs. The system drops it when
// the process ends in any way, so a copy that was killed or crashed never blocks the next
// start, and a running copy's lock never goes stale with age. The descriptor is closed on
// exec, so programs the tutor starts (the text editor) do not keep the lock.
// The lock's folder is made (0700, with its missing parents) when missing and checked with
// privateFolderProblem; the file is opened without following a link and must be a regular
// file of this user. Anything that keeps the lock from being taken other than a running copy
// is Unusable, with its reason.
class LockFileInstanceLock : public InstanceLock {
public:
    explicit LockFileInstanceLock(const QString &lockPath = defaultInstanceLockPath());
    ~LockFileInstanceLock() override;
    LockFileInstanceLock(const LockFileInstanceLock &) = delete;
    LockFileInstanceLock &operator=(const LockFileInstanceLock &) = delete;
    InstanceLockResult acquire() override;

private:
    QString path_;
    int fd_ = -1;
};

} // namespace keyrova::platform
