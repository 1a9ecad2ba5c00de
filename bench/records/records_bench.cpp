// Speed of the data-file operations on realistic sizes: a Strok.dat of 100,000 trials, a
// Max.dat of every member's best on every course, and the whole Keyrova.dat.
#include "bench/support/trial_history.h"
#include "platform/winpath.h"
#include "records/settings_file.h"
#include "records/trial_records.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace keyrova::records;
namespace platform = keyrova::platform;
using keyrova::bench::BestRecords;
using keyrova::bench::HistoryRecords;

namespace {

// The record functions take a folder in Windows form and add the file name themselves, while
// writeHistory is given the native path of the file.
QString windowsFolder(const QTemporaryDir &dir)
{
    return keyrova::platform::toWindowsPath(dir.path());
}

void BM_ListHistoryPageFrom100k(benchmark::State &state)
{
    QTemporaryDir dir;
    keyrova::bench::writeHistory(dir.filePath(QStringLiteral("Strok.dat")), HistoryRecords);
    std::vector<TrialRecord> records;
    for (auto _ : state) {
        if (!readTrialRecords(windowsFolder(dir), HistoryFileName, records).ok()) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("cannot read Strok.dat");
            break;
        }
        benchmark::DoNotOptimize(records.data());
    }
    // Lets the library report trials per second: 10 iterations count as 1,000,000 trials.
    state.SetItemsProcessed(state.iterations() * HistoryRecords);
}
BENCHMARK(BM_ListHistoryPageFrom100k)->Unit(benchmark::kMillisecond);

// What a finished trial costs: look up the bests, store the new best, append to the history.
void BM_ScoreTrialFileWork(benchmark::State &state)
{
    QTemporaryDir dir;
    keyrova::bench::writeHistory(dir.filePath(QStringLiteral("Strok.dat")), HistoryRecords);
    keyrova::bench::writeHistory(dir.filePath(QStringLiteral("Max.dat")), BestRecords);
    const QString folder = windowsFolder(dir);
    int i = 0;
    for (auto _ : state) {
        MaxRecords best;
        // The last two values run through 1 to 50 and 0 to 3, so i = 53 looks up 4 and 1. The
        // pairs repeat after 100 iterations, which spreads the lookups over Max.dat instead of
        // reading one record again and again.
        bool ok = readBestRecords(folder, { platform::CourseSet::Romaji, 1 + i % 50, i % 4 }, best)
                      .ok();
        // Replaces the best just read whether or not the new trial beats it, so every iteration
        // pays for a store.
        best.MemberBestRecord = keyrova::bench::historyRecord(i);
        // The && chain stops at the first failure: no best is saved after a failed lookup, and no
        // trial is appended after a failed save. Each full pass adds a trial to Strok.dat, so the
        // history grows while it is measured.
        ok = ok && saveMaxRecord(folder, best).ok()
            && appendTrialRecord(folder, keyrova::bench::historyRecord(i)).ok();
        if (!ok) {
            state.SkipWithError("a record file could not be written");
            break;
        }
        ++i;
    }
}
BENCHMARK(BM_ScoreTrialFileWork)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadKeyrovaDat(benchmark::State &state)
{
    QTemporaryDir dir;
    const DataFolders folders { windowsFolder(dir), QString(), WindowsFamily::Family95 };
    SettingsData settings;
    settings.UserMaxNo = 3;
    settings.FileMenuPath[0][2][1][3] = QStringLiteral("\\home\\ann\\練習.txt");
    for (auto _ : state) {
        // The save must come first, since the new folder holds no Keyrova.dat to load until then.
        // Both calls share one settings object, and a failed save skips the load.
        if (!saveSettingsFile(folders, settings).ok() || !loadAllData(folders, settings).ok()) {
            state.SkipWithError("Keyrova.dat could not be saved or loaded");
            break;
        }
    }
}
BENCHMARK(BM_SaveAndLoadKeyrovaDat)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
