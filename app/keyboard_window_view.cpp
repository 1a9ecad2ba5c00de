// The main window as the lesson engine's view and its key forwarding.
#include "app/fonts.h"
#include "app/keyboard_canvas.h"
#include "app/keyboard_window.h"
#include "app/label_updates.h"
#include "app/menu_key_delivery.h"
#include "keyboard/pictures.h"
#include "platform/basic.h"
#include "platform/display_text.h"
#include "platform/virtual_keys.h"
#include "platform/wrapped_label.h"
#include "records/records.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace keyrova::app {

using lesson::Control;

namespace {

struct ControlPlace {
    Control control;
    const char *name;
    int left, top, width, height; // twips
    int points;
    const char *style;
};

// Where the engine's labels stand (twips of the client area). The question box runs from
// 1000 to 8000 across and 780 to 1400 down; the keyboard picture starts at 1785. Above the
// question, the record display's three lines fill the left from 0 to 780 (it shows before
// a pass starts and during the review after it); the course record of a shared login and,
// below it, the review heading stand at its right. The missed keys have a row of their own
// above the question during a pass (ReviewMissedKeysPlace: in a review). These four are
// aligned to their tops, so their lines stay where they are placed.
const ControlPlace ControlPlaces[] = {
    { Control::Label1, "Label1", 120, 1000, 860, 400, 12, "color: white;" },
    { Control::Label2, "Label2", 1000, 1430, 7000, 330, 12, "color: #FFFFC0;" },
    { Control::Label3, "Label3", 120, 450, 2800, 450, 16, "color: white; font-weight: bold;" },
    { Control::Label4, "Label4", 8050, 60, 700, 330, 12, "color: white; font-weight: bold;" },
    { Control::KeyTopCharacter, "mondai", 0, 0, 420, 330, 14,
        "color: #C00000; font-weight: bold; background: transparent;" },
    { Control::MissTouchChrText, "MissTouchChrText", 1000, 450, 7000, 330, 12, "color: #FFC0C0;" },
    { Control::MissKeyLabel, "MissKeyLabel", 5300, 510, 1650, 270, 12,
        "color: #FFFF80; font-weight: bold;" },
    { Control::CourseBestLabel, "ThisCoruseYourMax", 1000, 0, 4250, 780, 11, "color: white;" },
    { Control::CourseRecordLabel, "LabelCoruseRecord", 5300, 0, 3490, 510, 10, "color: #FFFF80;" },
    { Control::Image6, "Image6", 255, 0, 600, 600, 12, "" },
};

// In a review the missed keys follow the review heading on its row, to the window's edge.
constexpr QRect ReviewMissedKeysPlace(7000, 510, 1790, 270);

} // namespace

void KeyboardWindow::buildLessonControls()
{
    for (const ControlPlace &place : ControlPlaces) {
        auto *label = new QLabel(canvas_);
        label->setObjectName(QString::fromLatin1(place.name));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFont(programFont(GothicFont, place.points));
        label->setStyleSheet(QString::fromLatin1(place.style));
        KeyboardCanvas::placeAt(label, place.left, place.top);
        label->resize(platform::twipsToPixels(place.width), platform::twipsToPixels(place.height));
        label->hide();
        controls_.insert(int(place.control), label);
    }
    for (const Control c : { Control::CourseBestLabel, Control::CourseRecordLabel,
             Control::MissKeyLabel, Control::MissTouchChrText })
        control(c)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    controls_.insert(int(Control::GuidanceLabel), guidanceLabel_);
    control(Control::KeyTopCharacter)->setAlignment(Qt::AlignCenter);
    control(Control::MissKeyLabel)->setText(QStringLiteral("MissKeyの復習"));
}

QLabel *KeyboardWindow::control(Control control) const
{
    return controls_.value(int(control));
}

void KeyboardWindow::showCapsLockLamp(bool shown)
{
    canvas_->setPictureShown(int(PictureSlot::CapsLockLamp), shown);
}

void KeyboardWindow::setVisible(Control c, bool visible)
{
    if (c == Control::CapsLockLamp)
        showCapsLockLamp(visible);
    else if (QLabel *label = control(c))
        labelVisibility_.set(*label, visible);
    if (c == Control::MissKeyLabel)
        placeMissedKeys(visible);
}

// The missed keys stand on their own row above the question, or after the review heading
// while it shows: in a review the record display takes the rows above the question.
void KeyboardWindow::placeMissedKeys(bool afterReviewHeading)
{
    QLabel *missed = control(Control::MissTouchChrText);
    if (missed == nullptr)
        return;
    const ControlPlace &own = *std::find_if(std::begin(ControlPlaces), std::end(ControlPlaces),
        [](const ControlPlace &place) { return place.control == Control::MissTouchChrText; });
    const QRect twips = afterReviewHeading ? ReviewMissedKeysPlace
                                           : QRect(own.left, own.top, own.width, own.height);
    KeyboardCanvas::placeAt(missed, twips.left(), twips.top());
    missed->resize(platform::twipsToPixels(twips.width()), platform::twipsToPixels(twips.height()));
}

void KeyboardWindow::setText(Control c, const QString &text)
{
    QLabel *label = control(c);
    if (label == nullptr)
        return;
    // The engine sets the same texts on every key; an unchanged label is left alone.
    const QString shown = platform::withDisplayLineBreaks(text);
    if (label->wordWrap()) // broken where a Japanese reader expects
        platform::setJapaneseWrappedText(*label, shown);
    else if (label->text() != shown || !label->pixmap().isNull()) // setText clears a picture
        label->setText(shown);
}

void KeyboardWindow::setFontPoints(Control c, int points)
{
    if (QLabel *label = control(c)) {
        QFont font = label->font();
        font.setPointSize(std::max(points, 1));
        label->setFont(font);
    }
}

void KeyboardWindow::moveTo(Control c, QPoint twips)
{
    if (QLabel *label = control(c))
        KeyboardCanvas::placeAt(label, twips.x(), twips.y());
}

void KeyboardWindow::setIcon(Control c, int icon)
{
    if (c == Control::CapsLockLamp)
        canvas_->setPictureIcon(int(PictureSlot::CapsLockLamp), icon);
    else if (QLabel *label = control(c))
        showFingerIcon(*label, icon, canvas_->pictureRatio());
}

void KeyboardWindow::setFingerImage(lesson::FingerImage image, int icon, QPointF twips)
{
    canvas_->setPicture(KeyboardCanvas::slotOf(image), icon, twips);
}

void KeyboardWindow::setFingerVisible(lesson::FingerImage image, bool visible)
{
    canvas_->setPictureShown(KeyboardCanvas::slotOf(image), visible);
}

void KeyboardWindow::paint(const lesson::PaintRequest &request)
{
    canvas_->draw(request.commands, font());
}

void KeyboardWindow::setTimer(lesson::LessonTimer timer, int intervalMs, bool enabled)
{
    QTimer &target = timer == lesson::LessonTimer::Timer1 ? timer1_ : speedTimer_;
    if (intervalMs <= 0 || !enabled) {
        target.stop();
        if (intervalMs > 0)
            target.setInterval(intervalMs);
        return;
    }
    target.start(intervalMs);
}

void KeyboardWindow::playClip(int clip)
{
    sounds_->playKeySound(clip);
}

void KeyboardWindow::prepareClips(const QList<int> &clips)
{
    sounds_->prepareKeySounds(clips);
}

void KeyboardWindow::playSoundFile(const QString &relativePath)
{
    sounds_->soundWaveFile(relativePath);
}

platform::Answer KeyboardWindow::showMessage(const platform::MessageRequest &request)
{
    return message(request);
}

// FileToMenu of the file course being started; the start message for any other.
void KeyboardWindow::showFileToMenu()
{
    if (!showFileToMenuDialog())
        message({ lesson::text::StartMessage, {}, platform::Buttons::Ok, platform::Icon::None });
}

void KeyboardWindow::sendMenuKeys(const QString &path)
{
    saveWeakKeyFigures(); // a course has ended
    QString letters = path;
    const QList<courses::MenuKeyEvent> events = courses::sendMenuKeys(letters);
    if (events.isEmpty())
        return;
    // Like keys queued to the system, they arrive after the current event is handled; by then
    // the program may have begun to close, and a closing program opens no menu.
    const auto stillWanted = [this] { return !s_.closing; };
    QTimer::singleShot(0, this, [this, events, stillWanted] {
        if (stillWanted())
            deliverMenuKeys(menuBar(), events, stillWanted);
    });
}

void KeyboardWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void KeyboardWindow::closeInputMethod()
{
    s_.platform.desktop->closeInputMethod(this);
}

double KeyboardWindow::textWidthTwips(const QString &text) const
{
    return app::textWidthTwips(font(), text, this);
}

double KeyboardWindow::textHeightTwips(const QString &text) const
{
    return app::textHeightTwips(font(), text, this);
}

namespace {
bool isAccessKey(const QKeyEvent *event)
{
    return event->modifiers().testFlag(Qt::AltModifier) && event->key() >= Qt::Key_A
        && event->key() <= Qt::Key_Z;
}
} // namespace

// Alt and a letter open the menu with that access letter. The window takes them before the
// menu bar's own shortcuts, which would also answer for the hidden menus of the other course
// sets that carry the same letter.
bool KeyboardWindow::takeAccessKey(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isAccessKey(key))
        return false;
    if (event->type() == QEvent::KeyPress)
        openTopMenu(menuBar(), QChar(key->key()));
    event->accept();
    return true;
}

// The window's only shortcuts are F1 and the menus' Alt+letter: any other key, typed in a
// lesson, goes straight to the window, without a search of the application's shortcuts.
bool KeyboardWindow::keepFromShortcuts(QKeyEvent *key)
{
    constexpr Qt::KeyboardModifiers shortcutModifiers
        = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
    if (key->key() == Qt::Key_F1 || (key->modifiers() & shortcutModifiers) != 0)
        return false;
    key->accept();
    return true;
}

// Every key press and release goes to the judge, with the Shift state of the press.
void KeyboardWindow::keyPressEvent(QKeyEvent *event)
{
    if (takeAccessKey(event))
        return;
    const platform::VirtualKeyPress key = platform::virtualKeyFor(*event);
    const DeferredVisibility::Batch oneUpdate(labelVisibility_);
    if (key.virtualKey != 0)
        engine_->keyDown(key.virtualKey, key.shift);
    event->accept();
}

void KeyboardWindow::keyReleaseEvent(QKeyEvent *event)
{
    const platform::VirtualKeyPress key = platform::virtualKeyFor(*event);
    const DeferredVisibility::Batch oneUpdate(labelVisibility_);
    if (key.virtualKey != 0)
        engine_->keyUp(key.virtualKey);
    event->accept();
}

} // namespace keyrova::app
