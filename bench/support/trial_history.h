#pragma once
// A realistic trial history for the benchmarks: record i of four members over three course
// sets and fifty courses, some of them practice files.
#include "records/trial_records.h"

#include <QFile>
#include <QString>
#include <cstdlib>

namespace keyrova::bench {

inline constexpr int HistoryRecords = 100000;
inline constexpr int BestRecords = 4 * 3 * 50; // members x course sets x courses

// practiceFiles: every seventh record names a practice file (course 1001..1003).
inline records::TrialRecord historyRecord(int i, bool practiceFiles = false)
{
    records::TrialRecord r;
    r.MemberNo = std::uint8_t(i % 4);
    r.RecordDate = 45000 + i / 100.0;
    r.CourseCode = std::int16_t((i % 3) * 1000 + 1 + i % 50);
    r.CourseId = std::int16_t(practiceFiles && i % 7 == 0 ? 1001 + i % 3 : 1 + i % 50);
    r.CorrectKeys = std::int16_t(100 + i % 300);
    r.MissKeys = std::int16_t(i % 7);
    r.Seconds = 60;
    return r;
}

// Writes records 0..count-1 as a file of 21-byte records.
inline void writeHistory(const QString &path, int count, bool practiceFiles = false)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * records::TrialRecordSize);
    for (int i = 0; i < count; ++i)
        bytes += records::encodeTrialRecord(historyRecord(i, practiceFiles));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace keyrova::bench
