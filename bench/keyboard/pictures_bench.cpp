// The keyboard picture on the way to the screen: decoding the generator's PNG (as the program
// once did at start-up) against unpacking the built-in pixels (as the first showing of a
// picture does), at device-pixel ratios 1 and 2, each up to a QPixmap ready to draw; and the
// unpacking of every picture of a course set at once.
#include "bench/support/bench_application.h"
#include "keyboard/builtin_pictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <lz4.h>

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

// What the first showing of a picture does (keyboard/builtin_pictures.cpp, which keeps what
// it made, so it is done here from the same table and data each time).
QPixmap unpackedPixmap(const keyrova::BuiltInPictureSet &set, const QString &name, int ratio)
{
    const keyrova::BuiltInPicture *picture = set.find(name, ratio);
    if (picture == nullptr || picture->packedSize == 0)
        return {};
    QImage image(picture->width, picture->height, QImage::Format_ARGB32_Premultiplied);
    LZ4_decompress_safe(reinterpret_cast<const char *>(set.pixels + picture->offset),
        reinterpret_cast<char *>(image.bits()), int(picture->packedSize), int(image.sizeInBytes()));
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

void BM_UnpackBuiltIn(benchmark::State &state)
{
    keyrova::bench::ensureApplication();
    const int ratio = int(state.range(0));
    const keyrova::BuiltInPictureSet set = keyrova::builtin::keyboardPictures();
    if (unpackedPixmap(set, QStringLiteral("keyboard/100"), ratio).isNull()) {
        state.SkipWithError("keyboard/100 is not packed");
        return;
    }
    for (auto _ : state) {
        QPixmap pixmap = unpackedPixmap(set, QStringLiteral("keyboard/100"), ratio);
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_UnpackBuiltIn)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The first start of a course set's lessons: its two keyboard pictures with their moved-hands
// variants and every finger image, unpacked at once (the kana set: 106 to 109).
void BM_UnpackCourseSet(benchmark::State &state)
{
    keyrova::bench::ensureApplication();
    const int ratio = int(state.range(0));
    const keyrova::BuiltInPictureSet set = keyrova::builtin::keyboardPictures();
    QStringList names;
    for (int n = 106; n <= 109; ++n)
        names << QStringLiteral("keyboard/%1").arg(n);
    for (int n = 200; n <= 230; ++n)
        names << QStringLiteral("icons/%1").arg(n);
    for (auto _ : state) {
        for (const QString &name : names) {
            QPixmap pixmap = unpackedPixmap(set, name, ratio);
            benchmark::DoNotOptimize(pixmap);
        }
    }
}
BENCHMARK(BM_UnpackCourseSet)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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

} // namespace

BENCHMARK_MAIN();
