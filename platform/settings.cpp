/*
 * Works out the platform settings in layers: the defaults in PlatformSettings, then the settings
 * file, then two environment variables, a later layer overriding an earlier one.
 * loadPlatformSettings() reads the file and the variables and passes them as plain strings to
 * parsePlatformSettings(). A value that is not recognised changes nothing, so the earlier layer's
 * choice stands.
 */
#include "platform/settings.h"

#include "platform/atomic_file.h"
#include "platform/data_file_limits.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace keyrova::platform {
namespace {

std::optional<WindowsFamily> familyFrom(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("95"))
        return WindowsFamily::Family95;
    if (v == QLatin1String("nt"))
        return WindowsFamily::Nt;
    return std::nullopt;
}

std::optional<bool> keyboardFrom(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("jp"))
        return true;
    if (v == QLatin1String("other"))
        return false;
    return std::nullopt;
}

void applyFamily(PlatformSettings &settings, const QString &value)
{
    if (const auto family = familyFrom(value))
        settings.family = *family;
}

void applyKeyboard(PlatformSettings &settings, const QString &value)
{
    // The test is whether a value was recognised, not the bool inside, so `other` is stored as
    // false and does not fall back to the desktop's layout.
    if (const auto japanese = keyboardFrom(value))
        settings.japaneseKeyboard = japanese;
}

} // namespace

PlatformSettings parsePlatformSettings(
    const QString &fileText, const QString &envFamily, const QString &envKeyboard)
{
    PlatformSettings settings;
    const QStringList lines = fileText.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first '=' splits the line. " Windows-Family = NT" gives the name
        // "windows-family" and the value " NT", which familyFrom() trims and lowercases itself.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1);
        if (name == QLatin1String("windows-family"))
            applyFamily(settings, value);
        else if (name == QLatin1String("keyboard"))
            applyKeyboard(settings, value);
    }
    // An unset variable arrives empty, matches nothing and keeps the file's choice: with 95 in the
    // file, `nt` here gives Nt and an empty value leaves Family95.
    applyFamily(settings, envFamily);
    applyKeyboard(settings, envKeyboard);
    return settings;
}

QString platformSettingsPath(const QProcessEnvironment &env)
{
    QString configHome = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    // An unset or relative XDG_CONFIG_HOME gives way to HOME; when that is not absolute either,
    // the path is empty, so the working directory never decides which file is read.
    if (!QDir::isAbsolutePath(configHome)) {
        const QString home = env.value(QStringLiteral("HOME"));
        if (!QDir::isAbsolutePath(home))
            return {};
        configHome = home + QStringLiteral("/.config");
    }
    return configHome + QStringLiteral("/keyrova-platform.conf");
}

PlatformSettings loadPlatformSettings(const QProcessEnvironment &env)
{
    QByteArray bytes;
    // A settings file is a few lines.
    (void)readWholeFile(platformSettingsPath(env), bytes, limits::SmallTextFile);
    const QString text = QString::fromUtf8(bytes);
    return parsePlatformSettings(text, env.value(QStringLiteral("KEYROVA_WINDOWS_FAMILY")),
        env.value(QStringLiteral("KEYROVA_KEYBOARD")));
}

OsVersion osVersionFor(WindowsFamily family)
{
    if (family == WindowsFamily::Family95)
        return OsVersion { 1, 4, 10 };
    return OsVersion { 2, 10, 0 };
}

} // namespace keyrova::platform
