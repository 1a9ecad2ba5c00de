#pragma once
// The romaji introductory menu: one button per beginner romaji course in the recommended
// order. After a course started here the menu opens again; when the course was typed with an
// accuracy of at least 0.9 the focus frame blinks red on the course just done and about
// 1.2 s later (the fourth blink tick) moves, with the mouse pointer, to the next button.
//
// IntroMenu holds the menu's rules without a window: which button is recommended, the frame
// colours, the blink counter and the position the pointer goes to. The dialog
// (romaji_basic_menu.h) shows what it says through IntroMenuView.
#include <QPoint>
#include <QString>
#include <array>

namespace keyrova::guidance {

constexpr int IntroButtonCount = 21; // Command(0..20)
constexpr int MenuBarButton = 20; // leaves for the menu bar
constexpr int BlinkIntervalMs = 300;
constexpr int TicksBeforeMove = 4;
constexpr int BlinkCounterHeld = 99;

struct IntroButton {
    QString caption;
    QString toolTip;
};
const std::array<IntroButton, IntroButtonCount> &introButtons();

// How the learner left the menu: a course button, the menu-bar button, キャンセル, the close box.
enum class IntroMenuChoice { Course, MenuBar, Cancel, Closed };

enum class FrameColour { Yellow, Red, White };
enum class LabelColour { White, Red };

class IntroMenuView {
public:
    virtual ~IntroMenuView() = default;
    virtual void focusButton(int index) = 0; // the window then calls IntroMenu::onFocus
    virtual void frameButton(int index, FrameColour colour) = 0;
    virtual void showRecommendLabel(bool visible, LabelColour colour) = 0;
    virtual void movePointerToButton(int index) = 0;
    virtual void setBlinkTimer(bool running) = 0;
};

class IntroMenu {
public:
    // Window activation: RecommendNext as the judge left it.
    void activate(IntroMenuView &view, bool recommendNext);
    // A button got the focus.
    void onFocus(IntroMenuView &view, int index);
    // Timer2.
    void tick(IntroMenuView &view);
    // A course button 0..19 or button 20 was chosen: it becomes the last chosen course.
    void choose(IntroMenuView &view, int index);
    // EndButton or the close box: the choice stays.
    void leave(IntroMenuView &view);

    int courseNo() const { return courseNo_; } // RomajiMenuCourseNo
    int recommended() const { return recommended_; }
    bool recommendNext() const { return recommendNext_; }
    FrameColour frame() const { return frame_; }
    int blinkCount() const { return blinkCount_; }

private:
    void stopBlinking(IntroMenuView &view);

    int courseNo_ = 0;
    int recommended_ = 0;
    bool recommendNext_ = false;
    FrameColour frame_ = FrameColour::Yellow;
    int blinkCount_ = 0;
    bool blinkPhase_ = false;
};

// The pointer over a button: 300 twips right of its left edge and 600 below its top, both
// counted from the window's corner; twipsPerPixel converts to the pointer's pixels.
QPoint pointerOnButton(QPointF buttonTwips, QPointF windowTwips, double twipsPerPixel);

} // namespace keyrova::guidance
