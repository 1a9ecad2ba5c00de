// The move of an earlier version's record files from the settings folder into the records
// folder: what it makes of the files it finds, and that a kill or a failure at any one of its
// file calls, followed by the next start, leaves every record exactly once.
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "records/key_figures.h"
#include "records/records_move.h"
#include "records/trial_records.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <cerrno>
#include <gtest/gtest.h>

using namespace keyrova;
using namespace keyrova::records;
using keyrova::testing::TempDir;

namespace {

const QString Old = QStringLiteral("/home/ann/.config/Keyrova");
const QString New = QStringLiteral("/home/ann/.local/share/keyrova/records");

// The program killed in the middle of a call.
struct Killed { };

// A file system in memory whose calls are counted: the call numbered `faultAt` fails (EIO)
// or, with `kill`, ends the run there. A replace is whole or nothing, as the disk's is.
class FakeFiles : public RecordFileCalls {
public:
    struct File {
        QByteArray bytes;
        qint64 modified = 0;
    };
    QMap<QString, File> files;
    QSet<QString> folders { Old };
    qint64 clock = 1000;
    int calls = 0;
    int faultAt = -1;
    bool kill = false;

    // The program (or an earlier version of it) writes a file.
    void put(const QString &path, const QByteArray &bytes)
    {
        folders.insert(QFileInfo(path).absolutePath());
        files[path] = { bytes, ++clock };
    }
    QStringList namesIn(const QString &folder) const
    {
        QStringList names;
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (QFileInfo(it.key()).absolutePath() == folder)
                names << QFileInfo(it.key()).fileName();
        }
        return names;
    }

    QStringList fileNames(const QString &folder) override
    {
        return fault() ? QStringList() : namesIn(folder);
    }
    FileStatus read(const QString &path, QByteArray &bytes, qint64 &modified) override
    {
        if (fault())
            return failed(path);
        if (!files.contains(path))
            return FileStatus::failure(error::FileNotFound, path, path, QStringLiteral("missing"));
        bytes = files[path].bytes;
        modified = files[path].modified;
        return FileStatus::success();
    }
    FileStatus makeFolder(const QString &folder) override
    {
        if (fault())
            return failed(folder);
        folders.insert(folder);
        return FileStatus::success();
    }
    FileStatus replace(const QString &path, const QByteArray &bytes) override
    {
        if (fault())
            return failed(path);
        if (!folders.contains(QFileInfo(path).absolutePath()))
            return FileStatus::failure(
                error::PathNotFound, path, path, QStringLiteral("no folder"));
        files[path] = { bytes, ++clock };
        return FileStatus::success();
    }
    FileStatus remove(const QString &path) override
    {
        if (fault())
            return failed(path);
        files.remove(path);
        return FileStatus::success();
    }

private:
    bool fault()
    {
        if (calls++ != faultAt)
            return false;
        if (kill)
            throw Killed {};
        return true;
    }
    static FileStatus failed(const QString &path)
    {
        return FileStatus::failure(error::DeviceIo, path, path, platform::reasonForErrno(EIO));
    }
};

TrialRecord trial(int member, int course, int correct, float seconds, double date)
{
    TrialRecord r;
    r.MemberNo = std::uint8_t(member);
    r.RecordDate = date;
    r.CourseCode = std::int16_t(2000 + course);
    r.CourseId = std::int16_t(course);
    r.CorrectKeys = std::int16_t(correct);
    r.Seconds = seconds;
    return r;
}

QByteArray recordsOf(std::initializer_list<TrialRecord> records)
{
    QByteArray bytes;
    for (const TrialRecord &r : records)
        bytes += encodeTrialRecord(r);
    return bytes;
}

// Figures for one romaji key: strokes and misses.
QByteArray figures(std::initializer_list<std::pair<int, KeyFigure>> keys)
{
    KeyFigures f;
    for (const auto &[key, figure] : keys)
        *f.mutableFigure(platform::CourseSet::Romaji, key) = figure;
    return encodeKeyFigures(f);
}

const TrialRecord T1 = trial(0, 3, 100, 60, 45000.1);
const TrialRecord T2 = trial(0, 4, 120, 60, 45000.2);
const TrialRecord T3 = trial(0, 3, 150, 60, 45001.5); // after the move, by an earlier version
const TrialRecord T4 = trial(0, 5, 90, 60, 45002.0); // a trial with the program after that
const TrialRecord BestA = trial(0, 3, 200, 60, 45000.1); // 200 strokes a minute
const TrialRecord SlowerA = trial(0, 3, 150, 60, 45001.5);
const TrialRecord BestB = trial(0, 4, 100, 60, 45000.2);
const TrialRecord FasterB = trial(0, 4, 300, 60, 45001.6);
const TrialRecord BestC = trial(0, 7, 80, 60, 45001.7);

struct Scenario {
    const char *name;
    std::function<void(FakeFiles &)> before; // the files as the start finds them
    QMap<QString, QByteArray> after; // every file of the records folder after the move
};

std::vector<Scenario> scenarios()
{
    const QByteArray fewFigures = figures({ { 5, { 4, 1, 3, 900 } } });
    const QByteArray moreFigures = figures({ { 5, { 10, 2, 8, 2400 } }, { 6, { 3, 0, 3, 600 } } });
    return {
        { "the first start after an update",
            [=](FakeFiles &f) {
                f.put(Old + QStringLiteral("/Strok.dat"), recordsOf({ T1, T2 }) + "cut");
                f.put(Old + QStringLiteral("/Max.dat"), recordsOf({ BestA, BestB }));
                f.put(Old + QStringLiteral("/KeyFigures0.txt"), fewFigures);
                f.put(Old + QStringLiteral("/Keyrova.dat"), "settings stay");
            },
            { { QStringLiteral("Strok.dat"), recordsOf({ T1, T2 }) + "cut" },
                { QStringLiteral("Max.dat"), recordsOf({ BestA, BestB }) },
                { QStringLiteral("KeyFigures0.txt"), fewFigures } } },
        { "an earlier version ran again after the move and went on in the old folder",
            [=](FakeFiles &f) {
                f.put(New + QStringLiteral("/Strok.dat"), recordsOf({ T1, T2, T4 }));
                f.put(New + QStringLiteral("/Max.dat"), recordsOf({ BestA, BestB }));
                f.put(New + QStringLiteral("/KeyFigures0.txt"), moreFigures);
                f.put(Old + QStringLiteral("/Strok.dat"), recordsOf({ T3 }));
                f.put(Old + QStringLiteral("/Max.dat"), recordsOf({ SlowerA, FasterB, BestC }));
                f.put(Old + QStringLiteral("/KeyFigures0.txt"), fewFigures); // written later
            },
            { { QStringLiteral("Strok.dat"), recordsOf({ T1, T2, T3, T4 }) },
                { QStringLiteral("Max.dat"), recordsOf({ BestA, FasterB, BestC }) },
                { QStringLiteral("KeyFigures0.txt"),
                    figures({ { 5, { 14, 3, 11, 3300 } }, { 6, { 3, 0, 3, 600 } } }) } } },
        { "an old copy of the settings folder put back over the moved files",
            [=](FakeFiles &f) {
                f.put(Old + QStringLiteral("/Strok.dat"), recordsOf({ T1, T2 }));
                f.put(Old + QStringLiteral("/Max.dat"), recordsOf({ BestA, BestB }));
                f.put(Old + QStringLiteral("/KeyFigures0.txt"), fewFigures); // written earlier
                f.put(New + QStringLiteral("/Strok.dat"), recordsOf({ T1, T2, T3 }));
                f.put(New + QStringLiteral("/Max.dat"), recordsOf({ BestA, FasterB }));
                f.put(New + QStringLiteral("/KeyFigures0.txt"), moreFigures);
            },
            { { QStringLiteral("Strok.dat"), recordsOf({ T1, T2, T3 }) },
                { QStringLiteral("Max.dat"), recordsOf({ BestA, FasterB }) },
                { QStringLiteral("KeyFigures0.txt"), moreFigures } } },
        { "figures of another past, older than the moved ones, are kept beside them",
            [=](FakeFiles &f) {
                f.put(Old + QStringLiteral("/KeyFigures1.txt"), figures({ { 9, { 2, 2, 0, 0 } } }));
                f.put(New + QStringLiteral("/KeyFigures1.txt"), moreFigures);
            },
            { { QStringLiteral("KeyFigures1.txt"), moreFigures },
                { QStringLiteral("KeyFigures1.txt.older"), figures({ { 9, { 2, 2, 0, 0 } } }) } } },
    };
}

QMap<QString, QByteArray> recordsFolderOf(const FakeFiles &f)
{
    QMap<QString, QByteArray> found;
    for (const QString &name : f.namesIn(New))
        found[name] = f.files[New + u'/' + name].bytes;
    return found;
}

// The files of the settings folder that are not records (they stay as they are).
QMap<QString, QByteArray> settingsOf(const FakeFiles &f)
{
    QMap<QString, QByteArray> found;
    for (const QString &name : f.namesIn(Old)) {
        if (recordFileName(name).isEmpty())
            found[name] = f.files[Old + u'/' + name].bytes;
    }
    return found;
}

void expectMovedOnce(const FakeFiles &f, const Scenario &s)
{
    const QMap<QString, QByteArray> found = recordsFolderOf(f);
    EXPECT_EQ(found.keys(), s.after.keys());
    for (auto it = s.after.begin(); it != s.after.end(); ++it)
        EXPECT_EQ(found.value(it.key()).toHex(), it.value().toHex()) << it.key().toStdString();
    FakeFiles before;
    s.before(before);
    EXPECT_EQ(f.namesIn(Old), settingsOf(before).keys()) << "a record file is still there";
    EXPECT_EQ(settingsOf(f), settingsOf(before));
}

} // namespace

TEST(RecordsMove, EachKindOfFileEndsInTheRecordsFolderOnce)
{
    for (const Scenario &s : scenarios()) {
        SCOPED_TRACE(s.name);
        FakeFiles f;
        s.before(f);
        ASSERT_TRUE(moveRecordFiles(Old, New, f).ok());
        expectMovedOnce(f, s);
        // The next start finds nothing more to do.
        const FakeFiles done = f;
        ASSERT_TRUE(moveRecordFiles(Old, New, f).ok());
        EXPECT_EQ(recordsFolderOf(f), recordsFolderOf(done));
    }
}

// The program killed, or a call failing, at each file call in turn; then the next start.
TEST(RecordsMove, AKillOrAFailureAtAnyCallThenTheNextStartLeavesEveryRecordOnce)
{
    for (const bool kill : { true, false }) {
        for (const Scenario &s : scenarios()) {
            for (int at = 0;; ++at) {
                SCOPED_TRACE(::testing::Message()
                    << s.name << (kill ? ", killed" : ", failing") << " at call " << at);
                FakeFiles f;
                s.before(f);
                f.faultAt = at;
                f.kill = kill;
                FileStatus first = FileStatus::success();
                try {
                    first = moveRecordFiles(Old, New, f);
                } catch (const Killed &) {
                    first = FileStatus::failure(error::DeviceIo, QStringLiteral("killed"));
                }
                const bool reached = f.calls > at;
                if (!kill && reached && !first.ok()) {
                    // The learner is told what failed, where and why.
                    EXPECT_TRUE(first.userText().startsWith(
                        MoveRecordsFailedText + QStringLiteral("57\r/home/ann/")))
                        << first.userText().toStdString();
                    EXPECT_TRUE(first.userText().endsWith(platform::reasonForErrno(EIO)));
                }
                f.faultAt = -1;
                ASSERT_TRUE(moveRecordFiles(Old, New, f).ok());
                expectMovedOnce(f, s);
                if (!reached)
                    break; // the move ran to its end before the call
            }
        }
    }
}

// On the disk: the start-up's move keeps every byte, creates the records folder by its own
// name beside the installed data folder "Keyrova", and names the file and the reason when a
// file cannot be removed.
TEST(RecordsMove, OnTheDiskTheBytesArriveAndTheFolderKeepsItsName)
{
    TempDir dir;
    const QByteArray history = recordsOf({ T1, T2, T3 });
    const QByteArray best = recordsOf({ BestA, FasterB });
    const QByteArray weak = figures({ { 5, { 4, 1, 3, 900 } } });
    dir.write(QStringLiteral("config/Keyrova/Strok.dat"), history);
    dir.write(QStringLiteral("config/Keyrova/max.DAT"), best);
    dir.write(QStringLiteral("config/Keyrova/KeyFigures0.txt"), weak);
    dir.write(QStringLiteral("config/Keyrova/KeyFigures0.txt.bad"), "set aside earlier");
    dir.write(QStringLiteral("data/Keyrova/KeyrovaV3/AppData/Keyrova.dat"), "installed");
    const DataFolders folders { platform::toWindowsPath(
                                    dir.file(QStringLiteral("data/Keyrova/KeyrovaV3/AppData"))),
        platform::toWindowsPath(dir.file(QStringLiteral("config/Keyrova"))), WindowsFamily::Nt,
        platform::toWindowsPath(dir.file(QStringLiteral("data/keyrova/records"))) };

    ASSERT_TRUE(moveRecordsIntoRecordsFolder(folders).ok());
    EXPECT_EQ(dir.read(QStringLiteral("data/keyrova/records/Strok.dat")), history);
    EXPECT_EQ(dir.read(QStringLiteral("data/keyrova/records/Max.dat")), best);
    EXPECT_EQ(dir.read(QStringLiteral("data/keyrova/records/KeyFigures0.txt")), weak);
    EXPECT_EQ(QDir(dir.file(QStringLiteral("config/Keyrova"))).entryList(QDir::Files),
        QStringList { QStringLiteral("KeyFigures0.txt.bad") });
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("data/Keyrova/records"))));

    // A file that cannot be removed stays where it is, and the message says which and why.
    dir.write(QStringLiteral("config/Keyrova/Strok.dat"), recordsOf({ T4 }));
    platform::setFileCallDouble([](platform::FileCall call, const QString &, qint64 &) {
        return call == platform::FileCall::Remove ? EACCES : 0;
    });
    const FileStatus status = moveRecordsIntoRecordsFolder(folders);
    platform::setFileCallDouble({});
    EXPECT_EQ(status.userText(),
        MoveRecordsFailedText + QStringLiteral("75\r")
            + dir.file(QStringLiteral("config/Keyrova/Strok.dat")) + QStringLiteral("\r")
            + platform::reasonForErrno(EACCES));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("config/Keyrova/Strok.dat"))));
    ASSERT_TRUE(moveRecordsIntoRecordsFolder(folders).ok());
    EXPECT_EQ(
        dir.read(QStringLiteral("data/keyrova/records/Strok.dat")), recordsOf({ T1, T2, T3, T4 }));
}
