#include "app/installed_data.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using keyrova::app::copyInstalledData;

namespace {

// Relative to both installed() and learner(), so one constant serves both trees. The trailing
// slash is needed because file names are appended directly.
const QString AppData = QStringLiteral("KeyrovaV3/AppData/");

class InstalledData : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("usr/Keyrova/") + AppData + QStringLiteral("Keyrova.dat"),
            "installed settings");
        dir.write(
            QStringLiteral("usr/Keyrova/") + AppData + QStringLiteral("nomal.dat"), "layout 2");
        dir.write(QStringLiteral("usr/Keyrova/KeyrovaV3/mondai/iroha.txt"), "iroha");
        QDir().mkpath(dir.file(QStringLiteral("usr/Keyrova/KeyrovaV3/own")));
    }
    QString installed() const { return dir.file(QStringLiteral("usr/Keyrova")); }
    QString learner() const { return dir.file(QStringLiteral("home/Keyrova")); }
    QByteArray learnerFile(const QString &name) const
    {
        return dir.read(QStringLiteral("home/Keyrova/") + name);
    }

    keyrova::testing::TempDir dir;
};

} // namespace

TEST_F(InstalledData, AFirstStartGetsTheWholeTree)
{
    // Keyrova.dat, nomal.dat and iroha.txt make 3; the folder "own" is not counted.
    EXPECT_EQ(copyInstalledData(installed(), learner()), 3);
    EXPECT_EQ(learnerFile(AppData + QStringLiteral("Keyrova.dat")), "installed settings");
    EXPECT_EQ(learnerFile(QStringLiteral("KeyrovaV3/mondai/iroha.txt")), "iroha");
    EXPECT_TRUE(QFileInfo(learner() + QStringLiteral("/KeyrovaV3/own")).isDir());
    EXPECT_EQ(copyInstalledData(installed(), learner()), 0) << "a second start copies nothing";
}

TEST_F(InstalledData, LearnerDataAreKeptAndProgramDataFollowTheInstall)
{
    dir.write(QStringLiteral("home/Keyrova/") + AppData + QStringLiteral("Keyrova.dat"),
        "Taro's settings");
    dir.write(QStringLiteral("home/Keyrova/") + AppData + QStringLiteral("nomal.dat"), "layout 1");
    EXPECT_EQ(copyInstalledData(installed(), learner()), 2); // nomal.dat and iroha.txt
    EXPECT_EQ(learnerFile(AppData + QStringLiteral("Keyrova.dat")), "Taro's settings");
    EXPECT_EQ(learnerFile(AppData + QStringLiteral("nomal.dat")), "layout 2");
}

// A pipe in the place of a program data file made every start wait for ever while the copy
// compared the two files. Something that is not a file is left where it is, for its reader
// to report.
TEST_F(InstalledData, WhatIsNotAFileInTheLearnersTreeIsLeftAsItIs)
{
    QDir().mkpath(learner() + QStringLiteral("/") + AppData);
    const QString pipe = learner() + QStringLiteral("/") + AppData + QStringLiteral("nomal.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(copyInstalledData(installed(), learner()), 2); // Keyrova.dat and iroha.txt
    struct stat info { };
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(InstalledData, NothingHappensForAPerUserInstallOrWithoutAnInstalledTree)
{
    EXPECT_EQ(copyInstalledData(installed(), installed()), 0);
    // The same folder spelled differently must also give 0.
    EXPECT_EQ(copyInstalledData(installed(), installed() + QStringLiteral("/../Keyrova")), 0);
    EXPECT_EQ(copyInstalledData(dir.file(QStringLiteral("nowhere")), learner()), 0);
    // A missing source must not leave even an empty learner folder behind.
    EXPECT_FALSE(QFileInfo::exists(learner()));
}

TEST_F(InstalledData, AnUnwritableDataHomeIsReported)
{
    // With a plain file named "home", the folder home/Keyrova cannot be created, whatever rights
    // the user running the test has.
    dir.write(QStringLiteral("home"), "a file where the folder should be");
    EXPECT_EQ(copyInstalledData(installed(), learner()), -1);
}

namespace {

// Sets a file's modification time (seconds since the epoch, and nanoseconds).
void setTime(const QString &path, time_t seconds, long nanoseconds = 0)
{
    const timespec times[2] = { { seconds, nanoseconds }, { seconds, nanoseconds } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0)
        << path.toStdString();
}

struct stat statusOf(const QString &path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

// A copy takes the installed file's time, so that the next start need not read either file.
TEST_F(InstalledData, ACopyKeepsTheInstalledFilesTime)
{
    const QString installedLayout = installed() + QStringLiteral("/") + AppData + "nomal.dat";
    setTime(installedLayout, 1700000000, 123456789);
    ASSERT_EQ(copyInstalledData(installed(), learner()), 3);
    const struct stat copy = statusOf(learner() + QStringLiteral("/") + AppData + "nomal.dat");
    EXPECT_EQ(copy.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(copy.st_mtim.tv_nsec, 123456789);
}

// The learner's copy of an installed program data file: taken as the installed one when size
// and time agree, compared byte for byte otherwise; the learner's settings are never replaced.
TEST_F(InstalledData, CopiesAreComparedBySizeAndTimeBeforeTheirBytes)
{
    struct Case {
        const char *name;
        const char *file;
        QByteArray learnerBytes;
        time_t learnerTime; // the installed files' time is InstalledTime
        QByteArray expected;
        time_t expectedTime;
    };
    constexpr time_t InstalledTime = 1700000000;
    const Case cases[] = {
        // Same size and time: the copy an earlier start made, not read (its bytes are kept).
        { "same size and time", "nomal.dat", "layout 3", InstalledTime, "layout 3", InstalledTime },
        { "same size, other time, other bytes", "nomal.dat", "layout 1", InstalledTime - 60,
            "layout 2", InstalledTime },
        { "other size, same time", "nomal.dat", "layout 10", InstalledTime, "layout 2",
            InstalledTime },
        // The same bytes at another time (a copy made before copies kept the time): kept, and
        // it takes the installed time, so the next start reads neither.
        { "same bytes, other time", "nomal.dat", "layout 2", InstalledTime - 60, "layout 2",
            InstalledTime },
        { "learner's settings, other bytes", "Keyrova.dat", "Taro's settings", InstalledTime - 60,
            "Taro's settings", InstalledTime - 60 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        keyrova::testing::TempDir home;
        const QString installedFile = installed() + QStringLiteral("/") + AppData + c.file;
        setTime(installedFile, InstalledTime);
        const QString learnerFile = QStringLiteral("Keyrova/") + AppData + c.file;
        home.write(learnerFile, c.learnerBytes);
        setTime(home.file(learnerFile), c.learnerTime);
        ASSERT_GE(copyInstalledData(installed(), home.file(QStringLiteral("Keyrova"))), 0);
        EXPECT_EQ(home.read(learnerFile), c.expected);
        EXPECT_EQ(statusOf(home.file(learnerFile)).st_mtim.tv_sec, c.expectedTime);
    }
}
