// The judge of a romaji course with "どの綴りでも正解にする": every spelling of the kana ahead
// is taken, a key that continues none is a miss counted once, the line follows the spelling
// the learner takes, and the strokes are the keys typed.
#include "romaji/romaji_settings.h"
#include "romaji/text_conversion.h"
#include "tests/lesson/lesson_fixture.h"

namespace keyrova::lesson::testing {
namespace {

class AnySpelling : public ::testing::Test {
protected:
    // The engine reports the end of a course to the cycle, which starts what follows, such as a
    // review of the misses. Both report to the same hooks, so a test finds all calls in one list.
    AnySpelling()
        : romajiSettings(romajiTable)
        , engine(context(), view, &hooks)
        , cycle(engine, view)
    {
        cycle.setRecordHooks(&hooks);
        cycle.setShellHooks(&hooks);
        engine.setCourseEnds(&cycle);
        keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
        engine.selectCourseSet(platform::CourseSet::Romaji);
        settings.TrainingPattern[0] = QStringLiteral("FS");
        settings.FingerSpeed[0] = 60;
        romajiSettings.setTsuDoubleConsonant(0, true);
        // On for every test here; OffTheShownSpellingAloneIsTaken turns it off again before it
        // starts its line.
        romajiSettings.setAnySpelling(0, true);
    }

    // Hands out pointers to the fixture's members and runs while the engine is being constructed,
    // so those members must outlive the engine.
    LessonContext context()
    {
        LessonContext c;
        c.keys = &keys;
        c.romajiTable = &romajiTable;
        c.romajiSettings = &romajiSettings;
        c.settings = &settings;
        c.clock = &clock;
        c.buildRomajiLines = [this](romaji::QuestionStore &store, int lines) {
            romaji::buildRomajiLines(romajiTable, true, store, lines);
        };
        return c;
    }

    // A speed-up course over one line of kana (combinations joined, っ doubling).
    void startLine(const QString &kana)
    {
        CourseDefinition speed;
        speed.kind = CourseKind::SpeedUp;
        speed.mode = CourseMode::SpeedUp;
        speed.menuReturnKeys = QStringLiteral("%R{down}");
        engine.start(speed, [this, kana](romaji::QuestionStore &q) {
            // Positions on a line count from 1.
            int position = 1;
            for (qsizetype i = 0; i < kana.size(); ++i) {
                std::int16_t n = romajiTable.kanaToKanaNo(kana.mid(i, 1));
                // っ is handled before the pair test and always starts as the doubling kind; typing
                // it on its own changes the number later.
                if (kana.at(i) == QChar(u'っ'))
                    n = romaji::kana_no::DoublingTsu;
                else if (i + 1 < kana.size() && romajiTable.isKanaPair(kana.mid(i, 2)))
                    n = romajiTable.kanaToKanaNo(kana.mid(i++, 2));
                q.setKanaNo(1, position++, n);
            }
            // position already stands behind the last kana, so the value set for しか is 3.
            q.setKanaCount(1, std::int16_t(position));
            // The letters are made from the kana numbers, so this has to follow them.
            engine.romajiLineBuilder()(q, 1);
            return QuestionOutcome { true };
        });
    }

    void type(const QString &letters) { typeInto(engine, keys, letters); }
    QString line() const { return engine.question().line(1); }

    // Members are constructed in this order and destroyed in reverse. The engine and the cycle
    // hold on to the ones above them, so they must stay last.
    keyboard::KeyboardModel keys;
    romaji::RomajiTable romajiTable;
    romaji::RomajiSettings romajiSettings;
    records::SettingsData settings;
    platform::FakeClock clock;
    FakeLessonView view;
    RecordingHooks hooks;
    LessonEngine engine;
    CourseCycle cycle; // what follows each pass
};

TEST_F(AnySpelling, MixedSpellingsTypeALineWithoutAMissAndCountTheKeysTyped)
{
    startLine(QStringLiteral("しちつふじしゃっかんあ"));
    ASSERT_EQ(line(), QStringLiteral("sitituhuzisyakkanna"));
    // si ti tu hu zi sya kka nn a makes 19 letters; the spellings typed below make 24, with the
    // closing a.
    EXPECT_EQ(engine.question().QuestionTotalChars, 19);
    type(QStringLiteral("shichitsufujishaxtucan'"));
    EXPECT_EQ(line(), QStringLiteral("shichitsufujishaxtucan'a"));
    // The text's letters, from which an untimed course takes its speed, are the keys typed.
    EXPECT_EQ(engine.question().QuestionTotalChars, 24);
    EXPECT_EQ(engine.counts().CorrectKeyCount, 23);
    type(QStringLiteral("a"));
    EXPECT_EQ(engine.counts().MissKeyCount, 0);
    EXPECT_FALSE(engine.misses().InMissReview);
    EXPECT_TRUE(hooks.calls.contains(QStringLiteral("onTrialEnded")));
}

TEST_F(AnySpelling, AKeyThatContinuesNoSpellingIsOneMissAtItsPosition)
{
    startLine(QStringLiteral("んあ"));
    type(QStringLiteral("n"));
    type(QStringLiteral("a")); // "na" would read as な
    // A second wrong key at the same position does not raise the count.
    type(QStringLiteral("y"));
    EXPECT_EQ(engine.counts().MissKeyCount, 1);
    ASSERT_EQ(engine.misses().MissKanaNo.size(), 1u);
    EXPECT_EQ(
        engine.misses().MissKanaNo[0].items[1], romajiTable.kanaToKanaNo(QStringLiteral("ん")));
    type(QStringLiteral("'"));
    EXPECT_EQ(line(), QStringLiteral("n'a"));
    type(QStringLiteral("a"));
    EXPECT_EQ(engine.counts().MissKeyCount, 1);
    // n, ' and a; the two wrong keys are not among them.
    EXPECT_EQ(engine.counts().CorrectKeyCount, 3);
    ASSERT_TRUE(engine.misses().InMissReview);
    EXPECT_EQ(line(), QStringLiteral("nn")); // the review of ん, alone on its line
}

TEST_F(AnySpelling, TheOtherShiftStateOfAnAcceptedKeyIsIgnoredAsForTheShownLetter)
{
    startLine(QStringLiteral("し"));
    type(QStringLiteral("s"));
    // An h with shift, where a plain h is accepted: it is no miss, but the position does not
    // advance either.
    engine.keyDown(
        keys.keyVkCode[keys.findKey(QStringLiteral("h"), platform::CourseSet::Romaji).key], true);
    EXPECT_EQ(engine.counts().MissKeyCount, 0);
    EXPECT_EQ(engine.position().CharPos, 2);
}

TEST_F(AnySpelling, AKanaCompletesWhereTheSpellingTakenEnds)
{
    startLine(QStringLiteral("んかっし"));
    ASSERT_EQ(line(), QStringLiteral("nnkassi"));
    type(QStringLiteral("n"));
    // After one n the kana is still open, since nn and n' would also complete it.
    EXPECT_EQ(engine.position().KanaPos, 1);
    view.clips.clear();
    type(QStringLiteral("k")); // a single n: ん ended before this k, and is spoken now
    EXPECT_EQ(view.clips,
        QList<int>({ romajiTable.voiceClipId(romajiTable.kanaToKanaNo(QStringLiteral("ん"))) }));
    EXPECT_EQ(line(), QStringLiteral("nkassi"));
    EXPECT_EQ(engine.position().KanaPos, 2);
    EXPECT_EQ(engine.position().NowKanaNo, romajiTable.kanaToKanaNo(QStringLiteral("か")));
    // The a completes か. The x then rules out a doubled consonant, so っ changes its number and the
    // line gets xtu in place of the first s.
    type(QStringLiteral("ax")); // っ on its own: row 98, voiced on completion
    EXPECT_EQ(line(), QStringLiteral("nkaxtusi"));
    EXPECT_EQ(engine.question().kanaNo(1, 3), romaji::kana_no::OwnTsu);
    view.clips.clear();
    type(QStringLiteral("tu"));
    EXPECT_EQ(view.clips.last(), romajiTable.voiceClipId(romaji::kana_no::OwnTsu));
    type(QStringLiteral("c"));
    EXPECT_EQ(line(), QStringLiteral("nkaxtuci"));
}

TEST_F(AnySpelling, TheRomajiUnderTheKanaFollowsTheSpellingTaken)
{
    settings.ShowKanaAndRomaji[0] = true;
    startLine(QStringLiteral("しか"));
    type(QStringLiteral("sh"));
    QStringList texts;
    // Takes the last paint, made after the h, when the line had already changed from si to shi.
    for (const DrawCommand &command : view.paints.last().commands)
        if (command.kind == DrawCommand::Text)
            texts << command.text;
    EXPECT_EQ(texts,
        QStringList({ QStringLiteral("し"), QStringLiteral("shi"), QStringLiteral("か"),
            QStringLiteral("ka") }));
}

TEST_F(AnySpelling, OffTheShownSpellingAloneIsTaken)
{
    romajiSettings.setAnySpelling(0, false);
    startLine(QStringLiteral("し"));
    type(QStringLiteral("sh"));
    // s fits the shown si, h does not, and the line stays as it was.
    EXPECT_EQ(engine.counts().MissKeyCount, 1);
    EXPECT_EQ(line(), QStringLiteral("si"));
}

TEST_F(AnySpelling, AReviewAsksForTheMissedKanaInAnySpelling)
{
    startLine(QStringLiteral("しか"));
    type(QStringLiteral("x")); // a miss on し
    type(QStringLiteral("cika"));
    ASSERT_TRUE(engine.misses().InMissReview);
    // The review starts from the usual spelling again, not from the ci typed in the first pass.
    EXPECT_EQ(line(), QStringLiteral("si"));
    type(QStringLiteral("shi"));
    EXPECT_FALSE(engine.misses().InMissReview);
    // The review, typed without an error, adds nothing to the count of the first pass.
    EXPECT_EQ(engine.counts().MissKeyCount, 1);
}

} // namespace
} // namespace keyrova::lesson::testing
