/*
 * Turns twip rectangles into window corners and pointer positions, and keeps no state. The corner
 * functions stay in twips and round only the vertical value, so a horizontal one may keep a half.
 * The pointer functions divide by TwipsPerPixel and round both values to whole pixels.
 */
#include "app/placement.h"

#include "platform/basic.h"

#include <cmath>

namespace keyrova::app {

using platform::TwipsPerPixel;

QPointF centerOnScreen(const TwipRect &screen, double width, double height)
{
    return { screen.left + (screen.width - width) / 2,
        std::round(screen.top + (screen.height - height) / 2) };
}

QPointF centerOverMain(const TwipRect &main, double width, double height)
{
    return { (main.width - width) / 2 + main.left,
        std::round((main.height - height) / 2 + main.top) };
}

QPointF placeHighOverMain(const TwipRect &main, double width, double height)
{
    // A sixth of the spare height goes above the window, not half: 6000 over 3000 at top 0 gives
    // 500, where centring gives 1500.
    return { (main.width - width) / 2 + main.left,
        std::round((main.height - height) / 6 + main.top) };
}

QPointF placeBelowMainTop(const TwipRect &main, double width, double height)
{
    // The window's height plays no part in the result.
    return { (main.width - width) / 2 + main.left, std::round(main.top + 1250) };
}

QPointF placeAtMainCorner(const TwipRect &main)
{
    return { main.left + 30, std::round(main.top) };
}

QPoint pointerToSplash(const TwipRect &splash)
{
    const double x = (splash.width / 2.1 + splash.left) / TwipsPerPixel;
    const double y = (splash.height / 1.7 + splash.top) / TwipsPerPixel;
    return { int(std::lround(x)), int(std::lround(y)) };
}

QPoint pointerToMainWindow(const TwipRect &main)
{
    // This 30 is added after the division, so it is pixels; the 30 in placeAtMainCorner is twips.
    const double x = (main.width / 3 + main.left) / TwipsPerPixel + 30;
    const double y = (main.height / 2.5 + main.top) / TwipsPerPixel;
    return { int(std::lround(x)), int(std::lround(y)) };
}

TwipRect toTwips(const QRect &pixels)
{
    return { double(pixels.x()) * TwipsPerPixel, double(pixels.y()) * TwipsPerPixel,
        double(pixels.width()) * TwipsPerPixel, double(pixels.height()) * TwipsPerPixel };
}

QRect toPixels(const TwipRect &twips)
{
    return { platform::twipsToPixels(twips.left), platform::twipsToPixels(twips.top),
        platform::twipsToPixels(twips.width), platform::twipsToPixels(twips.height) };
}

} // namespace keyrova::app
