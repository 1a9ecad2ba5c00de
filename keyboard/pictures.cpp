/*
 * Picture and icon numbers are checked and turned into paths in the built-in picture store, which
 * delivers them as pixmaps or images. A number outside the known ranges gives a null picture
 * without asking the store. The pixmap functions convert a device pixel ratio with pictureRatioFor
 * first, while the image functions pass their ratio on unchanged.
 */
#include "keyboard/pictures.h"

#include "keyboard/builtin_pictures.h"

namespace keyrova::keyboard {

namespace {

bool isPicture(int number)
{
    return number >= 100 && number <= 109;
}
// 200 to 230 are MarkerIcon plus pictures 0 to 30. A frame without an image has picture -1, hence
// icon 199, and is turned away here.
bool isIcon(int number)
{
    return (number >= 200 && number <= 230) || number == CapsLampOffIcon
        || number == CapsLampOnIcon;
}

QString picturePath(int number)
{
    return QStringLiteral("keyboard/%1").arg(number);
}
QString iconPath(int number)
{
    return QStringLiteral("icons/%1").arg(number);
}

// 100..104 show the alphabet legends, 105..109 the kana ones.
QString legendLayerPath(int pictureNumber)
{
    return pictureNumber >= 105 ? QStringLiteral("keyboard/legends-kana")
                                : QStringLiteral("keyboard/legends-alphabet");
}

} // namespace

// Gives 100 or 102 for the alphabet and 106 or 108 for kana. The kana step of 6 puts both on the
// kana side of the limit in legendLayerPath.
int keyboardPictureNumber(bool kanaCourseSet, bool rightOneShift)
{
    return 100 + (rightOneShift ? 2 : 0) + (kanaCourseSet ? 6 : 0);
}

// Each base picture is followed by its partner, so 102 gives 103. Other numbers, the partners
// included, give 0, for which keyboardPicture returns a null pixmap.
int movedHandsPictureNumber(int picture)
{
    switch (picture) {
    case 100:
    case 102:
    case 106:
    case 108:
        return picture + 1;
    default:
        return 0;
    }
}

QPixmap keyboardPicture(int number)
{
    return keyboardPicture(number, applicationPictureRatio());
}

QPixmap keyboardPicture(int number, qreal devicePixelRatio)
{
    return isPicture(number)
        ? builtin::keyboardPictures().pixmap(picturePath(number), pictureRatioFor(devicePixelRatio))
        : QPixmap();
}

QPixmap legendLayer(int pictureNumber, qreal devicePixelRatio)
{
    return isPicture(pictureNumber) ? builtin::keyboardPictures().pixmap(
               legendLayerPath(pictureNumber), pictureRatioFor(devicePixelRatio))
                                    : QPixmap();
}

QImage legendLayerImage(int pictureNumber, int ratio)
{
    return isPicture(pictureNumber)
        ? builtin::keyboardPictures().image(legendLayerPath(pictureNumber), ratio)
        : QImage();
}

QPixmap fingerIcon(int number)
{
    return fingerIcon(number, applicationPictureRatio());
}

QPixmap fingerIcon(int number, qreal devicePixelRatio)
{
    return isIcon(number)
        ? builtin::keyboardPictures().pixmap(iconPath(number), pictureRatioFor(devicePixelRatio))
        : QPixmap();
}

QImage keyboardPictureImage(int number, int ratio)
{
    return isPicture(number) ? builtin::keyboardPictures().image(picturePath(number), ratio)
                             : QImage();
}

QImage fingerIconImage(int number, int ratio)
{
    return isIcon(number) ? builtin::keyboardPictures().image(iconPath(number), ratio) : QImage();
}

} // namespace keyrova::keyboard
