#pragma once
// Where the data files live, and the Windows family that decides it.
//
// The NT family (the default) keeps one member per login, with the data files in the login's
// own folder; the 95 family lets up to four members share one login and uses the installed
// data folder. Stored paths are Windows-style ("\" separators, no trailing "\").
#include <QString>

namespace keyrova::platform {

enum class WindowsFamily { Nt, Family95 };

// The folders the data files live in, as start-up resolved them.
struct DataFolders {
    QString AppDataFolder; // the installed data; on the 95 family one "\User_<n>" per member
    QString UserDataFolder; // the login's own copy
    platform::WindowsFamily WindowsFamily = platform::WindowsFamily::Nt;
};

// The folder the data files are used from: UserDataFolder on the NT family, AppDataFolder on
// the 95 family.
QString liveDataFolder(const DataFolders &folders);

} // namespace keyrova::platform
