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

// The picture for a course set and home position: 100, 102, 106 or 108.
int keyboardPictureNumber(bool kanaCourseSet, bool rightOneShift);
// The moved-hands variant of a picture (101, 103, 107, 109); 0 for other numbers.
int movedHandsPictureNumber(int picture);

// Null pixmaps/images for numbers that have no picture. Pixmaps need the GUI application.
QPixmap keyboardPicture(int number);
QPixmap fingerIcon(int number);
QImage keyboardPictureImage(int number);
QImage fingerIconImage(int number);

} // namespace keyrova::keyboard
