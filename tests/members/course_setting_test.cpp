/*
 * Checks how the course dialog turns a member's stored course kind into a selected radio button,
 * and how OK writes the choice back and reports the switch through onSwitch. The fixture owns the
 * settings that the dialog edits and collects the reported course sets, so both effects can be
 * compared.
 */
#include "members/course_setting_dialog.h"

#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

struct CourseKindDialog : ::testing::Test {
    records::SettingsData data;
    QList<keyrova::platform::CourseSet> switches;

    // The settings are filled before the dialog is built for member 1. The dialog works on the
    // fixture's data, which therefore has to outlive it.
    std::unique_ptr<members::CourseSettingDialog> open(int kind, bool shared = false)
    {
        data.CourseKind[1] = std::int16_t(kind);
        data.UserName[1] = QStringLiteral("Ken");
        auto dialog = std::make_unique<members::CourseSettingDialog>(data, 1, shared);
        dialog->onSwitch = [this](keyrova::platform::CourseSet set) { switches << set; };
        dialog->show();
        return dialog;
    }
    bool checked(members::CourseSettingDialog &dialog, int i)
    {
        return dialog.findChild<QRadioButton *>(QStringLiteral("CouseSellect%1").arg(i))
            ->isChecked();
    }
};

} // namespace

TEST_F(CourseKindDialog, OkStoresTheChoiceAndSwitches)
{
    auto dialog = open(1);
    EXPECT_TRUE(checked(*dialog, 1));
    EXPECT_FALSE(checked(*dialog, 0));
    dialog->choose(0);
    dialog->okClicked();
    EXPECT_EQ(data.CourseKind[1], 0);
    EXPECT_EQ(switches, QList { keyrova::platform::CourseSet::Alphabet });
}

TEST_F(CourseKindDialog, KindOutsideTheRangeSelectsNothing)
{
    auto dialog = open(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(checked(*dialog, i));
    // With no button selected OK has no choice to store: the 7 stays and no switch is reported.
    dialog->okClicked();
    EXPECT_EQ(data.CourseKind[1], 7);
    EXPECT_TRUE(switches.isEmpty());
}

TEST_F(CourseKindDialog, NameShownOnlyOnASharedLogin)
{
    auto perUser = open(2, false);
    // Label1 carries the member's name; a login of one's own has no need of it.
    EXPECT_TRUE(perUser->findChild<QLabel *>(QStringLiteral("Label1"))->isHidden());
    auto shared = open(2, true);
    EXPECT_FALSE(shared->findChild<QLabel *>(QStringLiteral("Label1"))->isHidden());
    EXPECT_EQ(shared->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Ken"));
}
