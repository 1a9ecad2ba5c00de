#pragma once
// Main: the start-up sequence, in the program's order: the single-running-copy lock (before
// anything is read or written, so that a second copy changes no file), version naming and
// refusal, the folders and the tree, the leftovers of interrupted saves, the move of the records
// of earlier versions into the records folder, the help file, the
// splash (only when the start is slow), the settings header, the first run or the copy of the
// initial data, loading everything, the main window, and the member count. The sound system and its
// device test come after the main window's first frame, and the guided introduction, which
// shows its title in that frame, goes on once the sound can play. Windows are reached
// through StartupWindows so tests can run the whole sequence with fakes.
#include "app/session.h"

#include <functional>
#include <optional>

namespace keyrova::app {

class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // Arms the splash: it shows only if the main window is not painted soon.
    virtual void showSplash() = 0;
    virtual void pointerToSplash() = 0;
    // The modal name dialog for member 0 of a first run; false when the program must end.
    virtual bool askFirstMemberName() = 0;
    // The main window's load handler; false when the program must end.
    virtual bool loadMainWindow() = 0;
    virtual void showMainWindow() = 0;
    virtual void closeSplash() = 0;
    // Runs step on the event loop once the main window's first frame is painted, and delayMs
    // after it.
    virtual void afterFirstFrame(std::function<void()> step, int delayMs) = 0;
    // The guided introduction that opened with its title at the load goes on (its first
    // voice); once only.
    virtual void beginGuidance() = 0;
    // The member's training pattern as loaded: the lesson puts it back after a course's
    // reviews have run with their own pattern.
    virtual void keepTrainingPattern(const QString &pattern) = 0;
};

// The clips made ready when the sound system starts: the first a lesson plays.
QStringList firstClips();

// The guidance's first voice waits for the sound system's answer, at most this long after the
// first frame.
constexpr int GuidanceWaitsForSoundMs = 1000;

enum class StartupResult { Run, End };

inline const QString SecondCopyMessage
    = QStringLiteral("このﾌﾟﾛｸﾞﾗﾑは既に起動中です。そちらを利用してください。");
// The lock could not be taken for another reason than a running copy: the message, then the
// lock file and the reason on lines of their own.
inline const QString LockUnusableMessage = QStringLiteral(
    "起動中かどうかを確かめるためのロックファイルが使えないため、起動できません。");
QString lockUnusableText(const platform::InstanceLockResult &lock);

StartupResult runStartup(Session &session, StartupWindows &windows);

// Steps of the sequence, exposed for tests.
bool nameAndAcceptVersion(Session &session);
void resolveEnvironment(Session &session);
int countMembers(const records::SettingsData &data);
// Removes what interrupted saves left beside the data files ("Keyrova.dat.XXXXXX") in the
// data folders and the records folder; runs only while this copy holds the single-running-copy
// lock. Returns the native paths removed.
QStringList removeSaveLeftovers(const Environment &env);

} // namespace keyrova::app
