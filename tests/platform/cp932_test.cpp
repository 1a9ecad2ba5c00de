/*
 * Checks the conversion between QString and CP932 bytes, then the line splitting and joining built
 * on those bytes. Good text must survive both directions, while text or bytes with no counterpart
 * are replaced and do not stop the conversion.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

using namespace keyrova::platform;

TEST(Cp932, EncodesLikeWindows)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        { QStringLiteral("abc"), "abc" }, { QStringLiteral("\\"), "\x5C" }, // backslash stays 0x5C
        { QStringLiteral("あ"), "\x82\xA0" },
        { QStringLiteral("ソ"), "\x83\x5C" }, // trail byte 0x5C
        { QStringLiteral("ﾏ"), "\xCF" }, // half-width katakana
        { QStringLiteral("～"), "\x81\x60" }, // CP932's wave dash mapping
        { QStringLiteral("①"), "\x87\x40" }, // NEC extension
    };
    for (const Case &c : cases) {
        if (c.bytes.isEmpty())
            continue;
        EXPECT_EQ(toCp932(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(fromCp932(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(Cp932, UnmappableAndBrokenInput)
{
    // The emoji is two UTF-16 units in a QString, yet it becomes a single question mark.
    EXPECT_EQ(toCp932(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_FALSE(fitsCp932(QStringLiteral("😀")));
    EXPECT_TRUE(fitsCp932(QStringLiteral("ローマ字")));
    // A lone lead byte at the end and an invalid pair decode to the replacement character.
    EXPECT_EQ(fromCp932(QByteArray("a\x82")), QStringLiteral("a\uFFFD"));
    // The literal is split because b would otherwise be read as a further hex digit. The check
    // covers just the last character: a broken byte must not swallow the text after it.
    EXPECT_EQ(fromCp932(QByteArray("\xA0"
                                   "b"))
                  .right(1),
        QStringLiteral("b"));
}

TEST(Cp932, Lines)
{
    EXPECT_EQ(splitCp932Lines("a\r\nb\nc\rd"), (QStringList { "a", "b", "c", "d" }));
    // A final line break ends the last line and adds no empty one after it.
    EXPECT_EQ(splitCp932Lines("a\r\n"), QStringList { "a" });
    EXPECT_EQ(splitCp932Lines("\r\n"), QStringList { "" });
    EXPECT_EQ(splitCp932Lines("\x83\x5C\r\n"), QStringList { QStringLiteral("ソ") });
    // Joining puts CR LF after the last line too.
    EXPECT_EQ(joinCp932Lines({ QStringLiteral("あ"), "" }), QByteArray("\x82\xA0\r\n\r\n"));
}
