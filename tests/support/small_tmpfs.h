#pragma once
// A real small tmpfs, mounted for one test, so that saves meet a full disk (ENOSPC) the way a
// learner's would. Mounting needs root (the CI runs the tests as root); elsewhere mounted()
// is false and KEYROVA_REQUIRE_TMPFS skips the test with the reason.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace keyrova::testing {

class SmallTmpfs {
public:
    explicit SmallTmpfs(qint64 sizeBytes = 200 * 1024);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool mounted() const { return mounted_; }
    QString skipReason() const { return skipReason_; }
    QString path() const { return mountPoint_.path(); }
    QString file(const QString &name) const { return mountPoint_.filePath(name); }

    // Fills the file system with a hidden filler file until at most `leaveFree` bytes (whole
    // pages) stay free; false when it could not.
    bool fill(qint64 leaveFree = 0);
    // Removes the filler: the room is back.
    void makeRoom();
    qint64 freeBytes() const;

    // Every file below the mount point (the filler excepted) with its bytes, by relative path.
    QMap<QString, QByteArray> files() const;

private:
    QTemporaryDir mountPoint_;
    bool mounted_ = false;
    QString skipReason_;
};

// Every file below a folder with its bytes, by path relative to the folder.
QMap<QString, QByteArray> filesBelow(const QString &root);

} // namespace keyrova::testing

#define KEYROVA_REQUIRE_TMPFS(fs)                                                                  \
    do {                                                                                           \
        if (!(fs).mounted())                                                                       \
            GTEST_SKIP() << (fs).skipReason().toStdString();                                       \
    } while (false)
