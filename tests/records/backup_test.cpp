// Saving and restoring backups on real folders (and, as root, on small tmpfs mounts).
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "records/backup.h"
#include "records/data_clear.h"
#include "tests/records/data_folder_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace keyrova::records;
using namespace keyrova::records::testing;
using keyrova::platform::Answer;
using keyrova::platform::MessageRequest;
using keyrova::testing::TempDir;

namespace {

// The data folders are given as Windows paths, while the folder chosen for a backup is a native
// path and does not pass through here.
QString winPath(const QString &native)
{
    return keyrova::platform::toWindowsPath(native);
}

// Answers questions from a queue (then OK), logs questions and progress texts, and lets a test
// act when a given progress text appears or a question is asked.
class FakeBackupView : public BackupView {
public:
    // The text is logged before the callback runs, so a test that closes the dialog from the
    // callback still finds that text in the log.
    void showProgress(const QString &text) override
    {
        progress.push_back(text);
        if (onProgress)
            onProgress(text);
    }
    void hideProgress() override { }
    void setBusy(bool) override { }
    // The callback runs before the answer is taken, so a test can mend the disk first and then
    // answer Retry. With no answers queued the reply is OK, which agrees to the overwrite and
    // restore questions.
    Answer ask(const MessageRequest &request) override
    {
        asked.push_back(request.text);
        if (onAsk)
            onAsk(request.text);
        if (answers.empty())
            return Answer::Ok;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool closing() const override { return isClosing; }
    // Kept apart from the questions, so a test can check that a save which failed or was stopped
    // did not say it was done.
    void tellSaved(const QString &text) override { saved.push_back(text); }

    std::deque<Answer> answers;
    QStringList saved;
    QStringList asked;
    QStringList progress;
    // Set from a callback to play a user who closes the dialog while a search or a copy is
    // running.
    bool isClosing = false;
    std::function<void(const QString &)> onProgress;
    std::function<void(const QString &)> onAsk;
};

// Seven files at the top and in oldData and four for each of the four members make 23. With the
// five folders they lie in, these are the 28 steps.
const QStringList AllBackupFiles = [] {
    QStringList files = { "Keyrova.dat", "Strok.dat", "Max.dat", "filename.dat", "Romajiset.dat",
        "oldData/Max.dat", "oldData/Strok.dat" };
    for (int m = 0; m < 4; ++m)
        for (const char *name : { "Max.dat", "filename.dat", "Romajiset.dat", "Strok.dat" })
            files << QStringLiteral("User_%1/%2").arg(m).arg(QLatin1String(name));
    return files;
}();

// The member files that follow the 28 steps, as the fixture's data hold some of them.
const QStringList ExtraFiles = { "User_0/AnySpelling.dat", "User_2/AnySpelling.dat",
    "KanjiReadingSlots1.txt", "KeyFigures0.txt", "KeyFigures3.txt" };

// Must stay below the two lists it is made of, as the globals of one file are initialised in the
// order they stand. It is sorted to match the keys of a snapshot, which come out of a map in
// order.
const QStringList SavedFiles = [] {
    QStringList files = AllBackupFiles + ExtraFiles;
    files.sort();
    return files;
}();

// Each test gets a full data folder and an empty folder "stick" as the medium. Settings and view
// belong to the fixture, so a test can see what a transfer loaded, asked and showed.
class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFullDataFolder(dir, QStringLiteral("data"));
        // Each of these files holds its own name, so files that were mixed up would show in a
        // comparison.
        for (const QString &name : ExtraFiles)
            dir.write(QStringLiteral("data/") + name, ("saved " + name).toUtf8());
        QDir().mkpath(dir.file(QStringLiteral("stick")));
    }
    // With no user folder and no records folder given, settings, history and records lie together
    // in "data". The test of the one-user login builds its own set of folders.
    DataFolders folders() const
    {
        return { winPath(dir.file(QStringLiteral("data"))), QString(), WindowsFamily::Family95 };
    }
    // The transfer keeps working on the fixture's settings and view, so settings reloaded by a
    // restore are seen in the test afterwards.
    BackupTransfer transfer(BackupMode mode, const QString &folder)
    {
        BackupTransfer t(mode, folders(), settings, view);
        t.setChosenFolder(folder);
        return t;
    }
    QString stick() const { return dir.file(QStringLiteral("stick")); }
    // A save does not write into the chosen folder itself but into a folder of this name inside
    // it.
    QString backup() const { return stick() + QStringLiteral("/") + BackupFolderName; }
    QMap<QString, QByteArray> data() const { return snapshot(dir.file(QStringLiteral("data"))); }
    // Uses a view of its own so that the log of the test's view stays empty. The folder must not
    // hold a backup yet, since a question fails the check. A failed ASSERT leaves this helper but
    // not the test that called it.
    void saveTo(const QString &folder)
    {
        FakeBackupView quiet;
        BackupTransfer t(BackupMode::Save, folders(), settings, quiet);
        t.setChosenFolder(folder);
        ASSERT_EQ(t.actionClicked(), BackupTransfer::Next::Close);
        ASSERT_TRUE(quiet.asked.isEmpty()) << quiet.asked.join(u'|').toStdString();
    }

    TempDir dir;
    SettingsData settings;
    FakeBackupView view;
};

TEST(BackupSteps, TwentyEightStepsWithTheirProgressTexts)
{
    const auto &steps = backupSteps();
    ASSERT_EQ(steps.size(), 28u);
    // Steps count from 1 here and from 0 in the list. The texts do not all follow from the names
    // by one rule: step 7 shows a backslash in front and step 8 does not.
    const struct {
        int step;
        const char *name;
        bool folder;
        const char *text;
    } expected[] = {
        { 1, "\\Keyrova.dat", false, "Keyrova.datをコピーしています。" },
        { 5, "\\Romajiset.dat", false, "Romajiset.datをコピーしています。" },
        { 6, "\\oldData", true, "oldDataフォルダを用意しています。" },
        { 7, "\\oldData\\Max.dat", false, "\\oldData\\Max.datをコピーしています。" },
        { 8, "\\oldData\\Strok.dat", false, "oldData\\Strok.datをコピーしています。" },
        { 9, "\\User_0", true, "User_0フォルダを用意しています。" },
        { 11, "\\User_0\\filename.dat", false, "User_0\\filename.datをコピーしています。" },
        { 24, "\\User_3", true, "User_3フォルダを用意しています。" },
        { 28, "\\User_3\\Strok.dat", false, "User_3\\Strok.datをコピーしています。" },
    };
    for (const auto &e : expected) {
        const BackupStep &step = steps[e.step - 1];
        EXPECT_EQ(step.name, QString::fromUtf8(e.name)) << e.step;
        EXPECT_EQ(step.folder, e.folder) << e.step;
        EXPECT_EQ(step.progressText, QString::fromUtf8(e.text)) << e.step;
    }
}

TEST(BackupSteps, TheMemberFilesAddedSinceFollowWithTheirProgressTexts)
{
    const auto &extras = backupExtras();
    // The switch file at the top and one for each of four members make 5; four files of slots and
    // four of figures bring it to 13. "at" counts from 0.
    ASSERT_EQ(extras.size(), 13u);
    const struct {
        int at;
        const char *name;
        const char *text;
    } expected[] = {
        { 0, "\\AnySpelling.dat", "AnySpelling.datをコピーしています。" },
        { 1, "\\User_0\\AnySpelling.dat", "User_0\\AnySpelling.datをコピーしています。" },
        { 4, "\\User_3\\AnySpelling.dat", "User_3\\AnySpelling.datをコピーしています。" },
        { 5, "\\KanjiReadingSlots0.txt", "KanjiReadingSlots0.txtをコピーしています。" },
        { 12, "\\KeyFigures3.txt", "KeyFigures3.txtをコピーしています。" },
    };
    for (const auto &e : expected) {
        EXPECT_EQ(extras[e.at].name, QString::fromUtf8(e.name)) << e.at;
        EXPECT_FALSE(extras[e.at].folder) << e.at;
        EXPECT_EQ(extras[e.at].progressText, QString::fromUtf8(e.text)) << e.at;
    }
}

TEST(BackupDrives, HomeFirstThenTheVolumesUnderMediaAndMnt)
{
    // Of the six volumes "/" and "/boot" are dropped and the camera listed twice is taken once,
    // which leaves three behind the home folder, in the order of their paths. A volume without a
    // label shows the name of its folder.
    const auto drives = backupDrives(QStringLiteral("/home/ann"),
        { { "/", "root" }, { "/run/media/ann/STICK", "STICK" }, { "/media/ann/CAM", "" },
            { "/mnt", "" }, { "/boot", "" }, { "/media/ann/CAM", "" } });
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives[0].path, QStringLiteral("/home/ann"));
    EXPECT_EQ(drives[1].label, QStringLiteral("CAM (/media/ann/CAM)"));
    EXPECT_EQ(drives[2].path, QStringLiteral("/mnt"));
    EXPECT_EQ(drives[3].label, QStringLiteral("STICK (/run/media/ann/STICK)"));
}

TEST_F(Backup, SavingIntoAFolderWithoutABackupCreatesACompleteOne)
{
    auto t = transfer(BackupMode::Save, stick());
    EXPECT_EQ(t.actionClicked(), BackupTransfer::Next::Close);
    EXPECT_TRUE(view.asked.isEmpty());
    const auto saved = snapshot(backup());
    // The member files the data lack are not in the backup.
    EXPECT_EQ(QStringList(saved.keys()), SavedFiles);
    // The number of files alone would not show a file copied under a wrong name, so the contents
    // are compared too.
    const auto source = data();
    for (const QString &file : SavedFiles)
        EXPECT_EQ(saved.value(file), source.value(file)) << file.toStdString();
    // Every step showed its text, in order, after the search of the empty folder; then the
    // member files added since.
    ASSERT_EQ(view.progress.size(), 28 + int(backupExtras().size()));
    EXPECT_EQ(view.progress.first(), QStringLiteral("Keyrova.datをコピーしています。"));
    EXPECT_EQ(view.progress[27], QStringLiteral("User_3\\Strok.datをコピーしています。"));
    EXPECT_EQ(view.progress.last(), QStringLiteral("KeyFigures3.txtをコピーしています。"));
    // The end is said: that it is saved, the folder as the system names it, and what it holds.
    ASSERT_EQ(view.saved.size(), 1);
    EXPECT_TRUE(view.saved[0].startsWith(QStringLiteral("登録データを保管しました。")));
    EXPECT_TRUE(view.saved[0].contains(QStringLiteral("\r") + backup() + QStringLiteral("\r")))
        << view.saved[0].toStdString();
    for (const char *held : { "Keyrova.dat", "Strok.dat", "Max.dat", "oldData", "User_0" })
        EXPECT_TRUE(view.saved[0].contains(QLatin1String(held))) << held;
}

// The "any spelling" switch, the kanji-reading slots and the weak-key figures were lost by a
// save and a restore. A file the data no longer have leaves the backup at the next save.
TEST_F(Backup, TheMemberFilesAddedSinceGoIntoTheBackupAndComeBack)
{
    saveTo(stick());
    // The state to come back to, taken while the figures file is still there. That file is then
    // removed, so the second save has to drop it from the backup.
    const auto before = data();
    QFile::remove(dir.file(QStringLiteral("data/KeyFigures3.txt")));
    {
        auto again = transfer(BackupMode::Save, stick()); // OK to the overwrite question
        again.actionClicked();
        EXPECT_EQ(view.asked, QStringList { backup_text::SaveFoundQuestion });
        view = {};
    }
    EXPECT_FALSE(QFileInfo::exists(backup() + QStringLiteral("/KeyFigures3.txt")));
    // This also makes KeyFigures3.txt again, which the backup no longer holds. The restore must
    // therefore overwrite four of the files and delete the fifth.
    for (const QString &name : ExtraFiles)
        dir.write(QStringLiteral("data/") + name, "changed since");

    auto t = transfer(BackupMode::Restore, backup());
    t.actionClicked();
    ASSERT_TRUE(t.restored());
    auto expected = before;
    expected.remove(QStringLiteral("KeyFigures3.txt")); // the backup's state: no figures
    EXPECT_EQ(data(), expected);
}

// A backup made before those files existed restores, and brings them to the backup's state:
// the switch off, no kanji-reading slot, no weak-key figures.
TEST_F(Backup, AnOlderBackupWithoutTheMemberFilesRestoresAndResetsThem)
{
    saveTo(stick());
    // Taking these files out of the finished backup makes it look like an older one. The data
    // still have them, so they are there for the restore to remove.
    for (const QString &name : ExtraFiles)
        QFile::remove(backup() + QStringLiteral("/") + name);
    const auto older = snapshot(backup());
    QDir(dir.file(QStringLiteral("data/User_1"))).removeRecursively(); // made again

    auto t = transfer(BackupMode::Restore, backup());
    t.actionClicked();
    // The files that are missing from the backup cause no question of their own.
    EXPECT_EQ(view.asked, QStringList { backup_text::RestoreFoundQuestion });
    ASSERT_TRUE(t.restored());
    // Equal snapshots show both things at once: the member files are gone from the data, and the
    // files of User_1 are back although its folder had been deleted.
    EXPECT_EQ(data(), older);
}

TEST_F(Backup, MissingMemberFilesAreSavedEmptySoTheBackupReadsBackWhole)
{
    QDir(dir.file(QStringLiteral("data/User_2"))).removeRecursively();
    QFile::remove(dir.file(QStringLiteral("data/oldData/Max.dat")));
    saveTo(stick());
    // The four files of User_2 that belong to the 28 steps are saved empty, but its
    // AnySpelling.dat is simply left out: 23 + 5 - 1 = 27.
    EXPECT_EQ(snapshot(backup()).size(), AllBackupFiles.size() + ExtraFiles.size() - 1);
    EXPECT_TRUE(QFileInfo::exists(backup() + QStringLiteral("/User_2/Strok.dat")));
    EXPECT_EQ(QFileInfo(backup() + QStringLiteral("/oldData/Max.dat")).size(), 0);
}

TEST_F(Backup, AMissingSettingsFileEndsTheSaveWithTheUnexpectedError)
{
    // Unlike the files above, this one is not replaced by an empty one. It is the first step, so
    // the save ends before Strok.dat is reached.
    QFile::remove(dir.file(QStringLiteral("data/Keyrova.dat")));
    auto t = transfer(BackupMode::Save, stick());
    t.actionClicked();
    EXPECT_EQ(view.asked, QStringList { backup_text::SaveFailed });
    EXPECT_TRUE(view.saved.isEmpty()); // a save that failed never says it is saved
    EXPECT_FALSE(QFileInfo::exists(backup() + QStringLiteral("/Strok.dat")));
}

TEST_F(Backup, AFolderInsideABackupFindsItWithoutASearch)
{
    saveTo(stick());
    for (BackupMode mode : { BackupMode::Save, BackupMode::Restore }) {
        view = {};
        // Cancel ends the transfer at the question, so the backup is still whole for the second
        // round.
        view.answers = { Answer::Cancel };
        auto t = transfer(mode, backup() + QStringLiteral("/User_1"));
        EXPECT_EQ(t.folderClicked(), BackupTransfer::Next::Close); // Cancel closes the dialog
        EXPECT_TRUE(view.progress.isEmpty()); // no search ran
        EXPECT_EQ(view.asked,
            QStringList { mode == BackupMode::Save ? backup_text::SaveFoundQuestion
                                                   : backup_text::RestoreFoundQuestion });
        // The choice moves from User_1 up to the folder that holds the backup, with a slash at the
        // end.
        EXPECT_EQ(t.chosenFolder(), stick() + QStringLiteral("/"));
    }
}

TEST_F(Backup, TheSearchFindsABackupAmongOtherEntriesAndAsks)
{
    saveTo(stick());
    // A file and an empty folder beside the backup give the search something to pass over.
    dir.write(QStringLiteral("stick/photo.jpg"), QByteArray("x"));
    QDir().mkpath(stick() + QStringLiteral("/docs"));
    view.answers = { Answer::Cancel };
    auto t = transfer(BackupMode::Save, stick());
    EXPECT_EQ(t.folderClicked(), BackupTransfer::Next::Close);
    EXPECT_TRUE(t.found());
    EXPECT_EQ(view.asked, QStringList { backup_text::SaveFoundQuestion });
}

TEST_F(Backup, ClosingDuringASearchOrACopyStopsAtTheNextStep)
{
    for (int i = 0; i < 5; ++i)
        QDir().mkpath(stick() + QStringLiteral("/folder%1").arg(i));
    // The dialog closes at the first text of the search, so one text is logged although five
    // folders are there, and no question follows.
    view.onProgress = [this](const QString &) { view.isClosing = true; };
    auto searching = transfer(BackupMode::Restore, stick());
    EXPECT_EQ(searching.folderClicked(), BackupTransfer::Next::Close);
    EXPECT_EQ(view.progress.size(), 1);
    EXPECT_TRUE(view.asked.isEmpty());

    FakeBackupView copying;
    // The text of step 5 comes before its copy. Closing at that moment leaves the four files of
    // steps 1 to 4 in place, and Romajiset.dat is not written.
    copying.onProgress = [&copying](const QString &text) {
        if (text.startsWith(QLatin1String("Romajiset.dat")))
            copying.isClosing = true;
    };
    // The medium is emptied before the second half, so the files counted below can come from this
    // save alone.
    QDir(stick()).removeRecursively();
    QDir().mkpath(stick());
    BackupTransfer t(BackupMode::Save, folders(), settings, copying);
    t.setChosenFolder(stick());
    t.actionClicked();
    EXPECT_EQ(QStringList(snapshot(backup()).keys()),
        (QStringList { "Keyrova.dat", "Max.dat", "Strok.dat", "filename.dat" }));
    EXPECT_TRUE(copying.saved.isEmpty());
}

TEST_F(Backup, AVanishedMediumGivesTheDiskNotReadyMessage)
{
    // The folder goes while the save is running, after the first files were written. Cancel then
    // ends the save, so the message is asked once.
    view.onProgress = [this](const QString &text) {
        if (text.startsWith(QLatin1String("Max.dat")))
            QDir(stick()).removeRecursively(); // the stick is pulled out
    };
    view.answers = { Answer::Cancel };
    auto t = transfer(BackupMode::Save, stick());
    t.actionClicked();
    EXPECT_EQ(view.asked, QStringList { backup_text::DiskNotReady });
}

TEST_F(Backup, ATargetInTheDataFolderIsRefusedAndNothingIsWritten)
{
    const auto before = data();
    // A folder inside the data folder is refused like the data folder itself. The dialog stays
    // open for another choice.
    for (const QString &folder :
        { dir.file(QStringLiteral("data")), dir.file(QStringLiteral("data/User_0")) }) {
        view = {};
        auto t = transfer(BackupMode::Save, folder);
        EXPECT_EQ(t.actionClicked(), BackupTransfer::Next::Stay);
        EXPECT_EQ(view.asked, QStringList { backup_text::TargetIsDataFolder });
    }
    EXPECT_EQ(data(), before);
}

TEST_F(Backup, AFolderNameOutsideCodePage932IsSavedInto)
{
    // Neither the emoji nor the Hangul exists in code page 932, so a path that went through it
    // would not come back the same.
    const QString folder = dir.file(QStringLiteral("backup 😀 한국"));
    QDir().mkpath(folder);
    saveTo(folder);
    EXPECT_EQ(snapshot(folder + QStringLiteral("/") + BackupFolderName).size(), SavedFiles.size());
}

TEST_F(Backup, RestoringAFullBackupReloadsTheSettings)
{
    saveTo(stick());
    const auto saved = snapshot(backup());
    // Just a fresh settings file is left, so the restore has to make oldData and the member
    // folders again.
    QDir(dir.file(QStringLiteral("data"))).removeRecursively();
    dir.write(QStringLiteral("data/Keyrova.dat"), keyrovaFixture(KeyrovaFixtureForm::Save, false));

    // The folder above the backup is chosen here, so the restore has to find the backup in it
    // first.
    auto t = transfer(BackupMode::Restore, stick());
    EXPECT_EQ(t.actionClicked(), BackupTransfer::Next::Stay);
    EXPECT_EQ(view.asked, QStringList { backup_text::RestoreFoundQuestion });
    EXPECT_TRUE(t.restored());
    EXPECT_EQ(data(), saved);
    // Nothing in this test sets the name, so it shows that the settings in memory were read again
    // from the restored file.
    EXPECT_EQ(settings.UserName[1], QStringLiteral("Bob"));
    EXPECT_EQ(settings.RunState, QStringLiteral("runed"));
}

// A restore copied file by file: a failure part-way left the new Keyrova.dat beside the old
// Strok.dat and Max.dat. Now the whole backup is read first, and a backup that lacks a file
// restores nothing and says which file and that the data are as they were.
TEST_F(Backup, ABackupWithoutOldMaxDatRestoresNothingAndSaysSo)
{
    saveTo(stick());
    QFile::remove(backup() + QStringLiteral("/oldData/Max.dat"));
    // Live contents that differ from the backup, so that even one file copied before the failure
    // would show in the comparison.
    for (const char *name : { "Strok.dat", "Max.dat", "oldData/Max.dat" })
        dir.write(QStringLiteral("data/") + QLatin1String(name), QByteArray("live ") + name);
    const auto before = data();

    auto t = transfer(BackupMode::Restore, backup());
    EXPECT_EQ(t.actionClicked(), BackupTransfer::Next::Stay);
    // After the question comes one message of four parts divided by "\r": what could not be read,
    // the file, the system's reason and the assurance that nothing was restored.
    EXPECT_EQ(view.asked,
        (QStringList { backup_text::RestoreFoundQuestion,
            backup_text::PartUnreadable + QStringLiteral("\r") + backup()
                + QStringLiteral("/oldData/Max.dat\r") + keyrova::platform::reasonForErrno(ENOENT)
                + QStringLiteral("\r") + backup_text::NothingRestored }));
    EXPECT_FALSE(t.restored());
    EXPECT_TRUE(settings.UserName[1].isEmpty()); // not reloaded
    EXPECT_EQ(data(), before);
}

// A failure made at every call the restore makes to the file system in turn (each read,
// temporary file, write, sync, link, rename and folder made): every run either restores every
// file and reloads the settings, or leaves every data file, the member folders and the
// settings in memory as they were, says so, and leaves no temporary file. (Calls after the
// files are in place, the reload's reads, may fail without undoing the restore.)
TEST_F(Backup, AFailureAtAnyStepOfARestoreChangesNoDataFile)
{
    saveTo(stick());
    const auto saved = snapshot(backup());
    // The live data differ from the backup in every file, two member folders are missing, and
    // member files the backup lacks are there (the restore removes them).
    for (const QString &name : AllBackupFiles + ExtraFiles)
        dir.write(QStringLiteral("data/") + name, ("live " + name).toUtf8());
    QDir(dir.file(QStringLiteral("data/User_2"))).removeRecursively();
    QDir(dir.file(QStringLiteral("data/User_3"))).removeRecursively();
    dir.write(QStringLiteral("data/nomal.dat"), "not part of a backup");
    for (const char *name :
        { "User_1/AnySpelling.dat", "KanjiReadingSlots0.txt", "KeyFigures2.txt" })
        dir.write(QStringLiteral("data/") + QLatin1String(name), "not in the backup");
    const auto before = data();
    // What a complete restore must give: the files of the backup, and beside them nomal.dat, which
    // belongs to no backup and has to be left alone.
    auto restoredData = saved;
    restoredData.insert(QStringLiteral("nomal.dat"), "not part of a backup");
    // The data folder is deleted as a whole first, so files left by the run before cannot hide in
    // it. The snapshot has no files for User_2 and User_3, so these two folders stay missing.
    const auto putBack = [&] {
        QDir(dir.file(QStringLiteral("data"))).removeRecursively();
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            dir.write(QStringLiteral("data/") + file.key(), file.value());
    };

    int calls = 0;
    // Runs one restore in which call number failAt gives EIO. The count begins at 1, so 0 matches
    // no call and the run just counts them. The double is taken out again before returning, so
    // that the checks and putBack() work on the real file system.
    const auto restore = [&](int failAt) {
        calls = 0;
        keyrova::platform::setFileCallDouble([&](keyrova::platform::FileCall, const QString &,
                                                 qint64 &) { return ++calls == failAt ? EIO : 0; });
        // Emptied before the run, so a name found afterwards can only come from this restore.
        settings = {};
        view = {};
        auto t = transfer(BackupMode::Restore, backup());
        t.actionClicked();
        keyrova::platform::setFileCallDouble({});
        return t.restored();
    };
    ASSERT_TRUE(restore(0));
    EXPECT_EQ(data(), restoredData);
    EXPECT_EQ(settings.UserName[1], QStringLiteral("Bob"));
    const int total = calls;
    // The backup has 28 files, so fewer than 57 calls would mean that not even a read and a write
    // per file had been counted, and the loop would test too little.
    ASSERT_GT(total, 2 * SavedFiles.size());
    int failed = 0;
    for (int failAt = 1; failAt <= total; ++failAt) {
        SCOPED_TRACE(failAt);
        putBack();
        // A failure may come so late that the restore still counts as done; then the new files
        // must be there in full. A mixture of old and new is not accepted in either case.
        if (restore(failAt)) {
            EXPECT_EQ(data(), restoredData);
            continue;
        }
        ++failed;
        EXPECT_EQ(data(), before);
        // A snapshot lists files, not folders, so a folder that was made and left behind empty has
        // to be looked for by itself.
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("data/User_2"))));
        EXPECT_TRUE(settings.UserName[1].isEmpty());
        // The first is the question whether to restore, the second the message of the failure.
        ASSERT_EQ(view.asked.size(), 2);
        EXPECT_TRUE(view.asked[1].endsWith(backup_text::NothingRestored))
            << view.asked[1].toStdString();
    }
    // Every call up to the last rename fails the restore.
    EXPECT_GT(failed, total / 2);
}

TEST_F(Backup, ATruncatedOrForeignSettingsFileIsRefusedAndNoLiveFileChanges)
{
    saveTo(stick());
    const QByteArray good = dir.read(QStringLiteral("data/Keyrova.dat"));
    const QByteArray foreign
        = FixtureBytes().str(QStringLiteral("some other program")).i16(1).bytes() + good.mid(30);
    // Three kinds of bad file: the good one cut in half, one that begins with another program's
    // name, and four bytes. The length of the last is given because it holds a zero byte, where a
    // plain C string would end.
    for (const QByteArray &bad :
        { good.left(good.size() / 2), foreign, QByteArray("\x09\x00zz", 4) }) {
        dir.write(
            QStringLiteral("stick/") + BackupFolderName + QStringLiteral("/Keyrova.dat"), bad);
        // Written again for each bad file, with contents that are not in the backup, so a copy
        // made before the refusal would show.
        for (const char *name : { "Strok.dat", "Max.dat" })
            dir.write(QStringLiteral("data/") + QLatin1String(name), QByteArray("live"));
        const auto before = data();
        view = {};
        auto t = transfer(BackupMode::Restore, backup());
        t.actionClicked();
        ASSERT_EQ(view.asked.size(), 2);
        EXPECT_EQ(view.asked[0], backup_text::RestoreFoundQuestion);
        EXPECT_EQ(view.asked[1],
            backup_text::BasicDataUnreadable + QStringLiteral("\r") + backup()
                + QStringLiteral("/Keyrova.dat\r") + keyrova::platform::damagedContentReason()
                + QStringLiteral("\r") + backup_text::NothingRestored);
        EXPECT_EQ(data(), before);
        EXPECT_FALSE(t.restored());
    }
}

// The stick is empty here. The dialog stays open, so another folder can be chosen.
TEST_F(Backup, WithoutABackupTheRestoreSaysItFoundNone)
{
    auto t = transfer(BackupMode::Restore, stick());
    EXPECT_EQ(t.actionClicked(), BackupTransfer::Next::Stay);
    EXPECT_EQ(view.asked, QStringList { backup_text::NotFound });
}

TEST_F(Backup, SaveClearRestoreGivesBackTheSameFiles)
{
    const auto before = data();
    saveTo(stick());
    // Settings of its own for the clearing, so the fixture's settings are not touched by it.
    SettingsData live;
    ASSERT_TRUE(loadAllData(folders(), live).ok());
    live.UserNo = 1;
    ClearMarks marks {};
    marks[1] = true;
    ASSERT_TRUE(clearUserSettings(folders(), marks, live).ok());
    ASSERT_TRUE(removeUserMaxRecords(folders(), 1).ok());
    ASSERT_TRUE(removeUserTrialRecords(folders(), 1).ok());
    // Makes sure that the clearing changed something; otherwise the comparison at the end would
    // prove nothing.
    ASSERT_NE(data(), before);

    auto t = transfer(BackupMode::Restore, backup());
    t.actionClicked();
    EXPECT_TRUE(t.restored());
    EXPECT_EQ(data(), before);
}

// The settings come from the user's own folder, the history and the best records from the
// records folder, and go back there.
TEST_F(Backup, OnAOneUserLoginTheUsersOwnFilesAreSavedAndRestored)
{
    dir.write(QStringLiteral("records/Strok.dat"), recordBytes(0, 2001, 99));
    dir.write(QStringLiteral("records/Max.dat"), recordBytes(0, 2001, 120));
    for (const char *name : { "Keyrova.dat", "filename.dat", "Romajiset.dat" })
        dir.write(QStringLiteral("user/") + QLatin1String(name),
            dir.read(QStringLiteral("data/") + QLatin1String(name)));
    dir.write(QStringLiteral("user/AnySpelling.dat"), "user's switch");
    dir.write(QStringLiteral("user/KanjiReadingSlots0.txt"), "user's slots");
    dir.write(QStringLiteral("records/KeyFigures0.txt"), "user's figures");
    // Four parts here: the data folder, the user's own folder, the family of Windows and the
    // records folder. The user's settings, slots and switch lie in the second folder, the history,
    // best records and figures in the last.
    const DataFolders nt { winPath(dir.file(QStringLiteral("data"))),
        winPath(dir.file(QStringLiteral("user"))), WindowsFamily::Nt,
        winPath(dir.file(QStringLiteral("records"))) };
    {
        FakeBackupView refused;
        BackupTransfer save(BackupMode::Save, nt, settings, refused);
        // The records folder counts as a data folder too, so a backup into it is refused.
        save.setChosenFolder(dir.file(QStringLiteral("records")));
        save.actionClicked();
        EXPECT_EQ(refused.asked, QStringList { backup_text::TargetIsDataFolder });
    }
    {
        BackupTransfer save(BackupMode::Save, nt, settings, view);
        save.setChosenFolder(stick());
        save.actionClicked();
    }
    // 21 bytes are the one record from the records folder, which shows that the history was not
    // taken from "data".
    EXPECT_EQ(QFile(backup() + QStringLiteral("/Strok.dat")).size(), 21);
    EXPECT_EQ(dir.read(QStringLiteral("stick/") + BackupFolderName + QStringLiteral("/Max.dat")),
        recordBytes(0, 2001, 120));
    for (const char *name : { "AnySpelling.dat", "KanjiReadingSlots0.txt", "KeyFigures0.txt" })
        EXPECT_TRUE(QFileInfo::exists(backup() + QStringLiteral("/") + QLatin1String(name)))
            << name;
    // The records are emptied, the settings in "data" are replaced and the member files removed,
    // so that what is found below must have come from the backup.
    dir.write(QStringLiteral("records/Strok.dat"), QByteArray());
    dir.write(QStringLiteral("records/Max.dat"), QByteArray());
    dir.write(QStringLiteral("data/Keyrova.dat"), freshHeaderFixture());
    for (const char *name :
        { "user/AnySpelling.dat", "user/KanjiReadingSlots0.txt", "records/KeyFigures0.txt" })
        QFile::remove(dir.file(QLatin1String(name)));

    BackupTransfer restore(BackupMode::Restore, nt, settings, view);
    restore.setChosenFolder(backup());
    restore.actionClicked();
    EXPECT_TRUE(restore.restored());
    EXPECT_EQ(dir.read(QStringLiteral("records/Strok.dat")), recordBytes(0, 2001, 99));
    EXPECT_EQ(dir.read(QStringLiteral("records/Max.dat")), recordBytes(0, 2001, 120));
    // The history goes back to the records folder and must not turn up in the user's folder as
    // well.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("user/Strok.dat"))));
    EXPECT_EQ(dir.read(QStringLiteral("user/AnySpelling.dat")), "user's switch");
    EXPECT_EQ(dir.read(QStringLiteral("user/KanjiReadingSlots0.txt")), "user's slots");
    EXPECT_EQ(dir.read(QStringLiteral("records/KeyFigures0.txt")), "user's figures");
    // The settings file in "data" was a fresh one before the restore, so this shows that it is
    // renewed together with the user's own.
    EXPECT_EQ(
        dir.read(QStringLiteral("data/Keyrova.dat")), dir.read(QStringLiteral("user/Keyrova.dat")));
}

// A small tmpfs mounted on the stick folder; root only.
class MountedStick : public Backup {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it makes the folder that the file system is mounted
        // on. A skip here keeps the test's body from running.
        Backup::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a test file system needs root";
    }
    // Even root may be refused, for example in a container. The tests skip when this returns
    // false, and the result is remembered for TearDown().
    bool mount(const char *options, unsigned long flags = 0)
    {
        mounted_
            = ::mount("tmpfs", stick().toLocal8Bit().constData(), "tmpfs", flags, options) == 0;
        return mounted_;
    }
    // A remount replaces the flags, so 0 takes the read-only flag away.
    void remount(unsigned long flags)
    {
        ::mount(nullptr, stick().toLocal8Bit().constData(), nullptr, MS_REMOUNT | flags, "size=4m");
    }
    // The mount has to go before the temporary folder does, since a folder with something mounted
    // on it cannot be removed. MNT_DETACH lets go of it even while it is in use.
    void TearDown() override
    {
        if (mounted_)
            umount2(stick().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool mounted_ = false;
};

TEST_F(MountedStick, AReadOnlyStickAsksAndRetryCompletesOnceItIsWritable)
{
    if (!mount("size=4m", MS_RDONLY))
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // The view calls this before it hands back the answer, so the stick is writable by the time
    // the save tries again.
    view.onAsk = [this](const QString &text) {
        if (text == backup_text::WriteProtected)
            remount(0); // the protection is taken off
    };
    view.answers = { Answer::Retry };
    auto t = transfer(BackupMode::Save, stick());
    t.actionClicked();
    EXPECT_EQ(view.asked, QStringList { backup_text::WriteProtected });
    // The retry takes up the step that failed, so no file is missing at the end, and the question
    // came just once.
    EXPECT_EQ(snapshot(backup()).size(), SavedFiles.size());
}

TEST_F(MountedStick, AFullStickSaysSoAndLeavesNoHalfWrittenFile)
{
    if (!mount("size=64k"))
        GTEST_SKIP() << "cannot mount a tmpfs here";
    QByteArray history;
    // 8000 records of 21 bytes are 168000 bytes, far more than the 64k of the file system.
    for (int i = 0; i < 8000; ++i)
        history.append(recordBytes(i % 4, 2001, i % 300));
    dir.write(QStringLiteral("data/Strok.dat"), history); // 168 kB
    view.answers = { Answer::Cancel };
    auto t = transfer(BackupMode::Save, stick());
    t.actionClicked();
    EXPECT_EQ(view.asked, QStringList { backup_text::DiskFull });
    // Hidden files are listed as well, so a temporary file left under a hidden name would be
    // found. The settings file still fitted; of the history there is no part.
    EXPECT_EQ(QDir(backup()).entryList(QDir::Files | QDir::Hidden), QStringList { "Keyrova.dat" });
    EXPECT_EQ(dir.read(QStringLiteral("data/Strok.dat")), history);
}

} // namespace
