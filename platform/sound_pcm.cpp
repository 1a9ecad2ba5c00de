#include "platform/sound_pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace keyrova::platform {
namespace {

constexpr int HalfTaps = 16; // taps on each side of the output sample
constexpr int TapsPerPhase = 2 * HalfTaps;
constexpr int TapBits = 14; // taps are fixed-point numbers with this many fraction bits
constexpr int TapOne = 1 << TapBits;
constexpr int MaxPhases = 1024; // rates with more phases share the nearest one
constexpr double Pi = 3.14159265358979323846;

std::uint32_t le32(const unsigned char *at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16
        | std::uint32_t(at[3]) << 24;
}
std::uint16_t le16(const unsigned char *at)
{
    return std::uint16_t(at[0] | at[1] << 8);
}

PcmClip failed(std::string *error, const char *why)
{
    if (error != nullptr)
        *error = why;
    return {};
}

} // namespace

PcmClip decodeWav(const unsigned char *bytes, std::size_t size, std::string *error)
{
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return failed(error, "no RIFF/WAVE header");
    int channels = 0, rate = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::size_t chunk = le32(bytes + at + 4);
        const std::size_t body = at + 8;
        if (chunk > size - body)
            return failed(error, "a chunk runs past the end of the file");
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
            if (chunk < 16 || le16(bytes + body) != 1)
                return failed(error, "the format is not PCM");
            channels = le16(bytes + body + 2);
            rate = int(le32(bytes + body + 4));
            bits = le16(bytes + body + 14);
            if (bits != 16 || (channels != 1 && channels != 2) || rate <= 0)
                return failed(error, "not 16-bit mono or stereo");
        } else if (std::memcmp(bytes + at, "data", 4) == 0) {
            if (channels == 0)
                return failed(error, "sound data before the format");
            PcmClip clip;
            clip.rate = rate;
            const std::size_t frames = chunk / (2 * std::size_t(channels));
            clip.samples.resize(frames);
            const unsigned char *sample = bytes + body;
            for (std::size_t i = 0; i < frames; ++i, sample += 2 * channels) {
                int value = std::int16_t(le16(sample));
                if (channels == 2)
                    value = (value + std::int16_t(le16(sample + 2))) / 2;
                clip.samples[i] = std::int16_t(value);
            }
            return clip;
        }
        at = body + chunk + (chunk & 1);
    }
    return failed(error, "no sound data");
}

Resampler::Resampler(int fromRate, int toRate)
    : from_(fromRate)
    , to_(toRate)
{
    if (from_ <= 0 || to_ <= 0 || from_ == to_)
        return;
    const int common = std::gcd(from_, to_);
    up_ = to_ / common;
    down_ = from_ / common;
    const int phases = std::min(up_, MaxPhases);
    // Below the lower of the two Nyquist frequencies, with a little room for the window.
    const double cutoff = 0.95 * std::min(1.0, double(to_) / double(from_));
    taps_.resize(std::size_t(phases) * TapsPerPhase);
    for (int phase = 0; phase < phases; ++phase) {
        const double offset = double(phase) / phases; // of the output between two inputs
        double exact[TapsPerPhase];
        double sum = 0;
        for (int k = 0; k < TapsPerPhase; ++k) {
            const double x = double(k - HalfTaps + 1) - offset;
            const double sinc = x == 0 ? 1.0 : std::sin(Pi * cutoff * x) / (Pi * cutoff * x);
            const double u = x / HalfTaps;
            const double window = std::abs(u) >= 1
                ? 0
                : 0.42 + 0.5 * std::cos(Pi * u) + 0.08 * std::cos(2 * Pi * u);
            exact[k] = sinc * window;
            sum += exact[k];
        }
        std::int16_t *tap = &taps_[std::size_t(phase) * TapsPerPhase];
        int fixedSum = 0;
        for (int k = 0; k < TapsPerPhase; ++k) {
            tap[k] = std::int16_t(std::lround(exact[k] / sum * TapOne));
            fixedSum += tap[k];
        }
        // A steady level stays the same level: what rounding took from the sum goes to the
        // largest tap.
        *std::max_element(tap, tap + TapsPerPhase) += std::int16_t(TapOne - fixedSum);
    }
}

std::vector<std::int16_t> Resampler::convert(const std::vector<std::int16_t> &samples) const
{
    if (taps_.empty())
        return samples;
    const long long inputs = (long long)samples.size();
    const long long outputs = (inputs * up_ + down_ - 1) / down_;
    const int phases = int(taps_.size() / TapsPerPhase);
    // The input with silence on either side, so that every output sample is the same run of
    // TapsPerPhase 16-bit multiply-adds, which the compiler does eight at a time: a voice clip
    // is converted while its first play waits. The sum of a phase's taps' sizes is below 2,
    // so the 32-bit sum cannot overflow.
    std::vector<std::int16_t> padded(static_cast<std::size_t>(inputs) + 2 * TapsPerPhase, 0);
    std::copy(samples.begin(), samples.end(), padded.begin() + TapsPerPhase);
    std::vector<std::int16_t> out(static_cast<std::size_t>(outputs));
    // Output n lies at n * down_ / up_ input samples: index and fraction (in 1/up_) step on.
    const long long wholeStep = down_ / up_;
    const int fractionStep = down_ % up_;
    long long index = 0;
    int fraction = 0;
    for (long long n = 0; n < outputs; ++n) {
        const int phase = phases == up_ ? fraction : int((long long)fraction * phases / up_);
        const std::int16_t *tap = &taps_[std::size_t(phase) * TapsPerPhase];
        const std::int16_t *x = &padded[std::size_t(index - HalfTaps + 1 + TapsPerPhase)];
        index += wholeStep;
        fraction += fractionStep;
        if (fraction >= up_) {
            fraction -= up_;
            ++index;
        }
        std::int32_t sum = 0;
        for (int k = 0; k < TapsPerPhase; ++k)
            sum += std::int32_t(tap[k]) * std::int32_t(x[k]);
        const std::int32_t value = (sum + TapOne / 2) >> TapBits; // rounded
        out[std::size_t(n)] = std::int16_t(std::clamp<std::int32_t>(value, -32768, 32767));
    }
    return out;
}

PcmClip resampled(const PcmClip &clip, int toRate)
{
    if (clip.rate == toRate || clip.rate <= 0)
        return clip;
    return { toRate, Resampler(clip.rate, toRate).convert(clip.samples) };
}

} // namespace keyrova::platform
