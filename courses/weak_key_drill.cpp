/*
 * Turns a list of weak keys into practice material and then into a question. weakKeyDrill() makes
 * the definition, filling either the syllable list (romaji) or the characters and length (alphabet
 * and kana); makeWeakKeyQuestion() later reads the same fields from a course definition to fill
 * the question. Emptiness is the signal throughout: no usable weak key leaves the field empty, and
 * the question is then refused.
 */
#include "courses/weak_key_drill.h"

#include "courses/generators.h"

#include <algorithm>

namespace keyrova::courses {

namespace {

constexpr int DrillSyllableRepeats = 3; // each weak syllable, so they outnumber the others

// A key number of 0 or less counts as "not on the keyboard", so such a character never matches,
// even if the list holds that number.
bool onKeys(const QString &character, const std::vector<int> &keyIndices,
    const keyboard::KeyboardModel &keys, platform::CourseSet courseSet)
{
    const int key = keys.findKey(character, courseSet).key;
    return key > 0 && std::find(keyIndices.begin(), keyIndices.end(), key) != keyIndices.end();
}

} // namespace

QString charactersOfKeys(const std::vector<int> &keyIndices, const keyboard::KeyboardModel &keys,
    platform::CourseSet courseSet)
{
    // The characters the row strings give the keys (the case the other random courses use);
    // a key the rows leave out gives every character typed on it.
    const QString rows
        = keys.homeRowChars + keys.upperRowChars + keys.lowerRowChars + keys.numberRowChars;
    QString characters;
    for (const int key : keyIndices) {
        QString ofKey;
        // The row strings are tried first, and keyChars only when they gave this key nothing.
        // Blanks are skipped, and a character listed twice is taken once.
        for (const QString &pool : { rows, keys.keyChars }) {
            for (const QChar c : pool) {
                const QString character(c);
                if (!character.trimmed().isEmpty() && !ofKey.contains(character)
                    && onKeys(character, { key }, keys, courseSet))
                    ofKey += character;
            }
            if (!ofKey.isEmpty())
                break;
        }
        for (const QChar c : ofKey) {
            // Keys can share a character; keeping it once stops it from gaining extra weight in
            // the drill.
            if (!characters.contains(c))
                characters += c;
        }
    }
    return characters;
}

QString weakKeyDrillCharacters(const std::vector<int> &weakKeys,
    const keyboard::KeyboardModel &keys, platform::CourseSet courseSet)
{
    const QString weak = charactersOfKeys(weakKeys, keys, courseSet);
    if (weak.isEmpty())
        return {};
    // Repetition is the weighting: weak "a" with home row "asdf" gives "aaasdf", so a weak key on
    // the home row counts three times.
    return weak + weak + keys.homeRowChars.trimmed();
}

QString weakKeyDrillSyllables(const std::vector<int> &weakKeys, const keyboard::KeyboardModel &keys,
    const romaji::RomajiTable &table)
{
    const platform::CourseSet set = platform::CourseSet::Romaji;
    const QString home = keys.homeRowChars;
    QStringList weakSyllables;
    QStringList homeSyllables;
    for (int kanaNo = romaji::kana_no::FirstRow; kanaNo <= romaji::kana_no::LastSingleKana;
         ++kanaNo) {
        const QString spelling = table.shownSpelling(kanaNo).trimmed().toLower();
        // A "/" inside a spelling would split the list, as it is the separator.
        if (spelling.isEmpty() || spelling.contains(u'/'))
            continue;
        bool usesWeakKey = false;
        bool homeOnly = true;
        for (const QChar letter : spelling) {
            usesWeakKey = usesWeakKey || onKeys(QString(letter), weakKeys, keys, set);
            homeOnly = homeOnly && home.contains(letter, Qt::CaseInsensitive);
        }
        // A syllable goes into one group at most; weak wins over home-only, and one needing other
        // keys is dropped.
        if (usesWeakKey)
            weakSyllables << spelling;
        else if (homeOnly)
            homeSyllables << spelling;
    }
    if (weakSyllables.isEmpty())
        return {};
    QStringList all;
    for (int i = 0; i < DrillSyllableRepeats; ++i)
        all << weakSyllables;
    all << homeSyllables;
    // With weak "ka" and home "a" this gives "/ka/ka/ka/a/end/".
    return u'/' + all.join(u'/') + QStringLiteral("/end/");
}

GeneratedCourse weakKeyDrill(const std::vector<int> &weakKeys, const keyboard::KeyboardModel &keys,
    const romaji::RomajiTable &table, platform::CourseSet courseSet)
{
    GeneratedCourse drill { WeakKeyCourseTitle, WeakKeyCourseNo, WeakKeyDrillReturnKeys };
    if (courseSet == platform::CourseSet::Romaji) {
        drill.syllables = weakKeyDrillSyllables(weakKeys, keys, table);
        return drill;
    }
    drill.questionChars = weakKeyDrillCharacters(weakKeys, keys, courseSet);
    if (!drill.questionChars.isEmpty())
        drill.questionLength = WeakKeyDrillLength;
    return drill;
}

// The checks come before any filling, so on false the question is left as it was.
bool makeWeakKeyQuestion(romaji::QuestionStore &question, const lesson::CourseDefinition &drill,
    platform::CourseSet courseSet, const romaji::RomajiTable &table,
    const lesson::RomajiLineBuilder &buildRomajiLines, platform::RandomSource &random)
{
    if (courseSet == platform::CourseSet::Romaji) {
        if (drill.syllables.isEmpty())
            return false;
        syllableListToQuestionRandom(question, drill.syllables, table, buildRomajiLines, random);
        return true;
    }
    if (drill.questionChars.isEmpty())
        return false;
    makeRandomQuestion(
        question, drill.questionChars, drill.questionLength, drill.homeUpperRowsOnly, random);
    return true;
}

} // namespace keyrova::courses
