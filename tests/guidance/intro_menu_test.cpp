/*
 * Tests the logic of the course menu without a window. The recording view notes the latest focus,
 * frame, label and blink state, and reports focus back to the menu, while the tests play the part
 * of the blink timer by calling tick. A course is chosen, the menu is activated with or without a
 * recommendation, and the ticks then show the blinking and the move to the next course. Two plain
 * tests at the end cover the button texts and the pointer position.
 */
#include "guidance/intro_menu.h"

#include <QList>
#include <gtest/gtest.h>

namespace keyrova::guidance {
namespace {

class RecordingMenuView : public IntroMenuView {
public:
    IntroMenu *menu = nullptr;
    int focused = -1;
    int framed = -1;
    FrameColour frame = FrameColour::White;
    bool labelVisible = false;
    LabelColour labelColour = LabelColour::White;
    QList<int> pointerMoves;
    bool blinking = false;

    // Calls the menu back from inside its own call, so the menu learns of a focus it set itself in
    // the same way as of one set by the user.
    void focusButton(int index) override
    {
        focused = index;
        menu->onFocus(*this, index);
    }
    void frameButton(int index, FrameColour colour) override
    {
        framed = index;
        frame = colour;
    }
    void showRecommendLabel(bool visible, LabelColour colour) override
    {
        labelVisible = visible;
        labelColour = colour;
    }
    void movePointerToButton(int index) override { pointerMoves.append(index); }
    void setBlinkTimer(bool running) override { blinking = running; }
};

class IntroMenuTest : public ::testing::Test {
protected:
    // Without this pointer the first focusButton would call through null.
    IntroMenuTest() { view.menu = &menu; }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            menu.tick(view);
    }
    IntroMenu menu;
    RecordingMenuView view;
};

TEST_F(IntroMenuTest, FirstOpeningFocusesTheFirstCourseWithAYellowFrameAndNoBlink)
{
    menu.activate(view, false);
    EXPECT_EQ(view.focused, 0);
    EXPECT_EQ(view.frame, FrameColour::Yellow);
    EXPECT_EQ(view.pointerMoves, QList<int>({ 0 }));
    EXPECT_FALSE(view.blinking);
    EXPECT_FALSE(view.labelVisible);
}

// coursePassed is the button of the course just done, even if it was not passed; recommendNext
// says whether it was.
struct Reopening {
    const char *name;
    int coursePassed;
    bool recommendNext;
    int focusAfterFourTicks;
};

TEST_F(IntroMenuTest, ReopeningAfterACourseRecommendsTheNextOneOnlyWhenItWasPassed)
{
    // Button 20 is the last one: from 19 the recommendation moves to 20, and from 20 there is
    // nowhere further to go.
    const Reopening cases[] = {
        { "あ行 at 95 %", 0, true, 1 },
        { "あ行 at 80 %", 0, false, 0 },
        { "がぎぐ passed", 19, true, 20 },
        { "the menu-bar button stays", 20, true, 20 },
    };
    for (const Reopening &c : cases) {
        SCOPED_TRACE(c.name);
        IntroMenu fresh;
        // Assigned into the member instead of using the new object, because the view holds the
        // member's address.
        menu = fresh;
        view.pointerMoves.clear();
        menu.choose(view, c.coursePassed);
        menu.activate(view, c.recommendNext);
        EXPECT_EQ(view.blinking, c.recommendNext);
        EXPECT_EQ(view.frame, c.recommendNext ? FrameColour::Red : FrameColour::Yellow);
        // Three blinks leave the focus where it is; the fourth moves it.
        ticks(3);
        EXPECT_EQ(view.focused, c.coursePassed); // still on the course just done
        ticks(1);
        EXPECT_EQ(view.focused, c.focusAfterFourTicks);
        EXPECT_EQ(menu.courseNo(), c.focusAfterFourTicks);
        // After 24 ticks the course must still be the same, so the move does not repeat every four
        // ticks.
        ticks(20); // once per activation
        EXPECT_EQ(menu.courseNo(), c.focusAfterFourTicks);
        if (c.recommendNext) {
            EXPECT_EQ(view.pointerMoves.last(), c.focusAfterFourTicks);
        }
    }
}

// The label always has the colour the frame does not. The first tick shows red again after the red
// frame of activate, and the blinking goes on through the fourth tick, when the focus moves.
TEST_F(IntroMenuTest, TheRecommendedFrameBlinksRedAndWhite)
{
    menu.choose(view, 3);
    menu.activate(view, true);
    QList<FrameColour> frames;
    QList<LabelColour> labels;
    for (int i = 0; i < 4; ++i) {
        menu.tick(view);
        frames << view.frame;
        labels << view.labelColour;
    }
    EXPECT_EQ(frames,
        QList<FrameColour>(
            { FrameColour::Red, FrameColour::White, FrameColour::Red, FrameColour::White }));
    EXPECT_EQ(labels,
        QList<LabelColour>(
            { LabelColour::White, LabelColour::Red, LabelColour::White, LabelColour::Red }));
    EXPECT_TRUE(view.labelVisible);
}

TEST_F(IntroMenuTest, LeavingKeepsTheCourseAndStopsTheBlink)
{
    menu.choose(view, 5);
    menu.activate(view, true);
    menu.leave(view);
    EXPECT_FALSE(view.blinking);
    EXPECT_EQ(menu.courseNo(), 5);
    // The count starts over, so the next recommendation again gets its full four ticks before the
    // move.
    EXPECT_EQ(menu.blinkCount(), 0);
}

TEST(IntroButtons, CaptionsAndToolTipsUseIdeographicSpacesWhereTheyStand)
{
    const auto &buttons = introButtons();
    EXPECT_EQ(buttons[0].caption, QStringLiteral("あ行"));
    EXPECT_EQ(buttons[20].caption, QStringLiteral("メニューバー方式のコース選択"));
    // U+3000 looks much like ordinary spaces in an editor, so the test asks for the character by
    // its code.
    for (int i : { 13, 15, 16 })
        EXPECT_TRUE(buttons[std::size_t(i)].toolTip.contains(QChar(0x3000))) << i;
    EXPECT_EQ(buttons[15].toolTip.count(QLatin1Char('\n')), 2);
    for (const IntroButton &b : buttons)
        EXPECT_FALSE(b.caption.isEmpty() || b.toolTip.isEmpty());
}

TEST(PointerOnButton, TwipsBecomePixelsAtTheGivenScale)
{
    // In twips the point is 136 * 15 = 2040 and 176 * 15 = 2640, each 1800 beyond the given 240
    // and 840. Half as many twips per pixel, 7.5, doubles both results to 272 and 352.
    EXPECT_EQ(pointerOnButton({ 240, 840 }, { 1500, 1200 }, 15), QPoint(136, 176));
    EXPECT_EQ(pointerOnButton({ 240, 840 }, { 1500, 1200 }, 7.5), QPoint(272, 352));
}

} // namespace
} // namespace keyrova::guidance
