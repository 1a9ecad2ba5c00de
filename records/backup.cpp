/*
 * Copies the program's data files into a backup folder and brings them back, driven by two fixed
 * lists of steps, one required and one optional. BackupTransfer first takes a chosen folder, then
 * a click searches it for a backup folder, asks where needed and runs the save or the restore.
 * Both walk the same lists in the same order, but a save writes file by file while a restore
 * gathers everything in memory and writes once at the end. Progress calls let the window handle
 * events, so the busy flags guard against a second start and closing() is checked after each of
 * them.
 */
#include "records/backup.h"

#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "records/file_io.h"
#include "records/trial_records.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace keyrova::records {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Line break inside message texts, the same single "\r" the header's texts use.
const QString Cr = QStringLiteral("\r");

// The order matters. Keyrova.dat must stay at index 0, because restore() checks that entry as the
// settings file, and each folder must come before the files inside it, because saveStep() makes
// one folder level at a time.
std::vector<BackupStep> buildSteps()
{
    // The name locates the file below a folder and starts with a backslash; the shown text appears
    // only in the progress label, so the two may differ.
    auto file = [](const QString &name, const QString &shown) {
        return BackupStep { name, false, shown + QStringLiteral("をコピーしています。") };
    };
    auto folder = [](const QString &name) {
        return BackupStep { QStringLiteral("\\") + name, true,
            name + QStringLiteral("フォルダを用意しています。") };
    };
    std::vector<BackupStep> steps;
    for (const char *name :
        { "Keyrova.dat", "Strok.dat", "Max.dat", "filename.dat", "Romajiset.dat" })
        steps.push_back(file(QStringLiteral("\\") + QLatin1String(name), QLatin1String(name)));
    steps.push_back(folder(QStringLiteral("oldData")));
    // Step 7 shows its name with the leading "\", step 8 without, as they always have.
    steps.push_back(
        file(QStringLiteral("\\oldData\\Max.dat"), QStringLiteral("\\oldData\\Max.dat")));
    steps.push_back(
        file(QStringLiteral("\\oldData\\Strok.dat"), QStringLiteral("oldData\\Strok.dat")));
    // Each member adds one folder and four files: 4 x 5 = 20 steps after the 8 above, 28 in all.
    for (int member = 0; member < 4; ++member) {
        const QString user = QStringLiteral("User_") + QString::number(member);
        steps.push_back(folder(user));
        for (const char *name : { "Max.dat", "filename.dat", "Romajiset.dat", "Strok.dat" }) {
            const QString relative = user + QStringLiteral("\\") + QLatin1String(name);
            steps.push_back(file(QStringLiteral("\\") + relative, relative));
        }
    }
    return steps;
}

// There are no folder steps here: the User_n folders are made by the steps of buildSteps(), so
// these entries must run after those.
std::vector<BackupStep> buildExtras()
{
    std::vector<BackupStep> extras;
    const auto add = [&](const QString &relative) {
        extras.push_back({ QStringLiteral("\\") + relative, false,
            relative + QStringLiteral("をコピーしています。") });
    };
    // With its backslash in front this is a top-level name, so dataFileFolder() picks its folder;
    // the member copies below hold a second backslash and belong to AppDataFolder.
    add(QStringLiteral("AnySpelling.dat"));
    for (int member = 0; member < StoredMembers; ++member)
        add(QStringLiteral("User_%1\\AnySpelling.dat").arg(member));
    for (int member = 0; member < StoredMembers; ++member)
        add(QStringLiteral("KanjiReadingSlots%1.txt").arg(member));
    for (int member = 0; member < StoredMembers; ++member)
        add(QStringLiteral("KeyFigures%1.txt").arg(member));
    return extras;
}

// The files of the data folder's top level; the other files are kept beside them.
bool isTopLevelFile(const BackupStep &step)
{
    // The leading backslash counts: "\Max.dat" has one and is top level, "\User_0\Max.dat" has two
    // and is not. "\oldData" also has just one, hence the test for folders.
    return !step.folder && step.name.count(QLatin1Char('\\')) == 1;
}

// The closing slash lets folder paths be joined by plain concatenation and compared by prefix:
// "/data/" is no prefix of "/database/", though "/data" would be.
QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A folder as the file system names it, ending in "/" ("" when it does not exist).
QString canonicalFolder(const QString &nativeFolder)
{
    // Symbolic links and ".." are resolved here, so two spellings of one folder compare equal. Qt
    // returns an empty string for a path that does not exist, and that must not become "/".
    const QString canonical = QFileInfo(nativeFolder).canonicalFilePath();
    return canonical.isEmpty() ? QString() : withSlash(canonical);
}

// A Keyrova.dat this program can load: our marker and all 1877 values.
bool isCompleteKeyrovaFile(const QString &path)
{
    // A file that cannot be read counts as incomplete. The size is compared before values[0] is
    // used, so an empty result is never indexed.
    QByteArray bytes;
    if (!fileio::readAll(path, bytes).ok())
        return false;
    const std::vector<StoredValue> values = decodeValues(bytes, KeyrovaValueCount);
    return int(values.size()) == KeyrovaValueCount && values[0].toString() == DataMarkerText;
}

} // namespace

const std::vector<BackupStep> &backupSteps()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<BackupStep> steps = buildSteps();
    return steps;
}

const std::vector<BackupStep> &backupExtras()
{
    static const std::vector<BackupStep> extras = buildExtras();
    return extras;
}

namespace backup_text {

QString explanation(BackupMode mode)
{
    if (mode == BackupMode::Restore)
        return QStringLiteral(
            "登録された際に、登録データを「Keyrova登録済データ」フォルダに保管されている"
            "場合は、それを読み取って登録内容を引き継ぎます。");
    return QStringLiteral(
               "再セットアップやハードディスクをフォーマットしたような場合に備え登録済データを"
               "保管します。")
        + Cr
        + QStringLiteral(
            "選択したドライブ\\ディレクトリーに「Keyrova登録済データ」フォルダが作られ、"
            "そこに登録済のデータが保管されます。")
        + Cr
        + QStringLiteral(
            "ＵＳＢメモリに保管すれば、ハードディスクを交換したような場合にもデータを引き継ぐ"
            "ことが出来ます。");
}

QString saved(const QString &nativeBackupFolder)
{
    // cleanPath() drops doubled slashes and a trailing one, so the folder is shown in its plain
    // form.
    return QStringLiteral("登録データを保管しました。") + Cr + Cr + QStringLiteral("保管した場所：")
        + Cr + QDir::toNativeSeparators(QDir::cleanPath(nativeBackupFolder)) + Cr + Cr
        + QStringLiteral("保管したもの：") + Cr
        + QStringLiteral("設定と利用者名（Keyrova.dat）、練習の記録（Strok.dat）、"
                         "最高記録（Max.dat）、練習ファイルの一覧（filename.dat）、"
                         "ローマ字の設定（Romajiset.dat）、以前の記録（oldData）、"
                         "メンバーごとのデータ（User_0～User_3）");
}

QString actionButton(BackupMode mode)
{
    return mode == BackupMode::Save ? SaveButton : RestoreButton;
}

} // namespace backup_text

// The home folder comes first and takes no part in the sorting; the accepted volumes follow,
// ordered by path.
std::vector<BackupDrive> backupDrives(const QString &home, const std::vector<MountedVolume> &mounts)
{
    std::vector<BackupDrive> drives { { QStringLiteral("ホーム (") + home + QStringLiteral(")"),
        home } };
    std::vector<MountedVolume> removable;
    for (const MountedVolume &volume : mounts) {
        const QString root = volume.rootPath;
        // The slash after each prefix keeps out names that merely begin alike, such as "/mnt2".
        // "/mnt" itself is accepted because a volume can be mounted directly on it; "/media"
        // itself is not.
        const bool offered = root.startsWith(QLatin1String("/media/"))
            || root.startsWith(QLatin1String("/run/media/")) || root == QLatin1String("/mnt")
            || root.startsWith(QLatin1String("/mnt/"));
        // A root path listed twice among the mounts is offered once, with the name of its first
        // entry.
        const bool known = std::any_of(removable.begin(), removable.end(),
            [&](const MountedVolume &seen) { return seen.rootPath == root; });
        if (offered && !known)
            removable.push_back(volume);
    }
    std::sort(removable.begin(), removable.end(),
        [](const MountedVolume &a, const MountedVolume &b) { return a.rootPath < b.rootPath; });
    for (const MountedVolume &volume : removable) {
        // A volume without a name is labelled with the last part of its path: "/media/user/USB1"
        // gives "USB1 (/media/user/USB1)".
        const QString name
            = volume.name.isEmpty() ? QFileInfo(volume.rootPath).fileName() : volume.name;
        drives.push_back({ name + QStringLiteral(" (") + volume.rootPath + QStringLiteral(")"),
            volume.rootPath });
    }
    return drives;
}

QStringList listSubfolders(const QString &nativeFolder)
{
    return QDir(nativeFolder)
        .entryList(
            QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

// --- BackupTransfer ----------------------------------------------------------------------

BackupTransfer::BackupTransfer(
    BackupMode mode, DataFolders folders, SettingsData &settings, BackupView &view)
    : mode_(mode)
    , folders_(std::move(folders))
    , settings_(settings)
    , view_(view)
{
}

// The search result belongs to the previous folder, so it is cleared; otherwise actionClicked()
// would skip the search and use the new folder unasked.
void BackupTransfer::setChosenFolder(const QString &nativeFolder)
{
    chosen_ = withSlash(nativeFolder);
    found_ = false;
}

// Questions and failures share the exclamation icon; the report of a complete save goes through
// tellSaved() instead.
Answer BackupTransfer::say(const QString &text, Buttons buttons)
{
    return view_.ask({ text, {}, buttons, Icon::Exclamation });
}

bool BackupTransfer::driveChosen(const QString &root)
{
    for (;;) {
        // The QFileInfo is made anew on each pass because it caches what it read; a reused one
        // could go on reporting the drive as missing after a retry.
        const QFileInfo info(root);
        if (info.isDir() && info.isReadable())
            return true;
        if (say(backup_text::DriveNotReady, Buttons::RetryCancel) != Answer::Retry)
            return false;
    }
}

// Relies on chosen_ ending in "/", which setChosenFolder() and search() both keep. The result has
// no trailing slash.
QString BackupTransfer::backupFolder() const
{
    return chosen_ + backupName_;
}

QString BackupTransfer::dataFolderFor(const BackupStep &step) const
{
    return isTopLevelFile(step) ? dataFileFolder(folders_, step.name) : folders_.AppDataFolder;
}

// True when the chosen folder is a data folder or lies below one. Canonical paths are compared, so
// a symbolic link into the data is recognised too. A data folder below the chosen one does not
// count.
bool BackupTransfer::targetIsDataFolder() const
{
    const QString target = canonicalFolder(chosen_);
    if (target.isEmpty())
        return false;
    for (const QString &folder :
        { folders_.AppDataFolder, liveDataFolder(folders_), recordsFolder(folders_) }) {
        // A data folder that does not exist gives an empty string, and every path starts with an
        // empty string; without the isEmpty() test any target would be refused.
        const QString data = canonicalFolder(fileio::nativeFolder(folder));
        if (!data.isEmpty() && target.startsWith(data))
            return true;
    }
    return false;
}

// Sets found_ and backupName_, and may shorten chosen_. A path already inside a backup folder is
// settled from its text alone; otherwise the direct entries of the chosen folder are looked
// through, not their subfolders. When nothing is found, backupName_ stays the default name, under
// which a save makes a new folder.
BackupTransfer::SearchEnd BackupTransfer::search()
{
    found_ = false;
    backupName_ = BackupFolderName;
    const QString inside = QStringLiteral("/") + BackupFolderName + QStringLiteral("/");
    const qsizetype at = chosen_.indexOf(inside, 0, Qt::CaseInsensitive);
    // Cuts the path back to the parent of the backup folder. For "/media/x/Keyrova登録済データ/User_0/"
    // the match is at 8, so chosen_ becomes "/media/x/" and backupName_ the 12 characters after
    // it. The name is taken from the path, not from the constant, because its case may differ and
    // file systems can tell the two apart.
    if (at >= 0) {
        backupName_ = chosen_.mid(at + 1, BackupFolderName.size());
        chosen_ = chosen_.left(at + 1);
        found_ = true;
        return SearchEnd::Done;
    }

    // Makes busy() true while showProgress() lets events through, so that a click during the
    // search returns at once. Each way out of the loop passes the lines that reset it.
    searching_ = true;
    view_.setBusy(true);
    SearchEnd end = SearchEnd::Done;
    const QFileInfoList entries
        = QDir(chosen_).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir() && name.compare(BackupFolderName, Qt::CaseInsensitive) == 0) {
            backupName_ = name;
            found_ = true;
            break;
        }
        view_.showProgress(backup_text::Searching + name);
        // Asked after showProgress(), since the request to close arrives while that call handles
        // events.
        if (view_.closing()) {
            end = SearchEnd::Closing;
            break;
        }
        if (name.contains(QLatin1String("ff00")))
            break;
    }
    searching_ = false;
    view_.setBusy(false);
    view_.hideProgress();
    return end;
}

// Called once search() has found a backup folder. The data folder test belongs here even after the
// one in actionClicked(), because search() may have moved chosen_ up to a parent folder. Any
// answer but OK closes the dialog, for a save and a restore alike.
BackupTransfer::Next BackupTransfer::offerFound()
{
    if (mode_ == BackupMode::Save && targetIsDataFolder()) {
        say(backup_text::TargetIsDataFolder, Buttons::Ok);
        return Next::Stay;
    }
    const QString question = mode_ == BackupMode::Save ? backup_text::SaveFoundQuestion
                                                       : backup_text::RestoreFoundQuestion;
    if (say(question, Buttons::OkCancel) != Answer::Ok)
        return Next::Close;
    return mode_ == BackupMode::Save ? runSave() : runRestore();
}

// A folder without a backup gets no message here, as the learner may just be moving through the
// list; actionClicked() is what reports it for a restore.
BackupTransfer::Next BackupTransfer::folderClicked()
{
    if (busy() || chosen_.isEmpty())
        return Next::Stay;
    if (search() == SearchEnd::Closing)
        return Next::Close;
    return found_ ? offerFound() : Next::Stay;
}

// A backup folder that is already found is used without searching or asking again. Otherwise the
// search runs, and a folder it finds must be confirmed through offerFound() before it is
// overwritten or read.
BackupTransfer::Next BackupTransfer::actionClicked()
{
    if (busy() || chosen_.isEmpty())
        return Next::Stay;
    // A save into a new folder does not pass through offerFound(), so the target is tested here as
    // well.
    if (mode_ == BackupMode::Save && targetIsDataFolder()) {
        say(backup_text::TargetIsDataFolder, Buttons::Ok);
        return Next::Stay;
    }
    if (found_)
        return mode_ == BackupMode::Save ? runSave() : runRestore();
    if (search() == SearchEnd::Closing)
        return Next::Close;
    if (found_)
        return offerFound();
    // With no backup folder here yet, the save makes one, so there is nothing to confirm.
    if (mode_ == BackupMode::Save)
        return runSave();
    say(backup_text::NotFound, Buttons::Ok);
    return Next::Stay;
}

// The dialog closes whether or not the save was complete: a failure has already been shown by
// retryAfterSaveFailure(), and a stop through closing() needs no message. copying_ keeps busy()
// true while progress calls handle events.
BackupTransfer::Next BackupTransfer::runSave()
{
    view_.setBusy(true);
    copying_ = true;
    const bool complete = save();
    copying_ = false;
    view_.setBusy(false);
    view_.hideProgress();
    if (complete)
        view_.tellSaved(backup_text::saved(backupFolder()));
    return Next::Close;
}

BackupTransfer::Next BackupTransfer::runRestore()
{
    view_.setBusy(true);
    copying_ = true;
    // restore() must stand on the left: with the operands swapped, an earlier success would skip
    // the new restore. A failed attempt after a successful one leaves restored_ true.
    restored_ = restore() || restored_;
    copying_ = false;
    view_.setBusy(false);
    view_.hideProgress();
    return Next::Stay;
}

bool BackupTransfer::retryAfterSaveFailure(const FileStatus &status, bool targetSide)
{
    // The number picks the message. When the target side failed and the chosen folder is gone,
    // DiskNotReady replaces whatever the copy reported, so the learner can put the drive back and
    // retry; a number such as PathNotFound would otherwise end the save in the default case.
    int number = status.errorNumber;
    // A stick pulled out or a share gone: the chosen folder itself has vanished.
    if (targetSide && !QFileInfo(chosen_).isDir())
        number = error::DiskNotReady;
    QString text;
    switch (number) {
    case error::PathFileAccess:
        text = backup_text::DriveNotReady;
        break;
    case error::PermissionDenied:
        text = backup_text::WriteProtected;
        break;
    case error::DiskNotReady:
        text = backup_text::DiskNotReady;
        break;
    case error::DiskFull:
        text = backup_text::DiskFull;
        break;
    default:
        say(backup_text::SaveFailed, Buttons::Ok);
        return false;
    }
    return say(text, Buttons::RetryCancel) == Answer::Retry;
}

// Repeats the whole step until it succeeds or the learner gives up. Each pass starts with a fresh
// status and side, so an earlier failure cannot affect the next attempt.
bool BackupTransfer::saveStep(const BackupStep &step, bool optional)
{
    const QString windowsBackup = platform::toWindowsPath(backupFolder());
    const QString target = fileio::nativeFile(windowsBackup, step.name);
    for (;;) {
        FileStatus status;
        fileio::CopySide side = fileio::CopySide::Target;
        if (step.folder) {
            // A folder that exists already is a success, which lets a save overwrite an older
            // backup. mkdir() makes just the last level, so a missing parent is told apart in the
            // error number.
            if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
                const QString parent = QFileInfo(target).absolutePath();
                status = FileStatus::failure(
                    fileio::refineWriteFailure(parent,
                        QFileInfo(parent).isDir() ? error::PathFileAccess : error::PathNotFound),
                    target + QStringLiteral(": cannot create the folder"));
            }
        } else {
            const QString source = fileio::nativeFile(dataFolderFor(step), step.name);
            status = fileio::copyFileAtomically(source, target, &side);
            // Both numbers can mean that a file or its folder is absent, on either side. The tests
            // below therefore also ask for the source side; a target folder that has vanished must
            // not pass for data that lack the file.
            const bool missing = status.errorNumber == error::FileNotFound
                || status.errorNumber == error::PathNotFound;
            if (missing && side == fileio::CopySide::Source && optional) {
                // Not in the data: not in the backup either.
                side = fileio::CopySide::Target;
                status = platform::removeFile(target);
                if (!status.ok())
                    status.errorNumber = fileio::refineWriteFailure(
                        QFileInfo(target).absolutePath(), status.errorNumber);
            } else if (missing && side == fileio::CopySide::Source && !isTopLevelFile(step)) {
                side = fileio::CopySide::Target;
                status = fileio::replaceFile(target, QByteArray(), false);
                if (!status.ok())
                    status.errorNumber = fileio::refineWriteFailure(
                        QFileInfo(target).absolutePath(), status.errorNumber);
            }
        }
        if (status.ok())
            return true;
        // The message comes first and closing() second, because the window may be closed while the
        // question is open; even Retry then ends the step.
        if (!retryAfterSaveFailure(status, side == fileio::CopySide::Target) || view_.closing())
            return false;
    }
}

bool BackupTransfer::save()
{
    // The empty name stands for the backup folder itself, which must exist before the steps write
    // into it.
    const BackupStep backupRoot { QString(), true, QString() };
    if (!saveStep(backupRoot))
        return false;
    for (const BackupStep &step : backupSteps()) {
        view_.showProgress(step.progressText);
        if (view_.closing() || !saveStep(step))
            return false;
    }
    for (const BackupStep &step : backupExtras()) {
        view_.showProgress(step.progressText);
        if (view_.closing() || !saveStep(step, true))
            return false;
    }
    return true;
}

bool BackupTransfer::restore()
{
    const QString windowsBackup = platform::toWindowsPath(backupFolder());
    const std::vector<BackupStep> &steps = backupSteps();
    // Every file of the backup is read first; the data folders change only once all of them
    // are at hand, and then as one change (platform::replaceFilesTogether): a failure at any
    // step leaves every data file as it was. Member folders made for the restore go again.
    std::vector<platform::FileReplacement> files;
    QStringList madeFolders;
    // Ends the restore at any stage before the data are replaced, or when replacing them fails.
    // Folders made here are removed again, and rmdir() takes only empty ones, so no file can go
    // with them. An empty text means the window is closing, and then nothing is shown.
    const auto giveUp = [&](const QString &text, const FileStatus &status) {
        for (auto made = madeFolders.crbegin(); made != madeFolders.crend(); ++made)
            QDir().rmdir(*made);
        // The message, then the file and the reason where known.
        QString shown = text;
        // The path and the reason each get a line of their own, and an empty one is left out.
        for (const QString &line : { status.path, status.reason }) {
            if (!line.isEmpty())
                shown += Cr + line;
        }
        if (!text.isEmpty())
            say(shown + Cr + backup_text::NothingRestored, Buttons::Ok);
        return false;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const BackupStep &step = steps[i];
        view_.showProgress(step.progressText);
        if (view_.closing())
            return giveUp(QString(), FileStatus::success());
        const QString failureText
            = i == 0 ? backup_text::BasicDataUnreadable : backup_text::PartUnreadable;
        if (step.folder) {
            // The member folders may be missing on a fresh installation; they are made here.
            const QString folder = fileio::nativeFile(folders_.AppDataFolder, step.name);
            // A folder that was there before is not added to madeFolders, so giveUp() leaves it
            // alone.
            if (platform::isFolder(folder))
                continue;
            const FileStatus made = platform::makeFolder(folder, true);
            if (!made.ok())
                return giveUp(failureText, made.withPath(folder));
            madeFolders << folder;
            continue;
        }
        const QString source = fileio::nativeFile(windowsBackup, step.name);
        // Runs before any folder is made or other file read, so a backup whose settings are
        // damaged or foreign is refused at once.
        if (i == 0 && !isCompleteKeyrovaFile(source))
            return giveUp(failureText,
                FileStatus::failure(error::PathFileAccess, QStringLiteral("not a settings file"),
                    source, damagedContentReason()));
        QByteArray bytes;
        const FileStatus read = fileio::readAll(source, bytes);
        if (!read.ok())
            return giveUp(failureText, read);
        files.push_back({ fileio::nativeFile(dataFolderFor(step), step.name), bytes });
        // The settings are also the installed copy the start-up checks.
        if (i == 0 && liveDataFolder(folders_) != folders_.AppDataFolder)
            files.push_back({ fileio::nativeFile(folders_.AppDataFolder, step.name), bytes });
    }
    for (const BackupStep &step : backupExtras()) {
        view_.showProgress(step.progressText);
        if (view_.closing())
            return giveUp(QString(), FileStatus::success());
        const QString source = fileio::nativeFile(windowsBackup, step.name);
        const QString target = fileio::nativeFile(dataFolderFor(step), step.name);
        QByteArray bytes;
        const FileStatus read = fileio::readAll(source, bytes);
        // Only FileNotFound counts as absent and queues the removal of the data file. Any other
        // read error ends the restore; taken for absence, it would delete data that the backup
        // does hold.
        if (read.errorNumber == error::FileNotFound) {
            files.push_back({ target, {}, true }); // the backup's state: the file's default
            continue;
        }
        if (!read.ok())
            return giveUp(backup_text::PartUnreadable, read);
        files.push_back({ target, bytes });
    }
    const FileStatus written = platform::replaceFilesTogether(files);
    if (!written.ok())
        return giveUp(
            backup_text::RestoreWriteFailed + QString::number(written.errorNumber), written);
    // The copies were checked complete; a read that fails keeps what was in memory.
    static_cast<void>(readDataHeader(folders_, settings_));
    static_cast<void>(loadAllData(folders_, settings_));
    // The files have been replaced by now, so the restore counts as complete whatever the two
    // reloads returned.
    return true;
}

} // namespace keyrova::records
