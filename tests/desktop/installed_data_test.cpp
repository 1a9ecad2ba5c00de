#include "app/installed_data.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using keyrova::app::copyInstalledData;

namespace {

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
    EXPECT_EQ(copyInstalledData(installed(), installed() + QStringLiteral("/../Keyrova")), 0);
    EXPECT_EQ(copyInstalledData(dir.file(QStringLiteral("nowhere")), learner()), 0);
    EXPECT_FALSE(QFileInfo::exists(learner()));
}

TEST_F(InstalledData, AnUnwritableDataHomeIsReported)
{
    dir.write(QStringLiteral("home"), "a file where the folder should be");
    EXPECT_EQ(copyInstalledData(installed(), learner()), -1);
}
