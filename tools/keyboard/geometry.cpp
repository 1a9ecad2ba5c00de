/*
 * Turns the text of a keyboard table into keys, a scale and home positions, then derives picture
 * pixels and hand poses from them. Parsing comes first, because the geometry methods read the
 * unit, origin, keys and home keys it stores. Key rectangles stay in key units and are scaled on
 * each call. Hand poses start from the centres of the home keys, so moving a key in the table also
 * moves the fingers.
 */
#include "tools/keyboard/geometry.h"

#include <QRegularExpression>
#include <QStringList>

namespace keyrova::keyboard::assets {

namespace {

// Fields are split at whitespace, so a key without a legend needs this visible token to keep its
// column.
const QString NoLegend = QStringLiteral("∅");

QString legendOf(const QString &token)
{
    return token == NoLegend ? QString() : token;
}

// Accepts a hand letter with a digit from 1 to 5, or "--".
bool validFinger(const QString &finger)
{
    static const QRegularExpression pattern(QStringLiteral("^([LR][1-5]|--)$"));
    return pattern.match(finger).hasMatch();
}

} // namespace

HandPose HandPose::translated(QPointF offset) const
{
    HandPose moved = *this;
    for (QPointF &p : moved.tips)
        p += offset;
    for (QPointF &p : moved.knuckles)
        p += offset;
    return moved;
}

// Reads line by line into the members and stops at the first error, keeping what was stored so
// far. Keys are appended, so start with a fresh object: parsing the same table again would fail on
// the first repeated key.
bool Geometry::parse(const QString &text, QString &error)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n];
        if (line.trimmed().startsWith(QLatin1Char('#'))) // "#" is also a key legend
            continue;
        const QStringList f
            = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        auto fail = [&](const QString &why) {
            error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return false;
        };
        bool ok = true;
        // A missing or malformed number only clears ok here; the test at the end of the loop body
        // reports it once for the whole line.
        auto num = [&](int i) {
            bool good = false;
            const double v = f.value(i).toDouble(&good);
            ok = ok && good;
            return v;
        };
        // The sizes count the keyword, so a key line has 12 values. A known keyword with the wrong
        // count ends up as "unknown line".
        if (f[0] == QLatin1String("picture") && f.size() == 5) {
            pictureSize = QSize(int(num(1)), int(num(2)));
            pictureTwips = QPointF(num(3), num(4));
        } else if (f[0] == QLatin1String("unit") && f.size() == 4) {
            unit = num(1);
            origin = QPointF(num(2), num(3));
        } else if (f[0] == QLatin1String("key") && f.size() == 13) {
            KeyGeometry key;
            key.id = f[1];
            key.index = int(num(2));
            key.unitRects.append(QRectF(num(3), num(4), num(5), num(6)));
            key.finger = { f[7], f[8] };
            if (!validFinger(f[7]) || !validFinger(f[8]))
                return fail(QStringLiteral("unknown finger"));
            key.legend = legendOf(f[9]);
            key.shifted = legendOf(f[10]);
            key.kana = legendOf(f[11]);
            key.shiftedKana = legendOf(f[12]);
            // Index 0 may repeat, since it marks keys outside the key table; ids and positive
            // indexes must be unique.
            if (byId(key.id) || (key.index > 0 && byIndex(key.index)))
                return fail(QStringLiteral("key named twice"));
            keys.append(key);
        } else if (f[0] == QLatin1String("part") && f.size() == 6) {
            // Searches only keys already read, so a part line must follow its key line.
            for (KeyGeometry &key : keys)
                if (key.id == f[1])
                    key.unitRects.append(QRectF(num(2), num(3), num(4), num(5)));
        } else if (f[0] == QLatin1String("home") && f.size() >= 2) {
            const int position = f[1] == QLatin1String("normal") ? HomeNormal
                : f[1] == QLatin1String("rightone")              ? HomeRightOne
                                                                 : -1;
            if (position < 0)
                return fail(QStringLiteral("unknown home position"));
            for (int i = 2; i < f.size(); ++i) {
                const QStringList pair = f[i].split(QLatin1Char('='));
                if (pair.size() != 2 || !validFinger(pair[0]) || !byId(pair[1]))
                    return fail(QStringLiteral("bad finger=key pair"));
                // Pairs accumulate over several home lines. A repeated finger replaces its earlier
                // key and adds nothing to the count of ten checked below.
                homeKeys[position].insert(pair[0], pair[1]);
            }
        } else {
            return fail(QStringLiteral("unknown line"));
        }
        if (!ok)
            return fail(QStringLiteral("not a number"));
    }
    if (unit <= 0 || pictureSize.isEmpty())
        return error = QStringLiteral("picture or unit missing"), false;
    for (int position = 0; position < HomePositionCount; ++position)
        if (homeKeys[position].size() != 10)
            return error = QStringLiteral("a home position needs all ten fingers"), false;
    return true;
}

const KeyGeometry *Geometry::byId(const QString &id) const
{
    for (const KeyGeometry &key : keys)
        if (key.id == id)
            return &key;
    return nullptr;
}

const KeyGeometry *Geometry::byIndex(int index) const
{
    for (const KeyGeometry &key : keys)
        if (key.index == index)
            return &key;
    return nullptr;
}

// With unit 40 and origin (10, 20), a 1 by 1 key at (1.5, 1) starts at pixel (70, 60) and is 40
// pixels wide.
QRectF Geometry::pixelRect(const KeyGeometry &key) const
{
    const QRectF &r = key.unitRects.first();
    return QRectF(origin + r.topLeft() * unit, r.size() * unit);
}

QPainterPath Geometry::keyShape(const KeyGeometry &key) const
{
    QPainterPath shape;
    // With the default odd-even rule, an overlap between two parts would become a hole.
    // Simplifying then merges the parts into one outline.
    shape.setFillRule(Qt::WindingFill);
    for (const QRectF &r : key.unitRects)
        shape.addRect(QRectF(origin + r.topLeft() * unit, r.size() * unit));
    return shape.simplified();
}

QPointF Geometry::center(const KeyGeometry &key) const
{
    return pixelRect(key).center();
}

const KeyGeometry *Geometry::homeKey(int position, const QString &finger) const
{
    return byId(homeKeys[position].value(finger));
}

HandPose Geometry::handPose(int position, bool left) const
{
    // Finger lengths from knuckle to tip, in key units: index, middle, ring, little.
    static constexpr double Lengths[6] = { 0, 0, 1.72, 1.92, 1.80, 1.45 };
    HandPose pose;
    pose.left = left;
    const QString side = left ? QStringLiteral("L") : QStringLiteral("R");
    double sumX = 0;
    for (int f = 2; f <= 5; ++f) {
        pose.tips[f] = center(*homeKey(position, side + QString::number(f))) + QPointF(0, 2);
        sumX += pose.tips[f].x();
    }
    const double middleX = sumX / 4;
    // Knuckles lie below the tips and are drawn in towards the middle: tips at x 100, 140, 180 and
    // 220 average 160, so the first knuckle is at 160 - 60 * 0.84 = 109.6.
    for (int f = 2; f <= 5; ++f)
        pose.knuckles[f] = QPointF(
            middleX + (pose.tips[f].x() - middleX) * 0.84, pose.tips[f].y() + Lengths[f] * unit);
    // The thumb rests on the space bar, under the index finger towards the other hand.
    const double inward = left ? 1 : -1;
    const QPointF spaceCenter = center(*homeKey(position, side + QStringLiteral("1")));
    // Only the height comes from the thumb's home key; x follows the index finger. With unit 40, a
    // left index tip at x 200 puts the thumb tip at 234.
    pose.tips[1] = QPointF(pose.tips[2].x() + inward * 0.85 * unit, spaceCenter.y() + 1);
    // Builds on the index knuckle, so it must come after the loop above.
    pose.knuckles[1] = pose.knuckles[2] + QPointF(inward * 0.05 * unit, 1.2 * unit);
    return pose;
}

} // namespace keyrova::keyboard::assets
