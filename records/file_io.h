#pragma once
// File access shared by the data-file operations: the native paths of the stored
// Windows-style folders, and the platform's reads and writes (platform/atomic_file.h):
// whole-file reads, crash-safe replacement through a temporary file in the same folder, and
// in-place record writes. All paths here are native paths.
#include "records/file_status.h"

#include <QByteArray>
#include <QString>

namespace keyrova::records::fileio {

// A folder, converted to the native path (names match without regard to case). A folder that
// is not an absolute path ("", "NoFound") gives "", which every function here reports as 76.
QString nativeFolder(const QString &windowsFolder);
// "\folder" + "\name", converted likewise ("" for an unresolved folder).
QString nativeFile(const QString &windowsFolder, const QString &name);

// Reads a whole file; 53 when it is missing, 76 when its folder is missing.
[[nodiscard]] FileStatus readAll(const QString &path, QByteArray &bytes);

// Replaces the file with `bytes` through a temporary file and a rename, so that a failure
// (a full disk among them: 61) leaves the old file whole. With keepTail, bytes of the old
// file behind the new content are kept (the file is overwritten from its first byte and
// never shortened).
[[nodiscard]] FileStatus replaceFile(const QString &path, const QByteArray &bytes, bool keepTail);

// Writes `bytes` at a 0-based offset of an existing or new file, in place.
[[nodiscard]] FileStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes);

// Size of a file, 0 when it is missing.
qint64 fileSize(const QString &path);

} // namespace keyrova::records::fileio
