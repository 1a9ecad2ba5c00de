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
const QColor HomeFaceTop(0xe9, 0xf1, 0xfd);
const QColor HomeFaceBottom(0xd2, 0xe0, 0xf6);
const QColor LegendInk(0x20, 0x22, 0x26);
const QColor FaintInk(0x70, 0x74, 0x7a);
const QColor KanaInk(0x1d, 0x3f, 0x8f);
// Skin and outline of the hands; the keyboard's hands draw them translucent.
const QColor Skin(255, 228, 205);
const QColor Outline(105, 62, 32);
const QColor RestingSkin(255, 228, 205, 100);
const QColor RestingOutline(105, 62, 32, 205);
const QColor ActiveSkin(255, 222, 196, 125);
const QColor ActiveOutline(125, 70, 35, 230);
const QColor LitFinger(255, 120, 0, 200);
const QColor LitOutline(170, 60, 0, 255);
const QColor Highlight(255, 212, 0, 150);

} // namespace keyrova::keyboard::assets::palette
