#pragma once
// What the file dialog lists: the volumes a practice file can come from (the home folder and
// mounted removable media), the subfolders of a folder and its files matching a pattern.
// Plain functions over native paths, safe to run off the GUI thread.
#include <QString>
#include <QStringList>

namespace keyrova::courses {

// The four file patterns of the dialog, in list order.
const QStringList &filePatterns();
// "*.htm;*.html" -> {"*.htm", "*.html"}
QStringList patternFilters(const QString &pattern);

struct Volume {
    QString label; // as listed: "ホーム (/home/ann)", "USB (/media/ann/USB)"
    QString root; // native path
};

// The home folder first, then the file-system root, then every mounted volume under /media,
// /run/media and /mnt (removable media), sorted by path. homeFolder is the user's home.
QList<Volume> mountedVolumes(const QString &homeFolder);
// The volume whose root holds the folder (the longest matching root); -1 for none.
int volumeOf(const QList<Volume> &volumes, const QString &nativeFolder);

// Names are held as platform/file_names.h decodes them: a name that is not UTF-8 keeps its
// bytes (platform::displayFileName shows it).
struct FolderListing {
    QString folder; // native path, as listed
    QStringList folders; // subfolder names, sorted without regard to case
    QStringList files; // names matching the pattern, sorted without regard to case
    bool readable = true; // false: the folder is missing or may not be read
};

// Reads a folder once (no file is opened, hidden entries are left out).
FolderListing listFolder(const QString &nativeFolder, const QString &pattern);

} // namespace keyrova::courses
