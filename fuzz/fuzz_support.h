#pragma once
// Shared by the fuzz targets: the input as bytes, and a scratch folder for the readers that
// take a path. The folder lives as long as the fuzzing process.
#include "platform/winpath.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace keyrova::fuzz {

inline QByteArray inputBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline const QString &scratchFolder()
{
    static const QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// The scratch folder as the program's Windows-style paths name it.
inline QString scratchWindowsFolder()
{
    return platform::toWindowsPath(scratchFolder());
}

// Writes `bytes` as `name` in the scratch folder (replacing it) and returns the native path.
inline QString writeScratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchFolder() + u'/' + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

} // namespace keyrova::fuzz
