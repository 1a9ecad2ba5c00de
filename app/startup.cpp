#include "app/startup.h"

#include "platform/atomic_file.h"
#include "platform/clip_numbers.h"
#include "platform/winpath.h"
#include "records/file_io.h"
#include "records/records.h"
#include "records/records_move.h"
#include "resources/sound/sound_clips.h"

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
    // Stops at the first member that cannot be saved, and the spellings of the members before it
    // stay written.
    for (int member = 0; member <= 3; ++member) {
        s.romajiSettings.setTsuDoubleConsonant(member, true);
        const platform::FileStatus saved
            = s.romajiSettings.saveRomajiSettings(s.romajiLocation(), member);
        if (!saved.ok())
            return saved;
    }
    return records::FileStatus::success();
}

// The first run asks for the first member's name, then writes the initial data. The folders
// it writes into are checked first, so that a home that cannot be written is named before the
// learner types a name.
bool firstRun(Session &s, StartupWindows &windows, bool partner)
{
    const records::FileStatus writable = records::checkDataFoldersWritable(s.folders());
    if (!writable.ok()) {
        showFailure(s,
            writable.withMessage(
                partner ? records::PartnerFirstRunFailedText : records::FirstRunFailedText));
        return false;
    }
    if (!windows.askFirstMemberName() || !s.data.UserEntered[0])
        return false; // cancelled: nothing was written
    const QString name = s.data.UserName[0];
    bool romajiFailed = false;
    auto romajiStep = [&s, &romajiFailed] {
        platform::FileStatus status = writeFirstRunRomajiSettings(s);
        romajiFailed = !status.ok();
        return status;
    };
    const records::FileStatus status = partner
        ? records::initialisePartnerFirstRun(s.folders(), name, s.data, romajiStep)
        : records::initialiseFirstRun(s.folders(), name, s.data, romajiStep);
    if (!status.ok()) {
        // The spellings' own message already carries the number and the error's text.
        if (romajiFailed)
            s.message({ romaji::saveFailureMessage(status), {}, Buttons::Ok, Icon::None });
        else
            showFailure(s, status);
        return false;
    }
    s.data.UserNo = 0;
    return true;
}

// On a one-user login the first run writes the installed copy and copies only what the
// user's folder lacks; a user's folder that was there already (the installed header was
// emptied, say) would keep its old name, and the name just typed would be lost. The name
// goes where the next start reads it.
bool keepFirstRunName(Session &s, const QString &name)
{
    if (s.data.UserName[0] == name && s.data.UserEntered[0])
        return true;
    s.data.UserName[0] = name;
    s.data.UserEntered[0] = true;
    const records::FileStatus saved = records::saveSettingsFile(s.folders(), s.data);
    if (!saved.ok()) {
        showFailure(s, saved.withMessage(records::FirstRunFailedText));
        return false;
    }
    return true;
}

} // namespace

QStringList firstClips()
{
    return { sound::soundClipPath(platform::clip::Click),
        sound::soundClipPath(platform::clip::Miss) };
}

bool nameAndAcceptVersion(Session &s)
{
    const VersionName version = getWindowsVersionName(s.platform.version->version());
    const auto family = acceptedFamily(version.name);
    // On refusal the environment is left as it was; version name and family are set only for an
    // accepted version.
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
    s.env.helpFile = helpFileBeside(s.platform.programFolder);
}

int countMembers(const records::SettingsData &data)
{
    // Counts up to the first empty name, so a name after a gap is not counted: "A", "B", "", "D"
    // gives 2. The size test ends the loop when every slot is filled.
    int count = 0;
    while (count < int(data.UserName.size()) && !data.UserName[count].isEmpty())
        ++count;
    return count;
}

QStringList removeSaveLeftovers(const Environment &env)
{
    auto name = [](const QString &windowsName) { return platform::windowsFileName(windowsName); };
    QStringList dataFiles = { name(records::KeyrovaFileName), name(records::HistoryFileName),
        name(records::MaxFileName), name(records::FileNameListFileName),
        name(records::RomajiSetFileName), QStringLiteral("AnySpelling.dat"),
        QStringLiteral("nomal.dat"), QStringLiteral("RightOne.dat") };
    for (int member = 0; member < records::MemberSlots; ++member)
        dataFiles << QStringLiteral("KeyFigures%1.txt").arg(member)
                  << QStringLiteral("KanjiReadingSlots%1.txt").arg(member);
    QStringList folders = { env.appDataFolder, env.userDataFolder, env.recordsFolder };
    for (int member = 0; member <= 3; ++member) // the 95 family's spellings, one folder each
        folders << env.appDataFolder + QStringLiteral("\\User_") + QString::number(member);
    QStringList removed;
    for (const QString &folder : folders)
        removed << platform::removeSaveLeftovers(records::fileio::nativeFolder(folder), dataFiles);
    return removed;
}

QString lockUnusableText(const platform::InstanceLockResult &lock)
{
    return LockUnusableMessage + QLatin1Char('\r') + lock.lockPath + QLatin1Char('\r')
        + lock.reason;
}

StartupResult runStartup(Session &s, StartupWindows &windows)
{
    // Before anything is read or written: a second copy must change no file.
    const platform::InstanceLockResult lock = s.platform.instance->acquire();
    if (lock.outcome == platform::InstanceLockResult::Outcome::AnotherCopyRunning) {
        s.message({ SecondCopyMessage, {}, Buttons::Ok, Icon::None });
        return StartupResult::End;
    }
    if (!lock.held()) {
        s.message({ lockUnusableText(lock), {}, Buttons::Ok, Icon::Critical });
        return StartupResult::End;
    }
    if (!nameAndAcceptVersion(s))
        return StartupResult::End;
    resolveEnvironment(s);
    removeSaveLeftovers(s.env);
    // The records of earlier versions come from the settings folder before anything reads them.
    const records::FileStatus moved = records::moveRecordsIntoRecordsFolder(s.folders());
    if (!moved.ok()) {
        showFailure(s, moved);
        return StartupResult::End;
    }
    windows.showSplash();
    windows.pointerToSplash();

    const records::FileStatus header = records::readDataHeader(s.folders(), s.data);
    if (!header.ok()) {
        showFailure(s, header);
        return StartupResult::End;
    }
    if (s.data.DataMarker != records::DataMarkerText) {
        s.message({ records::MissingDataFileText, {}, Buttons::Ok, Icon::Critical });
        return StartupResult::End;
    }
    const QString runState = s.data.RunState;
    const bool firstStart
        = runState == records::RunStateFirstRun || runState == records::RunStatePartnerFirstRun;
    QString firstRunName;
    if (firstStart) {
        if (!firstRun(s, windows, runState == records::RunStatePartnerFirstRun))
            return StartupResult::End;
        firstRunName = s.data.UserName[0];
    } else {
        const records::FileStatus copied = records::copyInitialData(s.folders());
        if (!copied.ok()) {
            showFailure(s, copied);
            return StartupResult::End;
        }
    }
    const records::DamagedSettingsCheck damaged
        = records::keepCopyOfDamagedSettings(s.folders(), s.platform.clock->now());
    if (damaged.damaged)
        s.message({ records::damagedSettingsMessage(damaged), {}, Buttons::Ok, Icon::Exclamation });
    // Settings that cannot be read (a folder, a pipe, a file that may not be read, one far
    // too large) end the start before anything is written over them; damaged content was
    // kept as a copy and told above, and the program goes on with what could be read.
    s.loadStatus = records::loadAllData(s.folders(), s.data);
    if (!s.loadStatus.ok() && !s.loadStatus.contentDamaged) {
        showFailure(s, s.loadStatus);
        return StartupResult::End;
    }
    if (firstStart && !keepFirstRunName(s, firstRunName))
        return StartupResult::End;

    windows.pointerToSplash();
    // A close asked for during the start-up (a signal) ends it before the main window shows.
    if (!windows.loadMainWindow() || s.closing)
        return StartupResult::End;
    windows.showMainWindow();
    windows.closeSplash();
    // The device test decides what the sound settings show; it is answered once the sound
    // system, kept off the start-up path, has started. Then the guidance's first voice can
    // play; a sound system that does not answer holds it back only so long.
    windows.afterFirstFrame(
        [&s, &windows] {
            s.platform.sound->start(firstClips(), [&s, &windows] {
                s.env.soundDeviceFound = s.platform.sound->deviceCount().value_or(0) != 0;
                windows.beginGuidance();
            });
        },
        0);
    windows.afterFirstFrame([&windows] { windows.beginGuidance(); }, GuidanceWaitsForSoundMs);
    windows.keepTrainingPattern(s.data.TrainingPattern[s.userNo()]);
    s.memberCount = countMembers(s.data);
    return StartupResult::Run;
}

} // namespace keyrova::app
