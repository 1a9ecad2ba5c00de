#pragma once
// The records of a one-user login (the history Strok.dat, the best records Max.dat and the
// weak-key figures KeyFigures<member>.txt) live in the records folder under the data home
// (platform::recordsFolder); earlier versions kept them beside the settings in the login's
// settings folder under the configuration home. Every start moves the record files it finds in
// the settings folder into the records folder, so the move happens once after an update, and
// again for whatever an earlier version of the program wrote there later.
//
// A file the records folder lacks is copied there byte for byte. A file both folders hold is
// combined, so that nothing of either is lost and nothing counts twice, and the records
// folder's data are never replaced by older ones:
//   Strok.dat   the records folder's history, with the old file's trials it does not hold yet
//               (whole 21-byte records, counted) merged in by date;
//   Max.dat     for each member and course the faster record (the records folder's when both
//               are as fast), the old file's other courses added;
//   KeyFigures  an old file that is the same, or an earlier state of the new one (no figure
//               larger), adds nothing; one written after the new one (an earlier version went
//               on counting there after the move) is added key by key; any other (written
//               before the new one yet not an earlier state of it, or not readable as figures)
//               is kept beside the new one as "<name>.older", which the program never reads.
// Only then is the old file removed.
//
// Every write replaces its file whole (platform::replaceFileAtomically) and the old file is
// removed last, so a kill or a failure at any moment leaves the old file where it was or the
// file moved; the next start finishes the move, and combining a file with what it was combined
// into already adds nothing. All paths here are native paths.
#include "records/file_status.h"
#include "records/settings_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace keyrova::records {

// Shown before the number, the file and the reason when the move fails; the start then ends,
// with the files that were not moved where they were.
inline const QString MoveRecordsFailedText
    = QStringLiteral("練習の記録（Strok.dat、Max.dat、苦手キーの記録）を記録用のフォルダへ"
                     "移せませんでした。移せなかったファイルは元のフォルダに残っています。");

// The file calls the move makes, one interface so that tests can fail or stop it at any call.
class RecordFileCalls {
public:
    virtual ~RecordFileCalls() = default;
    // The names of the files of a folder (none when it does not exist).
    virtual QStringList fileNames(const QString &folder) = 0;
    // The whole file (53 when missing) and when it was last written (nanoseconds since the
    // epoch).
    virtual FileStatus read(const QString &path, QByteArray &bytes, qint64 &modified) = 0;
    virtual FileStatus makeFolder(const QString &folder) = 0;
    // Replaces or creates the file whole.
    virtual FileStatus replace(const QString &path, const QByteArray &bytes) = 0;
    virtual FileStatus remove(const QString &path) = 0;
};

// The calls on the disk: the platform's reader and atomic writer (platform/atomic_file.h).
RecordFileCalls &diskRecordFileCalls();

// The canonical name ("Strok.dat", "KeyFigures2.txt") of a record file a settings folder may
// hold (names compared without regard to case); "" for any other name.
QString recordFileName(const QString &fileName);

// Moves the record files of `settingsFolder` into `recordsFolder` (created when missing) as
// described above. Returns the first failure, with MoveRecordsFailedText, the file and the
// reason; the files not moved by then stay where they were.
FileStatus moveRecordFiles(
    const QString &settingsFolder, const QString &recordsFolder, RecordFileCalls &calls);

// The start-up's move for the data folders: from UserDataFolder into RecordsFolder. The
// records folder is created by its exact name on the NT family even when there is nothing to
// move (its name differs from the installed data folder's "Keyrova" only in case, and must not
// be taken for it); a failure to create it is left to the first save to report.
FileStatus moveRecordsIntoRecordsFolder(
    const DataFolders &folders, RecordFileCalls &calls = diskRecordFileCalls());

} // namespace keyrova::records
