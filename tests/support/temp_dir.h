#pragma once
// A temporary folder removed with the fixture, plus small file helpers for byte fixtures.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace keyrova::testing {

class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir dir_;
};

// The repository root, for tests that read readable source tables.
QString sourceDir();

} // namespace keyrova::testing
