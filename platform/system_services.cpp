#include "platform/system_services.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace keyrova::platform {

double timerSeconds(const QTime &time)
{
    return double(time.msecsSinceStartOfDay() / 10) / 100.0;
}

QString defaultInstanceLockPath(const QProcessEnvironment &env)
{
    QString folder = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/keyrova-%1.lock").arg(::getuid());
}

LockFileInstanceLock::LockFileInstanceLock(const QString &lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath))
{
    // Without this Qt would call a running copy's lock stale after 30 seconds.
    lock_->setStaleLockTime(0);
}

bool LockFileInstanceLock::acquire()
{
    if (lock_->isLocked())
        return true;
    return lock_->tryLock(0);
}

} // namespace keyrova::platform
