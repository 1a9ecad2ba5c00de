/*
 * Moves the record files found in the settings folder into the records folder, combining each with
 * a file of the same name already there. moveRecordsIntoRecordsFolder resolves the folders,
 * moveRecordFiles collects the files by canonical name, and moveOne reads both sides, lets combine
 * decide, writes the result and removes the source last. A failure before that removal leaves the
 * source in place for another run. The combining functions work on bytes in memory, while the
 * files are reached through RecordFileCalls, which lets a caller supply other file operations.
 */
#include "records/records_move.h"

#include "platform/atomic_file.h"
#include "platform/data_file_limits.h"
#include "records/file_io.h"
#include "records/key_figures.h"
#include "records/trial_records.h"
#include "records/trial_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace keyrova::records {
namespace {

class DiskRecordFileCalls : public RecordFileCalls {
public:
    QStringList fileNames(const QString &folder) override
    {
        // QDir takes an empty path as the working directory, whose files must not be mistaken for
        // records.
        if (folder.isEmpty())
            return {};
        return QDir(folder).entryList(
            QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    }
    FileStatus read(const QString &path, QByteArray &bytes, qint64 &modified) override
    {
        const FileStatus status = platform::readWholeFile(
            path, bytes, platform::limits::forDataFile(QFileInfo(path).fileName()));
        // The time is in nanoseconds since the epoch, so two writes within one second can still be
        // told apart. It is 0 when the read or stat fails, which compares as older than a file
        // with a positive time.
        struct stat info { };
        modified = status.ok() && ::stat(QFile::encodeName(path).constData(), &info) == 0
            ? qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec
            : 0;
        return status;
    }
    FileStatus makeFolder(const QString &folder) override
    {
        return platform::makeFolder(folder, true);
    }
    FileStatus replace(const QString &path, const QByteArray &bytes) override
    {
        return platform::replaceFileAtomically(path, bytes);
    }
    FileStatus remove(const QString &path) override { return platform::removeFile(path); }
};

struct StoredFile {
    QByteArray bytes;
    qint64 modified = 0;
};

// What becomes of the records folder's file: its new content (none: it stays as it is) and
// the old file's bytes to keep beside it as "<name>.older" (none: nothing to keep).
struct Combined {
    std::optional<QByteArray> content;
    std::optional<QByteArray> keptAside;
};

// Bytes after the last whole record are left out, so they are also missing from a file that is
// encoded again.
std::vector<TrialRecord> wholeRecords(const QByteArray &bytes)
{
    std::vector<TrialRecord> records;
    for (qsizetype at = 0; at + TrialRecordSize <= bytes.size(); at += TrialRecordSize)
        records.push_back(decodeTrialRecord(bytes.constData() + at));
    return records;
}

QByteArray encodeRecords(const std::vector<TrialRecord> &records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * TrialRecordSize);
    for (const TrialRecord &record : records)
        bytes += encodeTrialRecord(record);
    return bytes;
}

// The history: the old trials the new file does not hold yet, merged in by date (each file
// keeps its own order; the new file's trial comes first on the same date).
Combined combineHistory(const QByteArray &current, const QByteArray &old)
{
    const std::vector<TrialRecord> kept = wholeRecords(current);
    // Counts copies instead of just noting presence: if the new file holds a trial once and the
    // old file twice, one copy is used up and the other is added. Records match when their encoded
    // bytes are equal.
    QHash<QByteArray, int> held;
    for (const TrialRecord &record : kept)
        ++held[encodeTrialRecord(record)];
    std::vector<TrialRecord> missing;
    for (const TrialRecord &record : wholeRecords(old)) {
        int &count = held[encodeTrialRecord(record)];
        if (count > 0)
            --count;
        else
            missing.push_back(record);
    }
    // With nothing to add, the new file is not rewritten. This is also what makes a repeated run
    // harmless after the merge was written but the source could not be removed.
    if (missing.empty())
        return {};
    std::vector<TrialRecord> merged;
    merged.reserve(kept.size() + missing.size());
    std::merge(kept.begin(), kept.end(), missing.begin(), missing.end(), std::back_inserter(merged),
        [](const TrialRecord &added, const TrialRecord &held) {
            return added.RecordDate < held.RecordDate;
        });
    return { encodeRecords(merged), std::nullopt };
}

// The best records: for each member and course the faster of the two.
Combined combineBestRecords(const QByteArray &current, const QByteArray &old)
{
    std::vector<TrialRecord> best = wholeRecords(current);
    const auto sameCourse = [](const TrialRecord &a, const TrialRecord &b) {
        return std::tie(a.MemberNo, a.CourseCode, a.CourseId)
            == std::tie(b.MemberNo, b.CourseCode, b.CourseId);
    };
    bool changed = false;
    for (const TrialRecord &record : wholeRecords(old)) {
        // An identical record needs no comparison and must not mark the file as changed.
        if (std::find(best.begin(), best.end(), record) != best.end())
            continue;
        // The record the best-record lookup finds for the member: the first of the fastest.
        auto fastest = best.end();
        // The strict comparison keeps the first of equally fast records.
        for (auto it = best.begin(); it != best.end(); ++it) {
            if (sameCourse(*it, record)
                && (fastest == best.end() || recordSpeed(*it) > recordSpeed(*fastest)))
                fastest = it;
        }
        // A course not held yet is appended; a faster trial takes the place of the slower one, so
        // the other records keep their order. With 210 held, an old 215 replaces it, while an old
        // 198 or another 210 changes nothing.
        if (fastest == best.end())
            best.push_back(record);
        else if (recordSpeed(record) > recordSpeed(*fastest))
            *fastest = record;
        else
            continue;
        changed = true;
    }
    if (!changed)
        return {};
    return { encodeRecords(best), std::nullopt };
}

// Adds in 64 bits and stops at the 32-bit maximum: 4294967290 + 10 gives 4294967295 instead of
// wrapping to 4.
std::uint32_t saturatedSum(std::uint32_t a, std::uint32_t b)
{
    return std::uint32_t(
        std::min<std::uint64_t>(std::uint64_t(a) + b, std::numeric_limits<std::uint32_t>::max()));
}

// The weak-key figures (see the header).
Combined combineKeyFigures(const StoredFile &current, const StoredFile &old)
{
    // Equal files are copies of each other; adding them would double every count.
    if (current.bytes == old.bytes)
        return {};
    KeyFigures now;
    KeyFigures before;
    // If either side cannot be decoded there is nothing to add up, so the new file stays and the
    // old bytes are kept beside it.
    if (!decodeKeyFigures(current.bytes, now) || !decodeKeyFigures(old.bytes, before))
        return { std::nullopt, old.bytes };
    // Stays true while no old figure exceeds the new one, as when the old file is an earlier copy
    // of the same counts. One larger figure is enough to clear it.
    bool earlierState = true;
    // Starts from the new figures, so keys with no old counts, and slot 0, which the loop skips,
    // keep their values.
    KeyFigures sum = now;
    for (const platform::CourseSet set : platform::AllCourseSets) {
        for (int key = 1; key < KeyFigures::KeySlots; ++key) {
            const KeyFigure &a = now.figure(set, key);
            const KeyFigure &b = before.figure(set, key);
            earlierState = earlierState && b.strokes <= a.strokes && b.misses <= a.misses
                && b.timedStrokes <= a.timedStrokes && b.timeMs <= a.timeMs;
            if (b.empty())
                continue;
            KeyFigure *added = sum.mutableFigure(set, key);
            added->strokes = saturatedSum(a.strokes, b.strokes);
            added->misses = saturatedSum(a.misses, b.misses);
            added->timedStrokes = saturatedSum(a.timedStrokes, b.timedStrokes);
            added->timeMs = a.timeMs + b.timeMs;
        }
    }
    // The time decides first: an old file written after the new one has counts of its own, so 500
    // and 120 strokes become 620. Otherwise figures that are all covered are dropped, and the rest
    // are kept aside rather than added, since part of them may be counted already.
    if (old.modified > current.modified)
        return { encodeKeyFigures(sum), std::nullopt };
    if (earlierState)
        return {};
    return { std::nullopt, old.bytes };
}

// Compares with exact case, so it needs the canonical name from recordFileName; every other name
// is treated as key figures.
Combined combine(const QString &name, const StoredFile &current, const StoredFile &old)
{
    if (name == QLatin1String("Strok.dat"))
        return combineHistory(current.bytes, old.bytes);
    if (name == QLatin1String("Max.dat"))
        return combineBestRecords(current.bytes, old.bytes);
    return combineKeyFigures(current, old);
}

// Gives each failure of the move the same message for the learner, together with the path where it
// happened.
FileStatus failed(const FileStatus &status, const QString &path)
{
    return status.withPath(path).withMessage(MoveRecordsFailedText);
}

// One record file: copied or combined into the records folder, then removed.
FileStatus moveOne(
    const QString &from, const QString &to, const QString &name, RecordFileCalls &calls)
{
    StoredFile old;
    FileStatus status = calls.read(from, old.bytes, old.modified);
    if (!status.ok())
        return failed(status, from);
    StoredFile current;
    status = calls.read(to, current.bytes, current.modified);
    // Only a missing file counts as absent. After another read error the file may hold records,
    // and going on would overwrite them.
    if (!status.ok() && status.errorNumber != error::FileNotFound)
        return failed(status, to);
    const bool present = status.ok();
    // Without a file at the target the old bytes are taken over undecoded, so even damaged content
    // arrives unchanged.
    const Combined result
        = present ? combine(name, current, old) : Combined { old.bytes, std::nullopt };
    if (result.content) {
        status = calls.replace(to, *result.content);
        if (!status.ok())
            return failed(status, to);
    }
    if (result.keptAside) {
        const QString aside = to + QStringLiteral(".older");
        status = calls.replace(aside, *result.keptAside);
        if (!status.ok())
            return failed(status, aside);
    }
    // Comes after both writes, so the source goes only once its content is stored, kept aside or
    // found to be unneeded.
    status = calls.remove(from);
    return status.ok() ? status : failed(status, from);
}

} // namespace

RecordFileCalls &diskRecordFileCalls()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid
    // for callers.
    static DiskRecordFileCalls calls;
    return calls;
}

// Ignores case but returns one fixed spelling: "STROK.DAT" gives "Strok.dat". An empty result
// means the file is not a record file and stays where it is.
QString recordFileName(const QString &fileName)
{
    for (const char *name : { "Strok.dat", "Max.dat" }) {
        if (fileName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(name);
    }
    // The names the program gives the figures of members 0..12.
    static const QRegularExpression figures(QStringLiteral("^KeyFigures(0|[1-9][0-9]?)\\.txt$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern refuses leading zeros, so "KeyFigures07.txt" is not taken; numbers from
    // MemberSlots up pass the pattern but fail the range test.
    const QRegularExpressionMatch match = figures.match(fileName);
    if (match.hasMatch() && match.captured(1).toInt() < MemberSlots)
        return QStringLiteral("KeyFigures%1.txt").arg(match.captured(1));
    return {};
}

FileStatus moveRecordFiles(
    const QString &settingsFolder, const QString &recordsFolder, RecordFileCalls &calls)
{
    // The entry's own spelling is needed to open it where case matters. Two spellings of one name
    // can both be listed there; the second is then combined with the result of the first.
    std::vector<std::pair<QString, QString>> found; // the file's name there, its canonical name
    for (const QString &entry : calls.fileNames(settingsFolder)) {
        const QString name = recordFileName(entry);
        if (!name.isEmpty())
            found.push_back({ entry, name });
    }
    if (found.empty())
        return FileStatus::success();
    FileStatus status = calls.makeFolder(recordsFolder);
    if (!status.ok())
        return failed(status, recordsFolder);
    // Stops at the first failure. Files moved before it stay moved, and a later run finds only
    // those still in the settings folder.
    for (const auto &[entry, name] : found) {
        status = moveOne(settingsFolder + QLatin1Char('/') + entry,
            recordsFolder + QLatin1Char('/') + name, name, calls);
        if (!status.ok())
            return status;
    }
    return FileStatus::success();
}

FileStatus moveRecordsIntoRecordsFolder(const DataFolders &folders, RecordFileCalls &calls)
{
    // The records folder by the exact name it was given (fileio::exactNativeFolder).
    const QString records = fileio::exactNativeFolder(folders.RecordsFolder);
    // The folder is created here even when there is nothing to move. The result can be ignored,
    // because moveRecordFiles makes the folder again and reports a failure if files are waiting.
    if (folders.WindowsFamily == WindowsFamily::Nt && !records.isEmpty())
        static_cast<void>(calls.makeFolder(records));
    const QString settings = fileio::nativeFolder(folders.UserDataFolder);
    if (records.isEmpty()) {
        // Nowhere to move to: only a failure when there is something to move.
        for (const QString &entry : calls.fileNames(settings)) {
            if (!recordFileName(entry).isEmpty())
                return failed(
                    FileStatus::failure(error::PathNotFound, QStringLiteral("no records folder"),
                        QString(), platform::reasonForErrno(ENOENT)),
                    settings + QLatin1Char('/') + entry);
        }
        return FileStatus::success();
    }
    return moveRecordFiles(settings, records, calls);
}

} // namespace keyrova::records
