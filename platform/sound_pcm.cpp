#include "platform/sound_pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace keyrova::platform {
namespace {

constexpr int HalfTaps = 16; // taps on each side of the output sample
constexpr int TapsPerPhase = 2 * HalfTaps;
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
        float *tap = &taps_[std::size_t(phase) * TapsPerPhase];
        double sum = 0;
        for (int k = 0; k < TapsPerPhase; ++k) {
            const double x = double(k - HalfTaps + 1) - offset;
            const double sinc = x == 0 ? 1.0 : std::sin(Pi * cutoff * x) / (Pi * cutoff * x);
            const double u = x / HalfTaps;
            const double window = std::abs(u) >= 1
                ? 0
                : 0.42 + 0.5 * std::cos(Pi * u) + 0.08 * std::cos(2 * Pi * u);
            tap[k] = float(sinc * window);
            sum += tap[k];
        }
        for (int k = 0; k < TapsPerPhase; ++k)
            tap[k] = float(tap[k] / sum); // a steady level stays the same level
    }
}

std::vector<std::int16_t> Resampler::convert(const std::vector<std::int16_t> &samples) const
{
    if (taps_.empty())
        return samples;
    const long long inputs = (long long)samples.size();
    const long long outputs = (inputs * up_ + down_ - 1) / down_;
    const int phases = int(taps_.size() / TapsPerPhase);
    std::vector<std::int16_t> out(static_cast<std::size_t>(outputs));
    for (long long n = 0; n < outputs; ++n) {
        const long long position = n * down_; // in 1/up_ of an input sample
        const long long index = position / up_;
        const int phase = int((position % up_) * phases / up_);
        const float *tap = &taps_[std::size_t(phase) * TapsPerPhase];
        const long long first = index - HalfTaps + 1;
        float value = 0;
        if (first >= 0 && first + TapsPerPhase <= inputs) {
            const std::int16_t *x = &samples[std::size_t(first)];
            for (int k = 0; k < TapsPerPhase; ++k)
                value += tap[k] * float(x[k]);
        } else {
            for (int k = 0; k < TapsPerPhase; ++k) {
                const long long i = first + k;
                if (i >= 0 && i < inputs)
                    value += tap[k] * float(samples[std::size_t(i)]);
            }
        }
        out[std::size_t(n)] = std::int16_t(std::clamp(std::lround(value), -32768L, 32767L));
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
