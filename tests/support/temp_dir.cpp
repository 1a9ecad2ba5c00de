/*
 * Gives a test its own folder with helpers to write and read files in it; setup and write failures
 * throw, while a failed read does not.
 */
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace keyrova::testing {

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void TempDir::write(const QString &name, const QByteArray &bytes) const
{
    QFileInfo info(file(name));
    // Lets name contain subfolders that do not exist yet.
    QDir().mkpath(info.absolutePath());
    QFile out(info.absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray TempDir::read(const QString &name) const
{
    QFile in(file(name));
    // A missing file reads the same as an empty one.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

QString sourceDir()
{
    return qEnvironmentVariable("KEYROVA_SOURCE_DIR", QStringLiteral(KEYROVA_DEFAULT_SOURCE_DIR));
}

} // namespace keyrova::testing
