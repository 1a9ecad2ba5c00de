#pragma once
// The window of the romaji introductory menu (RomajiBasicMenu): 21 course buttons, the
// focus frame Shape1, the "おすすめコース" label and the blink timer Timer2. Its rules live
// in IntroMenu; the window shows them and tells its owner what the learner chose, so the
// main window runs the course after the window has closed.
#include "guidance/intro_menu.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace keyrova::guidance {

// The guided introduction's pictures built into the program ("Image4", "Image5", "Image6",
// "Rmark"), for a device with the given device-pixel ratio; made once and kept.
QPixmap guidancePicture(const QString &name, qreal devicePixelRatio);

class RomajiBasicMenu : public QDialog, private IntroMenuView {
    Q_OBJECT
public:
    enum class Choice { Course, MenuBar, Cancel, Closed };

    // setPointer: puts the mouse pointer at screen pixels.
    RomajiBasicMenu(
        IntroMenu &menu, std::function<void(int x, int y)> setPointer, QWidget *parent = nullptr);

    // Window activation: the check box, the hint line and the focus, then modal.
    Choice run(bool recommendNext, bool showKanaAndRomaji);

    int chosenButton() const { return chosen_; }
    bool startedBySpace() const { return startedBySpace_; }
    bool showKanaAndRomaji() const;
    // Stops Timer2 (the focus watch, while another application is in front).
    void stopBlinkTimer() { blinkTimer_.stop(); }

    QPushButton *button(int index) const { return buttons_[std::size_t(index)]; }
    QWidget *frame() const { return shape1_; }
    bool blinkTimerRunning() const { return blinkTimer_.isActive(); }
    FrameColour frameColour() const { return menu_.frame(); }

signals:
    // The focus frame was drawn around a button.
    void framed(int index, keyrova::guidance::FrameColour colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void buildButtons();
    void finish(Choice choice, int button);
    // IntroMenuView
    void focusButton(int index) override;
    void frameButton(int index, FrameColour colour) override;
    void showRecommendLabel(bool visible, LabelColour colour) override;
    void movePointerToButton(int index) override;
    void setBlinkTimer(bool running) override;

    IntroMenu &menu_;
    std::function<void(int, int)> setPointer_;
    std::array<QPushButton *, IntroButtonCount> buttons_ {};
    QPushButton *endButton_ = nullptr;
    QWidget *shape1_ = nullptr;
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QCheckBox *check1_ = nullptr;
    QTimer blinkTimer_;
    Choice choice_ = Choice::Closed;
    int chosen_ = -1;
    int focused_ = -1;
    bool startedBySpace_ = false;
};

} // namespace keyrova::guidance
