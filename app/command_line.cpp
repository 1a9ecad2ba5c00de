/*
 * Turns the arguments into either an early exit, with its text and status, or leave to start.
 * handleCommandLine gathers argv and the locale variables, readCommandLine decides without
 * printing or reading the environment, and handleCommandLine then writes the outcome. The first
 * argument that settles the matter ends the walk, so order counts: "--help --bogus" prints the
 * help with status 0, while "--bogus --help" is an error with status 2.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>

#ifndef KEYROVA_VERSION
#error "KEYROVA_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace keyrova::app {
namespace {

// The first of the variables that is set and not empty, as the C library chooses the locale.
const char *governingLocale(const char *lcAll, const char *lcMessages, const char *lang)
{
    for (const char *value : { lcAll, lcMessages, lang }) {
        // An empty variable counts as unset: LC_ALL="" with LANG="ja_JP.UTF-8" still selects
        // Japanese.
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "";
}

std::string usage(bool japanese)
{
    if (japanese)
        return "使い方: keyrova [オプション]\n"
               "日本語 106 キーボードのタッチタイピング練習ソフトです。\n"
               "オプションなしで起動すると練習画面が開きます。\n"
               "\n"
               "オプション:\n"
               "  -h, --help     この説明を表示して終了します\n"
               "  -v, --version  バージョンを表示して終了します\n";
    return "Usage: keyrova [option]\n"
           "A touch-typing tutor for the Japanese 106-key keyboard.\n"
           "Without an option the practice window opens.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n";
}

// Options of the Qt platform layer that take a value (see QGuiApplication).
bool isQtOptionWithValue(const std::string &arg)
{
    for (const char *option : { "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
             "-qmljsdebugger", "-qwindowgeometry", "-qwindowtitle", "-qwindowicon", "-display",
             "-geometry", "-title", "-style", "-stylesheet", "-session" }) {
        // The added dash accepts the two-dash spelling as well, so "--platform" matches
        // "-platform". The whole argument has to be equal.
        if (arg == option || arg == std::string("-") + option)
            return true;
    }
    return false;
}

bool isQtFlag(const std::string &arg)
{
    for (const char *option : { "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync" }) {
        if (arg == option || arg == std::string("-") + option)
            return true;
    }
    return false;
}

CommandLineOutcome unknownOption(const std::string &arg, bool japanese)
{
    const std::string message = japanese
        ? "keyrova: 不明なオプションです: " + arg + "\n使い方は keyrova --help で表示されます。\n"
        : "keyrova: unknown option: " + arg + "\nTry 'keyrova --help' for more information.\n";
    return { 2, {}, message };
}

} // namespace

bool messagesInJapanese(const char *lcAll, const char *lcMessages, const char *lang)
{
    const std::string locale = governingLocale(lcAll, lcMessages, lang);
    // Searching back from position 0 tests the start alone: "ja_JP.UTF-8" matches, "en_US" does
    // not, and an empty locale means English.
    return locale.rfind("ja", 0) == 0;
}

std::optional<CommandLineOutcome> readCommandLine(
    const std::vector<std::string> &args, bool japanese, const std::string &version)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "-h" || arg == "--help")
            return CommandLineOutcome { 0, usage(japanese), {} };
        if (arg == "-v" || arg == "--version") {
            const std::string name = japanese ? "Keyrova バージョン " : "Keyrova version ";
            return CommandLineOutcome { 0, name + version + "\n", {} };
        }
        if (isQtOptionWithValue(arg)) {
            // Stepping over the value keeps it from being judged as an option of its own. When the
            // option comes last, the index passes the end and the loop simply stops.
            ++i; // its value is Qt's too
            continue;
        }
        if (!isQtFlag(arg))
            return unknownOption(arg, japanese);
    }
    return std::nullopt;
}

std::optional<int> handleCommandLine(int argc, char *argv[])
{
    // With argc 0 there is no program name to skip, and the range is empty instead of starting
    // beyond its end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const bool japanese = messagesInJapanese(
        std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    const std::optional<CommandLineOutcome> outcome
        = readCommandLine(args, japanese, KEYROVA_VERSION);
    if (!outcome)
        return std::nullopt;
    // Each outcome fills one of the two texts; writing the empty one prints nothing.
    std::fputs(outcome->out.c_str(), stdout);
    std::fputs(outcome->err.c_str(), stderr);
    return outcome->exitCode;
}

} // namespace keyrova::app
