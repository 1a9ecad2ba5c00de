#pragma once
// Start-up environment: the Windows version name and family, the data folders, the help
// file and the sound flag, worked out once by `Main` and read by most of the program.
//
// Everything here is plain logic over the platform interfaces, so tests can report any
// Windows version and point the folders anywhere.
#include "platform/data_folders.h"
#include "platform/platform.h"

#include <QString>
#include <optional>

namespace keyrova::app {

inline const QString WrongVersionMessage
    = QStringLiteral("Windows のバージョンが違います。起動できません");

struct VersionName {
    QString name; // "" for Win32s, which is refused at once
    std::optional<platform::WindowsFamily> family; // the family the platform implies, if any
};

// GetWindowsVersionName: names the version from platform, major and minor numbers.
VersionName getWindowsVersionName(const platform::OsVersion &version);

// The family a version name is accepted with, or nothing when the program refuses it.
std::optional<platform::WindowsFamily> acceptedFamily(const QString &versionName);

// FindSpecialFolder: the folder path, "NoFound" (result 1 or E_INVALIDARG) or "".
QString findSpecialFolder(const platform::SpecialFolders &folders, int csidl);

struct Environment {
    platform::WindowsFamily windowsFamily = platform::WindowsFamily::Nt;
    QString versionName;
    bool sTree = false; // "\Keyrova" was missing under the common folder: the "\KeyrovaS" folders
    QString appDataFolder;
    QString questionFolder;
    QString userDataFolder;
    QString recordsFolder; // the login's records (the NT family's): platform::recordsFolder
    QString documentsFolder;
    QString helpFile;
    bool soundDeviceFound = false;

    platform::DataFolders dataFolders() const
    {
        return { appDataFolder, userDataFolder, windowsFamily, recordsFolder };
    }
    // The folder the settings files are used from (platform::liveDataFolder).
    QString liveDataFolder() const { return platform::liveDataFolder(dataFolders()); }
    // The folder of the history, the best records and the weak-key figures
    // (platform::recordsFolder).
    QString liveRecordsFolder() const { return platform::recordsFolder(dataFolders()); }
    bool isWindows95Type() const { return windowsFamily == platform::WindowsFamily::Family95; }
};

// Resolves the tree and the folders (the directory test looks at the file system). The
// records folder is "\keyrova\records" under the login's data folder ("\keyrova\recordsS"
// for the S tree, which keeps its records apart as it keeps its settings).
void resolveFolders(const platform::SpecialFolders &folders, Environment &env);

// The first doubled separator "\\" reduced to one.
QString reduceFirstDoubledSeparator(const QString &path);

// The help file beside the program, "KeyrovaH\keyrovaH.chm" after exactly one separator; the
// help service opens the HTML pages it stands for (platform::helpPageFor).
QString helpFileBeside(const QString &programFolder);

} // namespace keyrova::app
