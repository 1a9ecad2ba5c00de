/*
 * Drives the introduction drill's key judging through the engine and checks the guidance text, the
 * sound files and the order of hook calls. SetUp leaves F (virtual key 70) expected, so a test
 * only sends key events. The tests that split keyDown from keyUp show that the text can change
 * while a key is held and again on release.
 */
#include "tests/lesson/lesson_fixture.h"

namespace keyrova::lesson::testing {
namespace {

class IntroductionJudge : public LessonFixture {
protected:
    void SetUp() override
    {
        settings.SoundMode[0] = 2; // no key click; guidance voice on
        engine.beginIntroduction();
        engine.drillIntroductionKey(QStringLiteral("F"), 400);
    }
};

TEST_F(IntroductionJudge, CleanPressOfTheExpectedKey)
{
    press(70);
    EXPECT_EQ(view.control(Control::GuidanceLabel).text, QStringLiteral("正解です。"));
    EXPECT_EQ(hooks.calls, QStringList({ QStringLiteral("OK F") }));
    EXPECT_EQ(engine.introduction().Held.count, 0);
}

TEST_F(IntroductionJudge, ExpectedKeyHeldTooLong)
{
    engine.keyDown(70, false);
    // No clock is advanced: a second keyDown with no keyUp between is what makes the hold too
    // long.
    engine.keyDown(70, false); // auto-repeat
    EXPECT_EQ(view.control(Control::GuidanceLabel).text, QStringLiteral("長く押しすぎです。"));
    engine.keyUp(70);
    EXPECT_EQ(view.control(Control::GuidanceLabel).text,
        QStringLiteral("正しいキーを押しましたが、キーを長く押しすぎました。"));
    EXPECT_EQ(view.soundFiles, QStringList({ QStringLiteral("SOUND\\pon.wav") }));
    EXPECT_EQ(hooks.calls, QStringList({ QStringLiteral("Miss F") }));
}

TEST_F(IntroductionJudge, TwoKeysTogether)
{
    engine.keyDown(70, false);
    engine.keyDown(74, false);
    // F is up but 74 is still down, so the guidance only reports a held key; the result text
    // follows the last release.
    engine.keyUp(70);
    EXPECT_EQ(view.control(Control::GuidanceLabel).text,
        QStringLiteral("押され続けているキーがあります。"));
    engine.keyUp(74);
    EXPECT_EQ(view.control(Control::GuidanceLabel).text,
        QStringLiteral("正しいキーも押しましたが、別のキーも押されました。"));
    EXPECT_EQ(view.soundFiles, QStringList({ QStringLiteral("SOUND\\misduble.wav") }));
    // A wrong key adds MissInput ahead of the miss, whereas holding F too long reports Miss F
    // alone.
    EXPECT_EQ(hooks.calls, QStringList({ "MissInput", "Miss F" }));
}

TEST_F(IntroductionJudge, WrongKeyWithTheGuidanceVoiceOff)
{
    settings.SoundMode[0] = 12;
    press(74);
    EXPECT_EQ(view.control(Control::GuidanceLabel).text, QStringLiteral("間違えました。"));
    EXPECT_TRUE(view.soundFiles.isEmpty());
    EXPECT_EQ(hooks.calls, QStringList({ "MissInput", "Miss F" }));
}

TEST_F(IntroductionJudge, KanaKeyIsRecognisedByItsKey)
{
    useKana();
    // Replaces the F expected since SetUp.
    engine.expectIntroductionKey(QStringLiteral("な"));
    press(85); // the key of な
    EXPECT_EQ(hooks.calls, QStringList({ QStringLiteral("OK な") }));
}

TEST_F(IntroductionJudge, ModeKeysAreIgnored)
{
    press(240);
    press(9);
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_FALSE(engine.judge().KeyIsDown);
}

TEST_F(IntroductionJudge, HeldListNeverOverflows)
{
    // Codes 48 to 87 go down without a release, offering 40 different keys to the list; the exact
    // count below needs Slots to be at most 40.
    for (int vk = 48; vk < 48 + 40; ++vk)
        engine.keyDown(vk, false);
    EXPECT_EQ(engine.introduction().Held.count, HeldKeys::Slots);
}

} // namespace
} // namespace keyrova::lesson::testing
