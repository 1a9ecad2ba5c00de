/*
 * Checks what the guidance shows, says and asks for, and at which simulated millisecond. A typical
 * test runs the explanation up to the first drill key, presses keys through the lesson engine, and
 * lets the timers run until the drill waits again. The two fake views keep logs that grow during a
 * test, so a test that measures one key clears them before the press. Expected times are exact, so
 * a changed delay in a step shows up here as a failure.
 */
#include "keyboard/layout_file.h"
#include "tests/guidance/guidance_fixture.h"
#include "tests/support/temp_dir.h"

#include <QFile>

namespace keyrova::guidance::testing {
namespace {

using lesson::Control;

// The codes of the letter keys are the ASCII codes of their capitals, whatever character the
// course puts on the key: in kana, VkU is still 85.
constexpr int VkU = 85, VkJ = 74, VkR = 82, VkF = 70, VkI = 73, VkK = 75, VkSpace = 32;

// The simulated time at which a voice was first asked for, or -1 if it was not. Only the first
// entry counts, so clear the log before timing a voice that has played already.
qint64 voiceTime(const FakeGuidanceView &view, const QString &name)
{
    for (const TimedEvent &e : view.voices) {
        if (e.what == QStringLiteral("SOUND\\") + name)
            return e.at;
    }
    return -1;
}

class Guidance : public GuidanceFixture { };

TEST_F(Guidance, ExplanationFromIntol2ToTheFirstDrillKeyTakes104Seconds)
{
    reachDrill();
    EXPECT_EQ(voiceTime(view, QStringLiteral("intol2.wav")), 700); // the title stays 0.7 s
    // Counted from the start of intol2.wav, which leaves out the 700 ms of the title.
    EXPECT_EQ(view.now - 700, 104000);
    EXPECT_EQ(view.voiceNames(),
        QStringList({ "SOUND\\intol2.wav", "SOUND\\intol3.wav", "SOUND\\okikata1.wav",
            "SOUND\\jhome.wav", "SOUND\\okikata2.wav", "SOUND\\yubisayu.wav", "SOUND\\utikata.wav",
            "SOUND\\utikata1.wav", "SOUND\\ukey.wav" }));
    EXPECT_EQ(guidance.nowKey(), QStringLiteral("U"));
    // The lesson must expect the same key as the guidance, since it is the lesson that judges the
    // press.
    EXPECT_EQ(lesson.position().NowChar, QStringLiteral("U"));
    EXPECT_FALSE(lesson.inputLocked());
    EXPECT_EQ(lessonView.timer1Interval, 400); // the drill's own finger speed
    EXPECT_TRUE(lessonView.timer1Enabled);
    EXPECT_EQ(guidance.homeKeys(), QStringLiteral("ASDFJKL;"));
}

TEST_F(Guidance, StartAtLoadShowsTheTitleThenDemonstratesTyping)
{
    guidance.startAtLoad();
    EXPECT_EQ(label(), TitleText);
    EXPECT_EQ(lessonView.control(Control::GuidanceLabel).points, 36);
    EXPECT_TRUE(view.shown(GuidancePicture::RmarkPicture));
    EXPECT_TRUE(lesson.introduction().GuidanceRunning);

    // The title waits until the window is on the screen and its sound can play.
    advance(500);
    EXPECT_TRUE(view.voices.isEmpty());
    EXPECT_FALSE(view.running(GuidanceTimer::Steps));
    lessonView.setVisible(Control::CapsLockLamp, true); // as the window's activation shows it
    guidance.beginAfterLoad();
    // The title's first step comes 1 ms after beginAfterLoad(), so its voice is stamped 500 + 1 =
    // 501.
    advance(1);
    EXPECT_EQ(voiceTime(view, QStringLiteral("intol1.wav")), 501);
    EXPECT_TRUE(lessonView.control(Control::CapsLockLamp).visible) << "until the next step";
    guidance.beginAfterLoad(); // once only
    advance(4000); // the demonstration begins
    EXPECT_FALSE(lessonView.control(Control::CapsLockLamp).visible);
    EXPECT_FALSE(view.shown(GuidancePicture::RmarkPicture));
    EXPECT_EQ(lessonView.control(Control::GuidanceLabel).points, 18);
    EXPECT_TRUE(lesson.inputLocked());
    EXPECT_TRUE(view.running(GuidanceTimer::DemoTyping));
    EXPECT_TRUE(lessonView.caption.endsWith(QStringLiteral("さぁー　始めようタッチタイピング")));

    // Eight 120 ms ticks per character: K, E, Y after the first A.
    QStringList typed;
    // Reads the expected character once per 960 ms, which is 8 ticks of 120 ms, so each pass meets
    // the next one.
    for (int i = 0; i < 4; ++i) {
        advance(960);
        typed << lesson.position().NowChar;
    }
    EXPECT_EQ(typed, QStringList({ "A", "K", "E", "Y" }));

    press(VkK); // input is locked during the demonstration
    EXPECT_EQ(guidance.step(), QStringLiteral("Mawooku"));
    EXPECT_FALSE(label().startsWith(QStringLiteral("正解")));

    // The loop has used 3840 of the demonstration's 27000 ms. This runs the rest and 1000 ms more,
    // to 501 + 4000 + 27000 + 1000 = 32501, and the tick due at that very moment still fires.
    advance(27000 - 4 * 960 + 1000); // the demonstration ends, the hands shift once
    EXPECT_FALSE(view.running(GuidanceTimer::DemoTyping));
    EXPECT_EQ(voiceTime(view, QStringLiteral("intol2.wav")), 501 + 4000 + 27000 + 1000);
}

// A menu opened (the guidance stopped) or the focus lost before the window was on the screen:
// the title's sequence does not begin afterwards.
TEST_F(Guidance, WhatStopsTheTitleBeforeItBeginsKeepsItFromBeginning)
{
    // Both ways run on the same guidance, so the second pass also shows that startAtLoad() can
    // follow a stop. The voice log is not cleared between them and must stay empty throughout.
    for (const bool focusLost : { false, true }) {
        SCOPED_TRACE(focusLost);
        guidance.startAtLoad();
        focusLost ? guidance.focusLost() : guidance.stop();
        guidance.beginAfterLoad();
        // Longer than the 4001 ms in which an unhindered title would have given way to the
        // demonstration.
        advance(5000);
        EXPECT_TRUE(view.voices.isEmpty());
        EXPECT_FALSE(view.running(GuidanceTimer::Steps));
    }
}

TEST_F(Guidance, KanaDemonstrationTypesItsTextWithTheVoicedMarkKey)
{
    useKana(0);
    guidance.startAtLoad();
    guidance.beginAfterLoad();
    // 1 ms to the title and 4000 ms of it, which ends where the demonstration begins.
    advance(1 + 4000);
    QStringList typed;
    for (int i = 0; i < 5; ++i) {
        advance(960);
        typed << lesson.position().NowChar;
    }
    // The voiced sound is typed as two keys, the plain kana and then the mark, so it takes two
    // places in this list.
    EXPECT_EQ(typed, QStringList({ "き", "ー", "ろ", "は", "゛" }));
    EXPECT_GT(lesson.position().NowKeyNo, 0); // ゛ is a key of its own
}

// One correct press and what must follow it; both times are counted from the press.
struct DrillKey {
    int virtualKey;
    const char *key;
    const char *message;
    const char *voice; // the guidance voice that follows
    int voiceAfterMs;
    int nextKeyAfterMs;
};

TEST_F(Guidance, DrillRunsUJRFWithAReturnHomeAfterKeysOffTheHomeRow)
{
    reachDrill();
    const char *offHome = "正解です。指はホームポジションに戻していますか。";
    const DrillKey drill[] = {
        { VkU, "U", offHome, "modose.wav", 2000, 2000 + 2000 + 12000 },
        { VkJ, "J", "正解です。", "ok_go.wav", 150, 150 + 4000 },
        { VkR, "R", offHome, "modose.wav", 2000, 16000 },
        { VkF, "F", "正解です。", "ok_go.wav", 150, 4150 },
    };
    for (const DrillKey &k : drill) {
        SCOPED_TRACE(k.key);
        ASSERT_EQ(guidance.nowKey(), QString::fromLatin1(k.key));
        const int keyNo = lesson.position().NowKeyNo;
        lessonView.clips.clear();
        // modose.wav follows both U and R, and ok_go.wav both J and F. Without clearing,
        // voiceTime() would find the earlier one and the difference would be negative.
        view.voices.clear();
        const qint64 pressedAt = view.now;
        press(k.virtualKey);
        EXPECT_EQ(label(), QString::fromUtf8(k.message));
        // Romaji key voices are numbered from 1000 by key number; kana ones, in a test below, from
        // 2000.
        EXPECT_EQ(lessonView.clips, QList<int>({ 1000 + keyNo })); // its key voice
        ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 30000));
        EXPECT_EQ(voiceTime(view, QString::fromLatin1(k.voice)) - pressedAt, k.voiceAfterMs);
        // The last key of a clean round brings the invitation before the next key is asked, so the
        // plain waiting time is checked for the other three keys only.
        if (std::string(k.key) == "F") {
            // A clean round: the arrow to the menu bar and its invitation.
            EXPECT_TRUE(view.shown(GuidancePicture::Image6));
            EXPECT_EQ(
                label(), QStringLiteral("ここをクリックすると、\nローマ字入門メニューが出ます。"));
            EXPECT_GE(voiceTime(view, QStringLiteral("backmenu.wav")), 0);
        } else {
            EXPECT_EQ(view.now - pressedAt, k.nextKeyAfterMs);
        }
    }
    EXPECT_EQ(guidance.nowKey(), QStringLiteral("U")); // the next round
    EXPECT_TRUE(guidance.roundClean());
}

TEST_F(Guidance, HandsShiftSwapsPicturesEvery100MsAndEndsOnTheNormalOne)
{
    reachDrill();
    press(VkU);
    // Drops the pictures of the explanation, so that the log holds only what follows this press.
    view.pictureLog.clear();
    ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 30000)); // 12 s of hands shift
    // 12000 ms at one swap every 100 ms gives about 120 pictures; the bound leaves some room.
    ASSERT_GT(view.pictureLog.size(), 100);
    EXPECT_EQ(view.pictureLog.mid(0, 4), QList<int>({ 101, 100, 101, 100 }));
    // The shift must not stop on 101, or the hands would stay in the moved position while the next
    // key is asked.
    EXPECT_EQ(view.keyboardPicture, 100);
}

// The last field counts from the wrong press to the moment the drill waits for a key again.
struct WrongKeyCase {
    const char *name;
    int virtualKey;
    const char *message;
    qint64 askedAgainAfterMs;
};

// The two wrong keys are pressed one after the other in the same round. The key asked for must
// stay U both times, and the round must remain spoiled until all four keys have been typed.
TEST_F(Guidance, AWrongKeyAsksTheSameKeyAgainAndSpoilsTheRound)
{
    const WrongKeyCase cases[] = {
        { "another key", VkK, "間違えました。", 500 + 100 },
        { "the space bar", VkSpace, "間違えました。", 300 + 100 },
    };
    reachDrill();
    for (const WrongKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 pressedAt = view.now;
        press(c.virtualKey);
        EXPECT_EQ(label(), QString::fromUtf8(c.message));
        EXPECT_EQ(lessonView.soundFiles.last(), QStringLiteral("SOUND\\onemiss.wav"));
        EXPECT_FALSE(guidance.roundClean());
        // Also shows that the miss started the step timer: runUntil() needs at least one tick
        // before it can succeed.
        ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 5000));
        EXPECT_EQ(view.now - pressedAt, c.askedAgainAfterMs);
        EXPECT_EQ(guidance.nowKey(), QStringLiteral("U"));
    }
    // U J R F typed cleanly now: the spoiled round ends without the arrow.
    for (int vk : { VkU, VkJ, VkR, VkF }) {
        press(vk);
        ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 30000));
    }
    EXPECT_FALSE(view.shown(GuidancePicture::Image6));
    // The voice log has not been cleared in this test, so -1 means that the invitation was not
    // heard in either round.
    EXPECT_EQ(voiceTime(view, QStringLiteral("backmenu.wav")), -1);
    EXPECT_TRUE(guidance.roundClean()); // the new round starts clean
}

TEST_F(Guidance, TheExpectedKeyHeldTooLongCountsAsAMiss)
{
    reachDrill();
    // press() sends a single keyDown, so the repeat has to be spelled out. The second keyDown
    // without a keyUp between them is what turns the right key into a miss.
    lesson.keyDown(VkU, false);
    lesson.keyDown(VkU, false); // auto-repeat
    lesson.keyUp(VkU);
    EXPECT_EQ(guidance.step(), QStringLiteral("MissInput"));
    EXPECT_FALSE(guidance.roundClean());
    ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 5000));
    EXPECT_EQ(guidance.nowKey(), QStringLiteral("U"));
}

// The verdict on several keys waits for the last release: with Ctrl still down after U is up, the
// label only says that a key is held. Each case must lead back to the same drill key.
TEST_F(Guidance, ModifierCombinationsAndHeldKeysNeverStopTheDrill)
{
    constexpr int VkControl = 17, VkShift = 16, VkIme = 229;
    reachDrill();
    lesson.keyDown(VkControl, false); // Ctrl+U
    lesson.keyDown(VkU, false);
    lesson.keyUp(VkU);
    EXPECT_EQ(label(), QStringLiteral("押され続けているキーがあります。"));
    lesson.keyUp(VkControl);
    EXPECT_EQ(label(), QStringLiteral("正しいキーも押しましたが、別のキーも押されました。"));
    ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 5000));
    // Neither key types a character. The wait below can succeed only if these presses set the
    // steps going again, since the drill stood still before them.
    press(VkShift);
    press(VkIme); // the input method's key
    ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 5000));
    EXPECT_EQ(guidance.nowKey(), QStringLiteral("U"));
    press(VkU);
    // The correct key is accepted at once after all this, and the return home begins.
    EXPECT_EQ(guidance.step(), QStringLiteral("ubimodose"));
}

TEST_F(Guidance, GuidanceVoiceOffKeepsTimingAndTextsButKeyVoicesStillPlay)
{
    // The fixture's value of 2 is the opposite case, with guidance voices and no key voices.
    settings.SoundMode[0] = 10; // key voices on, guidance voice off
    reachDrill();
    // With no voices in the log the start of intol2.wav cannot be looked up, so its known time of
    // 700 is used. The total must equal the one with voices on.
    EXPECT_EQ(view.now - 700, 104000);
    EXPECT_TRUE(view.voices.isEmpty());
    EXPECT_EQ(label(), QString());
    const int keyNo = lesson.position().NowKeyNo;
    press(VkU);
    EXPECT_EQ(label(), QStringLiteral("正解です。指はホームポジションに戻していますか。"));
    EXPECT_EQ(lessonView.clips, QList<int>({ 1000 + keyNo }));
    // Judging goes on while the steps run. The miss would ask for onemiss.wav if the guidance
    // voice were on, so the lesson's sound log must stay empty too.
    press(VkK); // during the return home: a wrong key is still judged, silently
    EXPECT_TRUE(view.voices.isEmpty());
    EXPECT_TRUE(lessonView.soundFiles.isEmpty());
}

TEST_F(Guidance, MinimisingStopsAllThreeTimersAndRestoringDoesNotRestartThem)
{
    guidance.startAtLoad();
    guidance.beginAfterLoad();
    // The demonstration begins at 4001, so this stops 500 ms into it, at 4501.
    advance(4001 + 500); // during the demonstration
    ASSERT_TRUE(view.running(GuidanceTimer::DemoTyping));
    // The fake sends no notice of this; the guidance learns of it by calling isMinimised().
    view.minimised = true;
    // Longer than one 120 ms tick. The typing ticks fall at 4001 + 120 n, so the one at 4601 comes
    // within these 200 ms.
    advance(200);
    for (GuidanceTimer t :
        { GuidanceTimer::Steps, GuidanceTimer::HandsShift, GuidanceTimer::DemoTyping })
        EXPECT_FALSE(view.running(t));
    view.minimised = false;
    const QString stepAtStop = guidance.step();
    // Far more than the 27000 ms of the demonstration, so any timer left running would have
    // changed the step.
    advance(60000);
    EXPECT_EQ(guidance.step(), stepAtStop);
}

// The judge still accepts the key and the step moves to the return home, but its timer stays
// stopped, so 30 seconds later the step is the same.
TEST_F(Guidance, FocusLossStopsTheStepsAndACorrectKeyDoesNotRestartThem)
{
    reachDrill();
    guidance.focusLost();
    press(VkU);
    advance(30000);
    EXPECT_EQ(guidance.step(), QStringLiteral("ubimodose"));
    EXPECT_FALSE(view.running(GuidanceTimer::Steps));
}

TEST_F(Guidance, HomePositionOneWithKanaDrillsNiNoSuHa)
{
    useKana(1);
    drillKeys = QStringLiteral("にのすは");
    reachDrill();
    // The home position's own voice comes 24200 ms after intol2.wav.
    EXPECT_EQ(voiceTime(view, QStringLiteral("khome.wav")) - 700, 7000 + 10000 + 7200);
    EXPECT_GE(voiceTime(view, QStringLiteral("nikey.wav")), 0);
    EXPECT_EQ(guidance.homeKeys(), QStringLiteral("ちとしはのりれけ"));
    // Index 4 counts from 0 through the eight home keys: の in the string above, which is on the K
    // key.
    EXPECT_EQ(view.homeKeyTexts[4], QStringLiteral("K"));
    EXPECT_EQ(view.homeKeyLefts[7], 6690);

    QStringList asked;
    // The physical keys for に, の, す and は, in the order in which the drill asks for them.
    for (int vk : { VkI, VkK, VkR, VkF }) {
        asked << guidance.nowKey();
        const int keyNo = lesson.position().NowKeyNo;
        lessonView.clips.clear();
        press(vk);
        EXPECT_EQ(lessonView.clips, QList<int>({ 2000 + keyNo })) << asked.last().toStdString();
        ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 30000));
    }
    EXPECT_EQ(asked, QStringList({ "に", "の", "す", "は" }));
    EXPECT_TRUE(view.shown(GuidancePicture::Image6));
    EXPECT_EQ(label(), QStringLiteral("ここをクリックすると、\n練習メニューが出ます。"));
    // Pictures come in pairs, normal and shifted: 108 and 109 here, 106 and 107 for kana on the
    // normal position, 100 and 101 for romaji. The pair must end on its normal picture.
    EXPECT_TRUE(view.pictureLog.contains(109));
    EXPECT_EQ(view.keyboardPicture, 108);
}

// A stored home position other than 0 or 1 (a damaged file) is the normal position, for its
// pictures, its voice and its drill keys alike.
TEST_F(Guidance, AnotherStoredHomePositionIsTheNormalOne)
{
    useKana(2);
    // An empty string leaves the choice to the guidance, which asks な first, on the U key.
    drillKeys.clear(); // the drill's own choice
    reachDrill();
    EXPECT_GE(voiceTime(view, QStringLiteral("jhome.wav")), 0);
    EXPECT_LT(voiceTime(view, QStringLiteral("khome.wav")), 0);
    EXPECT_EQ(guidance.nowKey(), QStringLiteral("な"));
    for (int picture : view.pictureLog)
        EXPECT_TRUE(picture == 106 || picture == 107) << picture;
    EXPECT_EQ(view.keyboardPicture, 106);
}

// Besides the guidance's own three timers, the lesson's timer and the label must stop showing, and
// the sound is stopped exactly once.
TEST_F(Guidance, StopEndsEverythingTheGuidanceShows)
{
    reachDrill();
    guidance.stop();
    EXPECT_FALSE(lesson.introduction().GuidanceRunning);
    EXPECT_FALSE(lessonView.control(Control::GuidanceLabel).visible);
    EXPECT_FALSE(lessonView.timer1Enabled);
    for (GuidanceTimer t :
        { GuidanceTimer::Steps, GuidanceTimer::HandsShift, GuidanceTimer::DemoTyping })
        EXPECT_FALSE(view.running(t));
    EXPECT_EQ(view.soundStops, 1);
}

// Steps are found by name, so a misspelled next step would break the chain. A row without a next
// step has a null pointer and is passed over.
TEST_F(Guidance, StepTableNamesEveryNextStep)
{
    QStringList names;
    for (const auto &row : GuidanceEngine::stepTable())
        names << QString::fromUtf16(row.name);
    for (const auto &row : GuidanceEngine::stepTable()) {
        if (row.nextStep) {
            EXPECT_TRUE(names.contains(QString::fromUtf16(row.nextStep)));
        }
    }
    // removeDuplicates() returns how many entries it took out, so 0 means that no two steps share
    // a name.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

// Every voice the guidance and its judge can ask for is made at build time from the voice
// table, under the same name.
TEST_F(Guidance, EveryVoiceItCanPlayIsInTheVoiceTable)
{
    QFile table(
        keyrova::testing::sourceDir() + QStringLiteral("/resources/sound/guidance_voices.tsv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList generated;
    for (const QByteArray &line : table.readAll().split('\n')) {
        // Comment lines and lines without a tab are skipped. The voice's name is the first column,
        // and gets the prefix under which the views log it.
        if (!line.startsWith('#') && line.contains('\t'))
            generated << QStringLiteral("SOUND\\")
                    + QString::fromUtf8(line.left(line.indexOf('\t')));
    }
    QStringList asked;
    // Gathers from both fake views, because the guidance plays its voices through one and the
    // judge its sound files through the other, then empties them for the next part.
    const auto collect = [&] {
        asked << view.voiceNames() << lessonView.soundFiles;
        view.voices.clear();
        lessonView.soundFiles.clear();
    };
    for (int home : { 0, 1 }) {
        for (bool kana : { false, true }) {
            if (kana) {
                useKana(home);
            } else {
                // The pass before may have left the kana settings and key table in place, so
                // romaji has to be set up again in full.
                settings.CourseKind[0] = 2;
                keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
                lesson.selectCourseSet(platform::CourseSet::Romaji);
            }
            settings.HomePositionNo[0] = std::int16_t(home);
            drillKeys = keyboard::indexFingerDrillKeys(kana, home == 1);
            guidance.startAtLoad();
            guidance.beginAfterLoad();
            // The whole way from the title takes 1 + 4000 + 27000 + 1000 + 104000 = 136001 ms in
            // romaji, within the limit.
            ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 200000));
            collect();
        }
    }
    // Every verdict of the judge: a clean round, wrong keys, held keys, several keys.
    for (int vk : { VkI, VkK, VkR, VkF }) {
        press(vk);
        ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 30000));
    }
    // The presses up to the next wait follow each other at one simulated moment: a wrong key, the
    // same key repeating, then two wrong keys together.
    press(VkSpace);
    lesson.keyDown(VkSpace, false);
    lesson.keyDown(VkSpace, false);
    lesson.keyUp(VkSpace);
    lesson.keyDown(VkSpace, false);
    lesson.keyDown(VkR, false);
    lesson.keyUp(VkSpace);
    lesson.keyUp(VkR);
    ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 30000));
    // Now the expected key itself is held too long, and after that pressed together with another
    // key.
    lesson.keyDown(VkI, false);
    lesson.keyDown(VkI, false);
    lesson.keyUp(VkI);
    ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 30000));
    lesson.keyDown(VkI, false);
    lesson.keyDown(VkR, false);
    lesson.keyUp(VkI);
    lesson.keyUp(VkR);
    ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 30000));
    lesson.keyDown(VkR, false);
    lesson.keyDown(VkF, false);
    lesson.keyUp(VkI);
    lesson.keyUp(VkR);
    lesson.keyUp(VkF);
    collect();
    asked.removeDuplicates();
    for (const QString &name : asked)
        EXPECT_TRUE(generated.contains(name)) << name.toStdString();
    // The loop above would also pass on an empty list. These three checks make sure that the runs
    // really asked for voices, including one from the judge's rarer verdicts.
    EXPECT_TRUE(asked.contains(QStringLiteral("SOUND\\ikey.wav")));
    EXPECT_TRUE(asked.contains(QStringLiteral("SOUND\\missmiss.wav")));
    EXPECT_GE(asked.size(), 20);
}

} // namespace
} // namespace keyrova::guidance::testing
