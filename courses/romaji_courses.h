#pragma once
// The built-in romaji courses: the position courses of "濁音等(&P&ﾏ)" (text files), the
// twenty introduction courses the introductory menu starts (syllable lists and texts), and
// the syllable speed-up courses of "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)". The text speed-up courses of the
// romaji set are in speed_courses.h with the other text courses.
#include <QString>
#include <vector>

namespace keyrova::courses {

struct RomajiCourse {
    const char *item; // menu item or handler name
    const char *parent; // its menu; nullptr for the introduction courses (no menu item)
    QString caption;
    QString title; // CourseTitle
    QString syllables; // a syllable list ("/a/i/end/"); empty: a text file
    bool randomOrder = false;
    QString textFile; // a text-file course
    QString returnKeys; // MenuReturnKeys ("" for introduction buttons 17..19)
    // Speed-up syllable courses: the history key and number; 0 for position ones.
    QString dataFile;
    int courseNo = 0;
    // The introduction's example texts clear the question before loading and read the
    // whole file; those of buttons 17..19 only stop when the file cannot be read.
    bool clearsFirst = false;
    bool sendsKeysOnFail = true;
};

// "濁音等(&P&ﾏ)", in menu order.
const std::vector<RomajiCourse> &romajiPositionCourses();
// The introduction courses by button 0..19.
const std::vector<RomajiCourse> &romajiIntroductionCourses();
// The syllable speed-up courses under "あいうえお(&J&ﾏ)".
const std::vector<RomajiCourse> &romajiSyllableSpeedCourses();

} // namespace keyrova::courses
