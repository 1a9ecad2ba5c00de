#include "app/now_loading.h"
#include "app/startup.h"
#include "platform/atomic_file.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "records/records.h"
#include "records/records_move.h"
#include "romaji/romaji_settings.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace keyrova;
using app::Session;
using app::StartupResult;
using platform::Icon;

namespace {

// Records which windows the sequence opened; the name dialog is answered by the test.
class ScriptedWindows : public app::StartupWindows {
public:
    // Keeps only a reference, so the session must outlive this object.
    explicit ScriptedWindows(Session &session)
        : s_(session)
    {
    }
    QString typedName = QStringLiteral("Taro"); // empty: the learner cancels
    // Makes loadMainWindow() fail. It does not touch the running-copy lock, which tests set
    // through fake.instance->anotherCopyRunning.
    bool secondCopy = false;
    QStringList log;

    void showSplash() override { log << "splash"; }
    void pointerToSplash() override { }
    bool askFirstMemberName() override
    {
        log << "name";
        if (typedName.isEmpty())
            return false;
        s_.data.UserName[0] = typedName;
        s_.data.UserEntered[0] = true;
        return true;
    }
    bool loadMainWindow() override
    {
        log << "load";
        return !secondCopy;
    }
    void showMainWindow() override { log << "show"; }
    void closeSplash() override { log << "close"; }
    void afterFirstFrame(std::function<void()> step, int delayMs) override
    {
        afterFrame.emplace_back(delayMs, std::move(step));
    }
    void beginGuidance() override { log << "guidance"; }
    void keepTrainingPattern(const QString &pattern) override { keptPattern = pattern; }
    // The main window is painted: what waits for that runs, up to delayMs after it.
    void paintFirstFrame(int delayMs)
    {
        for (auto &[delay, step] : afterFrame) {
            if (step && delay <= delayMs)
                std::exchange(step, nullptr)();
        }
    }
    std::vector<std::pair<int, std::function<void()>>> afterFrame;
    QString keptPattern; // what the lesson puts back after reviews

private:
    Session &s_;
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(common.file(QStringLiteral("Keyrova/KeyrovaV3/AppData")));
        QDir().mkpath(user.path());
        fake.folders->setFolder(platform::csidl::CommonAppData, windowsPath(common.path()));
        fake.folders->setFolder(platform::csidl::LocalAppData, windowsPath(common.path()));
        fake.folders->setFolder(platform::csidl::AppData, windowsPath(user.path()));
        fake.folders->setFolder(platform::csidl::Personal, windowsPath(user.path()));
    }

    static QString windowsPath(const QString &native) { return platform::toWindowsPath(native); }
    QString appData() const { return common.file(QStringLiteral("Keyrova/KeyrovaV3/AppData")); }

    // A failed ASSERT here leaves only this helper and records the failure; the calling test runs
    // on.
    void install()
    {
        ASSERT_TRUE(records::writeInstalledDataSet(windowsPath(appData())).ok());
        QFile romajiSet(appData() + QStringLiteral("/Romajiset.dat"));
        ASSERT_TRUE(romajiSet.open(QIODevice::WriteOnly));
        romajiSet.write(romaji::standardRomajiSetBytes());
    }

    // One start of the program; typedName empty: the learner cancels the name dialog.
    StartupResult start(const QString &typedName = QStringLiteral("Taro"), bool secondCopy = false)
    {
        // The session is replaced first because the new windows object takes a reference to it.
        // The old windows object, with its log and firstFrame step, goes away too, so tests see
        // the latest start only.
        session = std::make_unique<Session>();
        session->platform = fake.platform();
        windows = std::make_unique<ScriptedWindows>(*session);
        windows->typedName = typedName;
        windows->secondCopy = secondCopy;
        return app::runStartup(*session, *windows);
    }

    // Texts of all boxes since fake.messages was created, not just those of the latest start.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &request : fake.messages->requests())
            texts << request.text;
        return texts;
    }

    keyrova::testing::TempDir common, user;
    platform::FakePlatform fake;
    // Declared before windows, so it is destroyed after the object that refers to it.
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptedWindows> windows;
};

} // namespace

TEST_F(Startup, RefusesUnsupportedVersionsBeforeAnyWindow)
{
    // With the data in place, a refusal can only come from the version and not from a missing
    // file.
    install();
    // The last of these, 1, 4, 50, differs only in its final number from 1, 4, 10, which
    // SharedLoginUsesTheInstalledFolder starts with successfully.
    for (platform::OsVersion version : { platform::OsVersion { 0, 3, 1 },
             platform::OsVersion { 2, 3, 51 }, platform::OsVersion { 1, 4, 50 } }) {
        fake.version->reported = version;
        EXPECT_EQ(start(), StartupResult::End);
        EXPECT_TRUE(windows->log.isEmpty());
    }
    // One message for each of the three starts, since the fake keeps its requests between them.
    EXPECT_EQ(messages(), QStringList(3, app::WrongVersionMessage));
}

TEST_F(Startup, FirstRunThenNormalStarts)
{
    install();
    ASSERT_EQ(start(), StartupResult::Run);
    EXPECT_EQ(windows->log, (QStringList { "splash", "name", "load", "show", "close" }));
    EXPECT_EQ(session->env.windowsFamily, keyrova::platform::WindowsFamily::Nt);
    EXPECT_EQ(session->data.UserName[0], QStringLiteral("Taro"));
    EXPECT_EQ(windows->keptPattern, QStringLiteral("FFS"));
    EXPECT_EQ(session->memberCount, 1);
    // The settings go to the configuration home, the records to the data home.
    for (const char *name : { "Keyrova.dat", "filename.dat", "Romajiset.dat" })
        EXPECT_TRUE(QFile::exists(user.file(QStringLiteral("Keyrova/") + name))) << name;
    for (const char *name : { "Strok.dat", "Max.dat" }) {
        EXPECT_TRUE(QFile::exists(common.file(QStringLiteral("keyrova/records/") + name))) << name;
        EXPECT_FALSE(QFile::exists(user.file(QStringLiteral("Keyrova/") + name))) << name;
    }

    // The installed settings file is marked as set up: the next start asks nothing.
    ASSERT_EQ(start(), StartupResult::Run);
    EXPECT_EQ(windows->log, (QStringList { "splash", "load", "show", "close" }));
    EXPECT_EQ(session->data.UserName[0], QStringLiteral("Taro"));
    EXPECT_TRUE(messages().isEmpty());
}

// An earlier version kept the records beside the settings: the first start after the update
// moves them into the records folder of the data home, byte for byte, and the program uses
// them there. A move that cannot be done ends the start, naming the file and the reason.
TEST_F(Startup, AnEarlierVersionsRecordsMoveIntoTheDataHome)
{
    install();
    ASSERT_EQ(start(), StartupResult::Run);
    const QByteArray history = QByteArray(21 * 3, '\x07');
    const QByteArray best = QByteArray(21, '\x05');
    const QByteArray weak = QByteArray("KeyrovaKeyFigures 1\r\n2 5 4 1 3 900\r\n");
    for (const char *name : { "Strok.dat", "Max.dat" })
        QFile::remove(common.file(QStringLiteral("keyrova/records/") + name));
    user.write(QStringLiteral("Keyrova/Strok.dat"), history);
    user.write(QStringLiteral("Keyrova/Max.dat"), best);
    user.write(QStringLiteral("Keyrova/KeyFigures0.txt"), weak);

    ASSERT_EQ(start(), StartupResult::Run);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(common.read(QStringLiteral("keyrova/records/Strok.dat")), history);
    EXPECT_EQ(common.read(QStringLiteral("keyrova/records/Max.dat")), best);
    EXPECT_EQ(common.read(QStringLiteral("keyrova/records/KeyFigures0.txt")), weak);
    for (const char *name : { "Strok.dat", "Max.dat", "KeyFigures0.txt" })
        EXPECT_FALSE(QFile::exists(user.file(QStringLiteral("Keyrova/") + name))) << name;
    EXPECT_EQ(session->env.liveRecordsFolder(),
        windowsPath(common.file(QStringLiteral("keyrova/records"))));

    // The records folder cannot be made (a file stands where its parent should be).
    fake.folders->setFolder(
        platform::csidl::LocalAppData, windowsPath(user.file(QStringLiteral("file"))));
    user.write(QStringLiteral("file/keyrova"), "not a folder");
    user.write(QStringLiteral("Keyrova/Strok.dat"), history);
    EXPECT_EQ(start(), StartupResult::End);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(records::MoveRecordsFailedText + QStringLiteral("76\r")
        + user.file(QStringLiteral("file/keyrova"))))
        << messages()[0].toStdString();
    EXPECT_EQ(user.read(QStringLiteral("Keyrova/Strok.dat")), history);
    EXPECT_TRUE(windows->log.isEmpty());
}

TEST_F(Startup, TheSoundStartsAfterTheFirstFrameAndItsDeviceTestDecidesTheSettings)
{
    install();
    for (const int devices : { 2, 0 }) {
        fake.sound->devices = devices;
        fake.sound->startCount = 0;
        ASSERT_EQ(start(), StartupResult::Run);
        EXPECT_EQ(fake.sound->startCount, 0); // nothing of the sound system before the frame
        EXPECT_FALSE(session->env.soundDeviceFound);
        windows->paintFirstFrame(0);
        EXPECT_EQ(fake.sound->startCount, 1);
        EXPECT_EQ(fake.sound->readyClips, app::firstClips());
        EXPECT_EQ(session->env.soundDeviceFound, devices != 0);
    }
}

// The guidance's title is in the first frame; its first voice comes once the sound system has
// answered, or after a while without an answer.
TEST_F(Startup, TheGuidanceGoesOnOnceTheSoundCanPlay)
{
    install();
    for (const bool soundAnswers : { true, false }) {
        SCOPED_TRACE(soundAnswers);
        fake.sound->answersLater = true;
        ASSERT_EQ(start(), StartupResult::Run);
        EXPECT_FALSE(windows->log.contains(QStringLiteral("guidance")));
        windows->paintFirstFrame(0);
        EXPECT_FALSE(windows->log.contains(QStringLiteral("guidance")));
        if (soundAnswers) {
            ASSERT_TRUE(fake.sound->heldAnswer);
            fake.sound->heldAnswer();
            EXPECT_TRUE(windows->log.contains(QStringLiteral("guidance")));
        }
        windows->paintFirstFrame(app::GuidanceWaitsForSoundMs - 1);
        EXPECT_EQ(windows->log.contains(QStringLiteral("guidance")), soundAnswers);
        windows->paintFirstFrame(app::GuidanceWaitsForSoundMs);
        EXPECT_TRUE(windows->log.contains(QStringLiteral("guidance")));
    }
}

TEST_F(Startup, ADamagedSettingsFileIsKeptAsADatedCopyAndReportedOnce)
{
    install();
    ASSERT_EQ(start(), StartupResult::Run);
    const QString live = QStringLiteral("Keyrova/Keyrova.dat");
    const QByteArray damaged = user.read(live).left(300);
    user.write(live, damaged);
    fake.clock->set(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));

    ASSERT_EQ(start(), StartupResult::Run);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(fake.messages->requests()[0].icon, Icon::Exclamation);
    const QString copy = QStringLiteral("Keyrova/Keyrova-damaged-20260304-050607.dat");
    EXPECT_TRUE(messages()[0].contains(user.file(copy))) << messages()[0].toStdString();
    EXPECT_EQ(user.read(copy), damaged);
    EXPECT_EQ(session->data.UserName[0], QStringLiteral("Taro")); // read before the cut

    // The exit save makes the file whole again: the next start says nothing more.
    ASSERT_TRUE(records::saveSettingsFile(session->folders(), session->data).ok());
    ASSERT_EQ(start(), StartupResult::Run);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(Startup, CancelledNameWritesNothing)
{
    install();
    const QByteArray before = common.read(QStringLiteral("Keyrova/KeyrovaV3/AppData/Keyrova.dat"));
    // An empty name makes askFirstMemberName() return false, which is how the learner's cancel
    // reaches the sequence.
    EXPECT_EQ(start(QString()), StartupResult::End);
    EXPECT_EQ(common.read(QStringLiteral("Keyrova/KeyrovaV3/AppData/Keyrova.dat")), before);
    // The name is asked before anything is copied, so a cancelled first run leaves no settings
    // file in the user's folder.
    EXPECT_FALSE(QFile::exists(user.file(QStringLiteral("Keyrova/Keyrova.dat"))));
}

TEST_F(Startup, MissingSettingsFileGetsAHeaderAndEnds)
{
    // No install() here: the data folder from SetUp() is there but empty.
    EXPECT_EQ(start(), StartupResult::End);
    ASSERT_EQ(fake.messages->requests().size(), 1);
    EXPECT_EQ(fake.messages->requests()[0].text, records::MissingDataFileText);
    EXPECT_EQ(fake.messages->requests()[0].icon, Icon::Critical);
    EXPECT_FALSE(windows->log.contains("load"));
    // The header was written, so the next start performs the first run.
    EXPECT_EQ(start(), StartupResult::End); // still no Strok.dat etc. to copy
    // The log belongs to the second start alone, so "name" shows that this start got past the
    // header check that stopped the first one.
    EXPECT_TRUE(windows->log.contains("name"));
}

TEST_F(Startup, UnreadableDataFolderReportsTheError)
{
    // The folder has to go first, since a file cannot be created under the name of an existing
    // directory.
    QDir(appData()).removeRecursively();
    QFile blocker(appData()); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(start(), StartupResult::End);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(records::ReadDataHeaderFailedText));
    EXPECT_NE(messages()[0], records::ReadDataHeaderFailedText); // the error number follows
}

// A settings file that cannot be read (a folder in its place, a pipe) ran the program on
// defaults with an empty name, and only the exit save said 75. The start now ends at once
// with the message, the file's path and the reason, and the file stays as it is.
TEST_F(Startup, SettingsThatCannotBeReadEndTheStartAndStayAsTheyAre)
{
    install();
    ASSERT_EQ(start(), StartupResult::Run);
    const QString live = user.file(QStringLiteral("Keyrova/Keyrova.dat"));
    for (const bool pipe : { false, true }) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        QFile::remove(live);
        QDir(live).removeRecursively();
        if (pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(live).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(live));
        fake.messages = std::make_shared<platform::FakeMessageBoxes>();
        EXPECT_EQ(start(), StartupResult::End);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(
            records::LoadAllDataFailedText + QStringLiteral("75\r") + live + QStringLiteral("\r")))
            << messages()[0].toStdString();
        EXPECT_FALSE(windows->log.contains("load"));
        EXPECT_EQ(QFileInfo(live).isDir(), !pipe);
        EXPECT_EQ(QFileInfo(live).isFile(), false);
    }
}

// The installed settings' header emptied: the next start but one performs the first run
// again, which wrote the name typed only into the installed copy, while the user's own
// settings, read at every start, kept the old name. The name now goes where it is read.
TEST_F(Startup, AFirstRunOverExistingUserSettingsKeepsTheNameTyped)
{
    install();
    ASSERT_EQ(start(QStringLiteral("Taro")), StartupResult::Run);
    common.write(QStringLiteral("Keyrova/KeyrovaV3/AppData/Keyrova.dat"), QByteArray());
    EXPECT_EQ(start(), StartupResult::End); // the header is written afresh
    ASSERT_EQ(start(QStringLiteral("Hana")), StartupResult::Run);
    EXPECT_TRUE(windows->log.contains("name"));
    EXPECT_EQ(session->data.UserName[0], QStringLiteral("Hana"));
    ASSERT_EQ(start(), StartupResult::Run);
    EXPECT_FALSE(windows->log.contains("name"));
    EXPECT_EQ(session->data.UserName[0], QStringLiteral("Hana"));
}

// A folder the first run must write into that cannot be written: the learner typed a name in
// vain and was then told "データの読み書きに失敗しました。75" without a folder. It is now
// told before the name is asked, with the folder and what it is for.
TEST_F(Startup, AFolderTheFirstRunCannotWriteIsNamedBeforeTheNameIsAsked)
{
    install();
    user.write(QStringLiteral("home-is-a-file"), "x");
    fake.folders->setFolder(
        platform::csidl::AppData, windowsPath(user.file(QStringLiteral("home-is-a-file/.config"))));
    EXPECT_EQ(start(), StartupResult::End);
    EXPECT_FALSE(windows->log.contains("name"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0],
        records::FirstRunFailedText + QStringLiteral("76\r")
            + user.file(QStringLiteral("home-is-a-file/.config/Keyrova")) + QStringLiteral("\r")
            + records::UserDataFolderPurpose + QStringLiteral("に書き込めません。")
            + platform::reasonForErrno(ENOTDIR));
}

// A lock that cannot be taken for another reason than a running copy says so, with the lock
// file and the reason, rather than that the program is already running.
TEST_F(Startup, ALockThatCannotBeTakenSaysWhyAndChangesNothing)
{
    install();
    const auto before = keyrova::testing::filesBelow(common.path());
    fake.instance->unusableReason
        = QStringLiteral("ロックファイルがシンボリックリンクになっています。");
    EXPECT_EQ(start(), StartupResult::End);
    EXPECT_TRUE(windows->log.isEmpty());
    EXPECT_EQ(messages(),
        QStringList { app::LockUnusableMessage + QStringLiteral("\r") + fake.instance->lockPath
            + QStringLiteral("\r") + fake.instance->unusableReason });
    EXPECT_FALSE(messages()[0].contains(app::SecondCopyMessage));
    EXPECT_TRUE(keyrova::testing::filesBelow(common.path()) == before);
}

// The running-copy lock is taken before anything is read or written: a second copy started
// while the first sits at its first-run name dialog (or before the installed header exists)
// must change no file.
TEST_F(Startup, ASecondCopyEndsBeforeReadingOrWritingAnything)
{
    // The order matters: install() cannot be undone within the test, so the empty folder has to be
    // tried first.
    for (bool installed : { false, true }) {
        if (installed)
            install();
        // Taken after install(), so the installed files count as the state that must not change.
        const auto commonBefore = keyrova::testing::filesBelow(common.path());
        fake.instance->anotherCopyRunning = true;
        EXPECT_EQ(start(), StartupResult::End);
        EXPECT_TRUE(windows->log.isEmpty()) << installed; // no splash, no name dialog
        EXPECT_EQ(messages(), QStringList { app::SecondCopyMessage });
        EXPECT_TRUE(keyrova::testing::filesBelow(common.path()) == commonBefore) << installed;
        EXPECT_TRUE(keyrova::testing::filesBelow(user.path()).isEmpty()) << installed;
        fake.instance->anotherCopyRunning = false;
        // A new recorder lets the next pass expect exactly one message again. start() calls
        // fake.platform() each time, so the next session uses it.
        fake.messages = std::make_shared<platform::FakeMessageBoxes>();
    }
}

TEST_F(Startup, AMainWindowThatFailsToLoadIsNeverShown)
{
    install();
    // The true here makes loadMainWindow() return false. The lock is free, so the sequence gets as
    // far as loading, unlike in the test above.
    EXPECT_EQ(start(QStringLiteral("Taro"), true), StartupResult::End);
    EXPECT_FALSE(windows->log.contains("show"));
}

// A save cut off before its rename leaves "<file>.~save-XXXXXX" beside the file; the next start
// removes such leftovers, and only them, once it holds the lock.
TEST_F(Startup, LeftoversOfInterruptedSavesAreRemovedByTheCopyHoldingTheLock)
{
    install();
    ASSERT_EQ(start(), StartupResult::Run);
    const QString live = user.file(QStringLiteral("Keyrova"));
    const QByteArray complete = user.read(QStringLiteral("Keyrova/Keyrova.dat"));
    const QStringList leftovers = { live + QStringLiteral("/Keyrova.dat.~save-a1B2c3"),
        live + QStringLiteral("/Romajiset.dat.~save-Zz9Zz9"),
        appData() + QStringLiteral("/Keyrova.dat.~save-000abc"),
        appData() + QStringLiteral("/User_2/Romajiset.dat.~save-q1w2e3"),
        appData() + QStringLiteral("/nomal.dat.~save-XyZ123"),
        common.file(QStringLiteral("keyrova/records/Strok.dat.~save-R3c0rd")),
        common.file(QStringLiteral("keyrova/records/KeyFigures0.txt.~save-K3yF1g")) };
    const QStringList kept = { live + QStringLiteral("/Keyrova.dat.backup1"),
        live + QStringLiteral("/notes.txt"), live + QStringLiteral("/Keyrova.dat.bak"),
        live + QStringLiteral("/Keyrova.dat.backup") };
    const auto writeAll = [&](const QStringList &paths) {
        for (const QString &path : paths) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(complete);
        }
    };
    writeAll(leftovers);
    writeAll(kept);

    fake.instance->anotherCopyRunning = true; // a second copy touches nothing
    EXPECT_EQ(start(), StartupResult::End);
    for (const QString &path : leftovers)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();

    fake.instance->anotherCopyRunning = false;
    ASSERT_EQ(start(), StartupResult::Run);
    for (const QString &path : leftovers)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString &path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(user.read(QStringLiteral("Keyrova/Keyrova.dat")), complete);
    EXPECT_EQ(session->data.UserName[0], QStringLiteral("Taro"));
}

// The spellings' failure at the first run shows the spellings' own message once, with the
// number and the error's text (not the number twice).
TEST_F(Startup, AFirstRunSpellingFailureShowsItsOwnMessage)
{
    install();
    QDir().mkpath(user.file(QStringLiteral("Keyrova/Romajiset.dat"))); // a folder in the way
    EXPECT_EQ(start(), StartupResult::End);
    EXPECT_EQ(messages(),
        QStringList {
            QStringLiteral("予期しないエラーが発生しました。\rError= 75 パス名が無効です。\r")
            + user.file(QStringLiteral("Keyrova/Romajiset.dat")) + QStringLiteral("\r")
            + platform::reasonForErrno(EISDIR) });
}

// Start-up on a full disk (a real small tmpfs): each write fails with 61 behind its own
// message, naming the file or folder and the reason, the program ends, and no file is
// changed. The first run's folders are checked before the name dialog: the learner typed a
// name in vain before, and was then told only "データの読み書きに失敗しました。75".
TEST(StartupOnAFullDisk, EachWriteReports61AndChangesNoFile)
{
    struct Case {
        const char *name;
        bool install;
        bool firstRunDone; // a set-up installation, for a new Linux user
        QString message;
    };
    const Case cases[] = {
        { "the fresh header", false, false, records::ReadDataHeaderFailedText },
        { "the first run", true, false, records::FirstRunFailedText },
        { "the copy for a new user", true, true, records::CopyInitialDataFailedText },
    };
    for (const Case &c : cases) {
        keyrova::testing::SmallTmpfs fs;
        KEYROVA_REQUIRE_TMPFS(fs);
        const QString appData = fs.file(QStringLiteral("common/Keyrova/KeyrovaV3/AppData"));
        QDir().mkpath(appData);
        platform::FakePlatform fake;
        fake.folders->setFolder(platform::csidl::CommonAppData,
            platform::toWindowsPath(fs.file(QStringLiteral("common"))));
        fake.folders->setFolder(platform::csidl::LocalAppData,
            platform::toWindowsPath(fs.file(QStringLiteral("common"))));
        fake.folders->setFolder(
            platform::csidl::AppData, platform::toWindowsPath(fs.file(QStringLiteral("first"))));
        fake.folders->setFolder(platform::csidl::Personal, platform::toWindowsPath(fs.path()));
        if (c.install) {
            ASSERT_TRUE(records::writeInstalledDataSet(platform::toWindowsPath(appData)).ok());
            ASSERT_TRUE(platform::replaceFileAtomically(
                appData + QStringLiteral("/Romajiset.dat"), romaji::standardRomajiSetBytes())
                            .ok());
        }
        QStringList windowsOpened;
        const auto run = [&] {
            Session session;
            session.platform = fake.platform();
            ScriptedWindows windows(session);
            const StartupResult result = app::runStartup(session, windows);
            windowsOpened = windows.log;
            return result;
        };
        if (c.firstRunDone) {
            ASSERT_EQ(run(), StartupResult::Run) << c.name;
            fake.folders->setFolder(platform::csidl::AppData,
                platform::toWindowsPath(fs.file(QStringLiteral("second"))));
        }
        const auto before = fs.files();
        ASSERT_TRUE(fs.fill(0));
        EXPECT_EQ(run(), StartupResult::End) << c.name;
        ASSERT_FALSE(fake.messages->requests().isEmpty()) << c.name;
        const QString shown = fake.messages->requests().last().text;
        EXPECT_TRUE(shown.startsWith(c.message + QStringLiteral("61\r") + fs.path() + u'/'))
            << c.name << ": " << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(platform::errorDescription(platform::error::DiskFull)))
            << c.name << ": " << shown.toStdString();
        EXPECT_FALSE(windowsOpened.contains("name")) << c.name;
        EXPECT_TRUE(fs.files() == before) << c.name;
    }
}

TEST_F(Startup, SharedLoginUsesTheInstalledFolder)
{
    install();
    // This version is reported as Family95, where the program works in the common folder and makes
    // none for the user.
    fake.version->reported = { 1, 4, 10 };
    ASSERT_EQ(start(), StartupResult::Run);
    EXPECT_EQ(session->env.windowsFamily, keyrova::platform::WindowsFamily::Family95);
    EXPECT_FALSE(QDir(user.file(QStringLiteral("Keyrova"))).exists());
    // The typed name went into the installed settings file itself, as there is no per-user copy.
    EXPECT_TRUE(
        common.read(QStringLiteral("Keyrova/KeyrovaV3/AppData/Keyrova.dat")).contains("Taro"));
    // The spellings go into a subfolder for member 0, the one whose name was just entered.
    EXPECT_TRUE(QFile::exists(appData() + QStringLiteral("/User_0/Romajiset.dat")));
}

// The splash stays on top of every other window, so a message or a dialog of the start-up
// (the keyboard warning, "必要なデータファイル…") must never stand behind it: while one is
// open the splash is off the screen, whether it was up before or falls due meanwhile, and it
// comes back once the last one has closed.
TEST(StartupSplash, IsOffTheScreenWhileAMessageIsOpen)
{
    for (const bool upBefore : { false, true }) {
        SCOPED_TRACE(upBefore ? "up before" : "due meanwhile");
        app::StartupSplash splash(0);
        splash.arm();
        if (upBefore) {
            splash.showNow();
            ASSERT_NE(splash.shown(), nullptr);
        }
        QStringList shownOverAMessage;
        const auto check = [&](const char *when) {
            splash.showIfDue(); // the due splash tries to show, as at each start-up step
            splash.showNow();
            if (splash.shown())
                shownOverAMessage << QString::fromLatin1(when);
        };
        // Runs a message box; `meanwhile` runs while it waits.
        const auto runMessage = [](const QString &text, const std::function<void()> &meanwhile) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Keyrova"), text);
            QTimer::singleShot(0, &box, [&] {
                meanwhile();
                box.accept();
            });
            box.exec();
        };
        runMessage(QStringLiteral("first"), [&] {
            check("the first message");
            runMessage(QStringLiteral("second"), [&] { check("a second message over it"); });
            check("the first message, after the second closed");
        });
        EXPECT_EQ(shownOverAMessage, QStringList {}) << shownOverAMessage.join(u'|').toStdString();
        for (int i = 0; i < 100 && !splash.shown(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_NE(splash.shown(), nullptr);
        splash.close();
        EXPECT_EQ(splash.shown(), nullptr);
    }
}
