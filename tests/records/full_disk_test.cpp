// Every save path of the program on a real, nearly full disk (a 200 KB tmpfs, mounted when
// the tests run as root). A save either completes or fails with 61 (disk full) and leaves
// every file exactly as it was: never a short or empty settings file, never a temporary file
// left behind; and with room again the same save succeeds.
#include "keyboard/layout_file.h"
#include "platform/winpath.h"
#include "records/progress_graph.h"
#include "records/records_move.h"
#include "records/settings_file.h"
#include "records/trial_records.h"
#include "romaji/romaji_settings.h"
#include "romaji/romaji_table.h"
#include "tests/records/fixture_bytes.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace keyrova;
using namespace keyrova::records;
using records::testing::keyrovaFixture;
using records::testing::KeyrovaFixtureForm;

namespace {

QString win(const QString &native)
{
    return platform::toWindowsPath(native);
}

// Parent folders are made first, so a name with a folder in it, such as "User/Strok.dat", works in
// an empty directory. A failure is recorded without stopping the test; the message names the file
// that could not be prepared.
void put(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(folder + QLatin1Char('/') + name).absolutePath());
    QFile out(folder + QLatin1Char('/') + name);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot prepare " << name.toStdString();
}

// Strok.dat and Max.dat that end exactly at a page: an appended record needs a new one.
QByteArray pageOfRecords()
{
    // These values match the trial that the "a trial's record" row stores later: course 2, 28
    // correct keys, 10 seconds.
    TrialRecord record;
    record.CourseCode = 2;
    record.CourseId = 2;
    record.CorrectKeys = 28;
    record.Seconds = 10;
    QByteArray bytes;
    // Adds whole records while one more still fits in 4096 bytes; the return then pads what is
    // left, less than one record, with zeros. The length is thus exactly 4096 whatever
    // TrialRecordSize is.
    while (bytes.size() + TrialRecordSize <= 4096)
        bytes += encodeTrialRecord(record);
    return bytes + QByteArray(4096 - bytes.size(), '\0');
}

SettingsData loadedSettings(const QString &folder)
{
    // The save steps call this after the disk has been filled, so loading has to work with no room
    // at all. A failed load is recorded by EXPECT_TRUE, and the settings are returned regardless.
    SettingsData settings;
    EXPECT_TRUE(loadAllData({ win(folder), QString(), WindowsFamily::Family95 }, settings).ok());
    return settings;
}

// One row of the table. The steps take a native folder as their argument and keep no state between
// calls, so the same row runs first in an ordinary temporary directory and then on the small disk.
// Rows are brace-initialised, so the order of the fields matters.
struct SavePath {
    const char *name;
    // The files as they are before the save, in a folder.
    std::function<void(const QString &folder)> prepare;
    // The save, and what the learner is shown when it fails: the message and its number, then
    // (for userText) the file on the full disk and the reason on lines of their own.
    std::function<FileStatus(const QString &folder)> save;
    // Kept per row because the Romajiset.dat row builds its message with
    // romaji::saveFailureMessage, while the other rows use userText.
    std::function<QString(const FileStatus &)> shown;
    QString shownWhenFull;
};

QString userText(const FileStatus &status)
{
    return status.userText();
}

std::vector<SavePath> savePaths()
{
    // Gives the save existing files to endanger: a complete Keyrova.dat and a list that already
    // holds one entry.
    const auto keyrovaAndList = [](const QString &folder) {
        put(folder, QStringLiteral("Keyrova.dat"), keyrovaFixture(KeyrovaFixtureForm::Save));
        put(folder, QStringLiteral("filename.dat"), QByteArray("\r\n\\a.txt\r\n"));
    };
    // Fills AppData alone. The User and records folders named by the rows that use this do not
    // exist yet when their save starts.
    const auto installed = [](const QString &folder) {
        if (!writeInstalledDataSet(win(folder + QStringLiteral("/AppData"))).ok())
            ADD_FAILURE() << "cannot install";
        put(folder, QStringLiteral("AppData/Romajiset.dat"), romaji::standardRomajiSetBytes());
    };
    // A failure text ends in the error number. Rows whose save has no message of its own expect
    // just "61".
    const auto fullSuffix = QStringLiteral("61");
    return {
        { "the exit save (SaveAllData)", keyrovaAndList,
            [](const QString &folder) {
                // The settings are read back from the folder and one name is changed, so the saved
                // bytes must differ from the prepared ones. A save that reported success without
                // writing would then not match the reference.
                SettingsData s = loadedSettings(folder);
                s.UserName[0] = QStringLiteral("Changed");
                return saveSettingsFile({ win(folder), QString(), WindowsFamily::Family95 }, s);
            },
            userText, SaveAllDataFailedText + fullSuffix },
        { "the count after every trial (SaveLifetimeKeyCount)", keyrovaAndList,
            [](const QString &folder) {
                SettingsData s = loadedSettings(folder);
                // The change is relative to the count in the file, so running this save twice adds
                // 1000, not 500. The comparison after the retry at the end of the test has to
                // allow for that.
                s.LifetimeKeyCount += 500;
                return writeLifetimeKeyCount(
                    { win(folder), QString(), WindowsFamily::Family95 }, s);
            },
            userText, SaveLifetimeKeyCountFailedText + fullSuffix },
        { "a practice file's entry (filename.dat)", keyrovaAndList,
            [](const QString &folder) {
                return appendFileNameEntry(win(folder), QStringLiteral("\\練習.txt"));
            },
            userText, fullSuffix },
        { "the fresh header (ReadDataHeader)",
            [](const QString &folder) { put(folder, QStringLiteral("Keyrova.dat"), QByteArray()); },
            [](const QString &folder) {
                // A reading function stands among the saves because the empty Keyrova.dat makes it
                // write a header, which is what has to fail with 61 on the full disk.
                SettingsData s;
                return readDataHeader({ win(folder), QString(), WindowsFamily::Family95 }, s);
            },
            userText, ReadDataHeaderFailedText + fullSuffix },
        { "the first run (FirstRunInit)", installed,
            [](const QString &folder) {
                // The Nt rows with three paths name separate folders for the installed data, the
                // user and the records. The Family95 rows keep everything in one folder and leave
                // the second path empty.
                const DataFolders folders { win(folder + QStringLiteral("/AppData")),
                    win(folder + QStringLiteral("/User")), WindowsFamily::Nt,
                    win(folder + QStringLiteral("/records")) };
                SettingsData s;
                // The header is read first because initialiseFirstRun works on the settings it
                // fills. A failure here counts as a test error and not as the expected 61, so this
                // read must succeed even on the full disk.
                if (!readDataHeader(folders, s).ok())
                    ADD_FAILURE() << "header";
                return initialiseFirstRun(folders, QStringLiteral("Ann"), s, nullptr);
            },
            userText, FirstRunFailedText + fullSuffix },
        { "the copy for the user (CopyInitialData)", installed,
            [](const QString &folder) {
                return copyInitialData({ win(folder + QStringLiteral("/AppData")),
                    win(folder + QStringLiteral("/User")), WindowsFamily::Nt,
                    win(folder + QStringLiteral("/records")) });
            },
            userText, CopyInitialDataFailedText + fullSuffix },
        { "the move of an earlier version's history (moveRecordsIntoRecordsFolder)",
            [](const QString &folder) {
                put(folder, QStringLiteral("User/Strok.dat"), pageOfRecords());
            },
            [](const QString &folder) {
                return moveRecordsIntoRecordsFolder({ win(folder + QStringLiteral("/AppData")),
                    win(folder + QStringLiteral("/User")), WindowsFamily::Nt,
                    win(folder + QStringLiteral("/records")) });
            },
            userText, MoveRecordsFailedText + fullSuffix },
        { "the spellings (Romajiset.dat)",
            [](const QString &folder) {
                put(folder, QStringLiteral("Romajiset.dat"), romaji::standardRomajiSetBytes());
            },
            [](const QString &folder) {
                romaji::RomajiTable table;
                romaji::RomajiSettings settings(table);
                table.chooseSpelling(12, 2);
                settings.setTsuDoubleConsonant(0, false);
                // Here the folder is the second path and the first is empty, the reverse of the
                // Family95 rows, and Romajiset.dat was prepared directly in it.
                return settings.saveRomajiSettings(
                    { QString(), win(folder), WindowsFamily::Nt }, 0);
            },
            [](const FileStatus &status) { return romaji::saveFailureMessage(status); },
            QStringLiteral("予期しないエラーが発生しました。\rError= 61 "
                           "ディスクの空き容量が不足しています。") },
        { "a key layout file (nomal.dat)",
            [](const QString &folder) {
                // A default layout is written first, so the save under test replaces an existing
                // file, and its changed topX makes the new content differ from the old.
                keyboard::KeyLayout layout;
                if (!keyboard::writeKeyLayoutFile(folder + QStringLiteral("/nomal.dat"), layout)
                         .ok())
                    ADD_FAILURE() << "layout";
            },
            [](const QString &folder) {
                keyboard::KeyLayout layout;
                layout.keys[1].topX = 99;
                // This function takes the native path, without the win() conversion the other rows
                // need.
                return keyboard::writeKeyLayoutFile(folder + QStringLiteral("/nomal.dat"), layout);
            },
            userText, fullSuffix },
        { "a trial's record (RecordTrial, Strok.dat)",
            [](const QString &folder) {
                put(folder, QStringLiteral("Strok.dat"), pageOfRecords());
            },
            [](const QString &folder) {
                TrialFacts trial;
                // The trial repeats a record of pageOfRecords: 28 correct keys in 110 - 100 = 10
                // seconds. Strok.dat already fills its page, so the new record cannot go into
                // space the file already has.
                trial.CourseSet = platform::CourseSet::Alphabet;
                trial.CourseNo = 2;
                trial.RecordCourseId = 2;
                trial.CorrectKeyCount = 28;
                trial.StartTime = 100;
                trial.EndTime = 110;
                return storeTrial(win(folder), trial, {});
            },
            userText, AppendTrialRecordFailedText + fullSuffix },
        { "a new best (SaveMaxRecord, Max.dat)",
            [](const QString &folder) { put(folder, QStringLiteral("Max.dat"), pageOfRecords()); },
            [](const QString &folder) {
                MaxRecords best;
                // The prepared records carry course code 2, so code 5 is not in Max.dat yet.
                best.MemberBestRecord.CourseCode = 5;
                return saveMaxRecord(win(folder), best);
            },
            userText, SaveMaxRecordFailedText + fullSuffix },
    };
}

} // namespace

// Each row runs once with room to learn the correct result, then on a disk with nothing free and
// on one with a single page free. Nothing free must give 61 and unchanged files; one free page may
// give success or 61, but no file in between.
TEST(FullDisk, EverySavePathFailsWith61AndLeavesEveryFileWhole)
{
    for (const SavePath &path : savePaths()) {
        // What the save writes with room enough.
        keyrova::testing::TempDir reference;
        // What this save leaves in the reference folder is the expected content for both rounds.
        // The ASSERT ends the whole test if the save fails even with room, since there would be
        // nothing to compare with.
        path.prepare(reference.path());
        ASSERT_TRUE(path.save(reference.path()).ok()) << path.name;

        // With 4096 bytes free a small file may fit, while a longer save can run out of room
        // partway, after it has begun to write.
        for (const qint64 leaveFree : { qint64(0), qint64(4096) }) {
            keyrova::testing::SmallTmpfs fs;
            KEYROVA_REQUIRE_TMPFS(fs);
            path.prepare(fs.path());
            // Files are prepared and recorded before fill(), because preparing them needs room.
            // Comparing this with the later snapshot relies on files() leaving out whatever fill()
            // uses to take up the space.
            const QMap<QString, QByteArray> before = fs.files();
            ASSERT_TRUE(fs.fill(leaveFree)) << path.name;

            const FileStatus status = path.save(fs.path());
            const QMap<QString, QByteArray> after = fs.files();
            const QMap<QString, QByteArray> withRoom
                = keyrova::testing::filesBelow(reference.path());
            const std::string where
                = std::string(path.name) + ", " + std::to_string(leaveFree) + " bytes free";
            if (leaveFree == 0) {
                EXPECT_EQ(status.errorNumber, error::DiskFull) << where;
                const QString shown = path.shown(status);
                const bool messageAlone = shown == path.shownWhenFull;
                // The second accepted form has three parts separated by "\r". For the filename.dat
                // row that is "61", then a path below the small disk, then the description of
                // error 61. The file name itself is not checked.
                const bool withFileAndReason
                    = shown.startsWith(path.shownWhenFull + QStringLiteral("\r") + fs.path() + u'/')
                    && shown.endsWith(
                        QStringLiteral("\r") + platform::errorDescription(error::DiskFull));
                EXPECT_TRUE(messageAlone || withFileAndReason)
                    << where << ": " << shown.toStdString();
                EXPECT_TRUE(after == before) << where << ": a file changed";
            }
            // Reported success must mean the complete result: the same file names and the same
            // bytes as in the reference folder.
            if (status.ok()) {
                EXPECT_TRUE(after == withRoom) << where << ": completed, but not as with room";
            } else {
                EXPECT_EQ(status.errorNumber, error::DiskFull) << where;
                // Each file is as before or as the save writes it whole (a copy of several
                // files may stop between two); nothing half-written, nothing left behind.
                for (auto it = before.begin(); it != before.end(); ++it)
                    EXPECT_TRUE(after.contains(it.key()))
                        << where << ": " << it.key().toStdString();
                // The loop above catches files that vanished; this one catches changed and
                // additional files. A leftover temporary file is in neither map and fails, while a
                // file already copied whole passes because it equals the reference.
                for (auto it = after.begin(); it != after.end(); ++it)
                    EXPECT_TRUE((before.contains(it.key()) && before.value(it.key()) == it.value())
                        || (withRoom.contains(it.key()) && withRoom.value(it.key()) == it.value()))
                        << where << ": " << it.key().toStdString() << " is " << it.value().size()
                        << " bytes";
            }

            // With room again, the same save (the message's Retry) completes.
            fs.makeRoom();
            ASSERT_TRUE(path.save(fs.path()).ok()) << where;
            // Compared only if the first attempt failed. After a success the save has now run
            // twice, and a relative one such as the key count would stand at +1000 against the
            // reference's +500.
            if (!status.ok()) {
                EXPECT_TRUE(fs.files() == withRoom) << where << ": the retry wrote something else";
            }
        }
    }
}
