/*
 * Drives the course choice dialog on settings held by the test. The fixture opens it for member 1
 * with a given kind, the tests choose an option and confirm, then compare the stored kind with the
 * switches reported through onSwitch. The last test measures how readable the options are from
 * their palette colours.
 */
#include "members/course_setting_dialog.h"

#include <QLabel>
#include <QRadioButton>
#include <cmath>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

struct CourseKindDialog : ::testing::Test {
    records::SettingsData data;
    QList<keyrova::platform::CourseSet> switches;

    // The dialog works on the fixture's data directly, so a confirmed choice can be read from
    // there. The callback is set before show() so that no switch goes unnoticed.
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
        // The buttons are found by object name, so this spelling and the numbers 0 to 2 must match
        // the dialog's.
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
    // The options are 0 to 2. With none of them checked, OK keeps the stored 7 and reports no
    // switch instead of falling back to a default.
    auto dialog = open(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(checked(*dialog, i));
    dialog->okClicked();
    EXPECT_EQ(data.CourseKind[1], 7);
    EXPECT_TRUE(switches.isEmpty());
}

TEST_F(CourseKindDialog, NameShownOnlyOnASharedLogin)
{
    auto perUser = open(2, false);
    EXPECT_TRUE(perUser->findChild<QLabel *>(QStringLiteral("Label1"))->isHidden());
    auto shared = open(2, true);
    EXPECT_FALSE(shared->findChild<QLabel *>(QStringLiteral("Label1"))->isHidden());
    EXPECT_EQ(shared->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Ken"));
}

namespace {

// Relative luminance as WCAG defines it: the channels are made linear, then weighted. The weights
// add up to 1, so black gives 0 and white 1.
double relativeLuminance(QColor colour)
{
    const auto channel
        = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

// The lighter colour goes on top, so argument order does not matter. Black on white gives 1.05 /
// 0.05 = 21, equal colours give 1.
double contrast(QColor a, QColor b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Every option reads as one to take: its caption stands out from its background as plainly
// as ordinary text (4.5:1), chosen or not, before and after another option is clicked.
TEST_F(CourseKindDialog, OptionsNotChosenStillReadAsChoices)
{
    auto dialog = open(2);
    for (int chosen : { 2, 0 }) {
        dialog->choose(chosen);
        for (int i = 0; i < 3; ++i) {
            auto *option
                = dialog->findChild<QRadioButton *>(QStringLiteral("CouseSellect%1").arg(i));
            // Makes the style finish setting up the widget first, as that can still change its
            // palette.
            option->ensurePolished();
            const QPalette pal = option->palette();
            SCOPED_TRACE(i);
            EXPECT_TRUE(option->isEnabled());
            EXPECT_GE(contrast(pal.color(QPalette::ButtonText), pal.color(QPalette::Button)), 4.5);
            EXPECT_GE(contrast(pal.color(QPalette::WindowText), pal.color(QPalette::Window)), 4.5);
        }
    }
}
