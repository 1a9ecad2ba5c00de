/*
 * Builds the romaji menu window, runs it modally and turns its widget events into calls on
 * IntroMenu, whose answers come back through the IntroMenuView methods to be drawn. run clears the
 * previous result, activates the menu and blocks in exec; a button click ends in finish and a
 * closed window in reject, and both tell IntroMenu before the dialog ends. The menu object is held
 * by reference and must outlive the window; it carries the last chosen course from one run to the
 * next.
 */
#include "guidance/romaji_basic_menu.h"

#include "keyboard/builtin_pictures.h"
#include "platform/basic.h"
#include "platform/font_names.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace keyrova::builtin {
// Generated at build time by tools/guidance/pictures.cpp.
BuiltInPictureSet guidancePictures();
} // namespace keyrova::builtin

namespace keyrova::guidance {

namespace {

const QString &MenuFont = platform::ProportionalGothicFont;
constexpr int ButtonWidth = 78;
constexpr int ButtonHeight = 26;
constexpr int ButtonsPerRow = 7;
constexpr int FirstRowTop = 66;
constexpr int RowPitch = 42;
constexpr int SpaceKey = Qt::Key_Space;

const QString HintRecommended = QStringLiteral(
    "「おすすめコース」によらずに、ご自分でコースをクリックして選択することもできます。");
const QString HintChoose = QStringLiteral(
    "         ご希望のコースボタンをクリックすると、そのコースの練習が始まります。");

QLabel *makeLabel(QWidget *parent, const QString &text, const QString &style, QFont font)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(style);
    label->setFont(font);
    return label;
}

QFont menuFont(int points, bool bold = false, bool italic = false)
{
    QFont font(MenuFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The largest size up to 9 pt at which the caption fits its button.
QFont fittingFont(const QString &caption, int width)
{
    // Tries 9, 8.5 and so on down to 6.5 points, keeping 6 pixels free, so a 78-pixel button takes
    // 72 pixels of text. The 6-point fallback is returned without measuring, so a very long
    // caption can still be cut off.
    for (double points = 9; points > 6; points -= 0.5) {
        QFont font(MenuFont);
        font.setPointSizeF(points);
        if (QFontMetrics(font).horizontalAdvance(caption) <= width - 6)
            return font;
    }
    return menuFont(6);
}

} // namespace

QPixmap guidancePicture(const QString &name, qreal devicePixelRatio)
{
    // The set keeps the pixmap under name and ratio, so repeated calls are cheap. A ratio of 1.25
    // already takes the ratio 2 picture, and an unknown name gives a null pixmap.
    return builtin::guidancePictures().pixmap(
        QStringLiteral("guidance/") + name, pictureRatioFor(devicePixelRatio));
}

RomajiBasicMenu::RomajiBasicMenu(
    IntroMenu &menu, std::function<void(int x, int y)> setPointer, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , menu_(menu)
    , setPointer_(std::move(setPointer))
{
    setObjectName(QStringLiteral("RomajiBasicMenu"));
    setWindowTitle(QStringLiteral("ローマ字\u3000基本\u3000メニュー"));
    setStyleSheet(QStringLiteral("QDialog { background-color: #008000; }"));
    setFixedSize(platform::twipsToPixels(8865), platform::twipsToPixels(3855));

    auto *title = makeLabel(this, QStringLiteral("ローマ字\u3000入門\u3000メニュー"),
        QStringLiteral("color: white;"), menuFont(16, true, true));
    title->setObjectName(QStringLiteral("Label4"));
    title->setGeometry(12, 4, 300, 30);
    auto *spaceHint = makeLabel(this, QStringLiteral("スペースバーを打つと練習が始まります。"),
        QStringLiteral("color: white;"), menuFont(12, true, true));
    spaceHint->setObjectName(QStringLiteral("Label3"));
    spaceHint->setGeometry(250, 8, 340, 24);

    shape1_ = new QWidget(this);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    // The frame reaches past its button, so clicks on it must pass through to what lies beneath.
    shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape1_->setAttribute(Qt::WA_StyledBackground);
    shape1_->hide();

    buildButtons();

    label1_ = makeLabel(this, QStringLiteral("おすすめコース"), QStringLiteral("color: white;"),
        menuFont(10, true, true));
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label1_->hide();
    label2_ = makeLabel(this, QString(), QStringLiteral("color: #80FF80;"), menuFont(9));
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(8, 232, 580, 18);

    check1_ = new QCheckBox(QStringLiteral("ローマ字を表示する"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setStyleSheet(QStringLiteral("color: white;"));
    check1_->setFont(menuFont(9));
    check1_->setGeometry(440, FirstRowTop + 3 * RowPitch + 2, 150, 22);
    // A click on the check box may take the focus; it goes back to the current course so that the
    // space bar starts the course instead of toggling the box. The clicked signal stays silent
    // when run sets the box by code.
    connect(check1_, &QCheckBox::clicked, this, [this] { focusButton(menu_.courseNo()); });

    blinkTimer_.setInterval(BlinkIntervalMs);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] { menu_.tick(*this); });
}

void RomajiBasicMenu::buildButtons()
{
    const auto &table = introButtons();
    for (int i = 0; i < IntroButtonCount; ++i) {
        auto *button = new QPushButton(table[std::size_t(i)].caption, this);
        button->setObjectName(QStringLiteral("Command%1").arg(i));
        button->setToolTip(table[std::size_t(i)].toolTip);
        // Push buttons in a dialog are auto-default at first, which lets Enter press them.
        button->setAutoDefault(false);
        // Button 9 falls in row 1, column 2, at x = 8 + 2 * 82 = 172 and y = 66 + 42 = 108. Button
        // 20 would come last in row 2, but its long caption gets a wide place of its own in the
        // row below, at y = 192.
        const int row = i / ButtonsPerRow;
        const int column = i % ButtonsPerRow;
        if (i == MenuBarButton)
            button->setGeometry(8, FirstRowTop + 3 * RowPitch, 240, ButtonHeight);
        else
            button->setGeometry(8 + column * (ButtonWidth + 4), FirstRowTop + row * RowPitch,
                ButtonWidth, ButtonHeight);
        button->setFont(fittingFont(button->text(), button->width()));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this,
            [this, i] { finish(i == MenuBarButton ? Choice::MenuBar : Choice::Course, i); });
        buttons_[std::size_t(i)] = button;
    }
    endButton_ = new QPushButton(QStringLiteral("キャンセル"), this);
    endButton_->setObjectName(QStringLiteral("EndButton"));
    endButton_->setToolTip(QStringLiteral("もとの画面に戻るためのボタンです。"));
    endButton_->setAutoDefault(false);
    endButton_->setFont(menuFont(9));
    endButton_->setGeometry(260, FirstRowTop + 3 * RowPitch, 100, ButtonHeight);
    endButton_->installEventFilter(this);
    connect(endButton_, &QPushButton::clicked, this, [this] { finish(Choice::Cancel, -1); });
}

RomajiBasicMenu::Choice RomajiBasicMenu::run(bool recommendNext, bool showKanaAndRomaji)
{
    check1_->setChecked(showKanaAndRomaji);
    label2_->setText(recommendNext ? HintRecommended : HintChoose);
    choice_ = Choice::Closed;
    chosen_ = -1;
    focused_ = -1;
    startedBySpace_ = false;
    label1_->setStyleSheet(QStringLiteral("color: white;"));
    // Comes after the resets because it calls back into focusButton, which records the focused
    // button in focused_. When exec shows the window, the FocusIn event for that button is then
    // ignored as already handled.
    menu_.activate(*this, recommendNext);
    exec();
    return choice_;
}

bool RomajiBasicMenu::showKanaAndRomaji() const
{
    return check1_->isChecked();
}

void RomajiBasicMenu::finish(Choice choice, int button)
{
    // The menu bar button goes through choose as well, so the next opening starts on button 20.
    // Cancel passes -1, which must not reach choose: it would be clamped to 0 and replace the
    // remembered course.
    if (choice == Choice::Cancel)
        menu_.leave(*this);
    else
        menu_.choose(*this, button);
    choice_ = choice;
    chosen_ = button;
    accept();
}

// The close box: no course starts.
void RomajiBasicMenu::reject()
{
    // Escape also ends here, through QDialog. The blink timer has to stop before the window goes,
    // and chosen_ still holds the -1 set by run.
    menu_.leave(*this);
    choice_ = Choice::Closed;
    QDialog::reject();
}

bool RomajiBasicMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Noted on the key press because a push button clicks on release, so the flag is already
        // set when finish runs.
        if (key->key() == SpaceKey)
            startedBySpace_ = true;
    } else if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < IntroButtonCount; ++i) {
            // Comparing with focused_ drops repeated events for the same button, such as when the
            // window becomes active again, which would otherwise restart its framing. The cancel
            // button matches no entry, so the frame stays on the last course button.
            if (watched == buttons_[std::size_t(i)] && i != focused_) {
                focused_ = i;
                menu_.onFocus(*this, i);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RomajiBasicMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == SpaceKey)
        startedBySpace_ = true;
    QDialog::keyPressEvent(event);
}

// --- IntroMenuView -------------------------------------------------------------------------

void RomajiBasicMenu::focusButton(int index)
{
    QPushButton *target = buttons_[std::size_t(std::clamp(index, 0, IntroButtonCount - 1))];
    // Recorded before setFocus so that the event filter skips the FocusIn event this may cause.
    // The direct call below then reports the focus exactly once, even when the button already had
    // it and Qt sends no event.
    focused_ = index;
    target->setFocus();
    menu_.onFocus(*this, index);
}

void RomajiBasicMenu::frameButton(int index, FrameColour colour)
{
    const QPushButton *target = buttons_[std::size_t(std::clamp(index, 0, IntroButtonCount - 1))];
    const QString colourName = colour == FrameColour::Red ? QStringLiteral("red")
        : colour == FrameColour::Yellow                   ? QStringLiteral("yellow")
                                                          : QStringLiteral("white");
    // The selector depends on the object name given in the constructor; under another name the
    // border would not appear.
    shape1_->setStyleSheet(
        QStringLiteral("#Shape1 { border: 4px solid %1; background: transparent; }")
            .arg(colourName));
    // Two pixels are added on each side: button 0 at 8, 66 with 78 x 26 gets a frame at 6, 64 with
    // 82 x 30. The border is 4 pixels wide, and lowering the frame hides its inner half behind the
    // button.
    shape1_->setGeometry(target->geometry().adjusted(-2, -2, 2, 2));
    shape1_->show();
    shape1_->lower();
    // The label is moved even while hidden, so showRecommendLabel only has to switch its colour
    // and visibility.
    label1_->setGeometry(target->x() - platform::twipsToPixels(80),
        target->y() - platform::twipsToPixels(260), platform::twipsToPixels(1700),
        platform::twipsToPixels(300));
    emit framed(index, colour);
}

void RomajiBasicMenu::showRecommendLabel(bool visible, LabelColour colour)
{
    label1_->setStyleSheet(colour == LabelColour::Red ? QStringLiteral("color: red;")
                                                      : QStringLiteral("color: white;"));
    label1_->setVisible(visible);
    if (visible)
        label1_->raise();
}

void RomajiBasicMenu::movePointerToButton(int index)
{
    const QPushButton *target = buttons_[std::size_t(std::clamp(index, 0, IntroButtonCount - 1))];
    // Qt places the pointer in device-independent pixels, the unit of this layout, so the
    // screen's device-pixel ratio cancels out of the conversion.
    const double twips = platform::TwipsPerPixel;
    // Button positions count from inside the window frame, but frameGeometry starts at its outer
    // corner. The 600 twips added below the button's top therefore also have to cover the title
    // bar; at 15 twips per pixel they are 40 pixels, more than the button's height of 26.
    const QPoint at = pointerOnButton(QPointF(target->x() * twips, target->y() * twips),
        QPointF(frameGeometry().x() * twips, frameGeometry().y() * twips), twips);
    if (setPointer_)
        setPointer_(at.x(), at.y());
}

void RomajiBasicMenu::setBlinkTimer(bool running)
{
    // Starting a timer that already runs begins its interval again.
    if (running)
        blinkTimer_.start();
    else
        blinkTimer_.stop();
}

} // namespace keyrova::guidance
