// The three settings windows over their logic: what they show on opening and what their
// buttons and keys store.
#include "members/settings_dialogs.h"
#include "tests/lesson/lesson_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <gtest/gtest.h>

using namespace keyrova;
using namespace keyrova::members;

namespace {

// sendEvent runs the handlers before it returns and does not take ownership, so the event can live
// on the stack and the caller can check the result at once. No key release follows.
void typeKey(QWidget *target, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
}

} // namespace

// The sound window over member 0's settings.
class SoundControlWindow : public ::testing::Test {
protected:
    records::SettingsData data;
    bool trialEndSound = true;
    SoundSetting setting { data, trialEndSound };
};

TEST_F(SoundControlWindow, Mode12ShowsSilentUncheckedAndOkKeepsIt)
{
    // One dialog is shown three times, and each show reads the stored mode again: 12 stays 12,
    // checking the box makes it 2, and option 1 with the box unchecked again gives 11.
    data.SoundMode[0] = 12;
    SoundControlDialog dialog(setting, false);
    dialog.show();
    EXPECT_TRUE(dialog.option(2)->isChecked());
    EXPECT_FALSE(dialog.guidanceBox()->isChecked());
    EXPECT_TRUE(dialog.notice()->isVisibleTo(&dialog)); // no sound device
    dialog.okClicked();
    EXPECT_EQ(data.SoundMode[0], 12);

    dialog.show();
    dialog.guidanceBox()->click();
    dialog.okClicked();
    EXPECT_EQ(data.SoundMode[0], 2);

    dialog.show();
    dialog.option(1)->click();
    dialog.guidanceBox()->click(); // unchecked
    dialog.okClicked();
    EXPECT_EQ(data.SoundMode[0], 11);
}

TEST(FingerSpeedWindow, BarEndsGiveTheirIntervalsAndCancelPutsBack)
{
    records::SettingsData data;
    data.FingerSpeed[0] = 60;
    FingerSpeedSetting setting(data);
    FingerSpeedDialog dialog(setting, false);
    QList<int> intervals;
    dialog.onInterval = [&intervals](int ms) { intervals << ms; };
    dialog.show();
    EXPECT_EQ(dialog.scrollBar()->value(), 60);
    EXPECT_EQ(dialog.valueLabel()->text(), QStringLiteral("約 60 ストローク／分"));
    // Putting the bar at the stored speed on opening is not a move, so no interval may have been
    // reported yet.
    EXPECT_TRUE(intervals.isEmpty());
    // The scroll bar clamps both values itself: 200 becomes 120, which gives 100 ms, and 0 becomes
    // 20, which gives 600 ms.
    dialog.scrollBar()->setValue(200); // beyond the bar
    dialog.scrollBar()->setValue(0);
    EXPECT_EQ(intervals, QList<int>({ 100, 600 }));
    EXPECT_EQ(data.FingerSpeed[0], 20);
    dialog.reject();
    EXPECT_EQ(data.FingerSpeed[0], 60);
    // Cancelling also reports the interval of the restored speed, 12000 / 60 = 200; otherwise the
    // listener would go on with the 600 of the last move.
    EXPECT_EQ(intervals.last(), 200);
}

TEST(TrainingPatternWindow, KeyFilterBeepsAndOkKeepsTheBoxes)
{
    records::SettingsData data;
    lesson::testing::StandaloneLesson lesson(data);
    TrainingPatternSetting setting(data, lesson.engine);
    TrainingPatternDialog dialog(setting);
    int beeps = 0;
    dialog.onBeep = [&beeps] { ++beeps; };
    dialog.show();
    EXPECT_EQ(dialog.patternBox()->text(), QStringLiteral("FFS"));
    dialog.patternBox()->clear();
    typeKey(dialog.patternBox(), Qt::Key_F, QStringLiteral("f"));
    typeKey(dialog.patternBox(), Qt::Key_S, QStringLiteral("s"));
    typeKey(dialog.patternBox(), Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(dialog.patternBox()->text(), QStringLiteral("FS"));
    EXPECT_EQ(data.TrainingPattern[0], QStringLiteral("FS"));
    EXPECT_EQ(beeps, 1);
    for (int i = 0; i < 6; ++i)
        typeKey(dialog.patternBox(), Qt::Key_S, QStringLiteral("S"));
    EXPECT_EQ(dialog.patternBox()->text(), QStringLiteral("FSSSSSS"));

    dialog.showBothBox()->click();
    dialog.caseBox()->click();
    dialog.okClicked();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(data.ShowKanaAndRomaji[0]);
    EXPECT_FALSE(lesson.engine.judge().IgnoreLetterCase);

    dialog.show(); // the same window again: the case box as it was left
    EXPECT_TRUE(dialog.caseBox()->isChecked());
    EXPECT_TRUE(dialog.showBothBox()->isChecked());
    dialog.caseBox()->click();
    dialog.reject();
    EXPECT_TRUE(dialog.caseBox()->isChecked());

    // A dialog made afresh (after a Cancel unloaded the last one) shows the switch in force.
    TrainingPatternSetting fresh(data, lesson.engine);
    TrainingPatternDialog next(fresh);
    next.show();
    EXPECT_TRUE(next.caseBox()->isChecked());
    next.okClicked();
    EXPECT_TRUE(lesson.engine.judge().DistinguishLetterCase);
}

// Alt and an access letter choose at once: an Enter right after it keeps the new choice.
TEST_F(SoundControlWindow, AccessLetterChoosesBeforeAnEnterTypedAtOnce)
{
    data.SoundMode[0] = 0;
    SoundControlDialog dialog(setting, true);
    dialog.show();
    ASSERT_TRUE(dialog.option(0)->isChecked());
    // What the shortcut map delivers for Alt+C, then the Enter key.
    QShortcutEvent altC(QKeySequence(Qt::ALT | Qt::Key_C), 0);
    // A stock Qt button answers its shortcut with an animated click, which toggles it about a
    // tenth of a second later. Here the option has to be checked by the time sendEvent returns, or
    // the Enter below would store the old 0.
    QCoreApplication::sendEvent(dialog.option(1), &altC);
    EXPECT_TRUE(dialog.option(1)->isChecked());
    typeKey(&dialog, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(data.SoundMode[0], 1);
}
