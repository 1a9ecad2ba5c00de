/*
 * Shows the practice records as a text chart and lets the user pick columns, courses and members,
 * turn pages and change the character size. The state lives in graph_: a control first changes it
 * there, then showChart copies it back into all controls and renders the text again. Such copying
 * runs under signal blockers, or each box would trigger another redraw. The sources are held both
 * in setup_ and in graph_ and have to be renewed together. prepareToShow has to run before each
 * showing, because the constructor fills no chart.
 */
#include "records/graph_window.h"

#include "platform/basic.h"
#include "platform/font_names.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>
#include <cmath>

namespace keyrova::records {
namespace {

// At 15 twips to the pixel this is 591 by 342 pixels. It is the least size; buildControls enlarges
// it when the controls need more.
constexpr int WindowWidthTwips = 8865;
constexpr int WindowHeightTwips = 5130;
constexpr double DefaultChartPoints = 9;
constexpr int MeasurePixels = 12; // half-width characters 6 pixels = 90 twips
constexpr int ControlPixels = 13; // 9.75 point

// The bars and columns consist of characters, so they line up only in a fixed-pitch font. The
// style hint and the pitch flag steer the choice when the named family is not there.
QFont gothic()
{
    QFont font = platform::fontWithStandIn(platform::GothicFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// A number outside the list is allowed and gives the caption without a name.
QString captionOf(const QStringList &names, int userNo)
{
    const QString name = userNo >= 0 && userNo < names.size() ? names.at(userNo) : QString();
    return QStringLiteral("Keyrova    ") + name;
}

// Colours the bars so that they stand out at the small sizes fast typists get: the speed bar
// behind "|" in blue, the accuracy bar in green, the header in slate.
class BarHighlighter : public QSyntaxHighlighter {
public:
    explicit BarHighlighter(QTextDocument *document)
        : QSyntaxHighlighter(document)
    {
        header_.setForeground(QColor(0x44, 0x55, 0x77));
        header_.setFontWeight(QFont::Bold);
        speedBar_.setForeground(QColor(0x1f, 0x5f, 0xd0));
        speedBar_.setFontWeight(QFont::Bold);
        accuracyBar_.setForeground(QColor(0x1d, 0x9a, 0x4a));
        accuracyBar_.setFontWeight(QFont::Bold);
    }

protected:
    // Called for each line of the document. The last "|" counts, so one that occurs earlier in a
    // row does not shift the colours. In "ab ---|***" it is at 6: the three characters from 7 on
    // become the speed bar, and the run from 2 to 5, with its leading space, the accuracy bar. A
    // row without "|" keeps the plain text colour.
    void highlightBlock(const QString &text) override
    {
        const qsizetype bar = text.lastIndexOf(u'|');
        // The header is recognised by its position alone and is coloured whole, even if it
        // contains a "|".
        if (currentBlock().blockNumber() == 0) {
            setFormat(0, int(text.size()), header_);
            return;
        }
        if (bar < 0)
            return;
        setFormat(int(bar + 1), int(text.size() - bar - 1), speedBar_);
        // The accuracy bar is the run of dashes just before "|" (and its padding).
        qsizetype start = bar;
        while (start > 0 && (text.at(start - 1) == u'-' || text.at(start - 1) == u' '))
            --start;
        setFormat(int(start), int(bar - start), accuracyBar_);
    }

private:
    QTextCharFormat header_;
    QTextCharFormat speedBar_;
    QTextCharFormat accuracyBar_;
};

} // namespace

// Set in pixels, so the measured widths depend neither on the screen's resolution nor on the zoom.
// The visible chart uses chartFont, whose point size follows the scroll bar.
QFont GraphWindow::measureFont()
{
    QFont font = gothic();
    font.setPixelSize(MeasurePixels);
    return font;
}

QFont GraphWindow::chartFont(double pointSize)
{
    QFont font = gothic();
    font.setPointSizeF(pointSize);
    return font;
}

// Returns twips: ten half-width characters of 6 pixels are 60 pixels, or 900 twips. The metrics
// and the table of advances are created at the first call and shared by all windows without a
// lock, so this belongs in the GUI thread, after the application object exists.
double GraphWindow::measuredWidth(const QString &text)
{
    // The font is fixed-pitch without kerning, so a text is as wide as its characters; their
    // advances are measured once each (the chart fits thousands of columns per page).
    static const QFontMetricsF metrics(measureFont());
    static QHash<char16_t, double> advances;
    double pixels = 0;
    for (QChar c : text) {
        // Half of a surrogate pair has no width of its own. The sum so far is dropped and the
        // whole text measured in one go, without the table.
        if (c.isSurrogate())
            return metrics.horizontalAdvance(text) * platform::TwipsPerPixel;
        auto found = advances.constFind(c.unicode());
        if (found == advances.constEnd())
            found = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        pixels += *found;
    }
    return pixels * platform::TwipsPerPixel;
}

GraphWindow::GraphWindow(GraphWindowSetup setup, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
    , setup_(std::move(setup))
    , graph_(setup_.historyNativePath, setup_.sources)
{
    // A caller can supply its own measuring function. graph_ was constructed before this default
    // is filled in, so it has to be given the sources again.
    if (!setup_.sources.textWidth)
        setup_.sources.textWidth = &GraphWindow::measuredWidth;
    graph_.setSources(setup_.sources);
    // Must come before the loop below: setMemberName writes memberNames_ back over the names in
    // the sources, and an empty list would wipe them out.
    memberNames_ = setup_.sources.UserName;
    setObjectName(QStringLiteral("Graph"));
    buildControls();
    // Runs over the boxes and not over the names, so boxes without a name are hidden and the list
    // afterwards has an entry for every box.
    for (int i = 0; i < int(memberBoxes_.size()); ++i)
        setMemberName(i, i < memberNames_.size() ? memberNames_.at(i) : QString());
    namePrint_->setVisible(setup_.WindowsFamily != platform::WindowsFamily::Nt);
    syncControls();
}

// Creates the box and enters it under its column's value. syncControls goes through the whole
// array without a null test, so every column needs its box before that runs.
QCheckBox *GraphWindow::addColumnBox(
    const QString &name, const QString &caption, GraphColumn column)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::NoFocus);
    connect(box, &QCheckBox::toggled, this, [this, column](bool on) {
        // graph_ has to learn of the change before showChart, which sets the boxes from graph_'s
        // state; in the other order the click would be undone at once.
        graph_.setColumn(column, on);
        showChart();
    });
    columnBoxes_[std::size_t(column)] = box;
    return box;
}

void GraphWindow::buildControls()
{
    QFont controlFont = gothic();
    controlFont.setPixelSize(ControlPixels);
    setFont(controlFont);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    text2_ = new QPlainTextEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setReadOnly(true);
    text2_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text2_->setFocusPolicy(Qt::NoFocus); // the space bar always reaches Command1
    text2_->setFont(chartFont(DefaultChartPoints));
    text2_->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: #fbfcff; color: #10204a; border: 1px solid #9aa8c8; }"));
    // Belongs to the document given as its parent and is deleted with it, so no pointer is kept.
    new BarHighlighter(text2_->document());

    hScroll1_ = new QScrollBar(Qt::Horizontal, this);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    // Setting the range can move the value and emit valueChanged. It comes before the connection
    // because the handler needs command1_, which does not exist yet.
    hScroll1_->setRange(ZoomMinimum, ZoomMaximum);
    hScroll1_->setPageStep(1);
    hScroll1_->setFocusPolicy(Qt::NoFocus);
    hScroll1_->setToolTip(QStringLiteral("文字の大きさ"));
    connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int size) {
        applyZoom(size);
        // Reports the scroll bar's value and not the argument, since applyZoom can have set the
        // bar to the size the font really took.
        if (setup_.onFontChosen)
            setup_.onFontChosen(hScroll1_->value());
        focusCloseButton();
    });

    graphUp_ = new QPushButton(QStringLiteral("∧"), this);
    graphUp_->setObjectName(QStringLiteral("GraphUP"));
    graphDown_ = new QPushButton(QStringLiteral("∨"), this);
    graphDown_->setObjectName(QStringLiteral("GraphDown"));
    for (QPushButton *button : { graphUp_, graphDown_ }) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setFixedWidth(32);
    }
    graphUp_->setToolTip(QStringLiteral("新しい記録"));
    graphDown_->setToolTip(QStringLiteral("古い記録"));
    connect(graphUp_, &QPushButton::clicked, this, [this] {
        graph_.pageUp();
        showChart();
    });
    connect(graphDown_, &QPushButton::clicked, this, [this] {
        graph_.pageDown();
        showChart();
    });

    auto *columnsRow = new QHBoxLayout;
    columnsRow->addWidget(
        addColumnBox(QStringLiteral("YearAndDay"), QStringLiteral("年月 日"), GraphColumn::Date));
    columnsRow->addWidget(
        addColumnBox(QStringLiteral("Times"), QStringLiteral("時 間"), GraphColumn::Time));
    namePrint_
        = addColumnBox(QStringLiteral("NamePrint"), QStringLiteral("氏名表示"), GraphColumn::Name);
    columnsRow->addWidget(namePrint_);
    columnsRow->addWidget(addColumnBox(
        QStringLiteral("KanaOrAlph"), QStringLiteral("コースモードの表示"), GraphColumn::Mode));
    columnsRow->addWidget(addColumnBox(
        QStringLiteral("Coruce"), QStringLiteral("練習コース名"), GraphColumn::Course));
    columnsRow->addWidget(
        addColumnBox(QStringLiteral("Speed"), QStringLiteral("ｽﾋﾟｰﾄﾞ /分"), GraphColumn::Speed));
    columnsRow->addWidget(addColumnBox(
        QStringLiteral("SeikaiRitu"), QStringLiteral("正解率"), GraphColumn::Accuracy));
    columnsRow->addStretch();

    auto *selectionRow = new QHBoxLayout;
    limitNowCourse_ = new QCheckBox(QStringLiteral("現在のコースのみ"), this);
    limitNowCourse_->setObjectName(QStringLiteral("LimitNowCource"));
    limitNowCourse_->setFocusPolicy(Qt::NoFocus);
    connect(limitNowCourse_, &QCheckBox::toggled, this, [this](bool on) {
        graph_.setLimitCourse(on);
        showChart();
    });
    selectionRow->addWidget(limitNowCourse_);
    // One caption for each course set, indexed by the loop below; courseSetBoxes_ must not grow
    // beyond this list.
    const QString setCaptions[]
        = { QStringLiteral("Alphabet"), QStringLiteral("かなコース"), QStringLiteral("ﾛｰﾏ字ｺｰｽ") };
    for (int i = 0; i < int(courseSetBoxes_.size()); ++i) {
        auto *box = new QCheckBox(setCaptions[i], this);
        box->setObjectName(QStringLiteral("CoruceNo%1").arg(i));
        box->setFocusPolicy(Qt::NoFocus);
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            graph_.setCourseSetSelected(i, on);
            showChart();
        });
        courseSetBoxes_[std::size_t(i)] = box;
        selectionRow->addWidget(box);
    }
    selectionRow->addSpacing(16);
    for (int i = 0; i < int(memberBoxes_.size()); ++i) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("NameNo%1").arg(i));
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet(QStringLiteral("QCheckBox { color: #1a3a8a; }"));
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            graph_.setMemberSelected(i, on);
            showChart();
        });
        memberBoxes_[std::size_t(i)] = box;
        selectionRow->addWidget(box);
    }
    selectionRow->addStretch();

    command1_ = new QPushButton(QStringLiteral("スペースバーを押して下さい。"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    // Enter closes the window as well, not only the space bar named in the caption.
    command1_->setDefault(true);
    command1_->setMinimumHeight(28);
    connect(command1_, &QPushButton::clicked, this, &QDialog::accept);
    command2_ = new QPushButton(QStringLiteral("ヘルプ"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setFocusPolicy(Qt::NoFocus);
    command2_->setAutoDefault(false);
    command2_->setMinimumHeight(28);
    connect(command2_, &QPushButton::clicked, this, [this] {
        if (setup_.onHelp)
            setup_.onHelp();
        focusCloseButton();
    });
    auto *buttonsRow = new QHBoxLayout;
    buttonsRow->addWidget(command1_, 1);
    buttonsRow->addWidget(command2_);

    // Three rows: the zoom row is row 0 and the chart spans rows 1 and 2. In the second column the
    // upper button starts beside the zoom row and the lower one sits at the chart's bottom edge.
    // Row 1 takes the spare height.
    auto *chartGrid = new QGridLayout;
    chartGrid->setHorizontalSpacing(4);
    chartGrid->setVerticalSpacing(2);
    auto *zoomRow = new QHBoxLayout;
    auto *zoomCaption = new QLabel(QStringLiteral("文字の大きさ"), this);
    zoomCaption->setStyleSheet(QStringLiteral("QLabel { color: #445577; }"));
    zoomRow->addWidget(zoomCaption);
    zoomRow->addWidget(hScroll1_, 1);
    chartGrid->addLayout(zoomRow, 0, 0);
    chartGrid->addWidget(graphUp_, 0, 1, 2, 1, Qt::AlignTop);
    chartGrid->addWidget(text2_, 1, 0, 2, 1);
    chartGrid->addWidget(graphDown_, 2, 1, Qt::AlignBottom);
    chartGrid->setRowStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    layout->addLayout(chartGrid, 1);
    layout->addLayout(columnsRow);
    layout->addLayout(selectionRow);
    layout->addLayout(buttonsRow);

    const QSize designed(
        platform::twipsToPixels(WindowWidthTwips), platform::twipsToPixels(WindowHeightTwips));
    // Takes the larger value in each direction: a needed minimum of 700 by 300 pixels would give
    // 700 by 342. The layouts must be complete by now, or the minimum comes out too small.
    setFixedSize(designed.expandedTo(layout->totalMinimumSize()));
}

// A number without a box is ignored. An empty name hides the box but leaves the member's selection
// in graph_ alone. The chart is not drawn again here; the new name appears with the next
// showChart.
void GraphWindow::setMemberName(int memberNo, const QString &name)
{
    if (memberNo < 0 || memberNo >= int(memberBoxes_.size()))
        return;
    // Pads with empty names so that the assignment below has a place even when the list was
    // shorter.
    while (memberNames_.size() <= memberNo)
        memberNames_.append(QString());
    memberNames_[memberNo] = name;
    GraphSources sources = setup_.sources;
    sources.UserName = memberNames_;
    setup_.sources = sources;
    graph_.setSources(sources);
    QCheckBox *box = memberBoxes_[std::size_t(memberNo)];
    box->setText(name);
    box->setVisible(!name.isEmpty());
}

// Only passes the list on; a chart already on the screen stays until the next showChart.
void GraphWindow::setFileNameList(const QString &fileNameList)
{
    setup_.sources.FileNameList = fileNameList;
    graph_.setSources(setup_.sources);
}

// activate comes before the controls, the zoom and the chart, because all three read what it has
// set up in graph_. The zoom is applied directly and with the signal blocked, so opening the
// window does not call onFontChosen.
void GraphWindow::prepareToShow(const GraphShowing &showing)
{
    setWindowTitle(captionOf(memberNames_, showing.UserNo));
    namePrint_->setVisible(setup_.WindowsFamily != platform::WindowsFamily::Nt);
    graph_.activate(showing);
    syncControls();
    applyZoom(graph_.fontSize());
    showChart();
}

// Copies graph_'s state into the controls, never the other way. The loops use array positions as
// column, course set and member numbers, so the boxes must be stored under those numbers. Each
// blocker ends with its round of the loop, and the box then reports clicks again.
void GraphWindow::syncControls()
{
    for (int i = 0; i < int(columnBoxes_.size()); ++i) {
        const QSignalBlocker block(columnBoxes_[std::size_t(i)]);
        columnBoxes_[std::size_t(i)]->setChecked(graph_.column(GraphColumn(i)));
    }
    const GraphSelection &selection = graph_.selection();
    for (int i = 0; i < int(courseSetBoxes_.size()); ++i) {
        const QSignalBlocker block(courseSetBoxes_[std::size_t(i)]);
        courseSetBoxes_[std::size_t(i)]->setChecked(selection.GraphSetSel[std::size_t(i)]);
    }
    for (int i = 0; i < int(memberBoxes_.size()); ++i) {
        const QSignalBlocker block(memberBoxes_[std::size_t(i)]);
        memberBoxes_[std::size_t(i)]->setChecked(selection.GraphUserSel[std::size_t(i)]);
    }
    const QSignalBlocker block(limitNowCourse_);
    limitNowCourse_->setChecked(selection.GraphLimitCourse);
    graphUp_->setEnabled(graph_.pageUpEnabled());
}

void GraphWindow::showChart()
{
    syncControls();
    QString text = graph_.chartText();
    // The text edit starts a new block at each "\n", and the highlighter works block by block; the
    // chart's own line end is therefore replaced first.
    text.replace(GraphLineEnd, QStringLiteral("\n"));
    text2_->setPlainText(text);
    focusCloseButton();
}

// Sizes outside the range are drawn to the nearest end, so a stored size can be passed in as it
// is.
void GraphWindow::applyZoom(int size)
{
    size = std::clamp(size, ZoomMinimum, ZoomMaximum);
    text2_->setFont(chartFont(size));
    const QSignalBlocker block(hScroll1_);
    // The bar follows the font actually set, rounded half to even: 10.5 gives 10 and 11.5 gives
    // 12. Unblocked, a changed value would come back here through valueChanged.
    hScroll1_->setValue(int(platform::roundHalfEven(text2_->font().pointSizeF())));
}

// Called after every redraw, zoom and help request, so that the next space bar press goes to the
// closing button.
void GraphWindow::focusCloseButton()
{
    command1_->setFocus(Qt::OtherFocusReason);
}

void GraphWindow::keyPressEvent(QKeyEvent *event)
{
    // Whatever holds the focus, the space bar closes the window.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        command1_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Lines are separated by "\n" here, not by GraphLineEnd, because showChart has replaced it.
QString GraphWindow::shownText() const
{
    return text2_->toPlainText();
}

// The font's own size, which can have a fraction that the scroll bar's value does not show.
double GraphWindow::chartPointSize() const
{
    return text2_->font().pointSizeF();
}

} // namespace keyrova::records
