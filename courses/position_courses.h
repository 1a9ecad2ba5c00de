#pragma once
// The built-in position-learning courses of the alphabet and kana sets: each menu item's
// title, the characters its question is shuffled from, and the key path that reopens it.
#include <QString>
#include <vector>

namespace keyrova::courses {

struct PositionCourse {
    const char *item; // the menu item's object name
    QString title; // CourseTitle
    QString chars; // QuestionChars; empty: built from the row strings
    QString returnKeys; // MenuReturnKeys
    bool homeUpperRowsOnly = false;
};

// The key-position courses of both sets, in menu order.
const std::vector<PositionCourse> &positionCourses();
const PositionCourse *findPositionCourse(const QString &item);

// The course of the alphabet letters in order.
inline const QString AbcItem = QStringLiteral("mnuAbcKeys");
inline const QString AbcTitle = QStringLiteral("Key Postion   ABC..    ");
inline const QString AbcLine = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
inline const QString AbcReturnKeys = QStringLiteral("%P{down}{down}{down}{down}");

// The kana course of all keys draws from the four rows (home, upper, number, lower).
inline const QString AllKanaKeysItem = QStringLiteral("mnuKanaPositonLearnAllkeys");

} // namespace keyrova::courses
