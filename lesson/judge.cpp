// The keystroke judge: key presses and releases, correct and wrong keys, the miss review,
// the space-bar advice, Caps Lock, and the stricter judge of the guided introduction.
#include "lesson/lesson_engine.h"
#include "platform/virtual_keys.h"
#include "records/trial_rules.h"

#include <algorithm>
#include <utility>

namespace keyrova::lesson {

namespace vk = platform::vk;

namespace {

// Judges each key press against the current question position and moves the lesson on. keyDown
// hands the press to the guided introduction if that is running, otherwise to the any-spelling
// judge where it applies, and then compares it with the expected key. A correct key leads to the
// next letter, line, round or the end of the pass; a wrong one is recorded in misses_, and
// startMissReview turns those records into the next question. The handlers share position_, and
// after it changes takeCurrentCharacter must run before findCurrentKey, which works from the
// character taken.
constexpr int ImeProcessKey = 229;
// The count is kept in a double. This limit lies below 2^53, so every whole number up to it is
// exact and adding 1 still changes the value.
constexpr double LifetimeKeyLimit = 999999999999999.0;

// Gate for the KeysDown index: a negative code would become a huge index in the cast to size_t.
// Codes that fail have no bit and are matched through LastKeyCode instead.
bool isOrdinaryKeyCode(int virtualKey)
{
    return virtualKey >= 0 && virtualKey <= keyboard::VkTableLast;
}

// True for exactly one character in a-z or A-Z. Empty text, longer text and full-width letters
// give false, and the size test comes first because at(0) needs a character.
bool isAsciiLetter(const QString &ch)
{
    if (ch.size() != 1)
        return false;
    const QChar c = ch.at(0);
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

QString windowsKeyWarning()
{
    return QStringLiteral("ウインドウズキーが押されました。\r\r"
                          "練習を続けるのであれば、ＯＫ ボタンをクリックして下さい");
}

// Keys the introduction judge leaves alone.
bool ignoredInIntroduction(int virtualKey)
{
    switch (virtualKey) {
    case vk::OemAttn:
    case vk::Tab:
    case vk::OemCopy:
    case vk::OemAuto:
    case vk::OemEnlw:
    case vk::LWin:
    case vk::RWin:
    case 25: // 漢字
        return true;
    default:
        return false;
    }
}

} // namespace

// Empty text gives false, so callers may pass the result of mid() taken past the end of a line.
bool LessonEngine::isVoicedMark(const QString &ch) const
{
    return ch == QStringLiteral("゛") || ch == QStringLiteral("゜");
}

// Callers build the number as a base plus a key or voice number. A lookup that finds nothing adds
// 0 and lands on the base itself, which is dropped here without a sound.
void LessonEngine::playKeySound(int clipNo)
{
    if (clipNo < clip::First || clipNo > clip::Last || clipNo == clip::AlphabetVoiceBase
        || clipNo == clip::KanaVoiceBase)
        return;
    view_.playClip(clipNo);
}

// Walks the question and lists, once each and in order of first use, the voice clips its keys call
// for. The choice of clip follows playCorrectKeySound, so a change to the voice rules belongs in
// both. The list is empty unless the sound digit is 0.
QList<int> LessonEngine::questionKeyClips() const
{
    QList<int> clips;
    if (soundDigit() != 0)
        return clips;
    // Same range and base tests as playKeySound, plus the removal of duplicates.
    const auto add = [&clips](int clipNo) {
        if (clipNo >= clip::First && clipNo <= clip::Last && clipNo != clip::AlphabetVoiceBase
            && clipNo != clip::KanaVoiceBase && !clips.contains(clipNo))
            clips.append(clipNo);
    };
    // A key outside the table yields 0, which add() then drops as a bare base number.
    const auto voiceOf = [](const auto &table, int key) {
        return key >= 0 && key <= keyboard::KeyTableLast ? int(table[key]) : 0;
    };
    const keyboard::KeyboardModel &keys = *c_.keys;
    for (int lineNo = 1; lineNo <= romaji::QuestionStore::LastLine; ++lineNo) {
        const QString line = question_.line(lineNo);
        // The first empty line ends the question; endOfLine uses the same rule.
        if (line.isEmpty())
            break;
        if (romajiInput()) {
            // The stored count is one more than the number of kana, and positions start at 1: a
            // count of 5 means positions 1 to 4. A count of 0 gives -1 and the loop does not run.
            const int last = std::min<int>(
                question_.kanaCount(lineNo) - 1, romaji::QuestionStore::LastKanaPosition);
            for (int position = 1; position <= last; ++position) {
                const int kanaNo = question_.kanaNo(lineNo, position);
                if (kanaNo >= romaji::kana_no::FirstRow && kanaNo <= romaji::kana_no::LastRow
                    && kanaNo != romaji::kana_no::DoublingTsu)
                    add(c_.romajiTable->voiceClipId(kanaNo));
            }
            continue;
        }
        int baseKey = 0; // the kana a voiced mark follows
        for (int at = 0; at < line.size(); ++at) {
            const QString ch = line.mid(at, 1);
            if (ch == QStringLiteral(" "))
                continue;
            const keyboard::KeyStroke stroke = keys.findKey(ch, run_.CourseSet);
            if (run_.CourseSet == platform::CourseSet::Kana) {
                // A kana followed by a voiced mark adds no clip, because typing it only clicks.
                // The mark adds the voiced sound instead, looked up from the key of the kana
                // before it.
                if (ch == QStringLiteral("゛"))
                    add(clip::KanaVoiceBase + voiceOf(keys.dakutenVoiceNo, baseKey));
                else if (ch == QStringLiteral("゜"))
                    add(clip::KanaVoiceBase + voiceOf(keys.handakutenVoiceNo, baseKey));
                else if (!isVoicedMark(line.mid(at + 1, 1)))
                    add(clip::KanaVoiceBase + stroke.key);
                baseKey = stroke.key;
                continue;
            }
            // The shifted clip needs both a non-zero table entry and a stroke with Shift;
            // otherwise the key's plain clip is taken.
            const int shiftedVoice = voiceOf(keys.shiftedVoiceNo, stroke.key);
            add(clip::AlphabetVoiceBase
                + (shiftedVoice != 0 && stroke.shift ? shiftedVoice : stroke.key));
        }
    }
    return clips;
}

// --- Key press and release ---------------------------------------------------------------

void LessonEngine::keyDown(int virtualKey, bool shift)
{
    // Recorded before any early return, so that keyUp recognises the release even when the press
    // itself is ignored below.
    if (isOrdinaryKeyCode(virtualKey))
        judge_.KeysDown.set(std::size_t(virtualKey));
    if (virtualKey == vk::LWin || virtualKey == vk::RWin) {
        platform::MessageRequest request;
        request.text = windowsKeyWarning();
        request.buttons = platform::Buttons::Ok;
        request.icon = platform::Icon::Exclamation;
        view_.showMessage(request);
    }
    // Set ahead of the guards because keyUp and showWrongKey read it.
    judge_.LastKeyCode = virtualKey;
    // Drops a press that arrives while another is still being judged. endOfPositionPass, for
    // example, shows its summary message while JudgeBusy is still set.
    if (judge_.JudgeBusy || judge_.MissBusy || run_.InputLocked)
        return;
    // Shift on its own is neither counted nor judged; its state comes in through the shift
    // argument of the next key.
    if (virtualKey == vk::Shift || virtualKey == vk::Menu)
        return;
    // Caps Lock switches the lamp only together with Shift, and in either case is not counted as a
    // stroke.
    if (virtualKey == vk::Capital) {
        if (shift)
            changeCapsLock();
        return;
    }
    judge_.KeyIsDown = true;
    double &lifetime = c_.settings->LifetimeKeyCount;
    // Counts right, wrong and introduction keys alike. The reference writes straight into the
    // settings, and passing the limit starts again from 0.
    lifetime += 1;
    if (lifetime > LifetimeKeyLimit)
        lifetime = 0;
    // Digit 1 clicks before the verdict is known, which is why playCorrectKeySound has nothing to
    // play for that digit.
    if (soundDigit() == 1)
        playKeySound(clip::Click);
    if (introduction_.GuidanceRunning) {
        guidanceKeyDown(virtualKey);
        return;
    }
    bool spellingRefused = false;
    if (acceptsAnySpelling()) {
        const AnySpellingJudge::Outcome spelling = anySpelling_.judgeKey(question_, *c_.romajiTable,
            *c_.keys, run_.CourseSet, position_.LineNo, position_.CharPos, virtualKey, shift);
        // Must come before the verdict is acted on: judgeCorrectKey reads the end marks, line
        // length and kana position, and these have to match the line as rewritten.
        if (spelling.lineRewritten)
            followRewrittenLine(spelling.lengthChange);
        switch (spelling.verdict) {
        case AnySpellingJudge::Verdict::Taken:
            judge_.JudgeBusy = true;
            judgeCorrectKey();
            judge_.JudgeBusy = false;
            return;
        // The press is dropped without a miss, just as the plain comparison below does when only
        // Shift is wrong.
        case AnySpellingJudge::Verdict::WrongShift:
            spokeCompletedKana_ = false;
            return;
        // The flag keeps the plain comparison below from accepting the key after all, so it goes
        // on to the space and wrong-key handling.
        case AnySpellingJudge::Verdict::Refused:
            spokeCompletedKana_ = false;
            spellingRefused = true;
            break;
        case AnySpellingJudge::Verdict::NotJudged:
            break;
        }
    }
    const int expected = keyVkCode(position_.NowKeyNo);
    // A question character that lies on no key takes any key, so the learner is never stuck.
    const bool onNoKey
        = position_.CourseArmed && position_.NowKeyNo == 0 && !position_.NowChar.isEmpty();
    // An expected code of 0 means there is no key to compare with, so it must not match a virtual
    // key of 0.
    if (!spellingRefused && (onNoKey || (expected != 0 && virtualKey == expected))) {
        const bool letterCaseFree
            = judge_.IgnoreLetterCase && c_.keys->alphabetInput && !position_.SymbolChar;
        // The right key with the wrong Shift state is neither correct nor a miss: the position
        // stays and the learner can try again. With letter case ignored, a letter passes in either
        // state.
        if (onNoKey || letterCaseFree || shift == position_.ShiftNeeded) {
            judge_.JudgeBusy = true;
            judgeCorrectKey();
            judge_.JudgeBusy = false;
        }
        return;
    }
    // A space that is not expected asks for help and is never recorded as a miss.
    if (virtualKey == vk::Space) {
        spaceAdvice();
        return;
    }
    // While the question waits for a space, other keys are ignored and no miss is recorded.
    if (expected == vk::Space)
        return;
    // Blocks further presses while the input method is closed and the miss is recorded.
    judge_.MissBusy = true;
    view_.closeInputMethod();
    if (romajiInput())
        judgeWrongRomaji();
    else
        judgeWrongKey();
    judge_.MissBusy = false;
}

void LessonEngine::keyUp(int virtualKey)
{
    // Enter or Esc closing a menu or a message box: the window never saw the press.
    if (isOrdinaryKeyCode(virtualKey)) {
        if (!judge_.KeysDown.test(std::size_t(virtualKey)))
            return;
        judge_.KeysDown.reset(std::size_t(virtualKey));
    } else if (virtualKey != judge_.LastKeyCode) {
        // Codes outside the table have no KeysDown bit, so a release is accepted only if it
        // matches the last key pressed.
        return;
    }
    view_.setFingerVisible({ FingerGroup::ImageNo, 1 }, false);
    judge_.KeyIsDown = false;
    if (run_.InputLocked)
        return;
    if (introduction_.GuidanceRunning) {
        guidanceKeyUp(virtualKey);
        return;
    }
    // From here on only FingerMove acts on a release: the finger animation starts over from step 0
    // and tick 0 for the current key.
    if (run_.CourseMode != CourseMode::FingerMove)
        return;
    hideFingerImages();
    // Releasing Enter leaves the timer and the animation counters as they are, but the action data
    // is still read again.
    if (virtualKey != vk::Return) {
        restartFingerTimer();
        view_.setVisible(Control::KeyTopCharacter, false);
        drawing_.AnimStep = 0;
        drawing_.AnimTick = 0;
    }
    actionDataRead();
}

// --- Correct key -------------------------------------------------------------------------

void LessonEngine::playCorrectKeySound(bool completesKana)
{
    const bool voice = soundDigit() == 0;
    if (romajiInput()) {
        // followRewrittenLine sets this flag when it has already spoken a kana for this press.
        // Reading it also clears it, so just one click is left out.
        const bool spoken = std::exchange(spokeCompletedKana_, false);
        if (completesKana && position_.NowKanaNo != romaji::kana_no::DoublingTsu) {
            if (voice)
                playKeySound(c_.romajiTable->voiceClipId(position_.NowKanaNo));
            // Counts completed kana whether or not sound is on. A doubling tsu does not lower it,
            // so a pause of 2 lasts until two other kana are completed.
            if (misses_.MissRecordPause > 0)
                --misses_.MissRecordPause;
        } else if (voice && !spoken) {
            playKeySound(clip::Click);
        }
        return;
    }
    if (!voice)
        return;
    const auto voiceOf = [](const auto &table, int key) {
        return key >= 0 && key <= keyboard::KeyTableLast ? int(table[key]) : 0;
    };
    const keyboard::KeyboardModel &keys = *c_.keys;
    if (run_.CourseSet == platform::CourseSet::Kana) {
        // The mark speaks the voiced sound of the kana typed just before it, whose key the branch
        // for a following mark stored in VoicedBaseKey.
        if (position_.NowChar == QStringLiteral("゛")) {
            playKeySound(clip::KanaVoiceBase + voiceOf(keys.dakutenVoiceNo, misses_.VoicedBaseKey));
        } else if (position_.NowChar == QStringLiteral("゜")) {
            playKeySound(
                clip::KanaVoiceBase + voiceOf(keys.handakutenVoiceNo, misses_.VoicedBaseKey));
        } else if (position_.NowChar == QStringLiteral(" ")) {
            playKeySound(clip::Click);
        } else if (isVoicedMark(question_.line(position_.LineNo).mid(position_.CharPos, 1))) {
            // CharPos counts from 1 and mid() from 0, so this looks at the next character. In か゛
            // with CharPos 1, mid(1, 1) is the mark, so か only clicks and its key is kept.
            playKeySound(clip::Click);
            misses_.VoicedBaseKey = position_.NowKeyNo;
        } else {
            playKeySound(clip::KanaVoiceBase + position_.NowKeyNo);
        }
        return;
    }
    const int shiftedVoice = voiceOf(keys.shiftedVoiceNo, position_.NowKeyNo);
    if (shiftedVoice != 0 && position_.ShiftNeeded)
        playKeySound(clip::AlphabetVoiceBase + shiftedVoice);
    else if (position_.NowChar != QStringLiteral(" "))
        playKeySound(clip::AlphabetVoiceBase + position_.NowKeyNo);
    else
        playKeySound(clip::Click);
}

// Reports and sounds the key while position_ still describes it, then moves on. completesKana is
// worked out first because the kana's end mark belongs to the letter just typed.
void LessonEngine::judgeCorrectKey()
{
    reportJudgedKey(true);
    ++counts_.CorrectKeyCount;
    const bool completesKana
        = romajiInput() && question_.kanaEndMark(position_.LineNo, position_.CharPos) != 0;
    playCorrectKeySound(completesKana);
    // Strokes made in the miss review stay out of StrokeCount, though CorrectKeyCount includes
    // them.
    if (!misses_.InMissReview)
        ++counts_.StrokeCount;
    // CharPos counts from 1: in a line of 5 letters, position 4 advances to 5, and position 5 ends
    // the line.
    if (position_.CharPos
        < question_.lineLength(std::clamp(position_.LineNo, 0, romaji::QuestionStore::LastLine)))
        advanceWithinLine(completesKana);
    else
        endOfLine();
}

// False without romaji settings, so keyDown then uses the plain key comparison.
bool LessonEngine::acceptsAnySpelling() const
{
    return romajiInput() && position_.CourseArmed && c_.romajiSettings != nullptr
        && c_.romajiSettings->anySpelling(userNo());
}

// Brings the kana position, the text length and the expected key into line with a new spelling.
// lengthChange is added as it is, so a shorter spelling lowers the total.
void LessonEngine::followRewrittenLine(int lengthChange)
{
    // The kana of the letter at the caret, as the line is now spelled: a single-n ん is
    // complete only once the letter after it is typed.
    int kana = 1;
    // Counts the kana finished before the caret. With CharPos 4 and end marks on letters 1 and 3,
    // the caret is in kana 3.
    for (int letter = 1; letter < position_.CharPos; ++letter) {
        if (question_.kanaEndMark(position_.LineNo, letter) != 0)
            ++kana;
    }
    // The caret has moved into a later kana without a key that completed the earlier one, so its
    // voice and the pause countdown are dealt with here. NowKanaNo still names the finished kana.
    if (kana > position_.KanaPos) {
        if (soundDigit() == 0) {
            playKeySound(c_.romajiTable->voiceClipId(position_.NowKanaNo));
            spokeCompletedKana_ = true;
        }
        if (misses_.MissRecordPause > 0)
            --misses_.MissRecordPause;
    }
    position_.KanaPos = kana;
    // The letters of the text are the keys the learner types (the speed of a course that
    // runs to the end of its text is taken from them).
    if (!misses_.InMissReview)
        question_.QuestionTotalChars += lengthChange;
    takeCurrentCharacter();
    findCurrentKey();
    if (run_.CourseMode != CourseMode::FingerMove)
        repaintQuestion();
}

void LessonEngine::advanceWithinLine(bool completesKana)
{
    // moveCaret runs before CharPos goes up, so after the first letter it sees 1. This fits
    // redrawAtLineStart, which sets 0 for an untouched line.
    switch (run_.CourseMode) {
    case CourseMode::SpeedUp:
    case CourseMode::OneMinute:
    case CourseMode::TenMinute:
        moveCaret();
        // The timed modes hide the fingers only when the space bar brought them up, while the
        // other modes hide them after every key.
        if (misses_.AdviceShown) {
            hideFingerImages();
            misses_.AdviceShown = false;
        }
        break;
    case CourseMode::SpaceAdvice:
        moveCaret();
        hideFingerImages();
        break;
    default:
        hideFingerImages();
        break;
    }
    // KanaPos goes up first, because NowKanaNo is looked up from it.
    if (completesKana) {
        ++position_.KanaPos;
        position_.NowKanaNo = question_.kanaNo(position_.LineNo, position_.KanaPos);
    }
    ++position_.CharPos;
    takeCurrentCharacter();
    findCurrentKey();
    // SpeedUp moves on without reading the action data for the next key.
    if (run_.CourseMode != CourseMode::SpeedUp)
        actionDataRead();
}

// A line drawn from its start: in romaji its first kana is the one being typed.
void LessonEngine::redrawAtLineStart()
{
    if (romajiInput())
        position_.NowKanaNo = question_.kanaNo(position_.LineNo, 1);
    // The caret is placed with CharPos at 0, meaning nothing typed yet, and the real position is
    // put back afterwards.
    const int charPos = position_.CharPos;
    position_.CharPos = 0;
    repaintQuestion();
    moveCaret();
    position_.CharPos = charPos;
}

void LessonEngine::endOfLine()
{
    if (misses_.AdviceShown) {
        hideFingerImages();
        misses_.AdviceShown = false;
    }
    position_.KanaPos = 1;
    ++position_.LineNo;
    position_.NowKanaNo = question_.kanaNo(position_.LineNo, 1);
    drawProgressBar();
    // LineNo has already gone up, so an empty line here means the text is finished.
    if (!question_.line(position_.LineNo).isEmpty()) {
        position_.CharPos = 1;
        takeCurrentCharacter();
        findCurrentKey();
        if (run_.CourseMode != CourseMode::FingerMove)
            redrawAtLineStart();
    } else if (run_.RepeatText) {
        ++position_.RoundNo;
        position_.CharPos = position_.LineNo = 1;
        takeCurrentCharacter();
        findCurrentKey();
        view_.setText(Control::Label1, QString::number(position_.RoundNo) + text::RoundSuffix);
        view_.setVisible(Control::Label1, true);
        if (run_.CourseMode != CourseMode::FingerMove)
            redrawAtLineStart();
    } else {
        endOfPass();
    }
}

void LessonEngine::endOfPass()
{
    // Positions count from 1, so 0 matches none of them and a miss at the very start of the next
    // pass counts as new.
    misses_.LastMissPos = 0;
    misses_.LastMissKanaPos = 0;
    misses_.LastMissLine = 0;
    counts_.EndTime = c_.clock->secondsSinceMidnight();
    run_.TimedTrial = false;
    // Relies on the order of the CourseMode values: whatever lies between SpeedUp and TenMinute is
    // treated as a speed course.
    if (run_.CourseMode >= CourseMode::SpeedUp && run_.CourseMode <= CourseMode::TenMinute)
        endOfSpeedPass();
    else
        endOfPositionPass();
}

// A pass with misses is reviewed only when something was recorded: a miss on a character
// that lies on no key records nothing, and an empty review could never end.
bool LessonEngine::hasMissesToReview() const
{
    if (!misses_.MissOccurred)
        return false;
    return romajiInput() ? !misses_.MissKanaNo.empty() : !misses_.MissedChars.isEmpty();
}

// startMissReview has to run first, since it builds the question from the recorded misses that the
// later steps draw and read.
void LessonEngine::beginSpeedReview()
{
    startMissReview();
    position_.LineNo = position_.CharPos = 1;
    position_.KanaPos = 1;
    redrawAtLineStart();
    takeCurrentCharacter();
    findCurrentKey();
    misses_.MissOccurred = false;
    view_.setVisible(Control::MissTouchChrText, false);
    view_.setVisible(Control::MissKeyLabel, true);
    // From here on strokes no longer raise StrokeCount, and rewritten spellings no longer change
    // QuestionTotalChars.
    misses_.InMissReview = true;
}

// Stops the timer before handing over; what follows the pass is decided by the receiver behind
// ends_.
void LessonEngine::endOfSpeedPass()
{
    setSpeedTimer(false);
    ends_->speedPassEnded();
}

void LessonEngine::closeSpeedCourse()
{
    clearUpperPart();
    view_.setVisible(Control::MissKeyLabel, false);
    view_.setVisible(Control::MissTouchChrText, false);
    // keyDown ignores further presses until something unlocks the input again, as
    // armIntroductionKey does.
    run_.InputLocked = true;
}

void LessonEngine::speedCourseEnded()
{
    misses_.InMissReview = false;
    counts_.CorrectKeyCount = 0;
}

// Takes a percentage, not a fraction, and limits it to 0 to 100. The bare percent sign after %1 is
// printed as it stands, because no digit follows it.
QString positionSummaryText(double accuracyPercent, int reviewRounds)
{
    return text::PositionCourseDone + QStringLiteral("\r\n\r\n")
        + QStringLiteral("正解率 %1 %　　復習 %2 回")
              .arg(records::formatFixed(std::clamp(accuracyPercent, 0.0, 100.0)))
              .arg(reviewRounds);
}

// Runs once per pass over the text. It first works through the phases of the training pattern with
// the same text, then repeats reviews for as long as misses are recorded, and only then closes the
// course.
void LessonEngine::endOfPositionPass()
{
    stopTimer1();
    hideFingerImages();
    clearUpperPart();
    nextPatternPhase();
    if (!pattern_.PatternDone) {
        // The same text again in the next phase.
        position_.LineNo = position_.CharPos = 1;
        position_.KanaPos = 1;
        view_.setText(Control::Label3, QString());
        if (run_.CourseMode == CourseMode::SpaceAdvice) {
            view_.pointerToMainWindow();
            redrawAtLineStart();
        }
        takeCurrentCharacter();
        findCurrentKey();
        return;
    }
    pattern_.PatternDone = false;
    if (hasMissesToReview()) {
        // A miss made during the review leads back here at its end, so this counts the rounds the
        // learner needed.
        ++misses_.MissReviewRounds;
        startMissReview();
        // Replaces the course's own pattern for the review; SavedTrainingPattern is put back when
        // the course closes.
        setMemberPattern(QStringLiteral("FS"));
        pattern_.PatternPos = 0;
        nextPatternPhase();
        position_.CharPos = position_.LineNo = 1;
        position_.KanaPos = 1;
        takeCurrentCharacter();
        findCurrentKey();
        misses_.MissOccurred = false;
        view_.setVisible(Control::MissTouchChrText, false);
        view_.setVisible(Control::MissKeyLabel, true);
        if (misses_.MissReviewRounds == 1) {
            // Accuracy is fixed at the first review, so later rounds do not change it. With 200
            // characters typed and 10 misses it is 190 / 200 = 0.95; with nothing typed it is 0,
            // which avoids dividing by zero.
            misses_.PositionAccuracy = pattern_.PositionCharsTyped == 0
                ? 0.0f
                : float(pattern_.PositionCharsTyped - counts_.MissKeyCount)
                    / float(pattern_.PositionCharsTyped);
        }
        return;
    }
    view_.setVisible(Control::MissKeyLabel, false);
    view_.setVisible(Control::MissTouchChrText, false);
    setMemberPattern(pattern_.SavedTrainingPattern);
    position_.CourseArmed = false;
    run_.InputLocked = true;
    // A course from the romaji introductory menu is summed up by that menu (its
    // recommendation); any other ends with a summary of its own.
    if (!course_.fromIntroductoryMenu) {
        platform::MessageRequest summary;
        summary.text = positionSummaryText(
            misses_.MissReviewRounds == 0 ? 100.0 : double(misses_.PositionAccuracy) * 100.0,
            misses_.MissReviewRounds);
        summary.buttons = platform::Buttons::Ok;
        view_.showMessage(summary);
    }
    if (course_.fromIntroductoryMenu) {
        // Without a review the accuracy was not worked out in this course, so it is set to 1 here.
        // A value of 0.95 also reaches the 0.9 limit and gives the recommendation.
        if (misses_.MissReviewRounds == 0)
            misses_.PositionAccuracy = 1;
        misses_.RecommendNext = misses_.PositionAccuracy >= 0.9f ? 1 : 0;
    }
    // Reset only after the summary and the recommendation have read it.
    misses_.MissReviewRounds = 0;
    ends_->positionCourseEnded();
}

// --- Wrong key ---------------------------------------------------------------------------

void LessonEngine::wrongKeyCommon()
{
    reportJudgedKey(false);
    stopTimer1();
    // Digits other than 0 and 1 make no sound for a wrong key.
    switch (soundDigit()) {
    case 1:
        playKeySound(clip::Click);
        break;
    case 0:
        playKeySound(clip::Miss);
        break;
    default:
        break;
    }
}

// The steps both wrong-key paths share: the sound, the marker on the key pressed and the
// miss display. False when the position lies past the question (nothing to record).
bool LessonEngine::showWrongKey()
{
    // The sound comes before the range test, so a wrong key past the last line is still heard
    // although nothing is recorded.
    wrongKeyCommon();
    if (position_.LineNo > question_.LineCount)
        return false;
    // The marker goes on the key actually pressed, taken from LastKeyCode, not on the expected
    // one. The space bar gets no marker.
    if (judge_.LastKeyCode != vk::Space)
        keyDownAction(c_.keys->keyForVirtualKey(judge_.LastKeyCode));
    // The miss text is made visible on the first miss of a pass; startMissReview clears the flag
    // for the next one.
    if (!misses_.MissOccurred) {
        misses_.MissOccurred = true;
        view_.setVisible(Control::MissTouchChrText, true);
    }
    return true;
}

// A miss counts once per position: a new character, or the same position on a new line.
bool LessonEngine::isNewMissPosition() const
{
    return (position_.CharPos != misses_.LastMissPos && position_.NowKeyNo != 0)
        || (position_.CharPos == misses_.LastMissPos && position_.LineNo != misses_.LastMissLine);
}

void LessonEngine::judgeWrongKey()
{
    if (!showWrongKey() || !isNewMissPosition())
        return;
    // A voiced mark means nothing alone in the review, so the kana before it is recorded too: a
    // miss on the mark of か゛ adds both characters.
    if (isVoicedMark(position_.NowChar))
        misses_.MissedChars += position_.PrevChar.trimmed();
    misses_.MissedChars += position_.NowChar.trimmed();
    view_.setText(Control::MissTouchChrText, text::MissPrefix + misses_.MissedChars);
    misses_.LastMissPos = position_.CharPos;
    misses_.LastMissLine = position_.LineNo;
    ++counts_.MissKeyCount;
}

// Appends a kana to the review rows. With sameRow it joins the last row even if that row is
// already full for ordinary kana, so that a doubling tsu and the kana after it stay together.
void LessonEngine::addMissKana(std::int16_t kanaNo, bool sameRow)
{
    // Rows beyond what the question store can hold as a review are dropped.
    constexpr std::size_t MaxRows = romaji::QuestionStore::LastLine - 1;
    // A new row starts once the last one holds 11. If a tsu is the 11th item, the kana after it
    // may still become the 12th, as far as MaxItems allows.
    constexpr int RowFull = 11;
    if (sameRow && !misses_.MissKanaNo.empty()) {
        MissKanaRow &row = misses_.MissKanaNo.back();
        if (row.count < MissKanaRow::MaxItems)
            row.items[++row.count] = kanaNo;
        return;
    }
    if (misses_.MissKanaNo.empty() || misses_.MissKanaNo.back().count >= RowFull) {
        // When all rows are used, further missed kana are dropped without notice, though
        // MissKeyCount still includes the miss.
        if (misses_.MissKanaNo.size() >= MaxRows)
            return;
        misses_.MissKanaNo.emplace_back();
    }
    MissKanaRow &row = misses_.MissKanaNo.back();
    // Items count from 1, so the count goes up before it is used as the index.
    row.items[++row.count] = kanaNo;
}

void LessonEngine::judgeWrongRomaji()
{
    if (!showWrongKey())
        return;
    // Misses are counted by letter but recorded by kana: one wrong key on each letter of "ka" adds
    // two to the count and a single か to the review. The test must run before the last-miss marks
    // change below.
    if (isNewMissPosition())
        ++counts_.MissKeyCount;
    // While the pause runs, misses on a different kana are not recorded, because the kana after a
    // doubling tsu has already been added with it.
    const bool newKana = misses_.LastMissKanaPos != position_.KanaPos && position_.NowKeyNo != 0
        && misses_.MissRecordPause == 0;
    const bool newLine
        = misses_.LastMissKanaPos == position_.KanaPos && position_.LineNo != misses_.LastMissLine;
    if (!newKana && !newLine)
        return;
    addMissKana(std::int16_t(position_.NowKanaNo), false);
    // The tsu is typed by doubling the consonant of the next kana, so the two are reviewed as a
    // pair.
    if (position_.NowKanaNo == romaji::kana_no::DoublingTsu) {
        addMissKana(question_.kanaNo(position_.LineNo, position_.KanaPos + 1), true);
        misses_.MissRecordPause = 2;
    }
    const romaji::RomajiTable &table = *c_.romajiTable;
    // Shows just the latest missed kana with its spelling, whereas judgeWrongKey shows the whole
    // list so far.
    view_.setText(Control::MissTouchChrText,
        text::MissPrefix + table.kanaChr(position_.NowKanaNo)
            + table.shownSpelling(position_.NowKanaNo));
    misses_.LastMissKanaPos = position_.KanaPos;
    misses_.LastMissPos = position_.CharPos;
    misses_.LastMissLine = position_.LineNo;
}

// Turns the recorded misses into the question: in romaji by copying kana rows and building their
// lines, otherwise by cutting the missed characters into lines. Both ways empty the records, so
// misses made in the review are collected afresh.
void LessonEngine::startMissReview()
{
    view_.setVisible(Control::Label1, false);
    run_.RepeatText = false;
    position_.RoundNo = 1;
    if (romajiInput()) {
        clearQuestion();
        romaji::QuestionStore &q = question_;
        const int rows = int(misses_.MissKanaNo.size());
        for (int r = 1; r <= rows; ++r) {
            const MissKanaRow &row = misses_.MissKanaNo[std::size_t(r - 1)];
            for (int i = 1; i <= row.count; ++i)
                q.setKanaNo(r, i, row.items[std::size_t(i)]);
            // Keeps the store's rule that the count is one more than the number of kana: 11 kana
            // give 12.
            q.setKanaCount(r, std::int16_t(row.count + 1));
        }
        // Closes the question with an empty row. addMissKana stops at LastLine - 1 rows so that
        // this one still fits.
        q.setKanaCount(rows + 1, 0);
        if (c_.buildRomajiLines)
            c_.buildRomajiLines(q, rows);
        resetRomajiPosition(); // also empties the miss rows just copied
        countQuestionChars();
    } else {
        clearQuestion();
        question_.QuestionText = misses_.MissedChars;
        cutQuestionIntoLines();
        misses_.MissedChars.clear();
    }
    misses_.MissOccurred = false;
    position_.CharPos = position_.LineNo = 1;
    position_.KanaPos = 1;
}

// --- Space bar and Caps Lock -------------------------------------------------------------

void LessonEngine::spaceAdvice()
{
    // Without an armed course there is no expected key to show.
    if (!position_.CourseArmed)
        return;
    actionDataRead();
    showKeyTopCharacter();
    showWholeFinger();
    // Lets advanceWithinLine and endOfLine know that the fingers are showing and must be hidden
    // after the next correct key.
    misses_.AdviceShown = true;
}

// Adjusts ShiftNeeded for letters. If case does not matter, no Shift is needed; other characters,
// and letters with Caps Lock off, keep the value they had.
void LessonEngine::shiftFlagChangeAtCapsLock(const QString &ch)
{
    if (isAsciiLetter(ch) && !judge_.DistinguishLetterCase) {
        position_.ShiftNeeded = false;
        return;
    }
    if (ch == QStringLiteral(" ") || !judge_.CapsLockOn || !isAsciiLetter(ch))
        return;
    // Caps Lock reverses the need for Shift: "a" now needs it and "A" does not.
    position_.ShiftNeeded = ch.at(0).isLower();
}

void LessonEngine::changeCapsLock()
{
    // Caps Lock is followed only in the alphabet course; the other course sets keep the lamp and
    // the Shift flag unchanged.
    if (run_.CourseSet != platform::CourseSet::Alphabet)
        return;
    judge_.CapsLockOn = !judge_.CapsLockOn;
    view_.setIcon(Control::CapsLockLamp, judge_.CapsLockOn ? 51 : 50);
    position_.ShiftNeeded = !position_.ShiftNeeded;
}

// --- The guided introduction --------------------------------------------------------------

void LessonEngine::beginIntroduction()
{
    // While this is set, keyDown and keyUp send unlocked keys to the guidance judge. Clearing Held
    // keeps earlier presses out of the first verdict.
    introduction_.GuidanceRunning = true;
    introduction_.Held.clear();
}

void LessonEngine::stopIntroduction()
{
    introduction_.GuidanceRunning = false;
    introduction_.GuidanceKeyCorrect = false;
}

void LessonEngine::endIntroductionForIntroductoryMenu()
{
    position_.NowChar = QStringLiteral(" ");
    stopIntroduction();
}

void LessonEngine::drillIntroductionKey(const QString &key, int fingerIntervalMs)
{
    introduction_.GuidanceKeyCorrect = false;
    introduction_.GuidanceRunning = true;
    armIntroductionKey(key, fingerIntervalMs);
}

// Makes one key the whole task: it sets position and expected key, clears the finger images and
// starts the timer. Input is unlocked last, so no press is judged against a half-prepared key.
void LessonEngine::armIntroductionKey(const QString &key, int fingerIntervalMs)
{
    run_.RepeatText = false;
    position_.CourseArmed = true;
    misses_.MissOccurred = false;
    position_.CharPos = 1;
    position_.LineNo = 1;
    // Spaces are removed, so a key given as a lone space leaves NowChar empty.
    position_.NowChar = QString(key).remove(QLatin1Char(' '));
    findCurrentKey();
    drawing_.AnimTick = 0;
    drawing_.AnimStep = 0;
    actionDataRead();
    setFingerGroupVisible(FingerGroup::ImageNo, 0, 9, false);
    setFingerGroupVisible(FingerGroup::ImageShiftAction, 1, 5, false);
    view_.setVisible(Control::Label3, false);
    setTimer1(fingerIntervalMs, true);
    run_.InputLocked = false;
}

// Changes only the expected key; the timer, the animation and the input lock stay as they are.
void LessonEngine::expectIntroductionKey(const QString &key)
{
    position_.NowChar = key;
    findCurrentKey();
}

// The first key of the text set up, as the demonstration and the resting fingers begin.
void LessonEngine::showDemonstrationText(const QString &text)
{
    question_.QuestionText = text;
    cutQuestionIntoLines();
    position_.CharPos = 1;
    position_.LineNo = 1;
    takeCurrentCharacter();
    findCurrentKey();
}

void LessonEngine::startDemonstration(const QString &text)
{
    // Locked so that keys the learner presses during the demonstration are not judged.
    run_.InputLocked = true;
    clearQuestion();
    showDemonstrationText(text);
    setTimer1(drawing_.Timer1Interval, false);
    if (!run_.TimedTrial)
        view_.setTimer(LessonTimer::SpeedTimer, 250, false);
}

void LessonEngine::restFingers()
{
    showDemonstrationText(QString(11, QLatin1Char(' ')));
    actionDataRead();
}

void LessonEngine::demonstrateNextCharacter()
{
    hideFingersAndKeyTop();
    // Goes back to 1 on reaching the last position: a line of 5 characters cycles through
    // positions 1 to 4.
    if (position_.CharPos >= question_.line(1).size())
        position_.CharPos = 1;
    takeCurrentCharacter();
    findCurrentKey();
    actionDataRead();
    // Cleared only after actionDataRead, so the action data is read while the character's real
    // Shift state is still set.
    position_.ShiftNeeded = false;
    ++position_.CharPos;
}

// --- Introduction judge ------------------------------------------------------------------

void LessonEngine::guidanceKeyDown(int virtualKey)
{
    view_.setVisible(Control::Image6, false);
    // The input method took this press, so it is closed and the key is not added to the held keys.
    if (virtualKey == ImeProcessKey) {
        view_.closeInputMethod();
        return;
    }
    if (ignoredInIntroduction(virtualKey)) {
        // Undoes the flag that keyDown set just before handing the key over.
        judge_.KeyIsDown = false;
        return;
    }
    if (virtualKey != vk::Space)
        keyDownAction(c_.keys->keyForVirtualKey(virtualKey));
    HeldKeys &held = introduction_.Held;
    // Tracks the keys of one attempt, with slots counted from 1. pressType stays 0 for a single
    // press, becomes 1 when the key repeats and 2 when a second key joins.
    if (held.count == 0) {
        held.keys[1] = virtualKey;
        held.count = 1;
    } else if (held.count == 1) {
        // A second press of the same key without a release is the keyboard's auto-repeat, so the
        // key was held too long. A, A gives type 1; if B follows, the type becomes 2.
        if (held.keys[1] == virtualKey) {
            view_.setText(Control::GuidanceLabel, QStringLiteral("長く押しすぎです。"));
            held.pressType = 1;
        } else {
            held.keys[2] = virtualKey;
            held.count = 2;
            held.pressType = 2;
        }
    } else if (held.keys[std::size_t(held.count - 1)] != virtualKey) {
        // Once all slots are in use, the newest key replaces the one in the last slot.
        if (held.count < HeldKeys::Slots)
            ++held.count;
        held.keys[std::size_t(held.count)] = virtualKey;
    }
}

void LessonEngine::guidanceKeyUp(int virtualKey)
{
    if (virtualKey == ImeProcessKey || ignoredInIntroduction(virtualKey))
        return;
    HeldKeys &held = introduction_.Held;
    // Checks every slot, since a key can have been entered more than once; -1 marks a slot as
    // released.
    for (int i = 1; i <= HeldKeys::Slots; ++i) {
        if (held.keys[std::size_t(i)] == virtualKey)
            held.keys[std::size_t(i)] = -1;
    }
    // The key whose code spells the expected letter, or (for kana, whose codes spell no
    // kana) the key of the expected character.
    const bool expected = isOrdinaryKeyCode(virtualKey)
        && (QString(QChar(char16_t(virtualKey))) == position_.NowChar.trimmed()
            || (position_.NowKeyNo != 0 && virtualKey == keyVkCode(position_.NowKeyNo)));
    // Kept until the attempt ends, because the correct key may be let go before the others.
    if (expected)
        held.correctSeen = true;
    // No verdict is given while a key is still held; the release of the last one decides the
    // attempt.
    for (int i = 1; i <= HeldKeys::Slots; ++i) {
        if (held.keys[std::size_t(i)] != -1) {
            view_.setText(
                Control::GuidanceLabel, QStringLiteral("押され続けているキーがあります。"));
            return;
        }
    }
    const bool voiceOn = c_.settings->SoundMode[userNo()] < 10;
    const auto say = [&](const QString &message, const QString &soundFile) {
        view_.setText(Control::GuidanceLabel, message);
        if (voiceOn && !soundFile.isEmpty())
            view_.playSoundFile(QStringLiteral("SOUND\\") + soundFile);
    };
    const QString key = position_.NowChar.trimmed();
    // Here expected refers to the last key released. If A is wanted and A and B are pressed,
    // letting go of B last makes this false, but correctSeen still leads to the message that the
    // right key was among them.
    if (expected) {
        // Only a single, short press passes; the right key held too long or pressed with another
        // is reported as a miss.
        if (held.pressType == 0) {
            say(QStringLiteral("正解です。"), QString());
            shell_->guidanceKeyOK(key);
        } else if (held.pressType == 1) {
            say(QStringLiteral("正しいキーを押しましたが、キーを長く押しすぎました。"),
                QStringLiteral("pon.wav"));
            shell_->guidanceKeyMiss(key);
        } else {
            say(QStringLiteral("正しいきーを押しましたが、別のキーも押されました。"),
                QStringLiteral("duble.wav"));
            shell_->guidanceKeyMiss(key);
        }
    } else {
        // Reported in addition to guidanceKeyMiss, and only when the last key released was not the
        // expected one.
        shell_->guidanceMissInput();
        if (held.pressType == 0) {
            say(QStringLiteral("間違えました。"), QStringLiteral("onemiss.wav"));
        } else if (held.pressType == 1) {
            say(QStringLiteral("違うキーを押しましたが、キーも長く押しすぎます。"),
                QStringLiteral("misspon.wav"));
        } else if (held.correctSeen) {
            say(QStringLiteral("正しいキーも押しましたが、別のキーも押されました。"),
                QStringLiteral("misduble.wav"));
        } else {
            say(QStringLiteral("いくつものキーが押されたようです。"),
                QStringLiteral("missmiss.wav"));
        }
        shell_->guidanceKeyMiss(key);
    }
    // The next attempt starts with no held keys, type 0 and no correct key seen.
    held.clear();
}

} // namespace keyrova::lesson
