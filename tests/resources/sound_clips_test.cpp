#include "keyboard/key_table.h"
#include "resources/sound/sound_clips.h"
#include "romaji/romaji_table.h"

#include <QFile>
#include <QtEndian>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

using namespace keyrova;

namespace {

// What the program needs of a clip: a RIFF/WAVE file with a PCM format and sound data.
struct WavInfo {
    QString error; // empty when the file is a usable WAV
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    qint64 dataBytes = 0;
    QByteArray data;
    double seconds() const
    {
        const qint64 bytesPerSecond = qint64(sampleRate) * channels * bitsPerSample / 8;
        return bytesPerSecond > 0 ? double(dataBytes) / double(bytesPerSecond) : 0;
    }
    // Up to the last sample that is heard (16-bit mono), without the silence after it.
    double audibleSeconds() const
    {
        if (sampleRate <= 0 || channels != 1 || bitsPerSample != 16)
            return seconds();
        qint64 last = data.size() / 2 - 1;
        while (last >= 0 && std::abs(qFromLittleEndian<qint16>(data.constData() + 2 * last)) <= 100)
            --last;
        return double(last + 1) / sampleRate;
    }
};

quint32 le32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint16 le16(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

WavInfo readWav(const QByteArray &bytes)
{
    WavInfo info;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        info.error = QStringLiteral("no RIFF/WAVE header");
        return info;
    }
    if (qint64(le32(bytes, 4)) + 8 > bytes.size()) {
        info.error = QStringLiteral("RIFF size runs past the end of the file");
        return info;
    }
    bool haveFormat = false;
    for (qint64 at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = le32(bytes, at + 4);
        const qint64 body = at + 8;
        if (body + size > bytes.size()) {
            info.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return info;
        }
        if (id == "fmt ") {
            if (size < 16 || le16(bytes, body) != 1) {
                info.error = QStringLiteral("format chunk is not PCM");
                return info;
            }
            info.channels = le16(bytes, body + 2);
            info.sampleRate = int(le32(bytes, body + 4));
            info.bitsPerSample = le16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                info.error = QStringLiteral("data before the format chunk");
                return info;
            }
            info.dataBytes = size;
            info.data = bytes.mid(body, size);
            if (size == 0)
                info.error = QStringLiteral("empty data chunk");
            return info;
        }
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    info.error = QStringLiteral("no data chunk");
    return info;
}

WavInfo readClip(int clipNo)
{
    QFile file(sound::soundClipPath(clipNo));
    if (!file.open(QIODevice::ReadOnly)) {
        WavInfo missing;
        missing.error = QStringLiteral("no such resource");
        return missing;
    }
    return readWav(file.readAll());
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

TEST(SoundClips, EveryClipTheProgramAsksForIsAMonoPcmWave)
{
    const std::set<int> clips = clipsTheProgramAsksFor();
    // Spot checks that the computed list reaches every family of numbers.
    for (const int expected : { 500, 1026, 1063, 1084, 2001, 2064, 2082, 2220, 2245 })
        EXPECT_TRUE(clips.count(expected)) << expected;

    for (const int clip : clips) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(sound::soundClipExists(clip));
        const WavInfo wav = readClip(clip);
        ASSERT_TRUE(wav.error.isEmpty()) << wav.error.toStdString();
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.sampleRate, 22050);
        EXPECT_EQ(wav.dataBytes % 2, 0);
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
        const WavInfo wav = readClip(clip);
        EXPECT_GE(wav.seconds() - wav.audibleSeconds(), 0.18) << clip;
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
        EXPECT_NE(readClip(first).data, readClip(second).data) << first << " " << second;
}

TEST(SoundClips, PathsAndMissingNumbers)
{
    EXPECT_EQ(sound::soundClipPath(2245), QStringLiteral(":/sound/2245.wav"));
    for (const int clip : { 0, -1, 499, 1000, 2000, 99999 })
        EXPECT_FALSE(sound::soundClipExists(clip)) << clip;
}

// The checker itself must reject what is not a usable clip.
TEST(SoundClips, WaveCheckRejectsDamagedFiles)
{
    QFile file(sound::soundClipPath(platform::clip::Click));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    ASSERT_TRUE(readWav(good).error.isEmpty());

    QByteArray emptyData = good.left(44);
    qToLittleEndian<quint32>(0, emptyData.data() + 40);
    qToLittleEndian<quint32>(36, emptyData.data() + 4);
    QByteArray notPcm = good;
    qToLittleEndian<quint16>(3, notPcm.data() + 20);

    const QByteArray damaged[] = {
        QByteArray(),
        good.left(30), // truncated inside the format chunk
        good.left(good.size() - 10), // truncated sound data
        QByteArray("RIFX") + good.mid(4), // foreign header
        emptyData,
        notPcm,
    };
    for (const QByteArray &bytes : damaged)
        EXPECT_FALSE(readWav(bytes).error.isEmpty()) << bytes.size();
}

} // namespace
