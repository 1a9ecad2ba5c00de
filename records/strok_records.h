#pragma once
// Strok.dat (one record per finished trial) and Max.dat (each member's best per course): files
// of packed 21-byte little-endian records, numbered from 1. A file whose length is not a
// multiple of 21 holds as many records as fit whole; the next append overwrites the stray tail.
#include "platform/course_set.h"
#include "records/file_status.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace keyrova::records {

inline const QString StrokFileName = QStringLiteral("\\Strok.dat");
inline const QString MaxFileName = QStringLiteral("\\Max.dat");

constexpr int StrokRecordSize = 21;

struct StrokRecord {
    std::uint8_t MemberNo = 0;
    double RecordDate = 0; // OLE Automation date
    std::int16_t CourseCode = 0; // CourseSet * 1000 + CourseNo
    std::int16_t CourseId = 0;
    std::int16_t CorrectKeys = 0;
    std::int16_t MissKeys = 0;
    float Seconds = 0;

    bool operator==(const StrokRecord &) const = default;
};

QByteArray encodeStrokRecord(const StrokRecord &record);
// `bytes` must hold at least StrokRecordSize bytes.
StrokRecord decodeStrokRecord(const char *bytes);

// All whole records of a record file (a missing file has none).
FileStatus readStrokRecords(const QString &nativePath, std::vector<StrokRecord> &records);
FileStatus readStrokRecords(
    const QString &windowsFolder, const QString &fileName, std::vector<StrokRecord> &records);

// Appends `record` to Strok.dat in the folder, as record (length / 21) + 1. Failure message:
// AppendStrokRecordFailedText.
FileStatus AppendStrokRecord(const QString &liveDataFolder, const StrokRecord &record);

// The course whose best records are looked up.
struct RecordQuery {
    platform::CourseSet CourseSet = platform::CourseSet::Alphabet;
    int RecordCourseId = 0;
    int UserNo = 0;
};

// The best records of a course. Record numbers are 1-based, 0 = none (record then all zero).
struct MaxRecords {
    StrokRecord CourseBestRecord;
    StrokRecord MemberBestRecord;
    std::int32_t CourseBestRecNo = 0;
    std::int32_t MemberBestRecNo = 0;
};

// Does a Max.dat record belong to the queried course? The course code must lie strictly
// between CourseSet * 1000 and CourseSet * 1000 + 999, and the identity must match
// (a RecordCourseId of 1000 stands for 1001).
bool recordMatchesCourse(const StrokRecord &record, const RecordQuery &query);

// Scans records for the best speed of the course overall and of the member; ties keep the
// earlier record.
MaxRecords findMaxRecordsIn(const std::vector<StrokRecord> &records, const RecordQuery &query);

// Reads Max.dat in the folder and finds the best records (a missing file has none).
FileStatus FindMaxRecords(
    const QString &liveDataFolder, const RecordQuery &query, MaxRecords &best);

// Writes best.MemberBestRecord into Max.dat: record 1 of an empty file, over record
// MemberBestRecNo, or appended when the member has none (or the number points past the end);
// MemberBestRecNo is updated to the record written. Failure message: SaveMaxRecordFailedText.
FileStatus SaveMaxRecord(const QString &liveDataFolder, MaxRecords &best);

} // namespace keyrova::records
