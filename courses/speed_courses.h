#pragma once
// The built-in speed-up courses of the alphabet and kana sets: a fixed text, a counted random
// text or a text file, with each item's values.
#include "lesson/lesson_state.h"

#include <QString>
#include <optional>
#include <vector>

namespace keyrova::courses {

enum class SpeedFamily { FixedText = 5, RandomText = 6, TextFile = 8 };
enum class TextReader { Alphabet, Kana, Romaji };
enum class Trial { None, OneMinute, TenMinutes };
// Random texts draw from a fixed string or from the rows of the current key fill.
enum class RandomPool { Fixed, HomeUpperLower, HomeUpperLowerNumber };

struct SpeedCourse {
    const char *item; // the menu item's object name
    const char *parent; // its menu
    QString caption;
    QString title; // CourseTitle
    SpeedFamily family;
    QString source; // the text file's name or the fixed characters
    RandomPool pool = RandomPool::Fixed;
    int questionLength = 0; // random texts
    QString dataFile; // CourseDataFile
    int courseNo = 0; // CourseNo = RecordCourseId
    std::optional<lesson::CourseMode> mode; // CourseMode to set; none keeps the menu's SpeedUp
    Trial trial = Trial::None;
    bool clearOnFail = false; // text files: the menu reset before the keys on a failed load
    QString returnKeys; // MenuReturnKeys
    TextReader reader = TextReader::Alphabet;
};

// Submenus of the speed-up menus and their captions, in menu order.
struct SpeedSubmenu {
    const char *name;
    const char *parent;
    QString caption;
};

const std::vector<SpeedSubmenu> &speedSubmenus();
// Every course item, in menu order (submenu items after their submenu's entry point).
const std::vector<SpeedCourse> &speedCourses();
const SpeedCourse *findSpeedCourse(const QString &item);

// The fixed alphabet text of the fixed-text courses.
inline const QString FixedAbcLine = QStringLiteral("abcdefghijklmnopqrstuvwxyz,.");

} // namespace keyrova::courses
