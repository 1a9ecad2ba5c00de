#pragma once
// Practice from the learner's own text files: the twelve file submenus (four per course set:
// position learning, speed-up, one-minute and ten-minute trials), the values each slot's
// course takes, the captions of the slots, the course key of a practice file and its record
// identity from filename.dat.
//
// A slot is empty (caption "> (&J)"), chosen (a path, not yet in the menu) or in the menu
// (FileMenuUsed, caption = file name + "(&J)"). The slot tables live in records::SettingsData
// and are indexed [member][course set][menu][slot]; the menu is the course mode, with the
// space-bar phase of position learning (4) reading the position-learning menu (0).
#include "courses/speed_courses.h"
#include "records/file_status.h"
#include "records/settings_file.h"

#include <QString>
#include <functional>
#include <vector>

namespace keyrova::courses {

inline const QString EmptySlotCaption = QStringLiteral("> (&J)");

// How a file submenu sets CourseNo.
enum class SlotCourseNo { Unchanged, Fixed, SlotPlusBase };

// One of the twelve control arrays of file slots.
struct FileSlotMenu {
    const char *array; // the control array's name; item k is "<array>(k)"
    const char *submenu; // the submenu holding the items
    const char *parent; // the menu the submenu stands in (as its last entry)
    QString submenuCaption;
    platform::CourseSet courseSet;
    int menu; // 0 position learning, 1 speed-up, 2 one-minute, 3 ten-minute trial
    int slotCount; // 12, or 6 for ten-minute trials
    SlotCourseNo courseNoRule;
    int courseNoValue; // the fixed number, or the base added to k
    QString titlePrefix; // CourseTitle = prefix & (k + 1)
    QString keyPrefix; // course-key prefix ("\amf("); empty for position learning
    TextReader reader;
    QString returnKeysBase; // MenuReturnKeys = base & k x "{down}"
};

// The twelve arrays, alphabet, kana, romaji, each in menu order 0..3.
const std::vector<FileSlotMenu> &fileSlotMenus();
// The array of a course set and menu (course mode 4 counts as 0); nullptr for none.
const FileSlotMenu *findFileSlotMenu(platform::CourseSet courseSet, int menu);

// A slot of one member's file menus.
struct FileSlot {
    int member = 0; // 0..4
    int courseSet = 0; // the set's stored number
    int menu = 0; // 0..3
    int slot = 0; // k

    bool operator==(const FileSlot &) const = default;
};

// The slot as the slot tables index it: member 0..4, set 0..3, menu 0..4 (4 read as 0),
// slot 0..12; out-of-range numbers from a damaged settings file are pulled inside.
FileSlot tableSlot(FileSlot slot);

// Object name of a slot's menu item: "alphfromFile(3)".
QString slotItemName(const FileSlotMenu &menu, int k);
QString slotTitle(const FileSlotMenu &menu, int k);
QString slotReturnKeys(const FileSlotMenu &menu, int k);
int slotCourseNo(const FileSlotMenu &menu, int k, int current);

// Slot table access (tableSlot() applied).
QString &slotPath(records::SettingsData &data, const FileSlot &slot);
bool &slotUsed(records::SettingsData &data, const FileSlot &slot);
std::int16_t &slotStart(records::SettingsData &data, const FileSlot &slot);
std::int16_t &slotEnd(records::SettingsData &data, const FileSlot &slot);

// Receives a slot's new caption.
using SlotCaptionSink
    = std::function<void(const FileSlotMenu &menu, int k, const QString &caption)>;

// Relabels all twelve submenus for a member: a slot with a path shows the file name & "(&J)";
// an empty slot shows "> (&J)" and is marked not in the menu.
void buildPracticeFileMenus(
    records::SettingsData &data, int member, const SlotCaptionSink &caption);

// --- Course key and record identity ---------------------------------------------------------

// The text before the first "." (the whole name without one).
QString fileBaseName(const QString &name);
// The three characters after the first "." (fewer at the end), "" when they hold another ".";
// for a name without "." its first three characters.
QString fileExtension(const QString &name);
// prefix & fileBaseName & "[" & fileExtension & ".dat": "\amf(" + "b-fox.txt" ->
// "\amf(b-fox[txt.dat".
QString practiceCourseKey(const QString &prefix, const QString &name);

constexpr int PracticeFileIdBase = 1000;
constexpr int PracticeFileIdCap = 32700; // given from the 31701st key on

// The record identity of a practice-file course key: 1000 + the key's ordinal in FileNameList
// (counted by its backslashes), 32700 from ordinal 31701 on. A key not yet listed is appended
// to filename.dat in liveDataFolder (one line, CR LF) and to fileNameList. A key is stored
// with one leading "\" ("x" and "\\x" become "\x") and in the form code page 932 keeps, so
// the list in memory matches the file after a restart. The lookup is case-sensitive.
// recordCourseId > 0 is returned unchanged (the course already has its identity).
// When the append fails the list is left alone and 0 is returned with the status; the course
// then runs without an identity of its own.
int registerPracticeFile(const QString &liveDataFolder, QString &fileNameList, const QString &key,
    int recordCourseId = 0, records::FileStatus *status = nullptr);

// A practice file can be chosen only when code page 932 holds its whole path: the path is
// kept in Keyrova.dat and the course key made from its name in filename.dat, both in code page
// 932, which has no form for an emoji, for many characters outside Japanese, or for the bytes
// of a name that is not UTF-8 (platform/file_names.h). Such a file is refused with the
// message below, which names it, rather than stored as "?" and later "not found".
bool practiceFilePathStorable(const QString &windowsPath);
QString unstorablePracticeFileMessage(const QString &nativePath);

// Message shown when filename.dat cannot be extended, followed by the error number.
inline const QString RegisterFailedText
    = QStringLiteral("練習ファイルの記録用データ(filename.dat)に書き込めませんでした。");

} // namespace keyrova::courses
