#include "keyboard/pictures.h"

namespace keyrova::keyboard {

namespace {

bool isPicture(int number)
{
    return number >= 100 && number <= 109;
}
bool isIcon(int number)
{
    return (number >= 200 && number <= 230) || number == CapsLampOffIcon
        || number == CapsLampOnIcon;
}

QString picturePath(int number)
{
    return QStringLiteral(":/keyboard/%1.png").arg(number);
}
QString iconPath(int number)
{
    return QStringLiteral(":/icons/%1.png").arg(number);
}

} // namespace

int keyboardPictureNumber(bool kanaCourseSet, bool rightOneShift)
{
    return 100 + (rightOneShift ? 2 : 0) + (kanaCourseSet ? 6 : 0);
}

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
    return isPicture(number) ? QPixmap(picturePath(number)) : QPixmap();
}

QPixmap fingerIcon(int number)
{
    return isIcon(number) ? QPixmap(iconPath(number)) : QPixmap();
}

QImage keyboardPictureImage(int number)
{
    return isPicture(number) ? QImage(picturePath(number)) : QImage();
}

QImage fingerIconImage(int number)
{
    return isIcon(number) ? QImage(iconPath(number)) : QImage();
}

} // namespace keyrova::keyboard
