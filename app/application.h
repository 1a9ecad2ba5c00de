#pragma once
// Runs the whole program on the given platform services: start-up, the main window and its
// event loop. Returns the process exit code.
#include "app/instruments.h"
#include "platform/platform.h"

namespace keyrova::app {

int runApplication(platform::Platform platform, Instruments instruments = {});

} // namespace keyrova::app
