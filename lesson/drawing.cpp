// Drawing of the question area, the caret, the key-top character and the finger images,
// and the five-step finger animation of Timer1.
#include "keyboard/key_guidance.h"
#include "lesson/lesson_engine.h"
#include "platform/basic.h"
#include "records/trial_rules.h"

namespace keyrova::lesson {

namespace {

constexpr std::uint32_t Red = 0xFF;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Background = 0x8000;
constexpr int CaretTop = 1320;
constexpr int CaretWidth = 100;
constexpr int CaretHeight = 55;
// A kana or alphabet line is printed from here; the caret stands this far into a character
// (kana lines: KanaCaretInset).
constexpr int QuestionTextLeft = 1100;
constexpr int CaretInset = -2;
constexpr int KanaCaretInset = 8;
// A romaji line: its first kana stands here, the next ones after their spelling and a gap;
// the caret stands this far right of the left of its kana.
constexpr double RomajiFirstKanaLeft = 1050;
constexpr double RomajiKanaGap = 150;
constexpr double RomajiCaretInset = 48;
constexpr double RomajiSpellingInset = 30;
// With both lines shown the kana stand above their spellings, one clear of the other, inside
// the question box and above the caret; the spellings no higher than 1050, the kana no lower
// than 850 (where they stand when the font leaves room).
constexpr int RomajiBoxTop = 780;
constexpr int RomajiLineGap = 45;
constexpr int RomajiKanaTopAtMost = 850;
constexpr int RomajiSpellingTopAtLeast = 1050;
// With the spellings hidden the kana stand at this top and follow one another as text.
constexpr int RomajiKanaAloneTop = 1000;
constexpr double AnimTickWrap = 42000000;
// The words a line was read from (a text with kanji) stand above it, each over the place its
// reading begins, at least this far after the word before.
constexpr int OriginalAboveRomaji = 560;
constexpr int OriginalAboveKana = 780;
constexpr double OriginalWordGap = 30;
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
    if (kind == PaintKind::ClearUpperPart) {
        paint.commands.append(filledBox(1, 1, 8769, 1429, Background));
    } else if (kind == PaintKind::ProgressBar) {
        if (run_.CourseMode < CourseMode::SpeedUp || run_.CourseMode > CourseMode::TenMinute
            || misses_.InMissReview)
            return;
        paint.commands = progressBarCommands();
    } else {
        paint.commands = questionCommands();
    }
    view_.paint(paint);
}

QList<DrawCommand> LessonEngine::progressBarCommands() const
{
    const bool tenMinutes = records::isTenMinuteTrial(course_.trialSeconds);
    int frameWidth = 6500;
    int twipsPerStroke = 2;
    if (!tenMinutes) {
        const std::int64_t total = question_.QuestionTotalChars;
        twipsPerStroke = total > 1000 ? 2 : 7;
        frameWidth = int(twipsPerStroke * total);
    }
    return { outlineBox(1000, 150, frameWidth, 64),
        filledBox(1000, 150, twipsPerStroke * counts_.StrokeCount, 64, Red) };
}

// The kana of the romaji line as drawn: each one's left, its width on the line and its
// spelling. When both are shown the spelling printed under the kana gives its place; when the
// spellings are hidden the kana follow one another as text, each as wide as itself.
QList<LessonEngine::RomajiKanaPlace> LessonEngine::romajiKanaPlaces() const
{
    const romaji::QuestionStore &q = question_;
    const romaji::RomajiTable &table = *c_.romajiTable;
    const bool both = c_.settings->ShowKanaAndRomaji[userNo()];
    const int line = std::clamp(position_.LineNo, 0, romaji::QuestionStore::LastLine);
    const int kanaCount
        = std::min<int>(q.kanaCount(line), romaji::QuestionStore::LastKanaPosition + 1);
    // With any spelling the line holds each kana's spelling as the learner is typing it.
    const bool spellingsOfLine = acceptsAnySpelling();
    const QString letters = q.line(line);
    int letter = 0;
    QList<RomajiKanaPlace> places;
    double x = RomajiFirstKanaLeft;
    for (int b = 1; b <= kanaCount - 1; ++b) {
        const int n = q.kanaNo(position_.LineNo, b);
        RomajiKanaPlace place { x, 0, table.kanaChr(n), table.shownSpelling(n) };
        if (spellingsOfLine) {
            int end = letter + 1;
            while (end < letters.size() && q.kanaEndMark(line, end) == 0)
                ++end;
            place.spelling = letters.mid(letter, end - letter);
            letter = end;
        } else if (n == romaji::kana_no::DoublingTsu) {
            place.spelling = table.shownSpelling(q.kanaNo(position_.LineNo, b + 1)).left(1);
        }
        if (both) {
            place.width = view_.textWidthTwips(place.spelling);
            x = x + place.width + RomajiKanaGap;
        } else {
            place.width = view_.textWidthTwips(place.kana);
            x = x + place.width;
        }
        places.append(place);
    }
    return places;
}

LessonEngine::RomajiLineTops LessonEngine::romajiLineTops() const
{
    const double kanaHeight = view_.textHeightTwips(QStringLiteral("あ"));
    RomajiLineTops tops;
    tops.kana = std::max(RomajiBoxTop + 10,
        std::min(
            RomajiKanaTopAtMost, rounded(RomajiSpellingTopAtLeast - RomajiLineGap - kanaHeight)));
    tops.spelling
        = std::max(RomajiSpellingTopAtLeast, rounded(tops.kana + kanaHeight + RomajiLineGap));
    return tops;
}

QList<DrawCommand> LessonEngine::questionCommands() const
{
    QList<DrawCommand> commands;
    const QList<romaji::OriginalWord> originals = question_.originalWords(position_.LineNo);
    // Lays the original words out from the left of each one's first typed character.
    auto appendOriginals = [&](int top, const auto &leftOf) {
        double minimum = 0;
        for (const romaji::OriginalWord &word : originals) {
            if (word.text.trimmed().isEmpty())
                continue;
            const double left = std::max(leftOf(word.firstPosition), minimum);
            commands.append(textAt(rounded(left), top, word.text));
            minimum = left + view_.textWidthTwips(word.text) + OriginalWordGap;
        }
    };
    if (romajiInput()) {
        const bool both = c_.settings->ShowKanaAndRomaji[userNo()];
        commands.append(outlineBox(1000, RomajiBoxTop, 7200, 620));
        const RomajiLineTops tops = romajiLineTops();
        const QList<RomajiKanaPlace> places = romajiKanaPlaces();
        if (!originals.isEmpty()) {
            appendOriginals(OriginalAboveRomaji, [&](int position) {
                if (places.isEmpty())
                    return RomajiFirstKanaLeft;
                if (position - 1 < places.size())
                    return places[std::max(0, position - 1)].left;
                const RomajiKanaPlace &last = places.last();
                return last.left + view_.textWidthTwips(last.kana) + (both ? RomajiKanaGap : 0.0);
            });
        }
        for (const RomajiKanaPlace &place : places) {
            if (both) {
                commands.append(textAt(rounded(place.left), tops.kana, place.kana));
                commands.append(textAt(
                    rounded(place.left + RomajiSpellingInset), tops.spelling, place.spelling));
            } else {
                commands.append(textAt(rounded(place.left), RomajiKanaAloneTop, place.kana));
            }
        }
    } else {
        commands.append(outlineBox(1000, 1000, 7000, 400));
        const QString line = question_.line(position_.LineNo);
        if (!originals.isEmpty()) {
            appendOriginals(OriginalAboveKana, [&](int position) {
                return QuestionTextLeft + view_.textWidthTwips(line.left(position));
            });
        }
        commands.append(textAt(QuestionTextLeft, 1050, line));
    }
    if (drawing_.CaretX != 0) {
        commands.append(filledBox(drawing_.PrevCaretX, CaretTop, CaretWidth, CaretHeight, White));
        commands.append(filledBox(drawing_.CaretX, CaretTop, CaretWidth, CaretHeight, Red));
    }
    return commands;
}

// The caret's left under the character that follows the first `typed` ones of the line, as
// the line is drawn: the text before it measured in the window's font. In a romaji line it
// stands under the kana being typed, moved on by the letters of it already typed.
int LessonEngine::caretLeftAfter(int typed) const
{
    const QString line = question_.line(position_.LineNo);
    typed = std::clamp<int>(typed, 0, int(line.size()));
    if (!romajiInput()) {
        const int inset = run_.CourseSet == platform::CourseSet::Kana ? KanaCaretInset : CaretInset;
        return rounded(QuestionTextLeft + inset + view_.textWidthTwips(line.left(typed)));
    }
    const QList<RomajiKanaPlace> places = romajiKanaPlaces();
    if (places.isEmpty())
        return rounded(RomajiFirstKanaLeft + RomajiCaretInset);
    // The kana of the next letter: one more for every kana completed before it.
    int kana = 0;
    int firstLetter = 0;
    for (int letter = 1; letter <= typed; ++letter) {
        if (question_.kanaEndMark(position_.LineNo, letter) != 0 && kana + 1 < places.size()) {
            ++kana;
            firstLetter = letter;
        }
    }
    const QString typedOfKana = line.mid(firstLetter, typed - firstLetter);
    // Under the spelling when it shows; across the kana by the share of its letters typed.
    const RomajiKanaPlace &place = places[kana];
    const double into = c_.settings->ShowKanaAndRomaji[userNo()] ? view_.textWidthTwips(typedOfKana)
                                                                 : place.width
            * double(typedOfKana.size()) / double(std::max<qsizetype>(1, place.spelling.size()));
    return rounded(place.left + RomajiCaretInset + into);
}

// The caret moves under the next character (at the line's start when CharPos is 0).
void LessonEngine::moveCaret()
{
    drawing_.PrevCaretX
        = drawing_.CaretX != 0 ? drawing_.CaretX : rounded(QuestionTextLeft + CaretInset);
    drawing_.CaretX = caretLeftAfter(position_.CharPos);
    paintQuestionArea(PaintKind::CaretMove);
}

void LessonEngine::showKeyTopCharacter()
{
    const keyboard::KeyRecord &key = c_.keys->key(position_.NowKeyNo);
    view_.setFontPoints(
        Control::KeyTopCharacter, run_.CourseSet == platform::CourseSet::Kana ? 11 : 14);
    view_.setVisible(Control::KeyTopCharacter, false);
    view_.setFingerVisible({ FingerGroup::ImageNo, 0 }, false);
    view_.setText(Control::KeyTopCharacter,
        run_.CourseSet == platform::CourseSet::Romaji ? key.label.toUpper() : position_.NowChar);
    view_.moveTo(Control::KeyTopCharacter, QPoint(key.topX, key.topY));
    const keyboard::FingerFrame &frame = key.frames[0];
    view_.setFingerImage({ FingerGroup::ImageNo, 0 }, frame.hasImage() ? frame.icon() : 0,
        QPointF(frame.left, frame.top));
    view_.setVisible(Control::KeyTopCharacter, true);
    view_.setFingerVisible({ FingerGroup::ImageNo, 0 }, true);
}

void LessonEngine::actionDataRead()
{
    const keyboard::KeyRecord &key = c_.keys->key(position_.NowKeyNo);
    for (int i = 0; i < keyboard::FramesPerKey; ++i) {
        const keyboard::FingerFrame &frame = key.frames[std::size_t(i)];
        view_.setFingerVisible({ FingerGroup::ImageNo, i }, false);
        view_.setFingerImage({ FingerGroup::ImageNo, i }, frame.hasImage() ? frame.icon() : 0,
            QPointF(frame.left, frame.top));
    }
    const keyboard::FingerFrame &marker = key.frames[1];
    view_.setFingerImage(
        { FingerGroup::ImageNo, 1 }, keyboard::MarkerIcon, QPointF(marker.left, marker.top));
    const int firstShiftFrame = keyboard::firstShiftHandFrame(key.hand);
    for (int j = 1; j <= 5; ++j) {
        view_.setFingerVisible({ FingerGroup::ImageShiftAction, j }, false);
        if (firstShiftFrame == 0)
            continue;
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
    hideFingersAndKeyTop();
}

void LessonEngine::shiftKeyAction()
{
    setFingerGroupVisible(FingerGroup::ImageShiftAction, 1, 5, true);
}

void LessonEngine::hideFingersAndKeyTop()
{
    view_.setVisible(Control::KeyTopCharacter, false);
    setFingerGroupVisible(FingerGroup::ImageNo, 0, 9, false);
    setFingerGroupVisible(FingerGroup::ImageShiftAction, 1, 5, false);
}

void LessonEngine::showWholeFinger()
{
    setFingerGroupVisible(FingerGroup::ImageNo, 0, 9, true);
    if (position_.ShiftNeeded)
        shiftKeyAction();
    view_.setVisible(Control::KeyTopCharacter, true);
    stopTimer1();
}

void LessonEngine::timer1Tick()
{
    if (introduction_.GuidanceKeyCorrect || judge_.KeyIsDown)
        return;
    drawing_.AnimTick += 1;
    if (run_.InputLocked) {
        stopTimer1();
        shell_->resetMenuState();
        return;
    }
    if (drawing_.AnimTick > AnimTickWrap)
        drawing_.AnimTick = 0;
    if (drawing_.AnimTick < 0)
        return;
    ++drawing_.AnimStep;
    if (drawing_.AnimStep >= AnimationSteps)
        stopTimer1();
    switch (drawing_.AnimStep) {
    case 1: {
        // The first letter of a line, or the letter after a completed kana, begins a kana.
        const bool kanaStarts = position_.CharPos == 1
            || question_.kanaEndMark(position_.LineNo, position_.CharPos - 1) != 0;
        if (romajiInput() && kanaStarts) {
            const romaji::RomajiTable &table = *c_.romajiTable;
            QString shown = table.kanaChr(position_.NowKanaNo);
            if (c_.settings->ShowKanaAndRomaji[userNo()])
                shown += QStringLiteral("    ") + table.shownSpelling(position_.NowKanaNo);
            view_.setText(Control::Label3, shown);
            drawing_.AnimTick = -2;
        } else {
            drawing_.AnimTick = 0;
        }
        break;
    }
    case 2:
        showKeyTopCharacter();
        drawing_.AnimTick = introduction_.GuidanceRunning ? -3 : 0;
        showGuidanceStep(2);
        break;
    case 3:
    case 4:
        drawing_.AnimTick = 0;
        showGuidanceStep(drawing_.AnimStep);
        break;
    case AnimationSteps:
        showGuidanceStep(AnimationSteps);
        drawing_.AnimTick = 0;
        if (introduction_.GuidanceRunning)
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
    if (plan.firstFrame <= plan.lastFrame)
        setFingerGroupVisible(FingerGroup::ImageNo, plan.firstFrame, plan.lastFrame, true);
    if (plan.shiftHand && position_.ShiftNeeded)
        shiftKeyAction();
    if (plan.pressMarker)
        keyDownAction(position_.NowKeyNo);
}

} // namespace keyrova::lesson
