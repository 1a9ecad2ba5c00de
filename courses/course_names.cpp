/*
 * Keeps the short names of the built-in courses and looks them up by course set and number.
 * fillCourseNames copies the three static lists into sets 0, 1 and 2, then enters the weak-key
 * drill in each. builtInCourseNames holds one filled table that callers share as const. Reads and
 * writes pass the same range check, so a number outside the table reads as an empty name and is
 * ignored when set.
 */
#include "courses/course_names.h"

#include "courses/weak_key_drill.h"

namespace keyrova::courses {

namespace {

struct CourseName {
    int courseNo;
    const char16_t *name;
};

constexpr CourseName AlphabetNames[] = {
    { 1, u"DCBA" },
    { 2, u"ABCD" },
    { 3, u"100 Chr" },
    { 4, u"1000 Chr" },
    { 5, u"Brown fox" },
    { 6, u"Program" },
    { 7, u"Goverment" },
    { 8, u"Min ABC" },
    { 9, u"Min Fox" },
    { 10, u"Min Prog" },
    { 23, u"Ten Test" },
    { 24, u"Ten Gove" },
};

constexpr CourseName KanaNames[] = {
    { 1, u"ﾗﾝﾀﾞﾑ ｲﾛﾊ" },
    { 2, u"100 ﾓｼﾞ" },
    { 3, u"1000 ﾓｼﾞ" },
    { 4, u"ｱｲｳｴｵ" },
    { 5, u"ｲﾛﾊ" },
    { 6, u"ｱﾒﾆﾓﾏｹｽﾞ" },
    { 7, u"ｺﾄﾜｻﾞ" },
    { 9, u"1ﾌﾟﾝ ﾗﾝﾀﾞﾑ" },
    { 10, u"1ﾌﾟﾝ ｲﾛﾊ" },
    { 11, u"1ﾌﾟﾝ ﾔﾏﾃｾﾝ" },
    { 23, u"10ﾌﾝ ｺﾄﾜｻﾞ" },
    { 24, u"10ﾌﾝ ﾄｳｶｲﾄﾞｳ" },
};

constexpr CourseName RomajiNames[] = {
    { 1, u"aiueo" },
    { 2, u"oeuia" },
    { 3, u"AKaSaTa" },
    { 4, u"AKaKiKU" },
    { 5, u"IRoHa" },
    { 6, u"HyaKunisyu" },
    { 7, u"Kenpo" },
    { 8, u"Amenimo" },
    { 9, u"Yamatesen" },
    { 10, u"Kotowaza" },
    { 11, u"min Yamate" },
    { 12, u"min Amenimo" },
    { 13, u"min Kotowaza" },
    { 26, u"ten Kotowaza" },
    { 27, u"ten Toukaido" },
};

// N is deduced from the list, so a new entry needs no count to be updated.
template <std::size_t N>
void fill(CourseNameTable &table, int courseSet, const CourseName (&names)[N])
{
    for (const CourseName &entry : names)
        table.set(courseSet, entry.courseNo, QString::fromUtf16(entry.name));
}

} // namespace

// Guards the array index for both name() and set(). (2, 99) passes, while (2, 100), (4, 1) and (0,
// -1) fail.
bool CourseNameTable::inRange(int courseSet, int courseNo)
{
    return courseSet >= 0 && courseSet < CourseSets && courseNo >= 0 && courseNo < Courses;
}

QString CourseNameTable::name(int courseSet, int courseNo) const
{
    return inRange(courseSet, courseNo) ? names_[courseSet][courseNo] : QString();
}

void CourseNameTable::set(int courseSet, int courseNo, const QString &name)
{
    if (inRange(courseSet, courseNo))
        names_[courseSet][courseNo] = name;
}

void fillCourseNames(CourseNameTable &table)
{
    fill(table, 0, AlphabetNames);
    fill(table, 1, KanaNames);
    fill(table, 2, RomajiNames);
    // The weak-key drill has the same number in every set.
    for (int courseSet = 0; courseSet <= 2; ++courseSet)
        table.set(courseSet, WeakKeyCourseNo, WeakKeyCourseName);
}

const CourseNameTable &builtInCourseNames()
{
    static const CourseNameTable table = [] {
        // Filled through a local because the static itself is const. This initializer runs once,
        // on the first call, even if several threads arrive together.
        CourseNameTable filled;
        fillCourseNames(filled);
        return filled;
    }();
    return table;
}

} // namespace keyrova::courses
