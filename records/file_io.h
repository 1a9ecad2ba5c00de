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

// Reads a whole regular file, within the size limit of its kind (platform/data_file_limits.h,
// by the file's name); 53 when it is missing, 76 when its folder is missing, 75 for anything
// but a regular file or a file over its limit.
[[nodiscard]] FileStatus readAll(const QString &path, QByteArray &bytes);

// Replaces the file with `bytes` through a temporary file and a rename, so that a failure
// (a full disk among them: 61) leaves the old file whole. With keepTail, bytes of the old
// file behind the new content are kept (the file is overwritten from its first byte and
// never shortened).
[[nodiscard]] FileStatus replaceFile(const QString &path, const QByteArray &bytes, bool keepTail);

// Writes `bytes` at a 0-based offset of an existing or new file, in place; a file over the
// size limit of its kind is refused (75) as damaged.
[[nodiscard]] FileStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes);

// Size of a file, 0 when it is missing.
qint64 fileSize(const QString &path);

// Which end of a copy failed.
enum class CopySide { None, Source, Target };

// Copies a file whole: the source is read and the target replaced through replaceFile (a
// temporary file in the target's folder, flushed to disk and renamed over the target), so
// the target is either left as it was or holds the complete copy, whatever happens on the
// way. Source failures as readAll reports them (53 missing, 76 folder missing); a target
// failure is refined by refineWriteFailure.
FileStatus copyFileAtomically(
    const QString &sourcePath, const QString &targetPath, CopySide *failedSide = nullptr);

// The runtime error number of a failed write of `neededBytes` into `folder`, judged from the
// folder as it is now: a read-only medium or a folder without write permission 70, a medium
// without room for the bytes 61, otherwise `reported`.
int refineWriteFailure(const QString &folder, int reported, qint64 neededBytes = 0);

} // namespace keyrova::records::fileio
