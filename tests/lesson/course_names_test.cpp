/*
 * Checks the lookup of short course names by set and number, in the built-in table and in a table
 * filled through its own setter. A lookup without a name yields an empty string, both for a blank
 * entry and for numbers outside the table.
 */
#include "courses/course_names.h"

#include <gtest/gtest.h>

namespace keyrova::courses {
namespace {

TEST(CourseShortName, NamesTheBuiltInCoursesOfEachSet)
{
    struct Case {
        int courseSet;
        int courseNo;
        QString name;
    };
    const Case cases[] = {
        { 0, 1, QStringLiteral("DCBA") },
        { 0, 7, QStringLiteral("Goverment") },
        { 0, 24, QStringLiteral("Ten Gove") },
        { 1, 1, QStringLiteral("ﾗﾝﾀﾞﾑ ｲﾛﾊ") },
        { 1, 24, QStringLiteral("10ﾌﾝ ﾄｳｶｲﾄﾞｳ") },
        { 2, 13, QStringLiteral("min Kotowaza") },
        { 2, 27, QStringLiteral("ten Toukaido") },
        // Entries the table leaves empty.
        { 1, 8, QString() },
        { 0, 11, QString() },
        { 2, 23, QString() },
        { 3, 1, QString() },
        // Outside the table.
        { -1, 1, QString() },
        { 4, 1, QString() },
        { 0, -3, QString() },
        { 2, 1000, QString() },
    };
    // Qt compares a null and an empty QString as equal, so the nameless cases accept either one.
    for (const Case &c : cases)
        EXPECT_EQ(courseShortName(c.courseSet, c.courseNo), c.name)
            << c.courseSet << "/" << c.courseNo;
}

TEST(CourseShortName, WritesOutsideTheTableAreIgnored)
{
    CourseNameTable table;
    table.set(9, 1, QStringLiteral("x"));
    table.set(0, 100, QStringLiteral("x"));
    EXPECT_EQ(table.name(9, 1), QString());
    EXPECT_EQ(table.name(0, 100), QString());
}

} // namespace
} // namespace keyrova::courses
