/*
 * Turns one command-line argument into a Step, trying the fixed words first and treating anything
 * else as a keycode with an optional sign at its end.
 */
#include "tools/xtest/xtest_args.h"

#include <charconv>

namespace keyrova::xtest {
namespace {

std::optional<int> parseNumber(std::string_view text, int low, int high)
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end means trailing characters, so "38x" is rejected although 38 was
    // read.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Step> parseStep(const std::string &argument)
{
    std::string_view text(argument);
    if (text == "stamp")
        return Step { Step::Kind::Stamp, 0 };
    constexpr std::string_view sleepPrefix = "sleep:";
    if (text.substr(0, sleepPrefix.size()) == sleepPrefix) {
        const auto ms = parseNumber(text.substr(sleepPrefix.size()), 0, 60000);
        return ms ? std::optional<Step>(Step { Step::Kind::Sleep, *ms }) : std::nullopt;
    }
    Step::Kind kind = Step::Kind::Tap;
    // "50+" becomes a Press of 50. A lone "+" leaves empty text, which parseNumber refuses.
    if (!text.empty() && (text.back() == '+' || text.back() == '-')) {
        kind = text.back() == '+' ? Step::Kind::Press : Step::Kind::Release;
        text.remove_suffix(1);
    }
    const auto keycode = parseNumber(text, 8, 255);
    return keycode ? std::optional<Step>(Step { kind, *keycode }) : std::nullopt;
}

} // namespace keyrova::xtest
