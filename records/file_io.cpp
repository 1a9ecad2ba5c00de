/*
 * Turns stored Windows-style folders into native paths and reads, replaces, patches and copies
 * data files through the platform's file functions. Failures come back as a FileStatus, and an
 * unresolved folder becomes an empty path that the callers can pass on. The size limit of a file
 * follows from its name. A copy is a readAll followed by a replaceFile, with the error number of a
 * failed write then judged anew from the state of the target folder.
 */
#include "records/file_io.h"

#include "platform/atomic_file.h"
#include "platform/data_file_limits.h"
#include "platform/file_names.h"
#include "platform/winpath.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace keyrova::records::fileio {

QString nativeFolder(const QString &windowsFolder)
{
    // An unresolved folder ("", "NoFound") must not turn into the root or the working folder.
    if (!windowsFolder.startsWith(QLatin1Char('\\')))
        return QString();
    return platform::toNativePath(windowsFolder);
}

// Only swaps the separators: "\Data\User" becomes "/Data/User" in exactly the given spelling,
// without the conversion that nativeFolder leaves to toNativePath.
QString exactNativeFolder(const QString &windowsFolder)
{
    if (!windowsFolder.startsWith(QLatin1Char('\\')))
        return QString();
    return QString(windowsFolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString nativeFile(const QString &windowsFolder, const QString &name)
{
    if (nativeFolder(windowsFolder).isEmpty())
        return QString();
    return platform::toNativePath(platform::joinWindowsPath(windowsFolder, name));
}

FileStatus readAll(const QString &path, QByteArray &bytes)
{
    return platform::readWholeFile(
        path, bytes, platform::limits::forDataFile(QFileInfo(path).fileName()));
}

FileStatus replaceFile(const QString &path, const QByteArray &bytes, bool keepTail)
{
    QByteArray content = bytes;
    // A missing file has no tail to keep and is simply created. One that exists but cannot be read
    // ends the call before anything is written, since its tail would be lost.
    if (keepTail && QFileInfo(path).isFile()) {
        QByteArray old;
        const FileStatus status = readAll(path, old);
        if (!status.ok())
            return status;
        // With 10 old bytes and 6 new ones, old bytes 6 to 9 are appended and the file keeps its
        // length of 10.
        if (old.size() > content.size())
            content.append(old.mid(content.size()));
    }
    return platform::replaceFileAtomically(path, content);
}

FileStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    // A record file far over its limit is damaged: it is not made larger still.
    const qint64 limit = platform::limits::forDataFile(QFileInfo(path).fileName());
    if (!path.isEmpty() && QFileInfo(path).size() > limit)
        return FileStatus::failure(error::PathFileAccess,
            path + QStringLiteral(": larger than its limit"), path, tooLargeReason(limit));
    return platform::writeFileAt(path, offset, bytes);
}

qint64 fileSize(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

FileStatus copyFileAtomically(
    const QString &sourcePath, const QString &targetPath, CopySide *failedSide)
{
    // Also used for success, with None, so a given failedSide is set on every way out.
    auto fail = [failedSide](CopySide side, FileStatus status) {
        if (failedSide)
            *failedSide = side;
        return status;
    };
    QByteArray bytes;
    const FileStatus read = readAll(sourcePath, bytes);
    if (!read.ok())
        return fail(CopySide::Source, read);
    FileStatus written = replaceFile(targetPath, bytes, false);
    if (!written.ok()) {
        // Only the number is replaced; the rest of the status stays as the failed write reported
        // it.
        written.errorNumber = refineWriteFailure(
            QFileInfo(targetPath).absolutePath(), written.errorNumber, bytes.size());
        return fail(CopySide::Target, written);
    }
    return fail(CopySide::None, written);
}

int refineWriteFailure(const QString &folder, int reported, qint64 neededBytes)
{
    const QByteArray native = platform::encodeFileName(folder);
    // errno is read directly after access(), before another call can change it. Other causes, such
    // as a missing folder, fall through to the tests below.
    if (access(native.constData(), W_OK) != 0
        && (errno == EROFS || errno == EACCES || errno == EPERM))
        return error::PermissionDenied;
    struct statvfs volume { };
    // The temporary file of the failed write is gone again, so the room is measured.
    if (statvfs(native.constData(), &volume) == 0
        && qint64(volume.f_bavail) * qint64(volume.f_frsize) <= neededBytes)
        return error::DiskFull;
    return reported;
}

} // namespace keyrova::records::fileio
