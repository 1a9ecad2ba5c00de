// Clearing a member's practice data, checked on the files with the readers of
// data_folder_fixture.h.
#include "platform/winpath.h"
#include "records/data_clear.h"
#include "records/trial_records.h"
#include "tests/records/data_folder_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace keyrova::records;
using namespace keyrova::records::testing;
using keyrova::testing::TempDir;

namespace {

// The folders under test are handed over in Windows form, while the checks themselves go through
// the native paths of TempDir.
QString winPath(const QString &native)
{
    return keyrova::platform::toWindowsPath(native);
}

// Values of a member group (first value, member) in Keyrova.dat: 1-based value numbers.
constexpr int UserNameAt = 12, UserEnteredAt = 25, FingerSpeedAt = 51, FillerAt = 64,
              Reserved76At = 76, SoundModeAt = 89, CourseKindAt = 1865, FileSlotsAt = 135;

// A shared Family95 folder where the four members' records lie mixed in the same files. SetUp()
// writes files and settings to match, and clear() then changes both, so a test can compare the
// file with the settings in memory.
class Win95Clearing : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("Strok.dat"), historyOfFourMembers());
        // Member 1 owns the first and the fourth record, so a removal has to close a gap at the
        // front and one in the middle. The survivors are 0, 2, 3.
        dir.write(QStringLiteral("Max.dat"),
            recordBytes(1, 2001, 70) + recordBytes(0, 2002, 60) + recordBytes(2, 2003, 55)
                + recordBytes(1, 2004, 50) + recordBytes(3, 2002, 45));
        dir.write(QStringLiteral("filename.dat"), QByteArray("\r\n"));
        // Four entered members with settings of their own, and practice files in the menus.
        settings.UserMaxNo = 3;
        // For member 1 these values differ from what a clearing writes: pattern FSS against FFS,
        // speed 71 against 60, sound mode 11 against 0, course kind 1 against 2. A value that was
        // not reset therefore shows up.
        for (int m = 0; m < 4; ++m) {
            settings.UserName[m] = QStringLiteral("Member%1").arg(m);
            settings.UserEntered[m] = true;
            settings.TrainingPattern[m] = QStringLiteral("FSS");
            settings.FingerSpeed[m] = 70 + m;
            settings.SoundMode[m] = std::int16_t(10 + m);
            settings.CourseKind[m] = std::int16_t(m % 3);
            settings.Reserved76[m] = 5;
            settings.FileMenuPath[m][2][1][m] = QStringLiteral("\\home\\m%1.txt").arg(m);
        }
        // Both arrays hold the opposite of the reset state, which is number 0 and asking switched
        // on.
        settings.HomePositionNo = { 1, 1, 1, 1 };
        settings.HomePositionAsk = { false, false, false, false };
        ASSERT_TRUE(saveSettingsFile(folders, settings).ok());
        settings.UserNo = 1;
    }

    // Runs the three parts of a clearing for one member: the settings first, then the best
    // results, then the history. The member is made the current one beforehand, as the tests
    // expect UserNo to stay on the cleared member.
    void clear(int member)
    {
        // Value-initialised, so no member is marked until the next line marks exactly one.
        ClearMarks marks {};
        marks[member] = true;
        settings.UserNo = std::int16_t(member);
        ASSERT_TRUE(clearUserSettings(folders, marks, settings).ok());
        ASSERT_TRUE(removeUserMaxRecords(folders, member).ok());
        ASSERT_TRUE(removeUserTrialRecords(folders, member).ok());
    }

    // Reads the file again on each call, so a test sees the state after its latest save or
    // clearing.
    std::vector<RawValue> values() const
    {
        return readRawValues(dir.read(QStringLiteral("Keyrova.dat")));
    }

    // Must stay declared before folders, whose initialiser already calls dir.path().
    TempDir dir;
    DataFolders folders { winPath(dir.path()), QString(), WindowsFamily::Family95 };
    SettingsData settings;
};

TEST_F(Win95Clearing, RemovesOnlyTheMembersRecordsInOrderAndKeepsTheWholeOldFiles)
{
    const QByteArray historyFile = dir.read(QStringLiteral("Strok.dat"));
    const QByteArray max = dir.read(QStringLiteral("Max.dat"));
    // Without this check a folder left by the setup could pass for one made by the clearing.
    ASSERT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("oldData"))));

    clear(1);

    EXPECT_EQ(dir.read(QStringLiteral("oldData/Strok.dat")),
        historyFile); // created at the first clearing
    EXPECT_EQ(dir.read(QStringLiteral("oldData/Max.dat")), max);
    for (const QString &name : { QStringLiteral("Strok.dat"), QStringLiteral("Max.dat") }) {
        // The expected list is the old file filtered by the member byte at offset 0, with the
        // order kept. For the history, 0 1 2 3 1 0 2 1 3 becomes 0 2 3 0 2 3, six records of 21
        // bytes.
        std::vector<QByteArray> expected;
        for (const QByteArray &record :
            splitRecords(name == QLatin1String("Strok.dat") ? historyFile : max))
            if (record[0] != 1)
                expected.push_back(record);
        EXPECT_EQ(splitRecords(dir.read(name)), expected) << name.toStdString();
    }
}

TEST_F(Win95Clearing, ResetsTheMemberKeepsTheNameAndEmptiesEveryMembersFileMenus)
{
    clear(1);
    const std::vector<RawValue> v = values();
    ASSERT_GE(v.size(), 1877u); // a longer old file keeps its unread tail
    // Value numbers count from 1 and vector elements from 0, hence first value + member - 1. The
    // name of member 1 is value 12 + 1 = 13, which is element 12.
    EXPECT_EQ(v[UserNameAt + 1 - 1].text(), QStringLiteral("Member1"));
    EXPECT_TRUE(v[UserEnteredAt + 1 - 1].isTrue());
    EXPECT_EQ(v[38 + 1 - 1].text(), QStringLiteral("FFS"));
    EXPECT_EQ(v[FingerSpeedAt + 1 - 1].int32(), 60);
    // The tag is checked as well as the number, because int16() returns 0 for every tag other than
    // 2. For the reserved value below, 0 alone would not prove that a 16-bit integer was stored.
    EXPECT_EQ(v[FillerAt + 1 - 1].tag, 2);
    EXPECT_EQ(v[FillerAt + 1 - 1].int16(), -9);
    EXPECT_EQ(v[Reserved76At + 1 - 1].tag, 2);
    EXPECT_EQ(v[Reserved76At + 1 - 1].int16(), 0);
    EXPECT_EQ(v[SoundModeAt + 1 - 1].int16(), 0);
    EXPECT_EQ(v[115 + 1 - 1].int16(), 0); // home position normal
    EXPECT_TRUE(v[119 + 1 - 1].isTrue()); // and asked for again
    EXPECT_EQ(v[CourseKindAt + 1 - 1].int16(), 2);

    // The other members keep their settings; their fillers stay as a save writes them.
    for (int m : { 0, 2, 3 }) {
        // The same arithmetic with the values from SetUp(): the speed of member 2 is value 53,
        // element 52, and must still be 72.
        EXPECT_EQ(v[UserNameAt + m - 1].text(), QStringLiteral("Member%1").arg(m));
        EXPECT_EQ(v[38 + m - 1].text(), QStringLiteral("FSS"));
        EXPECT_EQ(v[FingerSpeedAt + m - 1].int32(), 70 + m);
        EXPECT_EQ(v[SoundModeAt + m - 1].int16(), 10 + m);
        EXPECT_EQ(v[CourseKindAt + m - 1].int16(), m % 3);
        EXPECT_EQ(v[115 + m - 1].int16(), 1);
        EXPECT_EQ(v[FillerAt + m - 1].tag, 0);
        // Tag 5 is an 8-byte double, so the untouched members keep the stored form of a save while
        // the cleared member has a 16-bit integer.
        EXPECT_EQ(v[Reserved76At + m - 1].tag, 5);
    }
    // Each slot takes three values: a path and two 16-bit numbers. The last slot, 575, starts at
    // value 135 + 1725 = 1860 and ends at 1862. The loop covers the slots of all four members,
    // since a clearing empties the menus of the others too.
    for (int slot = 0; slot < 576; ++slot) {
        EXPECT_EQ(v[FileSlotsAt + 3 * slot - 1].text(), QString()) << slot;
        EXPECT_EQ(v[FileSlotsAt + 3 * slot + 1 - 1].int16(), 1);
        EXPECT_EQ(v[FileSlotsAt + 3 * slot + 2 - 1].int16(), 320);
    }
    // Memory holds what the file holds; the member stays current.
    EXPECT_EQ(settings.UserNo, 1);
    EXPECT_EQ(settings.UserName[1], QStringLiteral("Member1"));
    EXPECT_EQ(settings.FingerSpeed[0], 70);
    EXPECT_EQ(settings.FingerSpeed[1], 60);
    EXPECT_TRUE(settings.FileMenuPath[0][2][1][0].isEmpty());
    EXPECT_FALSE(settings.FileMenuUsed[3][2][1][3]);
    EXPECT_GT(settings.DatPos[10], 0);
}

TEST_F(Win95Clearing, ALaterClearingOfAnotherMemberLeavesTheFirstOneAlone)
{
    clear(1);
    // 95 is neither the starting speed 71 nor the reset speed 60, so a second reset of member 1
    // could not go unnoticed.
    settings.FingerSpeed[1] = 95; // member 1 practises on after the clearing
    ASSERT_TRUE(saveSettingsFile(folders, settings).ok());
    // Taken after the first clearing, so it already lacks the records of member 1. The copy kept
    // by the second clearing must equal this shorter file, not the original nine records.
    const QByteArray historyBefore = dir.read(QStringLiteral("Strok.dat"));

    clear(2);
    EXPECT_EQ(values()[FingerSpeedAt + 1 - 1].int32(), 95);
    EXPECT_EQ(values()[FingerSpeedAt + 2 - 1].int32(), 60);
    EXPECT_EQ(
        dir.read(QStringLiteral("oldData/Strok.dat")), historyBefore); // the older copy replaced
}

TEST_F(Win95Clearing, ARecordFileThatCannotBeKeptIsLeftUntouched)
{
    // "oldData" is a file here, so no copy can be kept there.
    dir.write(QStringLiteral("oldData"), QByteArray("not a folder"));
    const QByteArray historyFile = dir.read(QStringLiteral("Strok.dat"));
    const QByteArray max = dir.read(QStringLiteral("Max.dat"));
    // Called directly rather than through clear(), which asserts success. Each removal has to
    // report failure and leave its file byte for byte as it was, because records may only go once
    // their copy exists.
    EXPECT_FALSE(removeUserMaxRecords(folders, 1).ok());
    EXPECT_FALSE(removeUserTrialRecords(folders, 1).ok());
    EXPECT_EQ(dir.read(QStringLiteral("Strok.dat")), historyFile);
    EXPECT_EQ(dir.read(QStringLiteral("Max.dat")), max);
}

// A login with folders of its own: installed files in App, the user's files in User/Keyrova and
// the two record files in the data home. Clearing here puts the installed files back instead of
// filtering records by member.
class NtClearing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both copies of a file carry its name and a different first word, so the content alone
        // tells which copy is in place.
        for (const char *name :
            { "Keyrova.dat", "Strok.dat", "Max.dat", "filename.dat", "Romajiset.dat" }) {
            dir.write(
                QStringLiteral("App/") + QLatin1String(name), QByteArray("installed ") + name);
            dir.write(dataFile(name), QByteArray("practised ") + name);
        }
        dir.write(QStringLiteral("User/Keyrova/notes/kept.txt"), QByteArray("mine"));
        dir.write(QStringLiteral("Data/keyrova/records/KeyFigures0.txt"), QByteArray("figures"));
    }
    // Where the login keeps a data file: the records under the data home.
    static QString dataFile(const char *name)
    {
        // qstrcmp() returns 0 for equal texts, so this is true for just the two record files.
        const bool record = qstrcmp(name, "Strok.dat") == 0 || qstrcmp(name, "Max.dat") == 0;
        return (record ? QStringLiteral("Data/keyrova/records/") : QStringLiteral("User/Keyrova/"))
            + QLatin1String(name);
    }
    // Lists the parent of the user folder, where a temporary or renamed folder left beside Keyrova
    // would appear.
    QStringList leftovers() const
    {
        return QDir(dir.file(QStringLiteral("User")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    TempDir dir;
    DataFolders folders { winPath(dir.file(QStringLiteral("App"))),
        winPath(dir.file(QStringLiteral("User/Keyrova"))), WindowsFamily::Nt,
        winPath(dir.file(QStringLiteral("Data/keyrova/records"))) };
};

TEST_F(NtClearing, TheUserFolderBecomesTheInstalledDataAndKeepsOtherEntries)
{
    ASSERT_TRUE(removeUserMaxRecords(folders, 0).ok());
    ASSERT_TRUE(removeUserTrialRecords(folders, 0).ok());
    for (const char *name :
        { "Keyrova.dat", "Strok.dat", "Max.dat", "filename.dat", "Romajiset.dat" })
        EXPECT_EQ(dir.read(dataFile(name)), QByteArray("installed ") + name);
    // Five files less the two kept under the data home leaves three. The notes folder is not
    // counted, as only files directly in the folder are listed.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("User/Keyrova"))).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(dir.read(QStringLiteral("User/Keyrova/notes/kept.txt")), QByteArray("mine"));
    // The weak-key figures are the window's to clear.
    EXPECT_EQ(dir.read(QStringLiteral("Data/keyrova/records/KeyFigures0.txt")), "figures");
    EXPECT_EQ(leftovers(), QStringList { QStringLiteral("Keyrova") });
}

TEST_F(NtClearing, AMissingInstalledFileChangesNothing)
{
    // One gap among the five installed files must stop the whole reset, before any practised file
    // is replaced.
    QFile::remove(dir.file(QStringLiteral("App/Romajiset.dat")));
    const auto before = snapshot(dir.file(QStringLiteral("User")));
    const auto recordsBefore = snapshot(dir.file(QStringLiteral("Data")));
    EXPECT_FALSE(removeUserMaxRecords(folders, 0).ok());
    EXPECT_EQ(snapshot(dir.file(QStringLiteral("User"))), before);
    EXPECT_EQ(snapshot(dir.file(QStringLiteral("Data"))), recordsBefore);
    // snapshot() collects files only, so an empty folder left behind would be seen here and not
    // above.
    EXPECT_EQ(leftovers(), QStringList { QStringLiteral("Keyrova") });
}

TEST_F(NtClearing, AMissingUserFolderIsCreatedFromTheInstalledData)
{
    // Only the user folder goes. The record files stay in the data home, and Max.dat there must
    // still change from practised to installed.
    QDir(dir.file(QStringLiteral("User/Keyrova"))).removeRecursively();
    ASSERT_TRUE(resetUserDataFolder(folders).ok());
    EXPECT_EQ(dir.read(QStringLiteral("User/Keyrova/Keyrova.dat")), "installed Keyrova.dat");
    EXPECT_EQ(dir.read(dataFile("Max.dat")), QByteArray("installed Max.dat"));
}

TEST(DataClearTexts, NameTheMemberOnlyOnASharedLogin)
{
    // The name appears only for Family95, where members share one login. For Nt the same argument
    // is passed but must not reach the text.
    EXPECT_EQ(dataClearLabelText(WindowsFamily::Family95, QStringLiteral("Ann")),
        QStringLiteral(
            "現在使用中の Ann さんの練習データをクリアし、\r練習メニューも初期化します。"));
    EXPECT_EQ(dataClearLabelText(WindowsFamily::Nt, QStringLiteral("Ann")),
        QStringLiteral("練習データをクリアし、\r練習メニューも初期化します。"));
    EXPECT_EQ(dataClearQuestionText(WindowsFamily::Family95, QStringLiteral("Ann")),
        QStringLiteral("本当にAnn さんの練習データをクリアしてよろしいのでしょうか？"));
    EXPECT_EQ(dataClearQuestionText(WindowsFamily::Nt, QStringLiteral("Ann")),
        QStringLiteral("本当に練習データをクリアしてよろしいのでしょうか？"));
}

} // namespace
