// Every version the program shows comes from project(Keyrova VERSION ...) in CMakeLists.txt.
#include "app/keyboard_window.h"
#include "platform/fake_platform.h"
#include "platform/version.h"

#include <gtest/gtest.h>

using namespace keyrova;

// Pins the program's version to the build's project version and to a literal number, then checks
// that a loaded main window and the engine's caption show its major and minor part.
TEST(Version, ComesFromTheProjectVersion)
{
    EXPECT_EQ(platform::version::full(), QStringLiteral(KEYROVA_PROJECT_VERSION));
    // This literal has to change together with the project version; otherwise this line fails
    // while the one above still passes.
    EXPECT_EQ(platform::version::full(), QStringLiteral("3.2.78"));
    EXPECT_EQ(platform::version::majorMinor(), QStringLiteral("3.2"));
}

TEST(Version, TheMainWindowShowsItInItsOwnTexts)
{
    platform::FakePlatform fake;
    app::Session session;
    session.platform = fake.platform();
    session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
    session.data.CourseKind.fill(0);
    app::KeyboardWindow window(session);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ｋｅｙｒｏｖａ Ｖ3.0")); // before its load
    ASSERT_TRUE(window.load());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Keyrova V3.2"));
    window.controller().switchCourseSet(platform::CourseSet::Alphabet);
    EXPECT_TRUE(window.engine().captionHead().startsWith(QStringLiteral(" Ｋｅｙｒｏｖａ  V 3.2")))
        << window.engine().captionHead().toStdString();
}
