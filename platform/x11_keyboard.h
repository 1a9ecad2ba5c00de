#pragma once
// Reads the X server's keyboard layout names (the _XKB_RULES_NAMES root-window property).
#include <QByteArray>
#include <optional>

namespace keyrova::platform {

// The raw property when the application runs on X11 and the server has it; nullopt else.
std::optional<QByteArray> readXkbRulesNames();

} // namespace keyrova::platform
