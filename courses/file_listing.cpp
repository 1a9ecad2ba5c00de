#include "courses/file_listing.h"

#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace keyrova::courses {

const QStringList &filePatterns()
{
    // One entry can hold several wildcards joined by semicolons; patternFilters takes such an
    // entry apart before names are matched.
    static const QStringList patterns = { QStringLiteral("*.txt"), QStringLiteral("*.htm;*.html"),
        QStringLiteral("*.c;*.cpp;*.p;*.java"), QStringLiteral("*.*") };
    return patterns;
}

QStringList patternFilters(const QString &pattern)
{
    QStringList filters = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &filter : filters)
        filter = filter.trimmed();
    // "*.*" names every file, with or without a dot, as on Windows.
    if (filters.contains(QStringLiteral("*.*")))
        return { QStringLiteral("*") };
    return filters;
}

namespace {

// /proc/self/mounts escapes blanks and backslashes as octal ("\040").
QString unescapeMountPath(const QString &field)
{
    // A blank in a mount path arrives as a backslash and "040"; octal 040 is 32, so a blank is
    // added and the three digits are skipped. toInt gives 0 for anything that is not octal, and
    // the backslash then stays as it is.
    QString path;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == QLatin1Char('\\') && i + 3 < field.size()
            && field.mid(i + 1, 3).toInt(nullptr, 8) > 0) {
            path += QChar(field.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            path += field.at(i);
        }
    }
    return path;
}

bool isRemovableMountPoint(const QString &path)
{
    return path.startsWith(QStringLiteral("/media/"))
        || path.startsWith(QStringLiteral("/run/media/"))
        || path.startsWith(QStringLiteral("/mnt/"));
}

void sortCaseless(QStringList &names)
{
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

} // namespace

QList<Volume> mountedVolumes(const QString &homeFolder)
{
    QList<Volume> volumes;
    if (!homeFolder.isEmpty())
        volumes.append({ QStringLiteral("ホーム (%1)").arg(homeFolder), homeFolder });
    volumes.append({ QStringLiteral("/"), QStringLiteral("/") });
    // The mount table names the volumes without touching them, so a slow or dead medium
    // cannot stall the list.
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    QStringList removable;
    if (mounts.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&mounts);
        QString line;
        while (in.readLineInto(&line)) {
            const QStringList fields = line.split(QLatin1Char(' '));
            if (fields.size() < 2)
                continue;
            const QString path = unescapeMountPath(fields.at(1));
            // A path can be mounted more than once, so one that is already in the list is not
            // added again.
            if (isRemovableMountPoint(path) && !removable.contains(path))
                removable.append(path);
        }
    }
    std::sort(removable.begin(), removable.end());
    for (const QString &path : removable) {
        const QString name = path.section(QLatin1Char('/'), -1);
        // Both values go in with one arg call, so a percent sign in a volume's name is not taken
        // for a placeholder.
        volumes.append({ QStringLiteral("%1 (%2)").arg(name, path), path });
    }
    return volumes;
}

int volumeOf(const QList<Volume> &volumes, const QString &nativeFolder)
{
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        // Root and folder are compared with a closing slash, otherwise "/media/ann/USB" would also
        // claim "/media/ann/USB2". For "/home/ann/docs" both "/" (length 1) and "/home/ann/"
        // (length 10) match, and the longer one wins; of equal roots the first is kept.
        QString root = volumes.at(i).root;
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        const QString folder = nativeFolder.endsWith(QLatin1Char('/'))
            ? nativeFolder
            : nativeFolder + QLatin1Char('/');
        if (folder.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

FolderListing listFolder(const QString &nativeFolder, const QString &pattern)
{
    FolderListing listing;
    listing.folder = nativeFolder;
    // One pass over the folder's entries; the entry types come with the listing, so no file
    // is looked at on its own (a folder of thousands of files on a slow stick stays quick).
    DIR *dir = ::opendir(platform::encodeFileName(nativeFolder).constData());
    if (!dir) {
        listing.readable = false;
        return listing;
    }
    QList<QRegularExpression> filters;
    for (const QString &filter : patternFilters(pattern))
        filters.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(filter),
            QRegularExpression::CaseInsensitiveOption));
    const QByteArray folderBytes = platform::encodeFileName(nativeFolder) + '/';
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue; // hidden, "." and ".."
        const QByteArray raw(entry->d_name);
        // A name in another encoding keeps its bytes (platform/file_names.h), so that it is
        // opened as the file system has it.
        const QString name = platform::decodeFileName(raw);
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat info;
            if (::stat((folderBytes + raw).constData(), &info) != 0)
                continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : (S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN);
        }
        if (type == DT_DIR) {
            listing.folders.append(name);
        } else if (type == DT_REG) {
            // A pattern is matched on the name as shown (a regular expression takes no raw
            // byte).
            const QString shown = platform::displayFileName(name);
            for (const QRegularExpression &filter : filters) {
                if (filter.match(shown).hasMatch()) {
                    listing.files.append(name);
                    break;
                }
            }
        }
    }
    ::closedir(dir);
    sortCaseless(listing.folders);
    sortCaseless(listing.files);
    return listing;
}

} // namespace keyrova::courses
