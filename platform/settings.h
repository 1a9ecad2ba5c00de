#pragma once
// The two choices a Linux installation makes that Windows made by itself: which Windows
// family the program believes it runs on, and whether the keyboard counts as Japanese.
//
// Settings file: $XDG_CONFIG_HOME/keyrova-platform.conf (default ~/.config/keyrova-platform.conf),
// one `name=value` a line, `#` starts a comment line:
//
//   windows-family=95     report Windows 98 (the 95 family): up to four members share this
//                         login and its data. Default (or `nt`): Windows 10, NT family,
//                         one member per Linux user with data under the home folder.
//   keyboard=jp           treat the keyboard as a Japanese 106-key one whatever the desktop
//                         layout says; `other` treats it as a 101/102-key keyboard. Without
//                         the line the desktop's keyboard layout decides.
//
// The environment variables KEYROVA_WINDOWS_FAMILY=95|nt and KEYROVA_KEYBOARD=jp|other
// override the file. Unknown values are ignored.
#include "platform/data_folders.h"
#include "platform/platform.h"

#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace keyrova::platform {

struct PlatformSettings {
    WindowsFamily family = WindowsFamily::Nt;
    std::optional<bool> japaneseKeyboard; // unset: detect from the desktop
};

// Pure: the file's text, then the two environment values (empty when unset) on top.
PlatformSettings parsePlatformSettings(
    const QString &fileText, const QString &envFamily, const QString &envKeyboard);

// Where the settings file lives for this environment.
QString platformSettingsPath(const QProcessEnvironment &env);

// Reads the file (a missing or unreadable file counts as empty) and the environment.
PlatformSettings loadPlatformSettings(
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// NT: platform 2, version 10.0. The 95 family: platform 1, version 4.10 ("Windows98").
OsVersion osVersionFor(WindowsFamily family);

// GetVersionExA answering one fixed version.
class FixedVersionSource : public VersionSource {
public:
    explicit FixedVersionSource(OsVersion version)
        : version_(version)
    {
    }
    OsVersion version() const override { return version_; }

private:
    OsVersion version_;
};

} // namespace keyrova::platform
