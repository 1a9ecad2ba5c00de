/*
 * Keeps per-key typing figures in memory and converts them to a text file and back. Both accessors
 * share one range check, so a set or key outside the table reads as an empty figure and yields no
 * pointer to write through. Loading reads the bytes, decodes them strictly and tries to move the
 * file aside when either step fails for a reason other than absence. Saving encodes the whole
 * table and replaces the file.
 */
#include "records/key_figures.h"

#include "records/file_io.h"

#include <QFile>
#include <QList>

namespace keyrova::records {

namespace {

const KeyFigure &emptyFigure()
{
    // Static, so the reference handed out stays valid after the call.
    static const KeyFigure none;
    return none;
}

bool inTable(int courseSet, int key)
{
    // Key 0 is refused although the array has a slot for it; 1 to 78 pass, 79 does not.
    return courseSet >= 0 && courseSet < KeyFigures::CourseSets && key > 0
        && key < KeyFigures::KeySlots;
}

// The six numbers of one line; false for anything else.
bool parseLine(const QByteArray &line, std::array<qulonglong, 6> &numbers)
{
    // Two blanks in a row produce an empty extra field, so such a line fails the count.
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != int(numbers.size()))
        return false;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        bool ok = false;
        numbers[i] = fields[qsizetype(i)].toULongLong(&ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

double KeyFigure::missRate() const
{
    if (strokes == 0)
        return misses > 0 ? 1.0 : 0.0;
    // Misses can outnumber strokes: 3 over 2 would be 1.5 and is capped at 1.0, while 1 over 4
    // gives 0.25.
    return std::min(1.0, double(misses) / double(strokes));
}

double KeyFigure::meanSeconds() const
{
    // 1500 ms over 3 timed strokes gives 0.5 seconds.
    return timedStrokes == 0 ? 0.0 : double(timeMs) / 1000.0 / double(timedStrokes);
}

const KeyFigure &KeyFigures::figure(platform::CourseSet courseSet, int key) const
{
    const int set = platform::storedNumber(courseSet);
    return inTable(set, key) ? sets_[std::size_t(set)][std::size_t(key)] : emptyFigure();
}

// Null for a set or key outside the table, so callers test it before writing. The pointer leads
// into this object and is valid only as long as the object is.
KeyFigure *KeyFigures::mutableFigure(platform::CourseSet courseSet, int key)
{
    const int set = platform::storedNumber(courseSet);
    return inTable(set, key) ? &sets_[std::size_t(set)][std::size_t(key)] : nullptr;
}

QByteArray encodeKeyFigures(const KeyFigures &figures)
{
    QByteArray bytes = KeyFiguresHeader + "\r\n";
    for (const platform::CourseSet set : platform::AllCourseSets) {
        for (int key = 1; key < KeyFigures::KeySlots; ++key) {
            const KeyFigure &f = figures.figure(set, key);
            if (f.empty())
                continue;
            // Stored set 1, key 5, with 10 strokes, 2 misses, 8 timed strokes and 2400 ms becomes
            // "1 5 10 2 8 2400".
            bytes += QByteArray::number(platform::storedNumber(set)) + ' ' + QByteArray::number(key)
                + ' ' + QByteArray::number(f.strokes) + ' ' + QByteArray::number(f.misses) + ' '
                + QByteArray::number(f.timedStrokes) + ' '
                + QByteArray::number(qulonglong(f.timeMs)) + "\r\n";
        }
    }
    return bytes;
}

bool decodeKeyFigures(const QByteArray &bytes, KeyFigures &figures)
{
    figures.clear();
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.front().trimmed() != KeyFiguresHeader)
        return false;
    // Lines are collected in a local table, so a bad line near the end leaves the caller's figures
    // cleared, not half filled.
    KeyFigures read;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Trimming drops the CR that splitting at LF leaves behind; the empty piece after the last
        // line end is then skipped.
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        std::array<qulonglong, 6> n {};
        constexpr qulonglong Limit32 = 0xFFFFFFFFull;
        // The counts are checked before they are narrowed to 32 bits below; the time stays 64 bits
        // wide and needs no limit.
        if (!parseLine(line, n) || n[0] >= qulonglong(KeyFigures::CourseSets) || n[2] > Limit32
            || n[3] > Limit32 || n[4] > Limit32)
            return false;
        // The key is capped before the cast to int, so a huge number cannot wrap round to a valid
        // key: 4294967297 becomes 999, which is outside the table and fails the decode.
        KeyFigure *f = read.mutableFigure(
            platform::courseSetFromStored(int(n[0])), int(std::min<qulonglong>(n[1], 999)));
        if (!f)
            return false;
        // A key without strokes or misses has no figures (a save leaves it out).
        *f = n[2] == 0 && n[3] == 0
            ? KeyFigure {}
            : KeyFigure { std::uint32_t(n[2]), std::uint32_t(n[3]), std::uint32_t(n[4]), n[5] };
    }
    figures = read;
    return true;
}

QString keyFiguresPath(const QString &liveDataFolder, int memberNo)
{
    return fileio::nativeFile(
        liveDataFolder, QStringLiteral("\\KeyFigures%1.txt").arg(memberNo));
}

FileStatus loadKeyFigures(const QString &liveDataFolder, int memberNo, KeyFigures &figures)
{
    figures.clear();
    const QString path = keyFiguresPath(liveDataFolder, memberNo);
    QByteArray bytes;
    const FileStatus read = fileio::readAll(path, bytes);
    // A member without a file yet is no error and starts with empty figures.
    if (read.errorNumber == error::FileNotFound || read.errorNumber == error::PathNotFound)
        return FileStatus::success();
    if (read.ok() && decodeKeyFigures(bytes, figures))
        return FileStatus::success();
    // Bytes that are not figures, or something that cannot be read as a file at all (a pipe,
    // a device, a file far too large): set aside, never written over.
    const QString aside = path + QStringLiteral(".bad");
    // QFile::rename does not overwrite, so an earlier ".bad" file has to go first; at most the
    // latest one is kept.
    QFile::remove(aside);
    QFile::rename(path, aside);
    // Bytes that were read but not decoded get a failure of their own; a failed read keeps its own
    // error.
    FileStatus broken = read.ok()
        ? FileStatus::failure(error::InputPastEnd, path, path, damagedContentReason())
        : read;
    broken.message = BrokenKeyFiguresText + aside + QStringLiteral("\n") + broken.reason;
    return broken;
}

FileStatus saveKeyFigures(const QString &liveDataFolder, int memberNo, const KeyFigures &figures)
{
    return fileio::replaceFile(
        keyFiguresPath(liveDataFolder, memberNo), encodeKeyFigures(figures), false);
}

FileStatus clearWeakKeyFigures(const QString &liveDataFolder, int memberNo)
{
    const QString path = keyFiguresPath(liveDataFolder, memberNo);
    if (path.isEmpty())
        return FileStatus::failure(error::PathNotFound, liveDataFolder);
    // A file that is already absent counts as cleared.
    if (QFile::exists(path) && !QFile::remove(path))
        return FileStatus::failure(error::PathFileAccess, path);
    return FileStatus::success();
}

} // namespace keyrova::records
