#pragma once
// What the lesson engine asks of its window, and the seams for work outside the engine.
//
// The engine never touches a widget: it names the controls it needs, hands over drawing
// commands for the question area, starts and stops the two lesson timers, asks for sounds
// and messages, and measures text through the view. A test implements LessonView with a
// recorder; the main window implements it with its labels, images, timers and paint code.
#include "platform/platform.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <cstdint>

namespace keyrova::lesson {

// Named controls of the main window the engine shows, hides and fills.
enum class Control {
    Label1, // round counter of repeated texts
    Label2, // advice line of the space-bar phase
    Label3, // romaji: the current kana (and its spelling)
    Label4, // elapsed time of timed trials
    KeyTopCharacter, // key-top character
    MissTouchChrText, // "Misskey⇒" and the missed characters
    MissKeyLabel, // "MissKeyの復習" during a review
    CourseBestLabel, // record display
    CourseRecordLabel, // course record display
    GuidanceLabel, // introduction messages
    Image6, // introduction: arrow to the menu bar
    CapsLockLamp, // icon 51 on, 50 off
};

// The finger images over the keyboard picture: imageNo(0..9) and imageShiftAction(1..5).
enum class FingerGroup { ImageNo, ImageShiftAction };

struct FingerImage {
    FingerGroup group = FingerGroup::ImageNo;
    int index = 0; // 0..9 for ImageNo, 1..5 for ImageShiftAction
    bool operator==(const FingerImage &) const = default;
};

enum class LessonTimer { Timer1, SpeedTimer };

// One drawing command of the question area, in twips of the main window. Colours are BGR.
struct DrawCommand {
    enum Kind { OutlineBox, FilledBox, Text };
    Kind kind = OutlineBox;
    QRect box; // OutlineBox, FilledBox: left, top, width, height
    std::uint32_t bgr = 0; // FilledBox colour
    QPoint at; // Text: left, top
    QString text;
    bool operator==(const DrawCommand &) const = default;
};

// What a repaint of the question area is for.
enum class PaintKind {
    QuestionLine, // the question line
    CaretMove, // the question line with the caret at its new place
    ProgressBar, // "進行状況ﾊﾞｰ": the bar of a speed course over the question
    ClearUpperPart, // the upper part cleared
};

struct PaintRequest {
    PaintKind kind = PaintKind::QuestionLine;
    QList<DrawCommand> commands;
};

class LessonView {
public:
    virtual ~LessonView() = default;

    virtual void setVisible(Control control, bool visible) = 0;
    virtual void setText(Control control, const QString &text) = 0;
    virtual void setFontPoints(Control control, int points) = 0;
    virtual void moveTo(Control control, QPoint twips) = 0;
    virtual void setIcon(Control control, int icon) = 0;

    // icon 0: the empty picture (Nullimage).
    virtual void setFingerImage(FingerImage image, int icon, QPointF twips) = 0;
    virtual void setFingerVisible(FingerImage image, bool visible) = 0;

    // The question area is redrawn only through these requests.
    virtual void paint(const PaintRequest &request) = 0;

    // Timers: an interval of 0 or enabled false stops the timer.
    virtual void setTimer(LessonTimer timer, int intervalMs, bool enabled) = 0;

    virtual void playClip(int clip) = 0;
    // The clips a course about to start may play, to be made ready before its first key.
    virtual void prepareClips(const QList<int> &clips) = 0;
    // A wave file relative to the program folder ("SOUND\pon.wav").
    virtual void playSoundFile(const QString &relativePath) = 0;
    // A modal message; the window suspends its focus watch while it is open.
    virtual platform::Answer showMessage(const platform::MessageRequest &request) = 0;
    // File courses: the FileToMenu dialog instead of the start message.
    virtual void showFileToMenu() = 0;
    // Reopens a course menu by its key path ("%S{down}").
    virtual void sendMenuKeys(const QString &path) = 0;
    virtual void setCaption(const QString &caption) = 0;
    // Puts the pointer over the keyboard picture.
    virtual void pointerToMainWindow() = 0;
    virtual void closeInputMethod() = 0;

    // Width and height in twips of a text in the window font.
    virtual double textWidthTwips(const QString &text) const = 0;
    virtual double textHeightTwips(const QString &text) const = 0;
};

// The records' side of a course (the scoring listens). Every default does nothing, so the
// engine runs on its own in tests.
class RecordHooks {
public:
    virtual ~RecordHooks() = default;
    // A speed course is being prepared: read and show this course's best records.
    virtual void prepareRecords() { }
    // The first pass of a speed course ended (not called after a review): score it.
    virtual void onTrialEnded() { }
    // Once per course: the trial enters the progress history and the graph is shown.
    virtual void showProgressGraph() { }
    // The lifetime key count must be written to the settings file.
    virtual void saveLifetimeKeyCount() { }
    // A timed trial's time is up: its end sound, and the message with its strokes per minute.
    virtual void announceTimeUp() { }
};

// What follows the end of a pass is decided outside the engine, in one order (CourseCycle,
// course_cycle.h). Every default does nothing.
class CourseEnds {
public:
    virtual ~CourseEnds() = default;
    // A pass of a speed course, or a review after it, reached the end of its text.
    virtual void speedPassEnded() { }
    // The time of a timed trial is up (SpeedTimer).
    virtual void trialTimeUp() { }
    // The last pass of a position course ended with nothing left to review.
    virtual void positionCourseEnded() { }
};

// The shell's side of a course: the main window and the guided introduction listen. Every
// default does nothing.
class ShellHooks {
public:
    virtual ~ShellHooks() = default;
    // The main window's menu reset (it calls LessonEngine::resetForMenu itself).
    virtual void resetMenuState() { }
    // A position course started from the romaji introductory menu has ended.
    virtual void openRomajiBasicMenu() { }
    // The introduction judge's verdicts.
    virtual void guidanceKeyOK(const QString &key) { }
    virtual void guidanceKeyMiss(const QString &key) { }
    // A wrong key in the introduction: stop the hands-shift timer, next step "MissInput",
    // restart the guidance timer at 300 ms.
    virtual void guidanceMissInput() { }
};

// One object listening on both sides (a test's recorder).
class LessonHooks : public RecordHooks, public ShellHooks { };

} // namespace keyrova::lesson
