#pragma once
// The colours of the drawn keyboard and hands, shared by every build-time picture so that the
// guided introduction's pictures match the keyboard's.
#include <QColor>

namespace keyrova::keyboard::assets::palette {

const QColor BodyTop(0x44, 0x49, 0x52);
const QColor BodyBottom(0x2a, 0x2e, 0x34);
const QColor KeySide(0x9c, 0xa2, 0xab);
const QColor KeyFaceTop(0xfd, 0xfd, 0xfa);
const QColor KeyFaceBottom(0xe6, 0xe7, 0xe2);
// The home keys keep the face of every key (so a legend reads the same on all of them) and
// are marked by a blue rim.
const QColor HomeRim(0x5a, 0x8c, 0xd8);
const QColor LegendInk(0x20, 0x22, 0x26);
// The Latin legends of the kana keyboard: greyer than the kana's blue, well above 4.5:1 on
// the key top.
const QColor FaintInk(0x40, 0x44, 0x4a);
const QColor KanaInk(0x1d, 0x3f, 0x8f);
const QColor SpecialInk(0x3a, 0x3d, 0x42);
// Skin, from its lit middle to its shaded edges, the outline and the joint creases; nails.
const QColor SkinLight(255, 238, 224);
const QColor Skin(248, 214, 186);
const QColor SkinShade(218, 164, 128);
const QColor Outline(120, 70, 42);
const QColor Crease(150, 92, 60, 150);
const QColor NailEdge(255, 250, 246);
const QColor NailPink(246, 204, 196);
const QColor NailOutline(196, 132, 118, 200);
// How much of the keyboard a hand covers: the resting hands of the keyboard pictures, and
// the hand of the expected key laid over them.
constexpr double RestingOpacity = 0.55;
constexpr double ActiveOpacity = 0.35;
const QColor ActiveOutline(110, 55, 25);
// The finger that strikes: warm orange with its own shading, and the glow where it lands.
const QColor LitLight(255, 196, 120);
const QColor LitFinger(255, 140, 30);
const QColor LitShade(222, 96, 10);
const QColor LitOutline(160, 55, 0);
const QColor Highlight(255, 212, 0, 150);

} // namespace keyrova::keyboard::assets::palette
