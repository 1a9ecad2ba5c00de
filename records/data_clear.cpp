/*
 * Clears a member's practice data in three steps: the settings are reset, written and reloaded,
 * then the best records go, then the trial history. The Windows family decides how the records go.
 * In the 95 family the record files are shared, so the member's records are filtered out of them;
 * otherwise the user's data folder is rebuilt from the installed files and the record files are
 * replaced whole. A failed step does not stop the later ones, and the caller gets the first
 * failure.
 */
#include "records/data_clear.h"

#include "platform/course_set.h"
#include "records/file_io.h"
#include "records/trial_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace keyrova::records {
namespace {

// The label's line break is a carriage return without a line feed.
const QString Cr = QStringLiteral("\r");
// Values 64-75 and 76-88 of a cleared member, as a new member has them.
constexpr int FillerAt = 64;
// These positions count from 1, while the vector they index counts from 0. Twelve fillers from 64
// end at 75, directly before the reserved values.
constexpr int FillerCount = 12;
constexpr int Reserved76At = 76;

// The settings files of a one-user data folder, in the order the installation copies them,
// and the record files of its records folder.
const QString SettingsFileNames[] = { KeyrovaFileName, FileNameListFileName, RomajiSetFileName };
const QString RecordFileNames[] = { HistoryFileName, MaxFileName };

bool isWindows95(WindowsFamily family)
{
    return family == WindowsFamily::Family95;
}

// Copies the record file to "\oldData" (creating the folder once when it is missing), then
// replaces it by the records of the other members.
FileStatus removeMemberRecords(const QString &windowsFolder, const QString &fileName, int member)
{
    const QString live = fileio::nativeFile(windowsFolder, fileName);
    const QString oldFolder = fileio::nativeFile(windowsFolder, OldDataFolderName);
    const QString kept = fileio::nativeFile(windowsFolder, OldDataFolderName + fileName);
    // The copy is tried first and the folder is created just when the path was missing. Since a
    // missing source could be reported the same way, the live file must exist before a folder is
    // made for it.
    FileStatus status = fileio::copyFileAtomically(live, kept);
    if (status.errorNumber == error::PathNotFound && QFileInfo::exists(live)) {
        if (!QDir().mkpath(oldFolder))
            return FileStatus::failure(error::PathFileAccess, oldFolder);
        status = fileio::copyFileAtomically(live, kept);
    }
    if (!status.ok())
        return status;

    // Filters the bytes of the finished copy, so whatever leaves the live file is known to be in
    // the copy that was read back.
    QByteArray bytes;
    status = fileio::readAll(kept, bytes);
    if (!status.ok())
        return status;
    QByteArray others;
    // Walks whole records; a shorter remainder at the end of the file is not carried into the new
    // one.
    for (qsizetype at = 0; at + TrialRecordSize <= bytes.size(); at += TrialRecordSize) {
        // The first byte of a record is its member number. The cast matters where char is signed:
        // a byte of 200 would otherwise compare as -56.
        if (std::uint8_t(bytes.at(at)) != member)
            others.append(bytes.mid(at, TrialRecordSize));
    }
    return fileio::replaceFile(live, others, false);
}

FileStatus failedAt(const QString &path, const QString &why)
{
    return FileStatus::failure(error::PathFileAccess, path + QStringLiteral(": ") + why);
}

// The history and the best records of a one-user login become the installed (empty) ones,
// each replaced whole.
FileStatus resetRecordFiles(const DataFolders &folders)
{
    FileStatus first = FileStatus::success();
    // The second file is still replaced when the first fails, and the first failure is the one
    // returned.
    for (const QString &name : RecordFileNames) {
        const FileStatus status
            = fileio::copyFileAtomically(fileio::nativeFile(folders.AppDataFolder, name),
                fileio::nativeFile(recordsFolder(folders), name));
        if (first.ok())
            first = status;
    }
    return first;
}

// Exchanges two folders in one step where the file system can; elsewhere by two renames,
// undoing the first when the second fails.
bool exchangeFolders(const QString &a, const QString &b)
{
    const QByteArray na = QFile::encodeName(a);
    const QByteArray nb = QFile::encodeName(b);
    // Both paths must exist for the exchange, which swaps the two names in one step, so no other
    // process finds either name missing.
    if (renameat2(AT_FDCWD, na.constData(), AT_FDCWD, nb.constData(), RENAME_EXCHANGE) == 0)
        return true;
    // These two codes mean that the kernel or file system lacks the exchange. Other errors are
    // real failures that the renames below would not get round.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The parking name lies beside b, which keeps the rename within one file system.
    const QByteArray parked = nb + ".parked";
    if (std::rename(nb.constData(), parked.constData()) != 0)
        return false;
    if (std::rename(na.constData(), nb.constData()) != 0) {
        std::rename(parked.constData(), nb.constData());
        return false;
    }
    return std::rename(parked.constData(), na.constData()) == 0;
}

} // namespace

// The member is named just in the 95 family, where several share a login; the other wording
// ignores the name.
QString dataClearLabelText(WindowsFamily windowsFamily, const QString &memberName)
{
    if (isWindows95(windowsFamily))
        return QStringLiteral("現在使用中の ") + memberName
            + QStringLiteral(" さんの練習データをクリアし、") + Cr
            + QStringLiteral("練習メニューも初期化します。");
    return QStringLiteral("練習データをクリアし、") + Cr
        + QStringLiteral("練習メニューも初期化します。");
}

QString dataClearQuestionText(WindowsFamily windowsFamily, const QString &memberName)
{
    if (isWindows95(windowsFamily))
        return QStringLiteral("本当に") + memberName
            + QStringLiteral(" さんの練習データをクリアしてよろしいのでしょうか？");
    return QStringLiteral("本当に練習データをクリアしてよろしいのでしょうか？");
}

void applyClearedMemberDefaults(SettingsData &s, int member)
{
    // A slot outside the arrays is ignored without an error.
    if (member < 0 || member >= MemberSlots)
        return;
    s.UserEntered[member] = true;
    s.TrainingPattern[member] = TrainingPatternDefault;
    s.FingerSpeed[member] = FingerSpeedDefault;
    s.Reserved76[member] = 0;
    s.SoundMode[member] = 0;
    s.ShowKanaAndRomaji[member] = false;
    // The home-position arrays have a slot count of their own, so members beyond it have nothing
    // to reset here.
    if (member < HomePositionSlots) {
        s.HomePositionNo[member] = 0;
        s.HomePositionAsk[member] = true;
    }
    s.CourseKind[member] = CourseKindDefault;
}

void emptyAllFileMenus(SettingsData &s)
{
    for (int m = 0; m < StoredMembers; ++m)
        for (int cs = 0; cs < StoredCourseSets; ++cs)
            for (int cm = 0; cm < StoredCourseModes; ++cm)
                for (int i = 0; i < StoredMenuItems; ++i) {
                    s.FileMenuPath[m][cs][cm][i].clear();
                    s.FileMenuStart[m][cs][cm][i] = FileMenuStartDefault;
                    s.FileMenuEnd[m][cs][cm][i] = FileMenuEndDefault;
                    s.FileMenuUsed[m][cs][cm][i] = false;
                }
}

// The order matters: the values are built from the settings, so both resets come first, and the
// fixed positions are overwritten afterwards because building would replace them.
std::vector<StoredValue> clearedKeyrovaValues(SettingsData &settings, const ClearMarks &marks)
{
    for (int m = 0; m < MemberSlots; ++m) {
        if (marks[m])
            applyClearedMemberDefaults(settings, m);
    }
    // Runs whatever the marks say, so members who are not being cleared lose their file menus too.
    emptyAllFileMenus(settings);
    std::vector<StoredValue> values = buildKeyrovaValues(settings, KeyrovaForm::Save);
    // A cleared member's reserved values are stored as a new member's are.
    for (int m = 0; m < MemberSlots; ++m) {
        if (!marks[m])
            continue;
        // There is one filler fewer than there are member slots: slot 12 would land on value 76,
        // the first reserved one. For slot 3 the writes go to indexes 66 and 78, which are values
        // 67 and 79.
        if (m < FillerCount)
            values[FillerAt - 1 + m] = StoredValue::int16(NewMemberFiller);
        values[Reserved76At - 1 + m] = StoredValue::int16(0);
    }
    return values;
}

FileStatus clearUserSettings(
    const DataFolders &folders, const ClearMarks &marks, SettingsData &settings)
{
    std::vector<std::int32_t> positions;
    const QByteArray bytes = encodeValues(clearedKeyrovaValues(settings, marks), &positions);
    const FileStatus status = fileio::replaceFile(
        fileio::nativeFile(liveDataFolder(folders), KeyrovaFileName), bytes, true);
    if (!status.ok())
        return status;
    // Reached after a successful write, so a failed one leaves the noted positions alone. DatPos
    // counts values from 1: the first position goes to DatPos[1], and DatPos[0] stays 0.
    settings.DatPos.fill(0);
    for (std::size_t i = 0; i < positions.size(); ++i)
        settings.DatPos[i + 1] = positions[i];
    return loadAllData(folders, settings);
}

FileStatus removeUserMaxRecords(const DataFolders &folders, int member)
{
    if (!isWindows95(folders.WindowsFamily))
        return resetUserDataFolder(folders);
    return removeMemberRecords(recordsFolder(folders), MaxFileName, member);
}

FileStatus removeUserTrialRecords(const DataFolders &folders, int member)
{
    // Nothing is left to do here, because the folder reset in removeUserMaxRecords also replaces
    // the history file.
    if (!isWindows95(folders.WindowsFamily))
        return FileStatus::success();
    return removeMemberRecords(recordsFolder(folders), HistoryFileName, member);
}

FileStatus clearMemberPracticeData(const DataFolders &folders, SettingsData &settings)
{
    const int member = memberSlot(settings);
    ClearMarks marks {};
    marks[member] = true;
    FileStatus first = clearUserSettings(folders, marks, settings);
    // Both calls run, from left to right, while the list is built and before the loop looks at any
    // result. The order counts, since the second relies on the first outside the 95 family.
    for (const FileStatus &status :
        { removeUserMaxRecords(folders, member), removeUserTrialRecords(folders, member) }) {
        if (first.ok())
            first = status;
    }
    return first;
}

FileStatus resetUserDataFolder(const DataFolders &folders)
{
    const QString current = fileio::nativeFolder(folders.UserDataFolder);
    // Checked before anything is created: with an empty user folder name, the new folder's name
    // would be nothing but the suffix.
    if (current.isEmpty() || fileio::nativeFolder(folders.AppDataFolder).isEmpty())
        return FileStatus::failure(error::PathNotFound, QStringLiteral("no data folder"));
    // Twelve hex digits of a random identifier, so a folder left behind by an earlier run is not
    // picked up and reused.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString fresh = current + QStringLiteral(".new-") + unique;
    if (!QDir().mkpath(fresh))
        return failedAt(fresh, QStringLiteral("cannot create the folder"));

    // The same folder as `fresh`, spelled in the Windows form that nativeFile expects.
    const QString freshWindows = folders.UserDataFolder + QStringLiteral(".new-") + unique;
    for (const QString &name : SettingsFileNames) {
        const FileStatus status
            = fileio::copyFileAtomically(fileio::nativeFile(folders.AppDataFolder, name),
                fileio::nativeFile(freshWindows, name));
        // The current folder has not been touched yet, so dropping the half-filled one restores
        // the starting state.
        if (!status.ok()) {
            QDir(fresh).removeRecursively();
            return status;
        }
    }
    // An exchange needs two existing folders, so a missing user folder is handled by a plain
    // rename.
    if (!QFileInfo(current).isDir()) {
        // Nothing to replace: the fresh folder simply takes the place.
        if (QDir().rename(fresh, current))
            return resetRecordFiles(folders);
        QDir(fresh).removeRecursively();
        return failedAt(current, QStringLiteral("cannot put the new data folder in place"));
    }
    if (!exchangeFolders(fresh, current)) {
        QDir(fresh).removeRecursively();
        return failedAt(current, QStringLiteral("cannot exchange the data folders"));
    }

    // `fresh` now holds the previous data. Carry over what is not one of the data files, then
    // remove the rest; anything that cannot be moved stays there.
    QDir previous(fresh);
    // Hidden and system entries must be requested explicitly; without them they would go unnoticed
    // and be deleted with the old folder.
    const QFileInfoList entries = previous.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool everythingMoved = true;
    for (const QFileInfo &entry : entries) {
        // mid(1) drops the leading separator of the name constants. Ignoring case also catches an
        // old settings file spelled with other capitals, which would otherwise be moved in beside
        // its replacement.
        const bool dataFile = std::any_of(
            std::begin(SettingsFileNames), std::end(SettingsFileNames), [&](const QString &name) {
                return entry.fileName().compare(name.mid(1), Qt::CaseInsensitive) == 0;
            });
        if (dataFile)
            continue;
        if (!QDir().rename(entry.absoluteFilePath(), current + QLatin1Char('/') + entry.fileName()))
            everythingMoved = false;
    }
    // One entry that could not be moved keeps the whole previous folder, old settings files
    // included, and does not change the returned status.
    if (everythingMoved)
        previous.removeRecursively();
    return resetRecordFiles(folders);
}

} // namespace keyrova::records
