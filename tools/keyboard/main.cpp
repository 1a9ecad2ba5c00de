// Build-time generator: reads the keyboard geometry table and writes the key layout files
// and every keyboard picture and finger image as PNG files.
//
//   keyrova_keyboard_assets <geometry table> <output folder>
//
// Output: <folder>/nomal.dat, <folder>/RightOne.dat, <folder>/keyboard/100.png..109.png,
// <folder>/icons/200.png..230.png, 50.png, 51.png.
#include "tools/keyboard/artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace keyrova::keyboard;
using namespace keyrova::keyboard::assets;

namespace {

int failWith(const QString &message)
{
    std::fprintf(stderr, "keyrova_keyboard_assets: %s\n", qPrintable(message));
    return 1;
}

bool savePng(const QImage &image, const QString &path)
{
    return !image.isNull() && image.save(path, "PNG");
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
    error = artwork.checkPlacements();
    if (!error.isEmpty())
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
    for (int number : Artwork::pictureNumbers())
        if (!savePng(artwork.keyboardPicture(number),
                out.filePath(QStringLiteral("keyboard/%1.png").arg(number))))
            return failWith(QStringLiteral("cannot write picture %1").arg(number));
    QImage unused(1, 1, QImage::Format_ARGB32);
    unused.fill(Qt::transparent);
    const QList<int> icons = artwork.iconNumbers();
    for (int number = IconMarker; number <= LastIcon; ++number)
        if (!savePng(icons.contains(number) ? artwork.icon(number) : unused,
                out.filePath(QStringLiteral("icons/%1.png").arg(number))))
            return failWith(QStringLiteral("cannot write image %1").arg(number));
    for (int number : { LampOff, LampOn })
        if (!savePng(
                artwork.icon(number), out.filePath(QStringLiteral("icons/%1.png").arg(number))))
            return failWith(QStringLiteral("cannot write lamp %1").arg(number));
    return 0;
}
