#include "platform/file_status.h"
#include "platform/system_services.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    ASSERT_TRUE(first->acquire().held());
    EXPECT_TRUE(first->acquire().held()); // asking again keeps the lock
    LockFileInstanceLock second(path);
    EXPECT_EQ(second.acquire().outcome, InstanceLockResult::Outcome::AnotherCopyRunning);
    first.reset();
    EXPECT_TRUE(second.acquire().held());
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
        EXPECT_TRUE(lock.acquire().held()) << text.toStdString();
        EXPECT_EQ(LockFileInstanceLock(path).acquire().outcome,
            InstanceLockResult::Outcome::AnotherCopyRunning)
            << "held: " << text.toStdString();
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

// Without a runtime folder the lock was "/tmp/keyrova-<uid>.lock", a name any local user
// could make or lock first (every start then said the program was running) or plant as a
// link. It now lives in a folder of the user's own, made private; a runtime folder that others
// may write into is not used either.
TEST(InstanceLock, WithoutARuntimeFolderTheLockIsInAPrivateFolderOfTheUser)
{
    keyrova::testing::TempDir home;
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    const QString path = defaultInstanceLockPath(env);
    EXPECT_EQ(QFileInfo(path).absolutePath(), home.file(QStringLiteral(".cache/keyrova")));

    keyrova::testing::TempDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), shared.path());
    EXPECT_EQ(defaultInstanceLockPath(env), path);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.file(QStringLiteral("cache")));
    EXPECT_EQ(QFileInfo(defaultInstanceLockPath(env)).absolutePath(),
        home.file(QStringLiteral("cache/keyrova")));

    LockFileInstanceLock lock(path);
    ASSERT_TRUE(lock.acquire().held());
    for (const char *made : { ".cache", ".cache/keyrova" }) {
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(home.file(QLatin1String(made))).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_EQ(LockFileInstanceLock(path).acquire().outcome,
        InstanceLockResult::Outcome::AnotherCopyRunning);
}

// Anything other than a running copy that keeps the lock from being taken is said as it is,
// with the lock file and the reason: never "already running", and a planted link is never
// followed.
TEST(InstanceLock, ALockThatCannotBeTakenSaysWhy)
{
    keyrova::testing::TempDir dir;
    const auto folder = [&](const char *name) { return dir.file(QLatin1String(name)); };
    QDir().mkpath(folder("open"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder("open")).constData(), 0777), 0);
    QDir().mkpath(folder("others"));
    // Another user's folder can be made only as root (as the CI runs the tests).
    const bool othersMade
        = ::chown(QFile::encodeName(folder("others")).constData(), 65534, 65534) == 0;
    QDir().mkpath(folder("real"));
    ASSERT_TRUE(QFile::link(folder("real"), folder("linked")));
    QDir().mkpath(folder("planted"));
    dir.write(QStringLiteral("victim"), "kept");
    ASSERT_TRUE(QFile::link(folder("victim"), folder("planted/keyrova.lock")));
    QDir().mkpath(folder("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder("pipe/keyrova.lock")).constData(), 0600), 0);
    dir.write(QStringLiteral("file"), "x");

    const std::pair<QString, QString> cases[] = {
        { folder("open/keyrova.lock"),
            QStringLiteral("ロックファイルを置くフォルダにほかのユーザーも書き込めます。") },
        { folder("others/keyrova.lock"),
            QStringLiteral("ロックファイルを置くフォルダがほかのユーザーのものです。") },
        { folder("linked/keyrova.lock"),
            QStringLiteral("ロックファイルを置くフォルダがシンボリックリンクになっています。") },
        { folder("planted/keyrova.lock"),
            QStringLiteral("ロックファイルがシンボリックリンクになっています。") },
        { folder("pipe/keyrova.lock"), notARegularFileReason() },
        { folder("file/keyrova.lock"), reasonForErrno(ENOTDIR) },
    };
    for (const auto &[path, reason] : cases) {
        if (!othersMade && path == folder("others/keyrova.lock"))
            continue;
        const InstanceLockResult result = LockFileInstanceLock(path).acquire();
        EXPECT_EQ(result.outcome, InstanceLockResult::Outcome::Unusable) << path.toStdString();
        EXPECT_EQ(result.lockPath, path);
        EXPECT_EQ(result.reason, reason) << path.toStdString();
    }
    EXPECT_EQ(dir.read(QStringLiteral("victim")), QByteArray("kept"));
}
