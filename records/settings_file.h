#pragma once
// Keyrova.dat: every setting of every member, 1877 typed values (records/value_file.h) read
// once at start into SettingsData and written back whole at exit. Two forms exist: the one the
// first run writes (16-bit integers, -9 fillers) and the one every save writes (32-bit integers,
// doubles, empty fillers); both load to the same settings. Values this program does not use
// are kept as read and written back unchanged.
//
// Folders are Windows-style paths ("\home\ann\.config\Keyrova"); they become native paths only
// when a file is opened. Every write of Keyrova.dat, filename.dat and the copies of the initial
// data goes through the platform's atomic writer (a temporary file, checked writes, a sync and
// a rename), so a failed save, a full disk among them (61), leaves the previous file whole.
#include "platform/course_set.h"
#include "platform/data_folders.h"
#include "records/file_status.h"
#include "records/value_file.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace keyrova::records {

inline const QString KeyrovaFileName = QStringLiteral("\\Keyrova.dat");
inline const QString FileNameListFileName = QStringLiteral("\\filename.dat");
inline const QString RomajiSetFileName = QStringLiteral("\\Romajiset.dat");
inline const QString PartnerMenuFileName = QStringLiteral("\\LernioOriginalMenu.dat");

inline const QString DataMarkerText = QStringLiteral("copyright keyrova-data");
inline const QString RunStateFirstRun = QStringLiteral("farst");
inline const QString RunStatePartnerFirstRun = QStringLiteral("lerniofarst");
inline const QString RunStateRunning = QStringLiteral("runed");

constexpr int KeyrovaValueCount = 1877;
constexpr int HeaderValueCount = 8;
constexpr int MemberSlots = 13;
constexpr int HomePositionSlots = 4;
constexpr int StoredMembers = 4; // members 0..3 have practice-file menu slots in the file
constexpr int StoredCourseSets = 3;
constexpr int StoredCourseModes = 4;
constexpr int StoredMenuItems = 12;
constexpr int FileMenuStartDefault = 1;
constexpr int FileMenuEndDefault = 320;
// What a new member, or one whose data were cleared, starts with.
constexpr int FingerSpeedDefault = 60;
inline const QString TrainingPatternDefault = QStringLiteral("FFS");
constexpr std::int16_t CourseKindDefault
    = std::int16_t(platform::storedNumber(platform::DefaultCourseSet));
constexpr std::int16_t NewMemberFiller = -9; // values 64-75 as a first run writes them
constexpr double LifetimeKeyCountLimit = 999999999999999.0;

// The data folders and the live one (platform/data_folders.h), used by every data file here.
using platform::DataFolders;
using platform::liveDataFolder;
using platform::recordsFolder;
using platform::WindowsFamily;

// The folder in use of a data file of the top level ("\Strok.dat"): the records folder for the
// history, the best records and the weak-key figures, the live folder for the settings files.
QString dataFileFolder(const DataFolders &folders, const QString &fileName);

// Practice-file menu slots in memory: [member 0..4][course set 0..3][course mode 0..4][item 0..12].
template <typename T>
using FileMenuGrid = std::array<std::array<std::array<std::array<T, 13>, 5>, 4>, 5>;

struct SettingsData {
    // Header.
    QString DataMarker;
    QString RunState;

    std::int32_t UserMaxNo = 0;
    double LifetimeKeyCount = 0;
    std::array<QString, MemberSlots> UserName;
    std::array<bool, MemberSlots + 1> UserEntered {};
    std::array<QString, MemberSlots> TrainingPattern;
    std::array<std::int32_t, MemberSlots> FingerSpeed {};
    std::array<std::int16_t, MemberSlots> SoundMode {};
    std::array<bool, MemberSlots> ShowKanaAndRomaji {};
    std::array<std::int16_t, HomePositionSlots> HomePositionNo {};
    std::array<bool, HomePositionSlots> HomePositionAsk {};
    std::array<std::int16_t, MemberSlots> CourseKind {};

    FileMenuGrid<QString> FileMenuPath;
    FileMenuGrid<std::int16_t> FileMenuStart {};
    FileMenuGrid<std::int16_t> FileMenuEnd {};
    FileMenuGrid<bool> FileMenuUsed {};

    // Values the program keeps only to write them back.
    StoredValue Reserved3; // value 3, as loaded
    StoredValue Reserved6, Reserved7; // values 6 and 7, as read
    bool Reserved8 = false; // value 8, as the header check read it
    float Reserved10 = 0; // value 10
    std::array<double, MemberSlots> Reserved76 {}; // values 76-88
    std::array<std::int16_t, 12> Reserved123 {}; // values 123-134, in file order

    // filename.dat: all lines joined without separators.
    QString FileNameList;

    // DatPos[i]: the 1-based file position behind value i (i = 1..1877; 0 = unknown), as noted at
    // the last full read or write. DatPos[10] is where value 11 begins.
    std::array<std::int32_t, KeyrovaValueCount + 1> DatPos {};

    // The current member; not stored.
    std::int16_t UserNo = 0;

    bool operator==(const SettingsData &) const = default;
};

// The current member (UserNo) as an index of the 13 member slots, and of the four
// home-position slots: a damaged settings file cannot push either past its array.
int memberSlot(const SettingsData &settings);
int homePositionSlot(const SettingsData &settings);
// The current member's home position: 1 the right-hand-one-shift position, 0 the normal one.
// A stored number other than 0 or 1 (a damaged file) counts as the normal position, for the
// window and the guidance alike; the file keeps what it holds.
int homePositionNo(const SettingsData &settings);
inline bool rightOneHomePosition(const SettingsData &settings)
{
    return homePositionNo(settings) == 1;
}

// The main window's caption: `head` (the version word and what the window puts after it), the
// course title and, on the 95 family, where members share the login, four blanks and the
// current member's name.
QString mainWindowCaption(const QString &head, const QString &courseTitle, WindowsFamily family,
    const SettingsData &settings);

// The caption of a practice-file menu entry: the file name followed by "(&J)".
QString fileMenuCaption(const QString &path);

// --- Building and distributing the 1877 values ------------------------------------------
enum class KeyrovaForm { Save, FirstRun };

// The values a full write puts into Keyrova.dat, in file order (element 0 is value 1).
std::vector<StoredValue> buildKeyrovaValues(const SettingsData &settings, KeyrovaForm form);

// Puts values 1.. into the settings; values beyond the list count as empty. Values 1, 2 and 8
// are the header check's and are left alone.
void distributeKeyrovaValues(const std::vector<StoredValue> &values, SettingsData &settings);

// The eight values of a fresh header: marker, "farst", empty, 3, "", empty, "", False.
std::vector<StoredValue> freshHeaderValues();

// --- Operations --------------------------------------------------------------------------

// Reads values 1-8 of Keyrova.dat in AppDataFolder into DataMarker, RunState and the kept
// values 6-8. When the marker and the run state are both empty (a missing, empty or damaged
// file), writes a fresh header from the file's first byte (bytes behind it are kept); the
// marker and run state then stay empty in memory, so the start-up reports the missing data
// and ends, and the next start performs the first run. A file with a marker or a run state
// is not written. Failure message: ReadDataHeaderFailedText.
FileStatus readDataHeader(const DataFolders &folders, SettingsData &settings);

// Writes the romaji spellings of the new installation (supplied by the romaji layer).
using RomajiFirstRunStep = std::function<FileStatus()>;

// First run: the member's name was entered (a cancelled name dialog must not call this).
// Sets the first-run settings in memory, writes Keyrova.dat and filename.dat in AppDataFolder,
// copies the initial data for the Windows user and runs the romaji step.
// Failure message: FirstRunFailedText (or CopyInitialDataFailedText for the copy).
FileStatus initialiseFirstRun(const DataFolders &folders, const QString &memberName,
    SettingsData &settings, const RomajiFirstRunStep &romajiStep);

// As initialiseFirstRun, with the practice-file menus of members 0..3 preset from
// LernioOriginalMenu.dat in AppDataFolder. Failure message: PartnerFirstRunFailedText.
FileStatus initialisePartnerFirstRun(const DataFolders &folders, const QString &memberName,
    SettingsData &settings, const RomajiFirstRunStep &romajiStep);

// The NT family only: copies Keyrova.dat, Strok.dat, Max.dat, filename.dat and
// Romajiset.dat, in that order, from AppDataFolder where they are missing in the folder they
// are used from (dataFileFolder: the records into RecordsFolder, the settings into
// UserDataFolder; the folders are created when needed). Failure message:
// CopyInitialDataFailedText.
FileStatus copyInitialData(const DataFolders &folders);

// Reads Keyrova.dat and filename.dat of the live folder into the settings. Whatever could be
// read is used and the rest counts as empty; a missing filename.dat is an empty list. The
// status tells what went wrong, with LoadAllDataFailedText, the path and the reason: a file
// that holds too few values is contentDamaged (the start-up keeps a copy of it first, see
// keepCopyOfDamagedSettings, and goes on); any other failure (the file is a folder, cannot
// be read, is not a regular file) ends the start-up with the file left as it is.
FileStatus loadAllData(const DataFolders &folders, SettingsData &settings);

// Can the first run write what it writes? AppDataFolder, and on the NT family the user's
// folder and the records folder, are checked (platform::checkFolderWritable), so that a read-only
// or full home is reported before the learner types a name. The failure's reason names the folder
// by what it is for (AppDataFolderPurpose, UserDataFolderPurpose, RecordsFolderPurpose); its
// message is the caller's.
FileStatus checkDataFoldersWritable(const DataFolders &folders);

// What the check of the live Keyrova.dat before loading found. A file that exists but does
// not hold every value whole (emptied, cut short, overwritten) would load partly as defaults,
// and the next save would make that final; a copy of it is kept first.
struct DamagedSettingsCheck {
    bool damaged = false;
    QString copyPath; // native path of the copy beside it; "" when it could not be made
    FileStatus copyStatus;
};

// Copies a damaged live Keyrova.dat to "Keyrova-damaged-<yyyyMMdd-HHmmss>.dat" in its folder
// (a number is added when that name is taken). A whole or missing file is left alone.
DamagedSettingsCheck keepCopyOfDamagedSettings(const DataFolders &folders, const QDateTime &now);
// The message that tells the learner about it.
QString damagedSettingsMessage(const DamagedSettingsCheck &check);

// Writes all 1877 values (save form) into Keyrova.dat of the live folder, noting DatPos.
// Failure message: SaveAllDataFailedText.
FileStatus saveSettingsFile(const DataFolders &folders, SettingsData &settings);

// Rewrites value 11 (LifetimeKeyCount) in place at DatPos[10]; a count above
// 999999999999999 becomes 0 first. Nothing else of the file changes. A file without a double
// there (damaged since it was loaded) gives 63, contentDamaged: only a whole save repairs it.
// Failure message: SaveLifetimeKeyCountFailedText.
FileStatus writeLifetimeKeyCount(const DataFolders &folders, SettingsData &settings);

// filename.dat of a folder: all lines joined without separators (a missing file reads as "").
FileStatus readFileNameList(const QString &windowsFolder, QString &fileNameList);
// filename.dat as one empty line, as the first run writes it.
FileStatus writeEmptyFileNameList(const QString &windowsFolder);
// Adds one line (a practice-file course name beginning with "\") to filename.dat.
FileStatus appendFileNameEntry(const QString &windowsFolder, const QString &entry);

// LernioOriginalMenu.dat: the paths of the 144 preset slots, index
// (course set * 4 + course mode) * 12 + item.
FileStatus readPartnerMenuPaths(const QString &windowsFolder, std::vector<QString> &paths);

// The installed data set: Keyrova.dat with the fresh header, empty Strok.dat and Max.dat, and
// filename.dat as one empty line. Romajiset.dat and the layout files come from elsewhere.
// The folder must be an absolute Windows-style path (platform::toWindowsPath of an absolute
// path); it is created when missing.
FileStatus writeInstalledDataSet(const QString &windowsFolder);

} // namespace keyrova::records
