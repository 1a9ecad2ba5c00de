#pragma once
// The one way the program reads and writes its files. Paths here are native paths, held as
// platform/file_names.h decodes them, so a name that is not UTF-8 is opened by its own bytes.
//
// Every read opens the file without blocking and takes only a regular file: a named pipe, a
// device, a socket or a folder in the place of a file is refused (75, "not a regular file")
// before anything is read from it, so no read can wait for ever or read without end. A
// symbolic link is followed: learners link their own files into place, and the writer keeps
// links too; what counts is the file the link leads to, checked on the open descriptor. A
// whole-file read has a size limit (platform/data_file_limits.h); a larger file is refused
// as damaged.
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
#include <functional>
#include <vector>

class QFile;

namespace keyrova::platform {

// Reads a whole regular file of at most sizeLimit bytes: 53 when it is missing, 76 when its
// folder is missing, 75 for anything that is not a regular file, a file larger than the
// limit, or a file that may not be read. Every failure names the path and the reason.
[[nodiscard]] FileStatus readWholeFile(
    const QString &nativePath, QByteArray &bytes, qint64 sizeLimit);

// Opens a regular file for reading by the same rule, for the readers that take only what
// they need of a file of any size (the practice texts and their preview) and for the record
// pages of the progress graph. The file is open in `file` on success.
[[nodiscard]] FileStatus openFileForReading(const QString &nativePath, QFile &file);

// A regular file (or a link to one) is at the path; a folder (or a link to one) is.
bool isRegularFile(const QString &nativePath);
bool isFolder(const QString &nativePath);

// Replaces (or creates) the file with `bytes` as described above. A symbolic link is kept and
// the file it points to is replaced; an existing file keeps its permissions, and one that may
// not be written is refused (75). "" (an unknown folder) gives 76.
[[nodiscard]] FileStatus replaceFileAtomically(const QString &nativePath, const QByteArray &bytes);

// Replaces several files as one change. Every new content is first written to a temporary
// file beside its file, and each old file is kept under a second temporary name; only when all
// of that succeeded are the new files renamed into place, and a failure of any rename puts
// every file already replaced back. On failure every file is as it was and no temporary file
// stays. (A kill in the middle of the renames leaves temporary files that
// removeSaveLeftovers takes away.)
// A replacement with `remove` set takes the file away instead (a missing file is left missing);
// a failure puts it back with the others.
struct FileReplacement {
    QString nativePath;
    QByteArray bytes;
    bool remove = false;
};
[[nodiscard]] FileStatus replaceFilesTogether(const std::vector<FileReplacement> &files);

// Writes `bytes` at a 0-based offset of an existing or new file, in place, and syncs it.
[[nodiscard]] FileStatus writeFileAt(
    const QString &nativePath, qint64 offset, const QByteArray &bytes);

// Removes a file (a link itself, not what it points to) and syncs its folder, so that the
// removal lasts. A missing file is success.
[[nodiscard]] FileStatus removeFile(const QString &nativePath);

// Can files be written into the folder? Writes, syncs and removes a small temporary file
// there (of the kind removeSaveLeftovers takes away). A folder that does not exist yet is
// judged by the nearest folder above it that does, where it would be created; nothing is
// created. The failure names the folder and the reason (no permission, read-only, full).
[[nodiscard]] FileStatus checkFolderWritable(const QString &nativeFolder);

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

// --- For tests: a double of the file-system calls ------------------------------------------

// The calls of the reader and the writer that a test may make fail.
enum class FileCall { Open, Read, Write, Sync, Close, Rename, Link, MakeFolder, Remove };
// Asked before each call with the path it concerns: returns 0 to let the call run, or an
// errno value to make it fail with; for a write it may lower `bytes`, making the write short.
using FileCallDouble = std::function<int(FileCall call, const QString &path, qint64 &bytes)>;
// Installs a double for the calls of this process (an empty function removes it). Tests
// only; the program never installs one.
void setFileCallDouble(FileCallDouble callDouble);

} // namespace keyrova::platform
