#include "tools/keyboard/artwork.h"

#include "keyboard/pictures.h"
#include "tools/keyboard/palette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>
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
    // Stems on whole pixels: small legends keep their full ink at ratio 1.
    font.setHintingPreference(QFont::PreferFullHinting);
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

// Finger widths in key units at the knuckle and at the tip: thumb, index, middle, ring, little.
constexpr double BaseWidths[6] = { 0, 0.74, 0.70, 0.68, 0.63, 0.56 };
constexpr double TipWidths[6] = { 0, 0.62, 0.58, 0.58, 0.54, 0.48 };

// One finger seen from above: from its knuckle (base) to the end of its tip, with the unit
// vectors along it (towards the tip) and across it (to the picture's right).
struct FingerAxis {
    QPointF base, end, along, across;
    double length, baseRadius, tipRadius;
};

FingerAxis fingerAxis(const HandPose &pose, int finger, double unit)
{
    FingerAxis a;
    a.base = pose.knuckles[finger];
    const QPointF towardsTip = pose.tips[finger] - a.base;
    const double toTip = std::hypot(towardsTip.x(), towardsTip.y());
    a.along = towardsTip / toTip;
    a.across = QPointF(-a.along.y(), a.along.x());
    if (a.across.x() < 0)
        a.across = -a.across;
    a.baseRadius = BaseWidths[finger] * unit / 2;
    a.tipRadius = TipWidths[finger] * unit / 2;
    // The pad rests on the key's middle; the rounded end lies a little beyond it.
    a.end = pose.tips[finger] + a.along * (0.55 * a.tipRadius);
    a.length = toTip + 0.55 * a.tipRadius;
    return a;
}

// A point at `fromEnd` along the finger from its end, `side` (-1..1) across it.
QPointF onFinger(const FingerAxis &a, double fromEnd, double side)
{
    const double t = std::clamp(fromEnd / a.length, 0.0, 1.0);
    const double radius = a.tipRadius + (a.baseRadius - a.tipRadius) * t;
    return a.end - a.along * fromEnd + a.across * (side * radius);
}

// The finger's outline: tapering sides that swell a little at the middle joint, a rounded
// tip, and a base reaching into the palm.
QPainterPath fingerPath(const FingerAxis &a, double unit)
{
    const double rt = a.tipRadius;
    const QPointF centre = a.end - a.along * rt;
    const QPointF base = a.base - a.along * (0.35 * unit);
    const QPointF joint = a.end - a.along * (0.5 * a.length);
    const double jointRadius = (a.tipRadius + a.baseRadius) / 2 * 1.06;
    QPainterPath path(base - a.across * a.baseRadius);
    path.quadTo(joint - a.across * jointRadius, centre - a.across * rt);
    path.cubicTo(centre - a.across * rt + a.along * (0.56 * rt),
        centre - a.across * (0.56 * rt) + a.along * rt, centre + a.along * rt);
    path.cubicTo(centre + a.across * (0.56 * rt) + a.along * rt,
        centre + a.across * rt + a.along * (0.56 * rt), centre + a.across * rt);
    path.quadTo(joint + a.across * jointRadius, base + a.across * a.baseRadius);
    path.closeSubpath();
    return path;
}

// The back of the hand from the knuckles to the wrist, with the ball of the thumb.
QPainterPath palmPath(const HandPose &pose, double unit)
{
    const double side = pose.left ? -1 : 1; // towards the little finger
    const QPointF pinky = pose.knuckles[5];
    const QPointF index = pose.knuckles[2];
    const double wristY = index.y() + 3.2 * unit;
    QPainterPath palm(index + QPointF(-side * 0.36 * unit, 0.12 * unit));
    palm.quadTo(
        pose.knuckles[3] - QPointF(0, 0.2 * unit), pose.knuckles[4] - QPointF(0, 0.1 * unit));
    palm.quadTo(pinky - QPointF(0, 0.08 * unit), pinky + QPointF(side * 0.28 * unit, 0.15 * unit));
    palm.cubicTo(pinky + QPointF(side * 0.42 * unit, 1.2 * unit),
        QPointF(pinky.x() + side * 0.12 * unit, wristY - 0.9 * unit),
        QPointF(pinky.x() - side * 0.05 * unit, wristY));
    palm.lineTo(index.x() - side * 0.05 * unit, wristY);
    palm.cubicTo(QPointF(index.x() - side * 0.80 * unit, wristY - 1.0 * unit),
        index + QPointF(-side * 0.78 * unit, 1.45 * unit),
        index + QPointF(-side * 0.45 * unit, 0.75 * unit));
    palm.closeSubpath();
    // The ball of the thumb joins the thumb's lower side to the wrist.
    const FingerAxis thumb = fingerAxis(pose, 1, unit);
    const double lower = pose.left ? 1 : -1; // across the thumb, away from the fingers
    const QPointF wristCorner(index.x() - side * 0.05 * unit, wristY);
    const QPointF onThumb = onFinger(thumb, 0.55 * thumb.length, lower * 0.98);
    QPainterPath ball(wristCorner);
    ball.cubicTo(wristCorner + QPointF(-side * 0.55 * unit, -0.7 * unit),
        onThumb - thumb.along * (0.45 * unit) + thumb.across * (lower * 0.12 * unit), onThumb);
    ball.lineTo(thumb.base);
    ball.lineTo(index);
    ball.closeSubpath();
    return palm.united(ball);
}

// The outline of a hand: palm, four fingers and the thumb.
QPainterPath handOutline(const HandPose &pose, double unit)
{
    QPainterPath outline = palmPath(pose, unit);
    for (int f = 1; f <= 5; ++f)
        outline = outline.united(fingerPath(fingerAxis(pose, f, unit), unit));
    return outline.simplified();
}

// Skin lit from above: light along the middle of a finger, shaded at its sides.
QLinearGradient acrossGradient(
    const FingerAxis &a, const QColor &light, const QColor &middle, const QColor &shade)
{
    const QPointF at = a.end - a.along * (0.4 * a.length);
    const double radius = (a.tipRadius + a.baseRadius) / 2;
    QLinearGradient g(at - a.across * radius, at + a.across * radius);
    g.setColorAt(0, shade);
    g.setColorAt(0.3, middle);
    g.setColorAt(0.45, light);
    g.setColorAt(0.75, middle);
    g.setColorAt(1, shade);
    return g;
}

// The nail near the end of a finger, its free edge lighter.
void paintNail(QPainter &p, const FingerAxis &a)
{
    const double width = 1.2 * a.tipRadius;
    const double length = 1.3 * a.tipRadius;
    const QPointF centre = a.end - a.along * (0.28 * a.tipRadius + length / 2);
    // Local x across the finger, local y towards its base.
    p.save();
    p.setTransform(
        QTransform(a.across.x(), a.across.y(), -a.along.x(), -a.along.y(), centre.x(), centre.y()),
        true);
    QLinearGradient fill(0, -length / 2, 0, length / 2);
    fill.setColorAt(0, NailEdge);
    fill.setColorAt(0.28, NailEdge);
    fill.setColorAt(0.34, NailPink.lighter(104));
    fill.setColorAt(1, NailPink);
    p.setBrush(fill);
    p.setPen(QPen(NailOutline, 0.6));
    p.drawRoundedRect(QRectF(-width / 2, -length / 2, width, length), width * 0.45, width * 0.4);
    p.restore();
}

// The creases of the two joints of a finger (one for the thumb) and the knuckle's glint.
void paintJoints(QPainter &p, const FingerAxis &a, bool thumb, double unit)
{
    p.setBrush(Qt::NoBrush);
    const double joints[] = { 0.30, 0.58 };
    for (int j = thumb ? 1 : 0; j < 2; ++j) {
        const double at = joints[j] * a.length;
        QPainterPath crease(onFinger(a, at, -0.38));
        crease.quadTo(onFinger(a, at, 0) + a.along * (0.05 * unit), onFinger(a, at, 0.38));
        p.setPen(QPen(Crease, 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(crease);
    }
    if (!thumb) {
        QRadialGradient glint(a.base, 0.22 * unit);
        glint.setColorAt(0, QColor(255, 246, 238, 170));
        glint.setColorAt(1, QColor(255, 246, 238, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glint);
        p.drawEllipse(a.base, 0.22 * unit, 0.22 * unit);
    }
}

void paintFinger(
    QPainter &p, const HandPose &pose, int f, double unit, bool lit, const QPainterPath &palm)
{
    const FingerAxis a = fingerAxis(pose, f, unit);
    const QPainterPath path = fingerPath(a, unit);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? acrossGradient(a, LitLight, LitFinger, LitShade)
                   : acrossGradient(a, SkinLight, Skin, SkinShade));
    p.drawPath(path);
    // The finger's own outline only where it stands out of the palm.
    p.save();
    QPainterPath outside;
    outside.addRect(path.boundingRect().adjusted(-3, -3, 3, 3));
    p.setClipPath(outside.subtracted(palm));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(lit ? LitOutline : Outline, lit ? 1.3 : 0.9));
    p.drawPath(path);
    p.restore();
    paintJoints(p, a, f == 1, unit);
    paintNail(p, a);
}

// Draws a hand, opaque (the caller lays it over the keyboard with some opacity); the lit
// finger (1..5, 0 = none) is not drawn (paintLitFinger draws it on top, more opaque).
void paintHand(QPainter &p, const HandPose &pose, double unit, int litFinger)
{
    const QPainterPath outline = handOutline(pose, unit);
    const QPainterPath palm = palmPath(pose, unit);
    const QPointF knuckles = (pose.knuckles[2] + pose.knuckles[5]) / 2;
    QLinearGradient back(knuckles, knuckles + QPointF(0, 3 * unit));
    back.setColorAt(0, Skin);
    back.setColorAt(1, SkinShade);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawPath(outline);
    // The back of the hand rounds towards its middle.
    const QPointF middle = knuckles + QPointF(0, 1.1 * unit);
    QRadialGradient round(middle, 1.4 * unit);
    round.setColorAt(0, QColor(SkinLight.red(), SkinLight.green(), SkinLight.blue(), 200));
    round.setColorAt(1, QColor(SkinLight.red(), SkinLight.green(), SkinLight.blue(), 0));
    p.setBrush(round);
    p.drawPath(palm);
    for (int f = 1; f <= 5; ++f)
        if (f != litFinger)
            paintFinger(p, pose, f, unit, false, palm);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, 1.1));
    p.drawPath(outline);
}

// The striking finger in its own colour, over a glow where it lands.
void paintLitFinger(QPainter &p, const HandPose &pose, double unit, int litFinger)
{
    // The glow where the finger lands.
    const QPointF pad = pose.tips[litFinger];
    QRadialGradient glow(pad, 0.5 * unit);
    glow.setColorAt(0.55, QColor(255, 200, 0, 170));
    glow.setColorAt(1, QColor(255, 200, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(pad, 0.5 * unit, 0.5 * unit);
    paintFinger(p, pose, litFinger, unit, true, palmPath(pose, unit));
}

// A hand drawn into an image of its own, then laid over `p` with `opacity`, so that its
// overlapping parts do not add up; the lit finger follows, nearly opaque.
void layHand(
    QPainter &p, const HandPose &pose, double unit, double opacity, int litFinger, bool active)
{
    const qreal ratio = p.device()->devicePixelRatioF();
    const QTransform placed = p.worldTransform();
    QImage layer(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter h(&layer);
        h.setRenderHint(QPainter::Antialiasing);
        h.setWorldTransform(placed);
        paintHand(h, pose, unit, litFinger);
        if (active) {
            h.setBrush(Qt::NoBrush);
            h.setPen(QPen(ActiveOutline, 1.5));
            h.drawPath(handOutline(pose, unit));
        }
    }
    p.save();
    p.resetTransform();
    p.setOpacity(opacity);
    p.drawImage(QPointF(0, 0), layer);
    p.restore();
    if (litFinger > 0) {
        p.save();
        p.setOpacity(0.9);
        paintLitFinger(p, pose, unit, litFinger);
        p.restore();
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

QPainterPath Artwork::keyFace(const KeyGeometry &key) const
{
    const Geometry &g = *geometry_;
    QPainterPath face;
    if (key.unitRects.size() == 1) {
        face.addRoundedRect(g.pixelRect(key).adjusted(4, 2.5, -4, -6), 3.5, 3.5);
    } else {
        QPainterPathStroker inset;
        const QPainterPath shape = g.keyShape(key);
        inset.setWidth(9);
        face = shape.subtracted(inset.createStroke(shape)).translated(0, -1.5);
    }
    return face;
}

void Artwork::drawKey(QPainter &p, const KeyGeometry &key, bool homeRim) const
{
    const Geometry &g = *geometry_;
    const QRectF rect = g.pixelRect(key);
    // The key's side, then its face.
    QPainterPath side;
    if (key.unitRects.size() == 1) {
        side.addRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    } else {
        QPainterPathStroker inset;
        const QPainterPath shape = g.keyShape(key);
        inset.setWidth(3);
        side = shape.subtracted(inset.createStroke(shape));
    }
    p.setPen(QPen(QColor(0x1c, 0x1f, 0x24), 1));
    p.setBrush(homeRim ? HomeRim : KeySide);
    p.drawPath(side);
    const QPainterPath face = keyFace(key);
    QLinearGradient faceFill(rect.topLeft(), rect.bottomLeft());
    faceFill.setColorAt(0, KeyFaceTop);
    faceFill.setColorAt(1, KeyFaceBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(faceFill);
    p.drawPath(face);

    const QRectF area = face.boundingRect().adjusted(2, 1, -2, -1);
    if (key.id == QLatin1String("f") || key.id == QLatin1String("j")) { // the raised home bars
        p.setBrush(QColor(0x50, 0x55, 0x5c));
        p.drawRoundedRect(QRectF(area.center().x() - 4.5, area.bottom() - 3.5, 9, 2), 1, 1);
    }
}

QList<Artwork::Legend> Artwork::legendsOf(const KeyGeometry &key, bool kana) const
{
    const QRectF area = keyFace(key).boundingRect().adjusted(2, 1, -2, -1);
    QList<Legend> legends;
    const bool single = key.legend.size() == 1;
    const bool special = !single && key.kana.isEmpty();
    const QColor ink = kana ? FaintInk : LegendInk;
    if (special) {
        if (!key.legend.isEmpty())
            legends.append({ key.legend, legendFont(key.legend.size() > 3 ? 8.5 : 9.5), SpecialInk,
                area, Qt::AlignCenter });
        return legends;
    }
    if (single && key.legend[0].isLetter()) {
        legends.append({ key.legend, legendFont(kana ? 10 : 14, true), ink, area,
            Qt::AlignLeft | Qt::AlignTop });
    } else if (!key.legend.isEmpty()) {
        // Symbols in bold: their thin strokes keep their full ink at ratio 1.
        if (!key.shifted.isEmpty()) {
            const QFont font = legendFont(kana ? 8.5 : 10.5, true);
            // "_" lies low in its line: raised, it stays clear of the legend below it.
            const double raise
                = key.shifted == QLatin1String("_") ? 0.6 * QFontMetricsF(font).ascent() : 0;
            legends.append({ key.shifted, font, ink, area.translated(0, -raise),
                Qt::AlignLeft | Qt::AlignTop });
        }
        QFont font = legendFont(kana ? 9.5 : 11.5, true);
        if (key.legend == QLatin1String("\\"))
            font.setFamily(QStringLiteral("DejaVu Sans")); // IPAGothic draws U+005C as a yen sign
        legends.append({ key.legend, font, ink, area, Qt::AlignLeft | Qt::AlignBottom });
    }
    if (kana && !key.kana.isEmpty()) {
        legends.append({ key.kana, legendFont(13), KanaInk, area.adjusted(0, 0, 1, 1),
            Qt::AlignRight | Qt::AlignBottom });
        if (!key.shiftedKana.isEmpty())
            legends.append({ key.shiftedKana, legendFont(9.5, true), KanaInk,
                area.adjusted(0, -1, 1, 0), Qt::AlignRight | Qt::AlignTop });
    }
    return legends;
}

void Artwork::drawLegends(QPainter &p, const KeyGeometry &key, bool kana) const
{
    for (const Legend &legend : legendsOf(key, kana)) {
        p.setPen(legend.ink);
        p.setFont(legend.font);
        p.drawText(legend.area, legend.flags, legend.text);
    }
}

QList<LegendBox> Artwork::legendBoxes(bool kana) const
{
    QList<LegendBox> boxes;
    for (const KeyGeometry &key : geometry_->keys)
        for (const Legend &legend : legendsOf(key, kana))
            boxes.append({ key.id, legend.text,
                QFontMetricsF(legend.font).boundingRect(legend.area, legend.flags, legend.text) });
    return boxes;
}

QImage Artwork::legendLayer(bool kana) const
{
    const Geometry &g = *geometry_;
    // Where the legends' ink lies: the coverage of every legend, drawn as on the keys.
    QImage ink = transparentImage(g.pictureSize, ratio_);
    {
        QPainter p(&ink);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (const KeyGeometry &key : g.keys)
            for (Legend legend : legendsOf(key, kana)) {
                legend.ink = Qt::white;
                p.setPen(legend.ink);
                p.setFont(legend.font);
                p.drawText(legend.area, legend.flags, legend.text);
            }
    }
    // Grown by the halo's width, then fading over one more pixel: out = how near the
    // nearest inked pixel lies.
    const double radius = LegendHaloPixels * ratio_;
    const int reach = int(std::ceil(radius + 1));
    QImage halo(ink.size(), QImage::Format_ARGB32_Premultiplied);
    halo.setDevicePixelRatio(ratio_);
    halo.fill(Qt::transparent);
    for (int y = 0; y < ink.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(halo.scanLine(y));
        for (int x = 0; x < ink.width(); ++x) {
            double best = 0;
            for (int dy = -reach; dy <= reach && best < 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= ink.height())
                    continue;
                const auto *row = reinterpret_cast<const QRgb *>(ink.constScanLine(yy));
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= ink.width())
                        continue;
                    // Any ink counts in full: a thin stroke's pixels are only partly covered.
                    if (qAlpha(row[xx]) < 16)
                        continue;
                    best = std::max(best, std::clamp(radius + 1 - std::hypot(dx, dy), 0.0, 1.0));
                }
            }
            const int a = int(std::lround(best * 255));
            out[x] = qRgba(a, a, a, a);
        }
    }
    // The bare key tops, kept where the halo lies and only on the key faces.
    QImage layer = drawKeyboard(kana, HomeNormal, Hands::None);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath faces;
    for (const KeyGeometry &key : g.keys)
        faces.addPath(keyFace(key));
    QImage onFaces = transparentImage(g.pictureSize, ratio_);
    {
        QPainter f(&onFaces);
        f.setRenderHint(QPainter::Antialiasing);
        f.fillPath(faces, Qt::white);
        f.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        f.drawImage(QPointF(0, 0), halo);
    }
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(QPointF(0, 0), onFaces);
    return layer;
}

QImage Artwork::drawKeyboard(bool kana, int position, Hands hands) const
{
    const Geometry &g = *geometry_;
    QImage image = blankImage(g.pictureSize, ratio_);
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

    for (const KeyGeometry &key : g.keys) {
        drawKey(p, key, hands != Hands::None && isHomeKey(position, key));
        drawLegends(p, key, kana);
    }

    if (hands != Hands::None) {
        const QPointF aside = hands == Hands::Moved ? QPointF(0.2 * g.unit, 0) : QPointF();
        for (bool left : { true, false })
            layHand(
                p, g.handPose(position, left).translated(aside), g.unit, RestingOpacity, 0, false);
        // The legends stay above the hands.
        p.drawImage(QPointF(0, 0), legendLayer(kana));
    }
    return image;
}

PlacedImage Artwork::handImage(int position, const QString &finger) const
{
    const Geometry &g = *geometry_;
    const bool left = finger.startsWith(QLatin1Char('L'));
    const HandPose pose = g.handPose(position, left);
    const QRectF bounds
        = handOutline(pose, g.unit)
              .boundingRect()
              .united(QRectF(pose.tips[fingerNumber(finger)] - QPointF(18, 18), QSizeF(36, 36)))
              .adjusted(-2, -2, 2, 2);
    return renderPlaced(bounds, g.pictureSize, ratio_,
        [&](QPainter &p) { layHand(p, pose, g.unit, ActiveOpacity, fingerNumber(finger), true); });
}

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
    const QPointF reach = onShift - g.handPose(HomeNormal, left).tips[5];
    HandPose pose = g.handPose(position, left);
    pose.tips[5] += reach;
    const double glow = 0.45 * g.unit;
    const QRectF bounds
        = handOutline(pose, g.unit)
              .boundingRect()
              .united(QRectF(pose.tips[5] - QPointF(glow, glow), QSizeF(2 * glow, 2 * glow)))
              .adjusted(-2, -2, 2, 2);
    return renderPlaced(bounds, g.pictureSize, ratio_, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Highlight);
        p.drawEllipse(pose.tips[5], glow, glow * 0.8);
        layHand(p, pose, g.unit, ActiveOpacity, 5, true);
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

PlacedImage Artwork::reachImage(QPoint quarterUnits) const
{
    const double unit = geometry_->unit;
    const QPointF reach = QPointF(quarterUnits) * unit / 4;
    const double length = std::hypot(reach.x(), reach.y());
    const QPointF direction = reach / length;
    const double tipRadius = 0.3 * unit;
    const double pad = tipRadius + 3;
    const QPointF start(pad + std::max(0.0, -reach.x()), pad + std::max(0.0, -reach.y()));
    const QPointF end = start + reach;
    const QSize size(int(std::ceil(std::abs(reach.x()) + 2 * pad)),
        int(std::ceil(std::abs(reach.y()) + 2 * pad)));
    PlacedImage placed { transparentImage(size, ratio_), -start.toPoint() };
    QPainter p(&placed.image);
    p.setRenderHint(QPainter::Antialiasing);
    // Where the finger lands: a soft glow, no line across the key's legends.
    QRadialGradient landing(end, tipRadius);
    landing.setColorAt(0, QColor(255, 140, 0, 110));
    landing.setColorAt(0.7, QColor(255, 140, 0, 70));
    landing.setColorAt(1, QColor(255, 140, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(landing);
    p.drawEllipse(end, tipRadius, tipRadius);
    // The path from the home key, with a white halo so it reads on any key.
    const QPointF from = start + direction * 0.22 * unit;
    const QPointF headBase = end - direction * (tipRadius + 7);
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
        // A small lamp let into the Caps Lock key's top (CapsLampTwips), dark until lit.
        const double size = CapsLampPixels;
        QImage image = transparentImage(QSize(int(size), int(size)), ratio_);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF lamp(3, 3, size - 6, size - 6);
        if (number == LampOn) {
            QRadialGradient halo(lamp.center(), size / 2);
            halo.setColorAt(0, QColor(80, 230, 60, 120));
            halo.setColorAt(1, QColor(80, 230, 60, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(QRectF(0, 0, size, size));
        }
        QRadialGradient glow(lamp.center() - QPointF(1, 1), size / 2);
        glow.setColorAt(0, number == LampOn ? QColor(150, 245, 140) : QColor(110, 122, 110));
        glow.setColorAt(1, number == LampOn ? QColor(30, 190, 30) : QColor(40, 50, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 64, 70)); // the rim, filled (a line would differ between ratios)
        p.drawEllipse(lamp);
        p.setBrush(glow);
        p.drawEllipse(lamp.adjusted(1, 1, -1, -1));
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
