// Speed of the progress graph on a Strok.dat of 100,000 trials: the chart text with every
// column shown (201 lines, names and course names fitted in the window's font), and the whole
// preparation of the window as it is shown after a trial. Target: under 20 ms.
#include "bench/support/bench_application.h"
#include "bench/support/trial_history.h"
#include "platform/basic.h"
#include "records/graph_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace keyrova::records;
namespace platform = keyrova::platform;

using keyrova::bench::ensureApplication;

namespace {

struct History {
    QTemporaryDir dir;
    QString path;
    History()
        : path(dir.filePath(QStringLiteral("Strok.dat")))
    {
        keyrova::bench::writeHistory(path, keyrova::bench::HistoryRecords, true);
    }
};

GraphSources sources()
{
    GraphSources s;
    s.textWidth = &GraphWindow::measuredWidth;
    s.courseName = [](int, int courseNo) { return QStringLiteral("Course %1").arg(courseNo); };
    s.FileNameList = QStringLiteral("\\amf(b-fox[txt.dat\\ksf(iroha[txt.dat\\rmf(kenpou[txt.dat");
    s.UserName = { QStringLiteral("さくら"), QStringLiteral("Ken"), QStringLiteral("はなこ"),
        QStringLiteral("Taro") };
    return s;
}

// Every column, every member and course set: a full page of 201 lines.
void BM_GraphTextFrom100kHistory(benchmark::State &state)
{
    ensureApplication();
    History history;
    ProgressGraph graph(history.path, sources());
    graph.activate({ 0, platform::CourseSet::Alphabet, 1, 120 });
    for (int member = 0; member < 4; ++member)
        graph.setMemberSelected(member, true);
    for (int set = 0; set < 3; ++set)
        graph.setCourseSetSelected(set, true);
    for (GraphColumn column : { GraphColumn::Date, GraphColumn::Time, GraphColumn::Name,
             GraphColumn::Mode, GraphColumn::Course })
        graph.setColumn(column, true);
    bool on = true;
    for (auto _ : state) {
        graph.setColumn(GraphColumn::Time, on = !on); // one redraw from the newest record
        benchmark::DoNotOptimize(graph.chartText());
    }
    state.counters["lines"] = double(graph.graphText().count(u'|'));
}
BENCHMARK(BM_GraphTextFrom100kHistory)->Unit(benchmark::kMillisecond);

// The window as shown after a trial: choices reset, chart read and put into the text area.
void BM_GraphWindowShowFrom100kHistory(benchmark::State &state)
{
    ensureApplication();
    History history;
    GraphWindowSetup setup;
    setup.historyNativePath = history.path;
    setup.WindowsFamily = keyrova::platform::WindowsFamily::Family95;
    setup.sources = sources();
    GraphWindow window(setup);
    window.prepareToShow({ 0, platform::CourseSet::Alphabet, 1, 120 });
    for (const char *box : { "YearAndDay", "Times", "NamePrint", "KanaOrAlph", "Coruce" })
        window.findChild<QAbstractButton *>(QLatin1String(box))->click();
    for (auto _ : state) {
        window.prepareToShow({ 0, platform::CourseSet::Alphabet, 1, 120 });
        benchmark::DoNotOptimize(window.shownText());
    }
}
BENCHMARK(BM_GraphWindowShowFrom100kHistory)->Unit(benchmark::kMillisecond);

} // namespace
