/*
 * Keeps the state of the introductory menu and tells an IntroMenuView what to show. Activation
 * focuses the last course, the view reports that focus back through onFocus, and the frame colour
 * set there decides whether the following ticks blink or do nothing. Choosing or leaving ends the
 * blinking but keeps the course number, so the next activation starts from the same button.
 */
#include "guidance/intro_menu.h"

#include "platform/basic.h"

#include <algorithm>
#include <cmath>

namespace keyrova::guidance {

const std::array<IntroButton, IntroButtonCount> &introButtons()
{
    // The position in this table is the button index, so the order must match the course numbers,
    // with the menu bar entry last at MenuBarButton. A missing row would still compile and leave
    // blank texts at the end.
    static const std::array<IntroButton, IntroButtonCount> buttons = { {
        { QStringLiteral("あ行"), QStringLiteral("「あいうえお」の練習です。") },
        { QStringLiteral("あ行２"),
            QStringLiteral("「あいうえお」がバラバラに出てくる練習コースです。") },
        { QStringLiteral("か行"), QStringLiteral("「かきくけこ」の練習です。") },
        { QStringLiteral("さ行"), QStringLiteral("「さしすせそ」の練習です。") },
        { QStringLiteral("た行"), QStringLiteral("「たちつてと」の練習です。") },
        { QStringLiteral("あ-た行復習"), QStringLiteral("あ行～た行までを練習します。") },
        { QStringLiteral("あ-た行復習２"),
            QStringLiteral("あ行～た行までバラバラに文字が出ます。") },
        { QStringLiteral("あ-た行文章"),
            QStringLiteral("「赤い柿と美味しいスイカ お菓子とアイス "
                           "小さい時計と大きい傘」の文章で練習します。") },
        { QStringLiteral("な行"), QStringLiteral("「なにぬねの」を練習します。") },
        { QStringLiteral("は行"), QStringLiteral("「はひふへほ」を練習します。") },
        { QStringLiteral("ま行"), QStringLiteral("「まみむめも」の練習をします。") },
        { QStringLiteral("ら行"), QStringLiteral("「らりるれろ」を練習します。") },
        { QStringLiteral("や行わん"), QStringLiteral("「やゆよ、わん。」を練習します。") },
        { QStringLiteral("な-ん復習"), QStringLiteral("な行～ん\u3000までを練習します。") },
        { QStringLiteral("な-ん復習２"), QStringLiteral("な～ん までバラバラに出ます。") },
        { QStringLiteral("な-ん文章"),
            QStringLiteral("「ランの花\n日本の庭\nやまゆりを貰う。部屋に入る。塗り絵を塗る。」"
                           "\u3000の文章で練習します。") },
        { QStringLiteral("いろは・・"), QStringLiteral("いろは・・・\u3000の文章を練習します。") },
        { QStringLiteral("ぁぃぅぇぉゃゅょっ"), QStringLiteral("小文字の練習です。") },
        { QStringLiteral("きゃきゅきょ・・"),
            QStringLiteral("きゃきゅきょなどはこのような入力方法もあります。") },
        { QStringLiteral("がぎぐ・・"), QStringLiteral("濁音、半濁音の練習です。") },
        { QStringLiteral("メニューバー方式のコース選択"),
            QStringLiteral("入門メニューがある程度できるようになったら、"
                           "メニューバーでスピードアップコースの練習しましょう。") },
    } };
    return buttons;
}

void IntroMenu::activate(IntroMenuView &view, bool recommendNext)
{
    // Must be set before focusButton, because onFocus reads it to choose between red and yellow.
    recommendNext_ = recommendNext;
    view.showRecommendLabel(recommendNext_, LabelColour::White);
    view.setBlinkTimer(recommendNext_);
    view.focusButton(courseNo_);
}

void IntroMenu::onFocus(IntroMenuView &view, int index)
{
    if (index == recommended_ && recommendNext_) {
        frame_ = FrameColour::Red;
        view.showRecommendLabel(true, LabelColour::White);
    } else {
        // Yellow also pauses the blinking: tick returns early and the count stands still until the
        // recommended button has the focus again.
        frame_ = FrameColour::Yellow;
        view.showRecommendLabel(false, LabelColour::White);
        view.movePointerToButton(index);
    }
    view.frameButton(index, frame_);
}

void IntroMenu::tick(IntroMenuView &view)
{
    if (frame_ == FrameColour::Yellow)
        return;
    // With course 3 just done, ticks 1 to 3 blink on button 3 and tick 4, at 4 x 300 ms, moves to
    // button 4. The held value then stops the counting, so there is one move per activation.
    if (blinkCount_ != BlinkCounterHeld && ++blinkCount_ == TicksBeforeMove && recommendNext_) {
        courseNo_ = std::min(courseNo_ + 1, MenuBarButton);
        // Updated before focusButton so that onFocus sees the recommended button and keeps the
        // frame red. That branch leaves the pointer alone, hence the explicit move below.
        recommended_ = courseNo_;
        view.focusButton(courseNo_);
        view.movePointerToButton(courseNo_);
        blinkCount_ = BlinkCounterHeld;
    }
    const bool marksRecommended = recommendNext_ && courseNo_ == recommended_;
    blinkPhase_ = !blinkPhase_;
    if (blinkPhase_) {
        frame_ = marksRecommended ? FrameColour::Red : FrameColour::White;
        view.showRecommendLabel(marksRecommended, LabelColour::White);
    } else {
        frame_ = FrameColour::White;
        view.showRecommendLabel(
            marksRecommended, marksRecommended ? LabelColour::Red : LabelColour::White);
    }
    view.frameButton(courseNo_, frame_);
}

void IntroMenu::stopBlinking(IntroMenuView &view)
{
    view.setBlinkTimer(false);
    // Gives the next activation its full four ticks before the move.
    blinkCount_ = 0;
    recommendNext_ = false;
}

void IntroMenu::choose(IntroMenuView &view, int index)
{
    stopBlinking(view);
    courseNo_ = std::clamp(index, 0, MenuBarButton);
    recommended_ = courseNo_;
}

void IntroMenu::leave(IntroMenuView &view)
{
    stopBlinking(view);
}

QPoint pointerOnButton(QPointF buttonTwips, QPointF windowTwips, double twipsPerPixel)
{
    // A zero or negative scale falls back to the platform's value, which avoids dividing by zero.
    // At 15 twips per pixel, a button at x 1200 in a window at x 3000 gives (1200 + 3000 + 300) /
    // 15 = 300.
    const double perPixel = twipsPerPixel > 0 ? twipsPerPixel : platform::TwipsPerPixel;
    const double x = (buttonTwips.x() + windowTwips.x() + 300) / perPixel;
    const double y = (buttonTwips.y() + windowTwips.y() + 600) / perPixel;
    return { int(std::lround(x)), int(std::lround(y)) };
}

} // namespace keyrova::guidance
