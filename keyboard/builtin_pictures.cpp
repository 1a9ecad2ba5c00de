#include "keyboard/builtin_pictures.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QSysInfo>
#include <algorithm>
#include <cstring>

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
    QImage image(pixels + picture->offset, picture->width, picture->height, picture->bytesPerLine,
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(picture->ratio);
    return image;
}

QPixmap BuiltInPictureSet::pixmap(const QString &name, int ratio) const
{
    const QString key = QStringLiteral("%1@%2").arg(name).arg(ratio);
    QHash<QString, QPixmap> &cache = pixmapCache();
    if (const auto kept = cache.constFind(key); kept != cache.constEnd())
        return *kept;
    const QImage picture = image(name, ratio);
    if (picture.isNull())
        return {};
    if (cache.isEmpty())
        qAddPostRoutine(dropPixmaps);
    return *cache.insert(key, QPixmap::fromImage(picture, Qt::NoFormatConversion));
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
