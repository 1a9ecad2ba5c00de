/*
 * Picks the folder for settings and for records by Windows family: each has its own on Nt, while
 * Family95 uses AppDataFolder for both.
 */
#include "platform/data_folders.h"

namespace keyrova::platform {

QString liveDataFolder(const DataFolders &folders)
{
    return folders.WindowsFamily == WindowsFamily::Nt ? folders.UserDataFolder
                                                      : folders.AppDataFolder;
}

QString recordsFolder(const DataFolders &folders)
{
    return folders.WindowsFamily == WindowsFamily::Nt ? folders.RecordsFolder
                                                      : folders.AppDataFolder;
}

} // namespace keyrova::platform
