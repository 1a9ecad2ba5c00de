// The history as CSV for 100,000 trials of one member: building the bytes (course names
// from the table and from practice files) and the whole export with its atomic save.
// Target: under 200 ms.
#include "bench/support/trial_history.h"
#include "records/progress_chart.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace keyrova::records;

namespace {

std::vector<TrialRecord> oneMembersHistory()
{
    std::vector<TrialRecord> history;
    history.reserve(keyrova::bench::HistoryRecords);
    for (int i = 0; i < keyrova::bench::HistoryRecords; ++i) {
        TrialRecord record = keyrova::bench::historyRecord(i, true);
        record.MemberNo = 0;
        history.push_back(record);
    }
    return history;
}

GraphSources csvSources()
{
    GraphSources sources;
    sources.courseName = [](int, int no) { return QStringLiteral("Course %1").arg(no); };
    sources.FileNameList = QStringLiteral("\\amf(one[txt.dat\\amf(two[txt.dat\\amf(three[txt.dat");
    return sources;
}

void BM_HistoryCsv(benchmark::State &state)
{
    const std::vector<TrialRecord> history = oneMembersHistory();
    const GraphSources sources = csvSources();
    for (auto _ : state)
        benchmark::DoNotOptimize(historyCsv(history, 0, sources));
}
BENCHMARK(BM_HistoryCsv)->Unit(benchmark::kMillisecond);

void BM_HistoryCsvSaved(benchmark::State &state)
{
    const std::vector<TrialRecord> history = oneMembersHistory();
    const GraphSources sources = csvSources();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.csv"));
    for (auto _ : state) {
        if (!saveHistoryCsv(path, historyCsv(history, 0, sources)).ok())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_HistoryCsvSaved)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
