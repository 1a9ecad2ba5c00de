/*
 * Checks how the Windows family and the keyboard kind are chosen: first from an environment value,
 * then from the settings file, then by default. Most tests give the parser its text directly; the
 * last goes through a real file to check where it is looked for.
 */
#include "platform/settings.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace keyrova::platform;

TEST(PlatformSettings, DefaultsToTheNtFamilyAndDetectsTheKeyboard)
{
    const PlatformSettings settings = parsePlatformSettings({}, {}, {});
    EXPECT_EQ(settings.family, WindowsFamily::Nt);
    // An empty value means nobody has chosen, which leaves the decision to detection; false would
    // mean a keyboard known not to be Japanese.
    EXPECT_FALSE(settings.japaneseKeyboard.has_value());
    const OsVersion nt = osVersionFor(settings.family);
    EXPECT_EQ(nt.platformId, 2);
    EXPECT_EQ(nt.major, 10);
    EXPECT_EQ(nt.minor, 0);
}

TEST(PlatformSettings, FileLinesChooseThe95FamilyAndTheKeyboard)
{
    // The name is matched without regard to case, blanks around the name and value are dropped,
    // and the # line is skipped.
    const PlatformSettings settings = parsePlatformSettings(
        QStringLiteral("# shared family computer\n  Windows-Family = 95 \nkeyboard=jp\n"), {}, {});
    EXPECT_EQ(settings.family, WindowsFamily::Family95);
    EXPECT_EQ(settings.japaneseKeyboard, true);
    // The 95 family reports version 4.10, which is that of Windows 98.
    const OsVersion windows98 = osVersionFor(settings.family);
    EXPECT_EQ(windows98.platformId, 1);
    EXPECT_EQ(windows98.major, 4);
    EXPECT_EQ(windows98.minor, 10);
}

TEST(PlatformSettings, EnvironmentOverridesTheFileAndUnknownValuesAreIgnored)
{
    const QString file = QStringLiteral("windows-family=95\nkeyboard=jp\n");
    PlatformSettings settings
        = parsePlatformSettings(file, QStringLiteral("nt"), QStringLiteral("other"));
    EXPECT_EQ(settings.family, WindowsFamily::Nt);
    // "other" is a known value meaning not Japanese, so it overrides the file's jp.
    EXPECT_EQ(settings.japaneseKeyboard, false);

    settings = parsePlatformSettings(file, QStringLiteral("98"), QStringLiteral("us"));
    EXPECT_EQ(settings.family, WindowsFamily::Family95);
    // "us" is not a known value, so the file's jp stands.
    EXPECT_EQ(settings.japaneseKeyboard, true);

    // An unknown family, a name without a value and a commented-out line all leave the defaults in
    // place.
    settings = parsePlatformSettings(
        QStringLiteral("windows-family=me\nkeyboard\n#keyboard=jp"), {}, {});
    EXPECT_EQ(settings.family, WindowsFamily::Nt);
    EXPECT_FALSE(settings.japaneseKeyboard.has_value());
}

TEST(PlatformSettings, LoadsTheFileUnderTheConfigHome)
{
    keyrova::testing::TempDir dir;
    // The CR before the line feed must not become part of the value.
    dir.write(QStringLiteral("config/keyrova-platform.conf"), "windows-family=95\r\n");
    // An environment built from scratch keeps the user's real settings out of the test.
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
    EXPECT_EQ(loadPlatformSettings(env).family, WindowsFamily::Family95);

    // The file still says 95, and capitals are accepted here too.
    env.insert(QStringLiteral("KEYROVA_WINDOWS_FAMILY"), QStringLiteral("NT"));
    EXPECT_EQ(loadPlatformSettings(env).family, WindowsFamily::Nt);

    // Without XDG_CONFIG_HOME the file is ~/.config/keyrova-platform.conf; a missing file is empty.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // If this stayed set, the last check would get Nt from the variable and prove nothing about
    // the missing file.
    env.remove(QStringLiteral("KEYROVA_WINDOWS_FAMILY"));
    EXPECT_EQ(
        platformSettingsPath(env), dir.file(QStringLiteral("home/.config/keyrova-platform.conf")));
    EXPECT_EQ(loadPlatformSettings(env).family, WindowsFamily::Nt);
}
