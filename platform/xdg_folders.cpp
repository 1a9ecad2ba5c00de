/*
 * Works out the folders for application data, user settings and documents from environment
 * variables, and hands them out as Windows-style paths by CSIDL number. The lookups fall back step
 * by step, with an empty string meaning that no folder was found; folderPath() turns a result
 * still empty at the end into ResultFail. Relative paths in the variables are treated as unset.
 */
#include "platform/xdg_folders.h"

#include "platform/atomic_file.h"
#include "platform/data_file_limits.h"
#include "platform/winpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace keyrova::platform {
namespace {

QString absoluteOrEmpty(const QString &path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

// Under a home ("" when there is none to be under).
QString underHome(const QString &home, const QString &relative)
{
    return home.isEmpty() ? QString() : home + QLatin1Char('/') + relative;
}

bool isSameOrInside(const QString &inner, const QString &outer)
{
    // The added slash keeps /a/bc from counting as inside /a/b. Case is ignored because
    // toNativePath() matches names that way, so paths that differ only in case can lead to the
    // same folder.
    return inner.compare(outer, Qt::CaseInsensitive) == 0
        || inner.startsWith(outer + QLatin1Char('/'), Qt::CaseInsensitive);
}

bool isDirectory(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString documentsDirFromUserDirs(const QString &userDirsText, const QString &home)
{
    const QString key = QStringLiteral("XDG_DOCUMENTS_DIR");
    const QStringList lines = userDirsText.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size()).trimmed();
        // Passes over longer names that merely begin with the key, such as XDG_DOCUMENTS_DIR_OLD.
        if (!value.startsWith(QLatin1Char('=')))
            continue;
        value = value.mid(1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"'))
            && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // Only a leading $HOME is expanded: with home /home/ann, $HOME/Docs keeps /Docs from
        // position 5 on and becomes /home/ann/Docs. A value such as $HOMEX/Docs stays as it is
        // and, being relative, gives an empty result.
        if (value == QLatin1String("$HOME") || value.startsWith(QLatin1String("$HOME/"))) {
            if (home.isEmpty())
                return {};
            value = home + value.mid(5);
        }
        return absoluteOrEmpty(value);
    }
    return {};
}

QString XdgSpecialFolders::home() const
{
    return absoluteOrEmpty(env_.value(QStringLiteral("HOME")));
}

QString XdgSpecialFolders::dataHome() const
{
    const QString configured = absoluteOrEmpty(env_.value(QStringLiteral("XDG_DATA_HOME")));
    return configured.isEmpty() ? underHome(home(), QStringLiteral(".local/share")) : configured;
}

QString XdgSpecialFolders::configHome() const
{
    const QString configured = absoluteOrEmpty(env_.value(QStringLiteral("XDG_CONFIG_HOME")));
    return configured.isEmpty() ? underHome(home(), QStringLiteral(".config")) : configured;
}

QString XdgSpecialFolders::userAppData() const
{
    const QString config = configHome();
    const QString data = dataHome();
    if (config.isEmpty() || data.isEmpty())
        return config;
    // The trees the program builds: data + "/Keyrova/..." and config + "/Keyrova".
    const QString sharedTree = data + QStringLiteral("/Keyrova");
    const QString userTree = config + QStringLiteral("/Keyrova");
    // With both variables set to /x the two trees would be the same /x/Keyrova and the user's
    // files would mix with the shared ones; the user's tree then goes under /x/keyrova-user.
    if (isSameOrInside(userTree, sharedTree) || isSameOrInside(sharedTree, userTree))
        return data + QStringLiteral("/keyrova-user");
    return config;
}

QString XdgSpecialFolders::documents() const
{
    const QString homeFolder = home();
    const QString config = configHome();
    if (!config.isEmpty()) {
        QByteArray userDirs;
        if (readWholeFile(
                config + QStringLiteral("/user-dirs.dirs"), userDirs, limits::SmallTextFile)
                .ok()) {
            const QString named = documentsDirFromUserDirs(QString::fromUtf8(userDirs), homeFolder);
            // A named folder that does not exist is passed over for Documents under the home, and
            // then for the home itself, which is returned without a check.
            if (isDirectory(named))
                return named;
        }
    }
    const QString fallback = underHome(homeFolder, QStringLiteral("Documents"));
    return isDirectory(fallback) ? fallback : homeFolder;
}

std::uint32_t XdgSpecialFolders::folderPath(int csidl, QString &path) const
{
    QString native;
    switch (csidl) {
    case csidl::CommonAppData:
        native = dataHome();
        break;
    case csidl::AppData:
        native = userAppData();
        break;
    case csidl::Personal:
        native = documents();
        break;
    default:
        return ResultInvalidArg;
    }
    // The caller's path stays untouched here, as it does for an unknown number.
    if (native.isEmpty())
        return ResultFail;
    // The root folder is a single slash and must keep it.
    if (native.size() > 1 && native.endsWith(QLatin1Char('/')))
        native.chop(1);
    path = toWindowsPath(native);
    return ResultOk;
}

} // namespace keyrova::platform
