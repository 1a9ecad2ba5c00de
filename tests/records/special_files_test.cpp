// Every reader and writer of the program's files, faced with something that is not a data file
// in a data file's place: a named pipe, a link to /dev/zero, and a file far larger than its
// format allows. Before, a pipe made the program wait for ever (at start, with no window) and a
// link to /dev/zero ended in std::bad_alloc. Each is now refused at once as a damaged file,
// with its path and the reason, and is left where it is: nothing is written over it.
#include "keyboard/layout_file.h"
#include "platform/data_file_limits.h"
#include "platform/winpath.h"
#include "records/key_figures.h"
#include "records/progress_graph.h"
#include "records/settings_file.h"
#include "records/trial_records.h"
#include "romaji/romaji_settings.h"
#include "romaji/romaji_table.h"
#include "tests/records/fixture_bytes.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace keyrova;
using namespace keyrova::records;
using keyrova::testing::TempDir;

namespace {

enum class Special { Pipe, LinkToDevZero, FarTooLarge };

const char *nameOf(Special special)
{
    switch (special) {
    case Special::Pipe:
        return "a named pipe";
    case Special::LinkToDevZero:
        return "a link to /dev/zero";
    case Special::FarTooLarge:
        return "a file far too large";
    }
    return "";
}

// Puts the special thing at `path`; a too large file is sparse, one byte over the limit of
// its kind.
void put(Special special, const QString &path)
{
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    switch (special) {
    case Special::Pipe:
        ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        break;
    case Special::LinkToDevZero:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Special::FarTooLarge: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(platform::limits::forDataFile(QFileInfo(path).fileName()) + 1));
        break;
    }
    }
}

// What is at the path, to see that it was left alone.
QString kindAt(const QString &path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("pipe");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    return QStringLiteral("file of %1 bytes").arg(info.st_size);
}

QString reasonFor(Special special, const QString &path)
{
    return special == Special::FarTooLarge
        ? platform::tooLargeReason(platform::limits::forDataFile(QFileInfo(path).fileName()))
        : platform::notARegularFileReason();
}

struct Reader {
    const char *name;
    const char *file; // in the folder
    QString message; // what the learner is told before the number
    // Runs the reader or writer on a folder (a native path); returns its status.
    std::function<FileStatus(const QString &folder)> run;
};

DataFolders family95(const QString &folder)
{
    const QString windows = platform::toWindowsPath(folder);
    return { windows, windows, WindowsFamily::Family95 };
}

std::vector<Reader> readers()
{
    return {
        { "the header check (ReadDataHeader)", "Keyrova.dat", ReadDataHeaderFailedText,
            [](const QString &folder) {
                SettingsData s;
                return readDataHeader(family95(folder), s);
            } },
        { "loading the settings (LoadAllData)", "Keyrova.dat", LoadAllDataFailedText,
            [](const QString &folder) {
                SettingsData s;
                return loadAllData(family95(folder), s);
            } },
        { "loading the practice-file list (LoadAllData)", "filename.dat", LoadAllDataFailedText,
            [](const QString &folder) {
                SettingsData s;
                return loadAllData(family95(folder), s);
            } },
        { "the exit save (SaveAllData)", "Keyrova.dat", SaveAllDataFailedText,
            [](const QString &folder) {
                SettingsData s;
                return saveSettingsFile(family95(folder), s);
            } },
        { "the best records at a course's start (FindMaxRecords)", "Max.dat", QString(),
            [](const QString &folder) {
                MaxRecords best;
                return readBestRecords(platform::toWindowsPath(folder), {}, best);
            } },
        { "a new best (SaveMaxRecord)", "Max.dat", SaveMaxRecordFailedText,
            [](const QString &folder) {
                MaxRecords best;
                return saveMaxRecord(platform::toWindowsPath(folder), best);
            } },
        { "the graph's history (ReadStrokRecords)", "Strok.dat", QString(),
            [](const QString &folder) {
                return listHistoryPage(folder + QStringLiteral("/Strok.dat"), 0, {}, {}, {}).status;
            } },
        { "a trial's record (AppendStrokRecord)", "Strok.dat", AppendTrialRecordFailedText,
            [](const QString &folder) {
                return appendTrialRecord(platform::toWindowsPath(folder), {});
            } },
        { "the partner edition's menus (readPartnerMenuPaths)", "LernioOriginalMenu.dat", QString(),
            [](const QString &folder) {
                std::vector<QString> paths;
                return readPartnerMenuPaths(platform::toWindowsPath(folder), paths);
            } },
        { "the copy of the installed data (CopyInitialData)", "Max.dat", CopyInitialDataFailedText,
            [](const QString &folder) {
                return copyInitialData({ platform::toWindowsPath(folder),
                    platform::toWindowsPath(folder + QStringLiteral("/user")), WindowsFamily::Nt,
                    platform::toWindowsPath(folder + QStringLiteral("/records")) });
            } },
        { "a key layout (readKeyLayoutFile)", "nomal.dat", QString(),
            [](const QString &folder) {
                return keyboard::readKeyLayoutFile(folder + QStringLiteral("/nomal.dat")).read;
            } },
    };
}

} // namespace

TEST(SpecialFiles, EveryReaderAndWriterRefusesWhatIsNotADataFileAndLeavesItThere)
{
    for (const Reader &reader : readers()) {
        for (const Special special :
            { Special::Pipe, Special::LinkToDevZero, Special::FarTooLarge }) {
            SCOPED_TRACE(std::string(reader.name) + ", " + nameOf(special));
            TempDir dir;
            // A whole data folder around the one file.
            dir.write(QStringLiteral("Keyrova.dat"),
                records::testing::keyrovaFixture(records::testing::KeyrovaFixtureForm::Save));
            dir.write(QStringLiteral("filename.dat"), "\r\n");
            for (const char *empty :
                { "Strok.dat", "Max.dat", "LernioOriginalMenu.dat", "Romajiset.dat", "nomal.dat" })
                dir.write(QLatin1String(empty), QByteArray());
            const QString path = dir.file(QLatin1String(reader.file));
            put(special, path);
            const QString before = kindAt(path);

            const FileStatus status = reader.run(dir.path());
            EXPECT_EQ(status.errorNumber, error::PathFileAccess);
            EXPECT_EQ(QFileInfo(status.path).fileName(), QLatin1String(reader.file));
            EXPECT_EQ(status.reason, reasonFor(special, path)) << status.reason.toStdString();
            EXPECT_FALSE(status.contentDamaged);
            EXPECT_EQ(status.message, reader.message) << status.message.toStdString();
            EXPECT_EQ(kindAt(path), before);
        }
    }
}

// The spellings and the weak-key figures have no message of their own for a file they cannot
// read: the spellings stay as they are (as for a missing file); a figures file is set aside
// under "<name>.bad" and the learner is told, naming it, as for one that does not read as
// figures.
TEST(SpecialFiles, TheSpellingsAndTheFiguresLeaveWhatIsNotAFileAlone)
{
    for (const Special special : { Special::Pipe, Special::LinkToDevZero, Special::FarTooLarge }) {
        SCOPED_TRACE(nameOf(special));
        TempDir dir;
        put(special, dir.file(QStringLiteral("Romajiset.dat")));
        romaji::RomajiTable table;
        table.makeRomajiTable();
        romaji::RomajiSettings settings(table);
        const romaji::RomajiLoadReport report = settings.loadRomajiSettings(
            { QString(), platform::toWindowsPath(dir.path()), WindowsFamily::Nt }, 0);
        EXPECT_FALSE(report.fileRead);

        const QString figures = dir.file(QStringLiteral("KeyFigures0.txt"));
        put(special, figures);
        const QString kind = kindAt(figures);
        KeyFigures loaded;
        const FileStatus status = loadKeyFigures(platform::toWindowsPath(dir.path()), 0, loaded);
        EXPECT_FALSE(status.ok());
        EXPECT_TRUE(
            status.message.startsWith(BrokenKeyFiguresText + figures + QStringLiteral(".bad")))
            << status.message.toStdString();
        EXPECT_TRUE(status.message.endsWith(reasonFor(special, figures)))
            << status.message.toStdString();
        EXPECT_EQ(kindAt(figures), QStringLiteral("nothing"));
        EXPECT_EQ(kindAt(figures + QStringLiteral(".bad")), kind); // moved, not rewritten
        EXPECT_EQ(loaded, KeyFigures());
    }
}
