#pragma once
// Main: the start-up sequence, in the program's order: the single-running-copy lock (before
// anything is read or written, so that a second copy changes no file), version naming and
// refusal, the folders and the tree, the leftovers of interrupted saves, the help file, the
// splash, the sound device, the settings header, the first run or the copy of the initial
// data, loading everything, the main window, and the member count. Windows are reached
// through StartupWindows so tests can run the whole sequence with fakes.
#include "app/session.h"

#include <optional>

namespace keyrova::app {

class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    virtual void showSplash() = 0;
    virtual void pointerToSplash() = 0;
    // The modal name dialog for member 0 of a first run; false when the program must end.
    virtual bool askFirstMemberName() = 0;
    // The main window's load handler; false when the program must end.
    virtual bool loadMainWindow() = 0;
    virtual void showMainWindow() = 0;
    virtual void closeSplash() = 0;
};

enum class StartupResult { Run, End };

inline const QString SecondCopyMessage
    = QStringLiteral("このﾌﾟﾛｸﾞﾗﾑは既に起動中です。そちらを利用してください。");

StartupResult runStartup(Session &session, StartupWindows &windows);

// Steps of the sequence, exposed for tests.
bool nameAndAcceptVersion(Session &session);
void resolveEnvironment(Session &session);
int countMembers(const records::SettingsData &data);
// Removes what interrupted saves left beside the data files ("Keyrova.dat.XXXXXX") in the
// data folders; runs only while this copy holds the single-running-copy lock. Returns the
// native paths removed.
QStringList removeSaveLeftovers(const Environment &env);

} // namespace keyrova::app
