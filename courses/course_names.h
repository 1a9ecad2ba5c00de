#pragma once
// The course-name table courseShortName: the short name of every built-in speed course, by course
// set (0 alphabet, 1 kana, 2 romaji; set 3 stays empty) and course number. The progress
// graph names a record's course from it. Numbers the table does not list read as "".
#include <QString>
#include <array>

namespace keyrova::courses {

class CourseNameTable {
public:
    static constexpr int CourseSets = 4; // 0..3
    static constexpr int Courses = 100; // course numbers 0..99

    // "" for an empty entry and for any set or number outside the table.
    QString name(int courseSet, int courseNo) const;
    void set(int courseSet, int courseNo, const QString &name);

private:
    static bool inRange(int courseSet, int courseNo);
    std::array<std::array<QString, Courses>, CourseSets> names_;
};

// Fills the table with the built-in course names (at start-up).
void fillCourseNames(CourseNameTable &table);

// The program's table, filled on first use.
const CourseNameTable &builtInCourseNames();
inline QString courseShortName(int courseSet, int courseNo)
{
    return builtInCourseNames().name(courseSet, courseNo);
}

} // namespace keyrova::courses
