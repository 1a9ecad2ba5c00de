// The program killed (SIGKILL) at random moments while it saves: a child process saves
// Keyrova.dat and Romajiset.dat, alternating between two known contents, and appends records
// to Strok.dat and Max.dat in a loop until the test kills it. After each kill, as at the next
// start: the save leftovers are cleaned away, each whole-file save holds exactly its old or its
// new content, and the next append leaves Strok.dat and Max.dat as whole 21-byte records.
// KEYROVA_CRASH_ROUNDS sets the number of kills (40 by default).
//
// A kill from outside cannot cut a record: each one is written by a single pwrite of 21 bytes,
// which the kernel finishes or never starts. A record is cut only by a write the system takes
// in part (a nearly full disk, an interrupted call) followed by the end of the process before
// the rest is written; the second test makes exactly that happen, through a double of the
// write call in the child, and shows the next append writing over the cut record.
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "tests/records/crash_contents.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using namespace keyrova;
using namespace keyrova::records;
using keyrova::testing::TempDir;

namespace {

const QStringList SavedFileNames = { QStringLiteral("Keyrova.dat"), QStringLiteral("Romajiset.dat"),
    QStringLiteral("Strok.dat"), QStringLiteral("Max.dat") };

DataFolders foldersOf(const TempDir &dir)
{
    DataFolders folders;
    folders.WindowsFamily = WindowsFamily::Family95;
    folders.AppDataFolder = platform::toWindowsPath(dir.path());
    folders.UserDataFolder = folders.AppDataFolder;
    return folders;
}

QByteArray keyrovaContent(int which)
{
    TempDir ref;
    SettingsData settings = crashtest::keyrovaSettings(which);
    EXPECT_TRUE(saveSettingsFile(foldersOf(ref), settings).ok());
    return ref.read(QStringLiteral("Keyrova.dat"));
}

QStringList saveTemporaries(const TempDir &dir)
{
    return QDir(dir.path())
        .entryList({ QStringLiteral("*.~save-*") }, QDir::Files | QDir::Hidden | QDir::System);
}

int roundsToRun()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("KEYROVA_CRASH_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : 40;
}

// The record file after the test's own append: whole records only, every one of them written
// by the child or by the test, and the test's record right after the whole records before it.
void expectWholeRecords(const QByteArray &bytes, qint64 lengthBefore, const char *name)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(bytes.size() % TrialRecordSize, 0);
    ASSERT_EQ(bytes.size(), (lengthBefore / TrialRecordSize + 1) * TrialRecordSize);
    const QByteArray child = encodeTrialRecord(crashtest::appendedRecord(crashtest::ChildMember));
    const QByteArray check = encodeTrialRecord(crashtest::appendedRecord(crashtest::CheckMember));
    for (qsizetype at = 0; at < bytes.size(); at += TrialRecordSize) {
        const QByteArray record = bytes.mid(at, TrialRecordSize);
        ASSERT_TRUE(record == child || record == check)
            << "record " << at / TrialRecordSize + 1 << ": " << record.toHex().constData();
    }
    EXPECT_EQ(bytes.right(TrialRecordSize), check);
}

} // namespace

TEST(CrashSafety, EverySaveSurvivesAKillAtAnyMoment)
{
    const QByteArray keyrova[2] = { keyrovaContent(0), keyrovaContent(1) };
    const QByteArray romaji[2] = { crashtest::romajiContent(0), crashtest::romajiContent(1) };
    ASSERT_NE(keyrova[0], keyrova[1]);
    ASSERT_EQ(keyrova[0].size(), keyrova[1].size());

    TempDir dir;
    dir.write(QStringLiteral("Keyrova.dat"), keyrova[0]);
    dir.write(QStringLiteral("Romajiset.dat"), romaji[0]);
    const DataFolders folders = foldersOf(dir);

    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    const int rounds = roundsToRun();
    int killedMidSave = 0; // a save's temporary file was left behind
    int roundsDone = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int round = 1; round <= rounds && !HasFailure(); ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round << ", seed " << seed);
        QProcess child;
        child.start(QStringLiteral(KEYROVA_CRASH_CHILD), { dir.path() });
        ASSERT_TRUE(child.waitForStarted(10000));
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(10000);
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("ready"))
            << child.readAllStandardError().constData();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child ended on its own";

        // The next start.
        if (!saveTemporaries(dir).isEmpty())
            ++killedMidSave;
        platform::removeSaveLeftovers(dir.path(), SavedFileNames);
        EXPECT_EQ(saveTemporaries(dir), QStringList());

        const QByteArray keyrovaNow = dir.read(QStringLiteral("Keyrova.dat"));
        EXPECT_TRUE(keyrovaNow == keyrova[0] || keyrovaNow == keyrova[1])
            << "Keyrova.dat of " << keyrovaNow.size() << " bytes is neither save";
        const QByteArray romajiNow = dir.read(QStringLiteral("Romajiset.dat"));
        EXPECT_TRUE(romajiNow == romaji[0] || romajiNow == romaji[1])
            << "Romajiset.dat of " << romajiNow.size() << " bytes is neither save";

        const qint64 historyBefore = dir.read(QStringLiteral("Strok.dat")).size();
        const qint64 maxBefore = dir.read(QStringLiteral("Max.dat")).size();
        MaxRecords best;
        best.MemberBestRecord = crashtest::appendedRecord(crashtest::CheckMember);
        ASSERT_TRUE(appendTrialRecord(folders.AppDataFolder, best.MemberBestRecord).ok());
        ASSERT_TRUE(saveMaxRecord(folders.AppDataFolder, best).ok());
        expectWholeRecords(dir.read(QStringLiteral("Strok.dat")), historyBefore, "Strok.dat");
        expectWholeRecords(dir.read(QStringLiteral("Max.dat")), maxBefore, "Max.dat");
        ++roundsDone;
    }

    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    std::printf("crash rounds %d of %d, killed mid-save %d, %.1f s, seed %u\n", roundsDone, rounds,
        killedMidSave, seconds.count(), seed);
}

// A record written in two calls, and the process killed between them: the file ends in ten
// bytes of a record. The next start's append finds the whole records before the cut (the
// length divided by 21), writes its record over the cut part, and the file holds whole records
// again, every one of them complete.
TEST(CrashSafety, ARecordCutByAKillMidWriteIsWrittenOverByTheNextAppend)
{
    for (const QString &fileName : { QStringLiteral("Strok.dat"), QStringLiteral("Max.dat") }) {
        SCOPED_TRACE(fileName.toStdString());
        TempDir dir;
        const DataFolders folders = foldersOf(dir);
        QProcess child;
        child.start(
            QStringLiteral(KEYROVA_CRASH_CHILD), { dir.path(), QStringLiteral("torn"), fileName });
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << child.readAllStandardError().constData();

        const qint64 cutLength = dir.read(fileName).size();
        ASSERT_EQ(cutLength % TrialRecordSize, 10) << "the record was not cut";
        ASSERT_GE(cutLength / TrialRecordSize, 1); // the whole round before the cut

        MaxRecords best;
        best.MemberBestRecord = crashtest::appendedRecord(crashtest::CheckMember);
        ASSERT_TRUE(appendTrialRecord(folders.AppDataFolder, best.MemberBestRecord).ok());
        ASSERT_TRUE(saveMaxRecord(folders.AppDataFolder, best).ok());
        expectWholeRecords(dir.read(fileName), cutLength, qPrintable(fileName));
    }
}
