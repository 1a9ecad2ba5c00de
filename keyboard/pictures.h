#pragma once
// The keyboard pictures and finger images built into the program, by number.
//
// Pictures (8205 x 3945 twips, shown at 255, 1785 in the main window): 100 alphabet with
// the hands resting in the normal home position, 102 the same in the right-hand-one-shift
// position, 106 and 108 the same with kana legends; each odd number one above (101, 103,
// 107, 109) shows the hands moved aside, for the guided introduction's hand movement;
// 104 and 105 are the bare alphabet and kana keyboards without hands.
// Images: 200 the black key frame, 201 the key-top highlight, 202/203 the left/right hand
// holding Shift, 204..212 a hand with the striking finger lit, 213..230 the reach from a
// home key to a key; 50 and 51 the Caps Lock lamp off and on.
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>

namespace keyrova::keyboard {

constexpr QPoint KeyboardPictureTwips(255, 1785);
constexpr QSize KeyboardPictureSizeTwips(8205, 3945);
constexpr int CapsLampOffIcon = 50;
constexpr int CapsLampOnIcon = 51;
// The Caps Lock lamp sits in the Caps Lock key's top, right of its legend: its size in
// pixels and its top-left corner in twips of the main window.
constexpr int CapsLampPixels = 16;
constexpr QPoint CapsLampTwips(255 + 54 * 15, 1785 + 113 * 15);

// The picture for a course set and home position: 100, 102, 106 or 108.
int keyboardPictureNumber(bool kanaCourseSet, bool rightOneShift);
// The moved-hands variant of a picture (101, 103, 107, 109); 0 for other numbers.
int movedHandsPictureNumber(int picture);

// The legends of the keyboard picture `number` as a layer of their own, to lay over the
// finger and hand images where those are shown, so that every legend stays readable (the
// pictures carry them above their own hands already). Null for numbers without a picture.
QPixmap legendLayer(int pictureNumber, qreal devicePixelRatio);
QImage legendLayerImage(int pictureNumber, int ratio = 1);

// Every picture exists at device-pixel ratios 1 and 2 (keyboard/builtin_pictures.h); a
// picture's logical size is the same at both.
//
// Pixmaps for a device with the given device-pixel ratio (by default the application's),
// made once and kept; they need the GUI application. Null for numbers that have no picture.
QPixmap keyboardPicture(int number);
QPixmap keyboardPicture(int number, qreal devicePixelRatio);
QPixmap fingerIcon(int number);
QPixmap fingerIcon(int number, qreal devicePixelRatio);
// The pictures' pixels at picture ratio 1 or 2, read-only, without a copy.
QImage keyboardPictureImage(int number, int ratio = 1);
QImage fingerIconImage(int number, int ratio = 1);

} // namespace keyrova::keyboard
