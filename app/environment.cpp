/*
 * Works out the Windows name and family from version numbers, and the program's folders from the
 * special folders the platform reports. A version passes through getWindowsVersionName first, and
 * acceptedFamily then judges the resulting name. resolveFolders picks one of two folder trees and
 * builds the application, user and records paths to match. Failures travel as values, not
 * exceptions: an empty optional for a refused name, "NoFound" or an empty string for a folder.
 */
#include "app/environment.h"

#include "platform/winpath.h"

#include <QFileInfo>

namespace keyrova::app {

namespace {

QString name95(int major, int minor)
{
    if (major != 4)
        return QStringLiteral("Windows 95 before");
    if (minor == 0)
        return QStringLiteral("Windows95");
    if (minor == 10)
        return QStringLiteral("Windows98");
    if (minor == 90)
        return QStringLiteral("WindowsMe");
    // Minors between the known ones, such as 4.5, fall through to "Windows Unknown", which
    // acceptedFamily refuses.
    if (minor > 90)
        return QStringLiteral("WindowsMe later");
    return QStringLiteral("Windows Unknown");
}

QString nameNt(int major, int minor)
{
    // Only the major number counts from 6 up: 6.1 is still "WindowsVista", and 10.0 is
    // "WindowsVista_Later".
    if (major >= 7)
        return QStringLiteral("WindowsVista_Later");
    if (major == 6)
        return QStringLiteral("WindowsVista");
    if (major == 5) {
        if (minor == 0)
            return QStringLiteral("Windows2000");
        if (minor == 1)
            return QStringLiteral("WindowsXP");
        return QStringLiteral("WindowsXP later");
    }
    if (major == 4 && minor == 0)
        return QStringLiteral("WindowsNT 4.0");
    if (major == 3 && minor == 51)
        return QStringLiteral("WindowsNT 3.51");
    return QStringLiteral("WindowsNT Unknown");
}

} // namespace

VersionName getWindowsVersionName(const platform::OsVersion &version)
{
    switch (version.platformId) {
    case 0:
        return {};
    case 1:
        return { name95(version.major, version.minor), platform::WindowsFamily::Family95 };
    case 2:
        return { nameNt(version.major, version.minor), platform::WindowsFamily::Nt };
    default:
        // An unlisted platform implies no family, yet acceptedFamily takes this name as Nt.
        return { QStringLiteral("WindowsVista_Later"), std::nullopt };
    }
}

std::optional<platform::WindowsFamily> acceptedFamily(const QString &versionName)
{
    // The names are compared whole, so a spelling changed in name95 or nameNt must change here
    // too, or that version is refused.
    static const QStringList nt = { QStringLiteral("WindowsNT 4.0"), QStringLiteral("Windows2000"),
        QStringLiteral("WindowsXP"), QStringLiteral("WindowsXP later"),
        QStringLiteral("WindowsVista"), QStringLiteral("WindowsVista_Later") };
    static const QStringList w95 = { QStringLiteral("Windows95"), QStringLiteral("Windows98"),
        QStringLiteral("WindowsMe"), QStringLiteral("WindowsMe later") };
    if (nt.contains(versionName))
        return platform::WindowsFamily::Nt;
    if (w95.contains(versionName))
        return platform::WindowsFamily::Family95;
    return std::nullopt;
}

QString findSpecialFolder(const platform::SpecialFolders &folders, int csidl)
{
    QString path;
    const std::uint32_t result = folders.folderPath(csidl, path);
    // The path ends at its first NUL, so padding after it is dropped; without a NUL it is kept
    // whole.
    if (result == platform::ResultOk)
        return path.left(path.indexOf(QChar(0)) < 0 ? path.size() : path.indexOf(QChar(0)));
    if (result == platform::ResultFalse || result == platform::ResultInvalidArg)
        return QStringLiteral("NoFound");
    return {};
}

QString reduceFirstDoubledSeparator(const QString &path)
{
    QString reduced = path;
    const qsizetype at = reduced.indexOf(QStringLiteral("\\\\"));
    // Later pairs stay as they are: D:\\a\\b becomes D:\a\\b.
    if (at >= 0)
        reduced.remove(at, 1);
    return reduced;
}

void resolveFolders(const platform::SpecialFolders &folders, Environment &env)
{
    const QString common = findSpecialFolder(folders, platform::csidl::CommonAppData);
    const QString user = findSpecialFolder(folders, platform::csidl::AppData);
    const QString normalRoot = common + QStringLiteral("\\Keyrova");
    // This has to be settled before the paths below are built, since they share the flag. A plain
    // file of that name counts as missing too.
    env.sTree = !QFileInfo(platform::toNativePath(normalRoot)).isDir();
    const QString tree = env.sTree ? QStringLiteral("\\KeyrovaS") : QStringLiteral("\\Keyrova");
    env.appDataFolder = common + tree + QStringLiteral("\\KeyrovaV3\\AppData");
    env.questionFolder = common + tree + QStringLiteral("\\KeyrovaV3\\mondai");
    env.userDataFolder = user + tree;
    const QString local = findSpecialFolder(folders, platform::csidl::LocalAppData);
    env.recordsFolder = local
        + (env.sTree ? QStringLiteral("\\keyrova\\recordsS")
                     : QStringLiteral("\\keyrova\\records"));
    env.documentsFolder
        = reduceFirstDoubledSeparator(findSpecialFolder(folders, platform::csidl::Personal));
}

QString helpFileBeside(const QString &programFolder)
{
    const QString separator
        = programFolder.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\");
    return programFolder + separator + QStringLiteral("KeyrovaH\\keyrovaH.chm");
}

} // namespace keyrova::app
