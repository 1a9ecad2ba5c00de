#include "app/startup.h"

#include "records/data_files.h"
#include "romaji/romaji_settings.h"

namespace keyrova::app {

using platform::Buttons;
using platform::Icon;

namespace {

void failure(Session &s, const QString &text, int errorNumber)
{
    s.message({text + QString::number(errorNumber), {}, Buttons::Ok, Icon::None});
}

// The first run asks for the first member's name, then writes the initial data.
bool firstRun(Session &s, StartupWindows &windows, bool partner)
{
    if (!windows.askFirstMemberName() || !s.data.userEntered[0])
        return false; // cancelled: nothing was written
    auto writeRomajiSettings = [&s](const QString &liveFolder) {
        return romaji::writeFirstRunRomajiSettings(s.romajiTable, s.env.windowsFamily,
                                                   s.env.appDataFolder, s.env.userDataFolder);
    };
    const records::DataStatus status =
        partner ? records::partnerFirstRunInit(s.data, s.env.appDataFolder,
                                               s.env.userDataFolder, s.env.windowsFamily,
                                               writeRomajiSettings)
                : records::firstRunInit(s.data, s.env.appDataFolder, s.env.userDataFolder,
                                        s.env.windowsFamily, writeRomajiSettings);
    if (!status.ok()) {
        failure(s, status.message, status.errorNumber);
        return false;
    }
    s.userNo = 0;
    return true;
}

} // namespace

bool nameAndAcceptVersion(Session &s)
{
    const VersionName version = getWindowsVersionName(s.platform.version->version());
    const std::optional<QString> family = acceptedFamily(version.name);
    if (!family) {
        s.message({WrongVersionMessage, {}, Buttons::Ok, Icon::None});
        return false;
    }
    s.env.versionName = version.name;
    s.env.windowsFamily = *family;
    return true;
}

void resolveEnvironment(Session &s)
{
    resolveFolders(*s.platform.folders, s.env);
    s.env.pastSwitchDate = isPastSwitchDate(s.platform.clock->now().date());
    s.env.helpFile = chooseHelpFile(s.platform.programFolder, s.env.sTree, s.env.pastSwitchDate);
}

int countMembers(const records::SettingsData &data)
{
    int count = 0;
    while (count < int(data.userName.size()) && !data.userName[count].isEmpty())
        ++count;
    return count;
}

StartupResult runStartup(Session &s, StartupWindows &windows)
{
    if (!nameAndAcceptVersion(s))
        return StartupResult::End;
    resolveEnvironment(s);
    windows.showSplash();
    windows.pointerToSplash();
    s.env.soundDeviceFound = s.platform.sound->deviceCount() != 0;

    const records::DataStatus header = records::readDataHeader(s.env.appDataFolder, s.data);
    if (!header.ok()) {
        failure(s, header.message, header.errorNumber);
        return StartupResult::End;
    }
    if (s.data.dataMarker != DataMarker) {
        s.message({MissingDataMessage, {}, Buttons::Ok, Icon::Critical});
        return StartupResult::End;
    }
    const QString runState = s.data.runState;
    if (runState == QLatin1String("farst") || runState == QLatin1String("lerniofarst")) {
        if (!firstRun(s, windows, runState == QLatin1String("lerniofarst")))
            return StartupResult::End;
    } else {
        const records::DataStatus copied = records::copyInitialData(
            s.env.appDataFolder, s.env.userDataFolder, s.env.windowsFamily);
        if (!copied.ok()) {
            failure(s, copied.message, copied.errorNumber);
            return StartupResult::End;
        }
    }
    records::loadAllData(s.env.liveDataFolder(), s.data);

    windows.pointerToSplash();
    if (!windows.loadMainWindow())
        return StartupResult::End;
    windows.showMainWindow();
    windows.closeSplash();
    s.userNo = std::clamp(s.userNo, 0, 12);
    s.savedTrainingPattern = s.data.trainingPattern[s.userNo];
    s.memberCount = countMembers(s.data);
    return StartupResult::Run;
}

} // namespace keyrova::app
