#include "platform/system_services.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <ctime>
#include <gtest/gtest.h>

using namespace keyrova::platform;

TEST(TimerSeconds, CutsToWholeCentiseconds)
{
    EXPECT_DOUBLE_EQ(timerSeconds(QTime(0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(timerSeconds(QTime(1, 2, 3, 459)), 3723.45);
    EXPECT_DOUBLE_EQ(timerSeconds(QTime(23, 59, 59, 999)), 86399.99);
}

// The clock keeps the zone's offset for a second: its reading is the local time all the same,
// read again and again (so also once the kept offset is looked up anew), in a zone away from
// UTC.
TEST(SystemClock, SecondsSinceMidnightIsTheLocalTime)
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "JST-9");
    tzset();
    const SystemClock clock;
    for (int reading = 0; reading < 3; ++reading) {
        const double before = timerSeconds(QTime::currentTime());
        const double seconds = clock.secondsSinceMidnight();
        const double after = timerSeconds(QTime::currentTime());
        if (after < before)
            continue; // midnight passed between the readings
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, after);
        QThread::msleep(reading == 0 ? 1100 : 10);
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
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

// The lock is the system's advisory lock on the file, not the file's text: a lock file left
// behind (its text naming a process id that now belongs to a running process, or this very
// process) blocks nothing, and a held lock never goes stale with age.
TEST(InstanceLock, OnlyAHeldLockBlocksWhateverTheFileSays)
{
    keyrova::testing::TempDir dir;
    const QString path = dir.file(QStringLiteral("keyrova.lock"));
    const QByteArray leftTexts[] = {
        QByteArray::number(QCoreApplication::applicationPid()) + "\nplatform_services_test\n"
            + QSysInfo::machineHostName().toUtf8() + "\n" + QSysInfo::machineUniqueId() + "\n",
        "1\ninit\n",
        "2147483646\nkeyrova\n",
        "",
    };
    for (const QByteArray &text : leftTexts) {
        dir.write(QStringLiteral("keyrova.lock"), text);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(
            QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        file.close();
        LockFileInstanceLock lock(path);
        EXPECT_TRUE(lock.acquire()) << text.toStdString();
        EXPECT_FALSE(LockFileInstanceLock(path).acquire()) << "held: " << text.toStdString();
    }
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
