#pragma once
// The built-in question generators: shuffled key-position questions, random texts of an
// exact length, and syllable lists laid out as kana lines for the romaji courses.
//
// Random numbers come from a platform::RandomSource the caller owns: the program seeds it
// once from the clock, tests seed it with a fixed value. (Reseeding from a clock of
// centisecond resolution before every shuffle would repeat the same order many times in one
// random text.)
#include "lesson/lesson_engine.h"
#include "platform/basic.h"
#include "romaji/romaji_table.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace keyrova::courses {

// Base kana drawn for a voicing mark.
inline const QString DakutenBases = QStringLiteral("かきくけこしすせたちつてとはひふへほ");
inline const QString DakutenBasesHomeUpper = QStringLiteral("かきくけしすせたちてとは");
inline const QString HandakutenBases = QStringLiteral("はひふへほ");

constexpr int SyllablesPerLine = 15;

// Every character of questionChars once, in a random order by buckets; each "゛" or "゜"
// follows a base kana drawn for it.
QString shuffleQuestionCharacters(
    const QString &questionChars, bool homeUpperRowsOnly, platform::RandomSource &random);
// The same with the draws in [0, 1) taken from `next` (tests script them).
QString shuffleQuestionCharacters(
    const QString &questionChars, bool homeUpperRowsOnly, const std::function<double()> &next);

// One shuffle of questionChars becomes the question lines.
void makePositionQuestion(romaji::QuestionStore &question, const QString &questionChars,
    bool homeUpperRowsOnly, platform::RandomSource &random);

// Shuffles strung together and cut at exactly questionLength characters. An empty
// questionChars or a length of 0 or less gives an empty question.
void makeRandomQuestion(romaji::QuestionStore &question, const QString &questionChars,
    int questionLength, bool homeUpperRowsOnly, platform::RandomSource &random);

// The syllables of "/a/i/u/end/": the tokens before "end" (or before the end of the text
// when "end" is missing).
QStringList splitSyllableList(const QString &syllableList);

// Kana numbers of the syllables, 15 to a line, in list order or in a uniformly random
// order; then the romaji lines through buildRomajiLines (when given). Returns the line count
// handed to it. A syllable missing from the romaji table ends the layout there. The caller
// sets the window font ("ＭＳ ゴシック") afterwards.
int syllableListToQuestion(romaji::QuestionStore &question, const QString &syllableList,
    const romaji::RomajiTable &table, const lesson::RomajiLineBuilder &buildRomajiLines);
int syllableListToQuestionRandom(romaji::QuestionStore &question, const QString &syllableList,
    const romaji::RomajiTable &table, const lesson::RomajiLineBuilder &buildRomajiLines,
    platform::RandomSource &random);

// A uniformly random order of 0..n-1 drawn as the courses do: each item takes a random free
// position.
QList<int> randomPositions(int n, platform::RandomSource &random);

} // namespace keyrova::courses
