// The main window's part of the guided introduction: the guidance's pictures, labels and
// timers, the menu item "基本(&K)", and the romaji introductory menu with what its buttons
// start. The rules live in guidance/; this file shows, times and forwards.
#include "app/fonts.h"
#include "app/keyboard_canvas.h"
#include "app/keyboard_window.h"
#include "guidance/romaji_basic_menu.h"
#include "keyboard/pictures.h"
#include "platform/basic.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

namespace keyrova::app {

using guidance::GuidancePicture;
using guidance::GuidanceTimer;

namespace {

// Where the guidance pictures stand (twips of the client area). The arrows sit above the
// guidance text: Image6 points at the course menus, Image5 further right at the speed-up.
constexpr QPoint Image4At(6150, 90);
constexpr QPoint Image5At(4650, 0);
constexpr QPoint Image6At(2700, 0);
constexpr int JLabelLeft = 4680; // the "J" label of the normal home position
constexpr int HomeKeyLabelPoints = 20;

// The guidance pictures by label name and picture name.
const std::pair<const char *, const char *> GuidancePictures[] = {
    { "Image4", "Image4" },
    { "Image5", "Image5" },
    { "RmarkPicture", "Rmark" },
    { "Image6", "Image6" },
};

void showGuidancePicture(QLabel &label, const QString &picture, qreal ratio)
{
    label.setPixmap(guidance::guidancePicture(picture, ratio));
    label.adjustSize();
}

QLabel *pictureLabel(KeyboardCanvas *parent, const QString &name, const QString &picture)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    showGuidancePicture(*label, picture, parent->pictureRatio());
    label->hide();
    return label;
}

} // namespace

void KeyboardWindow::buildGuidance()
{
    guidance::GuidanceContext context;
    context.lesson = engine_.get();
    context.lessonView = &lessonView();
    context.settings = &s_.data;
    context.clock = s_.platform.clock.get();
    context.indexFingerKeys = [this] { return s_.indexFingerKeys; };
    guidance_ = std::make_unique<guidance::GuidanceEngine>(context, *this);

    guidanceLabel_->setFont(programFont(GothicFont, 18, QFont::Bold, true));
    guidanceLabel_->setWordWrap(true); // the longest hint takes two lines
    image4_ = pictureLabel(canvas_, QStringLiteral("Image4"), QStringLiteral("Image4"));
    KeyboardCanvas::placeAt(image4_, Image4At.x(), Image4At.y());
    image5_ = pictureLabel(canvas_, QStringLiteral("Image5"), QStringLiteral("Image5"));
    KeyboardCanvas::placeAt(image5_, Image5At.x(), Image5At.y());
    rmarkPicture_ = pictureLabel(canvas_, QStringLiteral("RmarkPicture"), QStringLiteral("Rmark"));
    QLabel *image6 = control(lesson::Control::Image6);
    showGuidancePicture(*image6, QStringLiteral("Image6"), canvas_->pictureRatio());
    KeyboardCanvas::placeAt(image6, Image6At.x(), Image6At.y());

    connect(&guidanceStepTimer_, &QTimer::timeout, this, [this] { guidance_->guidanceStepTick(); });
    connect(&handsShiftTimer_, &QTimer::timeout, this, [this] { guidance_->handsShiftTick(); });
    connect(&demoTypingTimer_, &QTimer::timeout, this, [this] { guidance_->introDemoTick(); });
    QAction *play = menus_->action(QStringLiteral("PlayGaidansu"));
    play->setEnabled(true);
    connect(play, &QAction::triggered, this, &KeyboardWindow::playGuidanceClick);
    connect(menus_->action(QStringLiteral("mnuRomajiBasicMenu")), &QAction::triggered, this,
        [this] { controller_->openIntroductoryMenu(); });
}

// The menu reset's part: the finger drawing, the arrow to the speed-up menus, the home keys.
void KeyboardWindow::hideGuidancePictures()
{
    image4_->hide();
    image5_->hide();
    setHomeKeyLabelsVisible(false);
}

void KeyboardWindow::playGuidanceClick()
{
    stopGuidance();
    guidance_->playGuidance();
}

// --- GuidanceView ----------------------------------------------------------------------------

void KeyboardWindow::setGuidanceTimer(GuidanceTimer timer, int intervalMs, bool enabled)
{
    QTimer &target = timer == GuidanceTimer::Steps ? guidanceStepTimer_
        : timer == GuidanceTimer::HandsShift       ? handsShiftTimer_
                                                   : demoTypingTimer_;
    if (intervalMs > 0 && enabled)
        target.start(std::max(intervalMs / std::max(s_.instruments.guidanceSpeedUp, 1), 1));
    else
        target.stop();
}

bool KeyboardWindow::isMinimised() const
{
    return isMinimized();
}

void KeyboardWindow::showKeyboardPicture(int pictureNo)
{
    shownKeyboardPictureNo_ = pictureNo;
    canvas_->setKeyboardPicture(keyboard::keyboardPicture(pictureNo, canvas_->pictureRatio()));
    canvas_->setLegendLayer(keyboard::legendLayer(pictureNo, canvas_->pictureRatio()));
}

// The window moved to a screen with another ratio: its pictures at the size that one asks for.
void KeyboardWindow::choosePicturesAgain()
{
    showKeyboardPicture(shownKeyboardPictureNo_);
    for (const auto &[labelName, picture] : GuidancePictures) {
        if (auto *label = canvas_->findChild<QLabel *>(QLatin1String(labelName)))
            showGuidancePicture(*label, QLatin1String(picture), canvas_->pictureRatio());
    }
}

void KeyboardWindow::setPictureVisible(GuidancePicture picture, bool visible)
{
    QLabel *label = picture == GuidancePicture::Image4 ? image4_
        : picture == GuidancePicture::Image5           ? image5_
        : picture == GuidancePicture::Image6           ? control(lesson::Control::Image6)
                                                       : rmarkPicture_;
    if (picture == GuidancePicture::RmarkPicture && visible) {
        // Beside the title, where its text ends.
        const QFontMetrics metrics(guidanceLabel_->font());
        const int right = guidanceLabel_->x() + metrics.horizontalAdvance(guidanceLabel_->text());
        const int textTop = guidanceLabel_->y() + (guidanceLabel_->height() - metrics.height()) / 2;
        label->move(right, textTop);
    }
    label->setVisible(visible);
    if (visible)
        label->raise();
}

// The home-key labels are made when the guidance first names the home keys, long after the
// first frame.
QLabel *KeyboardWindow::homeKeyLabel(std::size_t index)
{
    QLabel *&label = homeKeyLabels_[index];
    if (label == nullptr) {
        label = new QLabel(canvas_);
        label->setObjectName(QStringLiteral("HomeKeyLabel%1").arg(index));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFont(programFont(GothicFont, HomeKeyLabelPoints, QFont::Bold));
        label->setStyleSheet(QStringLiteral("color: #8B0000; background: transparent;"));
        label->hide();
    }
    return label;
}

// A left of -1 keeps the label over its own key: A, S, D and F stand where their keys are.
void KeyboardWindow::setHomeKeyLabel(int index, const QString &text, int leftTwips)
{
    if (index < 0 || index >= int(homeKeyLabels_.size()))
        return;
    const keyboard::FingerFrame &j = s_.keys.key(32).frames[1];
    const keyboard::FingerFrame &own = s_.keys.key(26 + std::min(index, 3)).frames[1];
    const double left = leftTwips >= 0 ? leftTwips : own.left + (JLabelLeft - j.left);
    QLabel *label = homeKeyLabel(std::size_t(index));
    label->setText(text);
    label->adjustSize();
    KeyboardCanvas::placeAt(label, left, own.top + 60);
}

void KeyboardWindow::setHomeKeyLabelsVisible(bool visible)
{
    for (std::size_t i = 0; i < homeKeyLabels_.size(); ++i) {
        if (homeKeyLabels_[i] == nullptr && !visible)
            continue;
        QLabel *label = homeKeyLabel(i);
        label->setVisible(visible);
        if (visible)
            label->raise();
    }
}

void KeyboardWindow::playGuidanceVoice(const QString &relativePath)
{
    playSoundFile(relativePath);
}

void KeyboardWindow::stopSound()
{
    sounds_->stopSound();
}

void KeyboardWindow::setArrowPointer()
{
    setCursor(Qt::ArrowCursor);
}

// --- The introduction judge's verdicts ---------------------------------------------------

void KeyboardWindow::guidanceKeyOK(const QString &key)
{
    guidance_->keyOK(key);
}

void KeyboardWindow::guidanceKeyMiss(const QString &key)
{
    guidance_->keyMiss(key);
}

void KeyboardWindow::guidanceMissInput()
{
    guidance_->missInput();
}

// --- The romaji introductory menu --------------------------------------------------------

// The judge's call after a course from the menu: after the key that ended it is handled.
void KeyboardWindow::openRomajiBasicMenu()
{
    QTimer::singleShot(0, this, [this] { runRomajiBasicMenu(); });
}

void KeyboardWindow::runRomajiBasicMenu()
{
    if (s_.closing)
        return;
    if (!introMenuWindow_) {
        introMenuWindow_ = std::make_unique<guidance::RomajiBasicMenu>(
            introMenu_, [this](int x, int y) { s_.platform.desktop->setPointer(x, y); }, this);
        if (s_.instruments.introMenuFramed)
            connect(introMenuWindow_.get(), &guidance::RomajiBasicMenu::framed, this,
                s_.instruments.introMenuFramed);
    }
    rmarkPicture_->hide();
    const QPointF corner = placeAtMainCorner(toTwips(frameGeometry()));
    introMenuWindow_->move(
        platform::twipsToPixels(corner.x()), platform::twipsToPixels(corner.y()));

    const int member = s_.userNo();
    const bool recommendsNext = controller_->introductoryMenuOpening();
    IntroductoryMenuOutcome outcome;
    outcome.choice
        = introMenuWindow_->run(recommendsNext, s_.data.ShowKanaAndRomaji[std::size_t(member)]);
    outcome.button = introMenuWindow_->chosenButton();
    outcome.startedBySpace = introMenuWindow_->startedBySpace();
    outcome.showKanaAndRomaji = introMenuWindow_->showKanaAndRomaji();
    if (!s_.closing) {
        activateWindow();
        s_.ownWindowClosed(this);
    }
    controller_->introductoryMenuClosed(outcome);
}

} // namespace keyrova::app
