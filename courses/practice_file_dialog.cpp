/*
 * Lets the learner choose a practice file, mark a range of its preview and, for the kana and
 * romaji sets, have kanji read by an analyser. Pool threads read listings and previews;
 * showListing and applyPreview take the results over, guarded by pending flags. marking_ holds the
 * plain preview and its marks, while kanjiPreview_ holds the analysed words by line.
 * readKanjiPreview must follow marking_.load, as it does nothing without lines read, and
 * showPreview then paints from both. Readings corrected through a label's context menu are saved
 * for the file and the preview is read again.
 */
#include "courses/practice_file_dialog.h"

#include "courses/practice_files.h"
#include "platform/atomic_file.h"
#include "platform/basic.h"
#include "platform/file_names.h"
#include "platform/font_names.h"
#include "platform/winpath.h"
#include "reading/reading_corrections.h"
#include "romaji/text_conversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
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

// Messages of a read the preview makes: none are shown (the course's own read shows them).
class QuietMessages : public platform::MessageBoxes {
public:
    platform::Answer show(const platform::MessageRequest &, QWidget * = nullptr) override
    {
        // Answering Ok at once lets the reading code carry on without a box on the screen and
        // without waiting for the learner.
        return platform::Answer::Ok;
    }
};

// Display width in the preview's monospaced font: full-width characters count two.
int cellWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x100 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
    return width;
}

// Fills up with spaces of one cell each: "漢" padded to 6 cells gets four. Text that is already as
// wide or wider comes back unchanged, never cut.
QString padded(const QString &text, int cells)
{
    QString out = text;
    for (int w = cellWidth(text); w < cells; ++w)
        out += QLatin1Char(' ');
    return out;
}

// A preview line by the rule: the text above, each word's reading below it.
QString twoRowLine(const reading::SentenceLine &words)
{
    QString top = QStringLiteral(" ");
    QString bottom = QStringLiteral(" ");
    for (const reading::Word &word : words) {
        // A word whose source is Text gets blanks below it instead of a reading.
        const QString reading
            = word.source == reading::Word::Source::Text ? QString() : word.reading;
        // Both rows take the wider of the two widths, which keeps the columns aligned. "漢字" is 4
        // cells and "かんじ" 6, so the text gets two more spaces, and after the leading space and one
        // separator the next word starts at cell 8 in both rows.
        const int cells = std::max(cellWidth(word.text), cellWidth(reading));
        top += padded(word.text, cells) + QLatin1Char(' ');
        bottom += padded(reading, cells) + QLatin1Char(' ');
        // Further words would be cut off below, so they are not built. The test counts characters,
        // not cells.
        if (top.size() > PreviewCharsPerLine)
            break;
    }
    // trimmed removes the padding at the end but the leading space too, so that is put back. A
    // line without words still gives two rows, each a single space.
    return top.left(PreviewCharsPerLine + 1).trimmed().prepend(QLatin1Char(' ')) + QLatin1Char('\n')
        + bottom.left(PreviewCharsPerLine + 1);
}

const QString Crlf = QStringLiteral("\r\n");
const QString ParentFolderEntry = QStringLiteral("..");

QString readingRule(platform::CourseSet courseSet)
{
    // The romaji set falls through to the last return, which doubles as the answer for a value
    // that matches no case.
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
    // Must come before fromBgr, as a system-colour value does not hold colour components.
    if (color == UnmarkedColor)
        return QColor(0x43, 0x4E, 0x54);
    return platform::fromBgr(color);
}

// Hands work to the global thread pool and returns immediately with its future. The callers'
// lambdas hold copies of paths and patterns, so they do not depend on the dialog while they run.
template <typename T, typename Work> QFuture<T> runInPool(Work work)
{
    // The job is a copyable lambda but QPromise is move-only, hence the shared pointer; the last
    // copy of the lambda releases it.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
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
    // Gets the position in global coordinates, as QMenu::exec expects it.
    std::function<void(QPoint)> onContextMenu;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (onContextMenu)
            onContextMenu(event->globalPos());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A right press must not mark the line or reach the label's own handling; the menu comes
        // through contextMenuEvent instead.
        if (event->button() == Qt::RightButton)
            return;
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
        QLabel::mousePressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        // The sign alone counts: turning the wheel up gives -1 line, down gives 1, however large
        // the delta is.
        if (onWheel && event->angleDelta().y() != 0)
            onWheel(event->angleDelta().y() > 0 ? -1 : 1);
        event->accept();
    }
};

// Sets up the dialog and requests the first listing; the lists fill when it arrives.
// chosenFilePath_ is initialised from setup_, not from the moved-from parameter, so setup_ has to
// be declared first.
PracticeFileDialog::PracticeFileDialog(PracticeFileDialogSetup setup, QWidget *parent)
    : QDialog(parent)
    , setup_(std::move(setup))
    , chosenFilePath_(setup_.chosenFilePath)
{
    setObjectName(QStringLiteral("MondaiGetfromFile"));
    setWindowTitle(QStringLiteral("Keyrova    ") + setup_.memberName);
    setFixedSize(platform::twipsToPixels(8520), platform::twipsToPixels(6060));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, platform::fromBgr(0x00C0FFFF));
    setPalette(back);
    buildControls();

    // Both watchers are connected before the first request, so that no result can finish unheard.
    connect(&listingWatcher_, &QFutureWatcher<FolderListing>::finished, this,
        &PracticeFileDialog::showListing);
    connect(&previewWatcher_, &QFutureWatcher<PreviewText>::finished, this,
        &PracticeFileDialog::applyPreview);

    listVolumes();
    QString folder = setup_.documentsFolder;
    // Without a backslash lastIndexOf gives -1 and left() returns the whole path; with
    // "C:\a\b.txt" it gives "C:\a".
    if (!chosenFilePath_.isEmpty())
        folder = chosenFilePath_.left(chosenFilePath_.lastIndexOf(QLatin1Char('\\')));
    QString native = platform::toNativePath(folder);
    if (!platform::isFolder(native)) // the last file's medium is gone
        native = platform::toNativePath(setup_.documentsFolder);
    if (!platform::isFolder(native))
        native = setup_.homeFolder;
    const int volume = volumeOf(volumes_, native);
    // If no listed volume holds the folder, the file system root stands in as the place to return
    // to from an unreadable volume.
    loadVolumeRoot_ = volume >= 0 ? volumes_.at(volume).root : QStringLiteral("/");
    browseFolder_ = native;
    showPreview();
    requestListing(native);
    file1_->setFocus();
}

PracticeFileDialog::~PracticeFileDialog() = default;

void PracticeFileDialog::buildControls()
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
    connect(drive1_, &QComboBox::activated, this, &PracticeFileDialog::chooseVolume);
    folderPath_ = new QLabel(this);
    folderPath_->setTextFormat(Qt::PlainText);
    dirModel_ = new QStringListModel(this);
    dir1_ = new QListView(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setModel(dirModel_);
    dir1_->setUniformItemSizes(true);
    dir1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(dir1_, &QListView::activated, this, &PracticeFileDialog::folderActivated);

    filePattern_ = new QComboBox(this);
    filePattern_->setObjectName(QStringLiteral("FilePatan"));
    filePattern_->addItems(filePatterns());
    connect(filePattern_, &QComboBox::activated, this, &PracticeFileDialog::choosePattern);
    fileModel_ = new QStringListModel(this);
    file1_ = new QListView(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setModel(fileModel_);
    file1_->setUniformItemSizes(true);
    file1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of the model and of fileNames_ correspond, so the row number leads from the displayed
    // name to the raw one.
    auto fileName = [this](const QModelIndex &index) { return fileNames_.value(index.row()); };
    connect(file1_, &QListView::clicked, this,
        [this, fileName](const QModelIndex &index) { chooseFile(fileName(index), true); });
    connect(file1_, &QListView::activated, this,
        [this, fileName](const QModelIndex &index) { chooseFile(fileName(index), true); });
    // setModel above replaces the selection model, so this connection has to come after it.
    // Keyboard movement previews a file without taking the focus from the list.
    connect(file1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this, fileName](const QModelIndex &index) {
            if (index.isValid())
                chooseFile(fileName(index), false);
        });

    command2_ = new QPushButton(QStringLiteral("新しいフォルダを見るために ReFresh する。"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    connect(command2_, &QPushButton::clicked, this, &PracticeFileDialog::refresh);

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
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->onClick = [this, i] { clickPreviewLabel(i); };
        label->onWheel = [this](int lines) { vScroll1_->setValue(vScroll1_->value() + lines); };
        // The label index is captured by value for each label; contextMenuOnLabel adds the top
        // line to it to find the file's line.
        label->onContextMenu = [this, i](QPoint at) { contextMenuOnLabel(i, at); };
        previewLines->addWidget(label);
        inputstring_[std::size_t(i)] = label;
    }
    vScroll1_ = new QScrollBar(Qt::Vertical, preview);
    vScroll1_->setObjectName(QStringLiteral("VScroll1"));
    vScroll1_->setRange(PreviewMarking::ScrollMinimum, PreviewMarking::ScrollMaximum);
    vScroll1_->setValue(PreviewMarking::ScrollAtLoad);
    vScroll1_->setSingleStep(1);
    connect(vScroll1_, &QScrollBar::valueChanged, this, &PracticeFileDialog::scrollBarMoved);
    auto *previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->addLayout(previewLines, 1);
    previewRow->addWidget(vScroll1_);

    label4_ = new QLabel(readingRule(setup_.courseSet), this);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setAlignment(Qt::AlignCenter);

    kanjiReading_ = new QCheckBox(KanjiReadingCaption, this);
    kanjiReading_->setObjectName(QStringLiteral("KanjiReading"));
    kanjiReadingNote_ = new QLabel(this);
    kanjiReadingNote_->setObjectName(QStringLiteral("KanjiReadingNote"));
    kanjiReadingNote_->setTextFormat(Qt::PlainText);
    kanjiReadingNote_->setAlignment(Qt::AlignCenter);
    // The rule reads kanji as kana, so it is hidden for the alphabet set and when no analysers
    // were supplied. The note then stays empty, and kanjiReadingReason returns an empty text.
    if (setup_.courseSet == platform::CourseSet::Alphabet || !setup_.analysers) {
        kanjiReading_->hide();
        kanjiReadingNote_->hide();
    } else {
        // Only a cheap look for the library and its dictionary: nothing is loaded yet.
        const QString reason = setup_.analysers->availability();
        // An empty reason means that the rule can be offered; otherwise the box is greyed and the
        // note and tooltip say why.
        kanjiReading_->setEnabled(reason.isEmpty());
        kanjiReadingNote_->setText(reason.isEmpty() ? CorrectReadingHint : reason);
        kanjiReading_->setToolTip(reason);
    }
    // Connected last, so that preparing the box does not start a reading of the preview.
    connect(kanjiReading_, &QCheckBox::toggled, this, &PracticeFileDialog::setKanjiReading);

    ok_ = new QPushButton(QStringLiteral("上の文を練習文として読み込む"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    connect(ok_, &QPushButton::clicked, this, &PracticeFileDialog::accept);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    connect(cancel_, &QPushButton::clicked, this, &PracticeFileDialog::reject);
    command1_ = new QPushButton(WriteOwnTextCaption, this);
    command1_->setObjectName(QStringLiteral("Command1"));
    connect(command1_, &QPushButton::clicked, this, &PracticeFileDialog::writeOwnText);
    // Leaves Enter to the list that has the focus; an auto-default button would be clicked by it
    // as well.
    for (QPushButton *button : { ok_, cancel_, command1_, command2_ })
        button->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(drive1_, 0, 0);
    grid->addWidget(filePattern_, 0, 1);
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
    auto *rule = new QHBoxLayout;
    rule->addStretch(1);
    rule->addWidget(kanjiReading_);
    rule->addStretch(1);
    layout->addLayout(rule);
    layout->addWidget(kanjiReadingNote_);
    layout->addLayout(buttons);
    layout->addWidget(command1_);
}

void PracticeFileDialog::listVolumes()
{
    volumes_ = setup_.volumes ? setup_.volumes() : mountedVolumes(setup_.homeFolder);
    const QSignalBlocker blocker(drive1_);
    drive1_->clear();
    for (const Volume &volume : volumes_)
        drive1_->addItem(volume.label);
    drive1_->setCurrentIndex(volumeOf(volumes_, browseFolder_));
}

// Reads the folder in the background with the current pattern, or "*.txt" if no pattern is
// selected. Since setFuture detaches the watcher from an earlier listing, the last request is the
// one shown.
void PracticeFileDialog::requestListing(const QString &nativeFolder)
{
    const QString pattern
        = filePatterns().value(filePattern_->currentIndex(), QStringLiteral("*.txt"));
    listingPending_ = true;
    listingWatcher_.setFuture(runInPool<FolderListing>(
        [nativeFolder, pattern] { return listFolder(nativeFolder, pattern); }));
}

bool PracticeFileDialog::listing() const
{
    return listingPending_;
}

void PracticeFileDialog::showListing()
{
    // Guards the single use of each result: the flag goes down here and comes up again only with a
    // new request.
    if (!listingPending_)
        return;
    listingPending_ = false;
    const FolderListing listing = listingWatcher_.result();
    // The failed listing is not shown and listingShown is not emitted for it; listing() stays true
    // until the starting volume has been read. An unreadable folder reached in another way is
    // shown as the listing describes it.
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
    if (QDir(listing.folder).cdUp()) {
        folders << ParentFolderEntry;
        folderNames_ << ParentFolderEntry;
    }
    for (const QString &name : listing.folders) {
        // The slash belongs to the display only; folderNames_ keeps the bare name, which
        // folderActivated joins to the folder's path.
        folders << platform::displayFileName(name) + QLatin1Char('/');
        folderNames_ << name;
    }
    dirModel_->setStringList(folders);
    fileNames_ = listing.files;
    QStringList files;
    for (const QString &name : listing.files)
        files << platform::displayFileName(name);
    // The new list has no current row, so OK yields no file until one is picked, even if
    // chosenFilePath_ is still set.
    fileModel_->setStringList(files);
    const QSignalBlocker blocker(drive1_);
    drive1_->setCurrentIndex(volumeOf(volumes_, browseFolder_));
    emit listingShown();
}

QStringList PracticeFileDialog::folderEntries() const
{
    return dirModel_->stringList();
}

QStringList PracticeFileDialog::fileEntries() const
{
    return fileNames_;
}

void PracticeFileDialog::chooseVolume(int index)
{
    if (index < 0 || index >= volumes_.size())
        return;
    emptyPreview();
    // Raised before the request so that showListing knows this folder may be given up for the
    // starting volume.
    revertVolumeWhenUnreadable_ = true;
    requestListing(volumes_.at(index).root);
}

void PracticeFileDialog::folderActivated(const QModelIndex &index)
{
    const QString entry = folderNames_.value(index.row());
    // The row test ties the parent entry to the place showListing gives it. If the parent cannot
    // be reached, the dialog stays where it is.
    if (entry == ParentFolderEntry && index.row() == 0) {
        QDir up(browseFolder_);
        if (up.cdUp())
            openFolder(up.absolutePath());
        return;
    }
    if (!entry.isEmpty())
        openFolder(QDir(browseFolder_).filePath(entry));
}

void PracticeFileDialog::openFolder(const QString &nativeFolder)
{
    requestListing(nativeFolder);
}

void PracticeFileDialog::choosePattern(int index)
{
    if (index != filePattern_->currentIndex()) {
        const QSignalBlocker blocker(filePattern_);
        filePattern_->setCurrentIndex(index);
    }
    // The file chosen under the old pattern is dropped together with its preview.
    chosenFilePath_.clear();
    emptyPreview();
    requestListing(browseFolder_);
}

// Makes a file of the shown folder the chosen one and starts its preview; the labels change when
// applyPreview runs. An empty name, as from a row out of range, changes nothing.
void PracticeFileDialog::chooseFile(const QString &name, bool moveFocus)
{
    if (name.isEmpty())
        return;
    const int row = int(fileNames_.indexOf(name));
    if (row >= 0) {
        // Stops the selection from coming back here through currentChanged, which would start the
        // same read again.
        const QSignalBlocker blocker(file1_->selectionModel());
        file1_->selectionModel()->setCurrentIndex(
            fileModel_->index(row), QItemSelectionModel::ClearAndSelect);
    }
    const QString native = QDir(browseFolder_).filePath(name);
    chosenFilePath_ = platform::toWindowsPath(native);
    previewPending_ = true;
    previewWatcher_.setFuture(runInPool<PreviewText>([native] { return loadPreview(native); }));
    if (moveFocus)
        ok_->setFocus();
}

QString PracticeFileDialog::nativeChosenFolder() const
{
    return platform::toNativePath(
        chosenFilePath_.left(chosenFilePath_.lastIndexOf(QLatin1Char('\\'))));
}

void PracticeFileDialog::settlePreview()
{
    // With nothing outstanding this returns at once, so the methods that use marking_ can call it
    // freely.
    if (!previewPending_)
        return;
    previewWatcher_.waitForFinished();
    applyPreview();
}

void PracticeFileDialog::applyPreview()
{
    // Reached from the finished signal and from settlePreview, whichever comes first; the loser
    // finds the flag down. The flag is also down after emptyPreview, so an abandoned read is not
    // loaded.
    if (!previewPending_ || !previewWatcher_.isFinished() || previewWatcher_.isCanceled())
        return;
    previewPending_ = false;
    marking_.load(previewWatcher_.result());
    // Comes after the load, because it checks linesRead, and before showPreview, which chooses
    // between analysed and plain text for each label.
    readKanjiPreview();
    showPreview();
}

void PracticeFileDialog::clickPreviewLabel(int label)
{
    settlePreview();
    marking_.labelClick(label);
    showPreview();
}

void PracticeFileDialog::scrollBarMoved(int value)
{
    settlePreview();
    marking_.setScrollValue(value);
    // The value kept by marking_ decides; the bar follows it silently, as a signal would call this
    // method again.
    if (vScroll1_->value() != marking_.scrollValue()) {
        const QSignalBlocker blocker(vScroll1_);
        vScroll1_->setValue(marking_.scrollValue());
    }
    showPreview();
}

void PracticeFileDialog::showPreview()
{
    for (int i = 0; i < PreviewLabels; ++i) {
        PreviewLabel *label = inputstring_[std::size_t(i)];
        const int line = marking_.topLine() + i;
        label->setText(
            line <= kanjiPreview_.size() ? twoRowLine(previewWords(line)) : marking_.labelText(i));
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

void PracticeFileDialog::emptyPreview()
{
    previewPending_ = false;
    marking_.clear();
    showPreview();
}

void PracticeFileDialog::refresh()
{
    listVolumes();
    emptyPreview();
    requestListing(browseFolder_);
}

// Settles the preview, checks that the file's folder is still there, and then fills choice_. A
// path that cannot be stored keeps the dialog open with choice_ empty; no file at all closes it
// with choice_ empty, so the caller has to look at the path.
void PracticeFileDialog::accept()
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
        // The box counts only while the rule is offered and enabled.
        choice_.kanjiReading = kanjiReadingEnabled() && kanjiReading_->isChecked();
    }
    QDialog::accept();
}

void PracticeFileDialog::reject()
{
    // Cancelling and Esc both come here, and a choice from an earlier accept must not survive.
    choice_ = {};
    QDialog::reject();
}

void PracticeFileDialog::writeOwnText()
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
    // From here on setup_.messages is known to be set, which the failure message below relies on.
    if (!setup_.messages || setup_.messages->show(request, this) != platform::Answer::Ok)
        return;
    // A new, empty text file in the folder shown, handed to the editor (never to a shell).
    QString created;
    // The first free name is taken: the plain one for n = 1, then with 2, 3 and so on up to 99.
    // Other failures than a name in use end the search.
    for (int n = 1; n < 100 && created.isEmpty(); ++n) {
        const QString name = NewPracticeFileName + (n > 1 ? QString::number(n) : QString())
            + QStringLiteral(".txt");
        QFile file(QDir(browseFolder_).filePath(name));
        if (file.exists())
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        created = file.fileName();
    }
    // A missing editor function counts as a failure like an editor that does not start. The file
    // has been closed by now, as the QFile ended with its loop pass.
    const bool opened = !created.isEmpty() && setup_.openTextEditor
        && setup_.openTextEditor(platform::toWindowsPath(created));
    if (!opened) {
        if (!created.isEmpty())
            QFile::remove(created);
        setup_.messages->show(
            { EditorFailedText, {}, platform::Buttons::Ok, platform::Icon::Exclamation }, this);
        return;
    }
    // Lists the folder again so that the new file can appear without the refresh button.
    requestListing(browseFolder_);
}

// --- The kanji-reading rule ---------------------------------------------------------------

bool PracticeFileDialog::kanjiReadingOffered() const
{
    return setup_.courseSet != platform::CourseSet::Alphabet && setup_.analysers;
}

bool PracticeFileDialog::kanjiReadingEnabled() const
{
    // Both tests are needed: a hidden check box still reports itself enabled when the rule is not
    // offered.
    return kanjiReadingOffered() && kanjiReading_->isEnabled();
}

QString PracticeFileDialog::kanjiReadingReason() const
{
    return kanjiReadingEnabled() ? QString() : kanjiReadingNote_->text();
}

// Serves direct callers and the box's toggled signal alike. Switching off also goes through
// readKanjiPreview, which then just clears the words, so that the labels return to plain text.
void PracticeFileDialog::setKanjiReading(bool on)
{
    if (!kanjiReadingEnabled())
        return;
    if (kanjiReading_->isChecked() != on) {
        // setChecked emits toggled, and the nested call finds the state already equal and does the
        // work; returning here keeps it from being done twice.
        kanjiReading_->setChecked(on); // runs this again
        return;
    }
    settlePreview();
    readKanjiPreview();
    showPreview();
}

// The preview's lines by the rule: the words of each line with their readings; the labels
// show the text and, under each word, its reading.
void PracticeFileDialog::readKanjiPreview()
{
    // Cleared before the tests, so that each early return leaves a plain preview and no
    // corrections of another file.
    kanjiPreview_.clear();
    corrections_.clear();
    if (!kanjiReadingEnabled() || !kanjiReading_->isChecked() || chosenFilePath_.isEmpty()
        || marking_.linesRead() == 0)
        return;
    // The analyser is first asked for here, when the learner has switched the rule on and a file
    // has been read, and not when the dialog opens.
    reading::Analyser *analyser = setup_.analysers->analyser();
    if (!analyser) {
        // The library was there but would not load: the rule is greyed with the reason.
        const QSignalBlocker blocker(kanjiReading_);
        // Signals are blocked so that unchecking the box does not enter setKanjiReading in the
        // middle of this read.
        kanjiReading_->setChecked(false);
        kanjiReading_->setEnabled(false);
        kanjiReadingNote_->setText(setup_.analysers->unavailableReason());
        return;
    }
    // Loaded afresh on each pass, so corrections just saved by correctReading take part in the
    // reading below.
    const reading::CorrectionsLoad load
        = reading::loadCorrections(platform::toNativePath(chosenFilePath_));
    corrections_ = load.corrections;
    QStringList lines;
    QuietMessages quiet;
    romaji::readSourceLines({ chosenFilePath_, {}, true, 1, 401 }, quiet, lines);
    for (const QString &line : lines)
        kanjiPreview_.append(reading::readSentence(line, analyser, corrections_));
}

reading::SentenceLine PracticeFileDialog::previewWords(int line) const
{
    return line >= 1 && line <= kanjiPreview_.size() ? kanjiPreview_.at(line - 1)
                                                     : reading::SentenceLine();
}

// Stores a reading for a word of the chosen file, or drops the stored one if nothing is left after
// trimming and conversion to hiragana.
void PracticeFileDialog::correctReading(const QString &word, const QString &reading)
{
    if (chosenFilePath_.isEmpty() || word.isEmpty())
        return;
    // The change is made on a copy. If saving fails, corrections_ and the preview stay as they
    // were, in step with each other.
    reading::Corrections corrections = corrections_;
    const QString typed = reading::toHiraganaReading(reading.trimmed());
    if (typed.isEmpty())
        corrections.remove(word);
    else
        corrections.insert(word, typed);
    const QString native = platform::toNativePath(chosenFilePath_);
    const platform::FileStatus saved = reading::saveCorrections(native, corrections);
    if (!saved.ok()) {
        if (setup_.messages)
            setup_.messages->show({ QStringLiteral("よみがなの修正を保存できませんでした。\r%1\r%2")
                                          .arg(reading::correctionsPath(native),
                                              saved.reason.isEmpty() ? saved.detail : saved.reason),
                                      {}, platform::Buttons::Ok, platform::Icon::Exclamation },
                this);
        return;
    }
    // Reading the preview again loads the saved corrections and applies them to the shown lines.
    readKanjiPreview();
    showPreview();
}

// Offers one menu item for each word of the clicked line that has a reading to correct. With the
// rule off there are no analysed words and no menu opens.
void PracticeFileDialog::contextMenuOnLabel(int label, QPoint globalPos)
{
    const reading::SentenceLine words = previewWords(marking_.topLine() + label);
    if (words.isEmpty())
        return;
    QMenu menu(this);
    for (const reading::Word &word : words) {
        if (word.text.trimmed().isEmpty() || word.source == reading::Word::Source::Text)
            continue;
        const QString shown
            = word.reading.isEmpty() ? QStringLiteral("（よみなし）") : word.reading;
        // arg with two texts replaces both places in one pass, so a "%2" inside the word itself is
        // left alone.
        QAction *action
            = menu.addAction(QStringLiteral("「%1」のよみを直す（%2）").arg(word.text, shown));
        // The word is captured by value because the loop variable is gone when the item is chosen.
        connect(action, &QAction::triggered, this, [this, word] {
            const QString answer
                = setup_.askReading ? setup_.askReading(this, word.text, word.reading) : QString();
            // An empty answer, as when there is no asking function, changes nothing. An answer of
            // blanks does pass, and correctReading trims it.
            if (!answer.isEmpty())
                correctReading(word.text, answer);
        });
    }
    // exec returns when the menu has closed, so the menu can live on the stack. It is skipped when
    // no word qualified.
    if (!menu.isEmpty())
        menu.exec(globalPos);
}

} // namespace keyrova::courses
