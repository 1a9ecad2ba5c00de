#pragma once
// The command language of keyrova-xtest-keys, one argument per step:
//   50+        press X keycode 50
//   50-        release it
//   38         press and release
//   sleep:100  wait 100 ms
//   stamp      print the wall-clock time (seconds since 1970, to the nanosecond) on a line
// Keycodes are 8 to 255, waits 0 to 60000 ms.
#include <optional>
#include <string>
#include <vector>

namespace keyrova::xtest {

struct Step {
    enum class Kind { Press, Release, Tap, Sleep, Stamp };
    Kind kind;
    int value; // keycode, or milliseconds for Sleep; 0 for Stamp
};

// nullopt for an argument outside the language.
std::optional<Step> parseStep(const std::string &argument);

} // namespace keyrova::xtest
