/*
 * Gives parseStep one command-line word at a time and checks that it yields the right step or
 * nothing at all.
 */
#include "tools/xtest/xtest_args.h"

#include <gtest/gtest.h>

using keyrova::xtest::parseStep;
using keyrova::xtest::Step;

TEST(XTestArguments, StepsAndRejects)
{
    // An empty kind means the word must be rejected; the value is then not compared.
    struct Case {
        const char *argument;
        std::optional<Step::Kind> kind;
        int value;
    };
    // X keycodes run from 8 to 255, so 7 and 256 are the nearest values outside.
    const Case cases[] = {
        { "50+", Step::Kind::Press, 50 },
        { "50-", Step::Kind::Release, 50 },
        { "38", Step::Kind::Tap, 38 },
        { "sleep:100", Step::Kind::Sleep, 100 },
        { "255", Step::Kind::Tap, 255 },
        { "stamp", Step::Kind::Stamp, 0 },
        { "stamp:1", std::nullopt, 0 },
        { "7", std::nullopt, 0 },
        { "256", std::nullopt, 0 },
        { "+", std::nullopt, 0 },
        { "50x", std::nullopt, 0 },
        { "-50", std::nullopt, 0 },
        { "sleep:", std::nullopt, 0 },
        { "sleep:-1", std::nullopt, 0 },
        { "sleep:99999", std::nullopt, 0 },
        { "", std::nullopt, 0 },
    };
    for (const Case &c : cases) {
        const auto step = parseStep(c.argument);
        // Must end the test on a mismatch, since the lines below dereference c.kind.
        ASSERT_EQ(step.has_value(), c.kind.has_value()) << c.argument;
        if (step) {
            EXPECT_EQ(step->kind, *c.kind) << c.argument;
            EXPECT_EQ(step->value, c.value) << c.argument;
        }
    }
}
