#pragma once
// Finds the sounds in a recording as it arrives: runs of 16-bit samples louder than a
// threshold, a run ending after a gap of quiet. Each run is stamped with the wall-clock time
// of its first loud sample, worked out from when its block of samples arrived (the block's
// last sample was taken then), so a test can tell how long after a key press a sound began.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace keyrova::audio {

struct Burst {
    double start = 0; // seconds since 1970 of the first loud sample
    double durationMs = 0; // from the first to the last loud sample
    int peak = 0; // the largest magnitude in it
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
    Burst current_;
};

} // namespace keyrova::audio
