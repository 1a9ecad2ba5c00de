// Ways of playing short clips on a sound server, side by side: what each play costs in
// CPU, in the client and in the server, and how long after the call the sound is heard at
// the default sink's monitor. The ways:
//   cache     the clip is uploaded once into the server's sample cache and played by name;
//             a play first ends the previous clip's playback if it is still sounding
//   stream    one playback stream is kept open at the server's rate; a play drops what is
//             queued and writes the clip's samples
//   held      one playback stream kept open but corked while nothing sounds; a play
//             uncorks it and writes the clip over what is still queued, in one request
//   canberra  libcanberra (when built with it), its clip cached as an event sound
// Every clip is brought to the server's rate first. The monitor is recorded by the same
// process throughout; its cost is measured over a pause without plays and taken off.
//   sound_path_bench <way> <plays> <ms between plays> <server pids, comma-separated> <wav>...
#include "platform/sound_pcm.h"
#include "tools/audio/audio_bursts.h"

#include <pulse/pulseaudio.h>
#ifdef KEYROVA_HAVE_CANBERRA
#include <canberra.h>
#endif
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace keyrova;

namespace {

double wallSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Microseconds on the CPU of every thread of a process.
double cpuMicroseconds(int pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR *tasks = opendir(dir.c_str())) {
        while (dirent *task = readdir(tasks)) {
            if (task->d_name[0] == '.')
                continue;
            std::ifstream stat(dir + "/" + task->d_name + "/schedstat");
            double ns = 0;
            if (stat >> ns)
                total += ns / 1000;
        }
        closedir(tasks);
    }
    return total;
}

double serversCpu(const std::vector<int> &pids)
{
    double total = 0;
    for (int pid : pids)
        total += cpuMicroseconds(pid);
    return total;
}

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "sound_path_bench: %s\n", why.c_str());
    std::exit(1);
}

struct Server {
    pa_threaded_mainloop *loop = pa_threaded_mainloop_new();
    pa_context *context = nullptr;
    int rate = 0;
    std::string monitor;

    Server()
    {
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "sound_path_bench");
        pa_context_set_state_callback(
            context,
            [](pa_context *, void *l) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(l), 0);
            },
            loop);
        pa_threaded_mainloop_lock(loop);
        pa_threaded_mainloop_start(loop);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            fail("no sound server");
        while (pa_context_get_state(context) != PA_CONTEXT_READY) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
                fail("no sound server");
            pa_threaded_mainloop_wait(loop);
        }
        wait(pa_context_get_server_info(
            context,
            [](pa_context *, const pa_server_info *info, void *self) {
                auto *s = static_cast<Server *>(self);
                s->rate = int(info->sample_spec.rate);
                s->monitor = std::string(info->default_sink_name) + ".monitor";
                pa_threaded_mainloop_signal(s->loop, 0);
            },
            this));
        pa_threaded_mainloop_unlock(loop);
    }
    void wait(pa_operation *operation)
    {
        while (operation != nullptr && pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop);
        if (operation != nullptr)
            pa_operation_unref(operation);
    }
};

// Records the monitor and finds the sounds in it.
struct Recorder {
    audio::BurstFinder finder;
    std::mutex mutex;
    std::vector<audio::Burst> bursts;
    pa_stream *stream = nullptr;

    Recorder(Server &server)
        : finder(server.rate, 300, 20)
    {
        const pa_sample_spec spec { PA_SAMPLE_S16LE, std::uint32_t(server.rate), 1 };
        stream = pa_stream_new(server.context, "monitor", &spec, nullptr);
        pa_buffer_attr attr {};
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(server.rate / 200 * 2); // 5 ms
        pa_stream_set_read_callback(
            stream,
            [](pa_stream *s, size_t, void *self) {
                auto *r = static_cast<Recorder *>(self);
                const void *data = nullptr;
                size_t bytes = 0;
                while (pa_stream_readable_size(s) > 0 && pa_stream_peek(s, &data, &bytes) == 0) {
                    const double arrival = wallSeconds();
                    if (data != nullptr) {
                        const auto found = r->finder.feed(
                            static_cast<const std::int16_t *>(data), bytes / 2, arrival);
                        std::lock_guard lock(r->mutex);
                        r->bursts.insert(r->bursts.end(), found.begin(), found.end());
                    } else if (bytes > 0) {
                        std::vector<std::int16_t> silence(bytes / 2);
                        r->finder.feed(silence.data(), silence.size(), arrival);
                    }
                    pa_stream_drop(s);
                }
            },
            this);
        pa_threaded_mainloop_lock(server.loop);
        pa_stream_connect_record(stream, server.monitor.c_str(), &attr, PA_STREAM_ADJUST_LATENCY);
        pa_threaded_mainloop_unlock(server.loop);
    }
};

// Bytes of one millisecond of the clips' mono 16-bit samples at the server's rate.
std::uint32_t bytesPerMs(const Server &server)
{
    return std::uint32_t(server.rate / 1000 * 2);
}

// A mono 16-bit playback stream for the clips, connected with the buffer asked for.
pa_stream *openClipStream(
    Server &server, std::uint32_t targetBytes, std::uint32_t prebufBytes, pa_stream_flags_t flags)
{
    const pa_sample_spec spec { PA_SAMPLE_S16LE, std::uint32_t(server.rate), 1 };
    pa_threaded_mainloop_lock(server.loop);
    pa_stream *stream = pa_stream_new(server.context, "clips", &spec, nullptr);
    pa_buffer_attr attr {};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = targetBytes;
    attr.prebuf = prebufBytes;
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    pa_stream_set_state_callback(
        stream,
        [](pa_stream *, void *l) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(l), 0);
        },
        server.loop);
    pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr);
    while (pa_stream_get_state(stream) == PA_STREAM_CREATING)
        pa_threaded_mainloop_wait(server.loop);
    pa_threaded_mainloop_unlock(server.loop);
    return stream;
}

class Way {
public:
    virtual ~Way() = default;
    virtual void prepare(int index, const platform::PcmClip &clip, const std::string &file) = 0;
    virtual void play(int index) = 0;
    virtual void warm() { }
};

class CacheWay : public Way {
public:
    explicit CacheWay(Server &server)
        : s_(server)
    {
    }
    void prepare(int index, const platform::PcmClip &clip, const std::string &) override
    {
        const std::string name = "clip" + std::to_string(index);
        const pa_sample_spec spec { PA_SAMPLE_S16LE, std::uint32_t(clip.rate), 1 };
        pa_threaded_mainloop_lock(s_.loop);
        pa_stream *upload = pa_stream_new(s_.context, name.c_str(), &spec, nullptr);
        pa_stream_set_state_callback(
            upload,
            [](pa_stream *, void *l) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(l), 0);
            },
            s_.loop);
        pa_stream_connect_upload(upload, clip.samples.size() * 2);
        while (pa_stream_get_state(upload) == PA_STREAM_CREATING)
            pa_threaded_mainloop_wait(s_.loop);
        pa_stream_write(
            upload, clip.samples.data(), clip.samples.size() * 2, nullptr, 0, PA_SEEK_RELATIVE);
        pa_stream_finish_upload(upload);
        while (pa_stream_get_state(upload) == PA_STREAM_READY)
            pa_threaded_mainloop_wait(s_.loop);
        pa_stream_unref(upload);
        pa_threaded_mainloop_unlock(s_.loop);
        seconds_.resize(std::max<size_t>(seconds_.size(), size_t(index) + 1));
        seconds_[size_t(index)] = clip.seconds();
    }
    // A silent play of the first clip: the server sets up its output.
    void warm() override
    {
        pa_threaded_mainloop_lock(s_.loop);
        forgetOp(pa_context_play_sample(
            s_.context, "clip0", nullptr, PA_VOLUME_MUTED, nullptr, nullptr));
        pa_threaded_mainloop_unlock(s_.loop);
    }
    static void forgetOp(pa_operation *o)
    {
        if (o != nullptr)
            pa_operation_unref(o);
    }
    void play(int index) override
    {
        const std::string name = "clip" + std::to_string(index);
        pa_threaded_mainloop_lock(s_.loop);
        if (playing_ != PA_INVALID_INDEX && wallSeconds() < endsAt_) {
            if (pa_operation *o
                = pa_context_kill_sink_input(s_.context, playing_, nullptr, nullptr))
                pa_operation_unref(o);
        }
        playing_ = PA_INVALID_INDEX;
        endsAt_ = wallSeconds() + seconds_[size_t(index)] + 0.1;
        if (pa_operation *o = pa_context_play_sample_with_proplist(
                s_.context, name.c_str(), nullptr, PA_VOLUME_NORM, nullptr,
                [](pa_context *, uint32_t input, void *self) {
                    static_cast<CacheWay *>(self)->playing_ = input;
                },
                this))
            pa_operation_unref(o);
        pa_threaded_mainloop_unlock(s_.loop);
    }

private:
    Server &s_;
    std::vector<double> seconds_;
    std::uint32_t playing_ = PA_INVALID_INDEX;
    double endsAt_ = 0;
};

class StreamWay : public Way {
public:
    explicit StreamWay(Server &server)
        : s_(server)
    {
        const std::uint32_t ms = bytesPerMs(server);
        stream_ = openClipStream(server, 10 * ms, 1 * ms, PA_STREAM_ADJUST_LATENCY);
    }
    void prepare(int index, const platform::PcmClip &clip, const std::string &) override
    {
        clips_.resize(std::max<size_t>(clips_.size(), size_t(index) + 1));
        clips_[size_t(index)] = clip.samples;
    }
    void play(int index) override
    {
        const auto &samples = clips_[size_t(index)];
        pa_threaded_mainloop_lock(s_.loop);
        if (pa_operation *o = pa_stream_flush(stream_, nullptr, nullptr))
            pa_operation_unref(o);
        pa_stream_write(
            stream_, samples.data(), samples.size() * 2, nullptr, 0, PA_SEEK_RELATIVE_ON_READ);
        pa_threaded_mainloop_unlock(s_.loop);
    }

private:
    Server &s_;
    pa_stream *stream_ = nullptr;
    std::vector<std::vector<std::int16_t>> clips_;
};

// One playback stream kept open, corked when nothing has sounded for a while: a play
// uncorks it when it was corked and writes the clip at the read position, over what is
// still queued (with silence over the rest of a longer clip still sounding), in one request;
// a while after the last clip the stream is corked again, so that an idle stream costs the
// server nothing.
class HeldStreamWay : public Way {
public:
    explicit HeldStreamWay(Server &server)
        : s_(server)
    {
        // The server's buffer (KEYROVA_BENCH_STREAM_MS, default 20 ms): under PipeWire it sets
        // how often the whole graph runs while the stream is open. No prebuffer: it plays at
        // once, and plays on through an empty buffer.
        const char *bufferMs = getenv("KEYROVA_BENCH_STREAM_MS");
        const std::uint32_t buffer = std::uint32_t(bufferMs != nullptr ? std::atoi(bufferMs) : 20);
        stream_ = openClipStream(server, buffer * bytesPerMs(server), 0,
            pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED));
    }
    void prepare(int index, const platform::PcmClip &clip, const std::string &) override
    {
        clips_.resize(std::max<size_t>(clips_.size(), size_t(index) + 1));
        clips_[size_t(index)] = clip.samples;
    }
    void play(int index) override
    {
        std::vector<std::int16_t> samples = clips_[size_t(index)];
        pa_threaded_mainloop_lock(s_.loop);
        const double now = wallSeconds();
        if (now < endsAt_) {
            const auto left = size_t((endsAt_ - now) * s_.rate);
            if (left > samples.size())
                samples.resize(left, 0);
        }
        if (corked_) {
            if (pa_operation *o = pa_stream_cork(stream_, 0, nullptr, nullptr))
                pa_operation_unref(o);
            corked_ = false;
        }
        pa_stream_write(
            stream_, samples.data(), samples.size() * 2, nullptr, 0, PA_SEEK_RELATIVE_ON_READ);
        endsAt_ = now + double(samples.size()) / s_.rate;
        const double corkAt = endsAt_ + corkAfterSeconds();
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(s_.loop);
        timeval when {};
        pa_gettimeofday(&when);
        pa_timeval_add(&when, pa_usec_t((corkAt - now) * 1e6));
        if (timer_ == nullptr)
            timer_ = api->time_new(api, &when, &HeldStreamWay::corkIfDone, this);
        else
            api->time_restart(timer_, &when);
        pa_threaded_mainloop_unlock(s_.loop);
    }

private:
    // How long the stream stays open after a clip (KEYROVA_BENCH_CORK_MS, default 2000 ms).
    static double corkAfterSeconds()
    {
        const char *ms = getenv("KEYROVA_BENCH_CORK_MS");
        return (ms != nullptr ? std::atoi(ms) : 2000) / 1000.0;
    }
    static void corkIfDone(pa_mainloop_api *, pa_time_event *, const timeval *, void *data)
    {
        auto *self = static_cast<HeldStreamWay *>(data);
        if (!self->corked_ && wallSeconds() >= self->endsAt_) {
            if (pa_operation *o = pa_stream_cork(self->stream_, 1, nullptr, nullptr))
                pa_operation_unref(o);
            self->corked_ = true;
        }
    }

    Server &s_;
    pa_stream *stream_ = nullptr;
    pa_time_event *timer_ = nullptr;
    bool corked_ = true;
    double endsAt_ = 0;
    std::vector<std::vector<std::int16_t>> clips_;
};

#ifdef KEYROVA_HAVE_CANBERRA
class CanberraWay : public Way {
public:
    CanberraWay()
    {
        if (ca_context_create(&context_) != CA_SUCCESS
            || ca_context_set_driver(context_, "pulse") != CA_SUCCESS
            || ca_context_open(context_) != CA_SUCCESS)
            fail("libcanberra did not open");
    }
    void prepare(int index, const platform::PcmClip &clip, const std::string &) override
    {
        // libcanberra reads files: the clip at the server's rate goes to a temporary WAV.
        const std::string path = "/tmp/sound_path_bench." + std::to_string(getpid()) + "."
            + std::to_string(index) + ".wav";
        std::ofstream out(path, std::ios::binary);
        const std::uint32_t data = std::uint32_t(clip.samples.size() * 2);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char *>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char *>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + data);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(std::uint32_t(clip.rate));
        u32(std::uint32_t(clip.rate * 2));
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(data);
        out.write(reinterpret_cast<const char *>(clip.samples.data()), data);
        out.close();
        files_.push_back(path);
        const std::string id = "keyrova-clip-" + std::to_string(index);
        if (ca_context_cache(context_, CA_PROP_EVENT_ID, id.c_str(), CA_PROP_MEDIA_FILENAME,
                path.c_str(), nullptr)
            != CA_SUCCESS)
            fail("libcanberra did not cache " + path);
    }
    void play(int index) override
    {
        ca_context_cancel(context_, 1);
        const std::string id = "keyrova-clip-" + std::to_string(index);
        ca_context_play(context_, 1, CA_PROP_EVENT_ID, id.c_str(), CA_PROP_MEDIA_FILENAME,
            files_[size_t(index)].c_str(), CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
    }
    ~CanberraWay() override
    {
        ca_context_destroy(context_);
        for (const auto &file : files_)
            unlink(file.c_str());
    }

private:
    ca_context *context_ = nullptr;
    std::vector<std::string> files_;
};
#endif

std::vector<unsigned char> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6)
        fail("usage: sound_path_bench <cache|stream|held|canberra> <plays> <ms> <pids> <wav>...");
    const std::string way = argv[1];
    const int plays = std::atoi(argv[2]);
    const int intervalMs = std::atoi(argv[3]);
    std::vector<int> servers;
    std::stringstream pidList(argv[4]);
    for (std::string pid; std::getline(pidList, pid, ',');)
        servers.push_back(std::atoi(pid.c_str()));

    Server server;
    std::unique_ptr<Way> player;
    if (way == "cache")
        player = std::make_unique<CacheWay>(server);
    else if (way == "stream")
        player = std::make_unique<StreamWay>(server);
    else if (way == "held")
        player = std::make_unique<HeldStreamWay>(server);
#ifdef KEYROVA_HAVE_CANBERRA
    else if (way == "canberra")
        player = std::make_unique<CanberraWay>();
#endif
    else
        fail("unknown way " + way);
    const int clipCount = argc - 5;
    for (int i = 0; i < clipCount; ++i) {
        const auto bytes = readFile(argv[5 + i]);
        std::string error;
        const platform::PcmClip clip = platform::decodeWav(bytes.data(), bytes.size(), &error);
        if (clip.rate == 0)
            fail(std::string(argv[5 + i]) + ": " + error);
        player->prepare(i, platform::resampled(clip, server.rate), argv[5 + i]);
    }
    // The first play of the run is timed on its own, with the monitor recorded since the
    // start: the server's first playback may set up what later ones reuse. Until a client
    // asks for less, a null sink renders its mix up to 2 s ahead (its largest latency); the
    // recorder asks for 5 ms, but what was rendered before stays, so a play in the first 2 s
    // after the recorder came is heard only once the sink has caught up. The first play
    // waits that out, as a learner's first key comes long after the desktop's sink started.
    auto firstRecorder = std::make_unique<Recorder>(server);
    std::this_thread::sleep_for(std::chrono::milliseconds(
        getenv("KEYROVA_BENCH_QUIET") ? std::atoi(getenv("KEYROVA_BENCH_QUIET")) : 2500));
    if (getenv("KEYROVA_BENCH_WARM") != nullptr)
        player->warm(),
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::atoi(getenv("KEYROVA_BENCH_WARM"))));
    const double firstAt = wallSeconds();
    player->play(0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    double firstLatency = -1;
    {
        std::lock_guard lock(firstRecorder->mutex);
        for (const auto &burst : firstRecorder->bursts) {
            if (burst.arrival >= firstAt) {
                firstLatency = std::max(burst.start - firstAt, 0.0) * 1000;
                break;
            }
        }
    }
    pa_threaded_mainloop_lock(server.loop);
    pa_stream_disconnect(firstRecorder->stream);
    pa_threaded_mainloop_unlock(server.loop);

    // The CPU first, with nothing recorded: a pause without plays, then the plays.
    const int pid = getpid();
    const double pauseSeconds = plays * intervalMs / 1000.0;
    const double self0 = cpuMicroseconds(pid), server0 = serversCpu(servers);
    std::this_thread::sleep_for(std::chrono::duration<double>(pauseSeconds));
    const double self1 = cpuMicroseconds(pid), server1 = serversCpu(servers);
    for (int i = 0; i < plays; ++i) {
        player->play(i % clipCount);
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    const double self2 = cpuMicroseconds(pid), server2 = serversCpu(servers);

    // Then the time until each play is heard, with the monitor recorded.
    Recorder recorder(server);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<double> playedAt;
    for (int i = 0; i < plays; ++i) {
        playedAt.push_back(wallSeconds());
        player->play(i % clipCount);
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    std::vector<double> latencies;
    {
        std::lock_guard lock(recorder.mutex);
        for (size_t i = 0; i < playedAt.size(); ++i) {
            const double until = i + 1 < playedAt.size() ? playedAt[i + 1] : playedAt[i] + 1;
            for (const auto &burst : recorder.bursts) {
                // The first sound to arrive after the play; the sink hands the monitor a
                // whole block at once, so its worked-out start may lie before the play.
                if (burst.arrival >= playedAt[i] && burst.arrival < until) {
                    latencies.push_back(std::max(burst.start - playedAt[i], 0.0) * 1000);
                    break;
                }
            }
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies.empty() ? -1 : latencies[latencies.size() / 2];
    const double clientPerPlay = ((self2 - self1) - (self1 - self0)) / plays / 1000;
    const double serverPerPlay = ((server2 - server1) - (server1 - server0)) / plays / 1000;
    // One line of name-value pairs (ms per play, ms), for the script to take medians of.
    std::printf("way %s rate %d client %.3f server %.3f total %.3f latency %.1f "
                "latency_min %.1f latency_max %.1f heard %zu plays %d first %.1f\n",
        way.c_str(), server.rate, clientPerPlay, serverPerPlay, clientPerPlay + serverPerPlay,
        median, latencies.empty() ? -1 : latencies.front(),
        latencies.empty() ? -1 : latencies.back(), latencies.size(), plays, firstLatency);
    return 0;
}
