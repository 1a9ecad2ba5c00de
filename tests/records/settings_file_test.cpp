/*
 * Runs the settings-file code against real files in temporary folders and compares bytes, error
 * numbers, messages and loaded fields. The settings are a run of 1877 tagged values: a two-byte
 * little-endian type, then the payload, with a two-byte length before text. A start calls
 * readDataHeader, which gives a file without marker and run state a fresh header and reports the
 * first run on the next call; initialiseFirstRun, loading and saving follow. Loading and saving
 * fill DatPos with one-based positions, which writeLifetimeKeyCount needs to find its value. Each
 * test makes its own folders, so their order does not matter.
 */
#include "platform/cp932.h"
#include "platform/winpath.h"
#include "records/settings_file.h"
#include "records/trial_records.h"
#include "tests/records/fixture_bytes.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace keyrova::records;
using keyrova::records::testing::FixtureBytes;
using keyrova::records::testing::keyrovaFixture;
using keyrova::records::testing::KeyrovaFixtureForm;
using keyrova::testing::TempDir;

namespace {

QString windowsPath(const TempDir &dir)
{
    return keyrova::platform::toWindowsPath(dir.path());
}

// The user folder can stay empty because the 95 family works in AppDataFolder itself; tests that
// need a separate user or records folder build their own DataFolders with WindowsFamily::Nt.
DataFolders win95(const TempDir &dir)
{
    return { windowsPath(dir), QString(), WindowsFamily::Family95 };
}

// Settings without the file positions, for comparing what two files load to.
SettingsData withoutPositions(SettingsData settings)
{
    // Positions depend on the byte lengths of the stored values, so two files with equal settings
    // can differ here while every other field matches.
    settings.DatPos.fill(0);
    return settings;
}

// Starts from a fresh SettingsData and calls loadAllData without readDataHeader before it. A
// failed load is not reported unless the caller passes status; the returned settings then hold
// whatever was read.
SettingsData loaded(const TempDir &dir, FileStatus *status = nullptr)
{
    SettingsData settings;
    const FileStatus result = loadAllData(win95(dir), settings);
    if (status)
        *status = result;
    return settings;
}

// Makes a folder refuse new files for the life of the guard: read-only, and immutable when
// running as root (root ignores the permission bits).
class FolderLock {
public:
    // Tries the permission bits first and tests their effect with access(). For an ordinary user
    // access() now fails and the lock holds; for root it still succeeds, so the immutable flag is
    // tried next. If that fails as well, locked() stays false and the caller has to skip its test.
    explicit FolderLock(const QString &path)
        : path_(path)
    {
        chmod(path_.toLocal8Bit().constData(), 0555);
        locked_ = access(path_.toLocal8Bit().constData(), W_OK) != 0;
        if (!locked_)
            locked_ = immutable_ = setImmutable(true);
    }
    // The flag has to go before the mode: Linux refuses chmod on an immutable folder, and the
    // temporary folder could then not be emptied. The guard must therefore be destroyed before the
    // TempDir it locks.
    ~FolderLock()
    {
        // Only a flag this guard set itself is cleared, so an ordinary user's run makes no ioctl
        // here.
        if (immutable_)
            setImmutable(false);
        chmod(path_.toLocal8Bit().constData(), 0755);
    }
    bool locked() const { return locked_; }

private:
    // Reads the folder's flags, changes the one bit and writes them back, so the other flags
    // survive. Returns false when the folder cannot be opened, the file system has no such flags
    // or the process lacks the privilege.
    bool setImmutable(bool on)
    {
        const int fd = open(path_.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // The short circuit keeps flags from being written when reading them failed; otherwise a
        // made-up value starting from 0 would replace the real ones.
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return ok;
    }
    QString path_;
    bool locked_ = false;
    bool immutable_ = false;
};

// The fresh header spelled out by hand, so that the encoder is checked against fixed bytes and not
// against itself. It holds eight values in 26 + 9 + 2 + 4 + 4 + 2 + 4 + 4 = 55 bytes. For example
// 0800 1600 is type 8 (text) with length 0x16 = 22, the length of the marker text, and 0200 0300
// is a 16-bit 3.
const QByteArray HandHeader = QByteArray::fromHex("08001600") + "copyright keyrova-data"
    + QByteArray::fromHex("08000500") + "farst"
    + QByteArray::fromHex("0000"
                          "02000300"
                          "08000000"
                          "0000"
                          "08000000"
                          "0b000000");

} // namespace

// --- Header check and the installed data set ---------------------------------------------

TEST(ReadDataHeader, NewOrEmptyFileGetsTheFarstHeaderButReportsNoMarker)
{
    // A missing file and one of 0 bytes must end the same way, so both go through the same checks.
    for (bool existsEmpty : { false, true }) {
        TempDir dir;
        if (existsEmpty)
            dir.write(QStringLiteral("Keyrova.dat"), QByteArray());
        SettingsData settings;
        EXPECT_TRUE(readDataHeader(win95(dir), settings).ok());
        // The first call writes the header but leaves both fields empty, so the caller cannot
        // mistake this start for the first run.
        EXPECT_EQ(settings.DataMarker, QString());
        EXPECT_EQ(settings.RunState, QString());
        EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")).toHex(), HandHeader.toHex());

        // The next start finds the header and performs the first run.
        EXPECT_TRUE(readDataHeader(win95(dir), settings).ok());
        EXPECT_EQ(settings.DataMarker, DataMarkerText);
        EXPECT_EQ(settings.RunState, RunStateFirstRun);
    }
}

// The fresh header is written whenever the marker and the run state are both empty,
// not only for a file of 0 bytes; a damaged file whose first values are empty blocked every
// start. The header goes over the file's first bytes; bytes behind it stay.
TEST(ReadDataHeader, EmptyMarkerAndRunStateGetTheFreshHeaderWhateverTheFileHolds)
{
    // A filler byte that does not occur in the header, so that surviving and overwritten bytes can
    // be told apart.
    const QByteArray tail(40, '\x5a');
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The files lie on both sides of the 55 header bytes. The two empty strings give 12 + 40 = 52
    // bytes, so the file grows to 55; the foreign text gives 23 + 40 = 63, so its last 8 bytes
    // must stay; of the 300 zero bytes 245 stay.
    const Case cases[] = {
        { "two empty strings", FixtureBytes().str(QString()).str(QString()).i16(3).bytes() + tail },
        { "two empty values", FixtureBytes().empty().empty().str(QStringLiteral("x")).bytes() },
        { "a value this program never writes", QByteArray("\x07\x00garbage\xff\xfe", 11) + tail },
        { "cut inside value 1", QByteArray::fromHex("08001600") + "copyright" },
        { "text of another program", QByteArray("hello, this is not ours") + tail },
        { "all zero bytes", QByteArray(300, '\0') },
    };
    for (const Case &c : cases) {
        TempDir dir;
        dir.write(QStringLiteral("KEYROVA.DAT"), c.bytes); // names match whatever their case
        SettingsData settings;
        ASSERT_TRUE(readDataHeader(win95(dir), settings).ok()) << c.name;
        EXPECT_EQ(settings.DataMarker, QString()) << c.name;
        EXPECT_EQ(settings.RunState, QString()) << c.name;
        const QByteArray written = dir.read(QStringLiteral("KEYROVA.DAT"));
        EXPECT_EQ(written.left(HandHeader.size()).toHex(), HandHeader.toHex()) << c.name;
        // For a file shorter than the header, mid() yields an empty array on the right, so this
        // also demands that nothing is written behind the header.
        EXPECT_EQ(written.mid(HandHeader.size()), c.bytes.mid(HandHeader.size())) << c.name;
        // The existing name keeps its spelling: the header goes into KEYROVA.DAT, and no second
        // Keyrova.dat appears beside it on the case-sensitive file system.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "KEYROVA.DAT" }) << c.name;

        // The next start finds the header and performs the first run.
        ASSERT_TRUE(readDataHeader(win95(dir), settings).ok()) << c.name;
        EXPECT_EQ(settings.DataMarker, DataMarkerText) << c.name;
        EXPECT_EQ(settings.RunState, RunStateFirstRun) << c.name;
    }
}

// One filled field out of the two is enough to protect the file, even when its text is not one
// this program knows. The three cases fill the marker alone, the run state alone behind an empty
// string, and the run state alone behind an empty value.
TEST(ReadDataHeader, AMarkerOrARunStateLeavesTheFileUntouched)
{
    const QByteArray cases[] = {
        FixtureBytes().str(QStringLiteral("someone else")).str(QString()).bytes(),
        FixtureBytes().str(QString()).str(QStringLiteral("runed")).bytes(),
        FixtureBytes().empty().str(QStringLiteral("farst")).bytes(),
    };
    for (const QByteArray &bytes : cases) {
        TempDir dir;
        dir.write(QStringLiteral("Keyrova.dat"), bytes);
        SettingsData settings;
        ASSERT_TRUE(readDataHeader(win95(dir), settings).ok());
        // Joining the two texts gives an empty string just when both are empty, so this accepts
        // either field being filled.
        EXPECT_NE(settings.DataMarker + settings.RunState, QString());
        EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")), bytes);
    }
}

TEST(ReadDataHeader, MissingOrUnresolvedFolderReportsPathNotFoundWithItsMessage)
{
    TempDir dir;
    // Start-up leaves "NoFound" or "" when a special folder cannot be found; neither may become
    // the working folder or the root.
    for (const QString &folder :
        { windowsPath(dir) + QStringLiteral("\\missing"), QStringLiteral("NoFound"), QString() }) {
        SettingsData settings;
        // The same text serves as both folders, so the result does not hinge on which of the two
        // the Nt family consults.
        const FileStatus status = readDataHeader({ folder, folder, WindowsFamily::Nt }, settings);
        EXPECT_EQ(status.errorNumber, error::PathNotFound) << folder.toStdString();
        // The message and its number, then the Linux path of the file and the reason in words
        // where the folder is known.
        const QString shown = folder.startsWith(u'\\')
            ? QStringLiteral("\r") + dir.file(QStringLiteral("missing/Keyrova.dat"))
                + QStringLiteral("\rファイルまたはフォルダが見つかりません。")
            : QString();
        // The number at the end of the message is the error number, 76 for a path not found. For
        // the temporary folder a path and a reason follow, separated by carriage returns; for
        // NoFound and the empty text the message ends after the number.
        EXPECT_EQ(
            status.userText(), QStringLiteral("初期データの読み書きに失敗しました。　　76") + shown)
            << folder.toStdString();
    }
    for (const QString &unresolved : { QStringLiteral("NoFound"), QString() })
        EXPECT_EQ(copyInitialData({ unresolved, unresolved, WindowsFamily::Nt }).errorNumber,
            error::PathNotFound);
    // An empty folder joined with the file name would give a file in the root, and NoFound taken
    // as a relative path would make an entry in the working folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/Keyrova.dat")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("NoFound")));
}

TEST(InstalledDataSet, MatchesTheHeaderCheckAndHoldsEmptyFiles)
{
    TempDir dir;
    // AppData does not exist yet, so the call has to create the folder as well as the files.
    ASSERT_TRUE(writeInstalledDataSet(windowsPath(dir) + QStringLiteral("\\AppData")).ok());
    EXPECT_EQ(dir.read(QStringLiteral("AppData/Keyrova.dat")).toHex(), HandHeader.toHex());
    // Ties the encoder's idea of the header to the same hand-written bytes, so that the installed
    // file and the one readDataHeader writes cannot drift apart.
    EXPECT_EQ(encodeValues(freshHeaderValues()).toHex(), HandHeader.toHex());
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("AppData/Strok.dat"))));
    EXPECT_EQ(dir.read(QStringLiteral("AppData/Strok.dat")), QByteArray());
    EXPECT_EQ(dir.read(QStringLiteral("AppData/Max.dat")), QByteArray());
    EXPECT_EQ(dir.read(QStringLiteral("AppData/filename.dat")), QByteArray("\r\n"));
}

// --- Loading ----------------------------------------------------------------------------

TEST(LoadAllData, BothFormsLoadToTheSameSettings)
{
    // Three encodings of the same settings. Their values may differ in type and length, which is
    // why positions are left out of the comparison while the fields must be equal.
    TempDir firstRun, save, oddReserved;
    firstRun.write(QStringLiteral("Keyrova.dat"), keyrovaFixture(KeyrovaFixtureForm::FirstRun));
    save.write(QStringLiteral("Keyrova.dat"), keyrovaFixture(KeyrovaFixtureForm::Save));
    oddReserved.write(
        QStringLiteral("Keyrova.dat"), keyrovaFixture(KeyrovaFixtureForm::SaveOddReserved));
    for (const TempDir *dir : { &firstRun, &save, &oddReserved })
        dir->write(QStringLiteral("filename.dat"),
            keyrova::platform::toCp932(QStringLiteral("\r\n\\練習.txt\r\n\\b.txt\r\n")));

    FileStatus status;
    const SettingsData s = loaded(firstRun, &status);
    EXPECT_TRUE(status.ok()) << status.detail.toStdString();
    EXPECT_EQ(withoutPositions(loaded(save)), withoutPositions(s));
    EXPECT_EQ(withoutPositions(loaded(oddReserved)), withoutPositions(s));

    EXPECT_EQ(s.UserMaxNo, 3);
    EXPECT_EQ(s.LifetimeKeyCount, 12345.0);
    EXPECT_EQ(s.UserName[1], QStringLiteral("Bob"));
    EXPECT_TRUE(s.UserEntered[1]);
    EXPECT_FALSE(s.UserEntered[2]);
    EXPECT_EQ(s.TrainingPattern[12], QStringLiteral("FFS"));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(s.FingerSpeed[i], 60);
    // Also holds for the file with odd reserved values: its settings were compared equal to these
    // above, so these fields come out as 10 whatever it stores.
    for (std::int16_t reserved : s.Reserved123)
        EXPECT_EQ(reserved, 10);
    EXPECT_TRUE(s.HomePositionAsk[3]);
    EXPECT_EQ(s.CourseKind[0], 2);
    EXPECT_EQ(s.CourseKind[1], 1);
    EXPECT_EQ(s.FileMenuPath[1][2][1][3], QStringLiteral("\\home\\ann\\練習.txt"));
    EXPECT_EQ(s.FileMenuStart[1][2][1][3], 5);
    EXPECT_EQ(s.FileMenuEnd[1][2][1][3], 9);
    EXPECT_TRUE(s.FileMenuUsed[1][2][1][3]);
    EXPECT_FALSE(s.FileMenuUsed[1][2][1][2]);
    EXPECT_EQ(s.FileMenuEnd[3][2][3][11], 320);
    // The caption is built from the part behind the last backslash, followed by the access key.
    EXPECT_EQ(fileMenuCaption(s.FileMenuPath[1][2][1][3]), QStringLiteral("練習.txt(&J)"));
    // The entries are joined without their line breaks. Each begins with a backslash, which is
    // what separates them, and the empty first line adds nothing.
    EXPECT_EQ(s.FileNameList, QStringLiteral("\\練習.txt\\b.txt"));

    // Value 11 begins behind 26 + 9 + 2 + 4 + 7 + 2 + 4 + 4 + 6 + 6 bytes.
    EXPECT_EQ(s.DatPos[10], 71);
    // Index 1877 is one behind the last value and holds the position where a next value would
    // start, that is the file size plus 1.
    EXPECT_EQ(s.DatPos[1877], int(keyrovaFixture(KeyrovaFixtureForm::FirstRun).size()) + 1);
}

TEST(LoadAllData, BytesBehindTheLastValueAreIgnored)
{
    TempDir plain, longer;
    const QByteArray fixture = keyrovaFixture(KeyrovaFixtureForm::Save);
    plain.write(QStringLiteral("Keyrova.dat"), fixture);
    longer.write(QStringLiteral("Keyrova.dat"), fixture + QByteArray(500, '\xEE'));
    EXPECT_EQ(loaded(longer), loaded(plain));
}

TEST(LoadAllData, ShortEmptyOrForeignFilesKeepWhatWasRead)
{
    const QByteArray fixture = keyrovaFixture(KeyrovaFixtureForm::Save);
    TempDir full;
    full.write(QStringLiteral("Keyrova.dat"), fixture);
    const SettingsData whole = loaded(full);
    // Cut in the middle of value 21 (UserName(9)): values 1-20 are read.
    const QByteArray cut = fixture.left(whole.DatPos[20] - 1 + 3);

    struct Case {
        const char *name;
        QByteArray bytes;
        bool present;
        int expectedError;
    };
    const Case cases[] = {
        { "missing", {}, false, error::FileNotFound },
        { "empty", {}, true, error::InputPastEnd },
        { "cut inside value 21", cut, true, error::InputPastEnd },
        { "foreign", QByteArray("\x07\x00garbage\xff\xfe", 11), true, error::InputPastEnd },
    };
    for (const Case &c : cases) {
        TempDir dir;
        if (c.present)
            dir.write(QStringLiteral("Keyrova.dat"), c.bytes);
        dir.write(QStringLiteral("filename.dat"), QByteArray("\\x.txt\r\n"));
        FileStatus status;
        const SettingsData s = loaded(dir, &status);
        // A missing file and a file that ends too early have different error numbers; foreign
        // content counts as ending too early.
        EXPECT_EQ(status.errorNumber, c.expectedError) << c.name;
        // The name list is read even though the settings failed, so one bad file does not cost the
        // user the other.
        EXPECT_EQ(s.FileNameList, QStringLiteral("\\x.txt")) << c.name;
        // These fields get their 10 without any stored value, unlike FingerSpeed, which stays 0.
        EXPECT_EQ(s.Reserved123[11], 10) << c.name;
        EXPECT_EQ(s.FingerSpeed[0], 0) << c.name; // not read: empty
        EXPECT_EQ(s.FileMenuPath[0][0][0][0], QString()) << c.name;
    }

    TempDir shortFile;
    shortFile.write(QStringLiteral("Keyrova.dat"), cut);
    const SettingsData s = loaded(shortFile);
    EXPECT_EQ(s.LifetimeKeyCount, 12345.0);
    EXPECT_EQ(s.UserName[1], QStringLiteral("Bob"));
    EXPECT_EQ(s.UserEntered[0], false); // value 25 was not read
    // The position of a value is noted before its content is read: value 21 has one although it is
    // incomplete, while value 22 keeps 0.
    EXPECT_EQ(s.DatPos[20], whole.DatPos[20]);
    EXPECT_EQ(s.DatPos[21], 0);
}

TEST(LoadAllData, MissingFilenameDatKeepsTheSettings)
{
    TempDir dir;
    dir.write(QStringLiteral("Keyrova.dat"), keyrovaFixture(KeyrovaFixtureForm::Save));
    FileStatus status;
    const SettingsData s = loaded(dir, &status);
    EXPECT_TRUE(status.ok()); // a missing list is an empty one
    EXPECT_EQ(s.UserName[1], QStringLiteral("Bob"));
    EXPECT_EQ(s.FileNameList, QString());
}

TEST(LoadAllData, AnOversizedUserMaxNoReadsOnlyTheStoredMembers)
{
    TempDir dir;
    QByteArray bytes = keyrovaFixture(KeyrovaFixtureForm::Save);
    const int value9 = 26 + 9 + 2 + 4 + 7 + 2 + 4 + 4; // value 9 starts behind value 8
    // Value 9 starts at byte offset 58 and takes 6 bytes, two for the type and four for the
    // number. Putting in another 32-bit value keeps the length, so all values behind it stay where
    // they were.
    bytes.replace(value9, 6, FixtureBytes().i32(40).bytes());
    dir.write(QStringLiteral("Keyrova.dat"), bytes);
    const SettingsData s = loaded(dir);
    EXPECT_EQ(s.UserMaxNo, 40);
    // This is the last menu slot of the fourth member; finding 320 there shows that reading stayed
    // in step although the count says 40.
    EXPECT_EQ(s.FileMenuEnd[3][2][3][11], 320);
    // The array has room for a fifth member, but the file stores four, so this slot must stay
    // empty.
    EXPECT_EQ(s.FileMenuPath[4][0][0][0], QString());
}

// Damaged files found by fuzzing and probing: each loads without a fault (the sanitizer build
// checks the arithmetic), and the members' slots read stay within the stored four.
TEST(LoadAllData, HostileFilesLoadWithoutFault)
{
    // An empty value is just its two type bytes, so 16 zero bytes stand for values 1 to 8 and the
    // next bytes are read as value 9, UserMaxNo.
    const QByteArray eightEmptyValues(16, '\0');
    struct Case {
        const char *name;
        QByteArray bytes;
        int userMaxNo;
    };
    // A number outside the 32-bit range is pulled to the nearest limit: 3e9 becomes INT32_MAX and
    // -1e300 becomes INT32_MIN. All three files end after value 9, so the menus stay empty.
    const Case cases[] = {
        { "UserMaxNo at the Int32 maximum", eightEmptyValues + QByteArray::fromHex("0300ffffff7f"),
            INT32_MAX },
        { "UserMaxNo a double past 2^31", eightEmptyValues + FixtureBytes().dbl(3e9).bytes(),
            INT32_MAX },
        { "UserMaxNo a huge negative double", eightEmptyValues + FixtureBytes().dbl(-1e300).bytes(),
            INT32_MIN },
    };
    for (const Case &c : cases) {
        TempDir dir;
        dir.write(QStringLiteral("Keyrova.dat"), c.bytes);
        const SettingsData s = loaded(dir);
        EXPECT_EQ(s.UserMaxNo, c.userMaxNo) << c.name;
        EXPECT_EQ(s.FileMenuPath[0][0][0][0], QString()) << c.name;
    }
}

TEST(KeepCopyOfDamagedSettings, CopiesOnlyADamagedFileUnderAFreeDatedName)
{
    const QByteArray whole = keyrovaFixture(KeyrovaFixtureForm::Save);
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QString firstCopy = QStringLiteral("Keyrova-damaged-20260102-030405.dat");
    struct Case {
        const char *name;
        // No value means that no file is written, which differs from an empty array: a missing
        // file is not damaged, an emptied one is.
        std::optional<QByteArray> bytes;
        bool damaged;
    };
    // The check turns on whether all values can be read. One byte less is damage, while extra
    // bytes behind the last value are not.
    const Case cases[] = {
        { "missing", std::nullopt, false },
        { "whole", whole, false },
        { "whole with a tail", whole + "tail", false },
        { "emptied", QByteArray(), true },
        { "cut", whole.left(whole.size() - 1), true },
        { "foreign", QByteArray("\x07\x00garbage", 9), true },
    };
    for (const Case &c : cases) {
        TempDir dir;
        if (c.bytes)
            dir.write(QStringLiteral("Keyrova.dat"), *c.bytes);
        const DamagedSettingsCheck check = keepCopyOfDamagedSettings(win95(dir), now);
        EXPECT_EQ(check.damaged, c.damaged) << c.name;
        // Checked for undamaged files as well, where no copy may appear.
        EXPECT_EQ(QFile::exists(dir.file(firstCopy)), c.damaged) << c.name;
        if (c.damaged) {
            EXPECT_EQ(dir.read(firstCopy), *c.bytes) << c.name;
            EXPECT_EQ(check.copyPath, dir.file(firstCopy)) << c.name; // the Linux path
            EXPECT_TRUE(damagedSettingsMessage(check).contains(check.copyPath)) << c.name;
        }
    }

    // A second damage within the same second keeps both copies.
    TempDir dir;
    dir.write(QStringLiteral("Keyrova.dat"), QByteArray("\x02", 1));
    keepCopyOfDamagedSettings(win95(dir), now);
    dir.write(QStringLiteral("Keyrova.dat"), QByteArray("\x03", 1));
    keepCopyOfDamagedSettings(win95(dir), now);
    EXPECT_EQ(dir.read(firstCopy), QByteArray("\x02", 1));
    // The plain dated name is taken by the first copy, so the second gets -2 added instead of
    // replacing it.
    EXPECT_EQ(
        dir.read(QStringLiteral("Keyrova-damaged-20260102-030405-2.dat")), QByteArray("\x03", 1));
}

// --- Saving -----------------------------------------------------------------------------

TEST(SaveSettingsFile, WritesTheSaveFormAndKeepsAnOldTail)
{
    TempDir dir;
    dir.write(QStringLiteral("Keyrova.dat"), keyrovaFixture(KeyrovaFixtureForm::FirstRun));
    dir.write(QStringLiteral("filename.dat"), QByteArray("\r\n"));
    SettingsData s = loaded(dir);

    const QByteArray saveForm = keyrovaFixture(KeyrovaFixtureForm::Save);
    const QByteArray oldTail(300, '\xEE');
    // Every byte of the old values is replaced by 0x11, so the expected bytes can come from the
    // settings in memory alone and not from leftovers in the file.
    dir.write(QStringLiteral("Keyrova.dat"), QByteArray(saveForm.size(), '\x11') + oldTail);
    ASSERT_TRUE(saveSettingsFile(win95(dir), s).ok());
    EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")).toHex(), (saveForm + oldTail).toHex());
    // Saving renews the positions for the form it wrote; those from loading the other form would
    // point to the wrong bytes.
    EXPECT_EQ(s.DatPos[1877], saveForm.size() + 1);
    EXPECT_EQ(withoutPositions(loaded(dir)), withoutPositions(s));
}

TEST(SaveSettingsFile, KeepsTheReservedValuesAsRead)
{
    TempDir dir;
    // Ten values that differ from the fresh header in the reserved places: value 3 is a 32-bit
    // number instead of empty, value 6 a double, value 7 a filled text and value 8 true. Both type
    // and content must come back.
    FixtureBytes header;
    header.str(DataMarkerText).str(QStringLiteral("runed")).i32(77).i16(3).str(QString());
    header.dbl(6.5).str(QStringLiteral("seven")).boolean(true).i32(3).single(2.25f);
    dir.write(QStringLiteral("Keyrova.dat"), header.bytes());
    SettingsData s;
    ASSERT_TRUE(readDataHeader(win95(dir), s).ok());
    EXPECT_EQ(loadAllData(win95(dir), s).errorNumber, error::InputPastEnd); // ten values only
    ASSERT_TRUE(saveSettingsFile(win95(dir), s).ok());

    // The limit of 2000 lies above the expected 1877, so surplus values would show up in the
    // count.
    const auto values = decodeValues(dir.read(QStringLiteral("Keyrova.dat")), 2000);
    ASSERT_EQ(values.size(), 1877u);
    EXPECT_EQ(values[2], StoredValue::int32(77));
    EXPECT_EQ(values[5], StoredValue::real(6.5));
    EXPECT_EQ(values[6], StoredValue::string(QStringLiteral("seven")));
    EXPECT_EQ(values[7], StoredValue::boolean(true)); // as the header check read it
    EXPECT_EQ(values[9], StoredValue::single(2.25f));
}

TEST(SaveSettingsFile, AFailedSaveReportsAndLeavesTheOldFileWhole)
{
    TempDir dir;
    const QByteArray original = keyrovaFixture(KeyrovaFixtureForm::Save);
    dir.write(QStringLiteral("Keyrova.dat"), original);
    SettingsData s = loaded(dir);
    // Without a change, a save that got through would write the same bytes and the comparison at
    // the end would prove nothing.
    s.UserName[0] = QStringLiteral("Changed");
    {
        // The inner block ends the lock before the folder is listed and removed. GTEST_SKIP
        // returns from the test, and the destructor runs on that path too.
        FolderLock lock(dir.path());
        if (!lock.locked())
            GTEST_SKIP() << "cannot make a folder unwritable here";
        const FileStatus status = saveSettingsFile(win95(dir), s);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.errorNumber, error::PathFileAccess);
        // The lock covers the folder and leaves the file's own mode alone, so this can fail only
        // where the write needs to add or rename an entry in the folder, not where it writes into
        // the file in place.
        const FileStatus countStatus = writeLifetimeKeyCount(win95(dir), s);
        EXPECT_FALSE(countStatus.ok());
    }
    EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")), original);
    // Also shows that no half-written helper file was left beside the settings.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Keyrova.dat") });
}

TEST(WriteLifetimeKeyCount, RewritesOnlyValue11)
{
    // The largest count kept is 999999999999999; 1e15 starts again at 0, in the file and in
    // memory.
    const struct {
        double count;
        double stored;
    } cases[] = { { 54321, 54321 }, { 999999999999999.0, 999999999999999.0 }, { 1e15, 0 } };
    for (const auto &c : cases) {
        TempDir dir;
        const QByteArray original = keyrovaFixture(KeyrovaFixtureForm::FirstRun);
        dir.write(QStringLiteral("Keyrova.dat"), original);
        SettingsData s = loaded(dir);
        s.LifetimeKeyCount = c.count;
        ASSERT_TRUE(writeLifetimeKeyCount(win95(dir), s).ok());
        EXPECT_EQ(s.LifetimeKeyCount, c.stored);
        QByteArray expected = original;
        // Value 11 is at position 71, so offset 70, and takes 10 bytes: two for the type and eight
        // for the double. The rest must equal the original byte for byte.
        expected.replace(70, 10, FixtureBytes().dbl(c.stored).bytes());
        EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")).toHex(), expected.toHex()) << c.count;
    }
}

TEST(WriteLifetimeKeyCount, RefusesWhenValue11IsNotADoubleOrUnknown)
{
    TempDir dir;
    QByteArray bytes = keyrovaFixture(KeyrovaFixtureForm::Save);
    dir.write(QStringLiteral("Keyrova.dat"), bytes);
    SettingsData s = loaded(dir);
    // Changes just the type of value 11 from double to 16-bit integer. The position in memory
    // still fits, so it is the type found in the file that must stop the write.
    bytes.replace(70, 2, QByteArray::fromHex("0200"));
    dir.write(QStringLiteral("Keyrova.dat"), bytes);
    EXPECT_EQ(writeLifetimeKeyCount(win95(dir), s).errorNumber, error::BadRecordNumber);

    // Settings that went through no load hold no position for value 11, and writing at a guessed
    // place would damage other values.
    SettingsData neverLoaded;
    EXPECT_EQ(writeLifetimeKeyCount(win95(dir), neverLoaded).errorNumber, error::BadRecordNumber);
    EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")), bytes);
}

// --- First run and the copy for the Windows user -----------------------------------------

TEST(InitialiseFirstRun, WritesTheFirstRunFormAndAnEmptyFileList)
{
    TempDir dir;
    SettingsData s;
    ASSERT_TRUE(readDataHeader(win95(dir), s).ok());
    // The first call creates the file with the fresh header, the second reads it back and sets the
    // first-run state, just as two starts of the program would.
    ASSERT_TRUE(readDataHeader(win95(dir), s).ok());
    s.LifetimeKeyCount = 12345;
    // A leftover user number that the first run has to set back to 0.
    s.UserNo = 2;
    ASSERT_TRUE(initialiseFirstRun(win95(dir), QStringLiteral("Ann"), s, nullptr).ok());

    EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")).toHex(),
        keyrovaFixture(KeyrovaFixtureForm::FirstRun, false).toHex());
    EXPECT_EQ(dir.read(QStringLiteral("filename.dat")), QByteArray("\r\n"));
    EXPECT_EQ(s.RunState, RunStateRunning);
    EXPECT_EQ(s.UserNo, 0);
    EXPECT_EQ(s.DatPos[10], 71);

    SettingsData reloaded = loaded(dir);
    // loaded() does not go through readDataHeader, so the marker and run state are taken over
    // before the full comparison. DatPos is compared here too.
    reloaded.DataMarker = s.DataMarker;
    reloaded.RunState = s.RunState;
    EXPECT_EQ(reloaded, s); // what is in memory is what the next start loads
}

TEST(InitialiseFirstRun, OnNtCopiesForTheUserThenRunsTheRomajiStep)
{
    TempDir dir;
    const QString app = windowsPath(dir) + QStringLiteral("\\AppData");
    const QString user = windowsPath(dir) + QStringLiteral("\\User");
    ASSERT_TRUE(writeInstalledDataSet(app).ok());
    // writeInstalledDataSet does not create this file, and the copy for the user stops with an
    // error when it is missing.
    dir.write(QStringLiteral("AppData/Romajiset.dat"), QByteArray("romaji"));
    const DataFolders folders { app, user, WindowsFamily::Nt,
        windowsPath(dir) + QStringLiteral("\\Records") };

    SettingsData s;
    ASSERT_TRUE(readDataHeader(folders, s).ok());
    int romajiCalls = 0;
    const FileStatus status = initialiseFirstRun(folders, QStringLiteral("Ann"), s, [&] {
        ++romajiCalls;
        // At this moment the user's folder already has its settings file, with the same bytes as
        // the installed one, so the step can rely on the copy being done.
        EXPECT_EQ(dir.read(QStringLiteral("User/Keyrova.dat")),
            dir.read(QStringLiteral("AppData/Keyrova.dat")));
        return FileStatus::failure(error::DiskFull, QStringLiteral("romaji"));
    });
    EXPECT_EQ(romajiCalls, 1);
    // The error of the step is handed on to the caller, but the settings written before it stay
    // and load normally afterwards.
    EXPECT_EQ(status.errorNumber, error::DiskFull);
    EXPECT_EQ(loadAllData(folders, s).errorNumber, error::None);
    EXPECT_EQ(s.UserName[0], QStringLiteral("Ann"));
}

TEST(InitialiseFirstRun, UnwritableDataReportsTheFirstRunMessage)
{
    TempDir dir;
    DataFolders folders = win95(dir);
    folders.AppDataFolder += QStringLiteral("\\missing");
    SettingsData s;
    const FileStatus status = initialiseFirstRun(folders, QStringLiteral("Ann"), s, nullptr);
    // Compares just the beginning, up to the folder, so the test does not fix which file in it is
    // tried first.
    EXPECT_TRUE(status.userText().startsWith(QStringLiteral("データの読み書きに失敗しました。76\r")
        + dir.file(QStringLiteral("missing/"))));
}

TEST(InitialisePartnerFirstRun, PresetsEveryMembersMenusFromTheOriginalMenuFile)
{
    TempDir dir;
    FixtureBytes menu;
    // Builds 144 entries of path, start and end, 3 * 4 * 12 slots with the last index running
    // fastest. The one filled entry is (1 * 4 + 2) * 12 + 3 = 75, which must come out as
    // [1][2][3].
    for (int j = 0; j < 144; ++j)
        menu.str(j == (1 * 4 + 2) * 12 + 3 ? QStringLiteral("\\q\\x.txt") : QString())
            .i16(7)
            .i16(9);
    for (int i = 0; i < 18; ++i)
        menu.empty();
    dir.write(QStringLiteral("LernioOriginalMenu.dat"), menu.bytes());

    SettingsData s;
    ASSERT_TRUE(initialisePartnerFirstRun(win95(dir), QStringLiteral("Ann"), s, nullptr).ok());
    const SettingsData reloaded = loaded(dir);
    // Checks the settings in memory and those read back from disk, so that neither can miss the
    // presets.
    for (const SettingsData *settings :
        std::initializer_list<const SettingsData *> { &s, &reloaded }) {
        for (int m = 0; m < 4; ++m) {
            EXPECT_EQ(settings->FileMenuPath[m][1][2][3], QStringLiteral("\\q\\x.txt"));
            EXPECT_TRUE(settings->FileMenuUsed[m][1][2][3]);
            // The 7 and 9 stored in the menu file are not taken over: each used slot starts with
            // the range 1 to 320.
            EXPECT_EQ(settings->FileMenuStart[m][1][2][3], 1);
            EXPECT_EQ(settings->FileMenuEnd[m][1][2][3], 320);
            EXPECT_FALSE(settings->FileMenuUsed[m][1][2][2]);
        }
    }
}

TEST(InitialisePartnerFirstRun, MissingOriginalMenuFileWritesNothing)
{
    TempDir dir;
    SettingsData s;
    const FileStatus status
        = initialisePartnerFirstRun(win95(dir), QStringLiteral("Ann"), s, nullptr);
    EXPECT_EQ(status.userText(),
        QStringLiteral("初期化データの読み書きに失敗しました。  53\r")
            + dir.file(QStringLiteral("LernioOriginalMenu.dat"))
            + QStringLiteral("\rファイルまたはフォルダが見つかりません。"));
    // The menu file has to be read before anything is written; otherwise a failure would leave
    // settings behind without their menus.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Keyrova.dat"))));
}

TEST(CopyInitialData, CopiesOnlyWhatIsMissingOnNt)
{
    TempDir dir;
    const QString app = windowsPath(dir) + QStringLiteral("\\AppData");
    const QString user = windowsPath(dir) + QStringLiteral("\\User");
    const QStringList names
        = { QStringLiteral("Keyrova.dat"), QStringLiteral("Strok.dat"), QStringLiteral("Max.dat"),
              QStringLiteral("filename.dat"), QStringLiteral("Romajiset.dat") };
    for (const QString &name : names)
        dir.write(QStringLiteral("AppData/") + name, ("installed " + name).toLatin1());

    // The 95 family uses AppDataFolder itself.
    ASSERT_TRUE(copyInitialData({ app, user, WindowsFamily::Family95 }).ok());
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("User"))).exists());

    // A user who lacks only Max.dat (and has other names in other cases) gets just that, in
    // the records folder.
    const QString records = windowsPath(dir) + QStringLiteral("\\Records");
    // Differs from the installed name in case alone and still counts as present, so it is neither
    // replaced nor joined by a second file.
    dir.write(QStringLiteral("User/keyrova.DAT"), "mine");
    dir.write(QStringLiteral("Records/Strok.dat"), "mine");
    dir.write(QStringLiteral("User/FILENAME.dat"), "mine");
    dir.write(QStringLiteral("User/Romajiset.dat"), "mine");
    ASSERT_TRUE(copyInitialData({ app, user, WindowsFamily::Nt, records }).ok());
    EXPECT_EQ(dir.read(QStringLiteral("Records/Max.dat")), QByteArray("installed Max.dat"));
    EXPECT_EQ(dir.read(QStringLiteral("Records/Strok.dat")), QByteArray("mine"));
    EXPECT_EQ(dir.read(QStringLiteral("User/keyrova.DAT")), QByteArray("mine"));
    // The counts show that no name was added in a second spelling: three settings files here and,
    // in the records folder, Strok.dat plus the copied Max.dat.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("User"))).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(QDir(dir.file(QStringLiteral("Records"))).entryList(QDir::Files).size(), 2);

    // Missing folders are created and filled: the settings in the user's folder, the records
    // in the records folder.
    TempDir fresh;
    // The two top folders differ only in the case of their first letter, and the paths expected
    // below keep them apart. The records folder is two levels deep, so its parent has to be
    // created too.
    const DataFolders freshFolders { app, windowsPath(fresh) + QStringLiteral("\\Keyrova"),
        WindowsFamily::Nt, windowsPath(fresh) + QStringLiteral("\\keyrova\\records") };
    ASSERT_TRUE(copyInitialData(freshFolders).ok());
    for (const QString &name : names) {
        const bool record = name == QLatin1String("Strok.dat") || name == QLatin1String("Max.dat");
        EXPECT_EQ(
            fresh.read(
                (record ? QStringLiteral("keyrova/records/") : QStringLiteral("Keyrova/")) + name),
            ("installed " + name).toLatin1());
    }
}

TEST(CopyInitialData, AMissingInstalledFileStopsTheCopyWithItsMessage)
{
    TempDir dir;
    const QString app = windowsPath(dir) + QStringLiteral("\\AppData");
    ASSERT_TRUE(writeInstalledDataSet(app).ok()); // no Romajiset.dat
    const FileStatus status = copyInitialData({ app, windowsPath(dir) + QStringLiteral("\\User"),
        WindowsFamily::Nt, windowsPath(dir) + QStringLiteral("\\Records") });
    EXPECT_EQ(status.userText(),
        QStringLiteral("ユーザー用データフォルダへの初期データのコピーに失敗しました。 53\r")
            + dir.file(QStringLiteral("AppData/Romajiset.dat"))
            + QStringLiteral("\rファイルまたはフォルダが見つかりません。"));
    // Files copied before the missing one stay in place. A later call can go on from there, since
    // it copies just what is missing.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("User/filename.dat"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("User/Romajiset.dat"))));
}

TEST(FileNameList, AppendedEntriesFollowTheFirstRunEmptyLine)
{
    TempDir dir;
    ASSERT_TRUE(writeEmptyFileNameList(windowsPath(dir)).ok());
    ASSERT_TRUE(appendFileNameEntry(windowsPath(dir), QStringLiteral("\\練習.txt")).ok());
    EXPECT_EQ(dir.read(QStringLiteral("filename.dat")).toHex(),
        QByteArray::fromHex("0d0a5c97fb8f4b2e7478740d0a").toHex());
    QString list;
    ASSERT_TRUE(readFileNameList(windowsPath(dir), list).ok());
    EXPECT_EQ(list, QStringLiteral("\\練習.txt"));
}
