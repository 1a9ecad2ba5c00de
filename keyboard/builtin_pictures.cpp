#include "keyboard/builtin_pictures.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QSysInfo>
#include <algorithm>
#include <lz4.h>

namespace keyrova {

static_assert(QSysInfo::ByteOrder == QSysInfo::LittleEndian,
    "the built-in pictures hold little-endian ARGB32 pixels");

namespace {

// Pixmaps live as long as the GUI application: they are dropped when it ends, before the
// platform that backs them goes away. The cache itself is never destroyed: an application
// that is a static object (as in the benchmarks) ends after the other statics, and dropping
// the pixmaps then must not touch a destroyed cache.
QHash<QString, QPixmap> &pixmapCache()
{
    static auto *cache = new QHash<QString, QPixmap>;
    return *cache;
}

void dropPixmaps()
{
    pixmapCache().clear();
}

// Pictures asked for as images, unpacked once (plain memory, no GUI needed).
QHash<QString, QImage> &imageCache()
{
    static auto *cache = new QHash<QString, QImage>;
    return *cache;
}

QString cacheKey(const QString &name, int ratio)
{
    return QStringLiteral("%1@%2").arg(name).arg(ratio);
}

// The picture's pixels unpacked into an image of its own (or, when they are not packed, the
// picture around them, read-only); null when they do not unpack to exactly its size.
QImage unpack(const BuiltInPicture &picture, const unsigned char *data)
{
    if (picture.packedSize == 0) {
        QImage wrapped(data + picture.offset, picture.width, picture.height, picture.bytesPerLine,
            QImage::Format_ARGB32_Premultiplied);
        wrapped.setDevicePixelRatio(picture.ratio);
        return wrapped;
    }
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.bytesPerLine() != picture.bytesPerLine)
        return {};
    const qsizetype size = image.sizeInBytes();
    const int unpacked = LZ4_decompress_safe(reinterpret_cast<const char *>(data + picture.offset),
        reinterpret_cast<char *>(image.bits()), int(picture.packedSize), int(size));
    if (unpacked != size) {
        qWarning("Keyrova: the built-in picture %s is damaged", picture.name);
        return {};
    }
    image.setDevicePixelRatio(picture.ratio);
    return image;
}

} // namespace

const BuiltInPicture *BuiltInPictureSet::find(const QString &name, int ratio) const
{
    const QByteArray wanted = name.toUtf8();
    const auto found = std::find_if(pictures.begin(), pictures.end(),
        [&](const BuiltInPicture &p) { return p.ratio == ratio && wanted == p.name; });
    return found == pictures.end() ? nullptr : &*found;
}

QImage BuiltInPictureSet::image(const QString &name, int ratio) const
{
    const BuiltInPicture *picture = find(name, ratio);
    if (!picture || !pixels)
        return {};
    if (picture->packedSize == 0)
        return unpack(*picture, pixels);
    const QString key = cacheKey(name, ratio);
    QHash<QString, QImage> &cache = imageCache();
    if (const auto kept = cache.constFind(key); kept != cache.constEnd())
        return *kept;
    const QImage image = unpack(*picture, pixels);
    return image.isNull() ? image : *cache.insert(key, image);
}

QPixmap BuiltInPictureSet::pixmap(const QString &name, int ratio) const
{
    const QString key = cacheKey(name, ratio);
    QHash<QString, QPixmap> &cache = pixmapCache();
    if (const auto kept = cache.constFind(key); kept != cache.constEnd())
        return *kept;
    const BuiltInPicture *picture = find(name, ratio);
    if (!picture || !pixels)
        return {};
    QPixmap made;
    if (const auto image = imageCache().constFind(key); image != imageCache().constEnd()) {
        made = QPixmap::fromImage(*image, Qt::NoFormatConversion);
    } else {
        QImage unpacked = unpack(*picture, pixels);
        if (unpacked.isNull())
            return {};
        made = QPixmap::fromImage(std::move(unpacked), Qt::NoFormatConversion); // no copy
        // (an unpacked picture's pixmap keeps drawing from the read-only data)
    }
    if (cache.isEmpty())
        qAddPostRoutine(dropPixmaps);
    return *cache.insert(key, made);
}

int pictureRatioFor(qreal devicePixelRatio)
{
    return devicePixelRatio > 1.0 ? 2 : 1;
}

int applicationPictureRatio()
{
    return qGuiApp ? pictureRatioFor(qGuiApp->devicePixelRatio()) : 1;
}

} // namespace keyrova
