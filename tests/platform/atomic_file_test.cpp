// The one file writer of the program (platform/atomic_file.h): error numbers, whole-file
// replacement, in-place record writes, leftovers of interrupted saves, and a real full disk.
#include "platform/atomic_file.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace keyrova::platform;
using keyrova::testing::SmallTmpfs;
using keyrova::testing::TempDir;

namespace {

// Lists hidden and system files too, so that a temporary file cannot slip past the checks. Folders
// are left out, which is why a test that made one can still expect an empty list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    // Zeroed first, so that a failed stat gives mode 0 and a failed comparison instead of garbage.
    // The mask below drops the file type from the mode.
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

// --- Error numbers ------------------------------------------------------------------------

TEST(FileErrorNumbers, EveryErrnoMapsToTheNumberTheLearnerIsShown)
{
    // Several causes share a number: a file where a folder should be (ENOTDIR) counts as a path
    // not found, and a read-only file system as refused access. EFBIG goes with the device errors,
    // not with the full disk.
    const std::pair<int, int> cases[] = {
        { 0, error::None },
        { ENOSPC, error::DiskFull },
        { EDQUOT, error::DiskFull }, // a quota is a full disk too, never 75
        { ENOENT, error::PathNotFound },
        { ENOTDIR, error::PathNotFound },
        { EACCES, error::PathFileAccess },
        { EPERM, error::PathFileAccess },
        { EROFS, error::PathFileAccess },
        { EISDIR, error::PathFileAccess },
        { EIO, error::DeviceIo },
        { EFBIG, error::DeviceIo },
    };
    for (auto [errnoValue, number] : cases)
        EXPECT_EQ(errorNumberForErrno(errnoValue), number) << errnoValue;
}

TEST(FileErrorNumbers, DescriptionsOfTheNumbers)
{
    // SubscriptOutOfRange has a text although no errno in the table above maps to it.
    const std::pair<int, const char16_t *> cases[] = {
        { error::DiskFull, u"ディスクの空き容量が不足しています。" },
        { error::PathNotFound, u"パスが見つかりません。" },
        { error::PathFileAccess, u"パス名が無効です。" },
        { error::DeviceIo, u"デバイス I/O エラーです。" },
        { error::SubscriptOutOfRange, u"インデックスが有効範囲にありません。" },
    };
    for (auto [number, text] : cases)
        EXPECT_EQ(errorDescription(number), QString::fromUtf16(text)) << number;
}

TEST(SaveWithRetry, RetriesWhileAskedAndReturnsTheLastStatus)
{
    int attempts = 0;
    int asked = 0;
    // The first function saves; the second is asked after a failure whether to try again. Two
    // failures and a success make three attempts but two questions, since success is not asked
    // about.
    const FileStatus status = saveWithRetry(
        [&] {
            ++attempts;
            return attempts < 3 ? FileStatus::failure(error::DiskFull, {}) : FileStatus::success();
        },
        [&](const FileStatus &failed) {
            EXPECT_EQ(failed.errorNumber, error::DiskFull);
            return ++asked < 5;
        });
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(asked, 2);

    attempts = 0;
    // A no ends the loop at once, and the caller gets the failure of that single attempt.
    const FileStatus cancelled = saveWithRetry(
        [&] {
            ++attempts;
            return FileStatus::failure(error::DiskFull, {});
        },
        [](const FileStatus &) { return false; });
    EXPECT_EQ(cancelled.errorNumber, error::DiskFull);
    EXPECT_EQ(attempts, 1);
}

// --- Whole-file replacement ------------------------------------------------------------------

TEST(ReplaceFileAtomically, CreatesAndReplacesLeavingNoTemporaryFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Keyrova.dat"));
    // The first text has 21 bytes and the second 6, so writing over the old content without
    // cutting it would leave a tail. Saving nothing must leave a file of size 0, not remove it.
    ASSERT_TRUE(replaceFileAtomically(path, "first version, longer").ok());
    EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")), QByteArray("first version, longer"));
    ASSERT_TRUE(replaceFileAtomically(path, "second").ok());
    EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")), QByteArray("second"));
    ASSERT_TRUE(replaceFileAtomically(path, QByteArray()).ok());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("Keyrova.dat") });
}

TEST(ReplaceFileAtomically, KeepsPermissionsAndLinks)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Max.dat"));
    dir.write(QStringLiteral("Max.dat"), "old");
    // A new file that takes over the name would bring its own permissions, so the old 0640 has to
    // be carried over to it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(replaceFileAtomically(path, "new").ok());
    EXPECT_EQ(modeOf(path), mode_t(0640));

    // A link stays a link; the file it points to gets the new content.
    dir.write(QStringLiteral("real/Romajiset.dat"), "old");
    const QString link = dir.file(QStringLiteral("Romajiset.dat"));
    // Renaming onto the link itself would leave a plain file here and the old text in real/.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("real/Romajiset.dat")), link));
    ASSERT_TRUE(replaceFileAtomically(link, "new").ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(dir.read(QStringLiteral("real/Romajiset.dat")), QByteArray("new"));
}

TEST(ReplaceFileAtomically, RefusalsCarryTheirNumbersAndChangeNothing)
{
    TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("AFolder")));
    struct Case {
        const char *name;
        QString path;
        int number;
    };
    const Case cases[] = {
        { "unknown folder", QString(), error::PathNotFound },
        { "missing folder", dir.file(QStringLiteral("missing/Keyrova.dat")), error::PathNotFound },
        { "a folder in the way", dir.file(QStringLiteral("AFolder")), error::PathFileAccess },
    };
    for (const Case &c : cases) {
        const FileStatus status = replaceFileAtomically(c.path, "bytes");
        EXPECT_EQ(status.errorNumber, c.number) << c.name;
        EXPECT_FALSE(status.detail.isEmpty()) << c.name;
    }
    // AFolder does not appear because entries lists files; what this rules out is a temporary file
    // left by a refused save.
    EXPECT_EQ(entries(dir.path()), QStringList());
}

// --- In-place record writes --------------------------------------------------------------------

TEST(WriteFileAt, WritesInPlaceAndCreatesAMissingFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Strok.dat"));
    ASSERT_TRUE(writeFileAt(path, 0, "aaaa").ok());
    // Offset 2 overwrites the last two bytes and runs two past the end, so the file grows from 4
    // to 6 bytes.
    ASSERT_TRUE(writeFileAt(path, 2, "bbbb").ok());
    EXPECT_EQ(dir.read(QStringLiteral("Strok.dat")), QByteArray("aabbbb"));
    // A missing file is created, but a missing folder is not.
    EXPECT_EQ(writeFileAt(dir.file(QStringLiteral("missing/Strok.dat")), 0, "x").errorNumber,
        error::PathNotFound);
}

// --- A real full disk ---------------------------------------------------------------------------

// Qt 6.4's QSaveFile wrote small files inside commit(), renamed the short file over the real
// one and reported success: a full disk emptied the settings. Every case here must fail with
// 61 and leave the old file as it was, with no temporary file behind.
TEST(FullDisk, AFailedSaveReports61AndLeavesTheOldFileWhole)
{
    const QByteArray old(7576, 'o');
    const QByteArray replacement(7600, 'n');
    struct Case {
        const char *name;
        qint64 leaveFree;
        bool inPlace;
    };
    // The rows run out of space at different points. With 4096 bytes free, part of the 7600 new
    // bytes fits first. For the append, the old 7576 bytes leave 616 unused in their second page
    // where pages are 4 KiB, so some new bytes may go in even on a full disk and must be cut off
    // again.
    const Case cases[] = {
        { "whole file, disk full", 0, false },
        { "whole file, 4 KiB free", 4096, false },
        { "record append, disk full", 0, true },
    };
    for (const Case &c : cases) {
        // A fresh file system for each row; the old file has to be saved before the filling
        // starts, or it would not fit itself.
        SmallTmpfs fs;
        KEYROVA_REQUIRE_TMPFS(fs);
        const QString path = fs.file(QStringLiteral("Keyrova.dat"));
        ASSERT_TRUE(replaceFileAtomically(path, old).ok());
        ASSERT_TRUE(fs.fill(c.leaveFree)) << c.name;
        const FileStatus status = c.inPlace ? writeFileAt(path, old.size(), replacement)
                                            : replaceFileAtomically(path, replacement);
        EXPECT_EQ(status.errorNumber, error::DiskFull) << c.name;
        // The filler goes first, so that the listing shows just the saved file and the retry below
        // has space.
        fs.makeRoom();
        EXPECT_EQ(fs.files().keys(), QStringList { QStringLiteral("Keyrova.dat") }) << c.name;
        EXPECT_EQ(fs.files().value(QStringLiteral("Keyrova.dat")), old) << c.name;

        // With room again the same save succeeds (the message's Retry).
        const FileStatus retried = c.inPlace ? writeFileAt(path, old.size(), replacement)
                                             : replaceFileAtomically(path, replacement);
        EXPECT_TRUE(retried.ok()) << c.name;
        // The retried append starts at offset 7576 again and gives 15176 bytes, with no remains of
        // the failed try in between.
        EXPECT_EQ(fs.files().value(QStringLiteral("Keyrova.dat")),
            c.inPlace ? old + replacement : replacement)
            << c.name;
    }
}

TEST(FullDisk, MakeFolderReportsItsNumber)
{
    TempDir dir;
    // The flag lets missing parents be made too: with true all of a/b/c appears, with false x/y
    // fails because x is missing. A folder that exists already counts as success, and an empty
    // path is refused even with true.
    EXPECT_TRUE(makeFolder(dir.file(QStringLiteral("a/b/c")), true).ok());
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("a/b/c"))).isDir());
    EXPECT_TRUE(makeFolder(dir.file(QStringLiteral("a/b/c")), false).ok()); // exists
    EXPECT_EQ(makeFolder(dir.file(QStringLiteral("x/y")), false).errorNumber, error::PathNotFound);
    EXPECT_EQ(makeFolder(QString(), true).errorNumber, error::PathNotFound);
}

// --- Leftovers of interrupted saves ------------------------------------------------------------

TEST(SaveLeftovers, OnlyTemporaryFilesOfTheNamedFilesAreRecognised)
{
    const QStringList names = { QStringLiteral("Keyrova.dat"), QStringLiteral("Romajiset.dat") };
    // A leftover is one of the given names, in capitals or not, followed by .~save- and exactly
    // six letters or digits, with nothing before or after. The match is this narrow because
    // removeSaveLeftovers deletes files with such names.
    const std::pair<const char *, bool> cases[] = {
        { "Keyrova.dat.~save-a1B2c3", true },
        { "KEYROVA.DAT.~save-Zz09xY", true }, // the file's own case may differ
        { "Romajiset.dat.~save-000000", true },
        { "Keyrova.dat", false },
        { "Keyrova.dat.backup", false }, // the learner's own copy
        { "Keyrova.dat.a1B2c3", false },
        { "Keyrova.dat.~save-a1B2c", false }, // five characters
        { "Keyrova.dat.~save-a1B2c3d", false }, // seven
        { "Keyrova.dat.~save-a1-2c3", false },
        { "Keyrova.dat~save-a1B2c3", false },
        { "Strok.dat.~save-a1B2c3", false }, // not one of the names
        { "xKeyrova.dat.~save-a1B2c3", false },
    };
    for (auto [entry, leftover] : cases)
        EXPECT_EQ(isSaveLeftoverName(QString::fromLatin1(entry), names), leftover) << entry;
}

TEST(SaveLeftovers, RemovesOnlyLeftoverFilesAndKeepsTheData)
{
    TempDir dir;
    const QByteArray complete(7576, 'k');
    dir.write(QStringLiteral("Keyrova.dat"), complete);
    dir.write(QStringLiteral("Keyrova.dat.~save-a1B2c3"), complete); // a complete, unrenamed save
    dir.write(QStringLiteral("Keyrova.dat.~save-Q9w8E7"), "cut"); // one cut short
    dir.write(QStringLiteral("Keyrova.dat.backup1"), "the learner's own copy");
    dir.write(QStringLiteral("Keyrova.dat.backup"), "another own copy");
    dir.write(QStringLiteral("notes.txt"), "mine");
    QDir().mkpath(dir.file(QStringLiteral("Keyrova.dat.~save-Zz9Zz9"))); // a folder, not ours
    TempDir elsewhere;
    elsewhere.write(QStringLiteral("target"), "kept");
    // This link has a leftover's name and points to a real file in another folder; neither the
    // link nor its target may go.
    ASSERT_TRUE(QFile::link(
        elsewhere.file(QStringLiteral("target")), dir.file(QStringLiteral("Keyrova.dat.~save-L1nk00"))));

    const QStringList removed = removeSaveLeftovers(dir.path(), { QStringLiteral("Keyrova.dat") });
    // Both plain files with a matching name go, the complete one as well as the cut one: a save
    // that was not renamed is dropped, not recovered.
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(entries(dir.path()),
        (QStringList { QStringLiteral("Keyrova.dat"), QStringLiteral("Keyrova.dat.backup"),
            QStringLiteral("Keyrova.dat.backup1"), QStringLiteral("Keyrova.dat.~save-L1nk00"),
            QStringLiteral("notes.txt") }));
    EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")), complete);
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("Keyrova.dat.~save-Zz9Zz9"))).isDir());
    EXPECT_EQ(elsewhere.read(QStringLiteral("target")), QByteArray("kept"));
    // QDir takes an empty path as the current directory, so an empty folder name must end the
    // search before anything there is touched.
    EXPECT_TRUE(removeSaveLeftovers(QString(), { QStringLiteral("Keyrova.dat") }).isEmpty());
}
