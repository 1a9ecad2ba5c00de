#pragma once
// The readable keyboard geometry table (resources/keyboard/jis106_geometry.txt) and the
// positions derived from it: key rectangles in picture pixels, home keys and hand poses.
#include "platform/basic.h"

#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>

namespace keyrova::keyboard::assets {

constexpr int HomeNormal = 0;
constexpr int HomeRightOne = 1;
constexpr int HomePositionCount = 2;

struct KeyGeometry {
    QString id;
    int index = 0; // key table number, 0 = not in the table
    QList<QRectF> unitRects; // first: the main rectangle; further: extra parts
    std::array<QString, HomePositionCount> finger; // "L2", "R5", "--"
    QString legend, shifted, kana, shiftedKana; // empty = none
};

// Fingers 1 (thumb) to 5 (little finger) of one hand.
struct HandPose {
    bool left = true;
    std::array<QPointF, 6> tips; // [1..5]
    std::array<QPointF, 6> knuckles; // [2..5]; [1] is the thumb's base
    HandPose translated(QPointF offset) const;
};

class Geometry {
public:
    // Parses the table; on failure returns false and names the line in error.
    bool parse(const QString &text, QString &error);

    QSize pictureSize;
    QPointF pictureTwips; // where the window places a picture
    double unit = 0; // pixels per key unit
    QPointF origin; // picture pixel of unit (0, 0)
    QList<KeyGeometry> keys;
    std::array<QMap<QString, QString>, HomePositionCount> homeKeys; // finger -> key id

    const KeyGeometry *byId(const QString &id) const;
    const KeyGeometry *byIndex(int index) const;
    QRectF pixelRect(const KeyGeometry &key) const; // the main rectangle
    QPainterPath keyShape(const KeyGeometry &key) const;
    QPointF center(const KeyGeometry &key) const;
    // The key the finger rests on in a home position, or nullptr.
    const KeyGeometry *homeKey(int position, const QString &finger) const;
    HandPose handPose(int position, bool left) const;
    QPointF toTwips(QPointF pixel) const { return pictureTwips + pixel * platform::TwipsPerPixel; }
};

} // namespace keyrova::keyboard::assets
