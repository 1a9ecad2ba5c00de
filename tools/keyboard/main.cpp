// Build-time generator: reads the keyboard geometry table and writes the key layout files
// and every keyboard picture and finger image, drawn at device-pixel ratios 1 and 2.
//
//   keyrova_keyboard_assets <geometry table> <output folder>
//
// Output: <folder>/nomal.dat, <folder>/RightOne.dat; the pictures as PNG files
// (keyboard/100.png..109.png, keyboard/legends-alphabet.png and legends-kana.png,
// icons/200.png..230.png, 50.png, 51.png, and each at ratio 2 as <name>@2x.png) and as the
// program's built-in pixels (keyboard.pixels, keyboard_pixels.S, keyboard_table.cpp; see
// tools/pictures/pixel_blob.h).
#include "tools/keyboard/artwork.h"
#include "tools/pictures/pixel_blob.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace keyrova::keyboard;
using namespace keyrova::keyboard::assets;
using keyrova::assets::PixelBlobWriter;
using keyrova::assets::savePicturePng;

namespace {

int failWith(const QString &message)
{
    // qPrintable converts to the local 8-bit encoding in a temporary that lives until the end of
    // this statement, long enough for fprintf to read it.
    std::fprintf(stderr, "keyrova_keyboard_assets: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return failWith(
            QStringLiteral("usage: keyrova_keyboard_assets <geometry> <output folder>"));
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return failWith(QStringLiteral("cannot read %1").arg(table.fileName()));
    Geometry geometry;
    QString error;
    if (!geometry.parse(QString::fromUtf8(table.readAll()), error))
        return failWith(table.fileName() + QStringLiteral(": ") + error);
    Artwork artwork;
    if (!artwork.prepare(geometry, error))
        return failWith(error);

    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("keyboard")) || !out.mkpath(QStringLiteral("icons")))
        return failWith(QStringLiteral("cannot create %1").arg(out.path()));
    for (const auto &[name, home] :
        { std::pair { "nomal.dat", HomeNormal }, std::pair { "RightOne.dat", HomeRightOne } }) {
        const auto status
            = writeKeyLayoutFile(out.filePath(QLatin1String(name)), artwork.layout(home));
        if (!status.ok())
            return failWith(QStringLiteral("cannot write %1: error %2, %3")
                                .arg(QLatin1String(name))
                                .arg(status.errorNumber)
                                .arg(status.detail));
    }
    PixelBlobWriter pixels(QStringLiteral("keyboard"));
    const auto keep = [&](const QImage &image, int ratio, const QString &name,
                          PixelBlobWriter::Storage storage = PixelBlobWriter::Storage::Packed) {
        pixels.add(name, ratio, image, storage);
        return savePicturePng(image, ratio, out.filePath(name));
    };
    for (int ratio : { 1, 2 }) {
        artwork.setRatio(ratio);
        if (error = artwork.checkPlacements(); !error.isEmpty())
            return failWith(error);
        for (int number : Artwork::pictureNumbers())
            if (!keep(artwork.keyboardPicture(number), ratio,
                    QStringLiteral("keyboard/%1").arg(number)))
                return failWith(QStringLiteral("cannot write picture %1").arg(number));
        // The window draws the legend layer only where hands cover keys: at ratio 1 it stays
        // unpacked, so that only those parts are read (2 x 0.6 MB on disk); at ratio 2 that
        // would take 4.6 MB on disk for every screen, so it is unpacked whole on a fine one.
        for (const bool kana : { false, true })
            if (!keep(artwork.legendLayer(kana), ratio,
                    kana ? QStringLiteral("keyboard/legends-kana")
                         : QStringLiteral("keyboard/legends-alphabet"),
                    ratio == 1 ? PixelBlobWriter::Storage::Unpacked
                               : PixelBlobWriter::Storage::Packed))
                return failWith(QStringLiteral("cannot write the legend layer"));
        QImage unused(QSize(ratio, ratio), QImage::Format_ARGB32_Premultiplied);
        unused.setDevicePixelRatio(ratio);
        unused.fill(Qt::transparent);
        const QList<int> icons = artwork.iconNumbers();
        for (int number = IconMarker; number <= LastIcon; ++number)
            if (!keep(icons.contains(number) ? artwork.icon(number) : unused, ratio,
                    QStringLiteral("icons/%1").arg(number)))
                return failWith(QStringLiteral("cannot write image %1").arg(number));
        for (int number : { LampOff, LampOn })
            if (!keep(artwork.icon(number), ratio, QStringLiteral("icons/%1").arg(number)))
                return failWith(QStringLiteral("cannot write lamp %1").arg(number));
    }
    if (!pixels.write(out.path(), error))
        return failWith(error);
    return 0;
}
