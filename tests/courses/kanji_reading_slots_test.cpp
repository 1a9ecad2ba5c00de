/*
 * Checks that a slot is read by the rule only for the member, slot and path it was set with. The
 * tests set a choice in one table and load it in another from the same temporary folder, so what
 * passes between them goes through the member's file. The last test feeds text straight to decode,
 * with no folder.
 */
#include "courses/kanji_reading_slots.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using keyrova::courses::FileSlot;
using keyrova::courses::KanjiReadingSlots;

namespace {

TEST(KanjiReadingSlots, ASlotReadsByTheRuleOnlyTheFileItWasChosenWith)
{
    keyrova::testing::TempDir dir;
    const QString folder = keyrova::platform::toWindowsPath(dir.path());
    // Member 1, course set 2, menu 1, slot 3.
    const FileSlot romajiSpeed { 1, 2, 1, 3 };
    const QString path = QStringLiteral("Z:\\texts\\news.txt");
    {
        KanjiReadingSlots table;
        table.load(folder, 1);
        ASSERT_TRUE(table.set(romajiSpeed, path, true).ok());
        EXPECT_TRUE(table.reads(romajiSpeed, path));
        EXPECT_FALSE(table.reads(romajiSpeed, QStringLiteral("Z:\\texts\\other.txt")));
        EXPECT_FALSE(table.reads({ 1, 2, 1, 4 }, path));
    }
    // Kept for the member across a restart; the position-learning menu of the space-bar
    // phase (4) is the one of menu 0.
    KanjiReadingSlots again;
    again.load(folder, 1);
    EXPECT_TRUE(again.reads(romajiSpeed, path));
    ASSERT_TRUE(again.set({ 1, 1, 4, 0 }, path, true).ok());
    EXPECT_TRUE(again.reads({ 1, 1, 0, 0 }, path));
    KanjiReadingSlots otherMember;
    otherMember.load(folder, 2);
    // The slot still names member 1, but this table was loaded for member 2.
    EXPECT_FALSE(otherMember.reads(romajiSpeed, path));
    // Chosen again with the set's own rule.
    ASSERT_TRUE(again.set(romajiSpeed, path, false).ok());
    // A fresh table shows that the change to false reached the file.
    KanjiReadingSlots last;
    last.load(folder, 1);
    EXPECT_FALSE(last.reads(romajiSpeed, path));
}

// Clearing empties every slot: the member's file goes, and a table that held it reads it again.
TEST(KanjiReadingSlots, AfterTheFileIsRemovedNoSlotReadsByTheRule)
{
    keyrova::testing::TempDir dir;
    const QString folder = keyrova::platform::toWindowsPath(dir.path());
    const FileSlot slot { 0, 2, 1, 3 };
    const QString path = QStringLiteral("Z:\\texts\\news.txt");
    KanjiReadingSlots table;
    table.load(folder, 0);
    ASSERT_TRUE(table.set(slot, path, true).ok());
    ASSERT_TRUE(KanjiReadingSlots::removeFile(folder, 0).ok());
    ASSERT_TRUE(KanjiReadingSlots::removeFile(folder, 0).ok()); // already gone: fine
    // Forgetting first makes the load below answer from the folder, not from the slot set above.
    table.forget();
    table.load(folder, 0);
    EXPECT_FALSE(table.reads(slot, path));
}

TEST(KanjiReadingSlots, ABrokenFileReadsAsNoSlot)
{
    KanjiReadingSlots table;
    // Rows hold set, menu, slot, a tab and the path. Slot 99 and the row without numbers are
    // skipped, and the row after them still counts.
    table.decode("KeyrovaKanjiReadingSlots 1\r\n2 1 99\tZ:\\a.txt\r\nx y z\tZ:\\b.txt\r\n2 1 "
                 "3\tZ:\\c.txt\r\n");
    EXPECT_TRUE(table.reads({ 0, 2, 1, 3 }, QStringLiteral("Z:\\c.txt")));
    // Slot 99 is not pulled back to 11, the last of twelve.
    EXPECT_FALSE(table.reads({ 0, 2, 1, 11 }, QStringLiteral("Z:\\a.txt")));
    // Without the heading line even a well-formed row is ignored, and the slot decoded before is
    // gone.
    table.decode("something else\r\n2 1 3\tZ:\\c.txt\r\n");
    EXPECT_FALSE(table.reads({ 0, 2, 1, 3 }, QStringLiteral("Z:\\c.txt")));
}

} // namespace
