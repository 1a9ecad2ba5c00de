#pragma once
// Weak keys: the recorder that turns judged keys into per-key figures, the heat map drawn
// over the keyboard picture, and the choice of a member's weakest keys.
//
// Design notes:
// - KeyFigureRecorder is the lesson engine's KeyJudgeObserver. A miss counts once per
//   position of the question (the first wrong key before the expected key is typed); the
//   time of a correct key runs from the previous correct key, and gaps longer than
//   KeyFigures::LongestTimedGap (pauses, a course's first key) are left out.
// - Kana "゛"/"゜" are keys of their own (their key is the one expected); romaji syllables
//   are typed key by key, so their figures land on the keys of their spellings.
// - The heat map is plain data in twips of the keyboard picture: one box per key with
//   its colour and hover text. The window only paints it.
#include "keyboard/key_table.h"
#include "lesson/lesson_engine.h"
#include "records/key_figures.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

namespace keyrova::lesson {

class KeyFigureRecorder : public KeyJudgeObserver {
public:
    void keyJudged(const JudgedKey &key) override;

    records::KeyFigures &figures() { return figures_; }
    const records::KeyFigures &figures() const { return figures_; }
    // True after a change not yet saved.
    bool dirty() const { return dirty_; }
    void markSaved() { dirty_ = false; }
    // New figures (a member change or a reset): the timing starts afresh.
    void replace(const records::KeyFigures &figures);

private:
    records::KeyFigures figures_;
    bool dirty_ = false;
    bool missAtPosition_ = false;
    double lastCorrect_ = -1;
};

// Keys with fewer strokes than this are not ranked among the weak keys.
constexpr std::uint32_t WeakKeyMinimumStrokes = 1;
constexpr int WeakKeyCount = 10;

// The weakest keys of a course set, weakest first: highest miss rate, then slowest; keys
// without a miss or below WeakKeyMinimumStrokes are left out, and so is the space bar.
std::vector<int> weakestKeys(
    const records::KeyFigures &figures, platform::CourseSet courseSet, int count = WeakKeyCount);

struct HeatKey {
    int key = 0;
    QString label;
    QRectF box; // twips of the keyboard picture
    records::KeyFigure figure;
    QColor colour; // transparent for keys without figures
};

struct HeatMap {
    platform::CourseSet courseSet = platform::CourseSet::Alphabet;
    std::vector<HeatKey> keys;
    bool anyFigures = false;
};

// The legend's steps: colours from no misses to HeatMissRateFull and above.
constexpr double HeatMissRateFull = 0.3;
QColor heatColour(double missRate);

// The boxes of every labelled key of the model (filled for the course set).
HeatMap buildHeatMap(const records::KeyFigures &figures, platform::CourseSet courseSet,
    const keyboard::KeyboardModel &keys);
// The key under a point (twips of the picture); null when none.
const HeatKey *heatKeyAt(const HeatMap &map, QPointF twips);
// "A: ミス率 12.5% (3/24), 平均 0.42 秒" and its variants.
QString heatKeyText(const HeatKey &key);

} // namespace keyrova::lesson
