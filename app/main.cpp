// Keyrova: a touch-typing tutor for Japanese learners.
#include "app/application.h"
#include "app/command_line.h"
#include "app/desktop_identity.h"
#include "app/font_pages_release.h"
#include "app/installed_data.h"
#include "app/window_grab.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A returned exit code ends the program before QApplication is made, so a command line
    // answered here needs no display. An empty optional, not a code of 0, is what lets the start
    // go on: 0 also ends it.
    if (const std::optional<int> exitCode = keyrova::app::handleCommandLine(argc, argv))
        return *exitCode;
    QApplication qtApp(argc, argv);
    keyrova::app::identifyToDesktop();
    keyrova::app::releaseFontPagesWhenWindowsSettle();
    keyrova::app::WindowGrab::installFromEnvironment();
    keyrova::app::copyInstalledDataForLearner();
    return keyrova::app::runApplication(
        keyrova::platform::makeLinuxPlatform(), keyrova::app::instrumentsFromEnvironment());
}
