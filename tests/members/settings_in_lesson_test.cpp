// The settings dialogs' choices as the lesson engine and the settings file meet them.
#include "lesson/lesson_engine.h"
#include "members/member_change.h"
#include "members/option_settings.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "records/settings_file.h"
#include "tests/lesson/lesson_fixture.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace keyrova;
using namespace keyrova::members;
constexpr auto SpaceAdvice = lesson::CourseMode::SpaceAdvice;

namespace {

class SettingsInLesson : public lesson::testing::LessonFixture {
protected:
    // Plays one whole visit to the pattern dialog, from opening to OK. The setting object is gone
    // when this returns, so what the tests see afterwards is what ok() left in the engine and the
    // settings.
    void confirmPattern(const QString &pattern, bool distinguishCase = false)
    {
        TrainingPatternSetting setting(settings, engine);
        setting.activate({});
        setting.textChanged(pattern);
        setting.distinguishCaseClicked(distinguishCase);
        setting.ok();
    }
};

} // namespace

TEST_F(SettingsInLesson, PatternSRunsOnlyTheSpaceBarPass)
{
    // Starts from a different pattern, so the S found at the end can only have come from the
    // dialog.
    settings.TrainingPattern[0] = QStringLiteral("FFS");
    confirmPattern(QStringLiteral("S"));
    // Copies the fixture's course and changes its kind alone.
    lesson::CourseDefinition position = course;
    position.kind = lesson::CourseKind::PositionLearning;
    engine.start(position, textQuestion(QStringLiteral("ab")));
    // With no F in the pattern the course opens directly in the space bar pass, and timer 1 stays
    // off.
    EXPECT_EQ(engine.courseMode(), SpaceAdvice);
    EXPECT_FALSE(view.timer1Enabled);
    type(QStringLiteral("ab"));
    EXPECT_EQ(view.menuKeys.size(), 1); // the course ended after one pass
    EXPECT_TRUE(engine.inputLocked());
    EXPECT_EQ(settings.TrainingPattern[0], QStringLiteral("S"));
}

TEST_F(SettingsInLesson, LetterCaseFollowsTheCaseBox)
{
    // The question starts with a capital and the key is pressed without Shift. Ignoring case
    // accepts it and moves to position 2; distinguishing case refuses it and stays at 1.
    struct Case {
        bool distinguishCase;
        int charPos; // after "a" typed without Shift for the question "Ab"
    };
    for (const Case c : { Case { false, 2 }, Case { true, 1 } }) {
        SCOPED_TRACE(c.distinguishCase);
        // Comes before the course starts, and replaces the choice left by the previous round.
        confirmPattern(QStringLiteral("FFS"), c.distinguishCase);
        startSpeedCourse(QStringLiteral("Ab"));
        press('A', false);
        EXPECT_EQ(engine.position().CharPos, c.charPos);
    }
}

// A settings file whose member values no dialog would write: the list, the dialogs and a
// member change open without harm, and what the learner did not choose is saved unchanged.
TEST(DamagedSettingsFile, OpensAndSavesMemberValuesUnchanged)
{
    keyrova::testing::TempDir dir;
    const QString folder = platform::toWindowsPath(QDir(dir.path()).absolutePath());
    const records::DataFolders folders { folder, folder, platform::WindowsFamily::Family95 };
    records::SettingsData written;
    written.DataMarker = records::DataMarkerText;
    written.RunState = records::RunStateRunning;
    written.UserMaxNo = 3;
    // "QQ" holds the place of a name that cannot be written as text here; its two bytes are
    // exchanged after encoding.
    written.UserName
        = { QStringLiteral("Ken"), QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("QQ") };
    written.UserEntered[0] = written.UserEntered[1] = written.UserEntered[2] = true;
    // One entry per member, as in the lists below: member 0 has speed 0 and member 1 has 5000,
    // both outside the bar's range, while member 2 is sound.
    written.FingerSpeed = { 0, 5000, 60 };
    written.SoundMode = { 27, -4, 0 };
    written.TrainingPattern
        = { QStringLiteral("FxQ"), QStringLiteral("ffssffssff"), QStringLiteral("FFS") };
    written.CourseKind = { 7, 2, 2 };
    QByteArray bytes
        = records::encodeValues(records::buildKeyrovaValues(written, records::KeyrovaForm::Save));
    // Two bytes replace two, so nothing after them moves. The single Q in the pattern "FxQ" does
    // not match and stays.
    bytes.replace(QByteArray("QQ"), QByteArray("\x82\xff", 2)); // not a CP932 character
    dir.write(QStringLiteral("Keyrova.dat"), bytes);
    dir.write(QStringLiteral("filename.dat"), QByteArray("\r\n"));

    records::SettingsData data;
    ASSERT_TRUE(records::loadAllData(folders, data).ok());
    EXPECT_EQ(memberListEntries(data).size(), 4);

    // Opens and cancels each dialog once for each member. Cancel has to restore the raw values,
    // since the file saved at the end is compared with the one loaded.
    for (std::int16_t member = 0; member < 3; ++member) {
        data.UserNo = member;
        bool trialEndSound = true;
        SoundSetting sound(data, trialEndSound);
        const SoundView view = sound.activate(true);
        // A mode such as 27 or -4 matches no option and gives -1, so the view never names a button
        // that does not exist.
        EXPECT_GE(view.option, -1);
        EXPECT_LE(view.option, 2);
        sound.cancel();
        FingerSpeedSetting speed(data);
        const int shown = speed.activate(false);
        // The speed shown is in range even where the stored one is not: 0 shows as 60 and 5000 as
        // 120.
        EXPECT_TRUE(shown >= FingerSpeedMin && shown <= FingerSpeedMax);
        EXPECT_GT(speed.cancel(), 0);
        lesson::testing::StandaloneLesson lesson(data);
        TrainingPatternSetting pattern(data, lesson.engine);
        EXPECT_LE(pattern.activate({}).size(), MaxPatternLength);
        pattern.cancel();
    }
    // Changing to the member with the damaged speed runs the finger timer at the default.
    data.UserNo = 0;
    int prevUserNo = 0;
    MemberChange change(data, prevUserNo);
    change.open();
    platform::FakeMessageBoxes messages;
    const auto toMember2 = change.choose(2, messages, {});
    ASSERT_TRUE(toMember2);
    // Makes member 0 current again, whatever the choice did to UserNo, before the switch is worked
    // out and the file is saved.
    data.UserNo = 0;
    EXPECT_GT(memberSwitchFor(data, 0).timer1Interval, 0);

    ASSERT_TRUE(records::saveSettingsFile(folders, data).ok());
    // Decoded from the bytes put on disk and not from the struct they were built from, so the
    // comparison is file against file.
    const auto before = records::decodeValues(bytes, records::KeyrovaValueCount);
    const auto after = records::decodeValues(
        dir.read(QStringLiteral("Keyrova.dat")), records::KeyrovaValueCount);
    const int name2 = 12 + 2; // value 14: the undecodable name is the records layer's business
    // Values are numbered from 1 and the lists from 0, hence the - 1: value 14 is element 13. The
    // names begin at value 12, which makes member 2's name value 14, the one left out.
    for (int value = 12; value <= 122; ++value) {
        if (value != name2) {
            EXPECT_EQ(after[value - 1], before[value - 1]) << "value " << value;
        }
    }
    for (int value = 1865; value <= 1877; ++value)
        EXPECT_EQ(after[value - 1], before[value - 1]) << "value " << value;
}
