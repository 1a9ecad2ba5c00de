#pragma once
// The samples of a sound clip as the sound server wants them: 16-bit mono at the server's
// own rate, so that the server mixes them without converting. A clip is read from its WAV
// bytes (16-bit PCM, mono or stereo) and brought to the server's rate by a windowed-sinc
// resampler. Plain C++, no toolkit, so that the sound module, its benchmark and its tests
// share it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keyrova::platform {

struct PcmClip {
    int rate = 0; // samples a second
    std::vector<std::int16_t> samples; // mono
    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0; }
};

// The clip in a RIFF/WAVE file of 16-bit PCM (stereo is mixed down to mono). On failure the
// clip is empty (rate 0) and error says why.
PcmClip decodeWav(const unsigned char *bytes, std::size_t size, std::string *error = nullptr);

// Brings clips from one rate to another. The filter for a pair of rates is worked out once
// and kept, so that each clip costs only its multiply-adds.
class Resampler {
public:
    Resampler(int fromRate, int toRate);
    int fromRate() const { return from_; }
    int toRate() const { return to_; }
    std::vector<std::int16_t> convert(const std::vector<std::int16_t> &samples) const;

private:
    int from_;
    int to_;
    int up_ = 1; // output rate / gcd: the number of filter phases
    int down_ = 1; // input rate / gcd: input steps per output sample, in phases
    std::vector<std::int16_t> taps_; // up_ phases of TapsPerPhase fixed-point taps each
};

// A clip at another rate (the same clip when the rates match).
PcmClip resampled(const PcmClip &clip, int toRate);

} // namespace keyrova::platform
