/*
 * Lets the learner browse volumes and folders, pick a text file, see a preview of it and mark the
 * part to practise; the result is left in choice_. Listings and previews are read on pool threads,
 * and two QFutureWatchers bring them back to showListing and applyPreview. A pending flag for each
 * kind of read tells whether its result is still wanted. Clicks, scrolling and OK first settle an
 * outstanding preview, because they work on marking_, the state from which showPreview paints the
 * labels. OK without a chosen file also closes the dialog, with choice_ empty.
 */
#include "courses/mondai_getfrom_file.h"

#include "courses/practice_files.h"
#include "platform/atomic_file.h"
#include "platform/basic.h"
#include "platform/file_names.h"
#include "platform/font_names.h"
#include "platform/winpath.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPromise>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace keyrova::courses {

namespace {

const QString Crlf = QStringLiteral("\r\n");
// Serves both as the text of the first folder row and as the marker that folderActivated tests
// for.
const QString ParentFolderEntry = QStringLiteral("..");

QString readingRule(platform::CourseSet courseSet)
{
    // Romaji leaves the switch and takes the final return, which also covers a value outside the
    // enumerators, so a rule text is returned in either case.
    switch (courseSet) {
    case platform::CourseSet::Alphabet:
        return QStringLiteral("アルファベットの部分のみを問題として読取ります。");
    case platform::CourseSet::Kana:
        return QStringLiteral("かなの部分のみを問題として読取ります。");
    case platform::CourseSet::Romaji:
        break;
    }
    return QStringLiteral("かなの部分のみをローマ字に変換して、問題として読取ります。");
}

// &H80000013 is a system colour (inactive caption text), shown as its usual dark grey.
QColor labelForeground(std::uint32_t color)
{
    // This value names a system colour and holds no blue, green and red parts, so it has to be
    // caught before fromBgr takes it apart.
    if (color == UnmarkedColor)
        return QColor(0x43, 0x4E, 0x54);
    return platform::fromBgr(color);
}

// Runs work on a global pool thread and returns a future for its result at once. The work must not
// touch widgets, which belong to the GUI thread; callers therefore capture plain values.
template <typename T, typename Work>
QFuture<T> runInPool(Work work)
{
    // QPromise can be moved but not copied. Holding it by shared pointer lets the lambda be copied
    // into the pool and keeps the promise alive until the job has finished.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    // Started before the job is queued, so the future already counts as running when the caller
    // gives it to a watcher.
    promise->start();
    QThreadPool::globalInstance()->start([promise, work] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace

// A preview line; a click marks it.
class PreviewLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;
    std::function<void(int)> onWheel; // lines to scroll

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
        QLabel::mousePressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        // One event scrolls one line whatever its size: a delta of 120 or 240 gives -1, a delta of
        // -120 gives 1. A purely sideways movement has y 0 and scrolls nothing.
        if (onWheel && event->angleDelta().y() != 0)
            onWheel(event->angleDelta().y() > 0 ? -1 : 1);
        // Accepted even when nothing scrolled, so that the wheel event does not travel on to the
        // parent widget.
        event->accept();
    }
};

// Builds the controls, picks a starting folder and asks for its listing, which arrives later. The
// chosen path is copied from setup_ because the parameter has been moved from by then; this needs
// setup_ to be declared before chosenFilePath_.
MondaiGetfromFile::MondaiGetfromFile(MondaiGetfromFileSetup setup, QWidget *parent)
    : QDialog(parent)
    , setup_(std::move(setup))
    , chosenFilePath_(setup_.chosenFilePath)
{
    setObjectName(QStringLiteral("MondaiGetfromFile"));
    setWindowTitle(QStringLiteral("Keyrova    ") + setup_.memberName);
    // Sizes are given in twips, 1440 to the inch: at 96 dots per inch 8520 by 6060 comes to 568 by
    // 404 pixels.
    setFixedSize(platform::twipsToPixels(8520), platform::twipsToPixels(6060));
    setAutoFillBackground(true);
    QPalette back = palette();
    // The value is in blue-green-red order: blue C0, green FF, red FF, which is a pale yellow.
    back.setColor(QPalette::Window, platform::fromBgr(0x00C0FFFF));
    setPalette(back);
    buildControls();

    connect(&listingWatcher_, &QFutureWatcher<FolderListing>::finished, this,
        &MondaiGetfromFile::showListing);
    connect(&previewWatcher_, &QFutureWatcher<PreviewText>::finished, this,
        &MondaiGetfromFile::applyPreview);

    // browseFolder_ is still empty here, so the drive box gets its proper selection only when
    // showListing runs for the first folder.
    listVolumes();
    QString folder = setup_.documentsFolder;
    // Cuts the file name off: "C:\a\b.txt" has its last backslash at 4 and gives "C:\a". A path
    // without a backslash is kept whole, since left() with -1 returns the entire string.
    if (!chosenFilePath_.isEmpty())
        folder = chosenFilePath_.left(chosenFilePath_.lastIndexOf(QLatin1Char('\\')));
    QString native = platform::toNativePath(folder);
    if (!platform::isFolder(native)) // the last file's medium is gone
        native = platform::toNativePath(setup_.documentsFolder);
    // The folders are tried in order: that of the last file, the documents folder, then the home
    // folder, which is taken without a test.
    if (!platform::isFolder(native))
        native = setup_.homeFolder;
    const int volume = volumeOf(volumes_, native);
    // Remembered once for the dialog's life; showListing goes back here when a newly chosen volume
    // cannot be read.
    loadVolumeRoot_ = volume >= 0 ? volumes_.at(volume).root : QStringLiteral("/");
    browseFolder_ = native;
    showPreview();
    requestListing(native);
    file1_->setFocus();
}

MondaiGetfromFile::~MondaiGetfromFile() = default;

// Creates the widgets, connects them and lays them out. It must run before anything else in the
// constructor that touches drive1_, file1_ or the labels.
void MondaiGetfromFile::buildControls()
{
    auto *bar = new QMenuBar(this);
    QAction *help = bar->addAction(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("help"));
    connect(help, &QAction::triggered, this, [this] {
        if (setup_.onHelp)
            setup_.onHelp();
    });

    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    connect(drive1_, &QComboBox::activated, this, &MondaiGetfromFile::chooseVolume);
    folderPath_ = new QLabel(this);
    folderPath_->setTextFormat(Qt::PlainText);
    dirModel_ = new QStringListModel(this);
    dir1_ = new QListView(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setModel(dirModel_);
    dir1_->setUniformItemSizes(true);
    dir1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(dir1_, &QListView::activated, this, &MondaiGetfromFile::folderActivated);

    filePatan_ = new QComboBox(this);
    filePatan_->setObjectName(QStringLiteral("FilePatan"));
    filePatan_->addItems(filePatterns());
    connect(filePatan_, &QComboBox::activated, this, &MondaiGetfromFile::choosePattern);
    fileModel_ = new QStringListModel(this);
    file1_ = new QListView(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setModel(fileModel_);
    file1_->setUniformItemSizes(true);
    file1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Takes the raw name from fileNames_, as the model holds display names. A row out of range
    // gives an empty name, which chooseFile ignores.
    auto fileName = [this](const QModelIndex &index) { return fileNames_.value(index.row()); };
    connect(file1_, &QListView::clicked, this,
        [this, fileName](const QModelIndex &index) { chooseFile(fileName(index), true); });
    connect(file1_, &QListView::activated, this,
        [this, fileName](const QModelIndex &index) { chooseFile(fileName(index), true); });
    // Moving through the list with the arrow keys previews each file but leaves the focus in the
    // list, whereas a click or Enter moves it to OK. The connection must follow setModel, which
    // gives the view a new selection model.
    connect(file1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this, fileName](const QModelIndex &index) {
            if (index.isValid())
                chooseFile(fileName(index), false);
        });

    command2_ = new QPushButton(QStringLiteral("新しいフォルダを見るために ReFresh する。"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    connect(command2_, &QPushButton::clicked, this, &MondaiGetfromFile::refresh);

    auto *preview = new QWidget(this);
    auto *previewLines = new QVBoxLayout;
    previewLines->setSpacing(1);
    previewLines->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < PreviewLabels; ++i) {
        auto *label = new PreviewLabel(preview);
        label->setObjectName(QStringLiteral("inputstring(%1)").arg(i));
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        label->setFont(QFont(platform::GothicStandIn, 9));
        label->setMinimumWidth(10);
        // The ignored width lets a long line be clipped instead of asking for more room in the
        // layout.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->onClick = [this, i] { clickPreviewLabel(i); };
        // vScroll1_ is created further down; the lambda captures this and reads the member only
        // when the wheel turns. Moving the bar then leads to scrollBarMoved.
        label->onWheel = [this](int lines) { vScroll1_->setValue(vScroll1_->value() + lines); };
        previewLines->addWidget(label);
        inputstring_[std::size_t(i)] = label;
    }
    vScroll1_ = new QScrollBar(Qt::Vertical, preview);
    vScroll1_->setObjectName(QStringLiteral("VScroll1"));
    vScroll1_->setRange(PreviewMarking::ScrollMinimum, PreviewMarking::ScrollMaximum);
    vScroll1_->setValue(PreviewMarking::ScrollAtLoad);
    vScroll1_->setSingleStep(1);
    // Connected after the range and value are set, so that the set-up itself does not run
    // scrollBarMoved.
    connect(vScroll1_, &QScrollBar::valueChanged, this, &MondaiGetfromFile::scrollBarMoved);
    auto *previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->addLayout(previewLines, 1);
    previewRow->addWidget(vScroll1_);

    label4_ = new QLabel(readingRule(setup_.courseSet), this);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setAlignment(Qt::AlignCenter);

    ok_ = new QPushButton(QStringLiteral("上の文を練習文として読み込む"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    connect(ok_, &QPushButton::clicked, this, &MondaiGetfromFile::accept);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    connect(cancel_, &QPushButton::clicked, this, &MondaiGetfromFile::reject);
    command1_ = new QPushButton(WriteOwnTextCaption, this);
    command1_->setObjectName(QStringLiteral("Command1"));
    connect(command1_, &QPushButton::clicked, this, &MondaiGetfromFile::writeOwnText);
    // Push buttons in a QDialog are auto-default, so Enter in a list would also click one of them.
    // Switched off, Enter just activates the list row.
    for (QPushButton *button : { ok_, cancel_, command1_, command2_ })
        button->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(drive1_, 0, 0);
    grid->addWidget(filePatan_, 0, 1);
    grid->addWidget(folderPath_, 1, 0, 1, 2);
    grid->addWidget(dir1_, 2, 0);
    grid->addWidget(file1_, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok_, 2);
    buttons->addWidget(cancel_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(4);
    layout->addLayout(grid, 1);
    layout->addWidget(command2_);
    layout->addWidget(preview);
    layout->addWidget(label4_);
    layout->addLayout(buttons);
    layout->addWidget(command1_);
}

// Refills the drive box from the supplied volume source, or from the mounted volumes if there is
// none, and selects the volume that holds browseFolder_.
void MondaiGetfromFile::listVolumes()
{
    volumes_ = setup_.volumes ? setup_.volumes() : mountedVolumes(setup_.homeFolder);
    const QSignalBlocker blocker(drive1_);
    drive1_->clear();
    for (const Volume &volume : volumes_)
        drive1_->addItem(volume.label);
    drive1_->setCurrentIndex(volumeOf(volumes_, browseFolder_));
}

// Starts reading a folder; browseFolder_ keeps its old value until showListing takes over the
// result. A further request replaces the watcher's future, so the earlier listing is no longer
// delivered, though its job runs to its end.
void MondaiGetfromFile::requestListing(const QString &nativeFolder)
{
    const QString pattern = filePatterns().value(filePatan_->currentIndex(), QStringLiteral("*.txt"));
    listingPending_ = true;
    listingWatcher_.setFuture(runInPool<FolderListing>(
        [nativeFolder, pattern] { return listFolder(nativeFolder, pattern); }));
}

bool MondaiGetfromFile::listing() const
{
    return listingPending_;
}

void MondaiGetfromFile::showListing()
{
    if (!listingPending_)
        return;
    listingPending_ = false;
    const FolderListing listing = listingWatcher_.result();
    // Only a folder requested by chooseVolume is reverted. The flag is cleared before the new
    // request, so an unreadable starting volume cannot send the dialog round in a loop.
    if (!listing.readable && revertVolumeWhenUnreadable_) {
        // A volume that cannot be read: back to the one the dialog began on, silently.
        revertVolumeWhenUnreadable_ = false;
        chosenFilePath_.clear();
        requestListing(loadVolumeRoot_);
        return;
    }
    revertVolumeWhenUnreadable_ = false;
    browseFolder_ = listing.folder;
    folderPath_->setText(platform::displayFileName(listing.folder));
    QStringList folders;
    folderNames_.clear();
    // cdUp fails at the root, so no parent row is shown there. Each row goes into both lists,
    // because folderActivated finds the raw name by row number.
    if (QDir(listing.folder).cdUp()) {
        folders << ParentFolderEntry;
        folderNames_ << ParentFolderEntry;
    }
    for (const QString &name : listing.folders) {
        folders << platform::displayFileName(name) + QLatin1Char('/');
        folderNames_ << name;
    }
    dirModel_->setStringList(folders);
    // Set before the model, so that a row of the new list never looks up a name of the old one.
    // Resetting the model also drops the current row, and accept then finds no name until a file
    // is picked again.
    fileNames_ = listing.files;
    QStringList files;
    for (const QString &name : listing.files)
        files << platform::displayFileName(name);
    fileModel_->setStringList(files);
    const QSignalBlocker blocker(drive1_);
    drive1_->setCurrentIndex(volumeOf(volumes_, browseFolder_));
    emit listingShown();
}

// Gives the rows as displayed, with the parent entry and trailing slashes, while fileEntries
// returns raw names.
QStringList MondaiGetfromFile::folderEntries() const
{
    return dirModel_->stringList();
}

QStringList MondaiGetfromFile::fileEntries() const
{
    return fileNames_;
}

void MondaiGetfromFile::chooseVolume(int index)
{
    if (index < 0 || index >= volumes_.size())
        return;
    emptyPreview();
    revertVolumeWhenUnreadable_ = true;
    requestListing(volumes_.at(index).root);
}

// The parent entry counts only in row 0, where showListing puts it. From "/a/b" it opens "/a";
// other rows are joined to browseFolder_, and a row out of range does nothing.
void MondaiGetfromFile::folderActivated(const QModelIndex &index)
{
    const QString entry = folderNames_.value(index.row());
    if (entry == ParentFolderEntry && index.row() == 0) {
        QDir up(browseFolder_);
        if (up.cdUp())
            openFolder(up.absolutePath());
        return;
    }
    if (!entry.isEmpty())
        openFolder(QDir(browseFolder_).filePath(entry));
}

void MondaiGetfromFile::openFolder(const QString &nativeFolder)
{
    requestListing(nativeFolder);
}

void MondaiGetfromFile::choosePattern(int index)
{
    // The combo box passes its current index; a direct caller may pass another, which is set here
    // so that requestListing reads the right pattern.
    if (index != filePatan_->currentIndex()) {
        const QSignalBlocker blocker(filePatan_);
        filePatan_->setCurrentIndex(index);
    }
    chosenFilePath_.clear();
    emptyPreview();
    requestListing(browseFolder_);
}

void MondaiGetfromFile::chooseFile(const QString &name, bool moveFocus)
{
    if (name.isEmpty())
        return;
    const int row = int(fileNames_.indexOf(name));
    if (row >= 0) {
        // Without the blocker, selecting the row would fire currentChanged and call chooseFile
        // again from within itself.
        const QSignalBlocker blocker(file1_->selectionModel());
        file1_->selectionModel()->setCurrentIndex(
            fileModel_->index(row), QItemSelectionModel::ClearAndSelect);
    }
    const QString native = QDir(browseFolder_).filePath(name);
    // Kept in Windows form, as it goes into choice_ and is cut at a backslash, while the preview
    // job reads by the native path.
    chosenFilePath_ = platform::toWindowsPath(native);
    previewPending_ = true;
    previewWatcher_.setFuture(runInPool<PreviewText>([native] { return LoadPreview(native); }));
    if (moveFocus)
        ok_->setFocus();
}

QString MondaiGetfromFile::nativeChosenFolder() const
{
    return platform::toNativePath(
        chosenFilePath_.left(chosenFilePath_.lastIndexOf(QLatin1Char('\\'))));
}

// Waits for a running preview and loads it at once, so that the caller acts on the chosen file's
// text. The watcher's own finished signal may still come later; applyPreview then returns because
// the flag is down.
void MondaiGetfromFile::settlePreview()
{
    if (!previewPending_)
        return;
    previewWatcher_.waitForFinished();
    applyPreview();
}

void MondaiGetfromFile::applyPreview()
{
    if (!previewPending_ || !previewWatcher_.isFinished() || previewWatcher_.isCanceled())
        return;
    previewPending_ = false;
    marking_.load(previewWatcher_.result());
    showPreview();
}

void MondaiGetfromFile::clickPreviewLabel(int label)
{
    settlePreview();
    marking_.labelClick(label);
    showPreview();
}

// marking_ may settle on another value than the bar sent. The bar is then moved to it with its
// signals blocked, or this method would be entered again.
void MondaiGetfromFile::scrollBarMoved(int value)
{
    settlePreview();
    marking_.setScrollValue(value);
    if (vScroll1_->value() != marking_.scrollValue()) {
        const QSignalBlocker blocker(vScroll1_);
        vScroll1_->setValue(marking_.scrollValue());
    }
    showPreview();
}

void MondaiGetfromFile::showPreview()
{
    for (int i = 0; i < PreviewLabels; ++i) {
        PreviewLabel *label = inputstring_[std::size_t(i)];
        label->setText(marking_.labelText(i));
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, labelForeground(marking_.labelColor(i)));
        colors.setColor(QPalette::Window,
            marking_.highlightedLabel() == i ? platform::fromBgr(MarkedLabelBack) : Qt::white);
        label->setPalette(colors);
    }
    vScroll1_->setPageStep(marking_.largeChange());
    if (vScroll1_->value() != marking_.scrollValue()) {
        const QSignalBlocker blocker(vScroll1_);
        vScroll1_->setValue(marking_.scrollValue());
    }
}

void MondaiGetfromFile::emptyPreview()
{
    // Lowering the flag makes applyPreview drop a read still under way, which would otherwise fill
    // the emptied preview again.
    previewPending_ = false;
    marking_.clear();
    showPreview();
}

void MondaiGetfromFile::refresh()
{
    listVolumes();
    emptyPreview();
    requestListing(browseFolder_);
}

// Closes the dialog with a choice if a list row is current and a path is set, and with an empty
// choice if not. The preview is settled first so that markedRange belongs to the chosen file.
void MondaiGetfromFile::accept()
{
    settlePreview();
    const QModelIndex current = file1_->currentIndex();
    const QString name = current.isValid() ? fileNames_.value(current.row()) : QString();
    // As a change of volume would: a medium that went away takes the choice with it.
    if (!chosenFilePath_.isEmpty() && !platform::isFolder(nativeChosenFolder()))
        chosenFilePath_.clear();
    choice_ = {};
    // A name that the settings and filename.dat cannot keep is refused here, and the learner
    // may choose another file.
    if (!name.isEmpty() && !chosenFilePath_.isEmpty()
        && !practiceFilePathStorable(chosenFilePath_)) {
        if (setup_.messages)
            setup_.messages->show(
                { unstorablePracticeFileMessage(platform::toNativePath(chosenFilePath_)), {},
                    platform::Buttons::Ok, platform::Icon::Exclamation },
                this);
        return;
    }
    if (!name.isEmpty() && !chosenFilePath_.isEmpty()) {
        choice_.path = chosenFilePath_;
        choice_.name = name;
        choice_.range = marking_.markedRange();
    }
    QDialog::accept();
}

void MondaiGetfromFile::reject()
{
    choice_ = {};
    QDialog::reject();
}

// Creates an empty text file and opens it in the editor, once the learner has agreed. Without a
// message box to ask with, nothing is created.
void MondaiGetfromFile::writeOwnText()
{
    const QString hint = setup_.courseSet == platform::CourseSet::Alphabet
        ? QStringLiteral("半角の英字・記号で問題を記述して下さい。")
        : QStringLiteral("全角の仮名で問題を記述して下さい。");
    platform::MessageRequest request;
    request.text = EditorStartsText + Crlf + Crlf + hint + Crlf + Crlf
        + QStringLiteral("名前を付けて保存し、「ReFresh」ボタンを押してから、") + Crlf
        + QStringLiteral("そのファイルを選択して練習してください。") + Crlf
        + QStringLiteral("(問題文を見つけやすいように、保存するフォルダを覚えておきましょう。)");
    request.buttons = platform::Buttons::OkCancel;
    if (!setup_.messages || setup_.messages->show(request, this) != platform::Answer::Ok)
        return;
    // A new, empty text file in the folder shown, handed to the editor (never to a shell).
    QString created;
    // Tries the plain name, then numbers 2 to 99. NewOnly makes the open fail if the file has
    // appeared since the exists test, and the loop then gives up.
    for (int n = 1; n < 100 && created.isEmpty(); ++n) {
        const QString name
            = NewPracticeFileName + (n > 1 ? QString::number(n) : QString()) + QStringLiteral(".txt");
        QFile file(QDir(browseFolder_).filePath(name));
        if (file.exists())
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        created = file.fileName();
    }
    const bool opened = !created.isEmpty() && setup_.openTextEditor
        && setup_.openTextEditor(platform::toWindowsPath(created));
    if (!opened) {
        // The editor did not start, so the empty file just made is taken away again. With 99 names
        // in use, or a failed open, created is empty and only the message follows.
        if (!created.isEmpty())
            QFile::remove(created);
        setup_.messages->show(
            { EditorFailedText, {}, platform::Buttons::Ok, platform::Icon::Exclamation }, this);
        return;
    }
    requestListing(browseFolder_);
}

} // namespace keyrova::courses
