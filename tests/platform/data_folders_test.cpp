#include "platform/data_folders.h"

#include <gtest/gtest.h>

using namespace keyrova::platform;

// The data files are used from the login's own folder on the NT family and from the installed
// folder, shared by the members, on the 95 family; a start that names no family is NT.
TEST(DataFolders, TheLiveFolderFollowsTheFamily)
{
    const QString app = QStringLiteral("\\share\\Keyrova\\KeyrovaV3\\AppData");
    const QString user = QStringLiteral("\\home\\ann\\.config\\Keyrova");
    const std::pair<WindowsFamily, QString> cases[] = {
        { WindowsFamily::Nt, user },
        { WindowsFamily::Family95, app },
    };
    for (const auto &[family, live] : cases)
        EXPECT_EQ(liveDataFolder({ app, user, family }), live) << int(family);
    EXPECT_EQ(liveDataFolder({ app, user }), user);
}
