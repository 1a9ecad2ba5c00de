#pragma once
// Main: the start-up sequence, in the program's order: version naming and refusal, the
// folders and the tree, the help file, the splash, the sound device, the settings header,
// the first run or the copy of the initial data, loading everything, the main window, and
// the member count. Windows are reached through StartupWindows so tests can run the whole
// sequence with fakes.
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

StartupResult runStartup(Session &session, StartupWindows &windows);

// Steps of the sequence, exposed for tests.
bool nameAndAcceptVersion(Session &session);
void resolveEnvironment(Session &session);
int countMembers(const records::SettingsData &data);

} // namespace keyrova::app
