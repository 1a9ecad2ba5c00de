#include "tools/audio/audio_bursts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using keyrova::audio::Burst;
using keyrova::audio::BurstFinder;

namespace {

constexpr int Rate = 1000; // one sample a millisecond keeps the arithmetic readable

// A tone of `ms` milliseconds (crossing zero every few samples, as a real one does).
void tone(std::vector<std::int16_t> &out, int ms)
{
    for (int i = 0; i < ms; ++i)
        out.push_back(std::int16_t(8000 * std::sin(i * 1.3)));
}

void quiet(std::vector<std::int16_t> &out, int ms)
{
    out.insert(out.end(), std::size_t(ms), std::int16_t(20));
}

} // namespace

TEST(AudioBursts, SoundsAreSeparatedByQuietAndStampedFromTheirBlock)
{
    BurstFinder finder(Rate, 300, 40);
    std::vector<std::int16_t> block;
    quiet(block, 100);
    tone(block, 25); // a click, 100 ms into the block
    quiet(block, 30); // shorter than the gap: the same sound goes on
    tone(block, 200);
    quiet(block, 45); // longer than the gap: closed
    tone(block, 10);
    // The block's last sample was taken at t = 1000 s.
    const std::vector<Burst> closed = finder.feed(block.data(), block.size(), 1000.0);
    ASSERT_EQ(closed.size(), 1u);
    const double blockStart = 1000.0 - double(block.size() - 1) / Rate;
    EXPECT_NEAR(closed[0].start, blockStart + 0.100, 0.002);
    EXPECT_NEAR(closed[0].durationMs, 25 + 30 + 200, 3);
    EXPECT_GT(closed[0].peak, 7000);

    // The last tone still sounds at the end of the block; quiet in the next closes it.
    std::vector<std::int16_t> next;
    quiet(next, 60);
    const std::vector<Burst> later = finder.feed(next.data(), next.size(), 2000.0);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NEAR(later[0].start, 1000.0 - 0.009, 0.002);
    EXPECT_FALSE(finder.finish().has_value());
}

// A sink renders its mix a block ahead and hands the block to its monitor at once: a click
// played 1 ms before the block arrived sits at the block's start. Worked out from the samples
// it began a block before it was played; it arrived after the play, and that is what tells
// which key it answers.
TEST(AudioBursts, ASoundRenderedAheadArrivesAfterTheKeyThatMadeIt)
{
    BurstFinder finder(Rate, 300, 40);
    std::vector<std::int16_t> before;
    quiet(before, 20);
    EXPECT_TRUE(finder.feed(before.data(), before.size(), 99.990).empty());
    const double key = 99.999;
    std::vector<std::int16_t> block;
    tone(block, 5);
    quiet(block, 5);
    EXPECT_TRUE(finder.feed(block.data(), block.size(), 100.0).empty());
    std::vector<std::int16_t> after;
    quiet(after, 60);
    const std::vector<Burst> closed = finder.feed(after.data(), after.size(), 100.060);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_LT(closed[0].start, key);
    EXPECT_DOUBLE_EQ(closed[0].arrival, 100.0);
    EXPECT_GE(closed[0].arrival, key);
}

TEST(AudioBursts, ZeroCrossingsTellAHighTickFromALowVoice)
{
    constexpr int CdRate = 44100;
    struct Case {
        double hz;
        int ms;
    };
    for (const Case c :
        { Case { 2400, 25 }, Case { 2400, 120 }, Case { 180, 150 }, Case { 700, 60 } }) {
        BurstFinder finder(CdRate, 300, 40);
        std::vector<std::int16_t> block;
        for (int i = 0; i < CdRate * c.ms / 1000; ++i)
            block.push_back(
                std::int16_t(20000 * std::sin(2 * std::numbers::pi * c.hz * i / CdRate)));
        block.insert(block.end(), CdRate / 10, std::int16_t(0));
        const std::vector<Burst> closed = finder.feed(block.data(), block.size(), 1.0);
        ASSERT_EQ(closed.size(), 1u) << c.hz;
        EXPECT_NEAR(closed[0].crossingsPerSecond, 2 * c.hz, 0.05 * 2 * c.hz) << c.hz << " Hz";
        EXPECT_NEAR(closed[0].durationMs, c.ms, 1.0) << c.hz << " Hz";
    }
}

TEST(AudioBursts, SilenceHasNoBurstAndAnOpenOneEndsWithTheRecording)
{
    BurstFinder finder(Rate, 300, 40);
    std::vector<std::int16_t> block;
    quiet(block, 500);
    EXPECT_TRUE(finder.feed(block.data(), block.size(), 10.0).empty());
    EXPECT_FALSE(finder.finish().has_value());

    std::vector<std::int16_t> sounding;
    tone(sounding, 50);
    EXPECT_TRUE(finder.feed(sounding.data(), sounding.size(), 11.0).empty());
    const auto last = finder.finish();
    ASSERT_TRUE(last.has_value());
    EXPECT_NEAR(last->start, 11.0 - 0.049, 0.002);
}
