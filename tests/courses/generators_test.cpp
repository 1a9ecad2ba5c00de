/*
 * Checks how practice questions are generated from character pools and syllable lists. Shuffles
 * are mostly tested by their properties, such as how often a character occurs, with seeded random
 * sources that make a run repeatable; scripted draws pin down exact orders where the bucket rule
 * matters. The question tests then look at the text and lines that a generator leaves in a
 * QuestionStore. For syllable lists a fixture replaces the line builder with a recorder, so the
 * layout of kana numbers is tested without building the lines.
 */
#include "courses/generators.h"

#include <QHash>
#include <gtest/gtest.h>

namespace keyrova::courses {
namespace {

const QString Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// The kana random course: 47 kana and the two marks.
const QString KanaPool
    = QStringLiteral("ぬふあうえおやゆよわほへたていすかんなにらせちとしはきくまのりれけむつ"
                     "さそひこみもねるめろー゛゜");

// Two texts with equal counts hold the same characters equally often, whatever their order. A
// character not seen before starts at 0.
QHash<QChar, int> counts(const QString &text)
{
    QHash<QChar, int> n;
    for (QChar c : text)
        ++n[c];
    return n;
}

bool isMark(QChar c)
{
    return c == QChar(0x309B) || c == QChar(0x309C);
}

TEST(Shuffle, EveryCharacterOnceAndEachMarkAfterABase)
{
    platform::RandomSource random(7);
    for (int round = 0; round < 50; ++round) {
        const QString text = shuffleQuestionCharacters(KanaPool, false, random);
        // Each of the two marks brings along one extra base character, hence + 2.
        ASSERT_EQ(text.size(), KanaPool.size() + 2);
        QString withoutBases;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character right before a mark is the base drawn for it. It is checked and skipped,
            // so that what remains must match the pool exactly.
            if (i + 1 < text.size() && isMark(text.at(i + 1))) {
                const QString bases
                    = text.at(i + 1) == QChar(0x309B) ? DakutenBases : HandakutenBases;
                EXPECT_TRUE(bases.contains(text.at(i))) << text.toStdString();
                continue;
            }
            EXPECT_FALSE(i == 0 && isMark(text.at(i)));
            withoutBases += text.at(i);
        }
        EXPECT_EQ(counts(withoutBases), counts(KanaPool));
    }
}

TEST(Shuffle, HomeAndUpperRowsDrawTheirOwnBases)
{
    platform::RandomSource random(3);
    for (int round = 0; round < 100; ++round) {
        const QString text = shuffleQuestionCharacters(QStringLiteral("゛゜"), true, random);
        // Two marks and one drawn base for each make 4 characters.
        ASSERT_EQ(text.size(), 4);
        const qsizetype d = text.indexOf(QChar(0x309B));
        const qsizetype h = text.indexOf(QChar(0x309C));
        EXPECT_TRUE(DakutenBasesHomeUpper.contains(text.at(d - 1)));
        EXPECT_EQ(text.at(h - 1), QChar(u'は'));
    }
}

TEST(Shuffle, SingleCharacterAndEmptyPool)
{
    platform::RandomSource random(1);
    EXPECT_EQ(shuffleQuestionCharacters(QStringLiteral("a"), false, random), QStringLiteral("a"));
    EXPECT_TRUE(shuffleQuestionCharacters(QString(), false, random).isEmpty());
    // Longer than the 70 buckets: still every character once.
    const QString many = QString(Alphabet + Alphabet.toLower() + Alphabet).left(78);
    // The capitals occur twice in this pool, so the comparison also shows that duplicates are
    // neither lost nor merged.
    EXPECT_EQ(counts(shuffleQuestionCharacters(many, false, random)), counts(many));
}

// Characters go to bucket Int(Rnd * n); a zero draw goes to bucket 51. Bases are drawn
// right after their mark's bucket draw.
TEST(Shuffle, BucketsByScriptedDraws)
{
    // Hands out the given draws in order. at() throws when the list runs out, so a shuffle that
    // draws too often fails the test.
    const auto scripted = [](std::vector<double> draws) {
        return [draws, i = std::size_t(0)]() mutable { return draws.at(i++); };
    };
    // a: 0 -> bucket 51; b: Int(1.5) = 1; c: 0 -> bucket 51, after a.
    EXPECT_EQ(shuffleQuestionCharacters(QStringLiteral("abc"), false, scripted({ 0.0, 0.5, 0.1 })),
        QStringLiteral("bac"));
    // With 60 characters a draw of 51 shares bucket 51 with the zero draws, in pool order.
    QString pool;
    std::vector<double> draws;
    for (int i = 0; i < 60; ++i) {
        pool += QChar(u'A' + i);
        // The added half keeps each product away from a whole number, so rounding cannot shift a
        // bucket: character i lands in bucket i, except the first two, which go to 51.
        draws.push_back(i == 0 ? 0.0 : i == 1 ? 51.5 / 60 : (i + 0.5) / 60);
    }
    const QString text = shuffleQuestionCharacters(pool, false, scripted(draws));
    // Buckets 2 to 50 hold one character each and fill positions 0 to 48. Bucket 51 follows at 49
    // with A, B and character 51.
    EXPECT_EQ(text.mid(49, 3), QStringLiteral("AB") + QChar(u'A' + 51));
    // ゛ in bucket 1 takes the base drawn next: Int(0.99 * 18) + 1 = 18th, ほ.
    EXPECT_EQ(shuffleQuestionCharacters(QStringLiteral("゛x"), false, scripted({ 0.6, 0.99, 0.0 })),
        QStringLiteral("ほ゛x"));
}

TEST(RandomQuestion, ExactLengthFromWholePermutations)
{
    romaji::QuestionStore question;
    platform::RandomSource random(5);
    makeRandomQuestion(question, Alphabet, 28, false, random);
    const QString text = question.QuestionText;
    ASSERT_EQ(text.size(), 28);
    // 28 is one full shuffle of 26 and two characters of the next, so just the first 26 can be
    // checked for completeness.
    EXPECT_EQ(counts(text.left(26)), counts(Alphabet));
    EXPECT_EQ(question.LineCount, 1);
    EXPECT_EQ(question.line(1), text);
}

TEST(RandomQuestion, KanaTextOf58IsCutIntoThreeLines)
{
    platform::RandomSource random(9);
    for (int round = 0; round < 20; ++round) {
        romaji::QuestionStore question;
        makeRandomQuestion(question, KanaPool, 58, false, random);
        ASSERT_EQ(question.QuestionText.size(), 58);
        EXPECT_EQ(question.LineCount, 3);
        EXPECT_EQ(question.lineLength(1), 28);
        EXPECT_GE(question.lineLength(2), 27);
        EXPECT_GE(question.lineLength(3), 1);
        for (int line = 1; line <= 3; ++line)
            EXPECT_FALSE(isMark(question.line(line).at(0)));
    }
}

TEST(RandomQuestion, ThousandCharactersAndEmptyPools)
{
    romaji::QuestionStore question;
    platform::RandomSource random(2);
    makeRandomQuestion(question, Alphabet, 1000, false, random);
    EXPECT_EQ(question.QuestionTotalChars, 1000);
    // 35 lines of 28 hold 980 characters; the remaining 20 need a 36th.
    EXPECT_EQ(question.LineCount, 36);
    makeRandomQuestion(question, QString(), 1000, false, random); // no endless loop
    EXPECT_TRUE(question.line(1).isEmpty());
}

TEST(PositionQuestion, OneShuffleCutIntoLines)
{
    romaji::QuestionStore question;
    platform::RandomSource random(4);
    const QString chars = QStringLiteral("ASDFJKL;");
    makePositionQuestion(question, chars, false, random);
    // Unlike the random question, the pool is used once and not repeated up to a length.
    EXPECT_EQ(counts(question.line(1)), counts(chars));
}

TEST(SyllableList, Split)
{
    EXPECT_EQ(splitSyllableList(QStringLiteral("/a/i/u/e/o/end/")),
        QStringList({ "a", "i", "u", "e", "o" }));
    EXPECT_EQ(splitSyllableList(QStringLiteral("/ka/ki/end/ku/")), QStringList({ "ka", "ki" }));
    // An item counts once a slash closes it, so the unfinished ki is dropped.
    EXPECT_EQ(splitSyllableList(QStringLiteral("/ka/ki")), QStringList({ "ka" }));
    EXPECT_TRUE(splitSyllableList(QString()).isEmpty());
}

class Syllables : public ::testing::Test {
protected:
    romaji::RomajiTable table;
    romaji::QuestionStore question;
    // -1 shows that the builder has not been called.
    int builtLines = -1;
    lesson::RomajiLineBuilder builder
        = [this](romaji::QuestionStore &, int lines) { builtLines = lines; };
};

TEST_F(Syllables, FifteenToALine)
{
    QString list;
    const QStringList thirty = { "a", "i", "u", "e", "o", "ka", "ki", "ku", "ke", "ko", "sa", "si",
        "su", "se", "so", "ta", "ti", "tu", "te", "to", "na", "ni", "nu", "ne", "no", "ha", "hi",
        "hu", "he", "ho" };
    for (const QString &s : thirty)
        list += QLatin1Char('/') + s;
    list += QStringLiteral("/end/");
    EXPECT_EQ(syllableListToQuestion(question, list, table, builder), 3);
    EXPECT_EQ(builtLines, 3); // a full last line passes one more, empty line
    // The count is one more than the syllables placed, here 15 + 1. The empty third line stays at
    // 0.
    EXPECT_EQ(question.kanaCount(1), 16);
    EXPECT_EQ(question.kanaCount(2), 16);
    EXPECT_EQ(question.kanaCount(3), 0);
    EXPECT_EQ(question.kanaNo(1, 6), table.romajiToKanaNo(QStringLiteral("ka")));
    EXPECT_EQ(question.kanaNo(2, 15), table.romajiToKanaNo(QStringLiteral("ho")));
}

TEST_F(Syllables, UnknownSyllableEndsTheLayout)
{
    syllableListToQuestion(question, QStringLiteral("/a/qqq/i/end/"), table, builder);
    // a is at position 1 and the unknown syllable leaves 0 at position 2; the i after it is not
    // laid out.
    EXPECT_EQ(question.kanaCount(1), 2);
    EXPECT_EQ(question.kanaNo(1, 2), 0);
    EXPECT_EQ(builtLines, 1);
}

TEST_F(Syllables, RandomOrderIsUniformOverAllOrders)
{
    platform::RandomSource random(2024);
    const QString list = QStringLiteral("/a/i/u/e/o/end/");
    QHash<QString, int> seen;
    constexpr int Draws = 24000; // 200 expected per order
    for (int i = 0; i < Draws; ++i) {
        syllableListToQuestionRandom(question, list, table, builder, random);
        QString order;
        for (int p = 1; p <= 5; ++p)
            order += QString::number(question.kanaNo(1, p)) + QLatin1Char(',');
        ++seen[order];
    }
    // Has to hold before the sum below, which runs over the orders seen and would miss one that
    // never came up. 5! = 120.
    ASSERT_EQ(seen.size(), 120);
    const double expected = Draws / 120.0;
    double chiSquare = 0;
    for (int n : seen)
        chiSquare += (n - expected) * (n - expected) / expected;
    // 119 degrees of freedom: 0.1% upper tail at about 173.
    EXPECT_LT(chiSquare, 173.0);
}

TEST(RandomPositions, APermutation)
{
    platform::RandomSource random(8);
    QList<int> p = randomPositions(30, random);
    // Sorted, a permutation of 30 must read 0 to 29 with no gap or repeat; positions count from 0.
    std::sort(p.begin(), p.end());
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(p[i], i);
    EXPECT_TRUE(randomPositions(0, random).isEmpty());
}

} // namespace
} // namespace keyrova::courses
