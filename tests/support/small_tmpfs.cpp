/*
 * Mounts a size-limited tmpfs over a temporary folder, fills it to order and reads back what it
 * holds. The constructor either sets mounted_ or leaves a reason in skipReason_, and the
 * destructor, fill and makeRoom act only when mounted_ is set. One filler file carries the state
 * between fill and makeRoom, and files() hides it from the listing.
 */
#include "tests/support/small_tmpfs.h"

#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace keyrova::testing {
namespace {

const QString FillerName = QStringLiteral(".filler");

} // namespace

SmallTmpfs::SmallTmpfs(qint64 sizeBytes)
{
    if (::geteuid() != 0) {
        skipReason_ = QStringLiteral("a full-disk test mounts a small tmpfs and needs root "
                                     "(the CI runs as root); skipped for this user");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
            options.constData())
        != 0) {
        skipReason_ = QStringLiteral("cannot mount a tmpfs for the full-disk test (%1); skipped")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

SmallTmpfs::~SmallTmpfs()
{
    // The unmount runs before mountPoint_ is destroyed, so the folder can then be removed.
    // MNT_DETACH lets it succeed even while a file inside is still open.
    if (mounted_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

bool SmallTmpfs::fill(qint64 leaveFree)
{
    // Without the mount this path is a plain folder, and the loop below would fill the host's own
    // disk.
    if (!mounted_)
        return false;
    const QByteArray filler = QFile::encodeName(file(FillerName));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(4096, 'f');
    for (;;) {
        const ssize_t written = ::write(fd, page.constData(), size_t(page.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < page.size())
            break; // a short write or ENOSPC: the disk is full
    }
    bool ok = true;
    if (leaveFree > 0) {
        struct stat info { };
        // Cutting the tail frees whole pages only: with 4096-byte pages, leaveFree 5000 gives back
        // 4096 bytes, since the page cut partway stays in use.
        ok = ::fstat(fd, &info) == 0
            && ::ftruncate(fd, std::max<off_t>(info.st_size - leaveFree, 0)) == 0;
    }
    ::close(fd);
    return ok && freeBytes() <= leaveFree;
}

void SmallTmpfs::makeRoom()
{
    if (mounted_)
        QFile::remove(file(FillerName));
}

qint64 SmallTmpfs::freeBytes() const
{
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(path()).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

QMap<QString, QByteArray> SmallTmpfs::files() const
{
    QMap<QString, QByteArray> found = filesBelow(path());
    found.remove(FillerName);
    return found;
}

QMap<QString, QByteArray> filesBelow(const QString &root)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString filePath = it.next();
        QFile in(filePath);
        // The + 1 drops the slash, so root must not end in one: "/tmp/a/b/c" below "/tmp/a"
        // becomes "b/c".
        found.insert(filePath.mid(root.size() + 1),
            in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>"));
    }
    return found;
}

} // namespace keyrova::testing
