/*
 * Supplies the time of day in whole centiseconds and a file lock that tells a second running copy
 * from the first. The lock path is chosen beforehand; acquire() then makes the folder, checks its
 * owner and mode, opens and checks the file, and takes the flock last. The folder check serves
 * twice: it decides whether the runtime folder is used, and it is repeated on whichever folder
 * holds the lock. The lock lasts as long as the descriptor in fd_ stays open.
 */
#include "platform/system_services.h"

#include "platform/file_status.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keyrova::platform {

double timerSeconds(const QTime &time)
{
    // The integer division drops the odd milliseconds before the value becomes a double: 12345 ms
    // gives 1234, then 12.34.
    return double(time.msecsSinceStartOfDay() / 10) / 100.0;
}

double SystemClock::secondsSinceMidnight() const
{
    constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    // A clock set back makes utcMs smaller than the time of the last lookup; without that test the
    // old offset would stay in use until the clock caught up.
    if (!offsetKnown_ || utcMs < offsetCheckedAtMs_ || utcMs - offsetCheckedAtMs_ >= 1000) {
        utcOffsetSeconds_ = QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc();
        offsetCheckedAtMs_ = utcMs;
        offsetKnown_ = true;
    }
    // The remainder of a negative sum is negative in C++, so a day is added and the remainder
    // taken again. At 20:00 UTC with an offset of 32400 s this gives 18000000 ms, which is 05:00.
    const qint64 localMsOfDay
        = ((utcMs + utcOffsetSeconds_ * 1000LL) % MsPerDay + MsPerDay) % MsPerDay;
    return timerSeconds(QTime::fromMSecsSinceStartOfDay(int(localMsOfDay)));
}

QString privateFolderProblem(const QString &nativeFolder)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(nativeFolder).constData(), &info) != 0)
        return reasonForErrno(errno);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("ロックファイルを置くフォルダがシンボリックリンクになっています。");
    if (!S_ISDIR(info.st_mode))
        return reasonForErrno(ENOTDIR);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("ロックファイルを置くフォルダがほかのユーザーのものです。");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("ロックファイルを置くフォルダにほかのユーザーも書き込めます。");
    return QString();
}

QString defaultInstanceLockPath(const QProcessEnvironment &env)
{
    const QString name = QStringLiteral("/keyrova-%1.lock").arg(::geteuid());
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && privateFolderProblem(runtime).isEmpty())
        return QDir::cleanPath(runtime) + name;
    QString cache = env.value(QStringLiteral("XDG_CACHE_HOME"));
    if (!QDir::isAbsolutePath(cache)) {
        const QString home = env.value(QStringLiteral("HOME"));
        cache = QDir::isAbsolutePath(home) ? home + QStringLiteral("/.cache") : QString();
    }
    if (!cache.isEmpty())
        return QDir::cleanPath(cache) + QStringLiteral("/keyrova") + name;
    return QDir::tempPath() + QStringLiteral("/keyrova-%1").arg(::geteuid()) + name;
}

LockFileInstanceLock::LockFileInstanceLock(const QString &lockPath)
    : path_(lockPath)
{
}

namespace {

// Makes a folder and its missing parents, each 0700; false with errno set.
bool makePrivateFolders(const QString &folder)
{
    if (QFileInfo::exists(folder))
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makePrivateFolders(parent))
        return false;
    // EEXIST counts as success: another copy may have made the folder in the meantime. A dangling
    // link also ends here, and privateFolderProblem() then reports it.
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

LockFileInstanceLock::~LockFileInstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock; the file stays for the next start
}

InstanceLockResult LockFileInstanceLock::acquire()
{
    using Outcome = InstanceLockResult::Outcome;
    const auto unusable = [this](const QString &reason) {
        return InstanceLockResult { Outcome::Unusable, path_, reason };
    };
    // A flock belongs to the open file, so opening it a second time would collide with this
    // object's own lock and be reported as another running copy.
    if (fd_ >= 0)
        return { Outcome::Held, path_, {} };
    const QString folder = QFileInfo(path_).absolutePath();
    if (!makePrivateFolders(folder))
        return unusable(reasonForErrno(errno));
    if (const QString problem = privateFolderProblem(folder); !problem.isEmpty())
        return unusable(problem);
    const int fd = ::open(QFile::encodeName(path_).constData(),
        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return unusable(errno == ELOOP
                ? QStringLiteral("ロックファイルがシンボリックリンクになっています。")
                : reasonForErrno(errno));
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return unusable(S_ISREG(info.st_mode)
                ? QStringLiteral("ロックファイルがほかのユーザーのものです。")
                : notARegularFileReason());
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // close() may overwrite errno, which is still needed to tell a held lock from a real
        // failure.
        const int lockErrno = errno;
        ::close(fd);
        if (lockErrno == EWOULDBLOCK)
            return { Outcome::AnotherCopyRunning, path_, {} };
        return unusable(reasonForErrno(lockErrno));
    }
    // Stored only once the lock is held; the failing paths close fd themselves, so acquire() can
    // be called again.
    fd_ = fd;
    return { Outcome::Held, path_, {} };
}

} // namespace keyrova::platform
