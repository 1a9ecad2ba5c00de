/*
 * Checks window placement arithmetic against worked values: window positions stay in twips,
 * pointer positions become whole pixels at 15 twips each.
 */
#include "app/placement.h"

#include <gtest/gtest.h>

using namespace keyrova::app;

TEST(Placement, HelpersAndPointer)
{
    const TwipRect main { 1500, 900, 8900, 6440 };
    // The rectangle is left, top, width, height: x = 1500 + (8900 - 6000) / 2, y = 900 + (6440 -
    // 3300) / 2.
    EXPECT_EQ(centerOverMain(main, 6000, 3300), QPointF(2950, 2470));
    EXPECT_EQ(placeHighOverMain(main, 6555, 2220), QPointF(2672.5, 1603));
    EXPECT_EQ(placeBelowMainTop(main, 8000, 3000), QPointF(1950, 2150));
    EXPECT_EQ(placeAtMainCorner(main), QPointF(1530, 900));
    EXPECT_EQ(centerOnScreen({ 0, 0, 19200, 15360 }, 8900, 6440), QPointF(5150, 4460));
    // x = (8900 / 3 + 1500) / 15 + 30 = 327.8, y = (6440 / 2.5 + 900) / 15 = 231.7
    EXPECT_EQ(pointerToMainWindow(main), QPoint(328, 232));
    // x = (4800 / 2.1 + 3000) / 15 = 352.4, y = (1800 / 1.7 + 3000) / 15 = 270.6
    EXPECT_EQ(pointerToSplash({ 3000, 3000, 4800, 1800 }), QPoint(352, 271));
}
