/*
 * Tests a keyboard layout file of 12996 bytes through its parser, its writer and the reader that
 * loads it into a KeyboardModel. One fixture with bytes set by hand pins the format, so a mistake
 * shared by parser and writer can't cancel itself out in a round trip. Each of the 62 keys takes
 * 208 bytes: 8 for label, position and hand, then two sets of ten 10-byte frames. Ten shift frames
 * of 10 bytes close the file. Later tests use the same fixture whole, cut short or extended to
 * show which files are accepted and what the model keeps when one is refused.
 */
#include "keyboard/layout_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace keyrova::keyboard;
using keyrova::platform::CourseSet;
using keyrova::testing::TempDir;

namespace {

// Overwrites bytes in place. The replaced length equals the inserted length, so the array keeps
// its size and the offsets of later calls still hold.
void poke(QByteArray &bytes, int offset, const QByteArray &values)
{
    bytes.replace(offset, values.size(), values);
}

// A complete file of zeros with hand-written bytes in key 1, key 62 and the shift block.
QByteArray handWrittenFixture()
{
    QByteArray bytes(12996, '\0');
    // Key 1: label "１" (82 50), TopX 258, TopY -2, Hand 1.
    poke(bytes, 0,
        QByteArray::fromHex("8250"
                            "0201"
                            "feff"
                            "0100"));
    // First frame set, frame 0: picture 5 at (1.0, 2.0); replaced by the second set.
    poke(bytes, 8,
        QByteArray::fromHex("0500"
                            "0000803f"
                            "00000040"));
    // Second set (offset 8 + 100), frame 0: no picture at (255.0, 1785.0).
    poke(bytes, 108,
        QByteArray::fromHex("ffff"
                            "00007f43"
                            "0020df44"));
    // Second set, frame 1: picture 0 at (0.5, 0.0).
    poke(bytes, 118,
        QByteArray::fromHex("0000"
                            "0000003f"
                            "00000000"));
    // Key 62 (offset 61 * 208 = 12688): label "a ", Hand 2.
    poke(bytes, 12688,
        QByteArray::fromHex("6120"
                            "0000"
                            "0000"
                            "0200"));
    // Shift block (offset 62 * 208 = 12896), frame 1: picture 2 at (-15.5, 0.5).
    poke(bytes, 12896,
        QByteArray::fromHex("0200"
                            "000078c1"
                            "0000003f"));
    // Shift frame 10 (last 10 bytes): picture 7.
    poke(bytes, 12986, QByteArray::fromHex("0700"));
    return bytes;
}

} // namespace

TEST(LayoutFile, ReadsAHandWrittenFile)
{
    const LayoutReadResult result = parseKeyLayout(handWrittenFixture());
    ASSERT_TRUE(result.ok());
    const KeyRecord &first = result.layout.keys[1];
    // Numbers are stored low byte first: 02 01 is 0x0102 = 258, and fe ff is 0xfffe, which is -2
    // as a signed 16-bit value.
    EXPECT_EQ(first.label, QStringLiteral("１"));
    EXPECT_EQ(first.topX, 258);
    EXPECT_EQ(first.topY, -2);
    EXPECT_EQ(first.hand, 1);
    // Both sets hold a frame 0. Picture 5 from the first set must not show up here, because the
    // second set wins. The stored ffff reads as -1.
    EXPECT_EQ(first.frames[0], (FingerFrame { -1, 255.0f, 1785.0f }));
    EXPECT_EQ(first.frames[1], (FingerFrame { 0, 0.5f, 0.0f }));
    // Untouched zero bytes give picture 0, which differs from the -1 of a frame with no picture.
    EXPECT_EQ(first.frames[2], (FingerFrame { 0, 0.0f, 0.0f }));
    EXPECT_EQ(result.layout.keys[62].label, QStringLiteral("a "));
    EXPECT_EQ(result.layout.keys[62].hand, 2);
    // Shift frames count from 1, unlike the frames of a key: index 1 is the first block at 12896
    // and index 10 starts at 12896 + 9 * 10 = 12986.
    EXPECT_EQ(result.layout.shiftFrames[1], (FingerFrame { 2, -15.5f, 0.5f }));
    EXPECT_EQ(result.layout.shiftFrames[10].picture, 7);
}

TEST(LayoutFile, WriterProducesTheSameBytesAsTheFixture)
{
    // Rebuild the fixture's contents by value; the writer stores the frames twice.
    KeyLayout layout = parseKeyLayout(handWrittenFixture()).layout;
    const QByteArray written = serializeKeyLayout(layout);
    ASSERT_EQ(written.size(), LayoutFileBytes);
    EXPECT_EQ(written.mid(0, 8),
        QByteArray::fromHex("8250"
                            "0201"
                            "feff"
                            "0100"));
    // A parsed layout holds a single set of frames, so the first set now carries the values that
    // the fixture had in its second set, and picture 5 is gone.
    EXPECT_EQ(written.mid(8, 10),
        QByteArray::fromHex("ffff"
                            "00007f43"
                            "0020df44"));
    EXPECT_EQ(written.mid(108, 10), written.mid(8, 10));
    EXPECT_EQ(written.mid(12896, 10),
        QByteArray::fromHex("0200"
                            "000078c1"
                            "0000003f"));
    const KeyLayout back = parseKeyLayout(written).layout;
    // Frames are compared instead of whole layouts, since blank labels come back as two spaces.
    for (int key = 1; key <= LayoutKeyCount; ++key)
        EXPECT_EQ(back.keys[key].frames, layout.keys[key].frames) << key;
    EXPECT_EQ(back.shiftFrames, layout.shiftFrames);
    EXPECT_EQ(back.keys[2].label, QStringLiteral("  ")); // an empty label is padded
}

TEST(LayoutFile, LabelsAreTwoBytes)
{
    KeyLayout layout;
    layout.keys[1].label = QStringLiteral("BackSpace");
    layout.keys[2].label = QStringLiteral("無変換");
    layout.keys[3].label = QStringLiteral("a");
    // "a" takes one byte and "あ" needs two, three in all. The second character is dropped whole
    // and a space fills the field, because half of it would be unreadable.
    layout.keys[4].label = QStringLiteral("aあ");
    const QByteArray bytes = serializeKeyLayout(layout);
    EXPECT_EQ(bytes.mid(0, 2), QByteArray("Ba"));
    // Key n starts at (n - 1) * 208, so this is key 2. Its first character alone fills the two
    // bytes.
    EXPECT_EQ(bytes.mid(208, 2), QByteArray::fromHex("96b3"));
    EXPECT_EQ(bytes.mid(2 * 208, 2), QByteArray("a "));
    EXPECT_EQ(bytes.mid(3 * 208, 2), QByteArray("a "));
}

// A file one byte short is refused outright, while extra bytes after the last shift frame are
// ignored.
TEST(LayoutFile, RefusesShortEmptyAndMissingFiles)
{
    TempDir dir;
    const QByteArray complete = handWrittenFixture();
    dir.write("short.dat", complete.left(complete.size() - 1));
    dir.write("empty.dat", QByteArray());
    dir.write("long.dat", complete + QByteArray("trailing"));
    EXPECT_EQ(readKeyLayoutFile(dir.file("short.dat")).status, LayoutStatus::Truncated);
    EXPECT_EQ(readKeyLayoutFile(dir.file("empty.dat")).status, LayoutStatus::Truncated);
    EXPECT_EQ(readKeyLayoutFile(dir.file("none.dat")).status, LayoutStatus::Missing);
    EXPECT_EQ(readKeyLayoutFile(dir.path()).status, LayoutStatus::Missing); // a folder
    const LayoutReadResult longer = readKeyLayoutFile(dir.file("long.dat"));
    ASSERT_TRUE(longer.ok());
    EXPECT_EQ(longer.layout, parseKeyLayout(complete).layout);
}

TEST(LayoutFile, ARefusedFileKeepsTheGeometryAndStillFills)
{
    TempDir dir;
    dir.write("nomal.dat", handWrittenFixture());
    // The file name matters: a refused "nomal.dat" would load the built-in copy and hide whether
    // the earlier geometry was kept.
    dir.write("short.dat", handWrittenFixture().left(5000));
    KeyboardModel model;
    EXPECT_EQ(
        readKeyLayoutFile(model, dir.file("nomal.dat"), CourseSet::Alphabet), LayoutStatus::Ok);
    EXPECT_EQ(model.keyTable[1].topX, 258);
    EXPECT_EQ(model.keyTable[1].label, QStringLiteral("１")); // the fill's label
    EXPECT_EQ(model.shiftFingerFrames[1].picture, 2);

    EXPECT_EQ(
        readKeyLayoutFile(model, dir.file("short.dat"), CourseSet::Kana), LayoutStatus::Truncated);
    // The position is left from the first read, yet the label and the keyboard kind follow the
    // course set of the refused one.
    EXPECT_EQ(model.keyTable[1].topX, 258);
    EXPECT_EQ(model.keyTable[1].label, QStringLiteral("ぬ"));
    EXPECT_EQ(model.keyboardKind, "kana");
}

TEST(LayoutFile, ARefusedNomalOrRightOneFallsBackToTheBuiltInCopy)
{
    for (const QString &name : { QStringLiteral("nomal.dat"), QStringLiteral("RightOne.dat") }) {
        const LayoutReadResult builtIn = builtInKeyLayout(name);
        ASSERT_TRUE(builtIn.ok()) << name.toStdString();
        // A built-in position of 0 would make the later comparison pass on a key that was never
        // loaded.
        ASSERT_NE(builtIn.layout.keys[26].topX, 0);
        TempDir dir;
        dir.write(name, QByteArray(100, '\0'));
        KeyboardModel model;
        // The fallback doesn't hide the failure: the status still reports the refused file
        // although the model now holds the built-in layout.
        EXPECT_EQ(
            readKeyLayoutFile(model, dir.file(name), CourseSet::Alphabet), LayoutStatus::Truncated);
        EXPECT_EQ(model.keyTable[26].topX, builtIn.layout.keys[26].topX);
        EXPECT_EQ(model.shiftFingerFrames[1], builtIn.layout.shiftFrames[1]);
    }
    EXPECT_EQ(builtInKeyLayout(QStringLiteral("other.dat")).status, LayoutStatus::Missing);
}

TEST(LayoutFile, WriteThenRead)
{
    TempDir dir;
    KeyLayout layout;
    for (int key = 1; key <= LayoutKeyCount; ++key) {
        layout.keys[key].label = QStringLiteral("k");
        layout.keys[key].topX = std::int16_t(key);
        // Quarters and halves are exact in binary, so the floats can be compared for equality
        // after the round trip. Key 1, frame 3 becomes picture 2 at (1.75, -4.5).
        for (int f = 0; f < FramesPerKey; ++f)
            layout.keys[key].frames[f] = { std::int16_t(f - 1), key + f / 4.0f, -f * 1.5f };
    }
    layout.shiftFrames[6] = { 3, 100.25f, 200.75f };
    ASSERT_TRUE(writeKeyLayoutFile(dir.file("out.dat"), layout).ok());
    const LayoutReadResult back = readKeyLayoutFile(dir.file("out.dat"));
    ASSERT_TRUE(back.ok());
    // The reader doesn't trim the padding, so the expected labels have to be changed before the
    // layouts are compared.
    layout.keys[1].label = QStringLiteral("k "); // padded to two bytes
    for (int key = 2; key <= LayoutKeyCount; ++key)
        layout.keys[key].label = QStringLiteral("k ");
    EXPECT_EQ(back.layout, layout);
    // The writer doesn't create missing folders; it reports the failure through the error number.
    EXPECT_EQ(writeKeyLayoutFile(dir.file("no/such/folder/out.dat"), layout).errorNumber, 76);
}
