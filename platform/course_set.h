#pragma once
// The three course sets a member chooses between. Their numbers belong to the data files: a
// member's choice in Keyrova.dat, and the thousands of every record's course code
// (set * 1000 + course number).
#include <array>
#include <cstdint>

namespace keyrova::platform {

enum class CourseSet : std::int16_t { Alphabet = 0, Kana = 1, Romaji = 2 };

constexpr std::array<CourseSet, 3> AllCourseSets { CourseSet::Alphabet, CourseSet::Kana,
    CourseSet::Romaji };

// What a new or cleared member starts with.
constexpr CourseSet DefaultCourseSet = CourseSet::Romaji;

// The number the data files keep for a set.
constexpr int storedNumber(CourseSet set)
{
    return int(set);
}

// A stored number as a set; a number no set has (a damaged file) reads as the default.
constexpr CourseSet courseSetFromStored(int number)
{
    switch (number) {
    case 0:
        return CourseSet::Alphabet;
    case 1:
        return CourseSet::Kana;
    case 2:
        return CourseSet::Romaji;
    default:
        return DefaultCourseSet;
    }
}

} // namespace keyrova::platform
