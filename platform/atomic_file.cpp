/*
 * Reads, replaces and patches files through POSIX calls and reports each result as a FileStatus,
 * with errno values translated to the program's own error numbers. A full replacement writes a
 * temporary file beside the target, syncs it and renames it over the target, so a failure before
 * the rename leaves the old file as it was. writeFileAt instead changes a file in place and cuts
 * it back to its old length if an extending write fails. An interrupted replacement can leave its
 * temporary file behind; removeSaveLeftovers finds such files by the name pattern that
 * createTemporary uses.
 */
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keyrova::platform {

// Several causes share one number: a full disk and a used-up quota both give DiskFull, for
// instance. ENOENT gives PathNotFound here, because errno alone cannot tell a missing file from a
// missing folder; readWholeFile makes that distinction itself. Values not listed, such as EIO,
// become DeviceIo.
int errorNumberForErrno(int errnoValue)
{
    switch (errnoValue) {
    case 0:
        return error::None;
    case ENOSPC:
    case EDQUOT:
        return error::DiskFull;
    case ENOENT:
    case ENOTDIR:
        return error::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
        return error::PathFileAccess;
    default:
        return error::DeviceIo;
    }
}

// A number without a text here gives a null QString.
QString errorDescription(int errorNumber)
{
    switch (errorNumber) {
    case error::SubscriptOutOfRange:
        return QStringLiteral("インデックスが有効範囲にありません。");
    case error::FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case error::DeviceIo:
        return QStringLiteral("デバイス I/O エラーです。");
    case error::DiskFull:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case error::InputPastEnd:
        return QStringLiteral("ファイルにこれ以上データがありません。");
    case error::BadRecordNumber:
        return QStringLiteral("レコード番号が不正です。");
    case error::PermissionDenied:
        return QStringLiteral("書き込みできません。");
    case error::PathFileAccess:
        return QStringLiteral("パス名が無効です。");
    case error::PathNotFound:
        return QStringLiteral("パスが見つかりません。");
    default:
        return QString();
    }
}

namespace {

// The length, the infix and the letters together define a temporary name, both when it is made and
// when it is recognised. If one of them changes, leftovers from earlier saves are no longer found.
constexpr int LeftoverSuffixLength = 6;
// Marks a temporary file as ours, so a learner's own "Keyrova.dat.backup" is never taken
// for the leftover of an interrupted save.
const QLatin1String TemporaryInfix(".~save-");
const char SuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

FileStatus failedWith(int errnoValue, const QString &path, const char *step)
{
    // The detail reads path, step, system text, for example "Keyrova.dat: write: No space left on
    // device", next to the number DiskFull.
    return FileStatus::failure(errorNumberForErrno(errnoValue),
        path + QStringLiteral(": ") + QLatin1String(step) + QStringLiteral(": ")
            + QString::fromLocal8Bit(std::strerror(errnoValue)));
}

FileStatus unknownFolder()
{
    return FileStatus::failure(error::PathNotFound, QStringLiteral("the folder is not known"));
}

// Writes all bytes, at `offset` or (offset < 0) at the file position; false with errno set.
bool writeAll(int fd, const QByteArray &bytes, qint64 offset)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // One call may write only part of the data. If 4096 of 10000 bytes go out, the pointer
        // moves on by 4096, 5904 are left, and a given offset moves by the same amount. pwrite
        // does not use or move the file position.
        const ssize_t written = offset < 0 ? ::write(fd, data, size_t(left))
                                           : ::pwrite(fd, data, size_t(left), offset);
        if (written < 0) {
            // A signal stopped the call before it wrote anything, so the same part is simply tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            // A result of zero sets no errno, so one is supplied for the caller; carrying on could
            // loop forever.
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
        if (offset >= 0)
            offset += written;
    }
    return true;
}

// A new temporary file "<target>.~save-XXXXXX" beside the target, created with the usual
// permissions (0666 less the umask); -1 with errno set.
int createTemporary(const QString &target, QString &temporaryPath)
{
    QRandomGenerator *random = QRandomGenerator::global();
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = target + TemporaryInfix;
        // sizeof counts the closing null character, hence the minus one: 62 letters and digits,
        // picked by an index from 0 to 61.
        for (int i = 0; i < LeftoverSuffixLength; ++i)
            name += QLatin1Char(SuffixLetters[random->bounded(int(sizeof SuffixLetters - 1))]);
        // O_EXCL makes open fail if the name is taken, so an existing file is never opened or
        // overwritten.
        const int fd
            = ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int openErrno = errno;
        // Only a taken name is worth another try. An error such as EACCES would come back for each
        // new name, so it is returned at once. errno is restored because the string assignment may
        // change it.
        if (fd >= 0 || openErrno != EEXIST) {
            temporaryPath = name;
            errno = openErrno;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Makes a rename in the folder lasting. A failure here changes nothing for the caller: the
// file is already in place.
void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileStatus readWholeFile(const QString &nativePath, QByteArray &bytes)
{
    // Cleared here and again after a read error, so a failure never leaves old or partial content
    // in the caller's buffer.
    bytes.clear();
    if (nativePath.isEmpty())
        return unknownFolder();
    const int fd = ::open(encoded(nativePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int openErrno = errno;
        // ENOENT may mean that the file or its folder is missing. If the folder exists the result
        // is FileNotFound; otherwise it falls through to PathNotFound.
        if (openErrno == ENOENT && QFileInfo(nativePath).absoluteDir().exists())
            return FileStatus::failure(
                error::FileNotFound, nativePath + QStringLiteral(": missing"));
        return failedWith(openErrno, nativePath, "open");
    }
    struct stat info { };
    // A folder can be opened for reading, so it has to be turned away explicitly.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return failedWith(EISDIR, nativePath, "open");
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // close() may change errno, so the cause of the failure is saved first.
            const int readErrno = errno;
            ::close(fd);
            bytes.clear();
            return failedWith(readErrno, nativePath, "read");
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return FileStatus::success();
}

FileStatus replaceFileAtomically(const QString &nativePath, const QByteArray &bytes)
{
    if (nativePath.isEmpty())
        return unknownFolder();
    QString target = nativePath;
    const QFileInfo asGiven(nativePath);
    // A rename onto a link would replace the link itself with a plain file. Working on its
    // destination keeps the link and updates the file it points to.
    if (asGiven.isSymLink())
        target = asGiven.symLinkTarget();
    const QFileInfo info(target);
    const QString folder = info.absolutePath();

    struct stat old { };
    const bool existed = ::stat(encoded(target).constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return failedWith(EISDIR, target, "open");
    // A file made read-only is not replaced behind its owner's back.
    if (existed && ::access(encoded(target).constData(), W_OK) != 0)
        return failedWith(errno, target, "open for writing");

    QString temporary;
    // The temporary file has to be in the target's own folder, because rename() cannot move a file
    // to another file system.
    const int fd = createTemporary(target, temporary);
    if (fd < 0) {
        const int createErrno = errno;
        return failedWith(createErrno, target, "create a temporary file");
    }
    // Common exit for failures after the temporary file exists: it removes that file and leaves
    // the target alone. errno comes in as a value, so close() and unlink() cannot disturb it. Pass
    // open as false once close() has been called, since the descriptor number may by then belong
    // to another file.
    const auto abandon = [&](int errnoValue, const char *step, bool open) {
        if (open)
            ::close(fd);
        ::unlink(encoded(temporary).constData());
        return failedWith(errnoValue, target, step);
    };
    // The temporary file got default permissions, for example 0644, while the old file may be
    // 0600. The old bits are copied before any content is written, so the content is not exposed
    // under wider permissions.
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0)
        return abandon(errno, "keep the permissions", true);
    if (!writeAll(fd, bytes, -1))
        return abandon(errno, "write", true);
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on an empty or partial file.
    if (::fsync(fd) != 0)
        return abandon(errno, "sync", true);
    // Some file systems report a delayed write error only at close, so the result is checked
    // before the old file is given up.
    if (::close(fd) != 0)
        return abandon(errno, "close", false);
    // The switch happens in one step: a program opening the target gets either the whole old file
    // or the whole new one.
    if (::rename(encoded(temporary).constData(), encoded(target).constData()) != 0)
        return abandon(errno, "rename", false);
    syncFolder(folder);
    return FileStatus::success();
}

FileStatus writeFileAt(const QString &nativePath, qint64 offset, const QByteArray &bytes)
{
    if (nativePath.isEmpty())
        return unknownFolder();
    // There is no O_TRUNC, so bytes outside the written range stay. A missing file is created, and
    // a gap between the old end and the offset reads as zeros.
    const int fd = ::open(encoded(nativePath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int openErrno = errno;
        return failedWith(openErrno, nativePath, "open");
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        const int statErrno = errno;
        ::close(fd);
        return failedWith(statErrno, nativePath, "stat");
    }
    // Taken before the first write, as this is the length that fail() returns to.
    const off_t oldSize = info.st_size;
    // With an old size of 100, a 20-byte record at offset 100 that stops after 8 bytes is cut back
    // to 100. At offset 40 the record ends at 60, inside the old file, so the length is left
    // alone.
    const auto fail = [&](int errnoValue, const char *step) {
        // A record cut short by a full disk must not stay behind the old end.
        if (offset + bytes.size() > oldSize)
            (void)::ftruncate(fd, std::max<off_t>(oldSize, 0));
        ::close(fd);
        return failedWith(errnoValue, nativePath, step);
    };
    if (!writeAll(fd, bytes, offset))
        return fail(errno, "write");
    if (::fsync(fd) != 0)
        return fail(errno, "sync");
    if (::close(fd) != 0)
        return failedWith(errno, nativePath, "close");
    return FileStatus::success();
}

FileStatus makeFolder(const QString &nativePath, bool withParents)
{
    if (nativePath.isEmpty())
        return unknownFolder();
    // Cleaning drops a trailing slash. Without that, the parent of "/a/b/" would come out as
    // "/a/b" and not "/a".
    const QString path = QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return FileStatus::success();
    if (withParents) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent != path) {
            // Parents are made from the top down. For "/a/b/c" with only "/a" present, the calls
            // go up to "/a", which succeeds at once, and then b and c are created on the way back.
            const FileStatus status = makeFolder(parent, true);
            if (!status.ok())
                return status;
        }
    }
    // EEXIST is let through because another process may have made the folder since the check
    // above. The test after it makes sure that what exists is a folder and not a file.
    if (::mkdir(encoded(path).constData(), 0777) != 0 && errno != EEXIST)
        return failedWith(errno, path, "create the folder");
    if (!QFileInfo(path).isDir())
        return failedWith(ENOTDIR, path, "create the folder");
    return FileStatus::success();
}

bool isSaveLeftoverName(const QString &entry, const QStringList &fileNames)
{
    for (const QString &name : fileNames) {
        // For "Keyrova.dat" the name has 11 characters and the infix 7, so the suffix starts at 18
        // and the whole entry must be 24 long. The file name is compared without regard to case,
        // the infix exactly.
        const qsizetype suffixStart = name.size() + TemporaryInfix.size();
        if (entry.size() != suffixStart + LeftoverSuffixLength
            || !entry.startsWith(name, Qt::CaseInsensitive)
            || entry.mid(name.size(), TemporaryInfix.size()) != TemporaryInfix)
            continue;
        bool suffixOk = true;
        for (qsizetype i = suffixStart; i < entry.size(); ++i) {
            const QChar c = entry.at(i);
            suffixOk = suffixOk && c.unicode() < 128 && std::strchr(SuffixLetters, c.toLatin1());
        }
        if (suffixOk)
            return true;
    }
    return false;
}

// A save under way uses a name of the same form, so call this only when none is running in the
// folder; with its temporary file gone, that save's rename would fail.
QStringList removeSaveLeftovers(const QString &nativeFolder, const QStringList &fileNames)
{
    QStringList removed;
    if (nativeFolder.isEmpty())
        return removed;
    const QDir folder(nativeFolder);
    const QStringList entries
        = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!isSaveLeftoverName(entry, fileNames))
            continue;
        const QString path = folder.filePath(entry);
        struct stat info { };
        // lstat looks at the entry itself and not at what a link points to. Only regular files
        // owned by the current effective user are removed, even if the name matches.
        if (::lstat(encoded(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        // An entry that cannot be deleted is passed over without an error, so the returned list
        // holds just the paths really removed.
        if (::unlink(encoded(path).constData()) == 0)
            removed << path;
    }
    if (!removed.isEmpty())
        syncFolder(nativeFolder);
    return removed;
}

} // namespace keyrova::platform
