#pragma once
// The weak-key figures: for each member, course set and key, how often the key was
// expected, how often it was missed and how long it took, gathered from every judged key.
//
// Design notes:
// - The figures live in a file of their own per member, "KeyFigures<member>.txt" in the
//   records folder (platform::recordsFolder), beside Strok.dat and Max.dat (whose formats stay
//   untouched).
// - File format (ASCII, CR LF line ends):
//     line 1:  "KeyrovaKeyFigures 1"
//     then one line per key with figures, six decimal integers separated by one blank:
//       <course set 0..2> <key 1..78> <strokes> <misses> <timed strokes> <time in ms>
//   strokes: correct presses of the key; misses: positions of the key where at least one
//   wrong key was pressed; timed strokes and time: the correct presses that came within
//   KeyFigures::LongestTimedGap seconds of the previous correct key, and their summed time.
//   Keys without figures are left out; lines may come in any order; a later line for the
//   same key replaces an earlier one; a line without strokes and misses reads as no figures.
// - Saves are atomic (a temporary file and a rename). A file that does not read as this
//   format is renamed to "<name>.bad" and reported; the member then starts afresh.
// - Plain logic without widgets: the recorder (a lesson::KeyJudgeObserver) and the heat map
//   work on KeyFigures values.
#include "platform/course_set.h"
#include "records/file_status.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace keyrova::records {

struct KeyFigure {
    std::uint32_t strokes = 0;
    std::uint32_t misses = 0;
    std::uint32_t timedStrokes = 0;
    std::uint64_t timeMs = 0;

    bool empty() const { return strokes == 0 && misses == 0; }
    // Misses per stroke (a key missed but never typed counts as 1).
    double missRate() const;
    // Mean seconds from the previous correct key; 0 without timed strokes.
    double meanSeconds() const;
    bool operator==(const KeyFigure &) const = default;
};

class KeyFigures {
public:
    static constexpr int CourseSets = 3; // alphabet, kana, romaji
    static constexpr int KeySlots = 79; // keys 1..78 (0 unused)
    static constexpr double LongestTimedGap = 5.0; // seconds; longer gaps are pauses

    // The figure of a key; an empty figure for sets or keys outside the table.
    const KeyFigure &figure(platform::CourseSet courseSet, int key) const;
    KeyFigure *mutableFigure(platform::CourseSet courseSet, int key);
    void clear() { sets_ = {}; }
    bool operator==(const KeyFigures &) const = default;

private:
    std::array<std::array<KeyFigure, KeySlots>, CourseSets> sets_ {};
};

inline const QByteArray KeyFiguresHeader = QByteArrayLiteral("KeyrovaKeyFigures 1");
// Shown (with the file's name) when a figures file is set aside.
inline const QString BrokenKeyFiguresText = QStringLiteral(
    "苦手キーの記録ファイルが読めないため、別名で保存し、記録を新しく始めます。\n");

QByteArray encodeKeyFigures(const KeyFigures &figures);
// False when the bytes are not in the format (figures then stay empty).
bool decodeKeyFigures(const QByteArray &bytes, KeyFigures &figures);

// "\KeyFigures<member>.txt" in a records folder (Windows-style), as a native path.
QString keyFiguresPath(const QString &recordsFolder, int memberNo);

// Reads a member's figures; a missing file gives empty figures and success. A broken file
// is renamed to "<name>.bad" and reported with BrokenKeyFiguresText (figures empty).
FileStatus loadKeyFigures(const QString &recordsFolder, int memberNo, KeyFigures &figures);
// Replaces the member's file atomically.
FileStatus saveKeyFigures(const QString &recordsFolder, int memberNo, const KeyFigures &figures);
// Removes a member's figures (the reset, and the clearing of the practice data).
FileStatus clearWeakKeyFigures(const QString &recordsFolder, int memberNo);

} // namespace keyrova::records
