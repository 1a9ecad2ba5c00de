/*
 * Turns Windows paths into native ones and checks the results against real files in a temporary
 * folder. The folder's own path becomes the Windows base, spellings with backslashes are appended
 * to it, and the answer must be the path as the disk has it.
 */
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace keyrova::platform;

TEST(WinPath, ConvertsAtTheEdgeAndMatchesCaseInsensitively)
{
    keyrova::testing::TempDir dir;
    dir.write(QStringLiteral("AppData/Keyrova.dat"), "x");
    const QString base = toWindowsPath(dir.path());
    EXPECT_EQ(toNativePath(base + QStringLiteral("\\appdata\\KEYROVA.DAT")),
        dir.file(QStringLiteral("AppData/Keyrova.dat")));
    // A missing file keeps its spelling, in a folder found case-insensitively.
    EXPECT_EQ(toNativePath(base + QStringLiteral("\\APPDATA\\Strok.dat")),
        dir.file(QStringLiteral("AppData/Strok.dat")));
    // Paths that exist as written come back as they are, with "/" and without empty parts.
    dir.write(QStringLiteral("AppData/User_0/Romaji.dat"), "x");
    const QString native = dir.file(QStringLiteral("AppData/User_0/Romaji.dat"));
    // The ".." is kept as written, not folded away, and the search by case still goes on behind
    // it: ROMAJI.DAT comes back as Romaji.dat. A backslash alone is the root.
    const struct {
        QString windowsPath;
        QString expected;
    } exact[] = {
        { base + QStringLiteral("\\AppData\\User_0\\Romaji.dat"), native },
        { base + QStringLiteral("\\\\AppData\\User_0\\\\Romaji.dat"), native },
        { base + QStringLiteral("\\AppData\\User_0\\"),
            dir.file(QStringLiteral("AppData/User_0")) },
        { base + QStringLiteral("\\AppData\\User_0\\..\\User_0\\ROMAJI.DAT"),
            dir.file(QStringLiteral("AppData/User_0/../User_0/Romaji.dat")) },
        { QStringLiteral("\\"), QStringLiteral("/") },
    };
    for (const auto &c : exact)
        EXPECT_EQ(toNativePath(c.windowsPath), c.expected) << c.windowsPath.toStdString();
    // The name is what follows the last backslash; without one the whole text is the name.
    EXPECT_EQ(windowsFileName(QStringLiteral("\\a\\b\\iroha.txt")), QStringLiteral("iroha.txt"));
    EXPECT_EQ(windowsFileName(QStringLiteral("iroha.txt")), QStringLiteral("iroha.txt"));
}
