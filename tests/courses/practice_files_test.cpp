// The file-slot tables, the course key of a practice file and its record identity.
#include "courses/practice_files.h"
#include "platform/cp932.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace keyrova::courses;
namespace platform = keyrova::platform;
using keyrova::testing::TempDir;

namespace {

// The functions under test take their folder in Windows form, so the temporary folder is converted
// before it is handed to them.
QString windowsPath(const TempDir &dir)
{
    return keyrova::platform::toWindowsPath(dir.path());
}

TEST(FileSlotMenus, SlotValuesFollowEachArraysRow)
{
    struct Case {
        int set, menu, k;
        int courseNo;
        const char *title;
        const char *keys;
    };
    // k counts from zero and the title from one, so k = 3 reads "File No = 4". The {down} steps
    // after the last {right} are k as well: three of them for k = 3, none for k = 0, where the
    // path ends on {right}. Titles are compared as exact text, including the double space before
    // "File" and the different spellings of ten minutes in sets 0 and 2.
    const Case cases[] = {
        { 0, 1, 3, 34, "File No = 4",
            "%S{down}{down}{down}{down}{down}{down}{down}{down}{down}{right}{down}{down}{down}" },
        { 0, 2, 0, 11, "Minute  File No = 1",
            "%S{down}{down}{down}{down}{down}{down}{down}{right}{down}{down}{down}{right}" },
        { 1, 2, 0, 11, "Minute  File No = 1",
            "%S{down}{down}{down}{down}{down}{down}{down}{right}{down}{down}{down}{right}" },
        { 0, 3, 5, 30, "Ten Minute  File No = 6",
            "%S{down}{down}{down}{down}{down}{down}{down}{down}{right}{down}{down}{right}{down}{"
            "down}{down}{down}{down}" },
        { 2, 3, 5, 33, "TenMinute  File No = 6",
            "%S{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{right}{down}{down}{"
            "right}{down}{down}{down}{down}{down}" },
        { 2, 1, 11, 45, "File No = 12",
            "%S{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{right}{down}{"
            "down}{down}{down}{down}{down}{down}{down}{down}{down}{down}" },
        { 1, 0, 0, 5, "File No = 1", "%P{down}{down}{down}{down}{down}{right}" },
        { 0, 0, 1, 77, "File No = 2",
            "%P{down}{down}{down}{down}{down}{down}{right}{down}" }, // unchanged
        { 2, 0, 0, 5, "File No = 1",
            "%P{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{right}" },
    };
    for (const Case &c : cases) {
        const FileSlotMenu *menu = findFileSlotMenu(platform::courseSetFromStored(c.set), c.menu);
        ASSERT_NE(menu, nullptr) << c.set << c.menu;
        // The 77 passed in comes back only in the case of set 0, menu 0. The other cases have
        // numbers of their own and ignore it.
        EXPECT_EQ(slotCourseNo(*menu, c.k, 77), c.courseNo) << menu->array;
        EXPECT_EQ(slotTitle(*menu, c.k), QString::fromUtf8(c.title)) << menu->array;
        EXPECT_EQ(slotReturnKeys(*menu, c.k), QString::fromUtf8(c.keys)) << menu->array;
    }
    // Three course sets with menus 0 to 3 make twelve. Menu 4 has no entry of its own: the lookup
    // returns the very entry of menu 0, which is why the pointers are compared.
    EXPECT_EQ(fileSlotMenus().size(), 12u);
    EXPECT_EQ(findFileSlotMenu(platform::CourseSet::Alphabet, 4),
        findFileSlotMenu(platform::CourseSet::Alphabet, 0)); // the space-bar phase
    // The item name carries k itself, so the slot titled "File No = 4" is item 3.
    EXPECT_EQ(slotItemName(*findFileSlotMenu(platform::CourseSet::Alphabet, 1), 3),
        QStringLiteral("alphfromFile(3)"));
    // Menu 3 holds six slots, the other menus twelve.
    for (const FileSlotMenu &menu : fileSlotMenus())
        EXPECT_EQ(menu.slotCount, menu.menu == 3 ? 6 : 12) << menu.array;
}

TEST(FileSlotMenus, BuildFileMenusLabelsFilledSlotsAndEmptiesTheRest)
{
    keyrova::records::SettingsData data;
    // Both slots belong to member 1, the member the menus are built for below. This one is set 0,
    // menu 1, slot 3.
    const FileSlot filled { 1, 0, 1, 3 };
    const FileSlot emptied { 1, 2, 3, 5 };
    slotPath(data, filled) = QStringLiteral("\\home\\ann\\Documents\\b-fox.txt");
    slotUsed(data, filled) = false; // chosen, never added: keeps its flag
    // A used flag on a slot that has no path, which building the menus must clear.
    slotUsed(data, emptied) = true;
    QMap<QString, QString> captions;
    // The callback is called for filled and empty slots alike. Keying the map by item name means
    // that two slots with the same name would lower the count checked next.
    buildPracticeFileMenus(data, 1, [&](const FileSlotMenu &menu, int k, const QString &caption) {
        captions[slotItemName(menu, k)] = caption;
    });
    EXPECT_EQ(captions.size(), 3 * (12 + 12 + 12 + 6)); // three course sets
    // Only the part of the path after the last "\" is shown, and an empty slot shows ">" in its
    // place.
    EXPECT_EQ(captions.value(QStringLiteral("alphfromFile(3)")), QStringLiteral("b-fox.txt(&J)"));
    EXPECT_EQ(captions.value(QStringLiteral("alphfromFile(2)")), QStringLiteral("> (&J)"));
    EXPECT_FALSE(slotUsed(data, filled));
    EXPECT_FALSE(slotUsed(data, emptied));
}

TEST(PracticeFileNames, BaseAndExtensionParts)
{
    struct Case {
        const char *name, *base, *ext, *key;
    };
    // The base ends at the first dot, and the extension is at most three characters after it, so
    // "markdown" gives "mar". A name without a dot uses its own first three characters: README
    // gives "REA". In "a.b.txt" the three characters would be "b.t", and the dot among them leaves
    // the extension empty. Japanese names are cut by characters, not bytes.
    const Case cases[] = {
        { "b-fox.txt", "b-fox", "txt", "\\amf(b-fox[txt.dat" },
        { "README", "README", "REA", "\\amf(README[REA.dat" },
        { "ab", "ab", "ab", "\\amf(ab[ab.dat" },
        { "a.b.txt", "a", "", "\\amf(a[.dat" }, // a further "." inside the three
        { "notes.markdown", "notes", "mar", "\\amf(notes[mar.dat" },
        { "x.c", "x", "c", "\\amf(x[c.dat" },
        { ".profile", "", "pro", "\\amf([pro.dat" },
        { "練習.テキスト", "練習", "テキス", "\\amf(練習[テキス.dat" },
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(fileBaseName(name), QString::fromUtf8(c.base)) << c.name;
        EXPECT_EQ(fileExtension(name), QString::fromUtf8(c.ext)) << c.name;
        // The key is the prefix, the base, "[", the extension and ".dat", with the "[" kept even
        // when the extension is empty.
        EXPECT_EQ(practiceCourseKey(QStringLiteral("\\amf("), name), QString::fromUtf8(c.key));
    }
}

TEST(RegisterPracticeFile, IdentityIsTheOrdinalOfTheKey)
{
    struct Case {
        const char *list;
        const char *key;
        int id;
        const char *listAfter;
    };
    // The identity is 1000 plus the key's place in the list, counted from one. With "\a\b" a new
    // key becomes the third entry and gets 1003, while "b" is found as the second and gets 1002
    // without the list growing.
    const Case cases[] = {
        { "", "\\amf(b-fox[txt.dat", 1001, "\\amf(b-fox[txt.dat" },
        { "\\a\\b", "\\amf(b-fox[txt.dat", 1003, "\\a\\b\\amf(b-fox[txt.dat" },
        { "\\a\\b", "b", 1002, "\\a\\b" }, // a leading "\" is added
        { "\\a\\b", "\\\\b", 1002, "\\a\\b" }, // a doubled one is dropped
        { "\\a\\B", "\\b", 1003, "\\a\\B\\b" }, // the lookup is case-sensitive
        { "\\x\\y\\z", "\\z", 1003, "\\x\\y\\z" },
    };
    for (const Case &c : cases) {
        // Registering writes filename.dat, so a folder for each case keeps one case's keys out of
        // the next.
        TempDir dir;
        QString list = QString::fromUtf8(c.list);
        EXPECT_EQ(registerPracticeFile(windowsPath(dir), list, QString::fromUtf8(c.key)), c.id)
            << c.key;
        EXPECT_EQ(list, QString::fromUtf8(c.listAfter)) << c.key;
    }
    TempDir dir;
    QString list = QStringLiteral("\\a");
    // The last argument is an identity the course already has. When it is not zero it comes back
    // as it is, and "\z" is not added.
    EXPECT_EQ(registerPracticeFile(windowsPath(dir), list, QStringLiteral("\\z"), 1005), 1005);
    EXPECT_EQ(list, QStringLiteral("\\a")); // a course that has its identity registers nothing
}

TEST(RegisterPracticeFile, IdentitiesStopAt32700)
{
    TempDir dir;
    QString list;
    // Enough keys to pass the limit: the key at place 31700 is the last whose identity, 1000 +
    // 31700 = 32700, still fits.
    for (int i = 1; i <= 31702; ++i)
        list += QStringLiteral("\\k") + QString::number(i);
    EXPECT_EQ(registerPracticeFile(windowsPath(dir), list, QStringLiteral("\\k31699")), 32699);
    EXPECT_EQ(registerPracticeFile(windowsPath(dir), list, QStringLiteral("\\k31700")), 32700);
    // Place 31701 would give 32701 and is held at 32700, so from here on different keys share one
    // identity.
    EXPECT_EQ(registerPracticeFile(windowsPath(dir), list, QStringLiteral("\\k31701")), 32700);
    // A key not yet in the list meets the same limit.
    EXPECT_EQ(registerPracticeFile(windowsPath(dir), list, QStringLiteral("\\new")), 32700);
}

// filename.dat as the first run writes it, missing, empty, or damaged at its end: the new
// key is one line of its own and the identities count as the list read back would.
TEST(RegisterPracticeFile, AppendsOneWellFormedLine)
{
    struct Case {
        const char *name;
        // No value means that the file does not exist, which is a different case from an empty
        // file.
        std::optional<QByteArray> before;
        QByteArray after;
        int id;
    };
    const QByteArray bfox = "\\amf(b-fox[txt.dat\r\n";
    // A blank first line is kept but not counted, so the first key still gets 1001. A last line
    // without an end gets CR LF before the new key, or the two would run together. A lone CR
    // already ends its line, so nothing is put in between.
    const Case cases[] = {
        { "first run", QByteArray("\r\n"), "\r\n" + bfox, 1001 },
        { "missing", std::nullopt, bfox, 1001 },
        { "empty", QByteArray(), bfox, 1001 },
        { "no final line end", QByteArray("\r\n\\x.txt"), "\r\n\\x.txt\r\n" + bfox, 1002 },
        { "lone CR at the end", QByteArray("\\x.txt\r"), "\\x.txt\r" + bfox, 1002 },
    };
    for (const Case &c : cases) {
        TempDir dir;
        if (c.before)
            dir.write(QStringLiteral("filename.dat"), *c.before);
        QString list;
        // The read comes first in the condition, so it runs in every case. Its failure is accepted
        // only where there was no file.
        ASSERT_TRUE(keyrova::records::readFileNameList(windowsPath(dir), list).ok() || !c.before);
        EXPECT_EQ(
            registerPracticeFile(windowsPath(dir), list, QStringLiteral("\\amf(b-fox[txt.dat")),
            c.id)
            << c.name;
        EXPECT_EQ(dir.read(QStringLiteral("filename.dat")), c.after) << c.name;
        QString readBack;
        ASSERT_TRUE(keyrova::records::readFileNameList(windowsPath(dir), readBack).ok());
        // The list in memory must equal the one read back, or a key's place, and with it the
        // identity, would change after a restart.
        EXPECT_EQ(readBack, list) << c.name;
        // Registering again finds it and writes nothing.
        EXPECT_EQ(
            registerPracticeFile(windowsPath(dir), list, QStringLiteral("\\amf(b-fox[txt.dat")),
            c.id);
        EXPECT_EQ(dir.read(QStringLiteral("filename.dat")), c.after) << c.name;
    }
}

TEST(RegisterPracticeFile, KeysAreKeptInTheFormTheFileHolds)
{
    TempDir dir;
    QString list;
    // Code page 932 has no Hangul, so this key cannot be stored as it is typed.
    const QString hangul = QStringLiteral("\\amf(한글[txt.dat");
    EXPECT_EQ(registerPracticeFile(windowsPath(dir), list, hangul), 1001);
    QString readBack;
    ASSERT_TRUE(keyrova::records::readFileNameList(windowsPath(dir), readBack).ok());
    // The list holds the key as the file gives it back, not as it was passed in.
    EXPECT_EQ(readBack, list);
    // The typed key must be brought to the same form before the lookup. Otherwise it would not be
    // found and would be added again as 1002.
    EXPECT_EQ(registerPracticeFile(windowsPath(dir), readBack, hangul), 1001); // after a restart
}

TEST(RegisterPracticeFile, AFolderThatCannotBeWrittenLeavesTheListAlone)
{
    QString list = QStringLiteral("\\a");
    keyrova::records::FileStatus status;
    // An identity of 0 reports the failure, and the status carries the text for the user. The list
    // must not gain the key, since the next start would not find it in the file.
    EXPECT_EQ(registerPracticeFile(QStringLiteral("\\nonexistent-folder-of-keyrova\\x"), list,
                  QStringLiteral("\\b"), 0, &status),
        0);
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.userText().startsWith(RegisterFailedText));
    EXPECT_EQ(list, QStringLiteral("\\a"));
}

} // namespace
