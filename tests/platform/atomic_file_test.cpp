// The one file reader and writer of the program (platform/atomic_file.h): error numbers,
// reading only regular files within a limit, whole-file replacement alone and together,
// in-place record writes, the check of a folder, leftovers of interrupted saves, and a real
// full disk.
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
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

// Removes the file-call double at the end of a test.
struct CallDoubleGuard {
    ~CallDoubleGuard() { setFileCallDouble({}); }
};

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

// --- Reading ---------------------------------------------------------------------------------

// A pipe in place of a data file made every read wait for ever, a link to /dev/zero read until
// memory ran out, and a link to /dev/null read as an empty file. Only regular files are read;
// anything else is refused at once as a file that is not a regular file, with its path.
TEST(ReadWholeFile, ReadsOnlyRegularFilesAndFollowsLinksToThem)
{
    TempDir dir;
    dir.write(QStringLiteral("real.dat"), "content");
    ASSERT_TRUE(
        QFile::link(dir.file(QStringLiteral("real.dat")), dir.file(QStringLiteral("linked.dat"))));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(dir.file(QStringLiteral("pipe.dat"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(
        dir.file(QStringLiteral("pipe.dat")), dir.file(QStringLiteral("pipe-link.dat"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.file(QStringLiteral("zero.dat"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.file(QStringLiteral("null.dat"))));
    QDir().mkpath(dir.file(QStringLiteral("folder.dat")));

    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(dir.file(QStringLiteral("real.dat")), bytes, 100).ok());
    EXPECT_EQ(bytes, QByteArray("content"));
    // A learner's link to a file of their own is read as the file.
    ASSERT_TRUE(readWholeFile(dir.file(QStringLiteral("linked.dat")), bytes, 100).ok());
    EXPECT_EQ(bytes, QByteArray("content"));

    const std::pair<const char *, QString> refused[] = {
        { "pipe.dat", notARegularFileReason() },
        { "pipe-link.dat", notARegularFileReason() },
        { "zero.dat", notARegularFileReason() },
        { "null.dat", notARegularFileReason() },
        { "folder.dat", reasonForErrno(EISDIR) },
    };
    for (const auto &[name, reason] : refused) {
        const QString path = dir.file(QString::fromLatin1(name));
        bytes = "stale";
        const FileStatus status = readWholeFile(path, bytes, 1 << 20);
        EXPECT_EQ(status.errorNumber, error::PathFileAccess) << name;
        EXPECT_EQ(status.path, path) << name;
        EXPECT_EQ(status.reason, reason) << name;
        EXPECT_TRUE(bytes.isEmpty()) << name;
        QFile file;
        EXPECT_EQ(openFileForReading(path, file).errorNumber, error::PathFileAccess) << name;
        EXPECT_FALSE(file.isOpen()) << name;
        EXPECT_FALSE(isRegularFile(path)) << name;
    }
    EXPECT_TRUE(isRegularFile(dir.file(QStringLiteral("linked.dat"))));

    const FileStatus missing = readWholeFile(dir.file(QStringLiteral("none.dat")), bytes, 100);
    EXPECT_EQ(missing.errorNumber, error::FileNotFound);
    EXPECT_EQ(missing.path, dir.file(QStringLiteral("none.dat")));
}

TEST(ReadWholeFile, AFileOverItsLimitIsRefusedUnread)
{
    TempDir dir;
    dir.write(QStringLiteral("exact.dat"), QByteArray(64, 'x'));
    QByteArray bytes;
    EXPECT_TRUE(readWholeFile(dir.file(QStringLiteral("exact.dat")), bytes, 64).ok());
    EXPECT_EQ(bytes.size(), 64);
    const FileStatus over = readWholeFile(dir.file(QStringLiteral("exact.dat")), bytes, 63);
    EXPECT_EQ(over.errorNumber, error::PathFileAccess);
    EXPECT_EQ(over.reason, tooLargeReason(63));
    EXPECT_TRUE(bytes.isEmpty());

    // A sparse file of a gigabyte: refused from its size, without a byte read.
    QFile sparse(dir.file(QStringLiteral("sparse.dat")));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(qint64(1) << 30));
    sparse.close();
    int reads = 0;
    CallDoubleGuard guard;
    setFileCallDouble([&](FileCall call, const QString &, qint64 &) {
        reads += call == FileCall::Read;
        return 0;
    });
    EXPECT_EQ(readWholeFile(sparse.fileName(), bytes, 16 << 20).reason, tooLargeReason(16 << 20));
    EXPECT_EQ(reads, 0);

    // A file that tells no size (as /proc does) is cut off at the limit while it is read.
    bytes.clear();
    EXPECT_TRUE(readWholeFile(QStringLiteral("/proc/self/status"), bytes, 1 << 20).ok());
    EXPECT_TRUE(bytes.contains("Name:"));
    EXPECT_EQ(
        readWholeFile(QStringLiteral("/proc/self/status"), bytes, 10).reason, tooLargeReason(10));
}

// A name that is not UTF-8 (here Shift-JIS bytes) is held losslessly and opened by its bytes.
TEST(ReadWholeFile, OpensANameThatIsNotUtf8ByItsBytes)
{
    TempDir dir;
    const QByteArray rawName = QFile::encodeName(dir.path()) + "/\x97\xfb\x8f\x4b.txt";
    const int fd = ::open(rawName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    const QString path = decodeFileName(rawName);
    EXPECT_EQ(encodeFileName(path), rawName);
    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(path, bytes, 100).ok());
    EXPECT_EQ(bytes, QByteArray("abc"));
    EXPECT_TRUE(isRegularFile(path));
    QFile file;
    ASSERT_TRUE(openFileForReading(path, file).ok());
    EXPECT_EQ(file.readAll(), QByteArray("abc"));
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
        // A link to a device is never replaced (as root that would replace the device).
        { "a link to /dev/null", dir.file(QStringLiteral("null.dat")), error::PathFileAccess },
    };
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.file(QStringLiteral("null.dat"))));
    for (const Case &c : cases) {
        const FileStatus status = replaceFileAtomically(c.path, "bytes");
        EXPECT_EQ(status.errorNumber, c.number) << c.name;
        EXPECT_FALSE(status.detail.isEmpty()) << c.name;
    }
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("null.dat") });
    struct stat null { };
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// Several files replaced as one change, with a failure made at every call of the writer in
// turn: each run either replaces all of them or leaves every file as it was, with no
// temporary file behind.
TEST(ReplaceFilesTogether, AFailureAtAnyCallLeavesEveryFileAsItWas)
{
    const auto run = [](int failAt, bool &failed) {
        TempDir dir;
        dir.write(QStringLiteral("a/Keyrova.dat"), "old a");
        dir.write(QStringLiteral("b/Strok.dat"), "old b");
        const std::vector<FileReplacement> files = {
            { dir.file(QStringLiteral("a/Keyrova.dat")), "new a" },
            { dir.file(QStringLiteral("b/Strok.dat")), "new b" },
            { dir.file(QStringLiteral("b/Max.dat")), "new c" }, // not there before
        };
        int calls = 0;
        CallDoubleGuard guard;
        setFileCallDouble(
            [&](FileCall, const QString &, qint64 &) { return ++calls == failAt ? EIO : 0; });
        const FileStatus status = replaceFilesTogether(files);
        failed = !status.ok();
        const std::map<QString, QByteArray> expected = failed
            ? std::map<QString, QByteArray> { { "a/Keyrova.dat", "old a" },
                  { "b/Strok.dat", "old b" } }
            : std::map<QString, QByteArray> { { "a/Keyrova.dat", "new a" },
                  { "b/Strok.dat", "new b" }, { "b/Max.dat", "new c" } };
        std::map<QString, QByteArray> found;
        for (const QString &folder : { QStringLiteral("a"), QStringLiteral("b") })
            for (const QString &name : entries(dir.file(folder)))
                found[folder + u'/' + name] = dir.read(folder + u'/' + name);
        EXPECT_EQ(found, expected) << "failure at call " << failAt;
        if (failed)
            EXPECT_EQ(status.errorNumber, error::DeviceIo) << failAt;
        return calls;
    };
    bool failed = false;
    const int calls = run(0, failed);
    ASSERT_FALSE(failed);
    ASSERT_GT(calls, 6);
    for (int failAt = 1; failAt <= calls; ++failAt) {
        run(failAt, failed);
        EXPECT_TRUE(failed) << failAt;
    }
}

// --- Checking a folder before writing into it ---------------------------------------------------

TEST(CheckFolderWritable, WritesNothingAndNamesTheFolderOnFailure)
{
    TempDir dir;
    EXPECT_TRUE(checkFolderWritable(dir.path()).ok());
    // A folder still to be made is judged where it would be made, and is not made.
    EXPECT_TRUE(checkFolderWritable(dir.file(QStringLiteral("new/deeper"))).ok());
    EXPECT_EQ(entries(dir.path()), QStringList());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("new"))));

    dir.write(QStringLiteral("file"), "x");
    const FileStatus inTheWay = checkFolderWritable(dir.file(QStringLiteral("file/sub")));
    EXPECT_FALSE(inTheWay.ok());
    EXPECT_EQ(inTheWay.path, dir.file(QStringLiteral("file")));
    EXPECT_EQ(inTheWay.reason, reasonForErrno(ENOTDIR));

    SmallTmpfs fs;
    KEYROVA_REQUIRE_TMPFS(fs);
    ASSERT_TRUE(fs.fill(0));
    const FileStatus full = checkFolderWritable(fs.path());
    EXPECT_EQ(full.errorNumber, error::DiskFull);
    EXPECT_EQ(full.path, fs.path());
    EXPECT_EQ(full.reason, errorDescription(error::DiskFull));
    fs.makeRoom();
    EXPECT_TRUE(fs.files().isEmpty());
}

// --- In-place record writes --------------------------------------------------------------------

TEST(WriteFileAt, WritesInPlaceAndCreatesAMissingFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Strok.dat"));
    ASSERT_TRUE(writeFileAt(path, 0, "aaaa").ok());
    ASSERT_TRUE(writeFileAt(path, 2, "bbbb").ok());
    EXPECT_EQ(dir.read(QStringLiteral("Strok.dat")), QByteArray("aabbbb"));
    EXPECT_EQ(writeFileAt(dir.file(QStringLiteral("missing/Strok.dat")), 0, "x").errorNumber,
        error::PathNotFound);
    // A pipe in the file's place is refused, not opened (an open for writing would wait for
    // a reader).
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(dir.file(QStringLiteral("Max.dat"))).constData(), 0600), 0);
    EXPECT_EQ(
        writeFileAt(dir.file(QStringLiteral("Max.dat")), 0, "x").reason, notARegularFileReason());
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
    ASSERT_TRUE(QFile::link(elsewhere.file(QStringLiteral("target")),
        dir.file(QStringLiteral("Keyrova.dat.~save-L1nk00"))));

    const QStringList removed = removeSaveLeftovers(dir.path(), { QStringLiteral("Keyrova.dat") });
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(entries(dir.path()),
        (QStringList { QStringLiteral("Keyrova.dat"), QStringLiteral("Keyrova.dat.backup"),
            QStringLiteral("Keyrova.dat.backup1"), QStringLiteral("Keyrova.dat.~save-L1nk00"),
            QStringLiteral("notes.txt") }));
    EXPECT_EQ(dir.read(QStringLiteral("Keyrova.dat")), complete);
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("Keyrova.dat.~save-Zz9Zz9"))).isDir());
    EXPECT_EQ(elsewhere.read(QStringLiteral("target")), QByteArray("kept"));
    EXPECT_TRUE(removeSaveLeftovers(QString(), { QStringLiteral("Keyrova.dat") }).isEmpty());
}
