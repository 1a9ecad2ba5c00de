#pragma once
// Saving all data files into a backup folder "Keyrova登録済データ" on any mounted volume, and
// reading such a backup back ("登録データの引継ぎ"). The dialog BackupWindow only shows
// what BackupTransfer decides; the file work, the search for an existing backup folder and
// every message live here, talking to the window through BackupView.
//
// The backup holds 28 steps' worth of files and folders under the names they have in the data
// folder. Saving copies every file through a temporary file that is flushed and renamed, so a
// pulled stick or a crash leaves each file either as it was or complete; files saved before a
// failure stay. Restoring reads the whole backup first and then replaces the data files as one
// change: it restores all of them or, on any failure, none.
//
// Where the data come from: the five files of the top level from the folder each is used from
// (on a one-user login the settings from the user's own folder and Strok.dat and Max.dat from
// the records folder, records::dataFileFolder), "\oldData" and the
// member folders "\User_0".."\User_3" from AppDataFolder. A file of those folders that does not
// exist (this program never writes most of them) is saved as an empty file, so that every
// backup is complete and reads back whole.
//
// After the 28 steps come the member files added since (backupExtras): the switch
// "AnySpelling.dat" (beside each Romajiset.dat), "KanjiReadingSlots<n>.txt" (the live folder) and
// the weak-key figures "KeyFigures<n>.txt" (the records folder). Each is optional: one the data
// lack is not in the backup (an older copy there goes), and one the backup lacks is removed from
// the data by the restore, so that a restore brings every setting back to the backup's state
// (for an older backup: the switch off, no kanji-reading slots, no weak-key figures). They are
// part of the restore's one change.
#include "platform/platform.h"
#include "records/file_status.h"
#include "records/settings_file.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace keyrova::records {

inline const QString BackupFolderName = QStringLiteral("Keyrova登録済データ");

enum class BackupMode { Save, Restore };

struct BackupStep {
    QString name; // "\Keyrova.dat", "\oldData", "\User_0\Max.dat", ...
    bool folder = false; // a folder to prepare rather than a file to copy
    QString progressText;
};

// The 28 steps, in the order they run.
const std::vector<BackupStep> &backupSteps();
// The optional files that follow them, in the order they run.
const std::vector<BackupStep> &backupExtras();

namespace backup_text {
inline const QString Caption = QStringLiteral("登録データの引継ぎ");
inline const QString SaveButton = QStringLiteral("選択したフォルダに登録データを書き込みます。");
inline const QString RestoreButton
    = QStringLiteral("選択したフォルダより登録データを読み込みます。");
inline const QString CancelButton = QStringLiteral("キャンセル");
inline const QString Restored = QStringLiteral("データを読み取りました。練習画面に戻ります。");
inline const QString Searching = QStringLiteral("Keyrova登録済データフォルダを探しています。　");
inline const QString SaveFoundQuestion
    = QStringLiteral("「Keyrova登録済データ」フォルダが存在します。上書きしますか?");
inline const QString RestoreFoundQuestion
    = QStringLiteral("「Keyrova登録済データ」が見つかりました。読み込みますか。");
inline const QString NotFound = QStringLiteral("Keyrova登録済データフォルダが見当たりません。");
inline const QString DriveNotReady = QStringLiteral("選択したドライブの用意ができていません");
inline const QString WriteProtected = QStringLiteral("選択したドライブへの書き込みが出来ません。")
    + QStringLiteral("\r") + QStringLiteral("書き込み保護がなされている場合は外してください。");
inline const QString DiskNotReady = QStringLiteral("ディスクが準備されていません。");
inline const QString DiskFull
    = QStringLiteral("選択したドライブの空き容量が不足しています。書き込みが出来ません。");
inline const QString SaveFailed
    = QStringLiteral("予期せぬエラーが発生して、登録データの保存に失敗しました。");
inline const QString BasicDataUnreadable
    = QStringLiteral("基本データの読み込みが出来ませんでした。");
inline const QString PartUnreadable = QStringLiteral("データの一部が読み取れませんでした。");
// A restore that fails changes nothing: the data folders could not be written, and every
// failure's message ends by saying the data are as they were (after the file and the reason).
inline const QString RestoreWriteFailed
    = QStringLiteral("読み取った登録データをデータフォルダに書き込めませんでした。");
inline const QString NothingRestored = QStringLiteral("登録データは読み込む前のままです。");
// A backup inside the data folder would go with the data it is meant to outlive.
inline const QString TargetIsDataFolder
    = QStringLiteral("選択したフォルダはKeyrovaのデータフォルダの中にあります。")
    + QStringLiteral("\r") + QStringLiteral("別のドライブかフォルダを選んでください。");
// The explanation in Label1.
QString explanation(BackupMode mode);
QString actionButton(BackupMode mode);
// After a complete save: that it is saved, the folder, and what it holds.
QString saved(const QString &nativeBackupFolder);
} // namespace backup_text

// A place the drive list offers: the home folder and the volumes mounted below /media,
// /run/media and /mnt.
struct BackupDrive {
    QString label;
    QString path; // native
};
struct MountedVolume {
    QString rootPath;
    QString name;
};
std::vector<BackupDrive> backupDrives(
    const QString &home, const std::vector<MountedVolume> &mounts);

// The subfolders a folder list shows below a folder: sorted, without hidden ones.
QStringList listSubfolders(const QString &nativeFolder);

// What the dialog offers the logic.
class BackupView {
public:
    virtual ~BackupView() = default;
    // Shows `text` in the progress label and lets the window handle pending events.
    virtual void showProgress(const QString &text) = 0;
    virtual void hideProgress() = 0;
    // While busy the action button is disabled and the pointer is an hourglass.
    virtual void setBusy(bool busy) = 0;
    virtual platform::Answer ask(const platform::MessageRequest &request) = 0;
    // A complete save says so, where and what, in a message of its own.
    virtual void tellSaved(const QString &text)
    {
        ask({ text, {}, platform::Buttons::Ok, platform::Icon::Information });
    }
    // True once the window is being closed: every running search and copy stops.
    virtual bool closing() const = 0;
};

class BackupTransfer {
public:
    // What the dialog does after a request.
    enum class Next { Stay, Close };

    BackupTransfer(BackupMode mode, DataFolders folders, SettingsData &settings, BackupView &view);

    BackupMode mode() const { return mode_; }
    // The folder list's path (native); "/" is appended when missing.
    void setChosenFolder(const QString &nativeFolder);
    const QString &chosenFolder() const { return chosen_; }
    bool found() const { return found_; }
    bool searching() const { return searching_; }
    // A search or a copy is running: the lists and the buttons must leave the folder alone.
    bool busy() const { return searching_ || copying_; }
    // A complete restore ran: the settings were reloaded and Cancel says so.
    bool restored() const { return restored_; }

    // The drive list chose a drive: true when the folder list may move there; false (after the
    // learner gave up) when the drive list must go back to the folder list's drive.
    bool driveChosen(const QString &root);
    // A click in the folder list: looks for a backup folder and offers it.
    Next folderClicked();
    // The action button.
    Next actionClicked();

private:
    enum class SearchEnd { Done, Closing };
    SearchEnd search();
    Next offerFound();
    Next runSave();
    Next runRestore();
    bool save();
    bool restore();
    bool targetIsDataFolder() const;
    QString backupFolder() const;
    QString dataFolderFor(const BackupStep &step) const;
    // Save: the message for a failed step; false when the learner gave up (or cannot retry).
    bool retryAfterSaveFailure(const FileStatus &status, bool targetSide);
    bool saveStep(const BackupStep &step, bool optional = false);
    platform::Answer say(const QString &text, platform::Buttons buttons);

    BackupMode mode_;
    DataFolders folders_;
    SettingsData &settings_;
    BackupView &view_;
    QString chosen_;
    QString backupName_ = BackupFolderName; // as the folder is spelled where it was found
    bool found_ = false;
    bool searching_ = false;
    bool copying_ = false;
    bool restored_ = false;
};

} // namespace keyrova::records
