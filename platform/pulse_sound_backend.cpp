// The sound backend, built as the module keyrova_sound: short clips through the sound server
// (PulseAudio's protocol, which PipeWire serves as well), through ALSA where no server
// answers, and silence where neither has an output.
//
// On a server each clip is decoded once and brought to the server's own rate (so the server
// mixes it without converting) the first time it is asked for. PulseAudio keeps it in its
// sample cache, and from then on a key costs one short request that plays it by name.
// PipeWire makes a new stream for every play from its cache, which costs its server many
// times more; there one playback stream is kept open instead, each clip written into it over
// what it still holds, and it is corked a while after the last sound, so that an idle
// program keeps nothing running. A new sound ends the one still sounding, as sndPlaySound
// does. The server's connection runs on a thread of libpulse's.
//
// Without a server the default ALSA device plays the clips, fed from the event loop.
#include "platform/program_bytes.h"
#include "platform/sound_backend.h"
#include "platform/sound_pcm.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QResource>
#include <QTimer>
#include <alsa/asoundlib.h>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <pulse/pulseaudio.h>
#include <sndfile.h>

namespace keyrova::platform {
namespace {

// --- Decoding: the built-in clips are FLAC, the guidance's files WAV ----------------------

struct MemoryFile {
    const unsigned char *bytes;
    sf_count_t size;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void *file)
{
    return static_cast<MemoryFile *>(file)->size;
}
sf_count_t memorySeek(sf_count_t offset, int whence, void *file)
{
    auto *f = static_cast<MemoryFile *>(file);
    const sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->size : 0;
    f->at = std::clamp<sf_count_t>(base + offset, 0, f->size);
    return f->at;
}
sf_count_t memoryRead(void *into, sf_count_t count, void *file)
{
    auto *f = static_cast<MemoryFile *>(file);
    const sf_count_t n = std::min<sf_count_t>(count, f->size - f->at);
    std::memcpy(into, f->bytes + f->at, size_t(n));
    f->at += n;
    return n;
}
sf_count_t memoryTell(void *file)
{
    return static_cast<MemoryFile *>(file)->at;
}
sf_count_t memoryWrite(const void *, sf_count_t, void *)
{
    return 0;
}

// The bytes of a built-in clip or of a file. A built-in clip is read once, from the program's
// file, and the program's pages around it are given back, so that the clips played add
// nothing to the program's memory once decoded.
std::vector<unsigned char> soundBytes(const QString &source)
{
    if (source.startsWith(u':')) {
        const QResource resource(source);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
            std::vector<unsigned char> bytes
                = copyOfProgramBytes(resource.data(), size_t(resource.size()));
            // Finding the clip read its size, just before its bytes, from memory.
            releaseProgramPagesAround(resource.data(), size_t(resource.size()));
            return bytes;
        }
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<unsigned char> bytes(size_t(std::max<qint64>(file.size(), 0)));
    if (file.read(reinterpret_cast<char *>(bytes.data()), qint64(bytes.size()))
        != qint64(bytes.size()))
        return {};
    return bytes;
}

// A clip or file as mono 16-bit samples; empty when it cannot be read. A 16-bit PCM wave is
// read directly, any other kind of sound file (the FLAC clips) through libsndfile.
PcmClip decode(const QString &source)
{
    const std::vector<unsigned char> bytes = soundBytes(source);
    if (bytes.empty())
        return {};
    PcmClip wave = decodeWav(bytes.data(), bytes.size());
    if (wave.rate != 0)
        return wave;
    SF_VIRTUAL_IO io { memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell };
    MemoryFile memory { bytes.data(), sf_count_t(bytes.size()) };
    SF_INFO info {};
    SNDFILE *sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (sound == nullptr || info.channels <= 0 || info.samplerate <= 0) {
        if (sound != nullptr)
            sf_close(sound);
        qWarning("Keyrova: %s is no sound the program can play", qPrintable(source));
        return {};
    }
    std::vector<short> frames(size_t(info.frames) * size_t(info.channels));
    const sf_count_t got = sf_readf_short(sound, frames.data(), info.frames);
    sf_close(sound);
    PcmClip clip;
    clip.rate = info.samplerate;
    clip.samples.resize(size_t(std::max<sf_count_t>(got, 0)));
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        int sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += frames[i * size_t(info.channels) + size_t(c)];
        clip.samples[i] = std::int16_t(sum / info.channels);
    }
    return clip;
}

// --- The sound server ----------------------------------------------------------------------

// libpulse's main loop, on a thread of its own: a request made on the program's thread goes
// out at once, while the program goes on painting, and the server's answers are handled
// there. Every call from the program's thread holds the loop's lock.
class ServerLoop {
public:
    ServerLoop()
        : loop_(pa_threaded_mainloop_new())
    {
        pa_threaded_mainloop_set_name(loop_, "keyrova-sound");
        pa_threaded_mainloop_start(loop_);
    }
    ~ServerLoop()
    {
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    pa_mainloop_api *api() const { return pa_threaded_mainloop_get_api(loop_); }
    void lock() const { pa_threaded_mainloop_lock(loop_); }
    void unlock() const { pa_threaded_mainloop_unlock(loop_); }

    // With the lock held: waits until the operation is done, or for at most the time given
    // (a server that does not answer does not hold the program up).
    void waitFor(pa_operation *operation, pa_usec_t most) const
    {
        struct Waiting {
            pa_threaded_mainloop *loop;
            bool timedOut = false;
        } waiting { loop_ };
        pa_operation_set_state_callback(
            operation,
            [](pa_operation *, void *data) {
                pa_threaded_mainloop_signal(static_cast<Waiting *>(data)->loop, 0);
            },
            &waiting);
        pa_mainloop_api *loopApi = api();
        timeval when {};
        pa_timeval_add(pa_gettimeofday(&when), most);
        pa_time_event *timeout = loopApi->time_new(
            loopApi, &when,
            [](pa_mainloop_api *, pa_time_event *, const timeval *, void *data) {
                auto *w = static_cast<Waiting *>(data);
                w->timedOut = true;
                pa_threaded_mainloop_signal(w->loop, 0);
            },
            &waiting);
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && !waiting.timedOut)
            pa_threaded_mainloop_wait(loop_);
        loopApi->time_free(timeout);
        pa_operation_set_state_callback(operation, nullptr, nullptr);
    }

private:
    pa_threaded_mainloop *loop_;
};

class LoopLock {
public:
    explicit LoopLock(const ServerLoop &loop)
        : loop_(loop)
    {
        loop_.lock();
    }
    ~LoopLock() { loop_.unlock(); }

private:
    const ServerLoop &loop_;
};

// Lets the lock go for a while, within a LoopLock.
class LoopUnlock {
public:
    explicit LoopUnlock(const ServerLoop &loop)
        : loop_(loop)
    {
        loop_.unlock();
    }
    ~LoopUnlock() { loop_.lock(); }

private:
    const ServerLoop &loop_;
};

void forget(pa_operation *operation)
{
    if (operation != nullptr)
        pa_operation_unref(operation);
}

class ServerSound {
public:
    // Connects, then runs answered(true) on the program's thread once the server's rate and
    // outputs are known, or answered(false) when no server answers.
    void connect(std::function<void(bool)> answered)
    {
        LoopLock lock(loop_);
        answered_ = std::move(answered);
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Keyrova");
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "io.github.keyrova.Keyrova");
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
        context_ = pa_context_new_with_proplist(loop_.api(), "Keyrova", properties);
        pa_proplist_free(properties);
        if (context_ != nullptr) {
            pa_context_set_state_callback(context_, &ServerSound::contextState, this);
            if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0)
                return;
        }
        answer(false);
    }

    ~ServerSound()
    {
        LoopLock lock(loop_);
        if (context_ == nullptr)
            return;
        if (pa_context_get_state(context_) == PA_CONTEXT_READY) {
            // The samples would outlive the program in the server's memory. The server
            // answers in order, so once the last removal is answered all have been made;
            // without the wait the requests would be dropped unsent with the connection.
            pa_operation *last = nullptr;
            for (auto clip = clips_.cbegin(); clip != clips_.cend(); ++clip) {
                if (clip->state != Clip::Uploaded)
                    continue;
                forget(last);
                last = pa_context_remove_sample(context_, clip->name.constData(), nullptr, nullptr);
            }
            if (last != nullptr) {
                loop_.waitFor(last, ClosingWaitMicroseconds);
                forget(last);
            }
        }
        if (corkTimer_ != nullptr)
            loop_.api()->time_free(corkTimer_);
        if (stream_ != nullptr) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }

    int deviceCount() const
    {
        LoopLock lock(loop_);
        return connected() ? sinks_ : 0;
    }

    void prepare(const QString &source)
    {
        LoopLock lock(loop_);
        clipFor(source);
    }

    void play(const QString &source)
    {
        LoopLock lock(loop_);
        if (!connected())
            return;
        if (!streamReady())
            stopPlaying();
        Clip &clip = clipFor(source);
        if (!connected()) // it went away while a new clip was decoded
            return;
        if (streamReady()) {
            if (clip.state == Clip::Held)
                writeToStream(clip.samples);
            return;
        }
        ++generation_;
        if (clip.state == Clip::Uploaded)
            playNow(clip);
        else if (clip.state == Clip::Uploading)
            waiting_ = source; // played when its upload is done, unless another came first
    }

    void stop()
    {
        LoopLock lock(loop_);
        ++generation_;
        waiting_.clear();
        stopPlaying();
        if (streamReady() && monotonicSeconds() < streamEndsAt_) {
            forget(pa_stream_flush(stream_, nullptr, nullptr));
            streamEndsAt_ = 0;
        }
    }

private:
    struct Clip {
        enum State { Unreadable, Uploading, Uploaded, Held } state = Unreadable;
        QByteArray name; // in the server's sample cache
        double seconds = 0;
        std::vector<std::int16_t> samples; // Held: at the server's rate, for the stream
    };
    struct Upload {
        ServerSound *self;
        QString source;
        std::vector<std::int16_t> samples;
    };

    bool connected() const
    {
        return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY;
    }

    // With the lock held: the clip, decoded and brought to the server's rate the first time
    // it is asked for. That is done with the lock let go, so that the server's answers are
    // handled meanwhile; only the program's thread adds clips.
    Clip &clipFor(const QString &source)
    {
        auto found = clips_.find(source);
        if (found != clips_.end())
            return *found;
        std::vector<std::int16_t> samples;
        if (connected() && rate_ > 0) {
            const int rate = rate_;
            LoopUnlock unlocked(loop_);
            samples = samplesAt(source, rate);
        }
        Clip &clip = *clips_.insert(source, Clip {});
        if (!connected() || samples.empty())
            return clip;
        clip.seconds = double(samples.size()) / rate_;
        if (stream_ != nullptr) {
            clip.samples = std::move(samples);
            clip.state = Clip::Held;
            return clip;
        }
        auto upload = std::make_unique<Upload>();
        upload->self = this;
        upload->source = source;
        upload->samples = std::move(samples);
        clip.name = "keyrova-" + QByteArray::number(qApp->applicationPid()) + "-"
            + QByteArray::number(clips_.size());
        const pa_sample_spec spec { PA_SAMPLE_S16LE, std::uint32_t(rate_), 1 };
        pa_stream *stream = pa_stream_new(context_, clip.name.constData(), &spec, nullptr);
        if (stream == nullptr)
            return clip;
        pa_stream_set_state_callback(stream, &ServerSound::uploadState, upload.get());
        if (pa_stream_connect_upload(stream, upload->samples.size() * 2) < 0) {
            pa_stream_unref(stream);
            return clip;
        }
        clip.state = Clip::Uploading;
        upload.release(); // owned by the stream's callback until the upload ends
        return clip;
    }

    // On the program's thread, without the lock: the samples of a clip or file at this rate;
    // none when it cannot be read.
    std::vector<std::int16_t> samplesAt(const QString &source, int rate)
    {
        PcmClip pcm = decode(source);
        if (pcm.rate == 0 || pcm.samples.empty())
            return {};
        if (resampler_ == nullptr || resampler_->fromRate() != pcm.rate
            || resampler_->toRate() != rate)
            resampler_ = std::make_unique<Resampler>(pcm.rate, rate);
        return resampler_->convert(pcm.samples);
    }

    bool streamReady() const
    {
        return stream_ != nullptr && pa_stream_get_state(stream_) == PA_STREAM_READY;
    }

    // PipeWire's server: the stream that plays every clip, corked until the first.
    void openStream()
    {
        const pa_sample_spec spec { PA_SAMPLE_S16LE, std::uint32_t(rate_), 1 };
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
        stream_ = pa_stream_new_with_proplist(context_, "Keyrova", &spec, nullptr, properties);
        pa_proplist_free(properties);
        if (stream_ == nullptr)
            return;
        pa_stream_set_state_callback(stream_, &ServerSound::streamState, this);
        // A clip is written at the read position, so the buffer adds nothing to the time
        // until it sounds; a larger one lets the server's graph run less often while open.
        const std::uint32_t bytesPerMs = std::uint32_t(rate_) / 1000 * 2;
        pa_buffer_attr attr {};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = 60 * bytesPerMs;
        attr.prebuf = 0; // plays at once, and on through an empty buffer
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        if (pa_stream_connect_playback(stream_, nullptr, &attr,
                pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED), nullptr,
                nullptr)
            < 0) {
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
    }

    // Writes a clip over what the stream still holds, with silence over the rest of a longer
    // sound still playing, and uncorks the stream; it is corked again once all has sounded
    // and a while has passed without another.
    void writeToStream(const std::vector<std::int16_t> &clip)
    {
        const double now = monotonicSeconds();
        const std::vector<std::int16_t> *samples = &clip;
        std::vector<std::int16_t> padded;
        if (now < streamEndsAt_) {
            const auto left = size_t((streamEndsAt_ - now) * rate_);
            if (left > clip.size()) {
                padded = clip;
                padded.resize(left, 0);
                samples = &padded;
            }
        }
        if (streamCorked_) {
            forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
            streamCorked_ = false;
        }
        pa_stream_write(
            stream_, samples->data(), samples->size() * 2, nullptr, 0, PA_SEEK_RELATIVE_ON_READ);
        streamEndsAt_ = now + double(samples->size()) / rate_;
        timeval when {};
        pa_gettimeofday(&when);
        pa_timeval_add(&when, pa_usec_t((streamEndsAt_ - now + StreamOpenAfterSeconds) * 1e6));
        pa_mainloop_api *api = loop_.api();
        if (corkTimer_ == nullptr)
            corkTimer_ = api->time_new(api, &when, &ServerSound::corkIfQuiet, this);
        else
            api->time_restart(corkTimer_, &when);
    }

    // A stream the server refused or ended: the clips go through the sample cache instead.
    static void streamState(pa_stream *stream, void *data)
    {
        auto *self = static_cast<ServerSound *>(data);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        self->stream_ = nullptr;
        for (auto clip = self->clips_.begin(); clip != self->clips_.end();) {
            if (clip->state == Clip::Held)
                clip = self->clips_.erase(clip);
            else
                ++clip;
        }
    }

    static void corkIfQuiet(pa_mainloop_api *, pa_time_event *, const timeval *, void *data)
    {
        auto *self = static_cast<ServerSound *>(data);
        if (self->streamReady() && !self->streamCorked_
            && monotonicSeconds() >= self->streamEndsAt_) {
            forget(pa_stream_cork(self->stream_, 1, nullptr, nullptr));
            self->streamCorked_ = true;
        }
    }

    void playNow(Clip &clip)
    {
        playingUntil_ = monotonicSeconds() + clip.seconds + 0.05;
        pa_operation *operation = pa_context_play_sample_with_proplist(context_,
            clip.name.constData(), nullptr, PA_VOLUME_NORM, nullptr, &ServerSound::started, this);
        if (operation != nullptr)
            playsAsked_.push_back(generation_);
        forget(operation);
    }

    // Ends the sound still sounding, if any.
    void stopPlaying()
    {
        if (playing_ != PA_INVALID_INDEX && monotonicSeconds() < playingUntil_)
            forget(pa_context_kill_sink_input(context_, playing_, nullptr, nullptr));
        playing_ = PA_INVALID_INDEX;
    }

    static double monotonicSeconds()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

    void countSinks()
    {
        pendingSinks_ = 0;
        forget(pa_context_get_sink_info_list(context_, &ServerSound::sinkInfo, this));
    }

    // Runs the answer on the program's thread, once.
    void answer(bool found)
    {
        if (!answered_)
            return;
        QMetaObject::invokeMethod(
            &receiver_, [answered = std::move(answered_), found] { answered(found); },
            Qt::QueuedConnection);
        answered_ = nullptr;
    }

    static void contextState(pa_context *context, void *data)
    {
        auto *self = static_cast<ServerSound *>(data);
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) {
            forget(pa_context_get_server_info(context, &ServerSound::serverInfo, self));
            self->countSinks();
            pa_context_set_subscribe_callback(context, &ServerSound::changed, self);
            forget(pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK), nullptr, nullptr));
        } else if (!PA_CONTEXT_IS_GOOD(state)) {
            self->answer(false); // none answered, or the server went away: nothing plays
        }
    }

    static void serverInfo(pa_context *, const pa_server_info *info, void *data)
    {
        auto *self = static_cast<ServerSound *>(data);
        if (info == nullptr)
            return;
        self->rate_ = int(info->sample_spec.rate);
        if (info->server_name != nullptr && std::strstr(info->server_name, "PipeWire") != nullptr
            && self->rate_ > 0)
            self->openStream();
    }

    static void sinkInfo(pa_context *, const pa_sink_info *info, int eol, void *data)
    {
        auto *self = static_cast<ServerSound *>(data);
        if (eol != 0) {
            self->sinks_ = self->pendingSinks_;
            self->answer(self->rate_ != 0); // the server answers in order: its rate came first
        } else if (info != nullptr) {
            ++self->pendingSinks_;
        }
    }

    static void changed(pa_context *, pa_subscription_event_type_t event, uint32_t, void *data)
    {
        auto *self = static_cast<ServerSound *>(data);
        const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SINK && type != PA_SUBSCRIPTION_EVENT_CHANGE)
            self->countSinks();
    }

    // The server answers the plays in the order they were asked for.
    static void started(pa_context *, uint32_t input, void *data)
    {
        auto *self = static_cast<ServerSound *>(data);
        if (self->playsAsked_.empty())
            return;
        const unsigned generation = self->playsAsked_.front();
        self->playsAsked_.pop_front();
        if (input == PA_INVALID_INDEX)
            return;
        if (generation == self->generation_)
            self->playing_ = input;
        else // stopped or replaced before the server answered
            forget(pa_context_kill_sink_input(self->context_, input, nullptr, nullptr));
    }

    static void uploadState(pa_stream *stream, void *data)
    {
        auto *upload = static_cast<Upload *>(data);
        ServerSound *self = upload->self;
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: {
            // In two parts: a clip that arrives in one piece of the shared memory is kept by
            // the server as that piece, which then stays taken in the program's memory for as
            // long as the clip is cached; in parts, the server copies them into a clip of its
            // own and each piece is free again at once.
            const size_t bytes = upload->samples.size() * 2;
            const size_t first = bytes > 2 ? (bytes / 4) * 2 : bytes;
            pa_stream_write(stream, upload->samples.data(), first, nullptr, 0, PA_SEEK_RELATIVE);
            if (bytes > first)
                pa_stream_write(stream,
                    reinterpret_cast<const char *>(upload->samples.data()) + first, bytes - first,
                    nullptr, 0, PA_SEEK_RELATIVE);
            pa_stream_finish_upload(stream);
            return;
        }
        case PA_STREAM_TERMINATED:
        case PA_STREAM_FAILED: {
            const bool uploaded = pa_stream_get_state(stream) == PA_STREAM_TERMINATED;
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            auto clip = self->clips_.find(upload->source);
            if (clip != self->clips_.end()) {
                clip->state = uploaded ? Clip::Uploaded : Clip::Unreadable;
                if (uploaded && self->waiting_ == upload->source)
                    self->playNow(*clip);
            }
            if (self->waiting_ == upload->source)
                self->waiting_.clear();
            delete upload;
            return;
        }
        default:
            return;
        }
    }

    QObject receiver_; // of the answer: gone with this object, and the answer with it
    ServerLoop loop_;
    pa_context *context_ = nullptr;
    int rate_ = 0; // the server's own
    int sinks_ = 0;
    int pendingSinks_ = 0;
    std::function<void(bool)> answered_;
    std::unique_ptr<Resampler> resampler_; // for the last pair of rates; the program's thread's
    QHash<QString, Clip> clips_; // by resource path or file
    QString waiting_; // a clip asked for while it was still uploading
    unsigned generation_ = 0; // counts plays and stops
    std::deque<unsigned> playsAsked_; // the generation of each play the server has yet to answer
    std::uint32_t playing_ = PA_INVALID_INDEX; // the server's playback of the last clip
    double playingUntil_ = 0;
    // PipeWire's server only: the one stream every clip plays through.
    static constexpr double StreamOpenAfterSeconds = 2; // corked after this much quiet
    static constexpr pa_usec_t ClosingWaitMicroseconds = 500000; // for the server at the close
    pa_stream *stream_ = nullptr;
    bool streamCorked_ = true;
    double streamEndsAt_ = 0; // when what was written has sounded
    pa_time_event *corkTimer_ = nullptr;
};

// --- ALSA, where no server answers ---------------------------------------------------------

class AlsaSound {
public:
    AlsaSound()
    {
        QObject::connect(&feed_, &QTimer::timeout, [this] { write(); });
    }
    ~AlsaSound()
    {
        if (pcm_ != nullptr)
            snd_pcm_close(pcm_);
    }

    // Opens the default device; false when there is none.
    bool open()
    {
        if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            return false;
        }
        return true;
    }

    void prepare(const QString &source) { clipFor(source); }

    void play(const QString &source)
    {
        stop();
        const PcmClip &clip = clipFor(source);
        if (clip.samples.empty())
            return;
        if (clip.rate != rate_) {
            // The device converts: without a server nothing else plays on it.
            if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                    unsigned(clip.rate), 1, 100000)
                < 0)
                return;
            rate_ = clip.rate;
        }
        snd_pcm_prepare(pcm_);
        current_ = &clip;
        written_ = 0;
        write();
    }

    void stop()
    {
        feed_.stop();
        if (current_ != nullptr)
            snd_pcm_drop(pcm_);
        current_ = nullptr;
    }

private:
    const PcmClip &clipFor(const QString &source)
    {
        auto found = clips_.find(source);
        if (found == clips_.end())
            found = clips_.insert(source, decode(source));
        return *found;
    }

    // Writes what the device takes now; the rest from a timer.
    void write()
    {
        if (current_ == nullptr)
            return;
        const auto &samples = current_->samples;
        while (written_ < samples.size()) {
            const snd_pcm_sframes_t n
                = snd_pcm_writei(pcm_, samples.data() + written_, samples.size() - written_);
            if (n == -EAGAIN)
                break;
            if (n < 0) {
                if (snd_pcm_recover(pcm_, int(n), 1) < 0) {
                    current_ = nullptr;
                    feed_.stop();
                    return;
                }
                continue;
            }
            written_ += size_t(n);
        }
        if (written_ < samples.size())
            feed_.start(20);
        else
            feed_.stop(); // the device plays out what it holds
    }

    snd_pcm_t *pcm_ = nullptr;
    int rate_ = 0;
    QHash<QString, PcmClip> clips_; // by resource path or file
    const PcmClip *current_ = nullptr;
    size_t written_ = 0;
    QTimer feed_;
};

// --- The backend -----------------------------------------------------------------------------

class ServerOrAlsaBackend : public SoundBackend {
public:
    void start(std::function<void()> ready) override
    {
        server_ = std::make_unique<ServerSound>();
        server_->connect([this, ready = std::move(ready)](bool found) {
            if (!found) {
                auto alsa = std::make_unique<AlsaSound>();
                if (alsa->open())
                    alsa_ = std::move(alsa);
            }
            ready();
        });
    }

    int deviceCount() const override
    {
        if (alsa_)
            return 1;
        return server_ ? server_->deviceCount() : 0;
    }
    void prepare(const QString &source) override
    {
        if (alsa_)
            alsa_->prepare(source);
        else if (server_)
            server_->prepare(source);
    }
    void play(const QString &source) override
    {
        if (alsa_)
            alsa_->play(source);
        else if (server_)
            server_->play(source);
    }
    void stop() override
    {
        if (alsa_)
            alsa_->stop();
        else if (server_)
            server_->stop();
    }

private:
    std::unique_ptr<ServerSound> server_; // kept when it found no server: it plays nothing
    std::unique_ptr<AlsaSound> alsa_; // only where no server answered
};

} // namespace
} // namespace keyrova::platform

extern "C" Q_DECL_EXPORT keyrova::platform::SoundBackend *keyrova_create_sound_backend(int version)
{
    if (version != keyrova::platform::SoundBackendVersion)
        return nullptr;
    return new keyrova::platform::ServerOrAlsaBackend;
}
