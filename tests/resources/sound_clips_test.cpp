#include "keyboard/key_table.h"
#include "resources/sound/sound_clips.h"
#include "romaji/romaji_table.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sndfile.h>
#include <vector>

using namespace keyrova;

namespace {

// What the program needs of a clip: FLAC holding 16-bit PCM sound, as the sound module
// decodes it (libsndfile).
struct ClipInfo {
    QString error; // empty when the clip is usable
    int channels = 0;
    int sampleRate = 0;
    std::vector<qint16> samples; // interleaved
    double seconds() const
    {
        return sampleRate > 0 && channels > 0
            ? double(samples.size()) / double(sampleRate * channels)
            : 0;
    }
    // Up to the last sample that is heard (mono), without the silence after it.
    double audibleSeconds() const
    {
        if (sampleRate <= 0 || channels != 1)
            return seconds();
        qint64 last = qint64(samples.size()) - 1;
        while (last >= 0 && std::abs(samples[size_t(last)]) <= 100)
            --last;
        return double(last + 1) / sampleRate;
    }
};

struct MemoryFile {
    const QByteArray &bytes;
    sf_count_t at = 0;
};

ClipInfo readFlac(const QByteArray &bytes)
{
    SF_VIRTUAL_IO io {
        [](void *f) -> sf_count_t { return static_cast<MemoryFile *>(f)->bytes.size(); },
        [](sf_count_t offset, int whence, void *f) -> sf_count_t {
            auto *m = static_cast<MemoryFile *>(f);
            const sf_count_t base = whence == SEEK_CUR ? m->at
                : whence == SEEK_END                   ? m->bytes.size()
                                                       : 0;
            return m->at = std::clamp<sf_count_t>(base + offset, 0, m->bytes.size());
        },
        [](void *into, sf_count_t count, void *f) -> sf_count_t {
            auto *m = static_cast<MemoryFile *>(f);
            const sf_count_t n = std::min<sf_count_t>(count, m->bytes.size() - m->at);
            std::memcpy(into, m->bytes.constData() + m->at, size_t(n));
            m->at += n;
            return n;
        },
        [](const void *, sf_count_t, void *) -> sf_count_t { return 0; },
        [](void *f) -> sf_count_t { return static_cast<MemoryFile *>(f)->at; },
    };
    MemoryFile memory { bytes };
    SF_INFO format {};
    ClipInfo info;
    SNDFILE *sound = sf_open_virtual(&io, SFM_READ, &format, &memory);
    if (sound == nullptr) {
        info.error = QStringLiteral("not a sound file");
        return info;
    }
    if ((format.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC
        || (format.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16) {
        info.error = QStringLiteral("not 16-bit FLAC");
    } else if (format.frames <= 0) {
        info.error = QStringLiteral("no sound");
    } else {
        info.channels = format.channels;
        info.sampleRate = format.samplerate;
        info.samples.resize(size_t(format.frames) * size_t(format.channels));
        if (sf_readf_short(sound, info.samples.data(), format.frames) != format.frames)
            info.error = QStringLiteral("the sound ends early");
    }
    sf_close(sound);
    return info;
}

ClipInfo readClip(int clipNo)
{
    QFile file(sound::soundClipPath(clipNo));
    if (!file.open(QIODevice::ReadOnly)) {
        ClipInfo missing;
        missing.error = QStringLiteral("no such resource");
        return missing;
    }
    return readFlac(file.readAll());
}

// Every clip number the program can ask for, as the key tables and the romaji table
// compute them (never from the clip table itself).
std::set<int> clipsTheProgramAsksFor()
{
    std::set<int> clips = { platform::clip::Click, platform::clip::Miss,
        platform::clip::TenMinuteEnd, platform::clip::OneMinuteEnd };

    keyboard::KeyboardModel model;
    model.fillAlphabetKeyTable(platform::CourseSet::Alphabet);
    EXPECT_FALSE(model.keyChars.isEmpty());
    for (const QChar c : model.keyChars) {
        const keyboard::KeyStroke stroke = model.findKey(c, platform::CourseSet::Alphabet);
        clips.insert(keyboard::unshiftedVoiceClip(stroke.key, platform::CourseSet::Alphabet));
        if (const int shifted = model.shiftedVoiceNo[stroke.key])
            clips.insert(1000 + shifted);
    }

    model.fillKanaKeyTable(0);
    EXPECT_FALSE(model.keyChars.isEmpty());
    for (const QChar c : model.keyChars) {
        const keyboard::KeyStroke stroke = model.findKey(c, platform::CourseSet::Kana);
        clips.insert(keyboard::unshiftedVoiceClip(stroke.key, platform::CourseSet::Kana));
    }
    for (int key = 0; key <= keyboard::KeyTableLast; ++key) {
        for (const int voice : { model.dakutenVoiceNo[key], model.handakutenVoiceNo[key] })
            if (voice != 0)
                clips.insert(2000 + voice);
    }

    const romaji::RomajiTable romajiTable;
    for (int row = 0; row < romaji::RomajiTable::ArraySize; ++row)
        if (const int clip = romajiTable.voiceClipId(row))
            clips.insert(clip);
    return clips;
}

TEST(SoundClips, EveryClipTheProgramAsksForIsMono16BitFlac)
{
    const std::set<int> clips = clipsTheProgramAsksFor();
    // Spot checks that the computed list reaches every family of numbers.
    for (const int expected : { 500, 1026, 1063, 1084, 2001, 2064, 2082, 2220, 2245 })
        EXPECT_TRUE(clips.count(expected)) << expected;

    for (const int clip : clips) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(sound::soundClipExists(clip));
        const ClipInfo info = readClip(clip);
        ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.sampleRate, 22050);
    }
}

// A key voice that runs longer than a keystroke or two would pile up while typing.
TEST(SoundClips, KeySoundsAreShort)
{
    EXPECT_LT(readClip(platform::clip::Click).audibleSeconds(), 0.1);
    EXPECT_LT(readClip(platform::clip::Miss).audibleSeconds(), 0.5);
    for (const int clip : clipsTheProgramAsksFor()) {
        if (clip >= 1000) {
            EXPECT_LT(readClip(clip).audibleSeconds(), 1.5) << clip;
        }
    }
    for (const int clip : { platform::clip::TenMinuteEnd, platform::clip::OneMinuteEnd })
        EXPECT_LT(readClip(clip).audibleSeconds(), 4.0) << clip;
}

// The sound output on PulseAudio drops the last 100 to 150 ms a clip's stream holds when the
// clip has been handed over; every clip ends in silence long enough to lose nothing heard.
TEST(SoundClips, EveryClipEndsInSilence)
{
    for (const int clip : clipsTheProgramAsksFor()) {
        const ClipInfo info = readClip(clip);
        EXPECT_GE(info.seconds() - info.audibleSeconds(), 0.18) << clip;
    }
}

// Clips that say different things must not share their sound (a generator that wrote one
// file for several numbers would pass every format check).
TEST(SoundClips, DifferentWordsSoundDifferent)
{
    const std::pair<int, int> differentPairs[] = {
        { 500, 501 }, // click and miss
        { 502, 503 }, // ten and one minute
        { 1026, 1042 }, // a, b
        { 1001, 1063 }, // 1 and !
        { 2003, 2016 }, // あ, い
        { 2018, 2220 }, // か, が
        { 2029, 2235 }, // は, ぱ
        { 2082, 2030 }, // きゃ, き
    };
    for (const auto &[first, second] : differentPairs)
        EXPECT_NE(readClip(first).samples, readClip(second).samples) << first << " " << second;
}

TEST(SoundClips, PathsAndMissingNumbers)
{
    EXPECT_EQ(sound::soundClipPath(2245), QStringLiteral(":/sound/2245.flac"));
    for (const int clip : { 0, -1, 499, 1000, 2000, 99999 })
        EXPECT_FALSE(sound::soundClipExists(clip)) << clip;
}

// The checker itself must reject what is not a usable clip.
TEST(SoundClips, ClipCheckRejectsDamagedFiles)
{
    QFile file(sound::soundClipPath(platform::clip::OneMinuteEnd));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    ASSERT_TRUE(readFlac(good).error.isEmpty());
    QByteArray wave("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0"
                    "\x02\0\x10\0data\0\0\0\0",
        44);
    wave += QByteArray(200, '\0');
    qToLittleEndian<quint32>(200, wave.data() + 40);
    qToLittleEndian<quint32>(236, wave.data() + 4);
    ASSERT_EQ(wave.size(), 244);

    const QByteArray damaged[] = {
        QByteArray(),
        good.left(30), // truncated inside the stream information
        good.left(good.size() / 2), // truncated sound
        QByteArray("fLaX") + good.mid(4), // foreign header
        wave, // the right samples, not packed
    };
    for (const QByteArray &bytes : damaged)
        EXPECT_FALSE(readFlac(bytes).error.isEmpty()) << bytes.size();
}

} // namespace
