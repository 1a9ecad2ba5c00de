#include "tests/lesson/lesson_fixture.h"

namespace keyrova::lesson::testing {
namespace {

constexpr int VkA = 65, VkB = 66, VkC = 67, VkCtrl = 17, VkSpace = 32, VkShift = 16;

struct Press {
    int vk;
    bool shift;
};

// The expected values describe the state after all presses. charPos is the character now waited
// for, so two right keys on "abc" give 3. missKeyCount counts characters missed, not wrong
// presses: C then B on "a" gives 1, though the miss sound plays twice.
struct JudgeCase {
    const char *name;
    const char *question;
    std::vector<Press> presses;
    int charPos;
    int lineNo;
    int missKeyCount;
    const char *missedChars;
    QList<int> clips;
};

class JudgeTable : public LessonFixture, public ::testing::WithParamInterface<JudgeCase> { };

TEST_P(JudgeTable, PositionMissesAndSounds)
{
    const JudgeCase &c = GetParam();
    engine.letterCaseChosen(true); // letters need their own Shift state
    startSpeedCourse(QString::fromUtf8(c.question));
    view.clips.clear();
    for (const Press &p : c.presses)
        press(p.vk, p.shift);
    EXPECT_EQ(engine.position().CharPos, c.charPos);
    EXPECT_EQ(engine.position().LineNo, c.lineNo);
    EXPECT_EQ(engine.counts().MissKeyCount, c.missKeyCount);
    EXPECT_EQ(engine.misses().MissedChars, QString::fromUtf8(c.missedChars));
    EXPECT_EQ(view.clips, c.clips);
}

// Keys: a 26, b 42, c 40; letters speak 1000 + key, a miss plays 501.
INSTANTIATE_TEST_SUITE_P(Alphabet, JudgeTable,
    ::testing::Values(JudgeCase { "RightKeysAdvance", "abc", { { VkA, false }, { VkB, false } }, 3,
                          1, 0, "", { 1026, 1042 } },
        JudgeCase { "RightKeyWrongShiftDoesNothing", "abc", { { VkA, true } }, 1, 1, 0, "", {} },
        JudgeCase { "UpperCaseNeedsShift", "Abc", { { VkA, false }, { VkA, true } }, 2, 1, 0, "",
            { 1026 } },
        JudgeCase { "ControlIsAMiss", "abc", { { VkCtrl, false } }, 1, 1, 1, "a", { 501 } },
        JudgeCase {
            "ShiftAndAltAreIgnored", "abc", { { VkShift, true }, { 18, false } }, 1, 1, 0, "", {} },
        JudgeCase { "TwoWrongPressesCountOnce", "abc", { { VkC, false }, { VkB, false } }, 1, 1, 1,
            "a", { 501, 501 } },
        JudgeCase { "MissesOnTwoCharacters", "abc",
            { { VkC, false }, { VkA, false }, { VkA, false } }, 2, 1, 2, "ab", { 501, 1026, 501 } },
        JudgeCase {
            "SpaceWhileLetterExpectedIsNoMiss", "abc", { { VkSpace, false } }, 1, 1, 0, "", {} },
        JudgeCase { "OtherKeysIgnoredWhileSpaceExpected", " ab",
            { { VkA, false }, { VkCtrl, false } }, 1, 1, 0, "", {} },
        JudgeCase { "SpaceSpeaksAsClick", " ab", { { VkSpace, false } }, 2, 1, 0, "", { 500 } },
        JudgeCase { "KeyCodeAbove256IsAMiss", "abc", { { 300, false } }, 1, 1, 1, "a", { 501 } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LessonFixture, SpaceShowsTheWholeFingerPictureWithoutAMiss)
{
    keys.keyTable[26].frames[3].picture = 4;
    startSpeedCourse(QStringLiteral("ab"));
    press(32);
    EXPECT_TRUE(engine.misses().AdviceShown);
    EXPECT_TRUE(view.fingerVisible(FingerGroup::ImageNo, 3));
    EXPECT_EQ(view.fingerIcon(FingerGroup::ImageNo, 3), 204);
    EXPECT_TRUE(view.control(Control::KeyTopCharacter).visible);
    EXPECT_EQ(view.control(Control::KeyTopCharacter).text, QStringLiteral("a"));
    EXPECT_FALSE(engine.misses().MissOccurred);
    press(VkA); // the next correct key clears the advice in a speed course
    EXPECT_FALSE(engine.misses().AdviceShown);
    EXPECT_FALSE(view.fingerVisible(FingerGroup::ImageNo, 3));
}

TEST_F(LessonFixture, IgnoreLetterCaseAcceptsEitherShiftState)
{
    engine.judgeLettersWithEitherShift();
    startSpeedCourse(QStringLiteral("abc"));
    press(VkA, true);
    EXPECT_EQ(engine.position().CharPos, 2);
    press(VkB, false);
    EXPECT_EQ(engine.counts().CorrectKeyCount, 2);
}

TEST_F(LessonFixture, IgnoreLetterCaseDoesNotCoverSymbols)
{
    engine.judgeLettersWithEitherShift();
    startSpeedCourse(QStringLiteral("!a")); // "!" is Shift + 1
    press(49, false);
    EXPECT_EQ(engine.position().CharPos, 1);
    press(49, true);
    EXPECT_EQ(engine.position().CharPos, 2);
}

TEST_F(LessonFixture, LettersNeedNoShiftUntilCaseIsDistinguished)
{
    startSpeedCourse(QStringLiteral("Ab"));
    EXPECT_FALSE(engine.position().ShiftNeeded);
    press(VkA, false);
    EXPECT_EQ(engine.position().CharPos, 2);
}

TEST_F(LessonFixture, CapsLockWithShiftInvertsTheShiftRule)
{
    engine.letterCaseChosen(true);
    startSpeedCourse(QStringLiteral("abC"));
    engine.keyDown(20, false); // Caps Lock alone does nothing
    EXPECT_FALSE(engine.judge().CapsLockOn);
    engine.keyDown(20, true);
    EXPECT_TRUE(engine.judge().CapsLockOn);
    EXPECT_EQ(view.control(Control::CapsLockLamp).icon, 51);
    EXPECT_TRUE(engine.position().ShiftNeeded);
    press(VkA, false);
    EXPECT_EQ(engine.position().CharPos, 1);
    press(VkA, true);
    press(VkB, true); // lower case needs Shift while Caps Lock is on
    EXPECT_EQ(engine.position().CharPos, 3);
    EXPECT_FALSE(engine.position().ShiftNeeded); // upper case needs none
    engine.keyDown(20, true);
    EXPECT_EQ(view.control(Control::CapsLockLamp).icon, 50);
    EXPECT_TRUE(engine.position().ShiftNeeded);
}

// A course left after a miss on its first letter does not hide the next course's first miss.
TEST_F(LessonFixture, ACourseAfterAnAbandonedOneCountsItsFirstMiss)
{
    for (int course = 1; course <= 2; ++course) {
        engine.resetForMenu();
        startSpeedCourse(QStringLiteral("ab"));
        press(VkC); // a miss on "a"
        EXPECT_EQ(engine.counts().MissKeyCount, 1) << "course " << course;
        EXPECT_EQ(engine.misses().MissedChars, QStringLiteral("a")) << "course " << course;
    }
}

TEST_F(LessonFixture, KanaMissOnVoicedMarkRecordsTheKanaBeforeIt)
{
    useKana();
    startSpeedCourse(QStringLiteral("か゛き"));
    press(84); // か
    EXPECT_EQ(view.clips, QList<int>({ 500 })); // the mark speaks the voiced kana
    press(VkA); // wrong key on ゛
    EXPECT_EQ(engine.misses().MissedChars, QStringLiteral("か゛"));
    EXPECT_EQ(view.control(Control::MissTouchChrText).text, QStringLiteral("Misskey⇒か゛"));
    press(192); // ゛
    EXPECT_EQ(view.clips.last(), 2220); // が
    press(71); // き
    EXPECT_EQ(view.clips.last(), 2030);
}

TEST_F(LessonFixture, ClickModeClicksOnEveryJudgedPress)
{
    settings.SoundMode[0] = 11;
    startSpeedCourse(QStringLiteral("ab"));
    press(VkA);
    press(VkC);
    EXPECT_EQ(view.clips, QList<int>({ 500, 500, 500 }));
    // The sound mode is read while judging, so the change takes effect on the next press without
    // restarting the course.
    settings.SoundMode[0] = 2;
    view.clips.clear();
    press(VkC);
    press(VkB);
    EXPECT_TRUE(view.clips.isEmpty());
}

TEST_F(LessonFixture, ReleaseOfAKeyNeverPressedLeavesTheJudgeAlone)
{
    startPositionCourse(QStringLiteral("ab"), QStringLiteral("F"));
    engine.keyDown(VkA, false);
    EXPECT_TRUE(engine.judge().KeyIsDown);
    view.timer1Enabled = false;
    engine.keyUp(13); // Enter closing a menu
    engine.keyUp(27);
    EXPECT_TRUE(engine.judge().KeyIsDown);
    EXPECT_FALSE(view.timer1Enabled);
    engine.keyUp(VkA);
    EXPECT_FALSE(engine.judge().KeyIsDown);
    EXPECT_TRUE(view.timer1Enabled);
    engine.keyUp(VkA); // a second release is no release
    EXPECT_EQ(engine.position().CharPos, 2);
}

// A press that arrives while a wrong key is handled (its input method being closed) or while
// the input is locked (the menu reset) is dropped; so is one while a right key is handled
// (KeysPressedWhileTheNoMissMessageIsOpenAreDropped).
TEST_F(LessonFixture, BusyFlagsAndLockedInputDropPresses)
{
    startSpeedCourse(QStringLiteral("ab"));
    view.whileInputMethodCloses = [this] {
        EXPECT_TRUE(engine.judge().MissBusy);
        press(VkA);
    };
    press(VkC); // a wrong key
    view.whileInputMethodCloses = nullptr;
    EXPECT_EQ(settings.LifetimeKeyCount, 1); // the wrong key alone
    engine.resetForMenu();
    press(VkA);
    EXPECT_EQ(engine.position().CharPos, 1);
    EXPECT_EQ(settings.LifetimeKeyCount, 1);
}

TEST_F(LessonFixture, KeysPressedWhileTheNoMissMessageIsOpenAreDropped)
{
    startSpeedCourse(QStringLiteral("ab"));
    view.whileMessageOpen = [this] {
        EXPECT_TRUE(engine.judge().JudgeBusy);
        press(VkA);
        press(VkC);
    };
    type(QStringLiteral("ab"));
    EXPECT_EQ(engine.counts().MissKeyCount, 0);
    EXPECT_EQ(view.menuKeys.size(), 1);
}

TEST_F(LessonFixture, WindowsKeyWarnsAndIsJudged)
{
    startSpeedCourse(QStringLiteral("ab"));
    view.messages.clear();
    press(91);
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_EQ(view.messages[0].text,
        QStringLiteral("ウインドウズキーが押されました。\r\r練習を続けるのであれば、ＯＫ "
                       "ボタンをクリックして下さい"));
    EXPECT_EQ(view.messages[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(engine.counts().MissKeyCount, 1);
}

TEST_F(LessonFixture, LifetimeKeyCountCountsJudgedPressesAndWraps)
{
    startSpeedCourse(QStringLiteral("ab"));
    press(VkA);
    press(VkC);
    press(VkShift);
    // A and the wrong C are judged and counted; Shift is ignored by the judge and adds nothing.
    EXPECT_EQ(settings.LifetimeKeyCount, 2);
    // One more press would reach sixteen digits, so the count starts again from 0.
    settings.LifetimeKeyCount = 999999999999999.0;
    press(VkC);
    EXPECT_EQ(settings.LifetimeKeyCount, 0);
}

// In the ordinary cases speed times interval is 12000: 60 gives 200 and 80 gives 150. Zero and
// negative speeds fall back to the interval of speed 60, and 100000, which would come to less than
// one millisecond, is raised to 1.
TEST(FingerTimer, IntervalFromFingerSpeed)
{
    EXPECT_EQ(fingerTimerInterval(60), 200);
    EXPECT_EQ(fingerTimerInterval(120), 100);
    EXPECT_EQ(fingerTimerInterval(20), 600);
    EXPECT_EQ(fingerTimerInterval(80), 150);
    EXPECT_EQ(fingerTimerInterval(0), 200); // damaged setting: the default speed
    EXPECT_EQ(fingerTimerInterval(-7), 200);
    EXPECT_EQ(fingerTimerInterval(100000), 1);
}

TEST_F(LessonFixture, OnlyKnownClipNumbersAreAskedFor)
{
    // 499 and 3000 lie just outside the accepted numbers, and 1000 and 2000 are bases with no key
    // added, so they are dropped as well. 2999 is still passed on.
    for (int clip : { 499, 500, 1000, 1026, 2000, 2220, 2999, 3000, -1 })
        engine.playKeySound(clip);
    EXPECT_EQ(view.clips, QList<int>({ 500, 1026, 2220, 2999 }));
}

// A course start asks for exactly the voices its keys then speak when typed right: the
// voiced marks speak the voiced kana, the kana before a mark clicks, space clicks.
TEST_F(LessonFixture, CourseStartPreparesTheVoicesItsKeysSpeak)
{
    struct Case {
        platform::CourseSet set;
        const char *text;
    };
    for (const Case &c : { Case { platform::CourseSet::Alphabet, "aB 1!a" },
             Case { platform::CourseSet::Kana, "か゛きか は゜" } }) {
        SCOPED_TRACE(c.text);
        if (c.set == platform::CourseSet::Kana)
            useKana();
        engine.letterCaseChosen(true); // B needs Shift
        view.preparedClips.clear();
        startSpeedCourse(QString::fromUtf8(c.text));
        const QList<int> prepared = view.preparedClips;
        view.clips.clear();
        typeInto(engine, keys, QString::fromUtf8(c.text));
        QList<int> spoken;
        for (int clip : view.clips)
            if (clip != 500 && !spoken.contains(clip))
                spoken.append(clip);
        EXPECT_GE(spoken.size(), 4);
        EXPECT_EQ(prepared, spoken);
    }
}

TEST_F(LessonFixture, ClickAndSilentCoursesPrepareNoVoices)
{
    for (int mode : { 1, 11, 2 }) {
        settings.SoundMode[0] = mode;
        startSpeedCourse(QStringLiteral("abc"));
    }
    EXPECT_TRUE(view.preparedClips.isEmpty());
}

TEST_F(LessonFixture, CharacterOnNoKeyTakesAnyKey)
{
    startSpeedCourse(QStringLiteral("a☆b"));
    press(VkA);
    EXPECT_EQ(engine.position().NowKeyNo, 0);
    press(VkC);
    EXPECT_EQ(engine.position().CharPos, 3);
    EXPECT_EQ(engine.counts().MissKeyCount, 0);
}

// --- Romaji ------------------------------------------------------------------------------

class RomajiJudge : public LessonFixture {
protected:
    void SetUp() override
    {
        keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
        engine.selectCourseSet(platform::CourseSet::Romaji);
        ka = romajiTable.kanaToKanaNo(QStringLiteral("か"));
        ta = romajiTable.kanaToKanaNo(QStringLiteral("た"));
        startSpeedCourse(kattaQuestion());
    }

    // "katta": か, っ (doubled t), た; the letters ending each kana carry the 150 jump.
    QuestionSource kattaQuestion() const
    {
        return [this](romaji::QuestionStore &q) {
            q.setLine(1, QStringLiteral("katta"));
            q.setKanaNo(1, 1, ka);
            q.setKanaNo(1, 2, romaji::kana_no::DoublingTsu);
            q.setKanaNo(1, 3, ta);
            q.setKanaCount(1, 4);
            q.setKanaEndMark(1, 2, 150);
            q.setKanaEndMark(1, 3, 150);
            q.setKanaEndMark(1, 5, 150);
            return QuestionOutcome { true };
        };
    }

    // "ka", its romaji line built as a romaji course builds it.
    QuestionSource kaQuestion() const
    {
        return [this](romaji::QuestionStore &q) {
            q.setKanaNo(1, 1, ka);
            q.setKanaCount(1, 2);
            engine.romajiLineBuilder()(q, 1);
            q.setLine(1, QStringLiteral("ka"));
            q.setKanaEndMark(1, 2, 150);
            return QuestionOutcome { true };
        };
    }

    std::int16_t ka = 0;
    std::int16_t ta = 0;
};

TEST_F(RomajiJudge, CompletedKanaSpeaksAndLettersClick)
{
    press(75); // k
    press(VkA); // a completes か
    EXPECT_EQ(view.clips, QList<int>({ 500, romajiTable.voiceClipId(ka) }));
    EXPECT_EQ(engine.position().KanaPos, 2);
    EXPECT_EQ(engine.position().NowKanaNo, romaji::kana_no::DoublingTsu);
}

// The doubled t speaks nothing of its own.
TEST_F(RomajiJudge, CourseStartPreparesTheVoicesOfItsKana)
{
    EXPECT_EQ(view.preparedClips,
        QList<int>({ romajiTable.voiceClipId(ka), romajiTable.voiceClipId(ta) }));
}

TEST_F(RomajiJudge, MissOnKanaIsRecordedOnce)
{
    press(VkA); // wrong on k
    press(VkB);
    ASSERT_EQ(engine.misses().MissKanaNo.size(), 1u);
    EXPECT_EQ(engine.misses().MissKanaNo[0].count, 1);
    EXPECT_EQ(engine.misses().MissKanaNo[0].items[1], ka);
    EXPECT_EQ(engine.counts().MissKeyCount, 1);
    EXPECT_EQ(view.control(Control::MissTouchChrText).text, QStringLiteral("Misskey⇒かka"));
    press(75);
    press(VkB); // wrong on "a": same kana, another letter
    EXPECT_EQ(engine.counts().MissKeyCount, 2);
    EXPECT_EQ(engine.misses().MissKanaNo[0].count, 1);
}

// Building new romaji lines starts the judge afresh: an abandoned question's last miss does
// not hide the first miss of the next one.
TEST_F(RomajiJudge, NewRomajiLinesForgetTheLastMiss)
{
    press(75);
    press(VkA);
    press(VkA); // a miss on the doubled t (recording pauses), then the course is abandoned
    ASSERT_EQ(engine.position().KanaPos, 2);
    ASSERT_FALSE(engine.misses().MissKanaNo.empty());
    // A position course, whose preparation keeps the miss rows: its romaji lines drop them.
    CourseDefinition position = course;
    position.kind = CourseKind::PositionLearning;
    engine.start(position, kaQuestion());
    EXPECT_EQ(builtRomajiLines, 1);
    EXPECT_EQ(engine.position().KanaPos, 1);
    EXPECT_EQ(engine.misses().LastMissKanaPos, 0);
    EXPECT_TRUE(engine.misses().MissKanaNo.empty());

    // A course abandoned after a miss on its first kana.
    press(VkB);
    ASSERT_EQ(engine.misses().LastMissKanaPos, 1);
    engine.resetForMenu();
    startSpeedCourse(kaQuestion());
    press(VkB); // a miss on the first kana
    ASSERT_EQ(engine.misses().MissKanaNo.size(), 1u);
    EXPECT_EQ(engine.misses().MissKanaNo[0].items[1], ka);
    EXPECT_EQ(engine.counts().MissKeyCount, 1);
}

// The engine reads whether the question is romaji from the key table's fills.
TEST_F(LessonFixture, RomajiInputFollowsTheKeyTable)
{
    struct Case {
        platform::CourseSet courseSet;
        bool romaji;
    };
    for (const Case c :
        { Case { platform::CourseSet::Romaji, true }, Case { platform::CourseSet::Alphabet, false },
            Case { platform::CourseSet::Kana, false } }) {
        // Switches romaji on before every case, so a fill that failed to switch it off would show
        // up in the alphabet and kana cases.
        keys.useRomajiInput(); // a romaji course ran before
        keys.fillForCourseSet(c.courseSet);
        EXPECT_EQ(engine.romajiInput(), c.romaji) << platform::storedNumber(c.courseSet);
    }
}

TEST_F(RomajiJudge, MissOnDoubledTsuRecordsTheNextKanaAndPauses)
{
    press(75);
    press(VkA);
    press(VkA); // wrong on the doubled t
    ASSERT_EQ(engine.misses().MissKanaNo.size(), 1u);
    EXPECT_EQ(engine.misses().MissKanaNo[0].count, 2);
    EXPECT_EQ(engine.misses().MissKanaNo[0].items[1], romaji::kana_no::DoublingTsu);
    EXPECT_EQ(engine.misses().MissKanaNo[0].items[2], ta);
    EXPECT_EQ(engine.misses().MissRecordPause, 2);
    press(84); // t of っ
    press(VkA); // wrong on the t of た: counted, not recorded
    EXPECT_EQ(engine.counts().MissKeyCount, 2);
    EXPECT_EQ(engine.misses().MissKanaNo[0].count, 2);
    press(84);
    press(VkA); // completes た and the pass: the review starts without a pause
    EXPECT_TRUE(engine.misses().InMissReview);
    EXPECT_EQ(engine.misses().MissRecordPause, 0);
}

TEST_F(RomajiJudge, ReviewBuildsTheKanaGridFromTheMisses)
{
    press(VkA);
    type(QStringLiteral("katta"));
    EXPECT_TRUE(engine.misses().InMissReview);
    EXPECT_EQ(builtRomajiLines, 1);
    EXPECT_EQ(engine.question().kanaNo(1, 1), ka);
    EXPECT_EQ(engine.question().kanaCount(1), 2);
    EXPECT_TRUE(engine.misses().MissKanaNo.empty());
}

// A pass with a miss on each of more kana than a review can hold (399 rows of 11): the rows
// beyond the store are dropped, and the review fills every line the store has.
TEST_F(RomajiJudge, MissListsLongerThanTheStoreAreCut)
{
    constexpr int KanaPerLine = romaji::QuestionStore::LastKanaPosition;
    constexpr int Lines = 120;
    const std::int16_t a = romajiTable.kanaToKanaNo(QStringLiteral("あ"));
    engine.resetForMenu();
    startSpeedCourse([a](romaji::QuestionStore &q) {
        for (int line = 1; line <= Lines; ++line) {
            q.setLine(line, QString(KanaPerLine, QLatin1Char('a')));
            for (int k = 1; k <= KanaPerLine; ++k) {
                q.setKanaNo(line, k, a);
                q.setKanaEndMark(line, k, 150);
            }
            q.setKanaCount(line, KanaPerLine + 1);
        }
        return QuestionOutcome { true };
    });
    const int kana = Lines * KanaPerLine;
    for (int i = 1; i <= kana; ++i) {
        press(VkB); // a miss on this kana
        if (i == kana) {
            EXPECT_EQ(engine.misses().MissKanaNo.size(),
                std::size_t(romaji::QuestionStore::LastLine - 1));
        }
        press(VkA);
    }
    ASSERT_TRUE(engine.misses().InMissReview);
    EXPECT_EQ(builtRomajiLines, romaji::QuestionStore::LastLine - 1);
    EXPECT_EQ(engine.question().kanaCount(romaji::QuestionStore::LastLine), 0);
}

// A pass with more missed characters than the store holds (a miss on a voiced mark brings
// the kana before it): the review text is cut where the store ends.
TEST_F(LessonFixture, ReviewTextLongerThanTheStoreIsCut)
{
    useKana();
    constexpr int Pairs
        = (romaji::QuestionStore::LastLine - 1) * romaji::QuestionStore::LineWidth / 2;
    startSpeedCourse(QStringLiteral("か゛").repeated(Pairs));
    for (int i = 0; i < Pairs; ++i) {
        for (const QString &c : { QStringLiteral("か"), QStringLiteral("゛") }) {
            press(VkA); // a miss
            type(c);
        }
    }
    ASSERT_TRUE(engine.misses().InMissReview); // over "かか゛" for every pair, 3 * Pairs letters
    EXPECT_EQ(engine.question().LineCount, romaji::QuestionStore::LastLine - 1);
    EXPECT_TRUE(engine.question().line(romaji::QuestionStore::LastLine).isEmpty());
    EXPECT_TRUE(engine.misses().MissedChars.isEmpty());
}

} // namespace
} // namespace keyrova::lesson::testing
