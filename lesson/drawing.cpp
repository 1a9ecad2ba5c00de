// Drawing of the question area, the caret, the key-top character and the finger images,
// and the five-step finger animation of Timer1.
#include "keyboard/key_guidance.h"
#include "lesson/lesson_engine.h"
#include "records/trial_rules.h"
#include "platform/basic.h"

namespace keyrova::lesson {

namespace {

// Colours are in blue-green-red order with red in the lowest byte, so 0xFF is pure red and 0x8000
// a mid green.
constexpr std::uint32_t Red = 0xFF;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Background = 0x8000;
constexpr int CaretTop = 1320;
constexpr int CaretWidth = 100;
constexpr int CaretHeight = 55;
// Bound at which timer1Tick sets the tick counter back to 0 before it can grow without limit.
constexpr double AnimTickWrap = 42000000;
using keyboard::AnimationSteps;

DrawCommand outlineBox(int left, int top, int width, int height)
{
    DrawCommand command;
    command.kind = DrawCommand::OutlineBox;
    command.box = QRect(left, top, width, height);
    return command;
}

DrawCommand filledBox(int left, int top, int width, int height, std::uint32_t bgr)
{
    DrawCommand command;
    command.kind = DrawCommand::FilledBox;
    command.box = QRect(left, top, width, height);
    command.bgr = bgr;
    return command;
}

DrawCommand textAt(int left, int top, const QString &text)
{
    DrawCommand command;
    command.kind = DrawCommand::Text;
    command.at = QPoint(left, top);
    command.text = text;
    return command;
}

int rounded(double value)
{
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(platform::roundHalfEven(value));
}

} // namespace

void LessonEngine::paintQuestionArea(PaintKind kind)
{
    PaintRequest paint;
    paint.kind = kind;
    if (kind == PaintKind::Cls) {
        paint.commands.append(filledBox(1, 1, 8769, 1429, Background));
    } else if (kind == PaintKind::ProgressBar) {
        // The bar belongs to the modes from SpeedUp to TenMinute and not to the review of misses.
        // The early return sends no paint request, so the view is left as it was.
        if (s_.CourseMode < CourseMode::SpeedUp || s_.CourseMode > CourseMode::TenMinute
            || s_.InMissReview)
            return;
        paint.commands = progressBarCommands();
    } else {
        paint.commands = questionCommands();
    }
    view_.paint(paint);
}

// The frame is as wide as the whole task and the red part grows by a fixed width per stroke. A
// ten-minute trial has no set length, so its frame is 6500 twips and is full at 3250 strokes.
QList<DrawCommand> LessonEngine::progressBarCommands() const
{
    const bool tenMinutes = records::isTenMinuteTrial(s_.TrialSeconds);
    int frameWidth = 6500;
    int twipsPerStroke = 2;
    if (!tenMinutes) {
        const std::int64_t total = s_.Question.MondaiTotalChars;
        // Long texts get narrower strokes to limit the width: 800 characters give 800 * 7 = 5600
        // twips, 1200 give 1200 * 2 = 2400.
        twipsPerStroke = total > 1000 ? 2 : 7;
        frameWidth = int(twipsPerStroke * total);
    }
    return { outlineBox(1000, 150, frameWidth, 64),
        filledBox(1000, 150, twipsPerStroke * s_.StrokeCount, 64, Red) };
}

QList<DrawCommand> LessonEngine::questionCommands() const
{
    QList<DrawCommand> commands;
    const romaji::QuestionStore &q = s_.Question;
    if (romajiInput()) {
        const romaji::RomajiTable &table = *c_.romajiTable;
        const bool both = c_.settings->ShowKanaAndRomaji[userNo()];
        commands.append(outlineBox(1000, 780, 7200, 620));
        const int line = std::clamp(s_.LineNo, 0, romaji::QuestionStore::LastLine);
        // The cap keeps b in the loop at or below LastKanaPosition. The loop stops one short of
        // the count, so a count of 0 or 1 draws no kana.
        const int kanaCount
            = std::min<int>(q.kanaCount(line), romaji::QuestionStore::LastKanaPosition + 1);
        const double letterWidth = view_.textWidthTwips(QStringLiteral("a"));
        double x = 1050;
        for (int b = 1; b <= kanaCount - 1; ++b) {
            const int n = q.kanaNo(s_.LineNo, b);
            if (both) {
                commands.append(textAt(rounded(x), 850, table.kanaChr(n)));
                // A doubling っ has no spelling of its own and shows the first letter of the next
                // kana: before "ka" it shows "k".
                const QString spelling = n == romaji::kana_no::DoublingTsu
                    ? table.romajiDisp(q.kanaNo(s_.LineNo, b + 1)).left(1)
                    : table.romajiDisp(n);
                commands.append(textAt(rounded(x + 30), 1050, spelling));
                // The two 30s cancel out, so the next kana starts one spelling width plus 150
                // further on: 1050 with a spelling of 200 gives 1400.
                x = x + 30 + view_.textWidthTwips(spelling) - 30 + 150;
            } else {
                commands.append(textAt(rounded(x), 1000, table.kanaChr(n)));
                // Spaced by the letters to be typed, not by the kana's own width: two letters of
                // 132 from 1050 lead to 264 + 1050 + 150 = 1464.
                x = rounded(letterWidth * table.romajiDisp(n).size() + x + 150);
            }
        }
    } else {
        commands.append(outlineBox(1000, 1000, 7000, 400));
        commands.append(textAt(1100, 1050, q.line(s_.LineNo)));
    }
    // CaretX 0 means that no caret is shown yet. White over the old place must come before red, or
    // it would cut into the new caret where the two overlap.
    if (s_.CaretX != 0) {
        commands.append(filledBox(s_.PrevCaretX, CaretTop, CaretWidth, CaretHeight, White));
        commands.append(filledBox(s_.CaretX, CaretTop, CaretWidth, CaretHeight, Red));
    }
    return commands;
}

// The caret steps one character: its width, less the fill's print offset scaled to the key
// labels, plus the jump at the end of a romaji kana.
void LessonEngine::moveCaret()
{
    // Padded to two characters, so the measured width of a kana label includes its blank.
    const QString label = keyboard::fixedLengthLabel(c_.keys->key(s_.NowKeyNo).label);
    int printOffset = c_.keys->kanaPrintOffset;
    if (romajiInput()) {
        s_.CharWidth = rounded(view_.textWidthTwips(QStringLiteral("a")));
        // A letter of exactly 132 twips is the narrow Gothic the romaji spacing was set for.
        printOffset = s_.CharWidth == 132 ? -3 : 0;
        if (printOffset != 0)
            s_.KeyLabelScale = 1;
    } else if (s_.CourseSet == platform::CourseSet::Kana) {
        s_.CharWidth = rounded(view_.textWidthTwips(label));
    } else {
        s_.CharWidth = rounded(view_.textWidthTwips(QStringLiteral("a")));
    }
    s_.CharHeight = rounded(view_.textHeightTwips(label));
    // Saved before CaretX changes, so that the next paint can cover the old caret; with no caret
    // yet, the line start is used.
    s_.PrevCaretX = s_.CaretX != 0 ? s_.CaretX : 1098;
    // In romaji with a letter width of 132, the offset is -3 and the scale 1, so from 1098 without
    // an end mark the caret moves to 132 + 3 + 1098 = 1233.
    s_.CaretX = rounded(s_.CharWidth - printOffset * s_.KeyLabelScale + s_.CaretX
        + s_.Question.kanaEndMark(s_.LineNo, s_.CharPos));
    // At the start of a line the sum above is dropped for the fixed start place. PrevCaretX still
    // holds the old caret, which the paint then covers.
    if (s_.CharPos == 0)
        s_.CaretX = s_.CourseSet == platform::CourseSet::Kana ? 1108 : 1098;
    paintQuestionArea(PaintKind::CarsleMove);
}

void LessonEngine::mondaiKeyTopPrint()
{
    const keyboard::KeyRecord &key = c_.keys->key(s_.NowKeyNo);
    view_.setFontPoints(Control::Mondai, s_.CourseSet == platform::CourseSet::Kana ? 11 : 14);
    // Label and image are hidden while text, place and picture change and shown again at the end,
    // so no half-changed state is displayed.
    view_.setVisible(Control::Mondai, false);
    view_.setFingerVisible({ FingerGroup::ImageNo, 0 }, false);
    view_.setText(Control::Mondai,
        s_.CourseSet == platform::CourseSet::Romaji ? key.label.toUpper() : s_.NowChar);
    view_.moveTo(Control::Mondai, QPoint(key.topX, key.topY));
    const keyboard::FingerFrame &frame = key.frames[0];
    // Icon 0 stands for no image. Without the test, picture -1 would become icon 199.
    view_.setFingerImage({ FingerGroup::ImageNo, 0 }, frame.hasImage() ? frame.icon() : 0,
        QPointF(frame.left, frame.top));
    view_.setVisible(Control::Mondai, true);
    view_.setFingerVisible({ FingerGroup::ImageNo, 0 }, true);
}

// Loads the images for the current key while they are hidden; the animation steps then merely make
// them visible. It therefore has to run after NowKeyNo changes and before the steps.
void LessonEngine::actionDataRead()
{
    const keyboard::KeyRecord &key = c_.keys->key(s_.NowKeyNo);
    for (int i = 0; i < keyboard::FramesPerKey; ++i) {
        const keyboard::FingerFrame &frame = key.frames[std::size_t(i)];
        view_.setFingerVisible({ FingerGroup::ImageNo, i }, false);
        view_.setFingerImage({ FingerGroup::ImageNo, i }, frame.hasImage() ? frame.icon() : 0,
            QPointF(frame.left, frame.top));
    }
    // Replaces what the loop put into image 1: the marker gets the black frame icon whatever
    // picture the record names.
    const keyboard::FingerFrame &marker = key.frames[1];
    view_.setFingerImage(
        { FingerGroup::ImageNo, 1 }, keyboard::MarkerIcon, QPointF(marker.left, marker.top));
    // 0 means no Shift hand for this key. The images are still hidden in the loop below, so those
    // of the previous key do not stay on screen.
    const int firstShiftFrame = keyboard::firstShiftHandFrame(key.hand);
    for (int j = 1; j <= 5; ++j) {
        view_.setFingerVisible({ FingerGroup::ImageShiftAction, j }, false);
        if (firstShiftFrame == 0)
            continue;
        // Maps images 1 to 5 to one hand's block: a first frame of 6 gives frames 6 to 10, the
        // left hand.
        const keyboard::FingerFrame &frame
            = c_.keys->shiftFingerFrames[std::size_t(firstShiftFrame + j - 1)];
        view_.setFingerImage({ FingerGroup::ImageShiftAction, j },
            frame.hasImage() ? frame.icon() : 0, QPointF(frame.left, frame.top));
    }
}

void LessonEngine::keyDownAction(int keyIndex)
{
    if (!keyboard::getsPressMarker(*c_.keys, keyIndex))
        return;
    const keyboard::FingerFrame &marker = c_.keys->key(keyIndex).frames[1];
    // Placed again here because keyIndex may be a different key from the one whose images were
    // loaded.
    view_.setFingerImage(
        { FingerGroup::ImageNo, 1 }, keyboard::MarkerIcon, QPointF(marker.left, marker.top));
    view_.setFingerVisible({ FingerGroup::ImageNo, 1 }, true);
}

void LessonEngine::setFingerGroupVisible(FingerGroup group, int first, int last, bool visible)
{
    // Both ends are included; a range with first above last changes nothing.
    for (int i = first; i <= last; ++i)
        view_.setFingerVisible({ group, i }, visible);
}

void LessonEngine::hideFingerImages()
{
    ubiClsAction();
}

void LessonEngine::shiftKeyAction()
{
    setFingerGroupVisible(FingerGroup::ImageShiftAction, 1, 5, true);
}

// Changes visibility alone, so the loaded images and places remain and can be shown again without
// loading.
void LessonEngine::ubiClsAction()
{
    view_.setVisible(Control::Mondai, false);
    setFingerGroupVisible(FingerGroup::ImageNo, 0, 9, false);
    setFingerGroupVisible(FingerGroup::ImageShiftAction, 1, 5, false);
}

// Jumps to the end of the animation by showing all its images at once, then stops the timer so
// that no later step runs.
void LessonEngine::showWholeFinger()
{
    setFingerGroupVisible(FingerGroup::ImageNo, 0, 9, true);
    if (s_.ShiftNeeded)
        shiftKeyAction();
    view_.setVisible(Control::Mondai, true);
    stopTimer1();
}

void LessonEngine::timer1Tick()
{
    // Returns before counting, so the animation pauses at its present step and delay while a key
    // is down or the guidance key was right.
    if (s_.GuidanceKeyCorrect || s_.KeyIsDown)
        return;
    s_.AnimTick += 1;
    if (s_.InputLocked) {
        stopTimer1();
        shell_->resetMenuState();
        return;
    }
    if (s_.AnimTick > AnimTickWrap)
        s_.AnimTick = 0;
    // A negative counter is a delay: the steps below set it, and each tick raises it by 1. From 0
    // the next step comes at the next tick, from -2 at the second and from -3 at the third.
    if (s_.AnimTick < 0)
        return;
    ++s_.AnimStep;
    // The last step still takes effect, because the switch below runs in this same call after the
    // stop.
    if (s_.AnimStep >= AnimationSteps)
        stopTimer1();
    switch (s_.AnimStep) {
    case 1: {
        // The first letter of a line, or the letter after a completed kana, begins a kana.
        const bool kanaStarts
            = s_.CharPos == 1 || s_.Question.kanaEndMark(s_.LineNo, s_.CharPos - 1) != 0;
        if (romajiInput() && kanaStarts) {
            const romaji::RomajiTable &table = *c_.romajiTable;
            QString shown = table.kanaChr(s_.NowKanaNo);
            if (c_.settings->ShowKanaAndRomaji[userNo()])
                shown += QStringLiteral("    ") + table.romajiDisp(s_.NowKanaNo);
            view_.setText(Control::Label3, shown);
            // Gives the learner one more tick to read the kana before the key is shown.
            s_.AnimTick = -2;
        } else {
            s_.AnimTick = 0;
        }
        break;
    }
    case 2:
        mondaiKeyTopPrint();
        // During guided introduction the key-top character stays alone for two extra ticks before
        // the fingers appear.
        s_.AnimTick = s_.GuidanceRunning ? -3 : 0;
        showGuidanceStep(2);
        break;
    case 3:
    case 4:
        s_.AnimTick = 0;
        showGuidanceStep(s_.AnimStep);
        break;
    case AnimationSteps:
        showGuidanceStep(AnimationSteps);
        s_.AnimTick = 0;
        if (s_.GuidanceRunning)
            stopTimer1();
        break;
    default:
        break;
    }
}

// The images a step of the finger animation brings, as the key guidance plans them.
void LessonEngine::showGuidanceStep(int step)
{
    const keyboard::GuidanceStep &plan = keyboard::GuidanceSteps[std::size_t(step)];
    // A step without finger images is written as an empty range, first above last.
    if (plan.firstFrame <= plan.lastFrame)
        setFingerGroupVisible(FingerGroup::ImageNo, plan.firstFrame, plan.lastFrame, true);
    // The plan says when the Shift hand may appear; the current character decides whether it does.
    if (plan.shiftHand && s_.ShiftNeeded)
        shiftKeyAction();
    if (plan.pressMarker)
        keyDownAction(s_.NowKeyNo);
}

} // namespace keyrova::lesson
