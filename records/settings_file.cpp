/*
 * Turns the settings in memory into a numbered list of typed values in Keyrova.dat and back, and
 * sets up the data files around it. readDataHeader tells a new installation from a used one. A
 * first run writes its files into the application data folder and, on the NT family, copies what
 * is missing to the user's folders; loading and saving then use the live folder. Building and
 * distributing the values rely on one fixed order, so both must change together. Loading or
 * writing the whole list also records positions in DatPos, which writeLifetimeKeyCount needs to
 * replace a single value.
 */
#include "records/settings_file.h"

#include "platform/atomic_file.h"
#include "platform/course_set.h"
#include "platform/cp932.h"
#include "platform/winpath.h"
#include "records/file_io.h"
#include "records/records_move.h"
#include "records/trial_records.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace keyrova::records {
namespace {

// First values (1-based) of the groups of Keyrova.dat.
constexpr int UserNameAt = 12;
// Each start is the one before plus the length of that group: the 13 member values from 12 end at
// 24, so this group begins at 25. Resizing a group shifts the starts behind it and must be matched
// in buildKeyrovaValues.
constexpr int UserEnteredAt = 25;
constexpr int TrainingPatternAt = 38;
constexpr int FingerSpeedAt = 51;
[[maybe_unused]] constexpr int FillerAt = 64; // 64-75
constexpr int FillerCount = 12;
constexpr int Reserved76At = 76;
constexpr int SoundModeAt = 89;
constexpr int ShowKanaAndRomajiAt = 102;
// The two home position groups hold 4 values (115-118 and 119-122), not 13 like the member groups,
// so they need homePositionSlot instead of memberSlot.
constexpr int HomePositionNoAt = 115;
constexpr int HomePositionAskAt = 119;
constexpr int Reserved123At = 123;
constexpr int Reserved123FirstRunWritten = 9; // 123-131 hold 10, 132-134 stay empty
// A slot takes three values (path, start, end). Values 135 to 1862 are 1728 values, so 576 slots,
// 144 for each of the four stored members.
constexpr int FileMenuSlotsAt = 135;
[[maybe_unused]] constexpr int UnusedAt = 1863; // 1863-1864
constexpr int CourseKindAt = 1865;

constexpr std::int16_t ReservedDefault = 10;

// The 144 slots of one member use the first 432 of these values; the last 18 are not looked at.
constexpr int PartnerMenuValueCount = 450;
constexpr int PartnerMenuSlots = StoredCourseSets * StoredCourseModes * StoredMenuItems;

// Numbers the slots from 0 with the item running fastest and the member slowest, as in
// forEachStoredSlot. Member 1 with the rest at 0 is slot 144, so its path is value 135 + 3 * 144 =
// 567.
int fileMenuSlot(int member, int courseSet, int courseMode, int item)
{
    return ((member * StoredCourseSets + courseSet) * StoredCourseModes + courseMode)
        * StoredMenuItems
        + item;
}

// Calls visit(member, course set, course mode, item) over the stored slots, in file order.
template <typename Visit> void forEachStoredSlot(int members, Visit visit)
{
    // buildKeyrovaValues appends values as they are visited, so the nesting of these loops decides
    // the file layout. Swapping two of them would put slots where fileMenuSlot does not look.
    for (int m = 0; m < members; ++m)
        for (int s = 0; s < StoredCourseSets; ++s)
            for (int c = 0; c < StoredCourseModes; ++c)
                for (int i = 0; i < StoredMenuItems; ++i)
                    visit(m, s, c, i);
}

// Read access to a list of values by 1-based number; values not read count as empty.
class ValueList {
public:
    explicit ValueList(const std::vector<StoredValue> &values)
        : values_(values)
    {
    }
    ValueList(std::vector<StoredValue> &&) = delete; // would outlive its values
    const StoredValue &operator[](int number) const
    {
        // Static because a reference to it is returned; a plain local would be gone by then.
        static const StoredValue empty;
        // Number 1 is element 0. Number 0 or one past the end gives the empty value, so callers
        // can read a short file without checking its length at each use.
        return number >= 1 && number <= int(values_.size()) ? values_[number - 1] : empty;
    }

private:
    const std::vector<StoredValue> &values_;
};

// Replaces Keyrova.dat and notes where its values now lie. Strings vary in length and the two
// forms give some values different types, so positions from an earlier file do not fit the new
// one.
FileStatus writeKeyrovaFile(const QString &windowsFolder, SettingsData &settings, KeyrovaForm form)
{
    std::vector<std::int32_t> positions;
    const QByteArray bytes = encodeValues(buildKeyrovaValues(settings, form), &positions);
    const FileStatus status
        = fileio::replaceFile(fileio::nativeFile(windowsFolder, KeyrovaFileName), bytes, true);
    // After a failed write DatPos keeps describing the file last loaded or written.
    if (status.ok()) {
        settings.DatPos.fill(0);
        // Positions count from 0 here and values from 1: DatPos[10] comes from positions[9], the
        // place just behind value 10, which is where value 11 starts.
        for (std::size_t i = 0; i < positions.size(); ++i)
            settings.DatPos[i + 1] = positions[i];
    }
    return status;
}

// The settings of a new installation, with memberName as member 0.
void applyFirstRunSettings(SettingsData &settings, const QString &memberName)
{
    // Fields not set below keep what they held, and buildKeyrovaValues still writes them:
    // Reserved6 and Reserved7 come from readDataHeader, LifetimeKeyCount from whatever the caller
    // has.
    settings.UserMaxNo = 3;
    // Matches the empty practice-file list that writeFirstRunData puts on disk.
    settings.FileNameList.clear();
    settings.RunState = RunStateRunning;
    settings.UserNo = 0;
    settings.UserName.fill(QString());
    settings.UserName[0] = memberName;
    settings.UserEntered.fill(false);
    settings.UserEntered[0] = true;
    settings.TrainingPattern.fill(TrainingPatternDefault);
    settings.FingerSpeed.fill(FingerSpeedDefault);
    settings.Reserved76.fill(0);
    settings.SoundMode.fill(0);
    settings.ShowKanaAndRomaji.fill(false);
    settings.HomePositionNo.fill(0);
    settings.HomePositionAsk.fill(true);
    settings.Reserved123.fill(ReservedDefault);
    settings.CourseKind.fill(CourseKindDefault);
    settings.Reserved3 = StoredValue::empty();
    settings.Reserved8 = false;
    settings.Reserved10 = 0;
    forEachStoredSlot(StoredMembers, [&](int m, int s, int c, int i) {
        settings.FileMenuPath[m][s][c][i].clear();
        settings.FileMenuStart[m][s][c][i] = FileMenuStartDefault;
        settings.FileMenuEnd[m][s][c][i] = FileMenuEndDefault;
        settings.FileMenuUsed[m][s][c][i] = false;
    });
}

void presetPartnerMenus(SettingsData &settings, const std::vector<QString> &paths)
{
    // Must run after applyFirstRunSettings, which empties these same slots.
    forEachStoredSlot(StoredMembers, [&](int m, int s, int c, int i) {
        // The member is left out of the index, so all four members get the same presets: set 0,
        // mode 0, item 2 takes path 2 for member 0 and for member 3 alike.
        const std::size_t preset = std::size_t((s * StoredCourseModes + c) * StoredMenuItems + i);
        const QString path = preset < paths.size() ? paths[preset] : QString();
        settings.FileMenuPath[m][s][c][i] = path;
        settings.FileMenuStart[m][s][c][i] = FileMenuStartDefault;
        settings.FileMenuEnd[m][s][c][i] = FileMenuEndDefault;
        settings.FileMenuUsed[m][s][c][i] = !path.isEmpty();
    });
}

// Writes the first-run Keyrova.dat and filename.dat, copies the data for the user and runs the
// romaji step. Messages are the plain first run's.
FileStatus writeFirstRunData(
    const DataFolders &folders, SettingsData &settings, const RomajiFirstRunStep &romajiStep)
{
    // Both files have to be in the application data folder before copyInitialData runs, because it
    // reads them from there.
    FileStatus status = writeKeyrovaFile(folders.AppDataFolder, settings, KeyrovaForm::FirstRun);
    if (status.ok())
        status = writeEmptyFileNameList(folders.AppDataFolder);
    if (!status.ok())
        return status.withMessage(FirstRunFailedText);
    // This failure already carries a message of its own, so it is passed on without
    // FirstRunFailedText.
    status = copyInitialData(folders);
    if (!status.ok())
        return status;
    // The step is optional and runs last, when the files are in place; its status becomes the
    // result of the first run.
    return romajiStep ? romajiStep() : FileStatus::success();
}

} // namespace

QString dataFileFolder(const DataFolders &folders, const QString &fileName)
{
    // File names may come with a leading backslash, while recordFileName knows bare names only.
    // "\Strok.dat" is cut to "Strok.dat" and goes to the records folder; "\Keyrova.dat" is no
    // record file and goes to the live folder.
    const QString name = fileName.startsWith(QLatin1Char('\\')) ? fileName.mid(1) : fileName;
    return recordFileName(name).isEmpty() ? liveDataFolder(folders) : recordsFolder(folders);
}

int memberSlot(const SettingsData &settings)
{
    // Keeps the index within the 13 member slots whatever UserNo holds: -1 gives 0 and 20 gives
    // 12.
    return std::clamp<int>(settings.UserNo, 0, MemberSlots - 1);
}

int homePositionSlot(const SettingsData &settings)
{
    // With only four slots, members above 3 share the last one: member 7 reads and writes slot 3.
    return std::clamp<int>(settings.UserNo, 0, HomePositionSlots - 1);
}

int homePositionNo(const SettingsData &settings)
{
    const int stored = settings.HomePositionNo[std::size_t(homePositionSlot(settings))];
    // The stored number is read from the file unchecked, so a value other than 1 counts as 0 here.
    return stored == 1 ? 1 : 0;
}

QString mainWindowCaption(const QString &head, const QString &courseTitle, WindowsFamily family,
    const SettingsData &settings)
{
    QString caption = head + courseTitle;
    if (family == WindowsFamily::Family95)
        caption += QStringLiteral("    ") + settings.UserName[std::size_t(memberSlot(settings))];
    return caption;
}

QString fileMenuCaption(const QString &path)
{
    return platform::windowsFileName(path) + QStringLiteral("(&J)");
}

// Values 1 to 8 of Keyrova.dat, with the run state that marks a first run as still due. The vector
// counts from 0, so value 6 is element 5.
std::vector<StoredValue> freshHeaderValues()
{
    return { StoredValue::string(DataMarkerText), StoredValue::string(RunStateFirstRun),
        StoredValue::empty(), StoredValue::int16(3), StoredValue::string(QString()),
        StoredValue::empty(), StoredValue::string(QString()), StoredValue::boolean(false) };
}

// The order of the push_back calls is the file format and must agree with the positions at the
// top. The first-run form changes types and some contents, but not the number of values, so one
// set of positions serves both forms.
std::vector<StoredValue> buildKeyrovaValues(const SettingsData &s, KeyrovaForm form)
{
    const bool firstRun = form == KeyrovaForm::FirstRun;
    std::vector<StoredValue> v;
    v.reserve(KeyrovaValueCount);
    v.push_back(StoredValue::string(DataMarkerText));
    v.push_back(StoredValue::string(RunStateRunning));
    v.push_back(firstRun ? StoredValue::empty() : s.Reserved3);
    // Value 4 is fixed and value 5 repeats the first member's name. distributeKeyrovaValues reads
    // neither; it takes values 9 and 12 instead.
    v.push_back(StoredValue::int16(3));
    v.push_back(StoredValue::string(s.UserName[0]));
    v.push_back(s.Reserved6);
    v.push_back(s.Reserved7);
    v.push_back(StoredValue::boolean(firstRun ? false : s.Reserved8));
    v.push_back(StoredValue::int32(s.UserMaxNo));
    v.push_back(StoredValue::single(firstRun ? 0.0f : s.Reserved10));
    v.push_back(StoredValue::real(s.LifetimeKeyCount));
    for (int i = 0; i < MemberSlots; ++i)
        v.push_back(StoredValue::string(s.UserName[i]));
    for (int i = 0; i < MemberSlots; ++i)
        v.push_back(StoredValue::boolean(s.UserEntered[i]));
    for (int i = 0; i < MemberSlots; ++i)
        v.push_back(StoredValue::string(s.TrainingPattern[i]));
    for (int i = 0; i < MemberSlots; ++i)
        v.push_back(firstRun ? StoredValue::int16(std::int16_t(s.FingerSpeed[i]))
                             : StoredValue::int32(s.FingerSpeed[i]));
    for (int i = 0; i < FillerCount; ++i)
        v.push_back(firstRun ? StoredValue::int16(NewMemberFiller) : StoredValue::empty());
    // The double goes through StoredValue's own conversion to int16, the same one that applies to
    // values read from a file.
    for (int i = 0; i < MemberSlots; ++i)
        v.push_back(firstRun ? StoredValue::int16(StoredValue::real(s.Reserved76[i]).toInt16())
                             : StoredValue::real(s.Reserved76[i]));
    for (int i = 0; i < MemberSlots; ++i)
        v.push_back(StoredValue::int16(s.SoundMode[i]));
    for (int i = 0; i < MemberSlots; ++i)
        v.push_back(StoredValue::boolean(s.ShowKanaAndRomaji[i]));
    for (int i = 0; i < HomePositionSlots; ++i)
        v.push_back(StoredValue::int16(s.HomePositionNo[i]));
    for (int i = 0; i < HomePositionSlots; ++i)
        v.push_back(StoredValue::boolean(s.HomePositionAsk[i]));
    for (int i = 0; i < int(s.Reserved123.size()); ++i) {
        // Index 8 is value 131, the last one filled; index 9 is value 132, the first left empty.
        const bool leftEmpty = firstRun && i >= Reserved123FirstRunWritten;
        v.push_back(leftEmpty ? StoredValue::empty() : StoredValue::int16(s.Reserved123[i]));
    }
    forEachStoredSlot(StoredMembers, [&](int m, int cs, int cm, int i) {
        v.push_back(StoredValue::string(s.FileMenuPath[m][cs][cm][i]));
        v.push_back(StoredValue::int16(s.FileMenuStart[m][cs][cm][i]));
        v.push_back(StoredValue::int16(s.FileMenuEnd[m][cs][cm][i]));
    });
    // Values 1863 and 1864 carry nothing, but without them CourseKind would not start at 1865.
    v.push_back(StoredValue::empty());
    v.push_back(StoredValue::empty());
    for (int i = 0; i < MemberSlots; ++i)
        v.push_back(StoredValue::int16(s.CourseKind[i]));
    // Catches a group whose length no longer fits the layout, but only in builds with assertions
    // enabled.
    Q_ASSERT(int(v.size()) == KeyrovaValueCount);
    return v;
}

// Fills the settings from as many values as were read; the rest are converted from an empty value.
// The marker, the run state and Reserved8 are not set here, since readDataHeader provides them.
void distributeKeyrovaValues(const std::vector<StoredValue> &values, SettingsData &s)
{
    const ValueList v(values);
    s.Reserved3 = v[3];
    s.Reserved6 = v[6];
    s.Reserved7 = v[7];
    s.UserMaxNo = v[9].toInt32();
    s.Reserved10 = v[10].toSingle();
    s.LifetimeKeyCount = v[11].toDouble();
    for (int i = 0; i < MemberSlots; ++i) {
        s.UserName[i] = v[UserNameAt + i].toString();
        s.UserEntered[i] = v[UserEnteredAt + i].toBool();
        s.TrainingPattern[i] = v[TrainingPatternAt + i].toString();
        s.FingerSpeed[i] = v[FingerSpeedAt + i].toInt32();
        s.Reserved76[i] = v[Reserved76At + i].toDouble();
        s.SoundMode[i] = v[SoundModeAt + i].toInt16();
        s.ShowKanaAndRomaji[i] = v[ShowKanaAndRomajiAt + i].toBool();
        s.CourseKind[i] = v[CourseKindAt + i].toInt16();
    }
    for (int i = 0; i < HomePositionSlots; ++i) {
        s.HomePositionNo[i] = v[HomePositionNoAt + i].toInt16();
        s.HomePositionAsk[i] = v[HomePositionAskAt + i].toBool();
    }
    for (int i = 0; i < int(s.Reserved123.size()); ++i) {
        const std::int16_t stored = v[Reserved123At + i].toInt16();
        // A stored 0 becomes 10, the value a first run gives these fields.
        s.Reserved123[i] = stored == 0 ? ReservedDefault : stored;
    }
    // The file holds slots for members 0..3 only, whatever UserMaxNo says.
    const int members
        = int(std::clamp<std::int64_t>(std::int64_t(s.UserMaxNo) + 1, 0, StoredMembers));
    // UserMaxNo is the highest member number, hence the 1 added: 3 gives four members, 9 is cut to
    // four and -1 gives none. The sum is made in 64 bits because the largest int32 plus 1 would
    // overflow. Slots of members beyond the count keep what they held.
    forEachStoredSlot(members, [&](int m, int cs, int cm, int i) {
        const int first = FileMenuSlotsAt + 3 * fileMenuSlot(m, cs, cm, i);
        s.FileMenuPath[m][cs][cm][i] = v[first].toString();
        s.FileMenuStart[m][cs][cm][i] = v[first + 1].toInt16();
        s.FileMenuEnd[m][cs][cm][i] = v[first + 2].toInt16();
        // Not stored in the file but derived: a slot is in use when it has a path.
        s.FileMenuUsed[m][cs][cm][i] = !s.FileMenuPath[m][cs][cm][i].isEmpty();
    });
}

FileStatus readDataHeader(const DataFolders &folders, SettingsData &settings)
{
    const QString path = fileio::nativeFile(folders.AppDataFolder, KeyrovaFileName);
    // Cleared before reading, so that a failure cannot leave the marker or run state of an earlier
    // call.
    settings.DataMarker.clear();
    settings.RunState.clear();
    QByteArray bytes;
    const FileStatus status = fileio::readAll(path, bytes);
    // A missing file goes on with no bytes and gets a fresh header below. Other errors stop here,
    // so a file that exists but could not be read is not overwritten.
    if (!status.ok() && status.errorNumber != error::FileNotFound)
        return status.withMessage(ReadDataHeaderFailedText);
    const std::vector<StoredValue> values = decodeValues(bytes, HeaderValueCount);
    const ValueList header(values);
    const QString marker = header[1].toString();
    const QString runState = header[2].toString();
    // Both must be empty; a file with either one of them is left as it is.
    if (marker.isEmpty() && runState.isEmpty()) {
        // A new, empty or damaged file gets a fresh header over its first bytes; the marker and
        // run state stay empty in memory, and the next start performs the first run.
        const std::vector<StoredValue> fresh = freshHeaderValues();
        settings.Reserved6 = fresh[5];
        settings.Reserved7 = fresh[6];
        settings.Reserved8 = fresh[7].toBool();
        return fileio::replaceFile(path, encodeValues(fresh), true)
            .withMessage(ReadDataHeaderFailedText);
    }
    settings.DataMarker = marker;
    settings.RunState = runState;
    settings.Reserved6 = header[6];
    settings.Reserved7 = header[7];
    settings.Reserved8 = header[8].toBool();
    return FileStatus::success();
}

FileStatus initialiseFirstRun(const DataFolders &folders, const QString &memberName,
    SettingsData &settings, const RomajiFirstRunStep &romajiStep)
{
    // The settings change in memory before anything is written, so after a failed write they
    // already hold the first-run values.
    applyFirstRunSettings(settings, memberName);
    return writeFirstRunData(folders, settings, romajiStep);
}

FileStatus initialisePartnerFirstRun(const DataFolders &folders, const QString &memberName,
    SettingsData &settings, const RomajiFirstRunStep &romajiStep)
{
    std::vector<QString> presetPaths;
    // Read before the settings are touched, so a failure here leaves them unchanged.
    FileStatus status = readPartnerMenuPaths(folders.AppDataFolder, presetPaths);
    if (!status.ok())
        return status.withMessage(PartnerFirstRunFailedText);
    applyFirstRunSettings(settings, memberName);
    presetPartnerMenus(settings, presetPaths);
    status = writeFirstRunData(folders, settings, romajiStep);
    // Puts the partner message in place of the one from the plain first run.
    return status.ok() ? status : status.withMessage(PartnerFirstRunFailedText);
}

FileStatus copyInitialData(const DataFolders &folders)
{
    if (folders.WindowsFamily != WindowsFamily::Nt)
        return FileStatus::success();
    // Both folders are made before any copy, since the names below are divided between them.
    for (const QString &folder : { fileio::nativeFolder(folders.UserDataFolder),
             fileio::exactNativeFolder(recordsFolder(folders)) }) {
        const FileStatus folderStatus = platform::makeFolder(folder, true);
        if (!folderStatus.ok())
            return folderStatus.withMessage(CopyInitialDataFailedText);
    }
    const QString names[] = { KeyrovaFileName, HistoryFileName, MaxFileName, FileNameListFileName,
        RomajiSetFileName };
    for (const QString &name : names) {
        const QString target = fileio::nativeFile(dataFileFolder(folders, name), name);
        // A file already there is kept. A first run repeated after a failure thus copies only what
        // is still missing, and an existing history is not replaced by the installed one.
        if (QFileInfo::exists(target))
            continue;
        QByteArray bytes;
        // The source is the application data folder for record files too; only the target depends
        // on the kind of file.
        FileStatus status = fileio::readAll(fileio::nativeFile(folders.AppDataFolder, name), bytes);
        if (status.ok())
            status = fileio::replaceFile(target, bytes, false);
        if (!status.ok())
            return status.withMessage(CopyInitialDataFailedText);
    }
    return FileStatus::success();
}

// Fills the settings even when it returns a failure, with whatever could be decoded, so the caller
// can go on with those. The first failure is the one reported.
FileStatus loadAllData(const DataFolders &folders, SettingsData &settings)
{
    const QString live = liveDataFolder(folders);
    const QString path = fileio::nativeFile(live, KeyrovaFileName);
    QByteArray bytes;
    FileStatus status = fileio::readAll(path, bytes);

    std::vector<std::int32_t> positions;
    const std::vector<StoredValue> values = decodeValues(bytes, KeyrovaValueCount, &positions);
    // Positions not reached in a short file stay 0, which writeLifetimeKeyCount takes as unknown.
    settings.DatPos.fill(0);
    for (std::size_t i = 0; i < positions.size(); ++i)
        settings.DatPos[i + 1] = positions[i];
    // A file that was read but holds too few values is marked as damaged content, which sets it
    // apart from a read error.
    if (status.ok() && int(values.size()) < KeyrovaValueCount) {
        status = FileStatus::failure(error::InputPastEnd,
            QStringLiteral("Keyrova.dat ends after value %1").arg(values.size()), path,
            damagedContentReason());
        status.contentDamaged = true;
    }

    // The practice-file list is read even when Keyrova.dat was short: its names are needed.
    // A missing list is an empty one.
    const FileStatus listStatus = readFileNameList(live, settings.FileNameList);
    // A failure of Keyrova.dat takes precedence over one of the list.
    if (status.ok() && listStatus.errorNumber != error::FileNotFound)
        status = listStatus;

    distributeKeyrovaValues(values, settings);
    return status.withMessage(LoadAllDataFailedText);
}

FileStatus checkDataFoldersWritable(const DataFolders &folders)
{
    // Checked in this order, and the first folder that fails is reported. Outside the NT family
    // only the application data folder is checked.
    std::vector<std::pair<QString, QString>> checked
        = { { folders.AppDataFolder, AppDataFolderPurpose } };
    if (folders.WindowsFamily == WindowsFamily::Nt) {
        checked.push_back({ folders.UserDataFolder, UserDataFolderPurpose });
        checked.push_back({ recordsFolder(folders), RecordsFolderPurpose });
    }
    for (const auto &[folder, purpose] : checked) {
        const QString native = fileio::nativeFolder(folder);
        FileStatus status = platform::checkFolderWritable(native);
        if (status.ok())
            continue;
        // The folder the learner knows is the data folder itself, even where a folder above
        // it is what failed.
        status.reason = QStringLiteral("%1に書き込めません。").arg(purpose) + status.reason;
        // Falls back to the folder as given when no native path came out, so the message still
        // names a place.
        status.path = native.isEmpty() ? folder : native;
        return status;
    }
    return FileStatus::success();
}

DamagedSettingsCheck keepCopyOfDamagedSettings(const DataFolders &folders, const QDateTime &now)
{
    // Has to run before Keyrova.dat is next saved, because the save replaces the damaged bytes
    // this copy is meant to keep.
    const QString live = liveDataFolder(folders);
    QByteArray bytes;
    DamagedSettingsCheck check;
    if (!fileio::readAll(fileio::nativeFile(live, KeyrovaFileName), bytes).ok())
        return check; // missing or unreadable: nothing there to keep
    // The same count as in loadAllData decides here, so an empty file is damaged too.
    if (int(decodeValues(bytes, KeyrovaValueCount).size()) == KeyrovaValueCount)
        return check;

    check.damaged = true;
    const QString stem
        = QStringLiteral("\\Keyrova-damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".dat");
    // The time in the name is exact to the second. A further copy within the same second gets
    // "-2", then "-3", instead of replacing the first.
    for (int n = 2; QFileInfo::exists(fileio::nativeFile(live, name)); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".dat");
    check.copyStatus = fileio::replaceFile(fileio::nativeFile(live, name), bytes, false);
    if (check.copyStatus.ok())
        check.copyPath = fileio::nativeFile(live, name);
    return check;
}

QString damagedSettingsMessage(const DamagedSettingsCheck &check)
{
    const QString head = QStringLiteral("設定ファイル（Keyrova.dat）が壊れていました。"
                                        "読み取れた設定だけを使い、残りは初期の設定に戻します。");
    // copyPath is set only when the copy succeeded; otherwise the error number is shown, with the
    // reason if there is one.
    if (check.copyStatus.ok())
        return head + QLatin1Char('\r')
            + QStringLiteral("壊れたファイルは次の名前で残してあります。") + QLatin1Char('\r')
            + check.copyPath;
    QString text = head + QLatin1Char('\r')
        + QStringLiteral("壊れたファイルの控えを作れませんでした。Error= ")
        + QString::number(check.copyStatus.errorNumber);
    if (!check.copyStatus.reason.isEmpty())
        text += QLatin1Char('\r') + check.copyStatus.reason;
    return text;
}

FileStatus saveSettingsFile(const DataFolders &folders, SettingsData &settings)
{
    return writeKeyrovaFile(liveDataFolder(folders), settings, KeyrovaForm::Save)
        .withMessage(SaveAllDataFailedText);
}

FileStatus writeLifetimeKeyCount(const DataFolders &folders, SettingsData &settings)
{
    // A count above the limit starts again from 0, in memory as well, even if the write below then
    // fails.
    if (settings.LifetimeKeyCount > LifetimeKeyCountLimit)
        settings.LifetimeKeyCount = 0;
    const QString path = fileio::nativeFile(liveDataFolder(folders), KeyrovaFileName);
    QByteArray bytes;
    FileStatus status = fileio::readAll(path, bytes);
    if (!status.ok())
        return status.withMessage(SaveLifetimeKeyCountFailedText);

    // Overwrite only a double where value 11 starts; any other value there has another size
    // and overwriting it would damage the values behind it. Such a file (emptied, overwritten)
    // is damaged: no retry can write the count, the exit save's whole rewrite repairs it.
    const qsizetype at = qsizetype(settings.DatPos[10]) - 1;
    ValueWriter writer;
    writer.write(StoredValue::real(settings.LifetimeKeyCount));
    const QByteArray value = writer.bytes();
    // The position is -1 when DatPos[10] is 0. The size check covers a file that has become
    // shorter since the positions were taken, and the first two bytes tell whether a double is
    // stored there.
    if (at < 0 || at + value.size() > bytes.size() || bytes.mid(at, 2) != value.left(2)) {
        FileStatus damaged = FileStatus::failure(error::BadRecordNumber,
            QStringLiteral("value 11 is not a double at position %1").arg(at + 1), path,
            damagedContentReason());
        damaged.contentDamaged = true;
        return damaged.withMessage(SaveLifetimeKeyCountFailedText);
    }
    // Old and new value have the same size, so nothing behind it moves and DatPos stays right.
    bytes.replace(at, value.size(), value);
    return fileio::replaceFile(path, bytes, false).withMessage(SaveLifetimeKeyCountFailedText);
}

FileStatus readFileNameList(const QString &windowsFolder, QString &fileNameList)
{
    fileNameList.clear();
    QByteArray bytes;
    const FileStatus status
        = fileio::readAll(fileio::nativeFile(windowsFolder, FileNameListFileName), bytes);
    // The lines are joined with nothing between them, so the line ends are not in the string.
    if (status.ok())
        fileNameList = platform::splitCp932Lines(bytes).join(QString());
    return status;
}

FileStatus writeEmptyFileNameList(const QString &windowsFolder)
{
    // The empty list is one empty line, not a file of zero bytes.
    return fileio::replaceFile(fileio::nativeFile(windowsFolder, FileNameListFileName),
        platform::joinCp932Lines({ QString() }), false);
}

FileStatus appendFileNameEntry(const QString &windowsFolder, const QString &entry)
{
    const QString path = fileio::nativeFile(windowsFolder, FileNameListFileName);
    QByteArray bytes;
    const FileStatus status = fileio::readAll(path, bytes);
    // A missing list is no failure here: the entry becomes its first line.
    if (!status.ok() && status.errorNumber != error::FileNotFound)
        return status;
    // A last line without its line end stays a line of its own.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes.append("\r\n");
    bytes.append(platform::joinCp932Lines({ entry }));
    return fileio::replaceFile(path, bytes, false);
}

FileStatus readPartnerMenuPaths(const QString &windowsFolder, std::vector<QString> &paths)
{
    // Sized before the read, so after a failure the caller still has 144 empty paths.
    paths.assign(PartnerMenuSlots, QString());
    QByteArray bytes;
    const FileStatus status
        = fileio::readAll(fileio::nativeFile(windowsFolder, PartnerMenuFileName), bytes);
    if (!status.ok())
        return status;
    const std::vector<StoredValue> values = decodeValues(bytes, PartnerMenuValueCount);
    const ValueList list(values);
    // Only the first of each three values is taken: path 0 is value 1, path 1 is value 4, path 143
    // is value 430. A short file leaves the remaining paths empty.
    for (int j = 0; j < PartnerMenuSlots; ++j)
        paths[j] = list[1 + 3 * j].toString();
    return FileStatus::success();
}

// Writes the state that makes the next start a first run. Unlike copyInitialData it replaces files
// already there, so a history or best records in this folder would be emptied.
FileStatus writeInstalledDataSet(const QString &windowsFolder)
{
    const FileStatus folderStatus = platform::makeFolder(fileio::nativeFolder(windowsFolder), true);
    if (!folderStatus.ok())
        return folderStatus;
    const std::pair<QString, QByteArray> files[] = {
        { KeyrovaFileName, encodeValues(freshHeaderValues()) },
        { HistoryFileName, QByteArray() },
        { MaxFileName, QByteArray() },
        { FileNameListFileName, platform::joinCp932Lines({ QString() }) },
    };
    // Stops at the first failure; files written before it stay in place.
    for (const auto &[name, bytes] : files) {
        const FileStatus status
            = fileio::replaceFile(fileio::nativeFile(windowsFolder, name), bytes, false);
        if (!status.ok())
            return status;
    }
    return FileStatus::success();
}

} // namespace keyrova::records
