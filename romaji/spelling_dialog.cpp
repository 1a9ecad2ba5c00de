/*
 * Lets the learner pick a spelling per kana and keeps two lists and two options in step with the
 * table. A click reaches the dialog through a signal or the event filter, goes to the editor,
 * which changes the shared settings, and the dialog then reads the new state back into its
 * controls. A kana has to be selected before a spelling can be chosen, since the editor applies a
 * choice to its selected row. While the dialog itself moves or refills the lists, filling_ keeps
 * their signals from being taken as clicks. Each way of closing records an outcome before the
 * dialog ends.
 */
#include "romaji/spelling_dialog.h"

#include "platform/basic.h"
#include "platform/font_names.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace keyrova::romaji {

// ---------------------------------------------------------------------------------------
// RomajiSpellingEditor

RomajiSpellingEditor::RomajiSpellingEditor(
    RomajiSettings &settings, RomajiSettingsLocation location, int member)
    : settings_(settings)
    , location_(std::move(location))
    , member_(member)
    , openingSpellings_(settings.table().snapshotSpellings())
{
}

QStringList RomajiSpellingEditor::selectRow(int row)
{
    // A row outside 1..210 becomes 0, meaning no selection; the choices are then empty and
    // chooseSpelling() refuses.
    selectedRow_ = (row >= FirstListedRow && row <= LastListedRow) ? row : 0;
    return selectedChoices();
}

QStringList RomajiSpellingEditor::selectedChoices() const
{
    return selectedRow_ ? table().choices(selectedRow_) : QStringList();
}

// Turns the table's 1-based choice into a list index: choice 2 gives 1, and 0 for a spelling not
// among the choices gives -1, the same answer as for no selection.
int RomajiSpellingEditor::shownChoiceIndex() const
{
    return selectedRow_ ? table().shownChoice(selectedRow_) - 1 : -1;
}

bool RomajiSpellingEditor::changedFromStandard(int row) const
{
    return table().shownSpelling(row) != table().romajiChoice(row, 1);
}

bool RomajiSpellingEditor::chooseSpelling(int choiceIndex)
{
    // List indexes start at 0 and choices at 1, so index 0 asks for the standard spelling. The
    // table rejects a choice the row lacks, and nothing has changed by then.
    if (!selectedRow_ || !settings_.table().chooseSpelling(selectedRow_, choiceIndex + 1))
        return false;
    ownTsuCaptionSpaced_ = true;
    return true;
}

// Choosing the own spelling also drops the blank before で in the caption, so "ltu" reads "常に
// ltuで入力する". The next successful chooseSpelling() for any row brings the blank back; choosing
// doubling leaves it as it was.
void RomajiSpellingEditor::chooseTsuDoubling(bool doubleConsonant)
{
    settings_.setTsuDoubleConsonant(member_, doubleConsonant);
    if (!doubleConsonant)
        ownTsuCaptionSpaced_ = false;
}

QString RomajiSpellingEditor::ownTsuCaption() const
{
    // The caption always names the spelling of っ itself, whichever row was chosen last.
    return QStringLiteral("常に ") + table().shownSpelling(kana_no::OwnTsu)
        + (ownTsuCaptionSpaced_ ? QStringLiteral(" で入力する") : QStringLiteral("で入力する"));
}

void RomajiSpellingEditor::resetAllToStandard()
{
    settings_.table().resetToStandard();
}

void RomajiSpellingEditor::cancelAll()
{
    // The snapshot dates from the constructor and is not renewed, so this also undoes a reset to
    // standard made in between.
    settings_.table().restoreSpellings(openingSpellings_);
}

platform::FileStatus RomajiSpellingEditor::saveSettings() const
{
    return settings_.saveRomajiSettings(location_, member_);
}

QString RomajiSpellingEditor::menuReturnPath(
    bool fromRomajiBasicMenu, const QString &menuReturnKeys)
{
    return fromRomajiBasicMenu ? QStringLiteral("%R{down}{enter}") : menuReturnKeys;
}

// ---------------------------------------------------------------------------------------
// The dialog

namespace {

// The colour values hold blue in the highest byte and red in the lowest: 0xC0FFFF is full red,
// full green and C0 of blue.
const QColor Background = platform::fromBgr(0xC0FFFF); // light yellow
const QColor NameBackground = platform::fromBgr(0x00FFFF); // yellow
const QColor NameText = platform::fromBgr(0x800000); // dark blue
const QColor InactiveCaption = platform::fromBgr(0x808080);
const QColor ChangedSpelling = platform::fromBgr(0x0000C0); // dark red
const QColor ChoosableSpelling = platform::fromBgr(0x800000);
const QColor OnlySpelling = platform::fromBgr(0x808080);

// The kana itself is the item's ordinary display text; these roles carry what KanaItemDelegate
// needs besides it, so painting does not ask the table.
constexpr int SpellingRole = Qt::UserRole;
constexpr int ChangedRole = Qt::UserRole + 1;
constexpr int ChoiceCountRole = Qt::UserRole + 2;
constexpr int GroupStartRole = Qt::UserRole + 3;

// A twip is 1/1440 inch. At 96 dots per inch 15 twips make one pixel, so 3975 twips come to 265
// pixels.
int px(int twips)
{
    return platform::twipsToPixels(twips);
}

QFont gothic(double points, bool bold = false)
{
    QFont font = platform::fontWithStandIn(platform::ProportionalGothicFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The first rows of the voiced kana, the small kana and the combinations: a thin line above
// them separates the groups of the list.
bool startsGroup(int row)
{
    return row == 47 || row == 72 || row == kana_no::FirstPair;
}

// One kana of List1: the kana on the left, the spelling in force on the right. A spelling
// the learner changed is drawn bold in red, one that may be changed in blue, and the only
// spelling of a kana in grey.
class KanaItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        // Fills the copy from the item, text included, so the text has to be cleared after this
        // call. The style then draws the background and selection without writing the kana a
        // second time.
        initStyleOption(&plain, index);
        plain.text.clear(); // the texts are drawn below, in two fonts
        QStyle *style = plain.widget ? plain.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);

        // The view uses the same painter for its other items, so the font and pen set here are
        // undone by restore() at the end.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QRect area = option.rect.adjusted(6, 0, -6, 0);
        painter->setFont(gothic(12));
        painter->setPen(selected ? option.palette.highlightedText().color() : Qt::black);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());

        const bool changed = index.data(ChangedRole).toBool();
        painter->setFont(gothic(10, changed));
        // Later tests override earlier ones: the number of choices picks blue or grey, a changed
        // spelling turns that red, and selection replaces them all with the highlight's text
        // colour. A kana with two choices showing its second is therefore red and bold, or
        // highlight-coloured and bold when selected.
        QColor spellingColour
            = index.data(ChoiceCountRole).toInt() > 1 ? ChoosableSpelling : OnlySpelling;
        if (changed)
            spellingColour = ChangedSpelling;
        painter->setPen(selected ? option.palette.highlightedText().color() : spellingColour);
        painter->drawText(
            area, Qt::AlignRight | Qt::AlignVCenter, index.data(SpellingRole).toString());

        if (index.data(GroupStartRole).toBool()) {
            // The line runs along the top edge of the whole item, not the inset text area, so it
            // spans the list without a gap.
            painter->setPen(QPen(InactiveCaption, 1));
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // 22 pixels is a minimum; a style or font that needs more height still gets it.
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return { base.width(), std::max(base.height(), 22) };
    }
};

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

} // namespace

RomajiSpellingDialog::RomajiSpellingDialog(RomajiSettings &settings,
    const RomajiSettingsLocation &location, int member, const QString &memberName,
    platform::MessageBoxes &messages, std::function<void()> onHelp, QWidget *parent)
    : QDialog(parent)
    , editor_(settings, location, member)
    , messages_(messages)
    , onHelp_(std::move(onHelp))
{
    setObjectName(QStringLiteral("RomajiKanaTebleChenge"));
    setWindowTitle(QStringLiteral("ローマ字／かな対応表変更"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Background);
    setPalette(pal);
    setFont(gothic(9));
    // 3975 x 5100 twips with the title bar; the client area is the rest.
    setFixedSize(px(3975), px(5100) - 30);

    // The order matters: the controls must exist before the list is filled, and the last call
    // hides the っ options because no row is selected yet.
    buildControls(memberName);
    fillKanaList();
    showTsuOptions();
}

void RomajiSpellingDialog::buildControls(const QString &memberName)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(5);

    auto *menuBar = new QMenuBar(this);
    QAction *help = menuBar->addAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    help->setObjectName(QStringLiteral("help"));
    connect(help, &QAction::triggered, this, [this] {
        // The help callback may be empty, and calling an empty std::function throws.
        if (onHelp_)
            onHelp_();
    });
    layout->setMenuBar(menuBar);

    auto *nameRow = new QHBoxLayout;
    auto *label2 = new QLabel(QStringLiteral("お名前"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label1 = new QLabel(memberName, this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(gothic(10, true));
    label1->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; "
                                         "padding: 1px 6px; }")
                              .arg(NameBackground.name(), NameText.name()));
    nameRow->addWidget(label2);
    nameRow->addWidget(label1, 1);
    layout->addLayout(nameRow);

    auto *lists = new QHBoxLayout;
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    // setItemDelegate() does not take ownership, so the delegate is given the list as its parent
    // and is deleted with it.
    list1_->setItemDelegate(new KanaItemDelegate(list1_));
    // Lets the view measure one item and use that size for all of them, which fits because the
    // delegate gives the rows the same font and minimum height.
    list1_->setUniformItemSizes(true);
    list2_ = new QListWidget(this);
    list2_->setObjectName(QStringLiteral("List2"));
    list2_->setFont(gothic(16, true));
    lists->addWidget(list1_, 1);
    lists->addWidget(list2_, 1);
    layout->addLayout(lists, 1);

    auto *options = new QGridLayout;
    options->setHorizontalSpacing(2);
    options->setVerticalSpacing(2);
    // Both radio buttons have the dialog as parent and belong to no other group, so Qt makes them
    // exclude each other.
    doublingOption_ = new QRadioButton(this);
    doublingOption_->setObjectName(QStringLiteral("Option1_0"));
    ownSpellingOption_ = new QRadioButton(this);
    ownSpellingOption_->setObjectName(QStringLiteral("Option1_1"));
    label3_ = new QLabel(QStringLiteral("「っ」は、子音を重ねる。"), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label4_ = new QLabel(this);
    label4_->setObjectName(QStringLiteral("Label4"));
    // A QLabel has no clicked signal; eventFilter() turns mouse releases on the two captions into
    // choices.
    label3_->installEventFilter(this);
    label4_->installEventFilter(this);
    options->addWidget(doublingOption_, 0, 0);
    options->addWidget(label3_, 0, 1);
    options->addWidget(ownSpellingOption_, 1, 0);
    options->addWidget(label4_, 1, 1);
    options->setColumnStretch(1, 1);
    layout->addLayout(options);

    auto *command1 = new QPushButton(QStringLiteral("設 定 完 了"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setToolTip(QStringLiteral("設定した綴りで練習することが出来るようになります。"));
    command1->setFont(gothic(10, true));
    command1->setMinimumHeight(30);
    auto *command2 = new QPushButton(QStringLiteral("全てを標準に戻す"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setToolTip(QStringLiteral("Keyrovaで設定してる初期の綴りに戻します。"));
    auto *command3 = new QPushButton(QStringLiteral("ＡＬＬ キャンセル"), this);
    command3->setObjectName(QStringLiteral("Command3"));
    command3->setToolTip(QStringLiteral("選択したすべての綴りを選択前の状態に戻します。"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
    // list could then save or cancel.
    for (QPushButton *button : { command1, command2, command3 })
        button->setAutoDefault(false);
    layout->addWidget(command1);
    auto *lowerButtons = new QHBoxLayout;
    lowerButtons->addWidget(command2);
    lowerButtons->addWidget(command3);
    layout->addLayout(lowerButtons);

    connect(list1_, &QListWidget::currentRowChanged, this, [this](int index) {
        // The signal also comes from changes made by the dialog's own code, which filling_ masks,
        // and with -1 when no row is current.
        if (!filling_ && index >= 0)
            selectKana(index);
    });
    connect(list2_, &QListWidget::currentRowChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            chooseSpelling(index);
    });
    // clicked is used because setChecked() does not emit it; showTsuOptions() can therefore set
    // both buttons without coming back here.
    connect(doublingOption_, &QRadioButton::clicked, this, [this] { chooseTsuDoubling(true); });
    connect(ownSpellingOption_, &QRadioButton::clicked, this, [this] { chooseTsuDoubling(false); });
    connect(command1, &QPushButton::clicked, this, &RomajiSpellingDialog::finishClicked);
    connect(command2, &QPushButton::clicked, this, &RomajiSpellingDialog::resetClicked);
    connect(command3, &QPushButton::clicked, this, &RomajiSpellingDialog::cancelAllClicked);
}

void RomajiSpellingDialog::fillKanaList()
{
    filling_ = true;
    list1_->clear();
    for (int row = RomajiSpellingEditor::FirstListedRow; row <= RomajiSpellingEditor::LastListedRow;
         ++row) {
        // Constructing the item with the list as parent appends it at once. refreshKanaItem()
        // depends on that, as it finds the item by position: row 1 is item 0.
        auto *item = new QListWidgetItem(editor_.table().kanaChr(row), list1_);
        item->setData(ChoiceCountRole, int(editor_.table().choices(row).size()));
        item->setData(GroupStartRole, startsGroup(row));
        item->setToolTip(editor_.table().choices(row).join(QStringLiteral(" / ")));
        refreshKanaItem(row);
    }
    // No kana is chosen before the learner chooses one: without a current row set here, the
    // list would make its first kana current when it first gets the focus, which lists its
    // spellings as a click does.
    list1_->setCurrentIndex(QModelIndex());
    filling_ = false;
}

void RomajiSpellingDialog::refreshKanaItem(int row)
{
    QListWidgetItem *item = list1_->item(row - 1);
    if (!item)
        return;
    item->setData(SpellingRole, editor_.table().shownSpelling(row));
    item->setData(ChangedRole, editor_.changedFromStandard(row));
}

void RomajiSpellingDialog::refreshAllKanaItems()
{
    for (int row = RomajiSpellingEditor::FirstListedRow; row <= RomajiSpellingEditor::LastListedRow;
         ++row)
        refreshKanaItem(row);
}

// Reached from the list's signal and also by direct call. In the first case the row is already
// current; in the second the list is moved here with filling_ set, or its signal would run this
// method again.
void RomajiSpellingDialog::selectKana(int listIndex)
{
    editor_.selectRow(RomajiSpellingEditor::rowOfListIndex(listIndex));
    if (list1_->currentRow() != listIndex) {
        filling_ = true;
        list1_->setCurrentRow(listIndex);
        filling_ = false;
    }
    // The editor's selection has to be set by now, as both calls read their contents from it.
    showChoices();
    showTsuOptions();
}

void RomajiSpellingDialog::showChoices()
{
    // Without the flag, marking the spelling in force would arrive in the dialog's
    // chooseSpelling() as a click. It would choose the same spelling again, but also put back the
    // caption blank that the own-spelling option had removed.
    filling_ = true;
    list2_->clear();
    list2_->addItems(editor_.selectedChoices());
    const int shown = editor_.shownChoiceIndex();
    if (shown >= 0)
        list2_->setCurrentRow(shown);
    filling_ = false;
    // With the spelling in force among the choices, the arrow keys now move between them.
    if (shown >= 0 && isVisible())
        list2_->setFocus();
}

void RomajiSpellingDialog::chooseSpelling(int choiceIndex)
{
    // A refused choice leaves the lists and captions untouched, so they keep showing what the
    // table holds.
    if (!editor_.chooseSpelling(choiceIndex))
        return;
    if (list2_->currentRow() != choiceIndex) {
        filling_ = true;
        list2_->setCurrentRow(choiceIndex);
        filling_ = false;
    }
    // One choice changes one row, so a single item is refreshed. The options follow because the
    // second caption quotes the spelling of っ, which may be the one just changed.
    refreshKanaItem(editor_.selectedRow());
    showTsuOptions();
}

void RomajiSpellingDialog::chooseTsuDoubling(bool doubleConsonant)
{
    editor_.chooseTsuDoubling(doubleConsonant);
    showTsuOptions();
}

void RomajiSpellingDialog::showTsuOptions()
{
    const bool visible = editor_.tsuOptionsVisible();
    for (QWidget *control : { (QWidget *)doublingOption_, (QWidget *)ownSpellingOption_,
             (QWidget *)label3_, (QWidget *)label4_ })
        control->setVisible(visible);
    // The lists give up their room to the options and take it back; the chosen kana stays
    // in sight.
    if (list1_->currentItem())
        QTimer::singleShot(0, list1_, [list = list1_] {
            // This runs when control is back in the event loop, so the scrolling can use the
            // list's new height instead of the old one. The current item is tested again because
            // it may have gone in the meantime. With list1_ as context, the call is dropped if the
            // list is destroyed first.
            if (list->currentItem())
                list->scrollToItem(list->currentItem());
        });
    const bool doubling = editor_.doublingCaptionActive();
    // Qt ignores unchecking the checked button of an exclusive pair. When the own spelling is to
    // be marked, this call may therefore do nothing, and checking the other button on the next
    // line is what clears this one.
    doublingOption_->setChecked(doubling);
    ownSpellingOption_->setChecked(!doubling);
    label4_->setText(editor_.ownTsuCaption());
    setTextColour(label3_, doubling ? Qt::black : InactiveCaption);
    setTextColour(label4_, doubling ? InactiveCaption : Qt::black);
}

void RomajiSpellingDialog::finishClicked()
{
    const platform::FileStatus status = editor_.saveSettings();
    if (status.ok()) {
        // Set before accept() so that the caller finds the result once exec() returns.
        outcome_ = Outcome::Saved;
        QDialog::accept();
        return;
    }
    messages_.show(
        { saveFailureMessage(status), QString(), platform::Buttons::Ok, platform::Icon::None },
        this);
    outcome_ = Outcome::SaveFailed;
    // The base version is called by name because the dialog's own reject() would overwrite the
    // outcome with ClosedUnsaved. The changed spellings stay in the table, as nothing on this path
    // restores them.
    QDialog::reject();
}

void RomajiSpellingDialog::resetClicked()
{
    editor_.resetAllToStandard();
    refreshAllKanaItems();
    list1_->viewport()->update();
    // The selected kana may have shown another choice: with its second spelling in force, the mark
    // moves from index 1 to 0. With no kana selected, the list stays empty and the focus does not
    // move.
    showChoices();
    showTsuOptions();
}

void RomajiSpellingDialog::cancelAllClicked()
{
    // The spellings are restored before the items are refreshed, as the refresh reads them from
    // the table.
    editor_.cancelAll();
    refreshAllKanaItems();
    outcome_ = Outcome::CancelledAll;
    // As after a failed save, the qualified call keeps the outcome just set.
    QDialog::reject();
}

// Overrides the virtual slot that QDialog itself calls on closing, so this outcome marks an exit
// that went through none of the dialog's buttons.
void RomajiSpellingDialog::reject()
{
    // The close box and Esc keep the changed spellings in memory without writing them.
    outcome_ = Outcome::ClosedUnsaved;
    QDialog::reject();
}

bool RomajiSpellingDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A click on an option's caption chooses that option.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Takes the same path as a click on the radio button, so the setting, the marks and the
        // caption colours change together.
        if (watched == label3_)
            chooseTsuDoubling(true);
        else if (watched == label4_)
            chooseTsuDoubling(false);
    }
    // The event is handed on after the choice, so the filter does not swallow the release itself.
    return QDialog::eventFilter(watched, event);
}

} // namespace keyrova::romaji
