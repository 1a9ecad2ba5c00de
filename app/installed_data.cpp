#include "app/installed_data.h"

#include "platform/atomic_file.h"
#include "platform/data_file_limits.h"
#include "platform/winpath.h"
#include "platform/xdg_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace keyrova::app {
namespace {

// The learner's settings and records, which only the program itself writes once they exist.
bool isLearnerData(const QString &fileName)
{
    for (const char *name :
        { "Keyrova.dat", "Strok.dat", "Max.dat", "filename.dat", "Romajiset.dat" }) {
        if (fileName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

enum class CopyOutcome { Kept, Copied, Failed };

// The bytes of a regular file within its kind's limit; nothing for anything else.
std::optional<QByteArray> contentOf(const QString &path)
{
    QByteArray bytes;
    if (!platform::readWholeFile(
            path, bytes, platform::limits::forDataFile(QFileInfo(path).fileName()))
             .ok())
        return std::nullopt;
    return bytes;
}

// The size and modification time of a regular file (links followed); nothing for anything else.
std::optional<struct stat> regularFileStatus(const QString &path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status;
}

bool sameSizeAndTime(const struct stat &a, const struct stat &b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
        && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The learner's copy takes the installed file's modification time, so that the next start
// finds the two alike without reading either. A time that cannot be set costs only that.
void takeInstalledTime(const QString &target, const struct stat &installed)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, installed.st_mtim };
    ::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0);
}

CopyOutcome copyOne(const QFileInfo &source, const QString &target)
{
    const std::optional<struct stat> installed = regularFileStatus(source.filePath());
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        if (isLearnerData(source.fileName()))
            return CopyOutcome::Kept;
        // A copy of the same size and modification time as the installed file is the copy
        // an earlier start made: neither is read.
        const std::optional<struct stat> learners = regularFileStatus(target);
        if (installed && learners && sameSizeAndTime(*installed, *learners))
            return CopyOutcome::Kept;
        // Program data follow the installed version (a package upgrade brings new layouts).
        // Something that cannot be read as a file (a pipe, a device, a file far too large) is
        // left as it is, for its reader to report.
        const std::optional<QByteArray> current = contentOf(target);
        if (!current)
            return CopyOutcome::Kept;
        if (current == contentOf(source.filePath())) {
            if (installed && learners)
                takeInstalledTime(target, *installed);
            return CopyOutcome::Kept;
        }
        QFile::remove(target);
    }
    const bool copied = QDir().mkpath(QFileInfo(target).absolutePath())
        && QFile::copy(source.filePath(), target)
        && QFile::setPermissions(
            target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (copied && installed)
        takeInstalledTime(target, *installed);
    return copied ? CopyOutcome::Copied : CopyOutcome::Failed;
}

} // namespace

int copyInstalledData(const QString &installedTree, const QString &learnerTree)
{
    const QDir from(installedTree);
    if (!from.exists())
        return 0;
    const QString learnerCanonical = QFileInfo(learnerTree).canonicalFilePath();
    if (!learnerCanonical.isEmpty() && learnerCanonical == from.canonicalPath())
        return 0;
    int copied = 0;
    QDirIterator files(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo source(files.next());
        const QString target
            = learnerTree + QLatin1Char('/') + from.relativeFilePath(source.filePath());
        const CopyOutcome outcome = copyOne(source, target);
        if (outcome == CopyOutcome::Failed)
            return -1;
        copied += outcome == CopyOutcome::Copied ? 1 : 0;
    }
    // Empty folders, such as the one for the learner's own texts, come along too.
    QDirIterator folders(
        from.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        QDir().mkpath(learnerTree + QLatin1Char('/') + from.relativeFilePath(folders.next()));
    return copied;
}

void copyInstalledDataForLearner()
{
    QString commonData;
    const platform::XdgSpecialFolders folders;
    if (folders.folderPath(platform::csidl::CommonAppData, commonData) != platform::ResultOk)
        return;
    const QString installed = QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/Keyrova"));
    copyInstalledData(installed, platform::toNativePath(commonData) + QStringLiteral("/Keyrova"));
}

} // namespace keyrova::app
