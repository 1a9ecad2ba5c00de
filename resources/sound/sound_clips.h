#pragma once
// The numbered sound clips built into the program: the key click, the miss buzz, the
// trial-end announcements and the voices that name keys and kana.
//
// Design: every clip is 16-bit mono sound at 22050 Hz, packed losslessly as FLAC and compiled
// in as the Qt resource ":/sound/<clip>.flac". resources/sound/clips.tsv says what each
// number speaks; the clips are generated from it at build time. The functions below register the
// resources on first use, so a caller needs nothing but this header and the keyrova_resources_sound
// library.
//
// Numbers: 500 click, 501 miss, 502 and 503 the ten- and one-minute trial ends;
// 1000 + key and 1000 + shifted voice number for alphabet keys; 2000 + key, 2000 + the
// ゛/゜ voice numbers and 2000 + the romaji table's voice numbers for kana.
// The numbers the program asks for are in platform/clip_numbers.h.
#include "platform/clip_numbers.h"

#include <QString>

namespace keyrova::sound {

// The resource path of a clip: ":/sound/<clipNo>.flac" (whether or not it exists).
QString soundClipPath(int clipNo);
// True when the program carries a clip with this number.
bool soundClipExists(int clipNo);

} // namespace keyrova::sound
