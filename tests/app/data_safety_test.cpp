// The program's own saves on a real full disk (a small tmpfs, mounted when the tests run as
// root): the exit save and the records saved after a trial report the failure with the
// Retry/Cancel message; Retry after making room saves, Cancel leaves the old file whole.
#include "app/keyboard_window.h"
#include "app/save_messages.h"
#include "lesson/scoring.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "records/records.h"
#include "records/view_settings.h"
#include "tests/lesson/lesson_fixture.h"
#include "tests/records/fixture_bytes.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace keyrova;
using keyrova::testing::SmallTmpfs;
using platform::Answer;
using platform::Buttons;

namespace {

const QString SaveFailed61 = QStringLiteral("設定データの保存に失敗しました。61");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct RetryCase {
    const char *name;
    Answer answer; // to the message
    bool saved;
};
const RetryCase retryCases[] = {
    { "Retry after making room", Answer::Retry, true },
    { "Cancel", Answer::Cancel, false },
};

// One member's data on the small disk: the installed key layouts in "AppData", the settings
// `keyrovaDat` in "user"; `session` is set up on them. False if its data do not load.
bool layOutMemberOnTheDisk(const SmallTmpfs &fs, const QByteArray &keyrovaDat,
    platform::FakePlatform &fake, app::Session &session)
{
    const QString user = fs.file(QStringLiteral("user"));
    writeFile(fs.file(QStringLiteral("AppData/nomal.dat")), readFile(KEYROVA_TEST_NOMAL));
    writeFile(fs.file(QStringLiteral("AppData/RightOne.dat")), readFile(KEYROVA_TEST_RIGHTONE));
    writeFile(user + QStringLiteral("/Keyrova.dat"), keyrovaDat);
    writeFile(user + QStringLiteral("/filename.dat"), "\r\n");
    session.platform = fake.platform();
    session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
    session.env.appDataFolder = platform::toWindowsPath(fs.file(QStringLiteral("AppData")));
    session.env.userDataFolder = platform::toWindowsPath(user);
    session.env.recordsFolder = platform::toWindowsPath(user);
    return records::loadAllData(session.folders(), session.data).ok();
}

} // namespace

// Before: the exit save on a full disk left Keyrova.dat at 0 bytes (or cut at 4096) and
// reported success, so nothing was shown.
TEST(ExitSave, AFullDiskShowsRetryCancelAndNeverShortensTheFile)
{
    for (const RetryCase &c : retryCases) {
        SmallTmpfs fs;
        KEYROVA_REQUIRE_TMPFS(fs);
        const QString user = fs.file(QStringLiteral("user"));
        const QByteArray before
            = records::testing::keyrovaFixture(records::testing::KeyrovaFixtureForm::Save);
        platform::FakePlatform fake;
        app::Session session;
        ASSERT_TRUE(layOutMemberOnTheDisk(fs, before, fake, session));
        session.data.UserName[0] = QStringLiteral("Changed");
        app::KeyboardWindow window(session);
        ASSERT_TRUE(window.load());

        ASSERT_TRUE(fs.fill(0));
        fake.messages->queueAnswer(c.answer);
        fake.messages->onShow = [&](const platform::MessageRequest &) { fs.makeRoom(); };
        window.close();

        ASSERT_EQ(fake.messages->requests().size(), 1) << c.name;
        EXPECT_EQ(fake.messages->requests()[0].text,
            SaveFailed61 + QStringLiteral("\r") + user + QStringLiteral("/Keyrova.dat\r")
                + platform::errorDescription(platform::error::DiskFull))
            << c.name;
        EXPECT_EQ(fake.messages->requests()[0].buttons, Buttons::RetryCancel) << c.name;
        const QByteArray after = readFile(user + QStringLiteral("/Keyrova.dat"));
        if (c.saved) {
            records::SettingsData reloaded;
            ASSERT_TRUE(records::loadAllData(session.folders(), reloaded).ok()) << c.name;
            EXPECT_EQ(reloaded.UserName[0], QStringLiteral("Changed")) << c.name;
        } else {
            EXPECT_EQ(after, before) << c.name;
        }
        EXPECT_EQ(QDir(user).entryList(QDir::Files).size(), 2) << c.name; // nothing left behind
    }
}

// A member's view choice (here the live figures item) written on a full disk was dropped
// without a word, and the next start showed the old choice. The write is offered for retry.
TEST(ViewSettingsSave, AFullDiskIsOfferedForRetry)
{
    for (const RetryCase &c : retryCases) {
        SmallTmpfs fs;
        KEYROVA_REQUIRE_TMPFS(fs);
        platform::FakePlatform fake;
        app::Session session;
        ASSERT_TRUE(layOutMemberOnTheDisk(fs,
            records::testing::keyrovaFixture(records::testing::KeyrovaFixtureForm::Save), fake,
            session));
        app::KeyboardWindow window(session);
        ASSERT_TRUE(window.load());
        auto *item = window.findChild<QAction *>(QStringLiteral("mnuLiveFigures"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isChecked());

        ASSERT_TRUE(fs.fill(0));
        fake.messages->queueAnswer(c.answer);
        fake.messages->onShow = [&](const platform::MessageRequest &) { fs.makeRoom(); };
        item->trigger();

        ASSERT_EQ(fake.messages->requests().size(), 1) << c.name;
        EXPECT_EQ(fake.messages->requests()[0].buttons, Buttons::RetryCancel) << c.name;
        EXPECT_TRUE(fake.messages->requests()[0].text.contains(
            platform::errorDescription(platform::error::DiskFull)))
            << c.name;
        records::ViewSettings stored;
        ASSERT_TRUE(
            records::loadViewSettings(session.env.liveDataFolder(), session.userNo(), stored).ok())
            << c.name;
        EXPECT_EQ(stored.liveFiguresShown, !c.saved) << c.name;
    }
}

// The records a trial writes (here the lifetime key count after every trial) report a failed
// save through the window's Retry/Cancel message instead of keeping the status to themselves.
class TrialSaves : public lesson::testing::LessonFixture { };

TEST_F(TrialSaves, AFailedRecordSaveIsOfferedForRetry)
{
    for (const RetryCase &c : retryCases) {
        SmallTmpfs fs;
        KEYROVA_REQUIRE_TMPFS(fs);
        const QString folder = platform::toWindowsPath(fs.path());
        const records::DataFolders folders { folder, folder, keyrova::platform::WindowsFamily::Nt };
        const QByteArray before
            = records::testing::keyrovaFixture(records::testing::KeyrovaFixtureForm::Save);
        writeFile(fs.file(QStringLiteral("Keyrova.dat")), before);
        writeFile(fs.file(QStringLiteral("filename.dat")), "\r\n");
        ASSERT_TRUE(records::loadAllData(folders, settings).ok());
        settings.LifetimeKeyCount += 1000;

        QList<int> reported;
        lesson::ScoringSeams seams;
        seams.retrySave = [&](const records::FileStatus &status) {
            reported << status.errorNumber;
            fs.makeRoom();
            return c.answer == Answer::Retry;
        };
        lesson::Scoring scoring(folders, settings, clock, view, engine, seams);
        ASSERT_TRUE(fs.fill(0));
        scoring.saveLifetimeKeyCount();

        EXPECT_EQ(reported, QList<int> { records::error::DiskFull }) << c.name;
        EXPECT_EQ(scoring.lastFileStatus().ok(), c.saved) << c.name;
        records::SettingsData reloaded;
        ASSERT_TRUE(records::loadAllData(folders, reloaded).ok()) << c.name;
        EXPECT_EQ(reloaded.LifetimeKeyCount, settings.LifetimeKeyCount - (c.saved ? 0 : 1000))
            << c.name;
    }
}

// A Keyrova.dat damaged before the start (emptied, overwritten) made every trial until the
// program closed ask Retry/Cancel about the lifetime key count with "…63", and Retry asked
// again for ever: no retry can write into a file without the value's place. It is told once a
// run, with OK, naming the file; the exit save writes the file whole and repairs it.
TEST_F(TrialSaves, ADamagedSettingsFileIsToldOnceAndRepairedByTheExitSave)
{
    keyrova::testing::TempDir dir;
    const QString folder = platform::toWindowsPath(dir.path());
    const records::DataFolders folders { folder, folder, keyrova::platform::WindowsFamily::Nt };
    dir.write(QStringLiteral("Keyrova.dat"), QByteArray()); // emptied
    dir.write(QStringLiteral("filename.dat"), "\r\n");
    EXPECT_TRUE(records::loadAllData(folders, settings).contentDamaged);

    platform::FakePlatform fake;
    app::Session session;
    session.platform = fake.platform();
    lesson::ScoringSeams seams;
    seams.retrySave = [&](const records::FileStatus &status) {
        return app::askRetrySave(session, status,
            [&](const platform::MessageRequest &request) { return fake.messages->show(request); });
    };
    lesson::Scoring scoring(folders, settings, clock, view, engine, seams);
    for (int trial = 0; trial < 3; ++trial) {
        settings.LifetimeKeyCount += 100;
        scoring.saveLifetimeKeyCount();
        EXPECT_EQ(scoring.lastFileStatus().errorNumber, records::error::BadRecordNumber);
    }
    ASSERT_EQ(fake.messages->requests().size(), 1);
    const platform::MessageRequest told = fake.messages->requests()[0];
    EXPECT_EQ(told.buttons, Buttons::Ok);
    EXPECT_TRUE(told.text.startsWith(records::SaveLifetimeKeyCountFailedText
        + QStringLiteral("63\r") + dir.file(QStringLiteral("Keyrova.dat"))))
        << told.text.toStdString();

    // The exit save: the file is whole, and the count is written again after a trial.
    ASSERT_TRUE(records::saveSettingsFile(folders, settings).ok());
    settings.LifetimeKeyCount += 100;
    scoring.saveLifetimeKeyCount();
    EXPECT_TRUE(scoring.lastFileStatus().ok());
    records::SettingsData reloaded;
    ASSERT_TRUE(records::loadAllData(folders, reloaded).ok());
    EXPECT_EQ(reloaded.LifetimeKeyCount, settings.LifetimeKeyCount);
    EXPECT_EQ(fake.messages->requests().size(), 1);
}
