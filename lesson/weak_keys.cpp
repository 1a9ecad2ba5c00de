/*
 * Counts strokes, misses and typing times per key and turns those figures into a ranking of the
 * worst keys and a coloured, hoverable map. The recorder is the writing side: replace() loads a
 * set of figures, then keyJudged() updates it and marks it dirty. The free functions just read
 * figures for one course set. buildHeatMap() makes boxes in twips of the keyboard picture,
 * heatKeyAt() searches them in the same unit, and heatKeyText() words the result.
 */
#include "lesson/weak_keys.h"

#include "keyboard/pictures.h"
#include "platform/basic.h"
#include "records/trial_rules.h"

#include <algorithm>
#include <cmath>

namespace keyrova::lesson {

namespace {

// The black key frame's size in twips (the pressed-key marker drawn over a key).
QSizeF keyFrameSizeTwips()
{
    // Worked out once, on the first call. The 480 x 480 fallback keeps the boxes from being empty,
    // and so impossible to hit, when there is no marker image.
    static const QSizeF size = [] {
        const QImage frame = keyboard::fingerIconImage(keyboard::MarkerIcon);
        return frame.isNull() ? QSizeF(480, 480) : QSizeF(frame.size()) * platform::TwipsPerPixel;
    }();
    return size;
}

} // namespace

// The loaded figures count as already saved, so dirty_ is cleared. With lastCorrect_ at -1 the
// next correct key adds a stroke but no time.
void KeyFigureRecorder::replace(const records::KeyFigures &figures)
{
    figures_ = figures;
    dirty_ = false;
    missAtPosition_ = false;
    lastCorrect_ = -1;
}

void KeyFigureRecorder::keyJudged(const JudgedKey &key)
{
    // May be null for a key without a figure. The miss flag and lastCorrect_ are still updated
    // then, so the following key is timed from this one.
    records::KeyFigure *figure = figures_.mutableFigure(key.courseSet, key.expectedKey);
    if (!key.correct) {
        if (figure && !missAtPosition_) {
            ++figure->misses;
            dirty_ = true;
        }
        // Wrong, wrong, right gives 1 miss and 1 stroke. A miss leaves lastCorrect_ alone, so the
        // time lost on wrong keys is part of the gap of the correct key that ends the position.
        missAtPosition_ = true;
        return;
    }
    missAtPosition_ = false;
    const double now = key.secondsSinceMidnight;
    const double gap = lastCorrect_ < 0 ? -1 : records::secondsAcrossMidnight(lastCorrect_, now);
    lastCorrect_ = now;
    if (!figure)
        return;
    ++figure->strokes;
    // The test also drops the -1 of a first key and a gap of 0. Such strokes raise strokes but not
    // timedStrokes; a gap of 0.42 s adds 420 to timeMs.
    if (gap > 0 && gap <= records::KeyFigures::LongestTimedGap) {
        ++figure->timedStrokes;
        figure->timeMs += std::uint64_t(std::llround(gap * 1000.0));
    }
    dirty_ = true;
}

std::vector<int> weakestKeys(
    const records::KeyFigures &figures, platform::CourseSet courseSet, int count)
{
    std::vector<int> keys;
    for (int key = 1; key < records::KeyFigures::KeySlots; ++key) {
        const records::KeyFigure &f = figures.figure(courseSet, key);
        if (key != keyboard::SpaceKey && f.misses > 0 && f.strokes >= WeakKeyMinimumStrokes)
            keys.push_back(key);
    }
    // Being stable, the sort leaves keys equal in both miss rate and mean time in ascending key
    // number. 3 misses in 24 strokes (12.5%) come before 1 in 10 (10%), however slow the latter
    // is.
    std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) {
        const records::KeyFigure &fa = figures.figure(courseSet, a);
        const records::KeyFigure &fb = figures.figure(courseSet, b);
        if (fa.missRate() != fb.missRate())
            return fa.missRate() > fb.missRate();
        return fa.meanSeconds() > fb.meanSeconds();
    });
    // A negative count gives an empty list; cast directly to size_t it would become a huge size.
    if (int(keys.size()) > count)
        keys.resize(std::size_t(std::max(count, 0)));
    return keys;
}

// Pale yellow for a few misses through orange to red at HeatMissRateFull; half opaque so
// the key tops stay readable.
QColor heatColour(double missRate)
{
    if (!(missRate > 0))
        return QColor(120, 200, 120, 110); // typed without a miss
    // A rate of 0.15 gives t = 0.5 and green 130; from 0.3 upwards t stays at 1 and green at 30.
    const double t = std::clamp(missRate / HeatMissRateFull, 0.0, 1.0);
    const int green = int(std::lround(230 - 200 * t));
    return QColor(250, green, 40, 150);
}

HeatMap buildHeatMap(const records::KeyFigures &figures, platform::CourseSet courseSet,
    const keyboard::KeyboardModel &keys)
{
    HeatMap map;
    map.courseSet = courseSet;
    const QSizeF size = keyFrameSizeTwips();
    const QPointF origin = QPointF(keyboard::KeyboardPictureTwips);
    for (int key = 1; key <= keyboard::KeyTableLast; ++key) {
        const keyboard::KeyRecord &record = keys.key(key);
        const keyboard::FingerFrame &marker = record.frames[1];
        if (marker.left <= 0 || key == keyboard::SpaceKey)
            continue;
        HeatKey heat;
        heat.key = key;
        heat.label = record.label.trimmed();
        heat.box = QRectF(QPointF(marker.left, marker.top) - origin, size);
        heat.figure = figures.figure(courseSet, key);
        // A key never typed still gets its box, just transparent, so hovering over it can report
        // that there is no record.
        if (!heat.figure.empty()) {
            heat.colour = heatColour(heat.figure.missRate());
            map.anyFigures = true;
        } else {
            heat.colour = Qt::transparent;
        }
        map.keys.push_back(heat);
    }
    return map;
}

// The result points into map.keys and is valid only while that map lives unchanged. Where boxes
// overlap, the lowest key number wins.
const HeatKey *heatKeyAt(const HeatMap &map, QPointF twips)
{
    for (const HeatKey &key : map.keys) {
        if (key.box.contains(twips))
            return &key;
    }
    return nullptr;
}

QString heatKeyText(const HeatKey &key)
{
    const records::KeyFigure &f = key.figure;
    // Key tops show letters in upper case.
    const QString name
        = key.label.isEmpty() ? QStringLiteral("キー %1").arg(key.key) : key.label.toUpper();
    if (f.empty())
        return name + QStringLiteral(": 記録なし");
    QString text = name
        + QStringLiteral(": ミス率 %1% (%2/%3)")
              .arg(QString::number(f.missRate() * 100.0, 'f', 1))
              .arg(f.misses)
              .arg(f.strokes);
    // Without a timed stroke there is no mean to show, so the text ends after the miss rate.
    if (f.timedStrokes > 0)
        text += QStringLiteral(", 平均 %1 秒").arg(records::formatFixed(f.meanSeconds()));
    return text;
}

} // namespace keyrova::lesson
