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
    EXPECT_EQ(windowsFileName(QStringLiteral("\\a\\b\\iroha.txt")), QStringLiteral("iroha.txt"));
    EXPECT_EQ(windowsFileName(QStringLiteral("iroha.txt")), QStringLiteral("iroha.txt"));
}
