/*
 * Checks the tagged value format from several sides: a byte string is decoded, the same values are
 * encoded back, and the fixture builder must produce the same bytes. These checks share one byte
 * string and its values, and the first two also share a list of positions, so a new tag has to be
 * added to each in the same order. The other tests cover conversion between types and how a reader
 * stops on damaged input.
 */
#include "records/value_file.h"
#include "tests/records/fixture_bytes.h"

#include <gtest/gtest.h>

using namespace keyrova::records;

namespace {

// One value of every tag, worked out by hand, with the 1-based position behind each.
const QByteArray EveryTag = QByteArray::fromHex("0000" // empty
                                                "0200f7ff" // int16 -9
                                                "03003c000000" // int32 60
                                                "04000000c03f" // single 1.5
                                                "05000000000000000440" // double 2.5
                                                "0800020082a0" // string "あ" in CP932
                                                "0b00ffff"); // Boolean True
// Each entry is where the next value would start, counted from 1: the empty value takes 2 bytes
// and gives 3, the int16 takes 4 and gives 7, the int32 takes 6 and gives 13.
const std::vector<std::int32_t> EveryTagPositions = { 3, 7, 13, 19, 29, 35, 39 };

std::vector<StoredValue> everyTagValues()
{
    return { StoredValue::empty(), StoredValue::int16(-9), StoredValue::int32(60),
        StoredValue::single(1.5f), StoredValue::real(2.5),
        StoredValue::string(QStringLiteral("あ")), StoredValue::boolean(true) };
}

} // namespace

TEST(ValueFile, ReadsEveryTagAndNotesPositions)
{
    std::vector<std::int32_t> positions;
    const auto values = decodeValues(EveryTag, 100, &positions);
    EXPECT_EQ(values, everyTagValues());
    EXPECT_EQ(positions, EveryTagPositions);
}

TEST(ValueFile, WritesEveryTagByteForByte)
{
    std::vector<std::int32_t> positions;
    EXPECT_EQ(encodeValues(everyTagValues(), &positions).toHex(), EveryTag.toHex());
    EXPECT_EQ(positions, EveryTagPositions);
}

TEST(ValueFile, ConvertsToTheFieldType)
{
    const StoredValue int16 = StoredValue::int16(60);
    EXPECT_EQ(int16.toInt32(), 60);
    EXPECT_EQ(int16.toDouble(), 60.0);
    EXPECT_EQ(int16.toString(), QStringLiteral("60"));

    const StoredValue empty;
    EXPECT_EQ(empty.toString(), QString());
    EXPECT_EQ(empty.toInt16(), 0);
    EXPECT_EQ(empty.toDouble(), 0.0);
    EXPECT_FALSE(empty.toBool());

    EXPECT_TRUE(StoredValue::boolean(true).toBool());
    EXPECT_EQ(StoredValue::boolean(true).toInt16(), -1);
    EXPECT_EQ(StoredValue::real(2.5).toInt16(), 2); // half to even
    // A number beyond the int16 range stops at the limit instead of wrapping round.
    EXPECT_EQ(StoredValue::real(1e9).toInt16(), 32767);
    EXPECT_EQ(StoredValue::string(QStringLiteral("abc")).toInt32(), 0);
    // Blanks around a number are ignored, while text without a number gives 0 and no error.
    EXPECT_EQ(StoredValue::string(QStringLiteral(" 42 ")).toInt32(), 42);
}

TEST(ValueFile, CutOrForeignValueEndsReading)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        // Whole values read before the reader stops; bad then tells a damaged end from a clean
        // one.
        int readable;
        bool bad;
    };
    const Case cases[] = {
        { "nothing", QByteArray(), 0, false },
        { "clean end", QByteArray::fromHex("02000100"), 1, false },
        { "lone byte after a value", QByteArray::fromHex("0200010002"), 1, true },
        { "int32 cut short", QByteArray::fromHex("020001000300aabb"), 1, true },
        { "string longer than the data", QByteArray::fromHex("0800050041"), 0, true },
        { "string length cut", QByteArray::fromHex("080005"), 0, true },
        { "unknown tag", QByteArray::fromHex("00000700ffff0200"), 1, true },
    };
    for (const Case &c : cases) {
        ValueReader reader(c.bytes);
        StoredValue value;
        int count = 0;
        while (reader.next(value))
            ++count;
        EXPECT_EQ(count, c.readable) << c.name;
        // The failed call that ends the loop must also empty the value. In "clean end" it would
        // otherwise still hold the int16 1 read just before.
        EXPECT_TRUE(value.isEmpty()) << c.name;
        EXPECT_EQ(reader.hitBadValue(), c.bad) << c.name;
        EXPECT_FALSE(reader.next(value)) << c.name; // stays ended
    }
}

TEST(ValueFile, FixtureBuilderAgreesWithHandBytes)
{
    keyrova::records::testing::FixtureBytes f;
    f.empty().i16(-9).i32(60).single(1.5f).dbl(2.5).str(QStringLiteral("あ")).boolean(true);
    EXPECT_EQ(f.bytes().toHex(), EveryTag.toHex());
}
