/*
 * Draws the keyboard pictures and the smaller images from a parsed Geometry, and builds the layout
 * records that say where those images go. prepare() comes first: it collects the distinct finger
 * reaches, and the order of that list fixes the icon numbers that iconNumbers(), icon() and
 * layout() rely on. Hands are rendered together with their place in the picture; icon() hands out
 * the image from the normal home position, while layout() takes the place for the position asked
 * for. checkPlacements() tests that this split holds by comparing the images across positions.
 */
#include "tools/keyboard/artwork.h"

#include "tools/keyboard/palette.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace keyrova::keyboard::assets {

namespace {

// Keys with an index of 1 to 48 get the marker frame and, off the home keys, a reach arrow.
// prepare() and layout() must use the same limit, or layout() would look for reaches that were not
// collected.
constexpr int TypingKeyLast = 48;
const QString FontFamily = QStringLiteral("IPAGothic");

using namespace palette; // the colours of the keyboard and the hands

QFont legendFont(double pixels, bool bold = false)
{
    QFont font(FontFamily);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// An image of `size` logical pixels drawn at a device-pixel ratio: painters on it work in
// logical pixels, and the same drawing code serves every ratio.
QImage blankImage(QSize size, int ratio)
{
    // The pixels are uninitialised here, so a caller has to fill the image before painting on it,
    // as transparentImage() and drawKeyboard() do.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage transparentImage(QSize size, int ratio)
{
    QImage image = blankImage(size, ratio);
    image.fill(Qt::transparent);
    return image;
}

// A finger shape: the stroke of a straight line, turned into a path that can be filled and united
// with others. The round caps reach half the width beyond both end points, so a tip lies inside
// the finger and not on its edge.
QPainterPath capsule(QPointF from, QPointF to, double width)
{
    QPainterPath line(from);
    line.lineTo(to);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(line);
}

// Finger widths in key units: thumb, index, middle, ring, little.
constexpr double FingerWidths[6] = { 0, 0.52, 0.46, 0.47, 0.45, 0.40 };

// The outline of a hand: palm, four fingers from knuckle to tip, and the thumb.
QPainterPath handOutline(const HandPose &pose, double unit)
{
    // Multiplying x offsets by this mirrors one set of numbers for both hands: +0.22 units at the
    // little finger goes left on a left hand and right on a right hand.
    const double side = pose.left ? -1 : 1; // towards the little finger
    const QPointF pinky = pose.knuckles[5];
    const QPointF index = pose.knuckles[2];
    // y grows downwards, so the wrist lies 3.2 units below the index knuckle.
    const double wristY = index.y() + 3.2 * unit;
    QPainterPath palm(index + QPointF(-side * 0.24 * unit, 0));
    // The top edge passes the knuckles in order from index to little finger. The middle knuckle is
    // only a control point, so it bends the curve without lying on it.
    palm.quadTo(pose.knuckles[3] - QPointF(0, 6), pose.knuckles[4] - QPointF(0, 3));
    palm.quadTo(pinky - QPointF(0, 3), pinky + QPointF(side * 0.22 * unit, 0));
    // From here the path runs down the outer side to the wrist, across it, and back up the thumb
    // side to the start.
    palm.cubicTo(pinky + QPointF(side * 0.4 * unit, 1.2 * unit),
        QPointF(pinky.x() + side * 0.1 * unit, wristY - 0.9 * unit),
        QPointF(pinky.x() - side * 0.1 * unit, wristY));
    palm.lineTo(index.x() - side * 0.05 * unit, wristY);
    palm.cubicTo(QPointF(index.x() - side * 0.75 * unit, wristY - 1.1 * unit),
        index + QPointF(-side * 0.72 * unit, 1.5 * unit),
        index + QPointF(-side * 0.45 * unit, 0.8 * unit));
    palm.closeSubpath();
    // Uniting the fingers with the palm removes the edges where they overlap; drawn one by one,
    // each finger's outline would cut across the palm.
    QPainterPath outline = palm;
    for (int f = 1; f <= 5; ++f)
        outline = outline.united(capsule(pose.knuckles[f], pose.tips[f], FingerWidths[f] * unit));
    return outline.simplified();
}

// Draws a hand; the lit finger (1..5, 0 = none) is drawn over it in the guidance colour.
void paintHand(QPainter &p, const HandPose &pose, double unit, bool active, int litFinger)
{
    p.setPen(QPen(active ? ActiveOutline : RestingOutline, active ? 1.6 : 1.3));
    p.setBrush(active ? ActiveSkin : RestingSkin);
    p.drawPath(handOutline(pose, unit));
    // The lit finger uses the same capsule as the outline and is painted after it, so it covers
    // that finger exactly, including the part that lies in the palm.
    if (litFinger > 0) {
        p.setPen(QPen(LitOutline, 1.6));
        p.setBrush(LitFinger);
        p.drawPath(capsule(
            pose.knuckles[litFinger], pose.tips[litFinger], FingerWidths[litFinger] * unit));
        // A white dot marks the exact tip position inside the rounded end of the finger.
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(pose.tips[litFinger], 0.09 * unit, 0.09 * unit);
    }
}

// "L2" gives 2. "--" also has two characters, but its second is no digit and gives -1, and a
// string of another length gives 0. Callers therefore test for a minimum and not for zero.
int fingerNumber(const QString &finger)
{
    return finger.size() == 2 ? finger[1].digitValue() : 0;
}

// Maps a finger to the image with that finger lit. The left hand counts down from the little
// finger, so L5 is 204 and L2 is 207; the right counts up from the index, so R2 is 208 and R5 is
// 211. Zero means no image, which covers "--" and also L1, as only the right thumb has one. icon()
// holds the inverse of this mapping, so the two must change together.
int handIconOf(const QString &finger)
{
    if (finger == QLatin1String("R1"))
        return IconThumb;
    const int n = fingerNumber(finger);
    if (n < 2)
        return 0;
    return finger.startsWith(QLatin1Char('L')) ? 204 + (5 - n) : 208 + (n - 2);
}

// Renders `paint` into the smallest image that holds `bounds`, clipped to the picture.
template <typename Paint>
PlacedImage renderPlaced(QRectF bounds, QSize picture, int ratio, Paint paint)
{
    // toAlignedRect() rounds outwards to whole pixels, so no part of a fractional bound is lost.
    // Clipping to the picture can make the image smaller than the drawing.
    const QRect area = bounds.toAlignedRect().intersected(QRect(QPoint(0, 0), picture));
    PlacedImage placed { transparentImage(area.size(), ratio), area.topLeft() };
    QPainter p(&placed.image);
    p.setRenderHint(QPainter::Antialiasing);
    // After this shift `paint` works in picture coordinates, the same ones drawKeyboard() uses,
    // and whatever lies outside the area is cut off.
    p.translate(-area.topLeft());
    paint(p);
    return placed;
}

} // namespace

// Both home positions feed one list, because their layouts share the same images. Equal reaches
// are stored once, and keys outside the typing range, home keys and keys of the thumbs or of no
// finger add nothing. Calling it again starts the list afresh and sets the ratio back to 1, so
// setRatio() has to follow it.
bool Artwork::prepare(const Geometry &geometry, QString &error)
{
    // Only the address is kept: the geometry must outlive the drawing calls and stay unchanged
    // between them, or the collected reaches no longer match its keys.
    geometry_ = &geometry;
    ratio_ = 1;
    reaches_.clear();
    for (int position = 0; position < HomePositionCount; ++position)
        for (const KeyGeometry &key : geometry.keys)
            if (key.index >= 1 && key.index <= TypingKeyLast && !isHomeKey(position, key)
                && fingerNumber(key.finger[position]) >= 2) {
                const QPoint reach = reachOf(position, key);
                if (!reaches_.contains(reach))
                    reaches_.append(reach);
            }
    // Sorting by y, then x, makes the icon numbers depend on the set of reaches alone and not on
    // the order of keys in the table.
    std::sort(reaches_.begin(), reaches_.end(),
        [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    // Eighteen reaches end exactly at 230 and pass; a nineteenth would need 231 and fails.
    if (FirstReachIcon + reaches_.size() - 1 > LastIcon) {
        error = QStringLiteral("%1 different reaches need more images than 213..230 hold")
                    .arg(reaches_.size());
        return false;
    }
    return true;
}

QList<int> Artwork::pictureNumbers()
{
    QList<int> numbers;
    for (int n = 100; n <= 109; ++n)
        numbers.append(n);
    return numbers;
}

// The run from 200 ends with the last reach in use, so two reaches give 200 to 214. Numbers up to
// 230 that no reach needs are left out.
QList<int> Artwork::iconNumbers() const
{
    QList<int> numbers;
    for (int n = IconMarker; n < FirstReachIcon + reaches_.size(); ++n)
        numbers.append(n);
    numbers << LampOff << LampOn;
    return numbers;
}

QImage Artwork::keyboardPicture(int number) const
{
    switch (number) {
    case 100:
        return drawKeyboard(false, HomeNormal, Hands::Resting);
    case 101:
        return drawKeyboard(false, HomeNormal, Hands::Moved);
    case 102:
        return drawKeyboard(false, HomeRightOne, Hands::Resting);
    case 103:
        return drawKeyboard(false, HomeRightOne, Hands::Moved);
    case 104:
        return drawKeyboard(false, HomeNormal, Hands::None);
    case 105:
        return drawKeyboard(true, HomeNormal, Hands::None);
    case 106:
        return drawKeyboard(true, HomeNormal, Hands::Resting);
    case 107:
        return drawKeyboard(true, HomeNormal, Hands::Moved);
    case 108:
        return drawKeyboard(true, HomeRightOne, Hands::Resting);
    case 109:
        return drawKeyboard(true, HomeRightOne, Hands::Moved);
    // A null image tells the caller that the number is not a keyboard picture.
    default:
        return {};
    }
}

// Draws one key from the bottom layer up: side, face, home bar, then the legends. The kana flag
// changes the size and ink of the Latin legend as well as adding the kana, so that both fit on one
// face.
void Artwork::drawKey(QPainter &p, const KeyGeometry &key, bool kana, bool homeTint) const
{
    const Geometry &g = *geometry_;
    const QRectF rect = g.pixelRect(key);
    const bool plain = key.unitRects.size() == 1;
    // The key's side, then its face.
    QPainterPath side;
    QPainterPath face;
    if (plain) {
        side.addRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
        face.addRoundedRect(rect.adjusted(4, 2.5, -4, -6), 3.5, 3.5);
    } else {
        // A key made of several rectangles cannot be inset by moving four edges. A stroke along
        // its outline is cut away instead, of which half the width falls inside: 3 trims 1.5
        // pixels, as for a plain key, and 9 trims 4.5. The upward shift then leaves more of the
        // side visible below the face than above it.
        QPainterPathStroker inset;
        const QPainterPath shape = g.keyShape(key);
        inset.setWidth(3);
        side = shape.subtracted(inset.createStroke(shape));
        inset.setWidth(9);
        face = shape.subtracted(inset.createStroke(shape)).translated(0, -1.5);
    }
    p.setPen(QPen(QColor(0x1c, 0x1f, 0x24), 1));
    p.setBrush(KeySide);
    p.drawPath(side);
    // The gradient spans the main rectangle only; a part of the key above or below that range
    // continues in the nearest end colour.
    QLinearGradient faceFill(rect.topLeft(), rect.bottomLeft());
    faceFill.setColorAt(0, homeTint ? HomeFaceTop : KeyFaceTop);
    faceFill.setColorAt(1, homeTint ? HomeFaceBottom : KeyFaceBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(faceFill);
    p.drawPath(face);

    const QRectF area = face.boundingRect().adjusted(2, 1, -2, -1);
    if (key.id == QLatin1String("f") || key.id == QLatin1String("j")) { // the raised home bars
        p.setBrush(QColor(0x50, 0x55, 0x5c));
        p.drawRoundedRect(QRectF(area.center().x() - 4.5, area.bottom() - 3.5, 9, 2), 1, 1);
    }

    const bool single = key.legend.size() == 1;
    // A legend that is not one character long, on a key without kana, is centred and takes no
    // corner legends, hence the early return below. Longer words get the smaller font.
    const bool special = !single && key.kana.isEmpty();
    p.setPen(kana ? FaintInk : LegendInk);
    if (special) {
        p.setPen(QColor(0x3a, 0x3d, 0x42));
        p.setFont(legendFont(key.legend.size() > 3 ? 8.5 : 9.5));
        p.drawText(area, Qt::AlignCenter, key.legend);
        return;
    }
    // A letter key shows its letter alone in the upper left corner. Other keys put the shifted
    // sign there and the unshifted one below it.
    const bool letter = single && key.legend[0].isLetter();
    if (letter) {
        p.setFont(legendFont(kana ? 10 : 14, !kana));
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop, key.legend);
    } else {
        p.setFont(legendFont(kana ? 8.5 : 10.5));
        if (!key.shifted.isEmpty())
            p.drawText(area, Qt::AlignLeft | Qt::AlignTop, key.shifted);
        QFont font = legendFont(kana ? 9.5 : 11.5);
        if (key.legend == QLatin1String("\\"))
            font.setFamily(QStringLiteral("DejaVu Sans")); // IPAGothic draws U+005C as a yen sign
        p.setFont(font);
        p.drawText(area, Qt::AlignLeft | Qt::AlignBottom, key.legend);
    }
    // The kana take the right-hand corners, since the Latin legends already hold the left:
    // unshifted at the bottom, shifted at the top.
    if (kana) {
        p.setPen(KanaInk);
        p.setFont(legendFont(13));
        p.drawText(area.adjusted(0, 0, 1, 1), Qt::AlignRight | Qt::AlignBottom, key.kana);
        if (!key.shiftedKana.isEmpty()) {
            p.setFont(legendFont(9.5));
            p.drawText(area.adjusted(0, -1, 1, 0), Qt::AlignRight | Qt::AlignTop, key.shiftedKana);
        }
    }
}

QImage Artwork::drawKeyboard(bool kana, int position, Hands hands) const
{
    const Geometry &g = *geometry_;
    QImage image = blankImage(g.pictureSize, ratio_);
    // The body drawn below has rounded corners, so without this fill the pixels outside them would
    // stay undefined.
    image.fill(BodyBottom);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient body(0, 0, 0, g.pictureSize.height());
    body.setColorAt(0, BodyTop);
    body.setColorAt(1, BodyBottom);
    p.setPen(QPen(QColor(0x5c, 0x62, 0x6b), 1));
    p.setBrush(body);
    p.drawRoundedRect(
        QRectF(0.5, 0.5, g.pictureSize.width() - 1, g.pictureSize.height() - 1), 8, 8);

    // Home keys are tinted only when hands are shown, so the bare pictures 104 and 105 have no
    // tint. Keys come before hands, because the hands lie over them.
    for (const KeyGeometry &key : g.keys)
        drawKey(p, key, kana, hands != Hands::None && isHomeKey(position, key));

    if (hands != Hands::None) {
        // Both hands move the same way, to the right: with a unit of 40 pixels that is 8 pixels.
        const QPointF aside = hands == Hands::Moved ? QPointF(0.2 * g.unit, 0) : QPointF();
        for (bool left : { true, false })
            paintHand(p, g.handPose(position, left).translated(aside), g.unit, false, 0);
    }
    return image;
}

PlacedImage Artwork::handImage(int position, const QString &finger) const
{
    const Geometry &g = *geometry_;
    const bool left = finger.startsWith(QLatin1Char('L'));
    const HandPose pose = g.handPose(position, left);
    // The bounding box follows the path and not the pen. Two pixels on each side leave room for
    // half the outline's width and its antialiased edge.
    const QRectF bounds = handOutline(pose, g.unit).boundingRect().adjusted(-2, -2, 2, 2);
    return renderPlaced(bounds, g.pictureSize, ratio_,
        [&](QPainter &p) { paintHand(p, pose, g.unit, true, fingerNumber(finger)); });
}

// Lights the little finger and moves only its tip; the knuckles stay where the home position puts
// them. The geometry must contain keys with the ids lshift and rshift.
PlacedImage Artwork::shiftHandImage(int position, bool left) const
{
    const Geometry &g = *geometry_;
    // The little finger reaches from its home key to Shift, near the letter keys. The reach
    // is measured in the normal position and kept in the other, so one image serves both.
    const KeyGeometry &shiftKey
        = *g.byId(left ? QStringLiteral("lshift") : QStringLiteral("rshift"));
    const QRectF keyRect = g.pixelRect(shiftKey);
    const QPointF onShift(left ? keyRect.right() - 0.55 * g.unit : keyRect.left() + 0.55 * g.unit,
        keyRect.center().y() + 1);
    // Taken from the little finger's resting tip, so adding it to the normal pose lands exactly on
    // onShift. In the other position the tip moves along with the hand.
    const QPointF reach = onShift - g.handPose(HomeNormal, left).tips[5];
    HandPose pose = g.handPose(position, left);
    pose.tips[5] += reach;
    const double glow = 0.45 * g.unit;
    // The glow can extend past the hand, so its square is added to the bounds before the margin.
    const QRectF bounds
        = handOutline(pose, g.unit)
              .boundingRect()
              .united(QRectF(pose.tips[5] - QPointF(glow, glow), QSizeF(2 * glow, 2 * glow)))
              .adjusted(-2, -2, 2, 2);
    return renderPlaced(bounds, g.pictureSize, ratio_, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Highlight);
        p.drawEllipse(pose.tips[5], glow, glow * 0.8);
        paintHand(p, pose, g.unit, true, 5);
    });
}

// Returns the first mismatch as text. Images can differ when the hand moves by a fraction of a
// pixel, which changes the antialiasing, or when the picture edge clips one of them. The left
// thumb is not in the list because handIconOf() gives it no image.
QString Artwork::checkPlacements() const
{
    // Every image is drawn once, from the normal position; wherever a layout places it, the
    // drawing for that place must be the same picture.
    for (int position = 0; position < HomePositionCount; ++position) {
        for (const QString &finger :
            { QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4"),
                QStringLiteral("L5"), QStringLiteral("R1"), QStringLiteral("R2"),
                QStringLiteral("R3"), QStringLiteral("R4"), QStringLiteral("R5") })
            if (handImage(position, finger).image != handImage(HomeNormal, finger).image)
                return QStringLiteral("the hand image of %1 differs between home positions")
                    .arg(finger);
        for (bool left : { true, false })
            if (shiftHandImage(position, left).image != shiftHandImage(HomeNormal, left).image)
                return QStringLiteral("the Shift hand image differs between home positions");
    }
    return {};
}

// Draws the arrow for a reach given in quarter key units. Here topLeft is not a picture pixel but
// the negated spot of the home key's centre inside the image, from which layout() works out the
// place. The reach must not be (0, 0), because the direction is divided by its length.
PlacedImage Artwork::reachImage(QPoint quarterUnits) const
{
    const double unit = geometry_->unit;
    const QPointF reach = QPointF(quarterUnits) * unit / 4;
    const double length = std::hypot(reach.x(), reach.y());
    const QPointF direction = reach / length;
    const double tipRadius = 0.3 * unit;
    const double pad = tipRadius + 3;
    // The start moves in from the edge by as much as the arrow runs left or up. With a unit of 40,
    // the reach (2, -4) is (20, -40) pixels and pad is 15, so start is (15, 55), end is (35, 15)
    // and the image measures 50 by 70.
    const QPointF start(pad + std::max(0.0, -reach.x()), pad + std::max(0.0, -reach.y()));
    const QPointF end = start + reach;
    const QSize size(int(std::ceil(std::abs(reach.x()) + 2 * pad)),
        int(std::ceil(std::abs(reach.y()) + 2 * pad)));
    PlacedImage placed { transparentImage(size, ratio_), -start.toPoint() };
    QPainter p(&placed.image);
    p.setRenderHint(QPainter::Antialiasing);
    // The fingertip where the finger lands.
    p.setPen(QPen(LitOutline, 2.2));
    p.setBrush(QColor(255, 140, 0, 80));
    p.drawEllipse(end, tipRadius, tipRadius);
    // The path from the home key, with a white halo so it reads on any key.
    const QPointF from = start + direction * 0.22 * unit;
    // The shaft stops 7 pixels short of the fingertip circle and the head fills the gap, its point
    // going 1 pixel into the circle.
    const QPointF headBase = end - direction * (tipRadius + 7);
    // The wide white line has to come first; the narrower one on top leaves 1.5 pixels of white on
    // each side.
    for (const auto &[colour, width] : { std::pair { QColor(255, 255, 255, 210), 6.5 },
             std::pair { QColor(220, 70, 0, 240), 3.5 } }) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, headBase);
    }
    const QPointF normal(-direction.y(), direction.x());
    const QPointF point = end - direction * (tipRadius - 1);
    QPolygonF head;
    head << point << headBase + normal * 5.5 << headBase - normal * 5.5;
    p.setPen(QPen(QColor(255, 255, 255, 210), 1.5));
    p.setBrush(QColor(220, 70, 0, 245));
    p.drawPolygon(head);
    return placed;
}

QImage Artwork::icon(int number) const
{
    const Geometry &g = *geometry_;
    const int side = int(std::lround(g.unit));
    if (number == IconMarker) {
        // The 3-pixel pen is centred on the rectangle's edge, so its outer side just meets the
        // image border: for a side of 40 the image is 44 wide and the stroke covers 0 to 44.
        QImage image = transparentImage(QSize(side + 4, side + 4), ratio_);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        p.drawRoundedRect(QRectF(1.5, 1.5, side + 1, side + 1), 4, 4);
        return image;
    }
    if (number == IconHighlight) {
        QImage image = transparentImage(QSize(side - 6, side - 7), ratio_);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Highlight);
        p.drawRoundedRect(QRectF(0, 0, side - 6, side - 7), 3.5, 3.5);
        return image;
    }
    // Hands are always drawn in the normal position here, even when a layout for the other
    // position places them.
    if (number == IconLeftShiftHand || number == IconRightShiftHand)
        return shiftHandImage(HomeNormal, number == IconLeftShiftHand).image;
    if (number >= 204 && number <= 207)
        return handImage(HomeNormal, QStringLiteral("L%1").arg(5 - (number - 204))).image;
    if (number >= 208 && number <= 211)
        return handImage(HomeNormal, QStringLiteral("R%1").arg(number - 208 + 2)).image;
    if (number == IconThumb)
        return handImage(HomeNormal, QStringLiteral("R1")).image;
    if (number >= FirstReachIcon && number - FirstReachIcon < reaches_.size())
        return reachImage(reaches_[number - FirstReachIcon]).image;
    if (number == LampOff || number == LampOn) {
        QImage image = transparentImage(QSize(20, 20), ratio_);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient centre lies up and left of the lamp's own centre at (10, 10), which makes
        // the lamp look round.
        QRadialGradient glow(QPointF(8, 8), 9);
        glow.setColorAt(0, number == LampOn ? QColor(200, 255, 190) : QColor(90, 105, 90));
        glow.setColorAt(1, number == LampOn ? QColor(40, 200, 40) : QColor(35, 48, 35));
        p.setPen(QPen(QColor(20, 20, 20), 1.5));
        p.setBrush(glow);
        p.drawEllipse(QRectF(2, 2, 16, 16));
        return image;
    }
    return {};
}

// Looks through the key ids of all fingers in the position. The space bar is left out although the
// thumbs rest on it, so it gets no home tint.
bool Artwork::isHomeKey(int position, const KeyGeometry &key) const
{
    for (const QString &id : geometry_->homeKeys[position])
        if (id == key.id && key.id != QLatin1String("space"))
            return true;
    return false;
}

// The distance from the home key of the finger that types this key, rounded to quarter units so
// that nearly equal reaches share one image. With a unit of 40, an offset of (20, -40) pixels
// gives (2, -4). The key's finger must have a home key in this position.
QPoint Artwork::reachOf(int position, const KeyGeometry &key) const
{
    const Geometry &g = *geometry_;
    const KeyGeometry *home = g.homeKey(position, key.finger[position]);
    const QPointF reach = (g.center(key) - g.center(*home)) / g.unit * 4;
    return QPoint(int(std::lround(reach.x())), int(std::lround(reach.y())));
}

// Frames count images from IconMarker, so icon 213 is stored as 13, and they hold window
// coordinates in twips instead of picture pixels.
FingerFrame Artwork::frameAt(int icon, QPoint pixelTopLeft) const
{
    const QPointF twips = geometry_->toTwips(QPointF(pixelTopLeft));
    return { std::int16_t(icon - IconMarker), float(twips.x()), float(twips.y()) };
}

// Dividing by 2.0 keeps the half pixel of an odd size until the rounding: a centre at 100 and a
// width of 33 give 83.5, which becomes 84.
QPoint Artwork::centredOn(const KeyGeometry &key, QSize imageSize) const
{
    const QPointF c = geometry_->center(key);
    return QPoint(int(std::lround(c.x() - imageSize.width() / 2.0)),
        int(std::lround(c.y() - imageSize.height() / 2.0)));
}

KeyLayout Artwork::layout(int position) const
{
    const Geometry &g = *geometry_;
    // Logical sizes keep the placement independent of the ratio: at ratio 2 a 44-pixel marker
    // holds 88 device pixels but is still centred as 44.
    const QSize markerSize = icon(IconMarker).deviceIndependentSize().toSize();
    const QSize highlightSize = icon(IconHighlight).deviceIndependentSize().toSize();
    KeyLayout layout;
    for (const KeyGeometry &key : g.keys) {
        // Keys with index 0, or beyond the table, appear in the pictures but get no record.
        if (key.index < 1 || key.index > LayoutKeyCount)
            continue;
        KeyRecord &record = layout.keys[key.index];
        const QString finger = key.finger[position];
        record.label = key.legend.left(2);
        record.hand = finger.startsWith(QLatin1Char('L')) ? HandLeft
            : finger.startsWith(QLatin1Char('R'))         ? HandRight
                                                          : 0;
        // The key-top character (about 19 pixels high) sits in the middle of the key.
        const QPointF label = g.toTwips(g.center(key) - QPointF(9, 12));
        record.topX = std::int16_t(std::lround(label.x()));
        record.topY = std::int16_t(std::lround(label.y()));
        QPoint highlightAt = centredOn(key, highlightSize);
        highlightAt.ry() -= 2; // the key face sits above the key's lower edge
        record.frames[0] = frameAt(IconHighlight, highlightAt);
        if (key.index <= TypingKeyLast)
            record.frames[1] = frameAt(IconMarker, centredOn(key, markerSize));
        // A zero from handIconOf() leaves this frame unset, as for L1 and "--".
        if (const int hand = handIconOf(finger))
            record.frames[2] = frameAt(hand, handImage(position, finger).topLeft);
        // This must be the same test as in prepare(). A key admitted only here could have a reach
        // that is missing from reaches_, and indexOf() would return -1 and point the frame at icon
        // 212.
        if (key.index <= TypingKeyLast && fingerNumber(finger) >= 2 && !isHomeKey(position, key)) {
            const QPoint reach = reachOf(position, key);
            const QPointF home = g.center(*g.homeKey(position, finger));
            // The home key's centre inside the arrow image. With the home key at (200, 100) and a
            // start of (15, 55), the image goes to (185, 45), and its fingertip at (35, 15) falls
            // on (220, 60), the centre of the key to press.
            const QPoint start = -reachImage(reach).topLeft;
            const QPoint at(
                int(std::lround(home.x() - start.x())), int(std::lround(home.y() - start.y())));
            record.frames[8] = frameAt(FirstReachIcon + int(reaches_.indexOf(reach)), at);
        }
    }
    // The Shift hands belong to the layout as a whole, not to one key. Only their place depends on
    // the home position.
    layout.shiftFrames[1] = frameAt(IconRightShiftHand, shiftHandImage(position, false).topLeft);
    layout.shiftFrames[6] = frameAt(IconLeftShiftHand, shiftHandImage(position, true).topLeft);
    return layout;
}

} // namespace keyrova::keyboard::assets
