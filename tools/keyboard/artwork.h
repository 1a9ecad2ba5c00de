#pragma once
// Everything drawn from the geometry: the keyboard pictures 100..109, the finger, hand and
// key-frame images 200..230, the Caps Lock lamps 50 and 51, and the two key layouts whose
// finger frames place those images.
//
// Pictures: 100 alphabet keyboard with the hands resting in the normal home position, 101
// the same with the hands moved aside (the guided introduction alternates the two), 102 and
// 103 the same for the right-hand-one-shift position, 104 the bare alphabet keyboard and
// 105 the bare kana keyboard (no hands), 106..109 as 100..103 with kana legends.
//
// Every picture with hands carries the legends above the hands, each in a halo of its own
// key top; legendLayer() is that top layer alone (the bare key tops where the legends and
// their halos lie, transparent elsewhere), which the window lays over the finger images.
//
// Images: 200 the black frame around a pressed key, 201 the highlight under the key-top
// character, 202 and 203 the left and right hand holding Shift, 204..207 the left hand with
// its little, ring, middle or index finger lit, 208..211 the right hand with its index,
// middle, ring or little finger lit, 212 the right hand with its thumb lit (space bar),
// 213.. one arrow per distinct reach from a home key to a key, ending in a fingertip.
#include "keyboard/layout_file.h"
#include "tools/keyboard/geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>

namespace keyrova::keyboard::assets {

constexpr int IconMarker = 200;
constexpr int IconHighlight = 201;
constexpr int IconLeftShiftHand = 202;
constexpr int IconRightShiftHand = 203;
constexpr int IconThumb = 212;
constexpr int FirstReachIcon = 213;
constexpr int LastIcon = 230;
constexpr int LampOff = 50;
constexpr int LampOn = 51;

// How far the key top shows around each legend laid over the hands, in logical pixels.
constexpr double LegendHaloPixels = 2.0;

// Where one legend of a key is printed: its text and the box its ink lies in (picture
// pixels, logical).
struct LegendBox {
    QString keyId;
    QString text;
    QRectF box;
};

// An image and the picture pixel where its top-left corner goes.
struct PlacedImage {
    QImage image;
    QPoint topLeft;
};

class Artwork {
public:
    // Fails (returns false, with error) when the geometry needs more reach images than the
    // numbers 213..230 allow.
    bool prepare(const Geometry &geometry, QString &error);
    // The device-pixel ratio the images are drawn for (1 after prepare()). Images keep their
    // logical size and placement at every ratio; only their pixel count grows.
    void setRatio(int ratio) { ratio_ = ratio; }
    int ratio() const { return ratio_; }

    static QList<int> pictureNumbers();
    QList<int> iconNumbers() const; // 200.., 50, 51
    QImage keyboardPicture(int number) const;
    QImage icon(int number) const;
    // The legends above the hands: the alphabet or the kana keyboard's.
    QImage legendLayer(bool kana) const;
    QList<LegendBox> legendBoxes(bool kana) const;
    KeyLayout layout(int homePosition) const;
    // Empty when every image fits every place a layout puts it; else what does not.
    QString checkPlacements() const;

private:
    enum class Hands { None, Resting, Moved };
    QImage drawKeyboard(bool kana, int position, Hands hands) const;
    struct Legend {
        QString text;
        QFont font;
        QColor ink;
        QRectF area;
        int flags;
    };
    QPainterPath keyFace(const KeyGeometry &key) const;
    void drawKey(class QPainter &p, const KeyGeometry &key, bool homeRim) const;
    QList<Legend> legendsOf(const KeyGeometry &key, bool kana) const;
    void drawLegends(class QPainter &p, const KeyGeometry &key, bool kana) const;
    PlacedImage handImage(int position, const QString &finger) const;
    PlacedImage shiftHandImage(int position, bool left) const;
    PlacedImage reachImage(QPoint quarterUnits) const;
    QPoint reachOf(int position, const KeyGeometry &key) const; // quarter units
    bool isHomeKey(int position, const KeyGeometry &key) const;
    FingerFrame frameAt(int icon, QPoint pixelTopLeft) const;
    QPoint centredOn(const KeyGeometry &key, QSize imageSize) const;

    const Geometry *geometry_ = nullptr;
    QList<QPoint> reaches_; // icon FirstReachIcon + i
    int ratio_ = 1;
};

} // namespace keyrova::keyboard::assets
