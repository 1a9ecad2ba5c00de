#pragma once
// The one way the program writes its files. Paths here are native paths.
//
// A whole-file save writes a temporary file "<name>.~save-XXXXXX" in the file's own folder with
// plain unbuffered writes, checks every write, syncs it to the disk and renames it over the
// file only when all of that succeeded; on any failure the temporary file is removed and the
// old file stays as it was. A full disk or quota (ENOSPC, EDQUOT) is error 61.
// Record files (Strok.dat, Max.dat) are written in place at an offset; a failed write that
// grew the file is cut back to the old length.
// A save interrupted before its rename (the program killed, the machine off) leaves its
// temporary file behind; removeSaveLeftovers takes such files away at the next start.
#include "platform/file_status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace keyrova::platform {

// Reads a whole file: 53 when it is missing, 76 when its folder is missing, 75 for a folder
// or a file that may not be read.
[[nodiscard]] FileStatus readWholeFile(const QString &nativePath, QByteArray &bytes);

// Replaces (or creates) the file with `bytes` as described above. A symbolic link is kept and
// the file it points to is replaced; an existing file keeps its permissions, and one that may
// not be written is refused (75). "" (an unknown folder) gives 76.
[[nodiscard]] FileStatus replaceFileAtomically(const QString &nativePath, const QByteArray &bytes);

// Writes `bytes` at a 0-based offset of an existing or new file, in place, and syncs it.
[[nodiscard]] FileStatus writeFileAt(
    const QString &nativePath, qint64 offset, const QByteArray &bytes);

// Creates a folder (with its missing parents when `withParents`); an existing folder is
// success. Failures carry their error number (a full disk 61, a missing parent 76).
[[nodiscard]] FileStatus makeFolder(const QString &nativePath, bool withParents);

// Is `entry` the temporary file of a whole-file save of one of `fileNames` ("<name>." and six
// letters or digits; names compared without regard to case)?
bool isSaveLeftoverName(const QString &entry, const QStringList &fileNames);

// Removes the leftovers of interrupted saves of `fileNames` in a folder: regular files (no
// links, no folders) of this user whose names isSaveLeftoverName accepts. The caller must
// hold the single-running-copy lock, so that no save of another copy is under way.
// Returns the paths removed.
QStringList removeSaveLeftovers(const QString &nativeFolder, const QStringList &fileNames);

} // namespace keyrova::platform
