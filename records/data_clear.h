#pragma once
// Clearing a member's practice data ("練習データのクリア"): the member's settings return to
// those of a new member (the name stays), every member's practice-file menus are emptied,
// and the member's records leave Strok.dat and Max.dat. On a shared login (the 95 family)
// the previous Strok.dat and Max.dat are kept in "\oldData" and the other members' records
// stay in their order; on a one-user login (the NT family) the user's data folder and the
// record files of the records folder are replaced by the installed initial data.
//
// Nothing here deletes before its replacement is complete: record files are copied to
// "\oldData" and then replaced through a temporary file, and the one-user data folder is
// built beside the old one and swapped in by renaming.
#include "records/file_status.h"
#include "records/settings_file.h"

#include <QString>
#include <array>

namespace keyrova::records {

inline const QString OldDataFolderName = QStringLiteral("\\oldData");

// The texts of the dialog "Data Clear".
QString dataClearLabelText(WindowsFamily windowsFamily, const QString &memberName);
QString dataClearQuestionText(WindowsFamily windowsFamily, const QString &memberName);

// Members marked for clearing (ClearUser), by member slot.
using ClearMarks = std::array<bool, MemberSlots>;

// The settings a cleared member takes, in memory: entered (the name is kept), pattern "FFS",
// finger speed 60, sound 0, no kana-and-romaji display, normal home position that is asked
// for again, romaji course set.
void applyClearedMemberDefaults(SettingsData &settings, int member);

// Every member's practice-file menu slots become empty (path "", start 1, end 320).
void emptyAllFileMenus(SettingsData &settings);

// The 1877 values a save writes, with the marked members reset and every file menu emptied;
// the settings in memory change likewise.
std::vector<StoredValue> clearedKeyrovaValues(SettingsData &settings, const ClearMarks &marks);

// clearUserSettings: writes the cleared values into Keyrova.dat of the live folder (noting
// DatPos) and reloads it. UserNo keeps its value.
FileStatus clearUserSettings(
    const DataFolders &folders, const ClearMarks &marks, SettingsData &settings);

// removeUserMaxRecords / removeUserTrialRecords on the 95 family: the file of the records
// folder (AppDataFolder) is copied to "\oldData" (created when missing, an older copy replaced),
// then replaced by the records whose MemberNo differs from `member`, in their order. A failure
// before the copy is complete leaves the file untouched. On the NT family removeUserMaxRecords
// resets the data folder (resetUserDataFolder) and removeUserTrialRecords does nothing.
FileStatus removeUserMaxRecords(const DataFolders &folders, int member);
FileStatus removeUserTrialRecords(const DataFolders &folders, int member);

// The clearing of the current member (UserNo) as the dialog runs it: clearUserSettings, then
// removeUserMaxRecords and removeUserTrialRecords. Failures are silent (the steps that fail
// are skipped); the first failure is returned for the curious.
FileStatus clearMemberPracticeData(const DataFolders &folders, SettingsData &settings);

// The NT family: UserDataFolder becomes a fresh copy of the three installed settings files of
// AppDataFolder (Keyrova.dat, filename.dat, Romajiset.dat). The new folder is built beside the
// old one and exchanged with it by renaming, so at every moment the folder holds either the old
// or the new data. Entries other than the three settings files are carried over. A failure
// before the exchange changes nothing. Then Strok.dat and Max.dat of the records folder are
// replaced, each whole, by the installed ones.
FileStatus resetUserDataFolder(const DataFolders &folders);

} // namespace keyrova::records
