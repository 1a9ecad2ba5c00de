#include "app/startup.h"

#include "records/records.h"

namespace keyrova::app {

using platform::Buttons;
using platform::Icon;

namespace {

void showFailure(Session &s, const records::FileStatus &status)
{
    s.message({ status.userText(), {}, Buttons::Ok, Icon::None });
}

// The romaji step of the first run: every member doubles the consonant for っ, and each
// member's spellings are written.
records::FileStatus writeFirstRunRomajiSettings(Session &s)
{
    for (int member = 0; member <= 3; ++member) {
        s.romajiSettings.setTsuDoubleConsonant(member, true);
        const romaji::RomajiFileStatus saved
            = s.romajiSettings.saveRomajiSettings(s.romajiLocation(), member);
        if (!saved.ok()) {
            records::FileStatus status
                = records::FileStatus::failure(saved.errorNumber, saved.description);
            status.message = romaji::saveFailureMessage(saved);
            return status;
        }
    }
    return records::FileStatus::success();
}

// The first run asks for the first member's name, then writes the initial data.
bool firstRun(Session &s, StartupWindows &windows, bool partner)
{
    if (!windows.askFirstMemberName() || !s.data.UserEntered[0])
        return false; // cancelled: nothing was written
    const QString name = s.data.UserName[0];
    auto romajiStep = [&s] { return writeFirstRunRomajiSettings(s); };
    const records::FileStatus status = partner
        ? records::PartnerFirstRunInit(s.folders(), name, s.data, romajiStep)
        : records::FirstRunInit(s.folders(), name, s.data, romajiStep);
    if (!status.ok()) {
        showFailure(s, status);
        return false;
    }
    s.data.UserNo = 0;
    return true;
}

} // namespace

bool nameAndAcceptVersion(Session &s)
{
    const VersionName version = getWindowsVersionName(s.platform.version->version());
    const std::optional<QString> family = acceptedFamily(version.name);
    if (!family) {
        s.message({ WrongVersionMessage, {}, Buttons::Ok, Icon::None });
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
    while (count < int(data.UserName.size()) && !data.UserName[count].isEmpty())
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

    const records::FileStatus header = records::ReadDataHeader(s.folders(), s.data);
    if (!header.ok()) {
        showFailure(s, header);
        return StartupResult::End;
    }
    if (s.data.DataMarker != records::DataMarkerText) {
        s.message({ records::MissingDataFileText, {}, Buttons::Ok, Icon::Critical });
        return StartupResult::End;
    }
    const QString runState = s.data.RunState;
    if (runState == records::RunStateFirstRun || runState == records::RunStatePartnerFirstRun) {
        if (!firstRun(s, windows, runState == records::RunStatePartnerFirstRun))
            return StartupResult::End;
    } else {
        const records::FileStatus copied = records::CopyInitialData(s.folders());
        if (!copied.ok()) {
            showFailure(s, copied);
            return StartupResult::End;
        }
    }
    const records::DamagedSettingsCheck damaged
        = records::keepCopyOfDamagedSettings(s.folders(), s.platform.clock->now());
    if (damaged.damaged)
        s.message({ records::damagedSettingsMessage(damaged), {}, Buttons::Ok, Icon::Exclamation });
    records::LoadAllData(s.folders(), s.data);

    windows.pointerToSplash();
    if (!windows.loadMainWindow())
        return StartupResult::End;
    windows.showMainWindow();
    windows.closeSplash();
    s.lesson.SavedTrainingPattern = s.data.TrainingPattern[s.userNo()];
    s.memberCount = countMembers(s.data);
    return StartupResult::Run;
}

} // namespace keyrova::app
