#pragma once
// The main window: the keyboard picture, the question area, the menu bar with every course,
// and the timers of the lesson engine.
//
// The window draws and forwards; it judges nothing itself. Its handlers follow the program's
// own order of steps: load (once, at start), activate (after every dialog closes), the focus
// watch (every second), the menu reset before each course, and closing with the save of
// the settings file. What activation, the course-set switches, the top menus, the focus watch
// and the romaji introductory menu decide is MainWindowController's
// (app/main_window_controller.h); the window shows it and opens the windows it asks for.
#include "app/label_updates.h"
#include "app/main_window_controller.h"
#include "app/placement.h"
#include "app/session.h"
#include "courses/menu_tree.h"
#include "guidance/guidance_engine.h"
#include "guidance/intro_menu.h"
#include "guidance/romaji_basic_menu.h"
#include "lesson/lesson_engine.h"
#include "lesson/lesson_sounds.h"
#include "lesson/lesson_view.h"
#include "lesson/scoring.h"
#include "members/settings_dialogs.h"
#include "platform/basic.h"
#include "records/progress_graph.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>

class QComboBox;

namespace keyrova::records {
class GraphWindow;
struct ViewSettings;
} // namespace keyrova::records
namespace keyrova::lesson {
class CourseCycle;
}
namespace keyrova::members {
struct MemberSwitch;
}
namespace keyrova::courses {
class CourseStarter;
class FileCourseStarter;
} // namespace keyrova::courses

namespace keyrova::app {

class KeyboardCanvas;
class ControllerWindow;
class GrowingArea;
class CourseWindow;
class WeakKeyTracker;

// The window is the lesson engine's view: it shows what the engine names, paints the
// question area on request, runs the timers and plays the clips; keys go to the engine.
class KeyboardWindow : public QMainWindow,
                       public lesson::LessonView,
                       public lesson::ShellHooks,
                       public guidance::GuidanceView {
    Q_OBJECT
public:
    explicit KeyboardWindow(Session &session, QWidget *parent = nullptr);
    ~KeyboardWindow() override;

    // The load handler; false when the program must end (a second copy is running).
    bool load();
    void activate();
    // A window of the program that is not run through a modal dialog has closed: the next
    // activation of the main window runs the activate handler.
    void windowClosed();

    // Menu reset and the other resets every course relies on.
    void resetForCourseMenu() override;
    void clearUpperPart();
    void stopGuidance();

    MainWindowController &controller() { return *controller_; }

    // Puts the pointer over the keyboard picture.
    void pointerToMainWindow() override;

    // Relabels the current member's twelve file submenus (after a member change or a clear).
    void buildFileMenus();

    courses::MenuTree &menus() { return *menus_; }
    QLabel *lostFocusLabel() const { return lostFocusLabel_; }
    QLabel *guidanceLabel() const { return guidanceLabel_; }
    int keyboardPictureNo() const { return keyboardPictureNo_; }
    void setKeyboardPicture(int pictureNo);
    void focusCheck();
    lesson::LessonEngine &engine() { return *engine_; }
    lesson::Scoring &scoring() { return *scoring_; }
    // The practice-file registration a trial without a record identity uses (the practice
    // file courses install theirs); by default such a trial keeps identity 0.
    void setPracticeFileRegistration(records::RegisterPracticeFileFn registration)
    {
        registerPracticeFile_ = std::move(registration);
    }

    // Course handlers of the position-learning menus.
    void startPositionCourse(const QString &item);
    void startAbcCourse();
    void startSpeedCourse(const QString &item);

    // The romaji introduction courses, started by the introductory menu's buttons 0..19.
    void romajiIntroductionClick(int button, bool startedBySpace = false);

    // --- LessonView ---
    void setVisible(lesson::Control control, bool visible) override;
    using QMainWindow::setVisible;
    void setText(lesson::Control control, const QString &text) override;
    void setFontPoints(lesson::Control control, int points) override;
    void moveTo(lesson::Control control, QPoint twips) override;
    void setIcon(lesson::Control control, int icon) override;
    void setFingerImage(lesson::FingerImage image, int icon, QPointF twips) override;
    void setFingerVisible(lesson::FingerImage image, bool visible) override;
    void paint(const lesson::PaintRequest &request) override;
    void setTimer(lesson::LessonTimer timer, int intervalMs, bool enabled) override;
    void playClip(int clip) override;
    void prepareClips(const QList<int> &clips) override;
    void playSoundFile(const QString &relativePath) override;
    platform::Answer showMessage(const platform::MessageRequest &request) override;
    void showFileToMenu() override;
    void sendMenuKeys(const QString &path) override;
    void setCaption(const QString &caption) override;
    void closeInputMethod() override;
    double textWidthTwips(const QString &text) const override;
    double textHeightTwips(const QString &text) const override;

    // --- ShellHooks ---
    void resetMenuState() override { resetForCourseMenu(); }
    void openRomajiBasicMenu() override;
    void guidanceKeyOK(const QString &key) override;
    void guidanceKeyMiss(const QString &key) override;
    void guidanceMissInput() override;

    // --- The guided introduction (form_keyboard_guidance.cpp) ---
    guidance::GuidanceEngine &guidance() { return *guidance_; }
    guidance::RomajiBasicMenu *introMenuWindow() const { return introMenuWindow_.get(); }
    void playGuidanceClick();
    void setGuidanceTimer(guidance::GuidanceTimer timer, int intervalMs, bool enabled) override;
    bool isMinimised() const override;
    void showKeyboardPicture(int pictureNo) override;
    void choosePicturesAgain();
    void setPictureVisible(guidance::GuidancePicture picture, bool visible) override;
    void setHomeKeyLabel(int index, const QString &text, int leftTwips) override;
    void setHomeKeyLabelsVisible(bool visible) override;
    void playGuidanceVoice(const QString &relativePath) override;
    void stopSound() override;
    void setArrowPointer() override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void buildGuidance();
    void hideGuidancePictures();
    QLabel *homeKeyLabel(std::size_t index);
    void runRomajiBasicMenu();
    void buildWindow();
    void connectMenus();
    // The controller and the window as its view (form_keyboard_controller.cpp).
    void connectController();
    // ActivateAfter::No: the caller runs the activate handler once it has applied the outcome.
    enum class ActivateAfter { Yes, No };
    void placeMissedKeys(bool afterReviewHeading);
    void runDialog(QDialog &dialog, QPointF (*placement)(const TwipRect &, double, double),
        ActivateAfter activateAfter = ActivateAfter::Yes);
    void openCourseSetDialog();
    void openHomePositionDialog();
    void openSpellingDialog();
    void openHelp();
    // Keeping and resetting the data (form_keyboard_data.cpp).
    void openDataClear();
    void clearPracticeData();
    void openVersionWindow();
    void openBackup();
    void buildLessonControls();
    void applyFillFonts();
    void setUpScoring();
    std::function<void()> pauseKeysAtTrialEnd();
    void rememberGraphFontPoints(int points);
    void saveViewSettings(int member, const std::function<void(records::ViewSettings &)> &change);
    void recordTrial();
    void showGraph();
    void showResultForm(const lesson::ResultTexts &texts);
    bool takeAccessKey(QEvent *event);
    static bool keepFromShortcuts(QKeyEvent *key);
    QLabel *control(lesson::Control control) const;
    void showCapsLockLamp(bool shown);
    void setLostFocusNoticeVisible(bool visible);
    // Writes the whole settings file; a failure asks Retry/Cancel. The exit save asks with the
    // close's own message, which a closing program still shows.
    enum class SaveReport { Message, OfTheClose };
    bool saveAllData(SaveReport report = SaveReport::Message);
    // The Retry/Cancel message of a failed save; true: try again.
    bool askRetrySave(const records::FileStatus &status);
    platform::Answer message(const platform::MessageRequest &request);
    // Course starts: the built-in courses' items and the window's course host
    // (form_keyboard_courses.cpp), the file slots (form_keyboard_files.cpp).
    friend class ControllerWindow;
    friend class CourseWindow;
    void connectCourses();
    courses::CourseStarter &builtInCourses();
    void connectFileCourses();
    bool showFileToMenuDialog();

    // Members and the settings dialogs (form_keyboard_members.cpp).
    void connectMemberSettings();
    void hideMemberList();
    QComboBox &memberList();
    void openMemberList();
    void memberChosen(int index);
    void applyMemberSwitch(const members::MemberSwitch &member);
    void rebuildFileMenusForMember();
    void runSettingsDialog(QDialog &dialog);
    void openSoundDialog();
    void openFingerSpeedDialog();
    void openTrainingPatternDialog();

    // Weak keys, their drill and the drawn progress chart (form_keyboard_weak_keys.cpp).
    friend class WeakKeyTracker;
    void connectWeakKeys();
    void setUpLiveFigures();
    void saveWeakKeyFigures();
    // Clears the current member's figures in memory and on disk (the practice-data clearing
    // of a running window calls this rather than records::clearWeakKeyFigures alone, so the
    // figures held in memory are not saved again).
    void resetWeakKeyFigures();
    void reloadWeakKeyFigures();
    void openWeakKeyMap();
    void startWeakKeyDrill();
    void openProgressChart();

    Session &s_;
    std::unique_ptr<courses::MenuTree> menus_;
    KeyboardCanvas *canvas_ = nullptr;
    GrowingArea *growingArea_ = nullptr; // the central widget: the canvas at the window's size
    QLabel *lostFocusLabel_ = nullptr;
    QLabel *guidanceLabel_ = nullptr;
    DeferredVisibility labelVisibility_; // the labels shown and hidden, once per key press
    QTimer focusCheckTimer_;
    QTimer speedTimer_;
    QTimer timer1_;
    QTimer guidanceStepTimer_;
    QHash<int, QLabel *> controls_; // lesson::Control -> label
    // The view the engines talk to: the window, or the decorator main() installed around it.
    lesson::LessonView &lessonView()
    {
        return lessonViewDecorator_ ? *lessonViewDecorator_ : *this;
    }
    std::unique_ptr<lesson::LessonView> lessonViewDecorator_;
    std::unique_ptr<lesson::LessonEngine> engine_;
    std::unique_ptr<lesson::Scoring> scoring_;
    std::unique_ptr<lesson::CourseCycle> courseCycle_; // what follows each pass
    std::shared_ptr<ControllerWindow> controllerWindow_; // the window as the controller's view
    std::unique_ptr<MainWindowController> controller_;
    std::unique_ptr<lesson::LessonSounds> sounds_; // clips and wave files of the lessons
    std::unique_ptr<records::GraphWindow> graph_;
    QComboBox *combo1_ = nullptr; // the member list
    std::unique_ptr<members::TrainingPatternSetting> patternSetting_;
    std::unique_ptr<members::TrainingPatternDialog> patternDialog_;
    platform::RandomSource random_;
    int keyboardPictureNo_ = 100;
    int shownKeyboardPictureNo_ = 100; // differs while the guidance shows moved hands
    std::shared_ptr<CourseWindow> courseWindow_;
    std::shared_ptr<courses::CourseStarter> courseStarter_;
    std::shared_ptr<courses::FileCourseStarter> fileCourses_;
    bool activateOnNextActivation_ = true; // the first activation at start
    // Trials of practice files without a record identity register their file here.
    records::RegisterPracticeFileFn registerPracticeFile_;

    // The guided introduction.
    std::unique_ptr<guidance::GuidanceEngine> guidance_;
    guidance::IntroMenu introMenu_;
    std::unique_ptr<guidance::RomajiBasicMenu> introMenuWindow_;
    QTimer handsShiftTimer_;
    QTimer demoTypingTimer_;
    QLabel *image4_ = nullptr;
    QLabel *image5_ = nullptr;
    QLabel *rmarkPicture_ = nullptr;
    std::array<QLabel *, 8> homeKeyLabels_ {}; // HomeKeyLabel(0..7), made when first used
    std::shared_ptr<WeakKeyTracker> weakKeys_;
};

} // namespace keyrova::app
