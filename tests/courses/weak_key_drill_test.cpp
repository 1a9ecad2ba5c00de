// The weak-key drill's question: only the weak keys and the home row, cut like the other
// random courses; its identity and name.
#include "courses/course_names.h"
#include "courses/generators.h"
#include "courses/speed_courses.h"
#include "courses/weak_key_drill.h"

#include <gtest/gtest.h>

namespace keyrova::courses {
namespace {

// Holds the key model, the syllable table and the question that a drill is made from. A test fills
// the key table for its course set first, then looks up the weak keys, calls makeDrill and reads
// the result from question. GoogleTest builds a new fixture for each test, so no filled table
// carries over.
class WeakKeyDrill : public ::testing::Test {
protected:
    // Turns characters into key numbers, in the order given. The lookup uses the table filled in
    // keys, so that must be done before.
    std::vector<int> keysOf(const QString &characters, platform::CourseSet courseSet) const
    {
        std::vector<int> found;
        for (const QChar c : characters)
            found.push_back(keys.findKey(QString(c), courseSet).key);
        return found;
    }

    // Every line full (28 characters) but the last, as makeRandomQuestion cuts them.
    void expectRandomCourseLines()
    {
        const romaji::QuestionStore &q = question;
        EXPECT_EQ(q.QuestionText.size(), WeakKeyDrillLength);
        int total = 0;
        // Lines count from 1, and the first empty one ends the question.
        for (int line = 1; !q.line(line).isEmpty(); ++line) {
            // Only a line with another after it has to be full, and even that may be one character
            // short: 27 or 28. The last line has just the upper limit.
            if (!q.line(line + 1).isEmpty()) {
                EXPECT_GE(q.line(line).size(), romaji::QuestionStore::LineWidth - 1) << line;
            }
            EXPECT_LE(q.line(line).size(), romaji::QuestionStore::LineWidth);
            total += int(q.line(line).size());
        }
        EXPECT_GE(total, WeakKeyDrillLength - 4); // only marks at line starts dropped
    }

    // Starts unfilled; the tests choose the layout.
    keyboard::KeyboardModel keys;
    romaji::RomajiTable table;
    // The drill of a course set, its definition and the question made of it.
    bool makeDrill(const std::vector<int> &weak, platform::CourseSet courseSet)
    {
        // Works in two steps: the weak keys give the characters or syllables to draw from, then
        // the question is made from them. The result is false when there is nothing to ask.
        const GeneratedCourse drill = weakKeyDrill(weak, keys, table, courseSet);
        EXPECT_EQ(drill.title, WeakKeyCourseTitle);
        EXPECT_EQ(drill.courseNo, WeakKeyCourseNo);
        // Only these three values are carried over; the rest of the definition keeps its defaults.
        lesson::CourseDefinition course;
        course.questionChars = drill.questionChars;
        course.questionLength = drill.questionLength;
        course.syllables = drill.syllables;
        return makeWeakKeyQuestion(question, course, courseSet, table, builder, random);
    }

    romaji::QuestionStore question;
    // The same start value for each test, so a failure can be repeated.
    platform::RandomSource random { 11 };
    // Does nothing, as the checks here need only the question's text, lines and kana count.
    lesson::RomajiLineBuilder builder = [](romaji::QuestionStore &, int) {};
};

TEST_F(WeakKeyDrill, AlphabetQuestionUsesOnlyWeakAndHomeRowKeys)
{
    keys.fillAlphabetKeyTable(platform::CourseSet::Alphabet);
    const std::vector<int> weak = keysOf(QStringLiteral("qp"), platform::CourseSet::Alphabet);
    ASSERT_TRUE(makeDrill(weak, platform::CourseSet::Alphabet));
    // Takes in all characters of the weak keys, so the capitals on those keys are allowed too.
    const QString allowed
        = charactersOfKeys(weak, keys, platform::CourseSet::Alphabet) + keys.homeRowChars;
    bool sawQ = false, sawP = false;
    for (const QChar c : question.QuestionText) {
        EXPECT_TRUE(allowed.contains(c)) << QString(c).toStdString();
        sawQ = sawQ || c == u'q' || c == u'Q';
        sawP = sawP || c == u'p' || c == u'P';
    }
    // A question of home row letters alone would pass the loop above, so both weak keys must have
    // turned up.
    EXPECT_TRUE(sawQ && sawP);
    expectRandomCourseLines();
}

TEST_F(WeakKeyDrill, KanaVoicedMarkComesAfterABaseKana)
{
    keys.fillKanaKeyTable(2);
    const std::vector<int> weak = keysOf(QStringLiteral("゛の"), platform::CourseSet::Kana);
    ASSERT_TRUE(makeDrill(weak, platform::CourseSet::Kana));
    const QString text = question.QuestionText;
    const QString allowed
        = charactersOfKeys(weak, keys, platform::CourseSet::Kana) + keys.homeRowChars;
    int marks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A kana that is neither weak nor on the home row is accepted only right before the mark,
        // and only if it is in one of the two lists of bases. The length is tested first, since
        // the last character has none after it.
        const bool baseOfMark = i + 1 < text.size() && text.at(i + 1) == u'゛'
            && (DakutenBases + DakutenBasesHomeUpper).contains(c);
        EXPECT_TRUE(allowed.contains(c) || baseOfMark) << i << " " << QString(c).toStdString();
        marks += c == u'゛';
    }
    // Without a single mark the loop would have shown nothing about its place.
    EXPECT_GT(marks, 0);
    expectRandomCourseLines();
}

TEST_F(WeakKeyDrill, RomajiSyllablesUseAWeakKeyOrTheHomeRowOnly)
{
    keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
    keys.useRomajiInput();
    const std::vector<int> weak = keysOf(QStringLiteral("y"), platform::CourseSet::Romaji);
    const QString list = weakKeyDrillSyllables(weak, keys, table);
    const QStringList syllables = splitSyllableList(list);
    // An empty list would pass the loop below unnoticed.
    ASSERT_FALSE(syllables.isEmpty());
    EXPECT_TRUE(syllables.contains(QStringLiteral("ya")));
    EXPECT_FALSE(syllables.contains(QStringLiteral("ki"))); // neither weak nor home row
    for (const QString &syllable : syllables) {
        // Starts true and falls at the first letter off the home row. Such a syllable must then
        // contain the weak y, as "ya" does.
        bool homeOnly = true;
        for (const QChar c : syllable)
            homeOnly = homeOnly && keys.homeRowChars.contains(c, Qt::CaseInsensitive);
        EXPECT_TRUE(syllable.contains(u'y') || homeOnly) << syllable.toStdString();
    }
    ASSERT_TRUE(makeDrill(weak, platform::CourseSet::Romaji));
    EXPECT_EQ(question.kanaCount(1), SyllablesPerLine + 1); // 15 to a line
}

TEST_F(WeakKeyDrill, NoWeakKeysNoQuestion)
{
    keys.fillAlphabetKeyTable(platform::CourseSet::Alphabet);
    // Both the letters and the syllables refuse an empty list of weak keys. makeDrill still checks
    // the title and number, so the drill itself keeps its identity; only the question fails.
    EXPECT_FALSE(makeDrill({}, platform::CourseSet::Alphabet));
    EXPECT_FALSE(makeDrill({}, platform::CourseSet::Romaji));
}

TEST(WeakKeyCourse, OwnIdentityAndName)
{
    for (int set = 0; set <= 2; ++set)
        EXPECT_EQ(courseShortName(set, WeakKeyCourseNo), WeakKeyCourseName);
    EXPECT_LT(WeakKeyCourseNo, 999); // below the practice files' 1000
    // A course is named by its number, so a speed course with the same one could not be told from
    // the drill.
    for (const SpeedCourse &course : speedCourses())
        EXPECT_NE(course.courseNo, WeakKeyCourseNo) << course.item;
}

} // namespace
} // namespace keyrova::courses
