#pragma once
// Where the data files live, and the Windows family that decides it.
//
// The NT family (the default) keeps one member per login: the settings (Keyrova.dat,
// filename.dat, Romajiset.dat) in the login's own folder under the configuration home, the
// records (the history Strok.dat, the best records Max.dat and the weak-key figures
// KeyFigures<member>.txt) in the login's records folder under the data home. The 95 family lets
// up to four members share one login and keeps all of them in the installed data folder, which
// lies under the data home too. Stored paths are Windows-style ("\" separators, no trailing "\").
#include <QString>

namespace keyrova::platform {

enum class WindowsFamily { Nt, Family95 };

// The folders the data files live in, as start-up resolved them.
struct DataFolders {
    QString AppDataFolder; // the installed data; on the 95 family one "\User_<n>" per member
    QString UserDataFolder; // the login's own copy of the settings
    platform::WindowsFamily WindowsFamily = platform::WindowsFamily::Nt;
    QString RecordsFolder; // the login's records ($XDG_DATA_HOME/keyrova/records)
};

// The folder the settings files are used from: UserDataFolder on the NT family, AppDataFolder
// on the 95 family.
QString liveDataFolder(const DataFolders &folders);

// The folder of the records (Strok.dat, Max.dat, KeyFigures<member>.txt): RecordsFolder on the
// NT family, AppDataFolder on the 95 family.
QString recordsFolder(const DataFolders &folders);

} // namespace keyrova::platform
