/*
 * Gives the local time of day in centiseconds from a cached zone offset, and holds a per-user file
 * lock that a second running copy fails to get.
 */
#include "platform/system_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace keyrova::platform {

double timerSeconds(const QTime &time)
{
    // The integer division drops the last millisecond digit: 12:00:00.019 is 43200019 ms, becomes
    // 4320001 and gives 43200.01.
    return double(time.msecsSinceStartOfDay() / 10) / 100.0;
}

double SystemClock::secondsSinceMidnight() const
{
    constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    // A clock set back below the last check also forces a lookup; otherwise the old offset would
    // stay until the clock caught up.
    if (!offsetKnown_ || utcMs < offsetCheckedAtMs_ || utcMs - offsetCheckedAtMs_ >= 1000) {
        utcOffsetSeconds_ = QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc();
        offsetCheckedAtMs_ = utcMs;
        offsetKnown_ = true;
    }
    // The second modulo keeps the result within 0 to MsPerDay - 1 even for a negative sum.
    const qint64 localMsOfDay
        = ((utcMs + utcOffsetSeconds_ * 1000LL) % MsPerDay + MsPerDay) % MsPerDay;
    return timerSeconds(QTime::fromMSecsSinceStartOfDay(int(localMsOfDay)));
}

QString defaultInstanceLockPath(const QProcessEnvironment &env)
{
    QString folder = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/keyrova-%1.lock").arg(::getuid());
}

LockFileInstanceLock::LockFileInstanceLock(const QString &lockPath)
    : path_(lockPath)
{
}

LockFileInstanceLock::~LockFileInstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock; the file stays for the next start
}

bool LockFileInstanceLock::acquire()
{
    // A second open would have its own lock state and be refused by the lock this object already
    // holds.
    if (fd_ >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

} // namespace keyrova::platform
