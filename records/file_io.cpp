#include "records/file_io.h"

#include "platform/atomic_file.h"
#include "platform/winpath.h"

#include <QFileInfo>

namespace keyrova::records::fileio {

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
    return platform::readWholeFile(path, bytes);
}

FileStatus replaceFile(const QString &path, const QByteArray &bytes, bool keepTail)
{
    QByteArray content = bytes;
    if (keepTail && QFileInfo(path).isFile()) {
        QByteArray old;
        const FileStatus status = readAll(path, old);
        if (!status.ok())
            return status;
        if (old.size() > content.size())
            content.append(old.mid(content.size()));
    }
    return platform::replaceFileAtomically(path, content);
}

FileStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    return platform::writeFileAt(path, offset, bytes);
}

qint64 fileSize(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

} // namespace keyrova::records::fileio
