// The weak-key heat map of a member with a million recorded keys: building the map from the
// figures and painting the window's view (keyboard picture, tinted keys, legend) at its
// usual size. Target: under 16 ms (one frame).
#include "bench/support/bench_application.h"
#include "keyboard/layout_file.h"
#include "lesson/weak_keys.h"
#include "lesson/weak_keys_window.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

using namespace keyrova;

using keyrova::bench::ensureApplication;

namespace {

// A million judged keys spread over the keys of the alphabet set, one in nine a miss.
lesson::KeyFigureRecorder millionKeys(const keyboard::KeyboardModel &keys)
{
    lesson::KeyFigureRecorder recorder;
    const QString typed = keys.homeRowChars + keys.upperRowChars + keys.lowerRowChars;
    double now = 0;
    for (int i = 0; i < 1000000; ++i) {
        const int key
            = keys.findKey(QString(typed.at(i % typed.size())), platform::CourseSet::Alphabet).key;
        now += 0.2 + (i % 5) * 0.05;
        recorder.keyJudged({ platform::CourseSet::Alphabet, key, i % 9 != 0, now });
    }
    return recorder;
}

void BM_HeatMapDraw(benchmark::State &state)
{
    ensureApplication();
    keyboard::KeyboardModel keys;
    if (keyboard::readKeyLayoutFile(
            keys, QString::fromUtf8(KEYROVA_LAYOUT_NOMAL), platform::CourseSet::Alphabet)
        != keyboard::LayoutStatus::Ok)
        state.SkipWithError("no layout file");
    const lesson::KeyFigureRecorder recorder = millionKeys(keys);
    lesson::HeatMapView view;
    view.resize(view.minimumSize());
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.setHeatMap(
            lesson::buildHeatMap(recorder.figures(), platform::CourseSet::Alphabet, keys), 104);
        view.render(&target);
    }
}
BENCHMARK(BM_HeatMapDraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
