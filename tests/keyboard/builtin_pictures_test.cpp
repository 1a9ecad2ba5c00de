// The pictures built into the program as packed pixels, at device-pixel ratios 1 and 2.
#include "keyboard/builtin_pictures.h"
#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"

#include <QDir>
#include <gtest/gtest.h>
#include <lz4.h>

using namespace keyrova;
using namespace keyrova::keyboard;

namespace {

struct Numbered {
    const char *folder; // in the generator's output, and the built-in name's prefix
    int number;
};

QList<Numbered> everyPicture()
{
    QList<Numbered> all;
    for (int n = 100; n <= 109; ++n)
        all.append({ "keyboard", n });
    for (int n = 200; n <= 230; ++n)
        all.append({ "icons", n });
    all.append({ "icons", CapsLampOffIcon });
    all.append({ "icons", CapsLampOnIcon });
    return all;
}

QImage builtIn(const Numbered &p, int ratio)
{
    return QLatin1String(p.folder) == QLatin1String("keyboard")
        ? keyboardPictureImage(p.number, ratio)
        : fingerIconImage(p.number, ratio);
}

QString pngPath(const Numbered &p, int ratio)
{
    return QStringLiteral(KEYROVA_KEYBOARD_PICTURE_DIR "/%1/%2%3.png")
        .arg(QLatin1String(p.folder))
        .arg(p.number)
        .arg(ratio == 2 ? QStringLiteral("@2x") : QString());
}

// Mean absolute difference per channel (0..255) over `area` of two same-sized images.
double meanDifference(const QImage &a, const QImage &b, QRect area)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = area.left(); col <= area.right(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]))
                + std::abs(qAlpha(p[col]) - qAlpha(q[col]));
    }
    return sum / (4.0 * area.width() * area.height());
}

// The ratio 2 picture brought down to ratio 1 by averaging each 2 x 2 block.
QImage halved(const QImage &image)
{
    QImage wide = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    wide.setDevicePixelRatio(1);
    return wide.scaled(wide.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TEST(BuiltInPictures, MatchWhatTheGeneratorDrew)
{
    for (const Numbered &picture : everyPicture()) {
        for (int ratio : { 1, 2 }) {
            SCOPED_TRACE(pngPath(picture, ratio).toStdString());
            const QImage pixels = builtIn(picture, ratio);
            ASSERT_FALSE(pixels.isNull());
            EXPECT_EQ(pixels.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(pixels.devicePixelRatio(), ratio);
            const QImage drawn(pngPath(picture, ratio));
            ASSERT_FALSE(drawn.isNull());
            // A PNG stores straight alpha; brought back to premultiplied it is the same pixels.
            EXPECT_TRUE(pixels == drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
}

TEST(BuiltInPictures, RatioTwoIsTheSamePictureWithTwiceThePixels)
{
    // The home row (A to the key right of L) of the alphabet and kana keyboards, where the
    // hands rest: legends, key faces and hand outlines meet there.
    const LayoutReadResult layout = readKeyLayoutFile(QStringLiteral(KEYROVA_LAYOUT_NOMAL));
    ASSERT_TRUE(layout.ok());
    const QPoint a = QPoint(layout.layout.keys[26].topX, layout.layout.keys[26].topY) / 15
        - KeyboardPictureTwips / 15;
    const QPoint beyondL = QPoint(layout.layout.keys[36].topX, layout.layout.keys[36].topY) / 15
        - KeyboardPictureTwips / 15;
    const QRect homeRow = QRect(a - QPoint(10, 8), beyondL + QPoint(30, 28));

    for (const Numbered &picture : everyPicture()) {
        SCOPED_TRACE(pngPath(picture, 1).toStdString());
        const QImage one = builtIn(picture, 1);
        const QImage two = builtIn(picture, 2);
        ASSERT_EQ(two.size(), one.size() * 2);
        EXPECT_EQ(two.deviceIndependentSize(), QSizeF(one.size()));
        const bool keyboard = QLatin1String(picture.folder) == QLatin1String("keyboard");
        const QRect area = keyboard ? homeRow : one.rect();
        // Thin lines and small legends fall differently on a finer grid; shapes, colours and
        // places must not (about 2 on the home row and under 0.5 on the images; the same
        // drawn one pixel aside gives 11 and more, and 1 and more).
        EXPECT_LT(meanDifference(halved(two), one, area), keyboard ? 5.0 : 1.0);
    }
}

TEST(BuiltInPictures, PickedByDevicePixelRatioWrappedAndKept)
{
    const struct {
        qreal devicePixelRatio;
        int ratio;
    } ratios[] = { { 1.0, 1 }, { 1.25, 2 }, { 1.5, 2 }, { 2.0, 2 }, { 3.0, 2 } };
    for (const auto &r : ratios) {
        EXPECT_EQ(pictureRatioFor(r.devicePixelRatio), r.ratio) << r.devicePixelRatio;
        const QPixmap picture = keyboardPicture(100, r.devicePixelRatio);
        EXPECT_EQ(picture.devicePixelRatio(), r.ratio);
        EXPECT_EQ(picture.deviceIndependentSize().toSize() * 15, KeyboardPictureSizeTwips);
        EXPECT_EQ(fingerIcon(204, r.devicePixelRatio).devicePixelRatio(), r.ratio);
    }
    // A picture is unpacked once and then handed out again: the same bytes every time.
    EXPECT_EQ(keyboardPictureImage(100, 2).constBits(), keyboardPictureImage(100, 2).constBits());
    // A pixmap is made once and then handed out again.
    EXPECT_EQ(keyboardPicture(106, 2.0).cacheKey(), keyboardPicture(106, 2.0).cacheKey());
    EXPECT_NE(keyboardPicture(106, 2.0).cacheKey(), keyboardPicture(106, 1.0).cacheKey());
    EXPECT_TRUE(keyboardPictureImage(100, 3).isNull());
    EXPECT_TRUE(builtin::keyboardPictures().image(QStringLiteral("keyboard/1000"), 1).isNull());
}

TEST(BuiltInPictures, PixmapMadeBeforeOrAfterTheImageHasItsPixels)
{
    // 107 is first asked for as a pixmap (unpacked into it), 108 first as an image.
    const QImage pixmapFirst = keyboardPicture(107, 1.0).toImage();
    EXPECT_EQ(pixmapFirst, keyboardPictureImage(107, 1));
    const QImage imageFirst = keyboardPictureImage(108, 2);
    EXPECT_EQ(keyboardPicture(108, 2.0).toImage(), imageFirst);
}

TEST(BuiltInPictures, PackedAndUnpackedPixelsAndDamagedOnes)
{
    QImage drawn(5, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            drawn.setPixel(x, y, qRgba(40 * x, 80 * y, 200, 255));
    const auto *raw = reinterpret_cast<const char *>(drawn.constBits());
    QByteArray packed(LZ4_compressBound(int(drawn.sizeInBytes())), '\0');
    packed.resize(
        LZ4_compress_default(raw, packed.data(), int(drawn.sizeInBytes()), int(packed.size())));
    const QByteArray garbage(packed.size(), char(0xff)); // a literal run longer than the block
    QByteArray data = packed + garbage;
    const qsizetype n = packed.size();
    data.append((4 - data.size() % 4) % 4, '\0'); // whole pixels from here
    const qsizetype unpackedAt = data.size();
    data.append(raw, drawn.sizeInBytes());
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const BuiltInPicture pictures[] = {
        { "test/good", 1, 5, 3, 20, 0, n },
        { "test/truncated", 1, 5, 3, 20, 0, n - 4 },
        { "test/taller", 1, 5, 4, 20, 0, n }, // the pixels end before the picture does
        { "test/shorter", 1, 5, 2, 20, 0, n }, // more pixels than the picture holds
        { "test/garbage", 1, 5, 3, 20, n, n },
        { "test/unpacked", 1, 5, 3, 20, unpackedAt, 0 },
    };
    const BuiltInPictureSet set { pictures, bytes };
    EXPECT_EQ(set.image(QStringLiteral("test/good"), 1), drawn);
    // Pixels that are not packed are drawn from where they are.
    const QImage unpacked = set.image(QStringLiteral("test/unpacked"), 1);
    EXPECT_EQ(unpacked, drawn);
    EXPECT_EQ(unpacked.constBits(), bytes + unpackedAt);
    EXPECT_EQ(set.pixmap(QStringLiteral("test/unpacked"), 1).toImage(), drawn);
    for (const char *name : { "test/truncated", "test/taller", "test/shorter", "test/garbage" }) {
        EXPECT_TRUE(set.image(QLatin1String(name), 1).isNull()) << name;
        EXPECT_TRUE(set.pixmap(QLatin1String(name), 1).isNull()) << name;
    }
}
