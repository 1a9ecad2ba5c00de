/*
 * Remembers, for one member at a time, which practice file each marked slot reads by the rule.
 * load fills the map from disk, reads answers from memory, and set changes the map and rewrites
 * the whole file. A set before load, or after forget, changes memory alone, because no folder is
 * known then.
 */
#include "courses/kanji_reading_slots.h"

#include "platform/atomic_file.h"
#include "platform/data_file_limits.h"
#include "platform/winpath.h"

namespace keyrova::courses {
namespace {
const QByteArray Header = QByteArrayLiteral("KeyrovaKanjiReadingSlots 1");

QString slotsPath(const QString &liveDataFolder, int member)
{
    return platform::toNativePath(
        liveDataFolder + QStringLiteral("\\KanjiReadingSlots%1.txt").arg(member));
}
} // namespace

// With slots 0 to 11 and menus 0 to 3 the parts can't overlap: set 1, menu 2, slot 5 gives 145,
// which encode splits back into 1, 2 and 5.
int KanjiReadingSlots::key(const FileSlot &slot)
{
    const FileSlot table = tableSlot(slot);
    return table.courseSet * 100 + table.menu * 20 + table.slot;
}

void KanjiReadingSlots::load(const QString &liveDataFolder, int member)
{
    if (folder_ == liveDataFolder && member_ == member)
        return;
    folder_ = liveDataFolder;
    member_ = member;
    // Emptied before the read, so a file that can't be read leaves no entries of the previous
    // member behind.
    paths_.clear();
    QByteArray bytes;
    if (platform::readWholeFile(
            slotsPath(liveDataFolder, member), bytes, platform::limits::KanjiReadingSlots)
            .ok())
        decode(bytes);
}

bool KanjiReadingSlots::reads(const FileSlot &slot, const QString &path) const
{
    return !path.isEmpty() && paths_.value(key(slot)) == path;
}

platform::FileStatus KanjiReadingSlots::set(
    const FileSlot &slot, const QString &path, bool kanjiReading)
{
    // Switching off still goes on when the slot has an entry for another path, so that the stale
    // entry is removed.
    if (reads(slot, path) == kanjiReading && (kanjiReading || !paths_.contains(key(slot))))
        return platform::FileStatus::success();
    if (kanjiReading)
        paths_.insert(key(slot), path);
    else
        paths_.remove(key(slot));
    if (folder_.isEmpty())
        return platform::FileStatus::success();
    return platform::replaceFileAtomically(slotsPath(folder_, member_), encode());
}

void KanjiReadingSlots::forget()
{
    folder_.clear();
    member_ = -1;
    paths_.clear();
}

platform::FileStatus KanjiReadingSlots::removeFile(const QString &liveDataFolder, int member)
{
    return platform::removeFile(slotsPath(liveDataFolder, member));
}

QByteArray KanjiReadingSlots::encode() const
{
    QByteArray out = Header + "\r\n";
    for (auto it = paths_.cbegin(); it != paths_.cend(); ++it) {
        const int k = it.key();
        // The path is filled in last, so a "%1" inside it is not taken for a place marker.
        out += QStringLiteral("%1 %2 %3\t%4\r\n")
                   .arg(k / 100)
                   .arg(k % 100 / 20)
                   .arg(k % 20)
                   .arg(it.value())
                   .toUtf8();
    }
    return out;
}

void KanjiReadingSlots::decode(const QByteArray &bytes)
{
    paths_.clear();
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != Header)
        return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        // Splitting at the first tab lets the path hold spaces and further tabs. A malformed line
        // is skipped by itself, and of two lines for one slot the later wins.
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const QList<QByteArray> numbers = line.left(tab).split(' ');
        if (numbers.size() != 3)
            continue;
        bool ok[3] = {};
        const int set = numbers[0].toInt(&ok[0]);
        const int menu = numbers[1].toInt(&ok[1]);
        const int slot = numbers[2].toInt(&ok[2]);
        const QString path = QString::fromUtf8(line.mid(tab + 1));
        if (!ok[0] || !ok[1] || !ok[2] || set < 0 || set > 2 || menu < 0 || menu > 3 || slot < 0
            || slot > 11 || path.isEmpty())
            continue;
        paths_.insert(set * 100 + menu * 20 + slot, path);
    }
}

} // namespace keyrova::courses
