// Start-up of the real program under X: from process start to the main window painted
// (a set-up member), and to the name dialog painted (a first start), plus the resident
// memory of the idle window. Needs a display (bench/run-benchmarks.sh starts Xvfb).
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "records/records.h"
#include "romaji/romaji_settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

using namespace keyrova;

namespace {

double monotonicSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A set-up step that fails leaves no meaningful measurement.
void check(const records::FileStatus &status)
{
    if (!status.ok())
        qFatal("preparing the benchmark's home failed: %s", qPrintable(status.detail));
}

void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
}

// A private home with the installed data; setUp: the first member is already registered.
struct Home {
    QTemporaryDir dir;
    QString dataHome() const { return dir.filePath(QStringLiteral("share")); }
    QString appData() const { return dataHome() + QStringLiteral("/Keyrova/KeyrovaV3/AppData"); }

    explicit Home(bool setUp)
    {
        QDir().mkpath(appData());
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        check(records::writeInstalledDataSet(platform::toWindowsPath(appData())));
        check(platform::replaceFileAtomically(
            appData() + QStringLiteral("/Romajiset.dat"), romaji::standardRomajiSetBytes()));
        copyFile(QStringLiteral(KEYROVA_BENCH_NOMAL), appData() + QStringLiteral("/nomal.dat"));
        copyFile(
            QStringLiteral(KEYROVA_BENCH_RIGHTONE), appData() + QStringLiteral("/RightOne.dat"));
        if (!setUp)
            return;
        records::DataFolders folders { platform::toWindowsPath(appData()),
            platform::toWindowsPath(dir.filePath(QStringLiteral("config/Keyrova"))),
            keyrova::platform::WindowsFamily::Nt };
        records::SettingsData settings;
        check(records::ReadDataHeader(folders, settings));
        check(records::FirstRunInit(folders, QStringLiteral("Bench"), settings,
            [] { return records::FileStatus::success(); }));
    }
};

struct Run {
    double secondsToPaint = 0;
    double residentMegabytes = 0;
};

Run startOnce(const Home &home)
{
    const QString report = home.dir.filePath(QStringLiteral("report.txt"));
    QFile::remove(report);
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("HOME=") && !entry.startsWith("XDG_") && !entry.startsWith("QT_QPA"))
            env << entry;
    }
    env << "HOME=" + home.dir.path().toLocal8Bit()
        << "XDG_DATA_HOME=" + home.dataHome().toLocal8Bit()
        << "XDG_CONFIG_HOME=" + home.dir.filePath(QStringLiteral("config")).toLocal8Bit()
        << "XDG_RUNTIME_DIR=" + home.dir.filePath(QStringLiteral("run")).toLocal8Bit()
        << "KEYROVA_KEYBOARD=jp"
        << "KEYROVA_STARTUP_REPORT=" + report.toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray program(KEYROVA_BENCH_PROGRAM);
    char *argv[] = { program.data(), nullptr };

    const double start = monotonicSeconds();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, envp.data()) != 0)
        return {};
    int status = 0;
    waitpid(pid, &status, 0);

    QFile file(report);
    Run run;
    if (!file.open(QIODevice::ReadOnly))
        return run;
    const QList<QByteArray> lines = file.readAll().split('\n');
    run.secondsToPaint = lines.value(0).split(' ').value(0).toLongLong() / 1e9 - start;
    run.residentMegabytes = lines.value(1).split(' ').value(1).toDouble() / 1024.0;
    return run;
}

void reportRuns(benchmark::State &state, const Home &home)
{
    startOnce(home); // warm the caches
    double resident = 0;
    for (auto _ : state) {
        const Run run = startOnce(home);
        if (run.secondsToPaint <= 0) {
            state.SkipWithError("the program did not report a painted window (is DISPLAY set?)");
            return;
        }
        state.SetIterationTime(run.secondsToPaint);
        resident = run.residentMegabytes;
    }
    state.counters["resident_MB"] = resident;
}

void BM_StartToMainWindowPainted(benchmark::State &state)
{
    const Home home(true);
    reportRuns(state, home);
}

void BM_FirstStartToNameDialogPainted(benchmark::State &state)
{
    reportRuns(state, Home(false));
}

} // namespace

BENCHMARK(BM_StartToMainWindowPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstStartToNameDialogPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
