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

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>

namespace keyrova::app {

class KeyboardCanvas;

class FormKeyboard : public QMainWindow {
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

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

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
    void openHelp();
    bool saveAllData();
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
    int keyboardPictureNo_ = 100;
    bool closing_ = false;
};

} // namespace keyrova::app
