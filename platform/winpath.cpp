#include "platform/winpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace keyrova::platform {
namespace {

// The entry of folder whose name equals name without regard to case, or name itself.
QString matchCase(const QString &folder, const QString &name)
{
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return name;
    const QStringList entries
        = QDir(folder.isEmpty() ? QStringLiteral("/") : folder)
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QString toNativePath(const QString &windowsPath)
{
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Nearly every path exists as written: one look at the whole path, rather than one per
    // component, which start-up pays for each data file and folder.
    const QString asWritten
        = (absolute ? QStringLiteral("/") : QString()) + parts.join(QLatin1Char('/'));
    if (!parts.isEmpty() && QFileInfo::exists(asWritten))
        return asWritten;
    QString built = absolute ? QString() : QStringLiteral(".");
    for (const QString &part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            built += QLatin1Char('/') + part;
        else
            built += QLatin1Char('/') + matchCase(built, part);
    }
    if (!absolute)
        built.remove(0, 2);
    return built.isEmpty() ? QStringLiteral("/") : built;
}

QString toWindowsPath(const QString &nativePath)
{
    QString path = nativePath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

QString joinWindowsPath(const QString &folder, const QString &name)
{
    return folder + name;
}

QString windowsFileName(const QString &windowsPath)
{
    return windowsPath.mid(windowsPath.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace keyrova::platform
