// Build-time generator of the guided introduction's pictures, drawn in the style of the
// keyboard pictures (the same key faces, skin and outline colours, antialiased):
//
//   keyrova_guidance_pictures <output folder>
//
// Pictures: Image4 (a finger bent over a key, as the home position wants it), Image5 and
// Image6 (white upward curved arrows on the window's green, pointing at the menu bar: Image5
// up and to the right, Image6 up and to the left) and Rmark (the registered mark beside the
// title), each drawn at device-pixel ratios 1 and 2. Output: <name>.png and <name>@2x.png,
// and the program's built-in pixels (guidance.pixels, guidance_pixels.S, guidance_table.cpp;
// see tools/pictures/pixel_blob.h).
#include "tools/keyboard/palette.h"
#include "tools/pictures/pixel_blob.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor WindowGreen(0x00, 0x80, 0x00);
using namespace keyrova::keyboard::assets::palette;
using keyrova::assets::PixelBlobWriter;
using keyrova::assets::savePicturePng;
const QColor Nail(255, 240, 232);

// An image of the given logical size drawn at a device-pixel ratio; painters on it work in
// logical pixels.
QImage canvas(int width, int height, int ratio, const QColor &fill)
{
    QImage image(width * ratio, height * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

// A key seen from the side with a finger arched over it, its tip straight down on the key.
QImage bentFinger(int ratio)
{
    QImage image = canvas(150, 110, ratio, WindowGreen);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The keyboard's edge and one key.
    p.setPen(Qt::NoPen);
    p.setBrush(BodyTop);
    p.drawRoundedRect(QRectF(4, 96, 142, 14), 4, 4);
    p.setBrush(KeySide);
    p.drawRoundedRect(QRectF(52, 80, 50, 20), 3, 3);
    QLinearGradient face(0, 74, 0, 86);
    face.setColorAt(0, KeyFaceTop);
    face.setColorAt(1, KeyFaceBottom);
    p.setBrush(face);
    p.setPen(QPen(QColor(0x1c, 0x1f, 0x24), 1));
    p.drawRoundedRect(QRectF(56, 74, 42, 12), 2, 2);
    // Back of the hand, knuckle high, two bends, fingertip upright on the key.
    QPainterPath finger(QPointF(0, 30));
    finger.cubicTo(QPointF(30, 14), QPointF(62, 10), QPointF(82, 22));
    finger.cubicTo(QPointF(96, 30), QPointF(90, 52), QPointF(84, 72));
    finger.lineTo(QPointF(70, 72));
    finger.cubicTo(QPointF(74, 54), QPointF(76, 40), QPointF(66, 36));
    finger.cubicTo(QPointF(48, 32), QPointF(24, 44), QPointF(0, 58));
    finger.closeSubpath();
    p.setBrush(Skin);
    p.setPen(QPen(Outline, 2));
    p.drawPath(finger);
    p.setBrush(Nail);
    p.setPen(QPen(Outline, 1.2));
    p.drawRoundedRect(QRectF(84, 52, 6, 16), 2, 2);
    // Joint creases.
    p.setPen(QPen(Outline, 1.2));
    p.drawArc(QRectF(60, 16, 12, 10), 200 * 16, 80 * 16);
    p.drawArc(QRectF(80, 36, 10, 10), 250 * 16, 80 * 16);
    // The right angle between fingertip and key.
    p.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
    p.drawLine(QPointF(104, 72), QPointF(104, 40));
    p.drawLine(QPointF(104, 72), QPointF(128, 72));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawRect(QRectF(104, 64, 8, 8));
    return image;
}

// A thick white arrow on green that rises from the bottom and ends pointing up; bend < 0
// curves it in from the lower right, bend > 0 from the lower left.
QImage curvedArrow(int width, int height, double bend, int ratio)
{
    QImage image = canvas(width, height, ratio, WindowGreen);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width;
    const double h = height;
    const QPointF tip(w * (0.5 + 0.2 * bend), 3);
    const QPointF tail(w * (0.5 - 0.3 * bend), h - 4);
    const double head = std::min(w, h) * 0.5;
    QPainterPath shaft(tail);
    shaft.cubicTo(QPointF(tail.x(), h * 0.55), QPointF(tip.x(), h * 0.7),
        QPointF(tip.x(), tip.y() + head * 0.8));
    p.setPen(QPen(Qt::white, std::max(4.0, std::min(w, h) * 0.2), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shaft);
    QPainterPath arrowHead(tip);
    arrowHead.lineTo(tip + QPointF(head * 0.6, head));
    arrowHead.lineTo(tip + QPointF(-head * 0.6, head));
    arrowHead.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(arrowHead);
    return image;
}

// The registered mark: a white ring with an R.
QImage registeredMark(int ratio)
{
    QImage image = canvas(22, 22, ratio, WindowGreen);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("R"));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyrova_guidance_pictures <output folder>\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "keyrova_guidance_pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    PixelBlobWriter pixels(QStringLiteral("guidance"));
    for (int ratio : { 1, 2 }) {
        const struct {
            const char *name;
            QImage image;
        } pictures[] = {
            { "Image4", bentFinger(ratio) },
            { "Image5", curvedArrow(72, 36, 1, ratio) },
            { "Image6", curvedArrow(72, 36, -1, ratio) },
            { "Rmark", registeredMark(ratio) },
        };
        for (const auto &picture : pictures) {
            const QString name = QString::fromLatin1(picture.name);
            pixels.add(QStringLiteral("guidance/") + name, ratio, picture.image);
            if (!savePicturePng(picture.image, ratio, out.filePath(name))) {
                std::fprintf(stderr, "keyrova_guidance_pictures: cannot write %s\n", picture.name);
                return 1;
            }
        }
    }
    QString error;
    if (!pixels.write(out.path(), error)) {
        std::fprintf(stderr, "keyrova_guidance_pictures: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
