// What the pictures cost the start-up: the keyboard picture and the finger pictures the main
// window shows first, made from nothing (no pixmap cache), as a start does.
#include "keyboard/key_table.h"
#include "keyboard/pictures.h"

#include <QApplication>
#include <QPixmapCache>
#include <benchmark/benchmark.h>

using namespace keyrova;

namespace {

void BM_KeyboardPictureAtStart(benchmark::State &state)
{
    for (auto _ : state) {
        QPixmapCache::clear();
        benchmark::DoNotOptimize(keyboard::keyboardPicture(100));
    }
}
BENCHMARK(BM_KeyboardPictureAtStart)->Unit(benchmark::kMillisecond);

void BM_FingerPicturesAtStart(benchmark::State &state)
{
    for (auto _ : state) {
        QPixmapCache::clear();
        for (int icon : { keyboard::CapsLampOffIcon, keyboard::MarkerIcon })
            benchmark::DoNotOptimize(keyboard::fingerIcon(icon));
    }
}
BENCHMARK(BM_FingerPicturesAtStart)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
