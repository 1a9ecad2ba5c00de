// The keyboard picture on the way to the screen: decoding the generator's PNG (as the program
// once did at start-up) against wrapping the built-in pixels, at device-pixel ratios 1 and 2,
// each up to a QPixmap ready to draw.
#include "bench/support/bench_application.h"
#include "keyboard/builtin_pictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

QByteArray pngBytes(int ratio)
{
    QFile file(QStringLiteral(KEYROVA_BENCH_PICTURES "/keyboard/100%1.png")
                   .arg(ratio == 2 ? QStringLiteral("@2x") : QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_DecodePng(benchmark::State &state)
{
    keyrova::bench::ensureApplication();
    const QByteArray png = pngBytes(int(state.range(0)));
    if (png.isEmpty()) {
        state.SkipWithError("no generated PNG");
        return;
    }
    for (auto _ : state) {
        QPixmap pixmap = QPixmap::fromImage(QImage::fromData(png, "PNG"));
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_DecodePng)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_WrapBuiltIn(benchmark::State &state)
{
    keyrova::bench::ensureApplication();
    const int ratio = int(state.range(0));
    const keyrova::BuiltInPictureSet set = keyrova::builtin::keyboardPictures();
    for (auto _ : state) {
        QPixmap pixmap = QPixmap::fromImage(
            set.image(QStringLiteral("keyboard/100"), ratio), Qt::NoFormatConversion);
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_WrapBuiltIn)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Drawing the picture once onto a window-sized surface: the wrapped pixels must draw as fast
// as decoded ones (no conversion on the way).
void BM_DrawWrapped(benchmark::State &state)
{
    keyrova::bench::ensureApplication();
    const int ratio = int(state.range(0));
    const QPixmap picture
        = keyrova::builtin::keyboardPictures().pixmap(QStringLiteral("keyboard/100"), ratio);
    QImage surface(QSize(593, 429) * ratio, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter painter(&surface);
        painter.drawPixmap(17, 119, picture);
    }
}
BENCHMARK(BM_DrawWrapped)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The first drawing in a fresh process also reads the built-in pixels into memory: the pages
// are dropped before each drawing (they come back from the page cache, as at a warm start).
void BM_FirstDrawWrapped(benchmark::State &state)
{
    keyrova::bench::ensureApplication();
    const int ratio = int(state.range(0));
    const QImage pixels
        = keyrova::builtin::keyboardPictures().image(QStringLiteral("keyboard/100"), ratio);
    const long page = sysconf(_SC_PAGESIZE);
    const auto first = reinterpret_cast<std::uintptr_t>(pixels.constBits()) / page * page;
    const auto last = reinterpret_cast<std::uintptr_t>(pixels.constBits()) + pixels.sizeInBytes();
    QImage surface(QSize(593, 429) * ratio, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        state.PauseTiming();
        madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
        state.ResumeTiming();
        QPainter painter(&surface);
        painter.drawPixmap(17, 119, QPixmap::fromImage(pixels, Qt::NoFormatConversion));
    }
}
BENCHMARK(BM_FirstDrawWrapped)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
