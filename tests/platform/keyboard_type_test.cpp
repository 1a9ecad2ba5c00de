/*
 * Checks how the program decides whether the keyboard is Japanese and what it then answers to
 * keyboard type queries. Two parsers, for the X server's rules table and for the default keyboard
 * file, give yes, no or no answer; the resolver takes the first source that has one.
 */
#include "platform/keyboard_type.h"

#include <gtest/gtest.h>

using namespace keyrova::platform;

namespace {
QByteArray rulesNames(const char *model, const char *layout)
{
    // The table is five NUL-terminated strings: rules, model, layout, variant (empty here) and
    // options. The NULs are appended as single characters because appending a C string stops
    // before its terminator.
    QByteArray names("evdev");
    names.append('\0').append(model).append('\0').append(layout).append('\0');
    names.append('\0').append("grp:alt_shift_toggle").append('\0');
    return names;
}
} // namespace

TEST(KeyboardLayout, XkbRulesNamesTable)
{
    struct Case {
        const char *model;
        const char *layout;
        std::optional<bool> japanese;
    };
    // The first layout counts, so "us,jp" is not Japanese, while the model jp106 is enough even
    // with a us layout. Names must match whole: jpx is not jp.
    const Case cases[] = {
        { "pc105", "jp", true },
        { "jp106", "us", true },
        { "pc105", "jp,us", true },
        { "pc105", "us,jp", false },
        { "pc105", "us", false },
        { "pc105", "jpx", false },
        { "", "", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(japaneseFromXkbRulesNames(rulesNames(c.model, c.layout)), c.japanese)
            << c.model << " " << c.layout;
    EXPECT_EQ(japaneseFromXkbRulesNames(QByteArray()), std::nullopt);
    // A table that ends before the model gives no answer, not false.
    EXPECT_EQ(japaneseFromXkbRulesNames(QByteArray("evdev")), std::nullopt);
}

TEST(KeyboardLayout, DefaultKeyboardFile)
{
    EXPECT_EQ(japaneseFromDefaultKeyboard(QStringLiteral(
                  "# KEYBOARD CONFIGURATION FILE\nXKBMODEL=\"pc105\"\nXKBLAYOUT=\"jp\"\n"
                  "XKBVARIANT=\"\"\nBACKSPACE=\"guess\"\n")),
        true);
    // The quotes are optional. Another layout is a definite no, while a file without a layout line
    // gives no answer.
    EXPECT_EQ(japaneseFromDefaultKeyboard(QStringLiteral("XKBMODEL=pc105\nXKBLAYOUT=de\n")), false);
    EXPECT_EQ(japaneseFromDefaultKeyboard(QStringLiteral("BACKSPACE=guess\n")), std::nullopt);
}

TEST(KeyboardLayout, SettingThenXThenTheFile)
{
    const QString jpFile = QStringLiteral("XKBLAYOUT=\"jp\"\n");
    const QString usFile = QStringLiteral("XKBLAYOUT=\"us\"\n");
    // A setting of false is an answer too and must beat the two sources that say jp.
    EXPECT_FALSE(resolveJapaneseKeyboard(false, rulesNames("pc105", "jp"), jpFile));
    EXPECT_TRUE(resolveJapaneseKeyboard(true, rulesNames("pc105", "us"), usFile));
    EXPECT_FALSE(resolveJapaneseKeyboard(std::nullopt, rulesNames("pc105", "us"), jpFile));
    EXPECT_TRUE(resolveJapaneseKeyboard(std::nullopt, std::nullopt, jpFile));
    // An X server that names no layout leaves the decision to the file.
    EXPECT_TRUE(resolveJapaneseKeyboard(std::nullopt, QByteArray(), jpFile));
    // With no source at all the keyboard is taken as not Japanese.
    EXPECT_FALSE(resolveJapaneseKeyboard(std::nullopt, std::nullopt, std::nullopt));
}

TEST(KeyboardLayout, TypeAndSubtypeAnswers)
{
    const FixedKeyboardType japanese(true), other(false);
    EXPECT_EQ(japanese.keyboardType(0), 7);
    EXPECT_EQ(japanese.keyboardType(1), 2);
    EXPECT_EQ(other.keyboardType(0), 4);
    EXPECT_EQ(other.keyboardType(1), 0);
    EXPECT_EQ(japanese.keyboardType(2), 12);
    // An unknown query gives 0.
    EXPECT_EQ(japanese.keyboardType(5), 0);
}
