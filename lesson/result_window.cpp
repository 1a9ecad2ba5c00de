/*
 * Builds and runs the dialog that announces a speed, made of six labels stacked in one layout. The
 * constructor creates the labels with their fixed texts, present() fills in the rest before the
 * dialog is opened, and a key press closes it. No speed is stored for the colours: applyColours()
 * reads the number back out of the speed label, so that text must begin with the speed. It runs at
 * construction, after each present() and again whenever the window becomes active.
 */
#include "lesson/result_window.h"

#include "platform/basic.h"
#include "platform/font_names.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace keyrova::lesson {

namespace {

const QString Caption = QStringLiteral("成  績  発  表");
const QString Label1Text = QStringLiteral("自己記録更新 ");
const QString Label3Text = QStringLiteral("スペースバー 又は Ｅｎｔｅｒキーを押してください。");
const QString CourseRecordText = QStringLiteral("新記録達成おめでとう");
const QString &FontFamily = platform::ProportionalGothicStandIn;

// The label belongs to its parent, which deletes it, so the form's pointers need no clean-up.
QLabel *makeLabel(QWidget *parent, const QString &name, int points, bool bold,
    Qt::Alignment alignment, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(FontFamily);
    font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

// A plain label lets its parent's background show through; without the auto-fill flag the palette
// colour set here would not appear behind it.
void fillBackground(QWidget *widget, std::uint32_t bgr)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, platform::fromBgr(bgr));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

ResultForm::ResultForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , label1_(makeLabel(
          this, QStringLiteral("Label1"), 14, true, Qt::AlignLeft | Qt::AlignVCenter, Label1Text))
    , label2_(makeLabel(this, QStringLiteral("Label2"), 30, true, Qt::AlignCenter))
    , label3_(makeLabel(this, QStringLiteral("Label3"), 10, false, Qt::AlignCenter, Label3Text))
    , label4_(
          makeLabel(this, QStringLiteral("Label4"), 14, false, Qt::AlignRight | Qt::AlignVCenter))
    , courseRecordLabel_(makeLabel(
          this, QStringLiteral("LabelCoruseRecoard"), 16, true, Qt::AlignCenter, CourseRecordText))
    , figuresLabel_(makeLabel(this, QStringLiteral("PassFigures"), 11, true, Qt::AlignCenter))
{
    setObjectName(QStringLiteral("Resultform"));
    setWindowTitle(Caption);
    setModal(true);
    // A dialog with a parent stays out of the task bar.
    setFixedSize(platform::twipsToPixels(WidthTwips), platform::twipsToPixels(HeightTwips));
    courseRecordLabel_->setContentsMargins(12, 4, 12, 4);
    courseRecordLabel_->hide();

    auto *gainRow = new QHBoxLayout;
    gainRow->addStretch();
    gainRow->addWidget(label4_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->addWidget(label1_);
    // The speed takes the spare height.
    layout->addWidget(label2_, 1);
    layout->addLayout(gainRow);
    layout->addWidget(courseRecordLabel_, 0, Qt::AlignHCenter);
    layout->addWidget(label3_);
    layout->addWidget(figuresLabel_); // under the texts, so none of them moves
    figuresLabel_->hide();
    // The speed label is still empty, which reads as 0, so the form starts in the grey of speeds
    // below 100.
    applyColours();
}

void ResultForm::present(const ResultTexts &texts)
{
    label2_->setText(texts.speed);
    label4_->setText(texts.gain);
    courseRecordLabel_->setVisible(texts.courseRecord);
    figuresLabel_->setText(texts.figures);
    figuresLabel_->setVisible(!texts.figures.isEmpty());
    // Must follow the new speed text, from which the colours are taken: a text starting with 253.4
    // gives the band from 250.
    applyColours();
}

void ResultForm::applyColours()
{
    const ResultColours colours = resultColours(leadingNumber(label2_->text()));
    fillBackground(this, colours.windowBgr);
    fillBackground(courseRecordLabel_, colours.courseRecordBgr);
}

void ResultForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // listed.
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape: // a dialog's Esc would close it; only the space bar and Enter do
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool ResultForm::event(QEvent *event)
{
    // The signal goes out before QDialog handles the event, which is still passed on for the base
    // class's own work.
    if (event->type() == QEvent::WindowActivate) {
        applyColours();
        emit activated();
    }
    return QDialog::event(event);
}

} // namespace keyrova::lesson
