/*
 * Wraps the POSIX file calls so that reads take regular files only and saves reach the disk before
 * success is reported. Reads pass through openRegular, which hands back a checked descriptor.
 * Whole-file saves go through prepareReplacement, which builds a synced temporary file beside the
 * target, and a rename then puts it in place; a group save also keeps the old files until the last
 * rename has succeeded. Failures become a FileStatus built from errno, so errno has to be picked
 * up before a cleanup call can change it. The one piece of shared state is the installed test
 * double, which is asked before many of the system calls.
 */
#include "platform/atomic_file.h"

#include "platform/data_file_limits.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keyrova::platform {

// Several errno values share one error number, so the number alone can't tell a read-only disk
// from a missing permission; reasonForErrno keeps that difference for the learner. Values without
// a case, such as ELOOP or EIO, come out as DeviceIo.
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

// A number without a case gives a null string rather than a general text, so a caller that shows
// the result has to expect it to be empty.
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

// Finer than errorNumberForErrno: EACCES and EROFS have the same number but different texts here,
// and ELOOP, which has no number of its own, still gets a clear sentence. A value without a case
// shows the system's message in the local encoding.
QString reasonForErrno(int errnoValue)
{
    switch (errnoValue) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        return errorDescription(error::DiskFull);
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスする権限がありません。");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです。");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case ENOTDIR:
        return QStringLiteral("フォルダのあるべき場所にファイルがあります。");
    case EISDIR:
        return QStringLiteral("ファイルのあるべき場所にフォルダがあります。");
    case ELOOP:
        return QStringLiteral("シンボリックリンクになっています。");
    case EIO:
        return QStringLiteral("ディスクの読み書き中にエラーが起きました。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ほかのプログラムが使用中です。");
    case EEXIST:
        return QStringLiteral("同じ名前のものが既にあります。");
    default:
        return QStringLiteral("システムのエラーです（%1）。")
            .arg(QString::fromLocal8Bit(std::strerror(errnoValue)));
    }
}

QString notARegularFileReason()
{
    return QStringLiteral("通常のファイルではありません（名前付きパイプやデバイスなど）。");
}

QString tooLargeReason(qint64 sizeLimit)
{
    return QStringLiteral(
        "ファイルが大きすぎます（上限 %1 バイト）。壊れたファイルと見なしました。")
        .arg(sizeLimit);
}

QString damagedContentReason()
{
    return QStringLiteral("ファイルの内容が壊れています。");
}

namespace {

// The double is a function-local static, so it is built on first use and does not depend on the
// start-up order of other files. setFileCallDouble assigns through the returned reference.
FileCallDouble &callDouble()
{
    static FileCallDouble installed;
    return installed;
}

// Asks the test double, if any, about a call: 0 to go on, or the errno value to fail with.
int doubled(FileCall call, const QString &path, qint64 &bytes)
{
    const FileCallDouble &installed = callDouble();
    return installed ? installed(call, path, bytes) : 0;
}

// For calls without a byte count. The count given to the double is a throwaway, so lowering it has
// no effect.
int doubled(FileCall call, const QString &path)
{
    qint64 none = 0;
    return doubled(call, path, none);
}

// temporaryName and isSaveLeftoverName both use this length, the infix and the letters below.
// Changing one of them means that leftovers written under the earlier form are no longer
// recognised.
constexpr int LeftoverSuffixLength = 6;
// Marks a temporary file as ours, so a learner's own "Keyrova.dat.backup" is never taken
// for the leftover of an interrupted save.
const QLatin1String TemporaryInfix(".~save-");
const char SuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QByteArray encoded(const QString &path)
{
    return encodeFileName(path);
}

// Takes errno as a value because building the strings may change it. The detail reads "path: step:
// system message", while the last argument carries the sentence meant for the learner.
FileStatus failedWith(int errnoValue, const QString &path, const char *step)
{
    return FileStatus::failure(errorNumberForErrno(errnoValue),
        path + QStringLiteral(": ") + QLatin1String(step) + QStringLiteral(": ")
            + QString::fromLocal8Bit(std::strerror(errnoValue)),
        path, reasonForErrno(errnoValue));
}

// For refusals decided here, where no system call failed and errno therefore says nothing useful.
FileStatus refused(const QString &path, const QString &reason, const char *why)
{
    return FileStatus::failure(
        error::PathFileAccess, path + QStringLiteral(": ") + QLatin1String(why), path, reason);
}

FileStatus unknownFolder()
{
    return FileStatus::failure(error::PathNotFound, QStringLiteral("the folder is not known"));
}

// Writes all bytes, at `offset` or (offset < 0) at the file position; false with errno set.
bool writeAll(int fd, const QByteArray &bytes, qint64 offset, const QString &path)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // The double sees the bytes still to be written and may lower the count to force a short
        // write. With 10 bytes left and the count lowered to 4, 4 are written and the loop comes
        // back for the other 6. The clamp keeps a count from the double inside the buffer.
        qint64 asked = left;
        if (const int fault = doubled(FileCall::Write, path, asked)) {
            errno = fault;
            return false;
        }
        asked = std::clamp<qint64>(asked, 0, left);
        const ssize_t written = offset < 0 ? ::write(fd, data, size_t(asked))
                                           : ::pwrite(fd, data, size_t(asked), offset);
        // A signal that arrives before anything was written is no failure, so the same bytes are
        // tried again.
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write that takes nothing sets no errno and would repeat without end, so it is reported
        // as an I/O error.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
        // pwrite doesn't move the file position, so the offset has to advance by hand after a
        // short write. In the other mode write moves the position itself.
        if (offset >= 0)
            offset += written;
    }
    return true;
}

// A name "<target>.~save-XXXXXX" beside the target.
QString temporaryName(const QString &target)
{
    QRandomGenerator *random = QRandomGenerator::global();
    QString name = target + TemporaryInfix;
    // sizeof counts the closing zero of the array, hence the minus one: 63 bytes leave 62
    // characters, and bounded(62) gives an index from 0 to 61.
    for (int i = 0; i < LeftoverSuffixLength; ++i)
        name += QLatin1Char(SuffixLetters[random->bounded(int(sizeof SuffixLetters - 1))]);
    return name;
}

// A new temporary file "<target>.~save-XXXXXX" beside the target, created with the usual
// permissions (0666 less the umask); -1 with errno set.
int createTemporary(const QString &target, QString &temporaryPath)
{
    // Only a name that is already taken leads to another try with a new name. Any other error,
    // such as a full disk or a missing folder, would come back each time and is returned at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryName(target);
        if (const int fault = doubled(FileCall::Open, name)) {
            errno = fault;
            return -1;
        }
        // O_EXCL makes the open fail if anything, even a symbolic link, already has the name, so
        // an existing file can't be opened and overwritten by accident.
        const int fd
            = ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // errno is saved and set again below, because the string work in between may change it and
        // callers read it when the result is -1.
        const int openErrno = errno;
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
    // A rename is an entry in the folder, so syncing the file alone does not make it last; the
    // folder needs an fsync of its own.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The double is asked with the new name, not the old one. A test that wants to fail a save matches
// the target, while the move aside for a removal shows up under its temporary name.
int renameFile(const QString &from, const QString &to)
{
    if (const int fault = doubled(FileCall::Rename, to)) {
        errno = fault;
        return -1;
    }
    return ::rename(encoded(from).constData(), encoded(to).constData());
}

// Opens a regular file for reading without ever blocking; -1 with `status` set otherwise.
// The path is looked at before the open, so that no device is opened at all, and the open
// descriptor again, so that nothing put in its place meanwhile is read.
int openRegular(const QString &nativePath, FileStatus &status, struct stat &info)
{
    if (nativePath.isEmpty()) {
        status = unknownFolder();
        return -1;
    }
    const QByteArray path = encoded(nativePath);
    // ENOENT can mean a missing file or a missing folder. If the parent folder exists the status
    // is FileNotFound (53); otherwise failedWith turns ENOENT into PathNotFound (76).
    const auto failed = [&](int errnoValue) {
        if (errnoValue == ENOENT && QFileInfo(nativePath).absoluteDir().exists())
            status = FileStatus::failure(error::FileNotFound,
                nativePath + QStringLiteral(": missing"), nativePath, reasonForErrno(ENOENT));
        else
            status = failedWith(errnoValue, nativePath, "open");
        return -1;
    };
    if (::stat(path.constData(), &info) != 0)
        return failed(errno);
    if (S_ISDIR(info.st_mode))
        return failed(EISDIR);
    if (!S_ISREG(info.st_mode)) {
        status = refused(nativePath, notARegularFileReason(), "not a regular file");
        return -1;
    }
    // Asked after the checks on the path, so a double can fail the open of an existing regular
    // file but can't make a missing one appear.
    if (const int fault = doubled(FileCall::Open, nativePath))
        return failed(fault);
    // O_NONBLOCK matters if a pipe took the file's place after the stat: a plain open would wait
    // for a writer. O_NOCTTY keeps a terminal from becoming the controlling terminal of the
    // process.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    // This fills info again from the descriptor, so the size readWholeFile works with belongs to
    // the file that was really opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        status = refused(nativePath, notARegularFileReason(), "not a regular file");
        return -1;
    }
    // A regular file never blocks; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    status = FileStatus::success();
    return fd;
}

// A replacement written to its temporary file and ready to be renamed into place.
struct PreparedReplacement {
    QString target; // the file replaced (a link's target)
    QString temporary; // the new content
    QString kept; // the old content under a temporary name (replaceFilesTogether only)
    // Decides how a change is undone: a file that existed gets its kept content back, a new one is
    // deleted. For a removal it tells whether there is anything to move aside.
    bool existed = false;
    bool removal = false; // the file goes (replaceFilesTogether only)
};

// Where a save of `nativePath` goes: a symbolic link is kept and the file it points to
// replaced.
QString replacementTarget(const QString &nativePath)
{
    // A rename onto the link would replace the link itself. Working on its target also puts the
    // temporary file in the target's folder, and so on the same file system, which rename
    // requires.
    const QFileInfo asGiven(nativePath);
    return asGiven.isSymLink() ? asGiven.symLinkTarget() : nativePath;
}

// Writes the new content of one file to a temporary file beside it, synced and closed.
FileStatus prepareReplacement(
    const QString &nativePath, const QByteArray &bytes, PreparedReplacement &prepared)
{
    if (nativePath.isEmpty())
        return unknownFolder();
    const QString target = replacementTarget(nativePath);
    prepared.target = target;

    struct stat old { };
    // Any failure of stat counts as "no old file" here. If the real cause is a missing folder,
    // creating the temporary file fails with ENOENT, and the caller gets PathNotFound from there.
    const bool existed = ::stat(encoded(target).constData(), &old) == 0;
    prepared.existed = existed;
    if (existed && S_ISDIR(old.st_mode))
        return failedWith(EISDIR, target, "open");
    // A pipe or a device in the file's place (a link to /dev/null, say) is never replaced; the
    // learner is told the name of the data file.
    if (existed && !S_ISREG(old.st_mode))
        return refused(nativePath, notARegularFileReason(), "not a regular file");
    // A file made read-only is not replaced behind its owner's back.
    if (existed && ::access(encoded(target).constData(), W_OK) != 0)
        return failedWith(errno, target, "open for writing");

    QString temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) {
        const int createErrno = errno;
        return failedWith(createErrno, target, "create a temporary file");
    }
    // The shared way out once the temporary file exists: close it if still open, delete it, report
    // the step. errno arrives as an argument, so it is read before close and unlink can change it.
    const auto abandon = [&](int errnoValue, const char *step, bool open) {
        if (open)
            ::close(fd);
        ::unlink(encoded(temporary).constData());
        return failedWith(errnoValue, target, step);
    };
    // The mode given to open is cut by the umask, so the old permissions are set explicitly on the
    // descriptor.
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0)
        return abandon(errno, "keep the permissions", true);
    if (!writeAll(fd, bytes, -1, target))
        return abandon(errno, "write", true);
    if (const int fault = doubled(FileCall::Sync, target))
        return abandon(fault, "sync", true);
    // The sync has to come before the caller's rename. Otherwise a power cut could leave the new
    // name in place with content that never reached the disk.
    if (::fsync(fd) != 0)
        return abandon(errno, "sync", true);
    if (const int fault = doubled(FileCall::Close, target))
        return abandon(fault, "close", true);
    // close can still report a delayed write error, so its result counts. The descriptor must not
    // be closed a second time, hence the false.
    if (::close(fd) != 0)
        return abandon(errno, "close", false);
    // Set only on success. After a failure the field stays empty and the caller has no temporary
    // file of this step to clean up.
    prepared.temporary = temporary;
    return FileStatus::success();
}

// Keeps the old content of a prepared file under a second temporary name: a hard link where
// the file system has them, a synced copy elsewhere.
FileStatus keepOldFile(PreparedReplacement &prepared)
{
    // A new file has no old content to keep; undoing it means deleting it.
    if (!prepared.existed)
        return FileStatus::success();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryName(prepared.target);
        if (const int fault = doubled(FileCall::Link, name))
            return failedWith(fault, prepared.target, "keep the old file");
        // The link gives the old content a second name without copying it. When the target is
        // later replaced by a rename, this name still leads to the old content.
        if (::link(encoded(prepared.target).constData(), encoded(name).constData()) == 0) {
            prepared.kept = name;
            return FileStatus::success();
        }
        if (errno == EEXIST)
            continue;
        // No hard links here: a copy of the bytes.
        QByteArray old;
        const FileStatus read = readWholeFile(
            prepared.target, old, limits::forDataFile(QFileInfo(prepared.target).fileName()));
        if (!read.ok())
            return read;
        // prepareReplacement is used here only to write: it puts the old bytes into a synced
        // temporary file with the same permissions, and no rename follows. That temporary file
        // becomes the kept one.
        PreparedReplacement copy;
        const FileStatus written = prepareReplacement(prepared.target, old, copy);
        if (!written.ok())
            return written;
        prepared.kept = copy.temporary;
        return FileStatus::success();
    }
    return failedWith(EEXIST, prepared.target, "keep the old file");
}

void removeTemporary(const QString &path)
{
    if (!path.isEmpty())
        ::unlink(encoded(path).constData());
}

// A file to remove with the others: the path itself (a link, not what it points to); a
// missing file needs nothing, a folder in its place is refused.
FileStatus prepareRemoval(const QString &nativePath, PreparedReplacement &prepared)
{
    if (nativePath.isEmpty())
        return unknownFolder();
    prepared.target = nativePath;
    prepared.removal = true;
    struct stat old { };
    // lstat looks at the link itself, so a link whose target is gone still counts as existing and
    // can be removed.
    if (::lstat(encoded(nativePath).constData(), &old) != 0) {
        if (errno == ENOENT)
            return FileStatus::success();
        return failedWith(errno, nativePath, "look at");
    }
    if (S_ISDIR(old.st_mode))
        return failedWith(EISDIR, nativePath, "remove");
    prepared.existed = true;
    return FileStatus::success();
}

} // namespace

FileStatus readWholeFile(const QString &nativePath, QByteArray &bytes, qint64 sizeLimit)
{
    bytes.clear();
    FileStatus status;
    struct stat info { };
    const int fd = openRegular(nativePath, status, info);
    if (fd < 0)
        return status;
    const auto tooLarge = [&] {
        ::close(fd);
        bytes.clear();
        return refused(nativePath, tooLargeReason(sizeLimit), "larger than its limit");
    };
    // Refuses by the reported size before reading. The check in the loop covers growth after this
    // point. A file of exactly sizeLimit bytes is accepted; one byte more is refused.
    if (info.st_size > sizeLimit)
        return tooLarge();
    bytes.reserve(qsizetype(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        // The count is there only because the double takes one. The read below uses the full
        // buffer, so a double can fail a read but not shorten it.
        qint64 asked = qint64(sizeof buffer);
        if (const int fault = doubled(FileCall::Read, nativePath, asked)) {
            ::close(fd);
            bytes.clear();
            return failedWith(fault, nativePath, "read");
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int readErrno = errno;
            ::close(fd);
            bytes.clear();
            return failedWith(readErrno, nativePath, "read");
        }
        if (got == 0)
            break;
        // A file that grows while it is read (or one whose size the system does not know).
        if (bytes.size() + got > sizeLimit)
            return tooLarge();
        bytes.append(buffer, got);
    }
    ::close(fd);
    return FileStatus::success();
}

FileStatus openFileForReading(const QString &nativePath, QFile &file)
{
    FileStatus status;
    struct stat info { };
    const int fd = openRegular(nativePath, status, info);
    if (fd < 0)
        return status;
    // With AutoCloseHandle the QFile owns the descriptor after a successful open and closes it. If
    // the open fails, the descriptor is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileStatus::failure(error::PathFileAccess,
            nativePath + QStringLiteral(": ") + file.errorString(), nativePath,
            reasonForErrno(EIO));
    }
    return FileStatus::success();
}

bool isRegularFile(const QString &nativePath)
{
    struct stat info { };
    return !nativePath.isEmpty() && ::stat(encoded(nativePath).constData(), &info) == 0
        && S_ISREG(info.st_mode);
}

bool isFolder(const QString &nativePath)
{
    struct stat info { };
    return !nativePath.isEmpty() && ::stat(encoded(nativePath).constData(), &info) == 0
        && S_ISDIR(info.st_mode);
}

FileStatus replaceFileAtomically(const QString &nativePath, const QByteArray &bytes)
{
    PreparedReplacement prepared;
    const FileStatus status = prepareReplacement(nativePath, bytes, prepared);
    if (!status.ok())
        return status;
    if (renameFile(prepared.temporary, prepared.target) != 0) {
        // Saved before removeTemporary, whose unlink may overwrite errno.
        const int renameErrno = errno;
        removeTemporary(prepared.temporary);
        return failedWith(renameErrno, prepared.target, "rename");
    }
    syncFolder(QFileInfo(prepared.target).absolutePath());
    return FileStatus::success();
}

FileStatus replaceFilesTogether(const std::vector<FileReplacement> &files)
{
    // One entry per file, in the same order. The entries start with empty names, which
    // removeTemporary skips, so removeAll can run at any point, even when only some of them have
    // been prepared.
    std::vector<PreparedReplacement> prepared(files.size());
    const auto removeAll = [&] {
        for (const PreparedReplacement &file : prepared) {
            removeTemporary(file.temporary);
            removeTemporary(file.kept);
        }
    };
    // First phase: every step that needs disk space or may meet a refusal is done here, while the
    // files themselves are still untouched.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].remove) {
            // Nothing is written for a removal: the file is renamed aside with the others.
            const FileStatus status = prepareRemoval(files[i].nativePath, prepared[i]);
            if (!status.ok()) {
                removeAll();
                return status;
            }
            continue;
        }
        FileStatus status = prepareReplacement(files[i].nativePath, files[i].bytes, prepared[i]);
        if (status.ok())
            status = keepOldFile(prepared[i]);
        if (!status.ok()) {
            removeAll();
            return status;
        }
    }
    // Second phase: only renames are left. From the first one on, a failure has to be undone for
    // the entries before it.
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        if (prepared[i].removal && !prepared[i].existed)
            continue; // already gone
        if (prepared[i].removal) {
            // A removal is a rename at first, so it can be undone in the same way as a
            // replacement. The file is deleted only after all the renames have succeeded.
            const QString aside = temporaryName(prepared[i].target);
            if (renameFile(prepared[i].target, aside) == 0) {
                prepared[i].kept = aside;
                continue;
            }
        } else if (renameFile(prepared[i].temporary, prepared[i].target) == 0) {
            // The temporary name is gone after the rename; clearing it keeps removeAll from trying
            // to delete it.
            prepared[i].temporary.clear();
            continue;
        }
        FileStatus failed = failedWith(errno, prepared[i].target, "rename");
        // Every file already replaced gets its old content back (or, new, goes again).
        for (std::size_t j = i; j-- > 0;) {
            if (prepared[j].removal && !prepared[j].existed)
                continue;
            // Calls rename and unlink directly instead of renameFile, so the double that made the
            // forward rename fail is not asked again while undoing.
            const bool back = prepared[j].existed
                ? ::rename(encoded(prepared[j].kept).constData(),
                      encoded(prepared[j].target).constData())
                    == 0
                : ::unlink(encoded(prepared[j].target).constData()) == 0;
            if (back)
                prepared[j].kept.clear();
            else
                failed.detail += QStringLiteral("; could not put back ") + prepared[j].target;
        }
        removeAll();
        return failed;
    }
    // Each folder is synced once, however many of the files lie in it.
    QStringList folders;
    for (PreparedReplacement &file : prepared) {
        // The change is complete at this point, so the old contents can go. For a removal, this is
        // where the file is really deleted.
        removeTemporary(file.kept);
        const QString folder = QFileInfo(file.target).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : folders)
        syncFolder(folder);
    return FileStatus::success();
}

FileStatus writeFileAt(const QString &nativePath, qint64 offset, const QByteArray &bytes)
{
    if (nativePath.isEmpty())
        return unknownFolder();
    // A pipe or a device in the file's place is refused before it is opened (an open for
    // writing would wait for a reader of a pipe).
    struct stat before { };
    if (::stat(encoded(nativePath).constData(), &before) == 0 && !S_ISREG(before.st_mode))
        return S_ISDIR(before.st_mode)
            ? failedWith(EISDIR, nativePath, "open")
            : refused(nativePath, notARegularFileReason(), "not a regular file");
    if (const int fault = doubled(FileCall::Open, nativePath))
        return failedWith(fault, nativePath, "open");
    const int fd = ::open(encoded(nativePath).constData(),
        O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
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
    // Taken before anything is written, since it is the length a failed write is cut back to. A
    // file just created has length 0.
    const off_t oldSize = info.st_size;
    // Cuts only when the write would reach past the old end. With an old size of 100, 20 bytes at
    // offset 100 that stop after 8 leave 108 bytes, cut back to 100. The same 20 bytes at offset
    // 40 end at 60, so the length stays, and bytes already overwritten are not restored.
    const auto fail = [&](int errnoValue, const char *step) {
        // A record cut short by a full disk must not stay behind the old end.
        if (offset + bytes.size() > oldSize)
            (void)::ftruncate(fd, std::max<off_t>(oldSize, 0));
        ::close(fd);
        return failedWith(errnoValue, nativePath, step);
    };
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refused(nativePath, notARegularFileReason(), "not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!writeAll(fd, bytes, offset, nativePath))
        return fail(errno, "write");
    if (const int fault = doubled(FileCall::Sync, nativePath))
        return fail(fault, "sync");
    if (::fsync(fd) != 0)
        return fail(errno, "sync");
    // The descriptor can't be used after close, so the cut in fail is no longer possible here.
    if (::close(fd) != 0)
        return failedWith(errno, nativePath, "close");
    return FileStatus::success();
}

FileStatus removeFile(const QString &nativePath)
{
    if (nativePath.isEmpty())
        return unknownFolder();
    if (const int fault = doubled(FileCall::Remove, nativePath))
        return failedWith(fault, nativePath, "remove");
    if (::unlink(encoded(nativePath).constData()) != 0 && errno != ENOENT)
        return failedWith(errno, nativePath, "remove");
    syncFolder(QFileInfo(nativePath).absolutePath());
    return FileStatus::success();
}

FileStatus checkFolderWritable(const QString &nativeFolder)
{
    if (nativeFolder.isEmpty())
        return unknownFolder();
    // The nearest folder that exists: where the missing ones would be created.
    QString folder = QDir::cleanPath(QFileInfo(nativeFolder).absoluteFilePath());
    // Climbs until something exists: for /a/b/c with only /a present it stops at /a. The root is
    // its own parent, which ends the loop in any case.
    while (!QFileInfo(folder).exists()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    // What exists may be a file, in which no folder could be created.
    if (!QFileInfo(folder).isDir())
        return failedWith(ENOTDIR, folder, "write into the folder");
    QString probe;
    // The probe takes its name from a data file, so one left behind by a kill has the form
    // isSaveLeftoverName accepts for "Keyrova.dat".
    const int fd = createTemporary(folder + QStringLiteral("/Keyrova.dat"), probe);
    if (fd < 0)
        return failedWith(errno, folder, "write into the folder");
    // Deletes the probe on success and failure alike. The error comes in as a value, so the unlink
    // can't change what is reported.
    const auto done = [&](int errnoValue) {
        ::unlink(encoded(probe).constData());
        return errnoValue == 0 ? FileStatus::success()
                               : failedWith(errnoValue, folder, "write into the folder");
    };
    // A byte is written and synced, so a full disk shows now rather than at the first save.
    if (!writeAll(fd, QByteArray(1, '\0'), -1, folder) || ::fsync(fd) != 0) {
        const int writeErrno = errno;
        ::close(fd);
        return done(writeErrno);
    }
    return done(::close(fd) == 0 ? 0 : errno);
}

FileStatus makeFolder(const QString &nativePath, bool withParents)
{
    if (nativePath.isEmpty())
        return unknownFolder();
    const QString path = QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return FileStatus::success();
    if (withParents) {
        // The recursion creates the topmost missing folder first and ends at the first parent that
        // already exists.
        const QString parent = QFileInfo(path).absolutePath();
        if (parent != path) {
            const FileStatus status = makeFolder(parent, true);
            if (!status.ok())
                return status;
        }
    }
    if (const int fault = doubled(FileCall::MakeFolder, path))
        return failedWith(fault, path, "create the folder");
    // EEXIST is let through because another process may have created the folder since the check
    // above. It may also mean a file of that name, so the next check makes sure it is a folder.
    if (::mkdir(encoded(path).constData(), 0777) != 0 && errno != EEXIST)
        return failedWith(errno, path, "create the folder");
    if (!QFileInfo(path).isDir())
        return failedWith(ENOTDIR, path, "create the folder");
    return FileStatus::success();
}

bool isSaveLeftoverName(const QString &entry, const QStringList &fileNames)
{
    for (const QString &name : fileNames) {
        const qsizetype suffixStart = name.size() + TemporaryInfix.size();
        // The exact length is compared first, so the positions used below lie inside the entry.
        // For "Max.dat" it is 7 + 7 + 6 = 20 characters. Only the file name ignores case; the
        // infix has to match exactly.
        if (entry.size() != suffixStart + LeftoverSuffixLength
            || !entry.startsWith(name, Qt::CaseInsensitive)
            || entry.mid(name.size(), TemporaryInfix.size()) != TemporaryInfix)
            continue;
        bool suffixOk = true;
        for (qsizetype i = suffixStart; i < entry.size(); ++i) {
            const QChar c = entry.at(i);
            // The test for below 128 has to come before strchr: toLatin1 gives 0 for a character
            // outside Latin-1, and strchr would find that 0 at the end of SuffixLetters.
            suffixOk = suffixOk && c.unicode() < 128 && std::strchr(SuffixLetters, c.toLatin1());
        }
        if (suffixOk)
            return true;
    }
    return false;
}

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
        // The listing also contains links to files, so lstat is used to see the link itself and
        // leave it alone. Files of other users stay too, even where the folder's permissions would
        // allow deleting them.
        if (::lstat(encoded(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        // A file that can't be deleted is left out of the result and does not stop the others.
        if (::unlink(encoded(path).constData()) == 0)
            removed << path;
    }
    if (!removed.isEmpty())
        syncFolder(nativeFolder);
    return removed;
}

void setFileCallDouble(FileCallDouble installed)
{
    callDouble() = std::move(installed);
}

} // namespace keyrova::platform
