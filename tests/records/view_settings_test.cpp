#include "platform/winpath.h"
#include "records/view_settings.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace keyrova::records;
using keyrova::testing::TempDir;

// Each member's choices come back as saved, apart from another member's; a member without
// a file gets the defaults.
TEST(ViewSettingsFile, EachMembersChoicesComeBackAsSaved)
{
    TempDir dir;
    const QString folder = keyrova::platform::toWindowsPath(dir.path());
    ViewSettings first;
    first.graphFontPoints = 12;
    first.liveFiguresShown = false;
    ASSERT_TRUE(saveViewSettings(folder, 1, first).ok());
    ViewSettings read;
    ASSERT_TRUE(loadViewSettings(folder, 1, read).ok());
    EXPECT_EQ(read, first);
    ASSERT_TRUE(loadViewSettings(folder, 0, read).ok());
    EXPECT_EQ(read, ViewSettings {});
    EXPECT_EQ(dir.read(QStringLiteral("ViewSettings1.txt")),
        QByteArray("KeyrovaViewSettings 1\r\ngraph-font-points=12\r\nlive-figures=hidden\r\n"));
}

// Values out of range and unknown lines are ignored; a file of something else is set aside
// and the member starts with the defaults.
TEST(ViewSettingsFile, BadValuesAreIgnoredAndAForeignFileIsSetAside)
{
    ViewSettings read;
    ASSERT_TRUE(decodeViewSettings(
        "KeyrovaViewSettings 1\ngraph-font-points=40\nlive-figures=maybe\ncolour=red\n", read));
    EXPECT_EQ(read, ViewSettings {});

    TempDir dir;
    const QString folder = keyrova::platform::toWindowsPath(dir.path());
    dir.write(QStringLiteral("ViewSettings2.txt"), QByteArray("graph-font-points=12\r\n"));
    EXPECT_FALSE(loadViewSettings(folder, 2, read).ok());
    EXPECT_EQ(read, ViewSettings {});
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("ViewSettings2.txt"))));
    EXPECT_EQ(
        dir.read(QStringLiteral("ViewSettings2.txt.bad")), QByteArray("graph-font-points=12\r\n"));
}
