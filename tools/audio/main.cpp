// keyrova-audio-bursts: reads raw 16-bit little-endian mono samples from standard input as a
// recorder delivers them (parec --raw --format=s16le --channels=1) and prints one line per
// sound heard, as soon as it has ended:
//   burst <start, seconds since 1970> <duration in ms> <peak magnitude> <zero crossings a second>
//         <arrival of its first loud sample, seconds since 1970>
//   keyrova-audio-bursts [sample rate, default 44100] [threshold, default 300] [gap ms, default 40]
#include "tools/audio/audio_bursts.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

double now()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void print(const keyrova::audio::Burst &burst)
{
    std::printf("burst %.6f %.1f %d %.0f %.6f\n", burst.start, burst.durationMs, burst.peak,
        burst.crossingsPerSecond, burst.arrival);
    std::fflush(stdout);
}

int argument(int argc, char **argv, int index, int fallback)
{
    return argc > index ? std::atoi(argv[index]) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    keyrova::audio::BurstFinder finder(
        argument(argc, argv, 1, 44100), argument(argc, argv, 2, 300), argument(argc, argv, 3, 40));
    std::vector<char> buffer(8192);
    std::size_t held = 0; // bytes of an odd-sized read kept for the next block
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer.data() + held, buffer.size() - held);
        if (got <= 0)
            break;
        const double arrival = now();
        held += std::size_t(got);
        const std::size_t count = held / 2;
        std::vector<std::int16_t> samples(count);
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = std::int16_t(
                std::uint8_t(buffer[2 * i]) | (std::uint8_t(buffer[2 * i + 1]) << 8));
        for (const auto &burst : finder.feed(samples.data(), count, arrival))
            print(burst);
        if (held % 2 != 0)
            buffer[0] = buffer[held - 1];
        held %= 2;
    }
    if (const auto last = finder.finish())
        print(*last);
    return 0;
}
