#pragma once
// The windows of keeping and resetting the data: "Data Clear" (DataClear), the version window
// with its button to the backup, the choice between saving and reading a backup, and
// "登録データの引継ぎ" (BackupWindow). They show texts and forward clicks; the clearing
// itself is the caller's, the backup logic is BackupTransfer's (records/backup.h).
#include "platform/platform.h"
#include "records/backup.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace keyrova::records {

// Shows a message box and returns the answer (the program's message boxes, focus watch quiet).
using AskFunction = std::function<platform::Answer(const platform::MessageRequest &)>;

// "Data Clear": the explanation, "クリア実行" (asks, then runs `clear` and closes) and
// "キャンセル".
class DataClearDialog : public QDialog {
    Q_OBJECT
public:
    DataClearDialog(const QString &labelText, const QString &questionText, AskFunction ask,
        std::function<void()> clear, QWidget *parent = nullptr);
    bool cleared() const { return cleared_; }
    void clickClear();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString question_;
    AskFunction ask_;
    std::function<void()> clear_;
    QPushButton *command2_ = nullptr;
    bool cleared_ = false;
};

// "Version  " + the program's version ("3.2.78").
QString versionLabelText(const QString &programVersion);

// The version window: the program's name and version, "登録データを引き継ぐ" and
// "タイプ練習をする。".
class VersionWindow : public QDialog {
    Q_OBJECT
public:
    explicit VersionWindow(const QString &programVersion, QWidget *parent = nullptr);
    // The learner asked for the backup ("登録データを引き継ぐ").
    bool transferRequested() const { return transferRequested_; }

private:
    bool transferRequested_ = false;
};

// Asks whether to save the data into a backup or read one back; nothing when cancelled.
class BackupModeChoice : public QDialog {
    Q_OBJECT
public:
    explicit BackupModeChoice(QWidget *parent = nullptr);
    std::optional<BackupMode> choice() const { return choice_; }

private:
    std::optional<BackupMode> choice_;
};

// "登録データの引継ぎ": the drive list, the folder list, the action button and the progress.
class BackupWindow : public QDialog, public BackupView {
    Q_OBJECT
public:
    BackupWindow(BackupMode mode, DataFolders folders, SettingsData &settings, AskFunction ask,
        QWidget *parent = nullptr);

    BackupTransfer &transfer() { return transfer_; }
    // The folder list shows this folder, which becomes the chosen one.
    void showFolder(const QString &nativeFolder);
    // A click on an entry of the folder list (its native path).
    void clickFolder(const QString &nativeFolder);
    void clickAction();

    // --- BackupView ---
    void showProgress(const QString &text) override;
    void hideProgress() override;
    void setBusy(bool busy) override;
    platform::Answer ask(const platform::MessageRequest &request) override;
    bool closing() const override { return closing_; }

    // Closing by any way (the window's close box, Escape, "キャンセル") stops a running search
    // or copy at its next step.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls(BackupMode mode);
    void fillDrives();
    void driveChanged(int index);
    void follow(BackupTransfer::Next next);

    BackupTransfer transfer_;
    AskFunction ask_;
    QLabel *label2_ = nullptr;
    QComboBox *drive1_ = nullptr;
    QListWidget *dir1_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QString shownFolder_;
    bool closing_ = false;
};

} // namespace keyrova::records
