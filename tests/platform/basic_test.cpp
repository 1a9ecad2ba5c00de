/*
 * Checks the helpers for rounding, 1-based string positions, number formats, trimming, day-number
 * dates, random numbers, units and colours against worked values. Each test calls the helpers
 * directly and shares no state with the others, so they can run in any order. The tables and
 * literals are the contract: a change in a helper's edge cases shows up here first.
 */
#include "platform/basic.h"

#include <gtest/gtest.h>
#include <limits>

using namespace keyrova::platform;

TEST(Basic, RoundHalfEven)
{
    // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 is past
    // the tie and gives 3.
    const std::pair<double, std::int64_t> cases[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 },
        { 3.5, 4 }, { -0.5, 0 }, { -1.5, -2 }, { 2.4999, 2 }, { 2.5001, 3 }, { 199.99, 200 },
        // Out of range (a damaged record can give any double): saturates, NaN is 0.
        { 1e300, INT64_MAX }, { -1e300, INT64_MIN },
        { std::numeric_limits<double>::infinity(), INT64_MAX },
        { std::numeric_limits<double>::quiet_NaN(), 0 } };
    for (auto [x, expected] : cases)
        EXPECT_EQ(roundHalfEven(x), expected) << x;
}

TEST(Basic, StringPositionsAndFormats)
{
    // Positions count from 1, so 2 with length 3 takes "bcd". Position 0 and positions past the
    // end give an empty string.
    EXPECT_EQ(mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(mid(QStringLiteral("abc"), 3), QStringLiteral("c"));
    EXPECT_EQ(mid(QStringLiteral("abc"), 4), QString());
    EXPECT_EQ(mid(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(inStr(QStringLiteral("abcabc"), QStringLiteral("c")), 3);
    // The search starts at the fourth character, but the result still counts from the start of the
    // string: 6, not 3.
    EXPECT_EQ(inStr(QStringLiteral("abcabc"), QStringLiteral("c"), 4), 6);
    EXPECT_EQ(inStr(QStringLiteral("abc"), QStringLiteral("z")), 0);
    EXPECT_EQ(formatZeroPadded(5, 2), QStringLiteral("05"));
    EXPECT_EQ(formatZeroPadded(123, 2), QStringLiteral("123"));
    EXPECT_EQ(formatHashes(0), QString());
    EXPECT_EQ(formatHashes(12), QStringLiteral("12"));
}

TEST(Basic, TrimRemovesHalfWidthBlanksOnly)
{
    EXPECT_EQ(trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(trimBlanks(QStringLiteral("   ")), QString());
    // Tabs and full-width blanks are part of a practice line.
    EXPECT_EQ(trimBlanks(QStringLiteral("\t a\t")), QStringLiteral("\t a\t"));
    EXPECT_EQ(trimBlanks(QStringLiteral("\u3000あ\u3000 ")), QStringLiteral("\u3000あ\u3000"));
}

TEST(Basic, OleDates)
{
    EXPECT_DOUBLE_EQ(toOleDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(toOleDate(QDateTime(QDate(2008, 5, 31), QTime(0, 0))), 39599.0);
    // The whole part counts days from 30 December 1899 and the fraction is the time of day: 18:00
    // is 18/24 = 0.75.
    EXPECT_DOUBLE_EQ(toOleDate(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
    EXPECT_EQ(fromOleDate(36526.75), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
}

TEST(Basic, RandomSourceIsSeededAndInRange)
{
    // Both sources must be drawn from in step, one draw each per round, or the equal sequences
    // would be compared at different places.
    RandomSource a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.oneTo(7);
        EXPECT_EQ(x, b.oneTo(7));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 7);
    }
}

TEST(Basic, TwipsAndColours)
{
    // One pixel is 15 twips: 8900 / 15 = 593.33, which gives 593.
    EXPECT_EQ(twipsToPixels(8900), 593);
    EXPECT_EQ(pixelsToTwips(2), 30);
    EXPECT_EQ(fromBgr(0xFF), QColor(255, 0, 0));
    EXPECT_EQ(fromBgr(0x008000), QColor(0, 128, 0));
    // Red is the lowest byte and blue the highest, so 0xC0 = 192 ends up as blue.
    EXPECT_EQ(fromBgr(0xC0FFFF), QColor(255, 255, 192));
}
