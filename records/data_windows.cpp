/*
 * Builds the modal dialogs that clear the data, show the version, ask for the direction of a
 * backup and run it. The first three keep the outcome in a member that is set before they close,
 * so the caller reads it afterwards. BackupWindow is also the view of its own BackupTransfer:
 * clicks go into transfer_, which can call back showProgress, setBusy and ask, and the step it
 * returns goes through follow. Because showProgress processes events, clicks and closing can
 * arrive in the middle of a run; hence the busy() tests in the drive and folder handlers and the
 * closing_ flag.
 */
#include "records/data_windows.h"

#include "platform/basic.h"
#include "platform/display_text.h"
#include "platform/font_names.h"
#include "platform/wrapped_label.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

namespace keyrova::records {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// The value in the trailing comment is in blue-green-red order: C0 is blue, FF green and FF red,
// so the QColor arguments stand the other way round.
const QColor PaleYellow(0xFF, 0xFF, 0xC0); // &H00C0FFFF&

QFont proportionalGothic(double points, bool bold = false)
{
    QFont font = platform::fontWithStandIn(platform::ProportionalGothicFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Both sizes are in twips, 15 to the pixel: 6900 by 4785 becomes 460 by 319 pixels. The size is
// fixed, so a layout has to fit into it.
void fixSize(QDialog &dialog, int widthTwips, int heightTwips)
{
    dialog.setFixedSize(platform::twipsToPixels(widthTwips), platform::twipsToPixels(heightTwips));
}

// widget.palette() is changed as a copy and has to be set back to take effect. Only the Window
// role changes, so lists and buttons keep their own background roles.
void paintPaleYellow(QWidget &widget)
{
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, PaleYellow);
    widget.setPalette(palette);
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever one has the focus. With this off, Enter only reaches a button that a dialog makes
    // the default itself.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// --- DataClear ---------------------------------------------------------------------------

DataClearDialog::DataClearDialog(const QString &labelText, const QString &questionText,
    AskFunction ask, std::function<void()> clear, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , question_(questionText)
    , ask_(std::move(ask))
    , clear_(std::move(clear))
{
    // No button of this dialog is made the default, so Enter neither clears nor cancels; clearing
    // takes a click or the space bar on the focused button.
    setObjectName(QStringLiteral("DataClear"));
    setWindowTitle(QStringLiteral("Data Clear"));
    setModal(true);
    fixSize(*this, 6900, 4785);
    setFont(proportionalGothic(9));

    auto *label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(proportionalGothic(11.25, true));
    // Line breaks for display are put into the text first, and the wrapping then works on the
    // result.
    platform::setJapaneseWrappedText(*label1, platform::withDisplayLineBreaks(labelText));
    label1->setAlignment(Qt::AlignCenter);
    auto *command1 = button(QStringLiteral("Command1"), QStringLiteral("クリア実行"), this);
    command2_ = button(QStringLiteral("Command2"), QStringLiteral("キャンセル"), this);
    for (QPushButton *b : { command1, command2_ })
        b->setMinimumSize(130, 36);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addSpacing(30);
    buttons->addWidget(command2_);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 24);
    layout->addWidget(label1, 1);
    layout->addLayout(buttons);

    connect(command1, &QPushButton::clicked, this, &DataClearDialog::clickClear);
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
}

void DataClearDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is set at each showing and not once in the constructor, so a dialog that is shown
    // again also starts on the cancel button and a stray space bar press cancels.
    command2_->setFocus();
}

// ask_ is called without a test and must be set by the caller, while clear_ may be empty; the
// dialog then still counts as cleared.
void DataClearDialog::clickClear()
{
    if (ask_({ question_, {}, Buttons::OkCancel, Icon::Exclamation }) != Answer::Ok)
        return; // the dialog stays open and nothing changes
    if (clear_)
        clear_();
    // Set after clear_ has returned, so an exception from it leaves cleared() false, and before
    // accept(), so that the flag is right as soon as the dialog ends.
    cleared_ = true;
    accept();
}

// --- Version window ----------------------------------------------------------------------

QString versionLabelText(const QString &programVersion)
{
    return QStringLiteral("Version  ") + programVersion;
}

VersionWindow::VersionWindow(const QString &programVersion, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmVersion"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setModal(true);
    fixSize(*this, 8565, 6060);
    paintPaleYellow(*this);
    setFont(proportionalGothic(10.5));

    auto *title = new QLabel(QStringLiteral("Ｋｅｙｒｏｖａ"), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    title->setFont(proportionalGothic(26, true));
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle = new QLabel(QStringLiteral("タッチタイピング練習"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setFont(proportionalGothic(12));
    auto *version = new QLabel(versionLabelText(programVersion), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setFont(proportionalGothic(14, true));
    version->setAlignment(Qt::AlignCenter);

    auto *readWrite
        = button(QStringLiteral("ReadWriteData"), QStringLiteral("登録データを引き継ぐ"), this);
    auto *cancel
        = button(QStringLiteral("CancelCommand"), QStringLiteral("タイプ練習をする。"), this);
    for (QPushButton *b : { readWrite, cancel })
        b->setMinimumSize(200, 40);
    // Enter goes on to the practice; the transfer has to be chosen on purpose.
    cancel->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(readWrite);
    buttons->addSpacing(24);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 30, 24, 30);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch();
    layout->addWidget(version);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(readWrite, &QPushButton::clicked, this, [this] {
        // The flag goes up before accept() ends the dialog. Cancel, Escape and the close box leave
        // it false, and nothing resets it, so a window object is good for one showing.
        transferRequested_ = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// --- Choice of saving or reading -----------------------------------------------------------

BackupModeChoice::BackupModeChoice(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("BackupModeChoice"));
    setWindowTitle(backup_text::Caption);
    setModal(true);
    paintPaleYellow(*this);
    setFont(proportionalGothic(10.5));

    auto *question = new QLabel(QStringLiteral("登録データをどうしますか。"), this);
    question->setFont(proportionalGothic(11.25, true));
    auto *save = button(QStringLiteral("SaveChoice"),
        QStringLiteral("登録データを保管する（USBメモリなどに書き込む）"), this);
    auto *restore = button(QStringLiteral("RestoreChoice"),
        QStringLiteral("保管した登録データを読み込む（引き継ぐ）"), this);
    auto *cancel = button(QStringLiteral("CancelChoice"), backup_text::CancelButton, this);
    for (QPushButton *b : { save, restore })
        b->setMinimumSize(380, 44);
    cancel->setMinimumSize(120, 32);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(question);
    layout->addWidget(save);
    layout->addWidget(restore);
    layout->addWidget(cancel, 0, Qt::AlignRight);

    connect(save, &QPushButton::clicked, this, [this] {
        // choice_ is filled before accept(), here and for Restore below. Every way out through
        // reject() leaves the optional empty, which is how the caller recognises a cancel.
        choice_ = BackupMode::Save;
        accept();
    });
    connect(restore, &QPushButton::clicked, this, [this] {
        choice_ = BackupMode::Restore;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Unlike its siblings this dialog has no designed size: it takes the size its contents ask for
    // and then freezes it. Both lines must stay behind the filling of the layout, or the size is
    // taken from an empty window.
    adjustSize();
    setFixedSize(size());
}

// --- BackupWindow ------------------------------------------------------------------

BackupWindow::BackupWindow(
    BackupMode mode, DataFolders folders, SettingsData &settings, AskFunction ask, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , transfer_(mode, std::move(folders), settings, *this)
    , ask_(std::move(ask))
{
    setObjectName(QStringLiteral("DataFileReardWrite"));
    setWindowTitle(backup_text::Caption);
    setModal(true);
    fixSize(*this, 8400, 4980);
    paintPaleYellow(*this);
    setFont(proportionalGothic(9.75));
    // The order matters: fillDrives needs drive1_, and showFolder needs dir1_ and the drive that
    // became current while the list was filled.
    buildControls(mode);
    fillDrives();
    showFolder(drive1_->currentData().toString());
}

void BackupWindow::buildControls(BackupMode mode)
{
    auto *label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(proportionalGothic(11.25));
    platform::setJapaneseWrappedText(
        *label1, platform::withDisplayLineBreaks(backup_text::explanation(mode)));
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setStyleSheet(QStringLiteral("color: #000080;"));
    // The progress label takes no part until showProgress shows it; hideProgress puts it back into
    // this state.
    label2_->hide();
    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    dir1_ = new QListWidget(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    ok_ = button(QStringLiteral("OK"), backup_text::actionButton(mode), this);
    cancel_ = button(QStringLiteral("Cancel"), backup_text::CancelButton, this);
    for (QPushButton *b : { ok_, cancel_ })
        b->setMinimumHeight(34);
    ok_->setDefault(true); // Enter runs the action

    // The lists keep to the left so that the long action caption fits beside them.
    drive1_->setFixedWidth(220);
    dir1_->setFixedWidth(220);
    auto *lists = new QVBoxLayout;
    lists->addWidget(drive1_);
    lists->addWidget(dir1_, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addSpacing(12);
    buttons->addWidget(cancel_);
    auto *middle = new QHBoxLayout;
    middle->addLayout(lists);
    middle->addSpacing(10);
    middle->addLayout(buttons, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->addWidget(label1);
    layout->addLayout(middle, 1);
    layout->addWidget(label2_);

    connect(drive1_, &QComboBox::currentIndexChanged, this, &BackupWindow::driveChanged);
    // Returns the path by value. showFolder clears the list and so deletes the clicked item, and
    // the path has to outlive it.
    auto folderOf = [](QListWidgetItem *item) { return item->data(Qt::UserRole).toString(); };
    // Clicks and activation (Enter, for instance) lead to the same handler, so the list can be
    // used with the mouse and with the keyboard.
    connect(dir1_, &QListWidget::itemClicked, this,
        [this, folderOf](QListWidgetItem *item) { clickFolder(folderOf(item)); });
    connect(dir1_, &QListWidget::itemActivated, this,
        [this, folderOf](QListWidgetItem *item) { clickFolder(folderOf(item)); });
    connect(ok_, &QPushButton::clicked, this, &BackupWindow::clickAction);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void BackupWindow::fillDrives()
{
    std::vector<MountedVolume> mounts;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        mounts.push_back({ volume.rootPath(), volume.displayName() });
    // The first item added to an empty combo box becomes current and would emit
    // currentIndexChanged. Blocked, it does not start driveChanged in the middle of the filling;
    // the constructor shows the first folder itself afterwards.
    const QSignalBlocker blocker(drive1_);
    for (const BackupDrive &drive : backupDrives(QDir::homePath(), mounts))
        drive1_->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), drive.label, drive.path);
}

// Offers the new drive to transfer_, which can refuse it. The folder list moves only on
// acceptance; after a refusal the combo box is turned back to match the folder still shown.
void BackupWindow::driveChanged(int index)
{
    if (transfer_.busy())
        return;
    const QString root = drive1_->itemData(index).toString();
    if (transfer_.driveChosen(root)) {
        showFolder(root);
        return;
    }
    // Back to the drive the folder list is on.
    const QSignalBlocker blocker(drive1_);
    // Searched from the end, so the later entry wins when the shown folder lies under two of them,
    // such as a drive mounted inside the home folder and listed after it.
    for (int i = drive1_->count() - 1; i >= 0; --i) {
        const QString drive = drive1_->itemData(i).toString();
        // The added slash makes the match end at a whole folder name: /media/usb/a belongs to
        // /media/usb, but /media/usb2 does not.
        if (shownFolder_ == drive || shownFolder_.startsWith(drive + QLatin1Char('/'))) {
            drive1_->setCurrentIndex(i);
            return;
        }
    }
}

// Rebuilds the whole list and hands the folder to transfer_, so the highlighted entry and the
// chosen folder cannot drift apart. It does not start anything in transfer_; clickFolder does that
// in a second step.
void BackupWindow::showFolder(const QString &nativeFolder)
{
    // The cleaned path has no trailing slash and no "..", which the prefix comparison in
    // driveChanged relies on.
    shownFolder_ = QDir::cleanPath(nativeFolder);
    transfer_.setChosenFolder(shownFolder_);
    dir1_->clear();
    // The folder's ancestors from the root down, as open folders, then its subfolders.
    QStringList chain;
    // Climbs from the shown folder and puts each parent in front: /media/usb/a gives "/",
    // "/media", "/media/usb", "/media/usb/a". It ends at the root, or earlier where cdUp cannot
    // enter the parent.
    for (QDir d(shownFolder_);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (int depth = 0; depth < chain.size(); ++depth) {
        // The root has an empty file name, so the first entry shows its full path instead.
        const QString name = depth == 0 ? chain[depth] : QFileInfo(chain[depth]).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, u' ') + name, dir1_);
        // The visible text is indented and shortened, so the full path travels in UserRole, from
        // where the click handlers read it.
        item->setData(Qt::UserRole, chain[depth]);
        if (depth == chain.size() - 1)
            dir1_->setCurrentItem(item);
    }
    // One level deeper than the shown folder: with the four entries of /media/usb/a, which itself
    // is indented by 6 spaces, the subfolders get 8.
    const QString indent(chain.size() * 2, u' ');
    for (const QString &sub : listSubfolders(shownFolder_)) {
        auto *item = new QListWidgetItem(closed, indent + sub, dir1_);
        item->setData(Qt::UserRole, QDir(shownFolder_).filePath(sub));
    }
}

void BackupWindow::clickFolder(const QString &nativeFolder)
{
    // Without this test a click handled during a run would change the chosen folder under the work
    // in progress.
    if (transfer_.busy())
        return;
    // The folder is chosen first, since folderClicked acts on the folder that showFolder has just
    // handed over.
    showFolder(nativeFolder);
    follow(transfer_.folderClicked());
}

// Has no busy() test of its own; during a run it is setBusy that keeps the button from getting
// here.
void BackupWindow::clickAction()
{
    follow(transfer_.actionClicked());
}

// Each click on a folder or on the action ends here. Once something has been restored the cancel
// button changes its caption, whatever the next step is.
void BackupWindow::follow(BackupTransfer::Next next)
{
    if (transfer_.restored())
        cancel_->setText(backup_text::Restored);
    // The window may have been closed while transfer_ was working; the visibility test keeps
    // reject() from finishing the dialog twice. Closing after a success also gives the Rejected
    // result, so the result code does not tell whether the work was done.
    if (next == BackupTransfer::Next::Close && isVisible())
        reject();
}

void BackupWindow::showProgress(const QString &text)
{
    label2_->setText(text);
    label2_->show();
    // The work runs in the GUI thread, so without this call the new text would not be painted and
    // a click on the cancel button would not be noticed before the end.
    QApplication::processEvents();
}

void BackupWindow::hideProgress()
{
    label2_->hide();
}

// Override cursors form a stack, so each call with true needs exactly one with false, also on
// failure. Only the action button is disabled: the cancel button must stay usable to stop a run.
void BackupWindow::setBusy(bool busy)
{
    ok_->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Puts an arrow on top of a possible wait cursor and takes it off again, so that the wait cursor
// is back after the answer. Without an ask_ function the answer is Cancel.
Answer BackupWindow::ask(const platform::MessageRequest &request)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor); // an answer is wanted, not a wait
    const Answer answer = ask_ ? ask_(request) : Answer::Cancel;
    QApplication::restoreOverrideCursor();
    return answer;
}

void BackupWindow::closeEvent(QCloseEvent *event)
{
    // Raised before the base class handles the event, so closing() is already true for whatever
    // runs during the closing.
    closing_ = true;
    QDialog::closeEvent(event);
}

// accept() and reject() both end here, and with them Escape and the cancel button. closing_ is not
// lowered again, so a new run needs a new window.
void BackupWindow::done(int result)
{
    closing_ = true;
    QDialog::done(result);
}

} // namespace keyrova::records
