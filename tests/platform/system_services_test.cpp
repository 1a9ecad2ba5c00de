#include "platform/system_services.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace keyrova::platform;

TEST(TimerSeconds, CutsToWholeCentiseconds)
{
    EXPECT_DOUBLE_EQ(timerSeconds(QTime(0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(timerSeconds(QTime(1, 2, 3, 459)), 3723.45);
    EXPECT_DOUBLE_EQ(timerSeconds(QTime(23, 59, 59, 999)), 86399.99);
}

TEST(InstanceLock, SecondCopyIsRefusedUntilTheFirstEnds)
{
    keyrova::testing::TempDir dir;
    const QString path = dir.file(QStringLiteral("keyrova.lock"));
    auto first = std::make_unique<LockFileInstanceLock>(path);
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()); // asking again keeps the lock
    LockFileInstanceLock second(path);
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(InstanceLock, ARunningCopysLockNeverGoesStaleWithAge)
{
    keyrova::testing::TempDir dir;
    const QString path = dir.file(QStringLiteral("keyrova.lock"));
    QByteArray liveLock;
    {
        QLockFile probe(path); // this process's own lock text
        ASSERT_TRUE(probe.tryLock(0));
        liveLock = dir.read(QStringLiteral("keyrova.lock"));
    }
    dir.write(QStringLiteral("keyrova.lock"), liveLock);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_FALSE(LockFileInstanceLock(path).acquire());
}

TEST(InstanceLock, StaleLockOfACrashedCopyDoesNotBlock)
{
    keyrova::testing::TempDir dir;
    // The lock a copy leaves when it crashes: a process id that no longer runs.
    dir.write(QStringLiteral("keyrova.lock"),
        "2147483646\nkeyrova\n" + QSysInfo::machineHostName().toUtf8() + "\n"
            + QSysInfo::machineUniqueId() + "\n");
    LockFileInstanceLock lock(dir.file(QStringLiteral("keyrova.lock")));
    EXPECT_TRUE(lock.acquire());
}

TEST(InstanceLock, LockIsNamedPerUserInTheRuntimeFolder)
{
    keyrova::testing::TempDir dir;
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    const QString path = defaultInstanceLockPath(env);
    EXPECT_TRUE(path.startsWith(dir.path() + QStringLiteral("/keyrova-")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.file(QStringLiteral("missing")));
    EXPECT_FALSE(defaultInstanceLockPath(env).startsWith(dir.path()));
    EXPECT_EQ(QFileInfo(defaultInstanceLockPath(env)).fileName(), QFileInfo(path).fileName());
}
