// The weak-key figures gathered from scripted courses, the weakest-key ranking and the heat
// map's boxes.
#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"
#include "lesson/weak_keys.h"
#include "tests/lesson/lesson_fixture.h"

namespace keyrova::lesson::testing {
namespace {

// Windows virtual-key codes of letters equal their ASCII capitals, so 65 is A and 83 is S.
constexpr int VkA = 65, VkS = 83;

// Runs courses with a KeyFigureRecorder observing the engine, so the figures come from real key
// handling rather than from direct calls to the recorder.
class WeakKeysFixture : public LessonFixture {
protected:
    WeakKeysFixture() { engine.setKeyObserver(&recorder); }

    // Looks the key up in the engine's current course set, so the set must be selected first. The
    // reference points into the recorder and follows later strokes.
    const records::KeyFigure &figureOf(const QString &character)
    {
        return recorder.figures().figure(
            engine.courseSet(), keys.findKey(character, engine.courseSet()).key);
    }

    // The wait comes before the press, so ms is the gap since the previous key, right or wrong.
    void pressAfter(int ms, int virtualKey)
    {
        clock.advanceMs(ms);
        press(virtualKey);
    }

    KeyFigureRecorder recorder;
};

TEST_F(WeakKeysFixture, KanaVoicedMarkIsAKeyOfItsOwn)
{
    useKana();
    startSpeedCourse(QStringLiteral("か゛き"));
    pressAfter(0, 84); // か: the first key has no time
    pressAfter(400, VkA); // wrong key on ゛
    pressAfter(100, VkA); // the same position again: one miss
    pressAfter(200, 192); // ゛, 700 ms after か
    pressAfter(500, 71); // き

    // The four figures are strokes, misses, timed strokes and their total milliseconds. For ゛ the
    // time runs from the last correct key, 400 + 100 + 200 = 700, and two wrong presses at one
    // position count as one miss.
    EXPECT_EQ(figureOf(QStringLiteral("か")), (records::KeyFigure { 1, 0, 0, 0 }));
    EXPECT_EQ(figureOf(QStringLiteral("゛")), (records::KeyFigure { 1, 1, 1, 700 }));
    EXPECT_EQ(figureOf(QStringLiteral("き")), (records::KeyFigure { 1, 0, 1, 500 }));
    // The wrong key itself is not charged.
    EXPECT_EQ(recorder.figures().figure(platform::CourseSet::Kana, keys.keyForVirtualKey(VkA)),
        records::KeyFigure {});
    EXPECT_TRUE(recorder.dirty());
}

TEST_F(WeakKeysFixture, RomajiSyllableChargesTheKeysOfItsSpelling)
{
    keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
    engine.selectCourseSet(platform::CourseSet::Romaji);
    keys.useRomajiInput();
    startSpeedCourse([this](romaji::QuestionStore &q) {
        // One line holds two kana spelt with four letters; the end marks sit at columns 2 and 4,
        // where each spelling ends.
        q.setLine(1, QStringLiteral("kasa"));
        q.setKanaNo(1, 1, romajiTable.kanaToKanaNo(QStringLiteral("か")));
        q.setKanaNo(1, 2, romajiTable.kanaToKanaNo(QStringLiteral("さ")));
        q.setKanaCount(1, 3);
        q.setKanaEndMark(1, 2, 150);
        q.setKanaEndMark(1, 4, 150);
        return QuestionOutcome { true };
    });

    pressAfter(0, 75); // k
    pressAfter(300, VkS); // wrong: "a" expected
    pressAfter(300, VkA); // a, 600 ms after k
    pressAfter(6000, VkS); // s after a pause: typed, not timed
    pressAfter(250, VkA); // a

    const records::KeyFigure &a = figureOf(QStringLiteral("a"));
    // Both strokes of "a" are added up: 300 + 300 = 600 ms with one miss, then 250 ms, giving 850
    // ms over two timed strokes. The 6000 ms pause before "s" counts the stroke but adds no time,
    // so one long break cannot spoil an average.
    EXPECT_EQ(a, (records::KeyFigure { 2, 1, 2, 850 }));
    EXPECT_EQ(figureOf(QStringLiteral("s")), (records::KeyFigure { 1, 0, 0, 0 }));
    EXPECT_EQ(figureOf(QStringLiteral("k")).strokes, 1u);
    // Only the romaji set gathered figures.
    EXPECT_TRUE(recorder.figures()
                    .figure(platform::CourseSet::Alphabet,
                        keys.findKey(QStringLiteral("a"), platform::CourseSet::Romaji).key)
                    .empty());
}

// Ranks by misses per stroke, then by average time: keys 10 and 11 tie at 10 %, and 5000 / 10 =
// 500 ms puts 11 ahead of 300 ms. Key 14 averages 450 ms but has no misses, so it is left out. The
// space bar would lead with 90 % if it were not excluded.
TEST(WeakestKeys, RankedByMissRateThenTimeWithoutSpaceOrFewStrokes)
{
    records::KeyFigures figures;
    const auto put = [&](int key, records::KeyFigure figure) {
        *figures.mutableFigure(platform::CourseSet::Alphabet, key) = figure;
    };
    put(10, { 10, 1, 10, 3000 }); // 10 %, 0.3 s
    put(11, { 10, 1, 10, 5000 }); // 10 %, 0.5 s: slower, so weaker
    put(12, { 4, 2, 0, 0 }); // 50 %
    put(13, { 0, 2, 0, 0 }); // missed, never typed: not ranked
    put(keyboard::SpaceKey, { 10, 9, 0, 0 }); // the space bar is never drilled
    put(14, { 20, 0, 20, 9000 }); // no misses
    EXPECT_EQ(
        weakestKeys(figures, platform::CourseSet::Alphabet), (std::vector<int> { 12, 11, 10 }));
    // The limit is applied after ranking, so the weakest two remain.
    EXPECT_EQ(
        weakestKeys(figures, platform::CourseSet::Alphabet, 2), (std::vector<int> { 12, 11 }));
    EXPECT_TRUE(weakestKeys(figures, platform::CourseSet::Kana).empty());
}

TEST(HeatMap, KeysWithFiguresAreColouredAndFoundUnderThePointer)
{
    keyboard::KeyboardModel keys;
    ASSERT_EQ(keyboard::readKeyLayoutFile(
                  keys, QString::fromUtf8(KEYROVA_LAYOUT_NOMAL), platform::CourseSet::Alphabet),
        keyboard::LayoutStatus::Ok);
    const int keyA = keys.findKey(QStringLiteral("a"), platform::CourseSet::Alphabet).key;
    const int keyJ = keys.findKey(QStringLiteral("j"), platform::CourseSet::Alphabet).key;
    records::KeyFigures figures;
    *figures.mutableFigure(platform::CourseSet::Alphabet, keyA) = { 10, 3, 0, 0 };
    *figures.mutableFigure(platform::CourseSet::Alphabet, keyJ) = { 10, 0, 0, 0 };

    const HeatMap map = buildHeatMap(figures, platform::CourseSet::Alphabet, keys);
    ASSERT_TRUE(map.anyFigures);
    // The pointer position is relative to the keyboard picture, so the picture's offset is taken
    // from the key's frame corner. The extra 100 in both directions moves the point off the edge
    // and into the box.
    const HeatKey *a = heatKeyAt(map,
        QPointF(keys.key(keyA).frames[1].left, keys.key(keyA).frames[1].top)
            - QPointF(keyboard::KeyboardPictureTwips) + QPointF(100, 100));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->key, keyA);
    EXPECT_EQ(a->colour, heatColour(0.3));
    EXPECT_EQ(heatKeyText(*a), QStringLiteral("A: ミス率 30.0% (3/10)"));
    int coloured = 0;
    for (const HeatKey &key : map.keys) {
        // A key without figures has a fully transparent colour, so the sum counts the keys that
        // have some. J is among them: ten strokes without a miss still get the colour for rate 0.
        coloured += key.colour.alpha() > 0;
        if (key.key == keyJ) {
            EXPECT_EQ(key.colour, heatColour(0));
        }
    }
    EXPECT_EQ(coloured, 2);
    EXPECT_GT(map.keys.size(), 40u); // every labelled key has a box
    // A point outside all boxes yields null, so callers must check before using the key.
    EXPECT_EQ(heatKeyAt(map, QPointF(-10, -10)), nullptr);
}

} // namespace
} // namespace keyrova::lesson::testing
