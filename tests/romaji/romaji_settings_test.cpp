/*
 * Follows a member's romaji spellings and flags from memory to disk and back. RomajiSettings works
 * on the RomajiTable it is given and holds the flags per member itself, so the tests change either
 * one, save or write a file in a temporary folder, load it into a fresh pair and compare. A
 * standard file kept as test data is the reference for both directions. The Windows family in the
 * location decides whether each member has a folder or all share one file.
 */
#include "platform/winpath.h"
#include "romaji/romaji_settings.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace keyrova::romaji;
using keyrova::testing::TempDir;

namespace {

// The standard file, written out by hand: 211 spelling lines and the flag line.
QByteArray standardFile()
{
    // If the file cannot be opened the result is empty, which the line count in the first test
    // reports.
    QFile file(keyrova::testing::sourceDir() + "/tests/romaji/data/Romajiset_standard.dat");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RomajiSettingsFiles : public ::testing::Test {
protected:
    // Fills in the folder its own family uses and leaves the other empty; windowsNt does the
    // reverse.
    RomajiSettingsLocation windows95() const
    {
        return { keyrova::platform::toWindowsPath(dir.path()) + "\\AppData", QString(),
            keyrova::platform::WindowsFamily::Family95 };
    }
    RomajiSettingsLocation windowsNt() const
    {
        return { QString(), keyrova::platform::toWindowsPath(dir.path()) + "\\UserData",
            keyrova::platform::WindowsFamily::Nt };
    }

    TempDir dir;
    RomajiTable table;
    // Works on table itself, not on a copy, so table has to be declared first: members are built
    // in this order and destroyed in reverse.
    RomajiSettings settings { table };
};

} // namespace

TEST(RomajiSetBytes, StandardFileByteForByte)
{
    const QByteArray expected = standardFile();
    // 211 spelling lines and the flag line make 212, although the flag carries number 213: the
    // file goes from 211 straight to 213.
    ASSERT_EQ(expected.count("\r\n"), 212);
    EXPECT_EQ(standardRomajiSetBytes(), expected);
    EXPECT_TRUE(expected.startsWith("1,\"a\"\r\n2,\"i\"\r\n"));
    EXPECT_TRUE(expected.contains("\r\n46,\"nn\"\r\n"));
    EXPECT_TRUE(expected.contains("\r\n98,\"ltu\"\r\n"));
    EXPECT_TRUE(expected.endsWith("\r\n210,\"ryo\"\r\n211,\"*\"\r\n213,#TRUE#\r\n"));
}

TEST(RomajiSetBytes, ChosenSpellingAndFlagAreWritten)
{
    RomajiTable table;
    RomajiSettings settings(table);
    // Choices count from 1, so the third of si, ci, shi is "shi".
    ASSERT_TRUE(table.chooseSpelling(12, 3));
    // The flag belongs to one member, so the bytes below must be asked for with the same number.
    settings.setTsuDoubleConsonant(1, false);

    QByteArray expected = standardFile();
    expected.replace("\r\n12,\"si\"\r\n", "\r\n12,\"shi\"\r\n");
    expected.replace("213,#TRUE#", "213,#FALSE#");
    EXPECT_EQ(settings.romajiSetBytes(1), expected);
}

TEST_F(RomajiSettingsFiles, PathsPerMemberOrPerWindowsUser)
{
    using keyrova::platform::WindowsFamily;
    // Both folders are filled in to show that the family alone picks one. The 95 family adds a
    // folder per member; the NT family ignores the member number.
    EXPECT_EQ(romajiSettingsPath({ "C:\\Data", "C:\\User", WindowsFamily::Family95 }, 2),
        "C:\\Data\\User_2\\Romajiset.dat");
    EXPECT_EQ(romajiSettingsPath({ "C:\\Data", "C:\\User", WindowsFamily::Nt }, 2),
        "C:\\User\\Romajiset.dat");
}

TEST_F(RomajiSettingsFiles, SaveCreatesTheMemberFolderAndLoadReadsItBack)
{
    // Saving creates one folder level, User_2, so its parent must exist beforehand.
    QDir().mkpath(dir.file("AppData"));
    table.chooseSpelling(12, 3);
    table.chooseSpelling(98, 2);
    settings.setTsuDoubleConsonant(2, false);
    ASSERT_TRUE(settings.saveRomajiSettings(windows95(), 2).ok());
    EXPECT_EQ(dir.read("AppData/User_2/Romajiset.dat"), settings.romajiSetBytes(2));
    // A working file left behind by the save would show up as a second entry.
    EXPECT_EQ(QDir(dir.file("AppData/User_2")).entryList(QDir::Files).size(), 1);

    RomajiTable fresh;
    RomajiSettings loaded(fresh);
    // Set to the opposite of the saved value, so the false read below can only come from the file.
    loaded.setTsuDoubleConsonant(2, true);
    const RomajiLoadReport report = loaded.loadRomajiSettings(windows95(), 2);
    EXPECT_TRUE(report.fileRead);
    // The fixed "*" of row 211 counts as taken too, hence 211 and not 210.
    EXPECT_EQ(report.spellingsTaken, 211);
    EXPECT_EQ(report.linesRejected, 0);
    EXPECT_TRUE(report.flagTaken);
    EXPECT_EQ(fresh.shownSpelling(12), "shi");
    EXPECT_EQ(fresh.shownSpelling(98), "xtu");
    EXPECT_FALSE(loaded.tsuDoubleConsonant(2));
    // Member 1 has no file: nothing changes.
    EXPECT_FALSE(loaded.loadRomajiSettings(windows95(), 1).fileRead);
    EXPECT_EQ(fresh.shownSpelling(12), "shi");
}

TEST_F(RomajiSettingsFiles, NtMembersShareOneFileFoundWhateverItsCase)
{
    // Folder and file differ in case from the UserData\Romajiset.dat asked for, so a plain open
    // would miss them on a file system that minds case.
    dir.write("userdata/ROMAJISET.DAT", standardFile().replace("12,\"si\"", "12,\"ci\""));
    for (int member : { 0, 3 }) {
        RomajiTable fresh;
        RomajiSettings loaded(fresh);
        EXPECT_TRUE(loaded.loadRomajiSettings(windowsNt(), member).fileRead);
        EXPECT_EQ(fresh.shownSpelling(12), "ci");
        EXPECT_TRUE(loaded.tsuDoubleConsonant(member));
    }
}

TEST_F(RomajiSettingsFiles, SaveReportsAMissingDataFolder)
{
    // AppData itself is missing: only one folder level is created, so the save fails.
    const keyrova::platform::FileStatus status = settings.saveRomajiSettings(windows95(), 0);
    EXPECT_EQ(status.errorNumber, 76);
    // The number and its text, then the file and the reason in words.
    EXPECT_EQ(saveFailureMessage(status),
        QStringLiteral("予期しないエラーが発生しました。\rError= 76 パスが見つかりません。\r")
            + dir.file("AppData/User_0/Romajiset.dat") + QStringLiteral("\r")
            + keyrova::platform::reasonForErrno(ENOENT));
    // A failed save must not leave a half-made folder path behind.
    EXPECT_FALSE(QFile::exists(dir.file("AppData")));
    // The folder is still missing, yet the answer is 9 and not 76: a bad member number takes
    // precedence over a bad path.
    EXPECT_EQ(settings.saveRomajiSettings(windows95(), 5).errorNumber, 9);
}

TEST_F(RomajiSettingsFiles, ShortMissingAndForeignFilesKeepWhatTheyDoNotReach)
{
    table.chooseSpelling(46, 2); // ん "xn"
    table.chooseSpelling(106, 2); // しゃ "sha"
    // Both rows and the flag now differ from the standard, so a load that reset what it had not
    // read would be noticed.
    settings.setTsuDoubleConsonant(0, false);

    EXPECT_FALSE(settings.loadRomajiSettings(windowsNt(), 0).fileRead);
    EXPECT_EQ(table.shownSpelling(46), "xn");

    // Twelve lines, the last cut in the middle: rows 1 to 11 are read, し is not.
    QByteArray shortFile = standardFile().left(standardFile().indexOf("12,\"si\"") + 5);
    // The cut keeps five characters of the last line, 12,"s, with no closing quote; that is the
    // one rejected line. Row 2 is changed only after cutting, so the longer spelling does not move
    // the cut.
    shortFile.replace("2,\"i\"", "2,\"yi\"");
    dir.write("UserData/Romajiset.dat", shortFile);
    RomajiLoadReport report = settings.loadRomajiSettings(windowsNt(), 0);
    EXPECT_EQ(report.spellingsTaken, 11);
    EXPECT_EQ(report.linesRejected, 1);
    EXPECT_FALSE(report.flagTaken);
    EXPECT_EQ(table.shownSpelling(2), "yi");
    EXPECT_EQ(table.shownSpelling(12), "si");
    EXPECT_EQ(table.shownSpelling(46), "xn");
    EXPECT_EQ(table.shownSpelling(106), "sha");
    EXPECT_FALSE(settings.tsuDoubleConsonant(0));

    // Lines that are not ours leave their rows alone; the rest is read.
    QByteArray foreign = standardFile();
    foreign.replace("46,\"nn\"", "46,\"\""); // empty spelling
    foreign.replace("106,\"sya\"", "106,\"s\xff\""); // not an offered spelling
    foreign.replace("211,\"*\"", "211,\"k\""); // the doubling mark is fixed
    foreign.replace("8,\"ku\"", "8,qu"); // unquoted still reads
    foreign.replace("213,#TRUE#", "213,-1"); // a numeric Boolean
    dir.write("UserData/Romajiset.dat", foreign);
    report = settings.loadRomajiSettings(windowsNt(), 0);
    // The three are the empty 46, the unknown spelling of 106 and the altered 211. The unquoted
    // row 8 and the numeric flag are accepted; the flag was false before, so the true below comes
    // from -1.
    EXPECT_EQ(report.linesRejected, 3);
    EXPECT_EQ(table.shownSpelling(46), "xn");
    EXPECT_EQ(table.shownSpelling(106), "sha");
    EXPECT_EQ(table.shownSpelling(211), "*");
    EXPECT_EQ(table.shownSpelling(8), "qu");
    EXPECT_TRUE(settings.tsuDoubleConsonant(0));

    // The length is given because the data begin with a NUL, where a C string would end. The 12
    // bytes include the literal's own closing NUL.
    dir.write("UserData/Romajiset.dat", QByteArray("\x00\x01\xff garbage", 12));
    report = settings.loadRomajiSettings(windowsNt(), 0);
    EXPECT_EQ(report.spellingsTaken, 0);
    EXPECT_EQ(table.shownSpelling(46), "xn");
}

TEST_F(RomajiSettingsFiles, AnySpellingIsKeptInAFileOfItsOwnBesideTheSpellings)
{
    using keyrova::platform::WindowsFamily;
    EXPECT_EQ(anySpellingPath({ "C:\\Data", "C:\\User", WindowsFamily::Family95 }, 2),
        "C:\\Data\\User_2\\AnySpelling.dat");
    EXPECT_EQ(anySpellingPath({ "C:\\Data", "C:\\User", WindowsFamily::Nt }, 2),
        "C:\\User\\AnySpelling.dat");
    QDir().mkpath(dir.file("AppData"));
    settings.setTsuDoubleConsonant(2, true);
    settings.setAnySpelling(2, true);
    ASSERT_TRUE(settings.saveAnySpelling(windows95(), 2).ok());
    ASSERT_TRUE(settings.saveRomajiSettings(windows95(), 2).ok());
    EXPECT_EQ(dir.read("AppData/User_2/AnySpelling.dat"), QByteArray("\"AnySpelling\",#TRUE#\r\n"));
    // The new setting must not leak into this file, whose bytes stay the standard ones even with
    // AnySpelling on.
    EXPECT_EQ(dir.read("AppData/User_2/Romajiset.dat"), standardFile()); // its form unchanged

    RomajiTable fresh;
    RomajiSettings loaded(fresh);
    // One call reads both files; there is no separate load for AnySpelling.dat.
    loaded.loadRomajiSettings(windows95(), 2);
    EXPECT_TRUE(loaded.anySpelling(2));
    // A member without the file, and a file that does not say it: off.
    loaded.setAnySpelling(1, true);
    // A missing file leaves the spellings as they are, but this flag falls back to off, which is
    // why it is switched on first.
    loaded.loadRomajiSettings(windows95(), 1);
    EXPECT_FALSE(loaded.anySpelling(1));
    for (const QByteArray bytes : { QByteArray("yes\r\n"), QByteArray("\"Other\",#TRUE#\r\n") }) {
        dir.write("AppData/User_2/AnySpelling.dat", bytes);
        loaded.loadRomajiSettings(windows95(), 2);
        EXPECT_FALSE(loaded.anySpelling(2)) << bytes.toStdString();
    }
    // A number that belongs to no member here answers off instead of failing.
    EXPECT_FALSE(settings.anySpelling(7));
}
