#pragma once
// What the main window does, decided without a window: the set-up of the member's course set
// at each activation and at the three course-set switches (menus, caption, key table, drill
// keys, home position), which top menu does what when it opens (course mode, course set, the
// menu reset and its input lock), the focus watch's decisions, the romaji introductory menu's
// flow around its modal run, and what follows a practice-data clear and a restored backup.
//
// Design notes:
// - The controller works on the session, the lesson engine and the guidance engine, and asks
//   the window (MainWindowView) to show, paint and open; the window decides nothing of this.
// - What follows the end of a pass (scoring, result window, graph, review, menu return) is
//   lesson::CourseCycle's (lesson/course_cycle.h); the starts of courses are
//   courses::CourseStarter's.
// - Tests drive it with a fake view, a fake platform and real engines.
#include "app/session.h"
#include "guidance/guidance_engine.h"
#include "guidance/intro_menu.h"
#include "lesson/lesson_engine.h"
#include "lesson/lesson_view.h"
#include "lesson/scoring.h"
#include "platform/course_set.h"

#include <QString>

namespace keyrova::app {

// What the controller asks of the main window.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    // Menus of the bar, by object name.
    virtual void setMenuVisible(const QString &name, bool visible) = 0;
    virtual void setMenuEnabled(const QString &name, bool enabled) = 0;
    // The position-learning and speed-up menus of one course set; the other sets' hidden.
    virtual void showCourseSetMenus(platform::CourseSet courseSet) = 0;
    virtual void showCapsLockLamp(bool shown) = 0;
    virtual void setWindowCaption(const QString &caption) = 0;
    // The member's keyboard picture (100..109).
    virtual void setKeyboardPicture(int pictureNo) = 0;
    // The window and key-top fonts the key table's last fill asks for.
    virtual void applyFillFonts() = 0;
    // The window font becomes the Gothic at its present size.
    virtual void useGothicFont() = 0;
    virtual void setArrowPointer() = 0;
    // The window's part of the menu reset: the guidance's pictures and home-key labels and the
    // member list hidden.
    virtual void hideForMenuReset() = 0;
    // The clearing of the question area, the stop of the guided introduction (with the
    // member's keyboard picture back).
    virtual void clearUpperPart() = 0;
    virtual void stopGuidance() = 0;
    virtual void hideGuidanceLabel() = 0;
    virtual void hideMemberList() = 0;
    // Relabels the current member's file submenus.
    virtual void buildFileMenus() = 0;
    virtual platform::Answer message(const platform::MessageRequest &request) = 0;
    // The home-position dialog, modal over the window (the course-kind dialog hidden first).
    virtual void openHomePositionDialog() = 0;
    // --- The focus watch ---
    virtual void stopSounds() = 0;
    virtual void hideFingerPictures() = 0;
    virtual void setLostFocusNoticeVisible(bool visible) = 0;
    virtual void stopIntroductoryMenuBlink() = 0;
    // --- The romaji introductory menu ---
    // Places and shows the menu modally; the window reports its outcome to
    // MainWindowController::introductoryMenuClosed.
    virtual void runIntroductoryMenu() = 0;
    // One of the romaji introduction courses 0..19, as its button starts it.
    virtual void startRomajiIntroduction(int button, bool startedBySpace) = 0;
    // The guidance line with `text` and the arrow to the menus: Image5 (menuBarButton) or
    // Image6; or both arrows hidden.
    virtual void showMenuBarHint(const QString &text, bool menuBarButton) = 0;
    virtual void hideMenuBarArrows() = 0;
    virtual void hideHomeKeyLabels() = 0;
};

// What the focus watch sees each second.
struct FocusFacts {
    bool mainWindowInFront = true;
    bool introductoryMenuInFront = false;
    bool noticeShown = false;
    // One of the program's own windows has just closed over the main window, which is not in
    // front again yet: that moment is no other application.
    bool returningToOwnWindow = false;
};

// How the romaji introductory menu was left.
struct IntroductoryMenuOutcome {
    using Choice = guidance::IntroMenuChoice;
    Choice choice = Choice::Closed;
    int button = 0; // the course button 0..19 for Choice::Course
    bool startedBySpace = false;
    bool showKanaAndRomaji = false; // the check box as the learner left it
};

class MainWindowController {
public:
    MainWindowController(Session &session, lesson::LessonEngine &engine, lesson::Scoring &scoring,
        guidance::GuidanceEngine &guidance, lesson::LessonView &controls, MainWindowView &view);

    // The menu reset (resetForCourseMenu) every top menu, course start and dialog runs before a
    // course: the lesson's fields, timers and labels, the speed last shown, and the alphabet
    // key table again outside the kana set. Input locks.
    void resetForMenu();

    // --- The member's course set ---
    // The activate handler: the member's home position, course set, menus, key table, drill
    // keys and caption.
    void activate();
    // The member's home position: picture, layout file and fonts.
    void applyHomePosition();
    // The three course-set switches (their menu items, and the course-kind dialog's OK).
    void switchCourseSet(platform::CourseSet courseSet);
    // The caption the course-set switches, a member change and the introductory menu write:
    // the caption head, four blanks, the course title (and the member on a shared login).
    void showCaption();

    // --- Top menus ---
    // A top menu of the bar opens (its object name); menus without a rule do nothing.
    void topMenuOpened(const QString &menu);

    // --- The focus watch ---
    void focusCheck(const FocusFacts &facts);

    // --- The romaji introductory menu ---
    // Its menu item: the main window is made ready for the introduction and the menu runs.
    void openIntroductoryMenu();
    // Just before the menu shows: the home keys labelled and the fingers resting on them;
    // true when the menu recommends the next course.
    bool introductoryMenuOpening();
    void introductoryMenuClosed(const IntroductoryMenuOutcome &outcome);

    // --- Data ---
    // A backup was read back: the program goes on with the restored settings.
    void settingsRestored();
    // The member's practice data were cleared: the program goes on with the cleared member's
    // settings (file menus, training pattern, standard spellings, normal home position, the
    // best records of a shared login).
    void practiceDataCleared();

private:
    void setVersionCaption(const QString &suffix);
    void offerRightOneShift();
    void showKanaKeyboardWarnings();
    void showCourseSetMenus(platform::CourseSet courseSet, const QString &setSuffix);
    void startIntroductionCourse(int button, bool startedBySpace);
    void leaveForMenuBar(bool menuBarButton);

    Session &s_;
    lesson::LessonEngine &engine_;
    lesson::Scoring &scoring_;
    guidance::GuidanceEngine &guidance_;
    lesson::LessonView &controls_;
    MainWindowView &view_;
};

} // namespace keyrova::app
