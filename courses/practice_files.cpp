/*
 * Maps practice-file menu slots to their settings cells, captions, titles, course numbers and
 * return keys, and gives practice files their record ids. A fixed table describes the slot menus;
 * the helpers combine one of its rows with a zero-based slot number k. Paths, used flags and
 * ranges live in the caller's settings data, reached by reference through one clamped lookup.
 * Registration turns a file's key into an id from its position in a backslash-separated name list,
 * so the order of that list matters.
 */
#include "courses/practice_files.h"

#include "platform/cp932.h"
#include "platform/file_names.h"

#include <algorithm>

namespace keyrova::courses {

namespace {

// Zero gives an empty string, so slot 0 adds no key press to its menu's base path.
QString downs(int n)
{
    return QStringLiteral("{down}").repeated(n);
}

// A negative downsInside means there is no second level. Zero is different: it adds no {down} but
// still a second {right}. speedPath(7, 3) gives %S, seven {down}, {right}, three {down}, {right}.
QString speedPath(int downsBefore, int downsInside = -1)
{
    QString path = QStringLiteral("%S") + downs(downsBefore) + QStringLiteral("{right}");
    if (downsInside >= 0)
        path += downs(downsInside) + QStringLiteral("{right}");
    return path;
}

QString positionPath(int downsBefore)
{
    return QStringLiteral("%P") + downs(downsBefore) + QStringLiteral("{right}");
}

const QString FromFilesUpper = QStringLiteral("from Files(&J)");
const QString FromFilesLower = QStringLiteral("from files(&J)");
const QString ReadFromFile = QStringLiteral("ﾌｧｲﾙより読取(&J)");
const QString FileNo = QStringLiteral("File No = ");
const QString MinuteFileNo = QStringLiteral("Minute  File No = ");
const QString TenMinuteFileNo = QStringLiteral("Ten Minute  File No = ");

} // namespace

const std::vector<FileSlotMenu> &fileSlotMenus()
{
    using R = TextReader;
    using N = SlotCourseNo;
    using S = platform::CourseSet;
    // Built once, on the first call, and never changed afterwards, so pointers to its rows stay
    // valid until the program ends. Rows are initialised by position: a new field in FileSlotMenu
    // must be matched here in the same order. The slot counts, 12 or 6, must stay within the 0 to
    // 12 that tableSlot lets through, or several slots would share a cell.
    static const std::vector<FileSlotMenu> menus = {
        { "alphPositionLanFromFiles", "menuGetFromFiles", "mnuAlphPostionLeran", FromFilesUpper,
            S::Alphabet, 0, 12, N::Unchanged, 0, FileNo, {}, R::Alphabet, positionPath(6) },
        { "alphfromFile", "fromFiles", "mnuAlphSpeedup", FromFilesUpper, S::Alphabet, 1, 12,
            N::SlotPlusBase, 31, FileNo, QStringLiteral("\\amf("), R::Alphabet, speedPath(9) },
        { "mnuAlphMinuFromFiles", "mnuMinuFromfiles", "mnuAlphMinuteTrial", FromFilesLower,
            S::Alphabet, 2, 12, N::SlotPlusBase, 11, MinuteFileNo, QStringLiteral("\\amf("),
            R::Alphabet, speedPath(7, 3) },
        { "mnuAlphTenMinFromFiles", "mnuAlphTenMinFromFilesMenu", "mnuAlphTenminute",
            FromFilesUpper, S::Alphabet, 3, 6, N::SlotPlusBase, 25, TenMinuteFileNo,
            QStringLiteral("\\atf("), R::Alphabet, speedPath(8, 2) },
        { "KanaUbiMoveMondaiFromFile", "KanaUbiMoveMondaiFromFileTopMenu", "mnuKanaPostionLeran",
            ReadFromFile, S::Kana, 0, 12, N::Fixed, 5, FileNo, {}, R::Kana, positionPath(5) },
        { "KanaSpeedUpMondaiFromFile", "KanaSpeedUpMondaiFromFileTopMenu", "mnuKanaSpeedup",
            ReadFromFile, S::Kana, 1, 12, N::SlotPlusBase, 31, FileNo, QStringLiteral("\\ksf("),
            R::Kana, speedPath(9) },
        { "mnuKanaMinuteFromFile", "mnuOneMunFromFile", "mnuKanaMinuteTrial", ReadFromFile, S::Kana,
            2, 12, N::SlotPlusBase, 11, MinuteFileNo, QStringLiteral("\\kmf("), R::Kana,
            speedPath(7, 3) },
        { "mnuKanaTenMunReadFile", "mnuKanaTenMunFromFile", "mnuKanaTenMunite", ReadFromFile,
            S::Kana, 3, 6, N::SlotPlusBase, 25, TenMinuteFileNo, QStringLiteral("\\ktf("), R::Kana,
            speedPath(8, 2) },
        { "RomajiUbiMoveMondaiFromFile", "RomajiFileReadTopMenu", "mnuRomajiPositionStep2",
            ReadFromFile, S::Romaji, 0, 12, N::Fixed, 5, FileNo, {}, R::Romaji, positionPath(10) },
        { "RomajiSpeedUpMondaiFromFile", "RomajiSpeedUpMondaiFromFileTopMenu", "mnuRoMaJiSpeedUp",
            ReadFromFile, S::Romaji, 1, 12, N::SlotPlusBase, 34, FileNo, QStringLiteral("\\rmf("),
            R::Romaji, speedPath(11) },
        { "mnuRomajiMinuteFromfiles", "mnuRomajiMinuteFromfilesMune", "mnuRomaMinitueTorial",
            ReadFromFile, S::Romaji, 2, 12, N::SlotPlusBase, 14, MinuteFileNo,
            QStringLiteral("\\rmf("), R::Romaji, speedPath(9, 3) },
        { "mnuRomajiTenMinuteFromFile", "mnuRomajiTenMinuteFromFilemenu", "mnuTenMinuteRomaji",
            ReadFromFile, S::Romaji, 3, 6, N::SlotPlusBase, 28,
            QStringLiteral("TenMinute  File No = "), QStringLiteral("\\rtf("), R::Romaji,
            speedPath(10, 2) },
    };
    return menus;
}

// The result points into the static table and is not owned by the caller. It is null when no row
// has this course set and menu, so test it before use.
const FileSlotMenu *findFileSlotMenu(platform::CourseSet courseSet, int menu)
{
    // Menu 4 has no row of its own and uses that of menu 0; tableSlot folds it the same way, so
    // row and settings cell agree.
    if (menu == 4)
        menu = 0;
    for (const FileSlotMenu &entry : fileSlotMenus()) {
        if (entry.courseSet == courseSet && entry.menu == menu)
            return &entry;
    }
    return nullptr;
}

// Brings the indexes within the settings grid. A value out of range raises no error but lands on
// the nearest edge: slot 20 becomes slot 12, and a negative member becomes 0.
FileSlot tableSlot(FileSlot slot)
{
    if (slot.menu == 4)
        slot.menu = 0;
    slot.member = std::clamp(slot.member, 0, 4);
    slot.courseSet = std::clamp(slot.courseSet, 0, 3);
    slot.menu = std::clamp(slot.menu, 0, 4);
    slot.slot = std::clamp(slot.slot, 0, 12);
    return slot;
}

QString slotItemName(const FileSlotMenu &menu, int k)
{
    return QString::fromLatin1(menu.array) + QLatin1Char('(') + QString::number(k)
        + QLatin1Char(')');
}

// Titles count from 1 while item names keep the zero-based k: slot 0 is (0) in its item name but
// "File No = 1" here.
QString slotTitle(const FileSlotMenu &menu, int k)
{
    return menu.titlePrefix + QString::number(k + 1);
}

QString slotReturnKeys(const FileSlotMenu &menu, int k)
{
    return menu.returnKeysBase + downs(k);
}

// With SlotPlusBase and a base of 31, slot 2 gives course 33. Fixed gives the same number for all
// slots of the menu, and Unchanged hands back the caller's current number.
int slotCourseNo(const FileSlotMenu &menu, int k, int current)
{
    switch (menu.courseNoRule) {
    case SlotCourseNo::Unchanged:
        return current;
    case SlotCourseNo::Fixed:
        return menu.courseNoValue;
    case SlotCourseNo::SlotPlusBase:
        return k + menu.courseNoValue;
    }
    return current;
}

// Returns a reference into the grid itself, so assigning through the accessors below changes the
// settings, and the reference must not outlive them. Clamping first also keeps negative numbers
// out of the conversion to size_t.
template <typename T> static T &cell(records::FileMenuGrid<T> &grid, const FileSlot &slot)
{
    const FileSlot at = tableSlot(slot);
    return grid[std::size_t(at.member)][std::size_t(at.courseSet)][std::size_t(at.menu)]
               [std::size_t(at.slot)];
}

QString &slotPath(records::SettingsData &data, const FileSlot &slot)
{
    return cell(data.FileMenuPath, slot);
}
bool &slotUsed(records::SettingsData &data, const FileSlot &slot)
{
    return cell(data.FileMenuUsed, slot);
}
std::int16_t &slotStart(records::SettingsData &data, const FileSlot &slot)
{
    return cell(data.FileMenuStart, slot);
}
std::int16_t &slotEnd(records::SettingsData &data, const FileSlot &slot)
{
    return cell(data.FileMenuEnd, slot);
}

// Covers the menus of all the course sets for one member, and calls the sink once per slot. It
// also writes to data: a slot without a path loses its used flag, while its start and end are left
// alone.
void buildPracticeFileMenus(records::SettingsData &data, int member, const SlotCaptionSink &caption)
{
    for (const FileSlotMenu &menu : fileSlotMenus()) {
        for (int k = 0; k < menu.slotCount; ++k) {
            const FileSlot slot { member, platform::storedNumber(menu.courseSet), menu.menu, k };
            const QString &path = slotPath(data, slot);
            if (!path.isEmpty()) {
                caption(menu, k, records::fileMenuCaption(path));
            } else {
                slotUsed(data, slot) = false;
                caption(menu, k, EmptySlotCaption);
            }
        }
    }
}

// Cuts at the first dot, not the last: "a.b.txt" gives "a", and ".txt" gives an empty name.
QString fileBaseName(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Takes at most three characters after the first dot, so "x.text" gives "tex". If they include
// another dot the result is empty, as for "a.b.txt" ("b.t"). Without a dot the first three
// characters of the name stand in: "README" gives "REA".
QString fileExtension(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return name.left(3);
    const QString ext = name.mid(dot + 1, 3);
    return ext.contains(QLatin1Char('.')) ? QString() : ext;
}

bool practiceFilePathStorable(const QString &windowsPath)
{
    return platform::fitsCp932(windowsPath);
}

QString unstorablePracticeFileMessage(const QString &nativePath)
{
    return QStringLiteral("このファイルは、名前（またはフォルダの名前）にKeyrovaの記録に"
                          "書き込めない文字が含まれているため、練習に使えません。")
        + QStringLiteral("\r\n") + platform::displayFileName(nativePath) + QStringLiteral("\r\n")
        + QStringLiteral("絵文字などを含まない名前に変えてから、もう一度選んでください。");
}

// "essay.txt" with the prefix \amf( gives \amf(essay[txt.dat. The brackets stay open; the key is
// looked up as text, so changing its form would stop entries already listed from being found.
QString practiceCourseKey(const QString &prefix, const QString &name)
{
    return prefix + fileBaseName(name) + QLatin1Char('[') + fileExtension(name)
        + QStringLiteral(".dat");
}

int registerPracticeFile(const QString &liveDataFolder, QString &fileNameList, const QString &key,
    int recordCourseId, records::FileStatus *status)
{
    if (status)
        *status = records::FileStatus::success();
    // A record that already has an id keeps it, and the list is neither searched nor extended.
    if (recordCourseId > 0)
        return recordCourseId;
    const QChar backslash = QLatin1Char('\\');
    // The round trip through CP932 gives the key the form that encoding can hold before it is
    // compared or stored.
    QString entry = platform::fromCp932(platform::toCp932(key));
    // A missing leading backslash is added and a doubled one reduced to one, because the count
    // below takes each backslash as the start of an entry.
    if (!entry.startsWith(backslash))
        entry.prepend(backslash);
    else if (entry.startsWith(QStringLiteral("\\\\")))
        entry.remove(0, 1);

    qsizetype at = fileNameList.indexOf(entry); // case-sensitive
    if (at < 0) {
        // The stored list is extended before the one in memory. If that fails, fileNameList stays
        // as it was and 0 is returned, which a later call treats as not yet registered.
        const records::FileStatus appended = records::appendFileNameEntry(liveDataFolder, entry);
        if (!appended.ok()) {
            if (status)
                *status = appended.withMessage(RegisterFailedText);
            return 0;
        }
        at = fileNameList.size();
        fileNameList += entry;
    }
    // Counts the backslashes up to and including the entry's own, so ordinals start at 1. In
    // \a[txt.dat\b[txt.dat the second entry starts at 10, and the first 11 characters hold two
    // backslashes: ordinal 2. Removing or reordering entries would shift the ids worked out for
    // those behind them.
    const qsizetype ordinal = fileNameList.left(at + 1).count(backslash);
    // Ordinals up to 31700 get their own id; from 31701 on, files share PracticeFileIdCap.
    return ordinal < 31701 ? PracticeFileIdBase + int(ordinal) : PracticeFileIdCap;
}

} // namespace keyrova::courses
