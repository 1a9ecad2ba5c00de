/*
 * Fills a QuestionStore in one of two ways. The character generators drop characters into randomly
 * drawn buckets, read the buckets in order and let the store cut and count the text. The syllable
 * generators split a slash-separated list, put it in list or random order, turn it into kana
 * numbers and lay these out in lines before the optional callback builds the romaji lines.
 */
#include "courses/generators.h"

#include <algorithm>

namespace keyrova::courses {

namespace {

constexpr int BucketCount = 70;
constexpr int ZeroDrawBucket = 51;
// SyllableKanaNo holds elements 0..10000 and a 0 must follow the last syllable.
constexpr int MaxSyllables = romaji::SyllableKanaList::Size - 2;

// Picks one character of a non-empty list: with the five handakuten bases a draw of 0.5 gives
// index 2, "ふ". The cap at k - 1 covers a draw of 1.
QString drawFrom(const QString &list, const std::function<double()> &next)
{
    const auto k = list.size();
    const qsizetype index = std::min<qsizetype>(qsizetype(next() * double(k)), k - 1);
    return list.mid(index, 1);
}

void layOutSyllables(romaji::QuestionStore &q, const QStringList &ordered,
    const romaji::RomajiTable &table, int &lastLine)
{
    romaji::SyllableKanaList kanaNos;
    kanaNos.clearSyllableKanaNo();
    const int n = std::min<int>(int(ordered.size()), MaxSyllables);
    for (int p = 1; p <= n; ++p)
        kanaNos[p] = table.romajiToKanaNo(ordered[p - 1]);

    constexpr int MaxLine = romaji::QuestionStore::LastLine - 1; // an empty line must follow
    int line = 1;
    int pos = 1;
    for (int j = 1; j <= n && kanaNos[j] != 0 && line <= MaxLine; ++j) {
        q.setKanaNo(line, pos, kanaNos[j]);
        ++pos;
        q.setKanaCount(line, std::int16_t(pos));
        if (pos == SyllablesPerLine + 1) {
            q.setKanaCount(line, std::int16_t(SyllablesPerLine + 1));
            ++line;
            pos = 1;
        }
    }
    if (pos == 1)
        q.setKanaCount(line, 0);
    lastLine = line;
}

int finishSyllables(romaji::QuestionStore &question, const QStringList &ordered,
    const romaji::RomajiTable &table, const lesson::RomajiLineBuilder &buildRomajiLines)
{
    int line = 1;
    layOutSyllables(question, ordered, table, line);
    if (buildRomajiLines)
        buildRomajiLines(question, line);
    return line;
}

} // namespace

QString shuffleQuestionCharacters(
    const QString &questionChars, bool homeUpperRowsOnly, platform::RandomSource &random)
{
    return shuffleQuestionCharacters(
        questionChars, homeUpperRowsOnly, [&random] { return random.next(); });
}

QString shuffleQuestionCharacters(
    const QString &questionChars, bool homeUpperRowsOnly, const std::function<double()> &next)
{
    const int n = int(questionChars.size());
    // More characters than buckets (longer than any course uses) still fit: each draw
    // lies in 0..n-1.
    std::vector<QString> buckets(std::size_t(std::max(BucketCount, n) + 1));
    for (int i = 1; i <= n; ++i) {
        // With 10 characters a draw of 0.37 gives bucket 3. A draw of 0.05 gives 0, which moves to
        // bucket 51 because the reading below starts at bucket 1; up to 51 characters, such a
        // character therefore comes last.
        int b = std::min(int(platform::basicInt(next() * n)), n - 1);
        if (b == 0)
            b = ZeroDrawBucket;
        const QString c = questionChars.mid(i - 1, 1);
        QString &bucket = buckets[std::size_t(b)];
        // A mark and its base go into the same bucket together, so the shuffle can't part them.
        // The base takes a second draw after the bucket draw, except for "゜" with
        // homeUpperRowsOnly; a scripted `next` must supply its values in that order.
        if (c == QStringLiteral("゛")) {
            bucket += drawFrom(homeUpperRowsOnly ? DakutenBasesHomeUpper : DakutenBases, next);
            bucket += c;
        } else if (c == QStringLiteral("゜")) {
            bucket += homeUpperRowsOnly ? QStringLiteral("は") : drawFrom(HandakutenBases, next);
            bucket += c;
        } else {
            bucket += c;
        }
    }
    // Characters that share a bucket keep their input order.
    QString text;
    for (std::size_t b = 1; b < buckets.size(); ++b)
        text += buckets[b];
    return text;
}

void makePositionQuestion(romaji::QuestionStore &question, const QString &questionChars,
    bool homeUpperRowsOnly, platform::RandomSource &random)
{
    question.QuestionText = shuffleQuestionCharacters(questionChars, homeUpperRowsOnly, random);
    question.cutQuestionIntoLines();
    question.countQuestionChars();
}

void makeRandomQuestion(romaji::QuestionStore &question, const QString &questionChars,
    int questionLength, bool homeUpperRowsOnly, platform::RandomSource &random)
{
    QString buffer;
    // Without this test an empty questionChars would add nothing on each pass and the loop would
    // not end. With 12 plain characters and a length of 30 the buffer grows to 12, 24, 36 and is
    // cut to 30.
    if (!questionChars.isEmpty() && questionLength > 0) {
        while (buffer.size() < questionLength + 1)
            buffer += shuffleQuestionCharacters(questionChars, homeUpperRowsOnly, random);
    }
    question.QuestionText = buffer.left(std::max(questionLength, 0));
    question.cutQuestionIntoLines();
    question.countQuestionChars();
}

// Each slash closes one token and opens the next, so text before the first slash or after the last
// is ignored, and "//" yields an empty token.
QStringList splitSyllableList(const QString &syllableList)
{
    QStringList tokens;
    qsizetype start = syllableList.indexOf(QLatin1Char('/'));
    while (start >= 0) {
        const qsizetype end = syllableList.indexOf(QLatin1Char('/'), start + 1);
        if (end < 0)
            break;
        const QString token = syllableList.mid(start + 1, end - start - 1);
        if (token == QStringLiteral("end"))
            break;
        tokens.append(token);
        start = end;
    }
    return tokens;
}

QList<int> randomPositions(int n, platform::RandomSource &random)
{
    QList<int> positionOf(n, -1);
    std::vector<bool> taken(std::size_t(std::max(n, 0)), false);
    // Draws again until a free position turns up, which gives each free position the same chance.
    // The last item has one place left and needs about n draws on average.
    for (int i = 0; i < n; ++i) {
        int p;
        do {
            p = std::min(int(platform::basicInt(n * random.next())), n - 1);
        } while (taken[std::size_t(p)]);
        taken[std::size_t(p)] = true;
        positionOf[i] = p;
    }
    return positionOf;
}

int syllableListToQuestion(romaji::QuestionStore &question, const QString &syllableList,
    const romaji::RomajiTable &table, const lesson::RomajiLineBuilder &buildRomajiLines)
{
    return finishSyllables(question, splitSyllableList(syllableList), table, buildRomajiLines);
}

int syllableListToQuestionRandom(romaji::QuestionStore &question, const QString &syllableList,
    const romaji::RomajiTable &table, const lesson::RomajiLineBuilder &buildRomajiLines,
    platform::RandomSource &random)
{
    const QStringList tokens = splitSyllableList(syllableList);
    const QList<int> positions = randomPositions(int(tokens.size()), random);
    QStringList ordered(tokens.size());
    for (int i = 0; i < tokens.size(); ++i)
        ordered[positions[i]] = tokens[i];
    return finishSyllables(question, ordered, table, buildRomajiLines);
}

} // namespace keyrova::courses
