#include "app/environment.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>

using namespace keyrova::app;
using keyrova::platform::OsVersion;

TEST(WindowsVersion, NamesAndFamilies)
{
    constexpr auto W95 = keyrova::platform::WindowsFamily::Family95;
    constexpr auto Nt = keyrova::platform::WindowsFamily::Nt;
    struct Case {
        OsVersion version;
        const char *name;
        std::optional<keyrova::platform::WindowsFamily> accepted; // nothing: refused
    };
    // The gaps matter as much as the known versions: 4.50 lies between 4.10 and 4.90 and is
    // refused, while 4.91, past the last known one, is accepted as later.
    const Case cases[] = {
        { { 1, 3, 0 }, "Windows 95 before", std::nullopt },
        { { 1, 4, 0 }, "Windows95", W95 },
        { { 1, 4, 10 }, "Windows98", W95 },
        { { 1, 4, 90 }, "WindowsMe", W95 },
        { { 1, 4, 50 }, "Windows Unknown", std::nullopt },
        { { 1, 4, 91 }, "WindowsMe later", W95 },
        { { 2, 10, 0 }, "WindowsVista_Later", Nt },
        { { 2, 7, 0 }, "WindowsVista_Later", Nt },
        { { 2, 6, 3 }, "WindowsVista", Nt },
        { { 2, 5, 0 }, "Windows2000", Nt },
        { { 2, 5, 1 }, "WindowsXP", Nt },
        { { 2, 5, 2 }, "WindowsXP later", Nt },
        { { 2, 4, 0 }, "WindowsNT 4.0", Nt },
        { { 2, 3, 51 }, "WindowsNT 3.51", std::nullopt }, // NT family, still refused
        { { 2, 3, 10 }, "WindowsNT Unknown", std::nullopt },
        { { 3, 1, 0 }, "WindowsVista_Later", Nt },
    };
    for (const Case &c : cases) {
        const VersionName named = getWindowsVersionName(c.version);
        EXPECT_EQ(named.name, QString::fromUtf8(c.name));
        // The family is looked up from the name, not the numbers, so the exact spelling counts:
        // changing a name on one side only would turn an accepted system into a refused one.
        const auto family = acceptedFamily(named.name);
        EXPECT_EQ(family, c.accepted) << c.name;
    }
    EXPECT_EQ(getWindowsVersionName({ 0, 3, 1 }).name, QString()); // Win32s
    EXPECT_FALSE(acceptedFamily(QString()).has_value());
}

namespace {

// Answers are keyed by folder number and hold the result code with the path, so a test can pair
// any code with any path.
class MapFolders : public keyrova::platform::SpecialFolders {
public:
    std::map<int, std::pair<std::uint32_t, QString>> answers;
    std::uint32_t folderPath(int csidl, QString &path) const override
    {
        const auto it = answers.find(csidl);
        // A number without an entry returns an error and leaves the caller's path untouched.
        if (it == answers.end())
            return keyrova::platform::ResultInvalidArg;
        path = it->second.second;
        return it->second.first;
    }
};

} // namespace

TEST(Folders, ReturnRules)
{
    MapFolders folders;
    folders.answers[0x23] = { 0, QStringLiteral("\\srv\\common") };
    folders.answers[0x1A] = { 1, QString() };
    folders.answers[0x05] = { 0x80004005u, QString() };
    EXPECT_EQ(findSpecialFolder(folders, 0x23), QStringLiteral("\\srv\\common"));
    // Three outcomes are kept apart: code 0 gives the path, code 1 and the invalid-argument answer
    // for the unlisted 0x99 give "NoFound", and the failure code gives an empty string.
    EXPECT_EQ(findSpecialFolder(folders, 0x1A), QStringLiteral("NoFound"));
    EXPECT_EQ(findSpecialFolder(folders, 0x05), QString());
    EXPECT_EQ(findSpecialFolder(folders, 0x99), QStringLiteral("NoFound"));
}

TEST(Folders, TreeChoiceAndDocuments)
{
    // Two separate folders, so that a path built on the wrong one shows up.
    keyrova::testing::TempDir common, user;
    MapFolders folders;
    const QString commonWin = keyrova::platform::toWindowsPath(common.path());
    const QString userWin = keyrova::platform::toWindowsPath(user.path());
    folders.answers[0x23] = { 0, commonWin };
    folders.answers[0x1A] = { 0, userWin };
    folders.answers[0x05] = { 0, QStringLiteral("\\home\\\\ann\\\\Documents") };

    Environment env;
    resolveFolders(folders, env); // no "\Keyrova" folder yet: the S tree
    EXPECT_TRUE(env.sTree);
    EXPECT_EQ(env.appDataFolder, commonWin + QStringLiteral("\\KeyrovaS\\KeyrovaV3\\AppData"));
    EXPECT_EQ(env.questionFolder, commonWin + QStringLiteral("\\KeyrovaS\\KeyrovaV3\\mondai"));
    EXPECT_EQ(env.userDataFolder, userWin + QStringLiteral("\\KeyrovaS"));
    EXPECT_EQ(env.documentsFolder, QStringLiteral("\\home\\ann\\\\Documents")); // first pair only

    QDir(common.path()).mkdir(QStringLiteral("keyrova")); // found without regard to case
    // The same env is used again, so the second call must overwrite the flag and the paths of the
    // first. The folder on disk is in small letters, yet the result keeps the program's own
    // spelling.
    resolveFolders(folders, env);
    EXPECT_FALSE(env.sTree);
    EXPECT_EQ(env.appDataFolder, commonWin + QStringLiteral("\\Keyrova\\KeyrovaV3\\AppData"));
    EXPECT_EQ(env.userDataFolder, userWin + QStringLiteral("\\Keyrova"));
}

TEST(HelpFile, BesideTheProgramAfterOneSeparator)
{
    EXPECT_EQ(helpFileBeside(QStringLiteral("\\opt\\kr")),
        QStringLiteral("\\opt\\kr\\KeyrovaH\\keyrovaH.chm"));
    // A folder that already ends in a separator gets no second one, unlike the case above.
    EXPECT_EQ(helpFileBeside(QStringLiteral("C:\\")), QStringLiteral("C:\\KeyrovaH\\keyrovaH.chm"));
}
