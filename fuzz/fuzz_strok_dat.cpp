// Strok.dat and Max.dat: whole-record reading, the progress chart's lines and paging, and the
// search for the best records.
#include "fuzz/fuzz_support.h"
#include "records/progress_graph.h"
#include "records/trial_records.h"
#include "records/trial_rules.h"

using namespace keyrova::records;

namespace {

GraphSources chartSources()
{
    GraphSources sources;
    // A fixed 90 units a character replaces real font measuring, so "course" comes out 540 wide on
    // every run.
    sources.textWidth = [](const QString &text) { return 90.0 * double(text.size()); };
    sources.courseName = [](int, int) { return QStringLiteral("course"); };
    sources.FileNameList = QStringLiteral("\\amf(b-fox[txt.dat\\ksf(iroha[txt.dat");
    sources.UserName = { QStringLiteral("a"), QStringLiteral("b"), QString(), QString() };
    return sources;
}

GraphColumns everyColumn()
{
    return { true, true, true, true, true, true, true };
}

// Course 0 leaves the course limit off, while a number such as 1001 turns it on for that course.
GraphSelection everyone(int courseId)
{
    GraphSelection selection;
    selection.GraphUserSel.fill(true);
    selection.GraphSetSel.fill(true);
    selection.GraphLimitCourse = courseId != 0;
    selection.RecordCourseId = courseId;
    return selection;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = keyrova::fuzz::inputBytes(data, size);
    const QString historyFile = keyrova::fuzz::writeScratchFile(QStringLiteral("Strok.dat"), bytes);
    // The readers below that take only the folder find their files by name, so both files must be
    // written before those calls.
    keyrova::fuzz::writeScratchFile(QStringLiteral("Max.dat"), bytes);
    const QString folder = keyrova::fuzz::scratchWindowsFolder();
    static const GraphSources sources = chartSources();

    // The read result is ignored on purpose: the loop charts whatever records were filled in,
    // which may be none.
    std::vector<TrialRecord> records;
    (void)readTrialRecords(historyFile, records);
    for (const TrialRecord &record : records) {
        (void)recordSpeed(record);
        (void)makeGraphLine(record, everyColumn(), everyone(0), sources);
        (void)fontSizeForSpeed(recordSpeed(record));
    }
    // With 3 records the starts are 0, 1 and 8: the beginning, one record in, and a start past the
    // end.
    for (qint64 start : { qint64(0), qint64(1), qint64(records.size()) + 5 })
        (void)listHistoryPage(historyFile, start, everyColumn(), everyone(0), sources);
    (void)listHistoryPage(historyFile, 0, GraphColumns {}, everyone(1001), sources);

    for (const RecordQuery &query : { RecordQuery { keyrova::platform::CourseSet::Alphabet, 5, 0 },
             RecordQuery { keyrova::platform::CourseSet::Kana, 1000, 1 } }) {
        // A fresh result for each query keeps the first search from leaving values for the second.
        MaxRecords best;
        (void)readBestRecords(folder, query, best);
    }
    return 0;
}
