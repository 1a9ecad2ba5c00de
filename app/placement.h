#pragma once
// Window placement and pointer positions, in twips as the program's layout is written.
// Pure arithmetic on rectangles, so tests check the numbers and windows only apply them.
#include <QPoint>
#include <QRect>

namespace keyrova::app {

struct TwipRect {
    double left = 0, top = 0, width = 0, height = 0;
};

// Top-left corner (twips) for a window of the given size.
QPointF centerOnScreen(const TwipRect &screen, double width, double height);
QPointF centerOverMain(const TwipRect &main, double width, double height);
QPointF placeHighOverMain(const TwipRect &main, double width, double height);
QPointF placeBelowMainTop(const TwipRect &main, double width, double height);
QPointF placeAtMainCorner(const TwipRect &main);

// Pointer positions in whole screen pixels.
QPoint pointerToSplash(const TwipRect &splash);
QPoint pointerToMainWindow(const TwipRect &main);

// Conversions between a widget's pixel geometry and twips.
TwipRect toTwips(const QRect &pixels);
QRect toPixels(const TwipRect &twips);

} // namespace keyrova::app
