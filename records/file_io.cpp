#include "records/file_io.h"

#include "platform/winpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace keyrova::records::fileio {
namespace {

// The error number for a file that could not be opened.
int openErrorNumber(const QString &path, bool mustExist)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return error::PathNotFound;
    if (mustExist && !info.exists())
        return error::FileNotFound;
    return error::PathFileAccess;
}

// The error number for a failed write: a full disk or any other device failure.
int writeErrorNumber(const QFileDevice &file)
{
    const QString diskFull = QString::fromLocal8Bit(std::strerror(ENOSPC));
    return file.errorString().contains(diskFull) ? error::DiskFull : error::DeviceIo;
}

FileStatus failed(int number, const QString &path, const QString &why)
{
    return FileStatus::failure(number, path + QStringLiteral(": ") + why);
}

FileStatus unresolvedFolder()
{
    return FileStatus::failure(error::PathNotFound, QStringLiteral("the data folder is not known"));
}

} // namespace

QString nativeFolder(const QString &windowsFolder)
{
    // An unresolved folder ("", "NoFound") must not turn into the root or the working folder.
    if (!windowsFolder.startsWith(QLatin1Char('\\')))
        return QString();
    return platform::toNativePath(windowsFolder);
}

QString nativeFile(const QString &windowsFolder, const QString &name)
{
    if (nativeFolder(windowsFolder).isEmpty())
        return QString();
    return platform::toNativePath(platform::joinWindowsPath(windowsFolder, name));
}

FileStatus readAll(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    if (path.isEmpty())
        return unresolvedFolder();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return failed(openErrorNumber(path, true), path, file.errorString());
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(error::DeviceIo, path, file.errorString());
    return FileStatus::success();
}

FileStatus replaceFile(const QString &path, const QByteArray &bytes, bool keepTail)
{
    if (path.isEmpty())
        return unresolvedFolder();
    const QFileInfo info(path);
    if (info.exists() && (info.isDir() || !info.isWritable()))
        return failed(error::PathFileAccess, path, QStringLiteral("not writable"));

    QByteArray content = bytes;
    if (keepTail && info.exists()) {
        QByteArray old;
        const FileStatus status = readAll(path, old);
        if (!status.ok())
            return status;
        if (old.size() > content.size())
            content.append(old.mid(content.size()));
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(openErrorNumber(path, false), path, file.errorString());
    if (file.write(content) != content.size()) {
        const int number = writeErrorNumber(file);
        file.cancelWriting();
        return failed(number, path, file.errorString());
    }
    if (!file.commit())
        return failed(writeErrorNumber(file), path, file.errorString());
    return FileStatus::success();
}

FileStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    if (path.isEmpty())
        return unresolvedFolder();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadWrite))
        return failed(openErrorNumber(path, false), path, file.errorString());
    if (!file.seek(offset) || file.write(bytes) != bytes.size() || !file.flush())
        return failed(writeErrorNumber(file), path, file.errorString());
    return FileStatus::success();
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
        written.errorNumber = refineWriteFailure(
            QFileInfo(targetPath).absolutePath(), written.errorNumber, bytes.size());
        return fail(CopySide::Target, written);
    }
    return fail(CopySide::None, written);
}

int refineWriteFailure(const QString &folder, int reported, qint64 neededBytes)
{
    const QByteArray native = QFile::encodeName(folder);
    if (access(native.constData(), W_OK) != 0
        && (errno == EROFS || errno == EACCES || errno == EPERM))
        return error::PermissionDenied;
    struct statvfs volume {};
    // The temporary file of the failed write is gone again, so the room is measured.
    if (statvfs(native.constData(), &volume) == 0
        && qint64(volume.f_bavail) * qint64(volume.f_frsize) <= neededBytes)
        return error::DiskFull;
    return reported;
}

} // namespace keyrova::records::fileio
