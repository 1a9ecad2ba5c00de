/*
 * Splits a sample stream into bursts, one sample at a time. Position, last sign and the open burst
 * carry over between feed() calls, so a burst may span blocks. Long enough quiet closes it, or
 * finish() does at the end.
 */
#include "tools/audio/audio_bursts.h"

#include <algorithm>
#include <cstdlib>

namespace keyrova::audio {

BurstFinder::BurstFinder(int sampleRate, int threshold, int gapMs)
    : rate_(std::max(sampleRate, 1))
    , threshold_(threshold)
    , gapSamples_(static_cast<long long>(gapMs) * rate_ / 1000)
{
}

Burst BurstFinder::close()
{
    sounding_ = false;
    current_.durationMs = double(lastLoud_ - firstLoud_) * 1000.0 / rate_;
    // Counts both end samples, so a burst of one loud sample lasts 0 ms yet never divides by zero
    // here.
    const double seconds = double(lastLoud_ - firstLoud_ + 1) / rate_;
    current_.crossingsPerSecond = double(crossingsToLastLoud_) / seconds;
    return current_;
}

std::vector<Burst> BurstFinder::feed(const std::int16_t *samples, std::size_t count, double arrival)
{
    std::vector<Burst> closed;
    for (std::size_t i = 0; i < count; ++i, ++index_) {
        // Widened to int first, so -32768 gives 32768.
        const int magnitude = std::abs(int(samples[i]));
        const bool crossed = (samples[i] < 0) != (previous_ < 0);
        previous_ = samples[i];
        if (sounding_ && crossed)
            ++crossings_;
        if (magnitude > threshold_) {
            if (!sounding_) {
                sounding_ = true;
                firstLoud_ = index_;
                crossings_ = 0;
                current_ = Burst { arrival - double(count - 1 - i) / rate_, 0, 0, 0, arrival };
            }
            crossingsToLastLoud_ = crossings_;
            lastLoud_ = index_;
            current_.peak = std::max(current_.peak, magnitude);
        } else if (sounding_ && index_ - lastLoud_ > gapSamples_) {
            // At 44100 Hz and a 40 ms gap, the 1765th quiet sample in a row gets here.
            closed.push_back(close());
        }
    }
    return closed;
}

std::optional<Burst> BurstFinder::finish()
{
    if (!sounding_)
        return std::nullopt;
    return close();
}

} // namespace keyrova::audio
