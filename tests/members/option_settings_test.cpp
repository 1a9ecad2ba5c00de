/*
 * Drives the sound, finger speed and training pattern settings without their windows. An object is
 * built over a SettingsData and edits the entry of member UserNo in place. activate() reads the
 * stored value and returns what to show, calls such as choose(), change() and textChanged() write
 * into the data while the dialog is open, ok() settles the result and cancel() puts back what
 * activate() found. Each round therefore starts with activate(), also on an object used before.
 * The pattern object works on a lesson engine too, and may be given romaji settings whose
 * any-spelling switch waits for ok().
 */
#include "members/option_settings.h"
#include "platform/winpath.h"
#include "tests/lesson/lesson_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace keyrova;
using namespace keyrova::members;

// --- Key sound and guidance voice ---------------------------------------------------------

TEST(SoundDialog, OpeningShowsTheStoredChoice)
{
    struct Case {
        int mode;
        int option; // -1: none selected
        bool guidanceVoice;
    };
    // A mode is the option number, plus 10 when the guidance voice is off: 12 is option 2 without
    // the voice. A damaged mode selects no option but still sets the check box: 7 counts as voice
    // on, 25 as voice off.
    const Case cases[] = {
        { 0, 0, true }, { 1, 1, true }, { 2, 2, true }, { 10, 0, false }, { 12, 2, false },
        { 7, -1, true }, { 25, -1, false }, { -3, -1, true }, // damaged values
    };
    for (const Case &c : cases) {
        records::SettingsData data;
        data.SoundMode[0] = std::int16_t(c.mode);
        bool trialEndSound = true;
        SoundSetting sound(data, trialEndSound);
        const SoundView view = sound.activate(true);
        EXPECT_EQ(view.option, c.option) << c.mode;
        EXPECT_EQ(view.guidanceVoice, c.guidanceVoice) << c.mode;
        EXPECT_FALSE(view.showNotice);
    }
}

// ok() combines the chosen option with the check box: option 1 with the box unchecked stores 1 +
// 10 = 11, and mode 12 with the box checked drops to 2. Without a valid option there is nothing to
// combine, so 7 stays 7.
TEST(SoundDialog, ChoicesAndOk)
{
    struct Case {
        const char *what;
        int mode;
        int choose; // -1: no option clicked
        bool guidanceVoice; // the check box at OK
        int stored;
        // Changed by a click and not by OK: the rows that start at 12 with no click keep true
        // although 12 is silent, while clicking option 2 clears it.
        bool trialEndSound;
    };
    const Case cases[] = {
        { "12 unchanged", 12, -1, false, 12, true },
        { "12, guidance voice checked", 12, -1, true, 2, true },
        { "click without guidance voice", 0, 1, false, 11, true },
        { "voice with guidance voice", 11, 0, true, 0, true },
        { "silent", 0, 2, true, 2, false },
        { "silent without guidance voice", 1, 2, false, 12, false },
        { "a damaged value stays unless chosen", 7, -1, true, 7, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        records::SettingsData data;
        // Working as member 1 leaves entry 0 free to show that no other member's mode is written.
        data.UserNo = 1;
        data.SoundMode[1] = std::int16_t(c.mode);
        bool trialEndSound = true;
        SoundSetting sound(data, trialEndSound);
        sound.activate(true);
        // Also called with -1 for the rows without a click, which must change neither the mode nor
        // the flag.
        sound.choose(c.choose);
        sound.ok(c.guidanceVoice);
        EXPECT_EQ(data.SoundMode[1], c.stored);
        EXPECT_EQ(trialEndSound, c.trialEndSound);
        EXPECT_EQ(data.SoundMode[0], 0);
    }
}

TEST(SoundDialog, CancelPutsBackAndNoDeviceStillStores)
{
    records::SettingsData data;
    data.SoundMode[0] = 11;
    bool trialEndSound = true;
    SoundSetting sound(data, trialEndSound);
    EXPECT_TRUE(sound.activate(false).showNotice);
    // The click stores the plain option, so 11 becomes 2 and not 12; the check box is not counted
    // in before ok().
    sound.choose(2);
    EXPECT_EQ(data.SoundMode[0], 2); // takes effect at once
    EXPECT_FALSE(trialEndSound);
    sound.cancel();
    EXPECT_EQ(data.SoundMode[0], 11);
    EXPECT_TRUE(trialEndSound);

    // A second round on the same object: activate() takes 11 as the new starting point, and the
    // missing sound device does not stop OK from storing.
    sound.activate(false);
    sound.choose(0);
    sound.ok(true);
    EXPECT_EQ(data.SoundMode[0], 0);
}

// --- Finger display speed -----------------------------------------------------------------

TEST(FingerSpeedDialog, SpeedsAndIntervals)
{
    struct Case {
        int stored;
        bool romaji;
        int shown;
        int moveTo; // 0: not moved
        int intervalOnMove;
        int intervalOnOk;
        int storedAfterOk;
    };
    // A move gives 12000 / speed in either kind of course: 20 gives 600 and 80 gives 150. OK takes
    // the course into account: romaji starts from 143 at speed 60 and drops the fraction. A stored
    // 0 opens at 60, while 5000 is clamped to the upper end.
    const Case cases[] = {
        { 60, false, 60, 20, 600, 600, 20 },
        { 60, false, 60, 120, 100, 100, 120 },
        { 60, false, 60, 0, 0, 200, 60 },
        { 60, true, 60, 0, 0, 143, 60 }, // closing during a romaji course
        { 70, true, 70, 80, 150, 107, 80 }, // 60 / 80 * 143 = 107.25
        { 90, false, 90, 10, 600, 600, 20 }, // below the bar's minimum
        { 5000, false, 120, 0, 0, 100, 120 }, // damaged: shown clamped, OK keeps what is shown
        { 0, false, 60, 0, 0, 200, 60 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        records::SettingsData data;
        data.FingerSpeed[0] = c.stored;
        FingerSpeedSetting speed(data);
        EXPECT_EQ(speed.activate(c.romaji), c.shown);
        int shown = c.shown;
        if (c.moveTo != 0) {
            EXPECT_EQ(speed.change(c.moveTo), c.intervalOnMove);
            // ok() is handed the bar's position, which cannot leave its range, so the test clamps
            // as the bar would: a move to 10 arrives as 20.
            shown = std::clamp(c.moveTo, FingerSpeedMin, FingerSpeedMax);
        }
        EXPECT_EQ(speed.ok(shown), c.intervalOnOk);
        EXPECT_EQ(data.FingerSpeed[0], c.storedAfterOk);
    }
    EXPECT_EQ(fingerSpeedLabel(60), QStringLiteral("約 60 ストローク／分"));
}

// Cancel writes back the raw stored number and not the one shown: 5000 returns as 5000, though the
// bar stood at 120. The interval it returns still has to be usable by a timer.
TEST(FingerSpeedDialog, CancelRestoresEvenADamagedSpeed)
{
    for (const int stored : { 60, 0, 5000 }) {
        records::SettingsData data;
        data.FingerSpeed[0] = stored;
        FingerSpeedSetting speed(data);
        speed.activate(false);
        speed.change(30);
        const int interval = speed.cancel();
        EXPECT_EQ(data.FingerSpeed[0], stored);
        EXPECT_GT(interval, 0); // no division by zero for a speed of 0
    }
}

// --- Training pattern ---------------------------------------------------------------------

namespace {

// Types into the pattern box as its key filter lets through; counts the beeps.
QString typeIntoBox(TrainingPatternSetting &setting, QString box, const QString &keys, int &beeps)
{
    for (const QChar c : keys) {
        const PatternKey key = patternKey(c);
        beeps += key.beep ? 1 : 0;
        if (!key.accept)
            continue;
        // An accepted key with a null put is Backspace: it removes the last letter, or nothing
        // when the box is already empty.
        box = key.put.isNull() ? box.chopped(box.isEmpty() ? 0 : 1) : box + key.put;
        // textChanged() returns the text the box may hold, and that becomes the box for the next
        // key. This is how an eighth letter disappears without a beep.
        box = setting.textChanged(box);
    }
    return box;
}

// Members are built in the order declared: the lesson needs the data, and the setting needs both.
struct PatternDialog : ::testing::Test {
    records::SettingsData data;
    lesson::testing::StandaloneLesson lesson { data };
    TrainingPatternSetting setting { data, lesson.engine };
};

} // namespace

TEST_F(PatternDialog, TypingFiltersAndCuts)
{
    struct Case {
        const char *keys; // typed into an emptied box
        const char *box;
        int beeps;
    };
    // Small letters go in as capitals, and each refused key beeps once: in "a1 F\b" the a, the 1
    // and the space beep, then F is added and removed again.
    const Case cases[] = {
        { "fsx", "FS", 1 },
        { "FFSSFFSS", "FFSSFFS", 0 }, // the eighth letter is cut
        { "a1 F\b", "", 3 },
        { "s\bF", "F", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        data.TrainingPattern[0] = QStringLiteral("FFS");
        setting.activate({});
        // Empties the box as a learner would; activate() has just put FFS in it.
        setting.textChanged(QString());
        int beeps = 0;
        const QString box = typeIntoBox(setting, QString(), QString::fromLatin1(c.keys), beeps);
        EXPECT_EQ(box, QString::fromLatin1(c.box));
        EXPECT_EQ(data.TrainingPattern[0], QString::fromLatin1(c.box));
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(PatternDialog, OkStoresTheEmptiedPatternWhichOpensAsFFS)
{
    lesson.startSpeedCourse(QStringLiteral("asdfg"));
    lesson.type(QStringLiteral("asdf"));
    ASSERT_EQ(lesson.engine.position().CharPos, 5);
    EXPECT_EQ(setting.activate({}), QStringLiteral("FFS"));
    setting.textChanged(QString());
    // Changing the pattern sends the running course back to its first character, from position 5
    // after four letters. Positions count from 1.
    EXPECT_EQ(lesson.engine.position().CharPos, 1);
    setting.ok();
    EXPECT_EQ(data.TrainingPattern[0], QString());
    EXPECT_EQ(lesson.engine.pattern().SavedTrainingPattern, QString());
    // The default appears only in the box: the stored pattern stays empty, and an empty one opens
    // as FFS.
    EXPECT_EQ(setting.activate(setting.switches()), QStringLiteral("FFS"));
}

TEST_F(PatternDialog, OkSetsTheEngineAndTheSwitches)
{
    data.ShowKanaAndRomaji[0] = false;
    setting.activate({});
    setting.textChanged(QStringLiteral("SF"));
    setting.showKanaAndRomajiClicked(true);
    EXPECT_TRUE(data.ShowKanaAndRomaji[0]); // at once
    setting.distinguishCaseClicked(true);
    setting.ok();
    EXPECT_EQ(lesson.engine.pattern().SavedTrainingPattern, QStringLiteral("SF"));
    // The running course has its own copy of the pattern, so OK has to reach both.
    EXPECT_EQ(lesson.engine.pattern().CoursePatternCopy, QStringLiteral("SF"));
    EXPECT_TRUE(data.ShowKanaAndRomaji[0]);
    // The judge holds the choice as two opposite flags, which must change together.
    EXPECT_FALSE(lesson.engine.judge().IgnoreLetterCase);
    EXPECT_TRUE(lesson.engine.judge().DistinguishLetterCase);

    // The case box keeps its state for the next opening; unchecking it ignores case again.
    setting.activate(setting.switches());
    EXPECT_TRUE(setting.switches().distinguishCase);
    setting.distinguishCaseClicked(false);
    setting.ok();
    EXPECT_TRUE(lesson.engine.judge().IgnoreLetterCase);
    EXPECT_FALSE(lesson.engine.judge().DistinguishLetterCase);
}

TEST_F(PatternDialog, CancelPutsEverythingBack)
{
    data.TrainingPattern[0] = QStringLiteral("FSF");
    data.ShowKanaAndRomaji[0] = true;
    lesson.engine.letterCaseChosen(true); // as an earlier OK left it
    // activate() is told the switches by its caller, so these match the data and the engine as set
    // just above.
    const PatternSwitches before { true, true };
    setting.activate(before);
    setting.textChanged(QStringLiteral("S"));
    setting.showKanaAndRomajiClicked(false);
    setting.distinguishCaseClicked(false);
    setting.cancel();
    EXPECT_EQ(data.TrainingPattern[0], QStringLiteral("FSF"));
    EXPECT_TRUE(data.ShowKanaAndRomaji[0]);
    EXPECT_TRUE(setting.switches().distinguishCase);
    EXPECT_TRUE(setting.switches().showKanaAndRomaji);
    EXPECT_TRUE(lesson.engine.judge().DistinguishLetterCase);
}

TEST_F(PatternDialog, DamagedPatternsShowWhatTheBoxCanHold)
{
    struct Case {
        const char *stored;
        const char *box;
    };
    const Case cases[] = { { "FxsQ", "FS" }, { "FFFFFFFFFF", "FFFFFFF" }, { "??", "" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        data.TrainingPattern[0] = QString::fromLatin1(c.stored);
        EXPECT_EQ(setting.activate({}), QString::fromLatin1(c.box));
        // Puts back the raw text and not the filtered one, so merely looking at a damaged pattern
        // does not alter it.
        setting.cancel();
        EXPECT_EQ(data.TrainingPattern[0], QString::fromLatin1(c.stored));
    }
}

// "どの綴りでも正解にする": the member's own, taken on OK and written to its file at once.
TEST(PatternDialogAnySpelling, OkWritesTheSwitchCancelKeepsIt)
{
    records::SettingsData data;
    lesson::testing::StandaloneLesson lesson { data };
    romaji::RomajiTable table;
    romaji::RomajiSettings romaji { table };
    keyrova::testing::TempDir dir;
    const romaji::RomajiSettingsLocation location { QString(), platform::toWindowsPath(dir.path()),
        platform::WindowsFamily::Nt };
    // The two extra arguments give the dialog the romaji settings and the folder that OK writes
    // to.
    TrainingPatternSetting setting { data, lesson.engine, &romaji, location };
    EXPECT_FALSE(setting.activate({}).isEmpty());
    EXPECT_FALSE(setting.switches().anySpelling);
    setting.anySpellingClicked(true);
    setting.cancel();
    EXPECT_FALSE(romaji.anySpelling(0));
    EXPECT_FALSE(setting.switches().anySpelling);

    setting.activate(setting.switches());
    setting.anySpellingClicked(true);
    EXPECT_FALSE(romaji.anySpelling(0)); // not before OK
    setting.ok();
    EXPECT_TRUE(romaji.anySpelling(0));
    EXPECT_FALSE(setting.saveFailure());
    // Compares the exact bytes: a quoted name, the value as #TRUE# and a CR LF line end.
    EXPECT_EQ(dir.read("AnySpelling.dat"), QByteArray("\"AnySpelling\",#TRUE#\r\n"));
    setting.activate(setting.switches());
    EXPECT_TRUE(setting.switches().anySpelling);

    // A folder that cannot be written: the message names the file; the switch stays on.
    const romaji::RomajiSettingsLocation missing { QString(),
        platform::toWindowsPath(dir.file("no/such/folder")), platform::WindowsFamily::Nt };
    TrainingPatternSetting elsewhere { data, lesson.engine, &romaji, missing };
    elsewhere.activate({});
    elsewhere.anySpellingClicked(false);
    elsewhere.ok();
    ASSERT_TRUE(elsewhere.saveFailure());
    EXPECT_TRUE(elsewhere.saveFailure()->contains(QStringLiteral("AnySpelling.dat")));
    // The value confirmed with OK, here off, holds in memory even though writing it failed.
    EXPECT_FALSE(romaji.anySpelling(0));
}
