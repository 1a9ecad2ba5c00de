#pragma once
// The numbers of the program's sound clips, shared by the judge, the key table, scoring and
// the built-in clips (resources/sound/sound_clips.h says what each one speaks).
namespace keyrova::platform::clip {

constexpr int Click = 500;
constexpr int Miss = 501;
constexpr int TenMinuteEnd = 502;
constexpr int OneMinuteEnd = 503;
// The voices naming a key: the base plus the key's number, or plus a voice number.
constexpr int AlphabetVoiceBase = 1000;
constexpr int KanaVoiceBase = 2000;
constexpr int First = 500; // clips outside First..Last are never asked for
constexpr int Last = 2999;

} // namespace keyrova::platform::clip
