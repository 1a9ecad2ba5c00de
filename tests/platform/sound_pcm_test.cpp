/*
 * Checks the resampling of 16-bit clips and the reading of WAV bytes. For resampling, sine makes a
 * tone, resampled changes its rate, and measure recovers peak and pitch to compare with what went
 * in. For reading, wav builds a file image in memory, which decodeWav gets whole or damaged.
 */
#include "platform/sound_pcm.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace keyrova::platform;

namespace {

PcmClip sine(int rate, double hz, double seconds, double amplitude)
{
    PcmClip clip { rate, std::vector<std::int16_t>(size_t(rate * seconds)) };
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i]
            = std::int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / rate)));
    return clip;
}

// The tone's level and pitch in the middle of the clip (away from the filter's edges).
struct Measured {
    double peak = 0;
    double hz = 0;
};
Measured measure(const PcmClip &clip)
{
    Measured m;
    // Starting a quarter in also keeps samples[i - 1] in range, provided the clip has at least
    // four samples.
    const size_t from = clip.samples.size() / 4, to = 3 * clip.samples.size() / 4;
    int crossings = 0;
    for (size_t i = from; i < to; ++i) {
        m.peak = std::max(m.peak, std::abs(double(clip.samples[i])));
        if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0))
            ++crossings;
    }
    // A sine changes sign twice per cycle: 600 crossings in 0.125 s are 300 cycles, so 2400 Hz.
    m.hz = crossings / 2.0 / (double(to - from) / clip.rate);
    return m;
}

// Samples are 16-bit and interleaved by channel; bits only changes the header field, so a header
// can disagree with its data.
std::vector<unsigned char> wav(int channels, int bits, const std::vector<std::int16_t> &samples)
{
    std::vector<unsigned char> bytes;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(v & 0xff);
        bytes.push_back(v >> 8);
    };
    auto tag = [&](const char *t) { bytes.insert(bytes.end(), t, t + 4); };
    const std::uint32_t data = std::uint32_t(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, so three mono
    // samples give 42.
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(std::uint16_t(channels));
    u32(22050);
    u32(22050 * 2 * channels);
    u16(std::uint16_t(2 * channels));
    u16(std::uint16_t(bits));
    tag("data");
    u32(data);
    for (std::int16_t s : samples)
        u16(std::uint16_t(s));
    return bytes;
}

} // namespace

// A clip brought to the server's rate keeps its length, pitch and level, without clipping.
TEST(SoundPcm, ResamplingKeepsLengthPitchAndLevel)
{
    struct Case {
        int from, to;
        double hz;
    };
    for (const Case c :
        { Case { 22050, 44100, 2400 }, Case { 22050, 48000, 2400 }, Case { 22050, 48000, 110 },
            Case { 48000, 44100, 1000 }, Case { 44100, 22050, 3000 } }) {
        SCOPED_TRACE(
            std::to_string(c.from) + " -> " + std::to_string(c.to) + " at " + std::to_string(c.hz));
        const PcmClip in = sine(c.from, c.hz, 0.25, 30000);
        const PcmClip out = resampled(in, c.to);
        EXPECT_EQ(out.rate, c.to);
        EXPECT_NEAR(out.seconds(), in.seconds(), 1.5 / std::min(c.from, c.to)); // one sample
        const Measured m = measure(out);
        // Crossings are whole numbers, so low tones measure coarsely: 110 Hz over 0.125 s gives 27
        // or 28, read as 108 or 112 Hz, both within the 2.2 allowed.
        EXPECT_NEAR(m.hz, c.hz, c.hz * 0.02);
        EXPECT_NEAR(m.peak, 30000, 600);
    }
    const PcmClip same = sine(44100, 440, 0.1, 1000);
    EXPECT_EQ(resampled(same, 44100).samples, same.samples);
}

// A full-scale square wave overshoots in the filter: the samples are clamped, never wrapped.
TEST(SoundPcm, LoudEdgesAreClampedNotWrapped)
{
    PcmClip square { 22050, std::vector<std::int16_t>(2205) };
    // The sign flips every 50 samples, a 100-sample cycle.
    for (size_t i = 0; i < square.samples.size(); ++i)
        square.samples[i] = (i / 50) % 2 == 0 ? 32767 : -32768;
    const PcmClip out = resampled(square, 48000);
    // An unsmoothed edge would jump 65535 too, so the limit also requires the filter to spread
    // each edge over several output samples.
    for (size_t i = 1; i < out.samples.size(); ++i) // a wrapped sample jumps by nearly 65536
        ASSERT_LT(std::abs(int(out.samples[i]) - int(out.samples[i - 1])), 40000) << i;
}

TEST(SoundPcm, WavesAreReadAndDamagedOnesRefused)
{
    const auto mono = wav(1, 16, { 100, -200, 300 });
    PcmClip clip = decodeWav(mono.data(), mono.size());
    EXPECT_EQ(clip.rate, 22050);
    EXPECT_EQ(clip.samples, (std::vector<std::int16_t> { 100, -200, 300 }));
    // Each left and right pair is averaged into one sample: (100 + 300) / 2 is 200.
    const auto stereo = wav(2, 16, { 100, 300, -200, -400 });
    EXPECT_EQ(
        decodeWav(stereo.data(), stereo.size()).samples, (std::vector<std::int16_t> { 200, -300 }));

    auto truncated = mono;
    // The header still announces 6 data bytes, but 2 remain.
    truncated.resize(truncated.size() - 4);
    auto eightBit = wav(1, 8, { 1 });
    // The last case stops at byte 20, right after the size of the format chunk and before its
    // contents.
    for (const auto &bad : { std::vector<unsigned char> {}, truncated, eightBit,
             std::vector<unsigned char>(mono.begin(), mono.begin() + 20) }) {
        std::string error;
        // A rate of 0 marks a refused file.
        EXPECT_EQ(decodeWav(bad.data(), bad.size(), &error).rate, 0);
        EXPECT_FALSE(error.empty());
    }
}
