#pragma once
// The weak-key drill: a speed-up course generated from the member's weakest keys of the
// current course set, mixed with the home-row keys.
//
// Design notes:
// - Alphabet and kana: the characters of the weak keys (twice, so they come up more often)
//   and of the home row become QuestionChars; makeRandomQuestion shuffles them into a text
//   of WeakKeyDrillLength characters cut into lines as the other random courses are. A weak
//   "゛"/"゜" key brings its mark, which the shuffle puts behind a base kana.
// - Romaji: the single-kana syllables whose shown spelling uses a weak key, and those spelt
//   with home-row keys only, laid out 15 to a line in a random order.
// - The course has an identity of its own, WeakKeyCourseNo, in every course set: below the
//   practice files' 1000 and apart from every built-in course number.
#include "courses/course_starter.h"
#include "keyboard/key_table.h"
#include "lesson/lesson_engine.h"
#include "platform/basic.h"
#include "romaji/romaji_table.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace keyrova::courses {

constexpr int WeakKeyCourseNo = 90;
constexpr int WeakKeyDrillLength = 100;
inline const QString WeakKeyCourseName = QStringLiteral("苦手キー練習");
// Reopens the options menu at "苦手キー練習(&D)" after the drill (nine steps down through
// the visible items; the menu walk test keeps this true).
inline const QString WeakKeyDrillReturnKeys
    = QStringLiteral("%O{down}{down}{down}{down}{down}{down}{down}{down}{down}");
inline const QString WeakKeyCourseTitle = QStringLiteral("苦手キー練習    ");
// Shown when the member has no weak keys yet in the current set.
inline const QString NoWeakKeysText = QStringLiteral(
    "まだ苦手キーの記録がありません。\nほかのコースを練習すると、ミスの多いキーが記録されます。");

// The characters of the given keys as the row strings give them (the case the other random
// courses use); a key the rows leave out gives every character typed on it.
QString charactersOfKeys(const std::vector<int> &keyIndices, const keyboard::KeyboardModel &keys,
    platform::CourseSet courseSet);

// QuestionChars of the drill for the alphabet and kana sets.
QString weakKeyDrillCharacters(const std::vector<int> &weakKeys,
    const keyboard::KeyboardModel &keys, platform::CourseSet courseSet);

// The syllable list ("/ka/ki/end/") of the romaji drill.
QString weakKeyDrillSyllables(const std::vector<int> &weakKeys, const keyboard::KeyboardModel &keys,
    const romaji::RomajiTable &table);

// The drill of the course set as a generated course: what its question is made of (the
// characters and the length for alphabet and kana, the syllables for romaji). Nothing to make
// it of when there are no weak keys.
GeneratedCourse weakKeyDrill(const std::vector<int> &weakKeys, const keyboard::KeyboardModel &keys,
    const romaji::RomajiTable &table, platform::CourseSet courseSet);

// Fills the drill's question from its definition; false when it has nothing to make it of.
bool makeWeakKeyQuestion(romaji::QuestionStore &question, const lesson::CourseDefinition &drill,
    platform::CourseSet courseSet, const romaji::RomajiTable &table,
    const lesson::RomajiLineBuilder &buildRomajiLines, platform::RandomSource &random);

} // namespace keyrova::courses
