#pragma once
// Finds the sounds in a recording as it arrives: runs of 16-bit samples louder than a
// threshold, a run ending after a gap of quiet. Each run is stamped with the wall-clock time
// of its first loud sample, worked out from when its block of samples arrived (as if the
// block's last sample was taken then), and with the arrival itself, so a test can tell how
// long after a key press a sound began, and with how often its wave crosses zero, which
// tells a high tick from a spoken vowel.
//
// A sound server's sink renders its mix a block ahead and hands the whole block to the
// monitor at once, so the worked-out start of a sound that came at once can lie up to a block
// before the key that made it. The arrival never does: a sound belongs to the key before
// its arrival, and its start is only the estimate of how soon after the key it began.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace keyrova::audio {

struct Burst {
    double start = 0; // seconds since 1970 of the first loud sample
    double durationMs = 0; // from the first to the last loud sample
    int peak = 0; // the largest magnitude in it
    double crossingsPerSecond = 0; // sign changes of the loud part, per second
    double arrival = 0; // seconds since 1970 when the block holding its first loud sample came
};

class BurstFinder {
public:
    BurstFinder(int sampleRate, int threshold, int gapMs);

    // A block of samples that arrived at `arrival`; returns the bursts it closed.
    std::vector<Burst> feed(const std::int16_t *samples, std::size_t count, double arrival);
    // The burst still sounding when the recording ends, if any.
    std::optional<Burst> finish();

private:
    Burst close();

    int rate_;
    int threshold_;
    long long gapSamples_;
    long long index_ = 0; // of the next sample
    bool sounding_ = false;
    long long firstLoud_ = 0;
    long long lastLoud_ = 0;
    long long crossings_ = 0; // since the first loud sample
    long long crossingsToLastLoud_ = 0; // the quiet after the sound does not count
    std::int16_t previous_ = 0;
    Burst current_;
};

} // namespace keyrova::audio
