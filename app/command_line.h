#pragma once
// The command line, read before any window exists: --help and --version print and end the
// program without a display; anything else the program does not know ends it with status 2.
// Texts are Japanese when the locale (LC_ALL, LC_MESSAGES or LANG, in that order) is Japanese.
#include <optional>
#include <string>
#include <vector>

namespace keyrova::app {

struct CommandLineOutcome {
    int exitCode = 0;
    std::string out; // for standard output
    std::string err; // for standard error
};

// True when the locale that governs messages names Japanese ("ja", "ja_JP.UTF-8", ...).
bool messagesInJapanese(const char *lcAll, const char *lcMessages, const char *lang);

// The outcome of the arguments after the program name; nothing when the program should start.
// Arguments Qt itself understands (such as -platform) are left to Qt.
std::optional<CommandLineOutcome> readCommandLine(
    const std::vector<std::string> &args, bool japanese, const std::string &version);

// Reads argv and the environment; prints and returns the exit code when the program should
// end at once.
std::optional<int> handleCommandLine(int argc, char *argv[]);

} // namespace keyrova::app
