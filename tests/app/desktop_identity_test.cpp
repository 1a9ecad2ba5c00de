#include "app/desktop_identity.h"

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

QString writePicture(const QTemporaryDir &dir, int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(QStringLiteral("%1.png").arg(side));
    EXPECT_TRUE(image.save(path));
    return path;
}

QColor centre(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// The window icon offers every installed size and decodes a picture only when asked, keeping
// none: a picture replaced on disk shows at the next request.
TEST(WindowIcon, OffersEverySizeAndDecodesOnDemand)
{
    QTemporaryDir dir;
    std::map<int, QString> files { { 16, writePicture(dir, 16, Qt::red) },
        { 32, writePicture(dir, 32, Qt::green) } };
    const QIcon icon = app::iconDecodedOnDemand(files);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize> { { 16, 16 }, { 32, 32 } }));
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
    EXPECT_EQ(centre(icon.pixmap(QSize(16, 16))), QColor(Qt::red));
    const QPixmap scaled = icon.pixmap(QSize(24, 24)); // from the next larger picture
    EXPECT_EQ(scaled.size(), QSize(24, 24));
    EXPECT_EQ(centre(scaled), QColor(Qt::green));
    EXPECT_EQ(icon.pixmap(QSize(64, 64)).size(), QSize(32, 32)); // never beyond the largest

    writePicture(dir, 32, Qt::blue);
    EXPECT_EQ(centre(icon.pixmap(QSize(32, 32))), QColor(Qt::blue));

    EXPECT_TRUE(app::iconDecodedOnDemand({}).isNull());
}
