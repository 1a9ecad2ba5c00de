/*
 * Checks which folder is reported for each special-folder number as the environment variables and
 * the folders on disk change. The fixture keeps a temporary home and an environment of its own; a
 * test edits these and asks again through one helper, which returns either the Windows path or the
 * failure code as text. The parser for the user-dirs text is also tested alone, without the
 * fixture. The last test looks at the two data folders together, since the trees built on them
 * must stay apart.
 */
#include "platform/winpath.h"
#include "platform/xdg_folders.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace keyrova::platform;

namespace {

class XdgFoldersTest : public ::testing::Test {
protected:
    // Has to be declared before home, whose initializer calls it.
    keyrova::testing::TempDir dir;
    QString home = dir.file(QStringLiteral("home/ann"));
    // Starts empty, so the XDG variables of the machine running the tests have no effect.
    QProcessEnvironment env;

    void SetUp() override
    {
        QDir().mkpath(home);
        env.insert(QStringLiteral("HOME"), home);
    }
    // The folder as the program receives it, or the failure code as text.
    QString folder(int csidl) const
    {
        QString path;
        // A new object for each call, so a change to env or to the disk counts from the next call
        // on.
        const std::uint32_t result = XdgSpecialFolders(env).folderPath(csidl, path);
        return result == ResultOk ? path : QStringLiteral("result %1").arg(result, 0, 16);
    }
    QString windows(const QString &native) const { return toWindowsPath(native); }
};

} // namespace

TEST_F(XdgFoldersTest, DefaultsUnderTheHomeAsWindowsPaths)
{
    EXPECT_EQ(folder(csidl::CommonAppData), windows(home + QStringLiteral("/.local/share")));
    EXPECT_EQ(folder(csidl::AppData), windows(home + QStringLiteral("/.config")));
    // No documents folder anywhere: the home itself.
    EXPECT_EQ(folder(csidl::Personal), windows(home));
    QDir().mkpath(home + QStringLiteral("/Documents"));
    EXPECT_EQ(folder(csidl::Personal), windows(home + QStringLiteral("/Documents")));
    // The program appends parts such as "\Keyrova" to the answer, so it has to begin with a
    // backslash and must not end with one.
    EXPECT_TRUE(folder(csidl::AppData).startsWith(QLatin1Char('\\')));
    EXPECT_FALSE(folder(csidl::AppData).endsWith(QLatin1Char('\\')));
}

TEST_F(XdgFoldersTest, FollowsTheXdgVariablesAndIgnoresRelativeOnes)
{
    // The slash at the end must not show up in the answer.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("data/")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("relative/config"));
    EXPECT_EQ(folder(csidl::CommonAppData), windows(dir.file(QStringLiteral("data"))));
    EXPECT_EQ(folder(csidl::AppData), windows(home + QStringLiteral("/.config")));
}

TEST_F(XdgFoldersTest, DocumentsComeFromUserDirsWhenThatFolderExists)
{
    const QString config = dir.file(QStringLiteral("config"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // The escaped bytes are the UTF-8 form of the folder name created further down. The comment
    // and the desktop entry come first, so the parser has to pass over both.
    dir.write(QStringLiteral("config/user-dirs.dirs"),
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/\xe6\x96\x87\xe6\x9b\xb8\"\n");
    QDir().mkpath(home + QStringLiteral("/Documents"));
    // Named but missing: the fallback.
    EXPECT_EQ(folder(csidl::Personal), windows(home + QStringLiteral("/Documents")));
    QDir().mkpath(home + QStringLiteral("/文書"));
    EXPECT_EQ(folder(csidl::Personal), windows(home + QStringLiteral("/文書")));
}

TEST(UserDirs, ParsesHomeRelativeAndAbsoluteEntries)
{
    const QString home = QStringLiteral("/home/ann");
    EXPECT_EQ(documentsDirFromUserDirs(QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Docs\""), home),
        QStringLiteral("/home/ann/Docs"));
    EXPECT_EQ(documentsDirFromUserDirs(QStringLiteral("XDG_DOCUMENTS_DIR=\"/srv/docs/\""), home),
        QStringLiteral("/srv/docs"));
    // A relative entry counts as no entry and gives an empty text.
    EXPECT_EQ(
        documentsDirFromUserDirs(QStringLiteral("XDG_DOCUMENTS_DIR=\"docs\""), home), QString());
    EXPECT_EQ(
        documentsDirFromUserDirs(QStringLiteral("XDG_MUSIC_DIR=\"$HOME/M\""), home), QString());
    // Without a home folder "$HOME" can't be expanded, so the entry is dropped.
    EXPECT_EQ(documentsDirFromUserDirs(QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Docs\""), {}),
        QString());
}

TEST_F(XdgFoldersTest, ReturnCodes)
{
    // An unsupported folder number gives the Windows code E_INVALIDARG; a supported one that can't
    // be resolved gives E_FAIL, as below.
    EXPECT_EQ(folder(0x07), QStringLiteral("result 80070057"));
    env.remove(QStringLiteral("HOME"));
    for (int csidl : { csidl::CommonAppData, csidl::AppData, csidl::Personal })
        EXPECT_EQ(folder(csidl), QStringLiteral("result 80004005")) << csidl;
    // An explicit data home needs no home folder.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("data")));
    EXPECT_EQ(folder(csidl::CommonAppData), windows(dir.file(QStringLiteral("data"))));
}

TEST_F(XdgFoldersTest, TheTwoDataTreesNeverNest)
{
    // The program appends \Keyrova\KeyrovaV3\AppData to the first and \Keyrova to the second.
    const auto sharedTree
        = [&] { return folder(csidl::CommonAppData) + QStringLiteral("\\Keyrova"); };
    const auto userTree = [&] { return folder(csidl::AppData) + QStringLiteral("\\Keyrova"); };
    // Lower case, because Windows paths are matched without regard to case. The added backslash
    // keeps "\xdg\keyrova" from counting as the parent of "\xdg\keyrova-user".
    const auto nested = [&] {
        const QString a = sharedTree().toLower(), b = userTree().toLower();
        return a == b || a.startsWith(b + QLatin1Char('\\')) || b.startsWith(a + QLatin1Char('\\'));
    };
    EXPECT_FALSE(nested());

    const QString same = dir.file(QStringLiteral("xdg"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), same);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), same);
    // With both variables equal, the plain answers would give one and the same tree. The second
    // folder moves down to keyrova-user, so the trees are xdg\Keyrova and
    // xdg\keyrova-user\Keyrova.
    EXPECT_FALSE(nested()) << qPrintable(sharedTree()) << " " << qPrintable(userTree());
    EXPECT_EQ(folder(csidl::AppData), windows(same + QStringLiteral("/keyrova-user")));

    // This config folder lies inside the shared tree once case is ignored, so it can't be used as
    // it stands either.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), same + QStringLiteral("/KEYROVA/KeyrovaV3"));
    EXPECT_FALSE(nested());
}
