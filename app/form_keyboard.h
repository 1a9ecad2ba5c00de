#pragma once
// The main window: the keyboard picture, the question area, the menu bar with every course,
// and the timers of the lesson engine.
//
// The window draws and forwards; it judges nothing itself. Its handlers follow the program's
// own order of steps: load (once, at start), activate (after every dialog closes), the focus
// watch (every second), the menu reset before each course, and closing with the save of
// the settings file.
#include "app/placement.h"
#include "app/session.h"
#include "courses/menu_tree.h"
#include "lesson/lesson_engine.h"
#include "lesson/lesson_view.h"
#include "lesson/scoring.h"
#include "platform/basic.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>

namespace keyrova::records {
class GraphWindow;
}
namespace keyrova::courses {
struct SpeedCourse;
struct RomajiCourse;
} // namespace keyrova::courses

namespace keyrova::app {

class KeyboardCanvas;

// The window is the lesson engine's view: it shows what the engine names, paints the
// question area on request, runs the timers and plays the clips; keys go to the engine.
class FormKeyboard : public QMainWindow, public lesson::LessonView, public lesson::LessonHooks {
    Q_OBJECT
public:
    explicit FormKeyboard(Session &session, QWidget *parent = nullptr);
    ~FormKeyboard() override;

    // The load handler; false when the program must end (a second copy is running).
    bool load();
    void activate();

    // Menu reset and the other resets every course relies on.
    void clsForMenu();
    void clsForUperPart();
    void clsResultCaption();
    void stopGuidance();

    // The three course-set switches.
    void alphabetKeyTrainingClick();
    void kanaKeyTrainingClick();
    void romajiTrainingClick();

    // Puts the pointer over the keyboard picture.
    void pointerToMainWindow();

    courses::MenuTree &menus() { return *menus_; }
    QLabel *lostFocusLabel() const { return lostFocusLabel_; }
    QLabel *guidanceLabel() const { return gaidansuLabel_; }
    int keyboardPictureNo() const { return keyboardPictureNo_; }
    void setKeyboardPicture(int pictureNo);
    void focusCheck();
    lesson::LessonEngine &engine() { return *engine_; }

    // Course handlers of the position-learning menus.
    void startPositionCourse(const QString &item);
    void startAbcCourse();
    void startSpeedCourse(const QString &item);

    // The romaji introduction courses, started by the introductory menu's buttons 0..19.
    void romajiIntroductionClick(int button);
    void mnuAIUEO_Click() { romajiIntroductionClick(0); }
    void mnuRandomAIUEO_Click() { romajiIntroductionClick(1); }
    void mnuRomajiPositionKa_Click() { romajiIntroductionClick(2); }
    void mnuRomajiPositionSa_Click() { romajiIntroductionClick(3); }
    void mnuRomajiPositionTa_Click() { romajiIntroductionClick(4); }
    void mnuStratAKaSaTa_Click() { romajiIntroductionClick(5); }
    void mnuRomajiPositionRandomAtoTo_Click() { romajiIntroductionClick(6); }
    void mnuAKaSaTaNaStrings1_Click() { romajiIntroductionClick(7); }
    void mnuRomajiPositionNa_Click() { romajiIntroductionClick(8); }
    void mnuRomajiPositionHa_Click() { romajiIntroductionClick(9); }
    void mnuRomajiPositionMa_Click() { romajiIntroductionClick(10); }
    void mnuRomajiPositionRa_Click() { romajiIntroductionClick(11); }
    void mnuRomajiPositionYaWaXn_Click() { romajiIntroductionClick(12); }
    void mnuStratHaMaYaRaWaXn_Click() { romajiIntroductionClick(13); }
    void mnuRadomHaMaYaRaWaXn_Click() { romajiIntroductionClick(14); }
    void mnuNaHaMaStrings1_Click() { romajiIntroductionClick(15); }
    void mnuIRoHa_Click() { romajiIntroductionClick(16); }
    void lalilu_click() { romajiIntroductionClick(17); }
    void KyaKyuKyo_click() { romajiIntroductionClick(18); }
    void GaGiGu_click() { romajiIntroductionClick(19); }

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
    void playSoundFile(const QString &relativePath) override;
    platform::Answer showMessage(const platform::MessageRequest &request) override;
    void showFileToMenu() override;
    void sendMenuKeys(const QString &path) override;
    void setCaption(const QString &caption) override;
    void closeInputMethod() override;
    double textWidthTwips(const QString &text) const override;
    double textHeightTwips(const QString &text) const override;

    // --- LessonHooks ---
    void resetMenuState() override { clsForMenu(); }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    void connectMenus();
    void applyHomePosition();
    void setCaption();
    void showCourseSetMenus(int courseSet, const QString &setSuffix);
    void runDialog(QDialog &dialog, QPointF (*placement)(const TwipRect &, double, double));
    void setVersionCaption(const QString &suffix);
    void measureKeyLabelScale(double divisor, bool exactIsOne);
    void showKanaKeyboardWarnings();
    void offerRightOneShift();
    void openCourseSetDialog();
    void openHomePositionDialog();
    void openSpellingDialog();
    void openHelp();
    void buildLessonControls();
    void applyFillFonts();
    void setUpScoring();
    void connectRomajiCourses();
    void syllablesToQuestion(const courses::RomajiCourse &course);
    void finishCourseStart();
    void startRomajiSyllableCourse(const courses::RomajiCourse &course);
    void startRomajiPositionCourse(const courses::RomajiCourse &course);
    void startRomajiSyllableSpeedCourse(const courses::RomajiCourse &course);
    QString randomPool(const courses::SpeedCourse &course) const;
    bool loadText(const courses::SpeedCourse &course);
    void recordTrial();
    void showGraph();
    void showResultForm(const lesson::ResultTexts &texts);
    void logQuestion(const QString &entry);
    bool takeAccessKey(QEvent *event);
    void connectCourseItems();
    QLabel *control(lesson::Control control) const;
    QLabel *fingerLabel(lesson::FingerImage image) const;
    bool saveAllData();
    // The Retry/Cancel message of a failed save; true: try again.
    bool askRetrySave(const records::FileStatus &status);
    platform::Answer message(const platform::MessageRequest &request);

    Session &s_;
    std::unique_ptr<courses::MenuTree> menus_;
    KeyboardCanvas *canvas_ = nullptr;
    QLabel *keyboardImage_ = nullptr; // Image1
    QLabel *lostFocusLabel_ = nullptr;
    QLabel *gaidansuLabel_ = nullptr;
    QLabel *capsLockLamp_ = nullptr;
    std::array<QLabel *, 10> fingerImages_ {}; // imageNo(0..9)
    std::array<QLabel *, 6> shiftHandImages_ {}; // imageShiftAction(1..5)
    QTimer focusCheckTimer_;
    QTimer speedTimer_;
    QTimer timer1_;
    QTimer gaidansuTimer_;
    QHash<int, QLabel *> controls_; // lesson::Control -> label
    std::unique_ptr<lesson::LessonEngine> engine_;
    std::unique_ptr<lesson::Scoring> scoring_;
    std::unique_ptr<records::GraphWindow> graph_;
    platform::RandomSource random_;
    QString questionLog_; // a file the drawn question lines go to, for end-to-end tests
    int keyboardPictureNo_ = 100;
    bool closing_ = false;
};

} // namespace keyrova::app
