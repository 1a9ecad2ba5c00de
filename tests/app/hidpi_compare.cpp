// Compares screenshots of the main window taken at device-pixel ratios 1 and 2:
//
//   keyrova_hidpi_compare <ratio 1 shot> <ratio 2 shot>
//
// - the ratio 2 window is exactly twice as large (the layout is kept in logical pixels);
// - the keyboard picture is found pixel for pixel in the ratio 1 shot, and its ratio 2
//   pixels stand pixel for pixel at twice that place in the ratio 2 shot (sharp, not an
//   enlarged ratio 1 picture, and in the same logical place);
// - the ratio 2 shot brought down to ratio 1 looks like the ratio 1 shot: closely on the
//   home-row key tops, loosely over the whole window (texts are hinted differently).
// Prints the measures; exits 1 when a check fails.
#include "keyboard/builtin_pictures.h"
#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <optional>

using namespace keyrova;

namespace {

QImage loadShot(const char *path)
{
    return QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
}

// Whether `patch` of `picture` (opaque pixels) lies at `at` in `shot`, pixel for pixel.
bool patchAt(const QImage &shot, QPoint at, const QImage &picture, QRect patch)
{
    if (!shot.rect().contains(QRect(at, patch.size())))
        return false;
    for (int y = 0; y < patch.height(); ++y) {
        const auto *s = reinterpret_cast<const QRgb *>(shot.constScanLine(at.y() + y)) + at.x();
        const auto *p
            = reinterpret_cast<const QRgb *>(picture.constScanLine(patch.top() + y)) + patch.left();
        for (int x = 0; x < patch.width(); ++x)
            if ((s[x] & 0xffffff) != (p[x] & 0xffffff))
                return false;
    }
    return true;
}

struct Found {
    int number;
    QPoint at; // logical pixels
};

// The keyboard picture shown in a ratio 1 shot, found by its upper rows (the hands do not
// reach them).
std::optional<Found> findPicture(const QImage &shot)
{
    for (int number = 100; number <= 109; ++number) {
        const QImage picture
            = keyboard::keyboardPictureImage(number, 1).convertToFormat(QImage::Format_RGB32);
        const QRect patch(0, 0, picture.width(), 60);
        for (int y = 0; y + patch.height() <= shot.height(); ++y)
            for (int x = 0; x + patch.width() <= shot.width(); ++x)
                if (patchAt(shot, { x, y }, picture, patch))
                    return Found { number, { x, y } };
    }
    return std::nullopt;
}

QImage halved(const QImage &image)
{
    return image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double meanDifference(const QImage &a, const QImage &b, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x]))
                + std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * area.width() * area.height());
}

// The key tops of the home row (A to the key right of L) in picture pixels.
QRect homeRowInPicture()
{
    const keyboard::LayoutReadResult read
        = keyboard::readKeyLayoutFile(QStringLiteral(KEYROVA_HIDPI_NOMAL));
    if (!read.ok())
        return {};
    const auto label = [&](int key) {
        return QPoint(read.layout.keys[key].topX, read.layout.keys[key].topY) / 15
            - keyboard::KeyboardPictureTwips / 15;
    };
    return QRect(label(26) - QPoint(10, 8), label(36) + QPoint(30, 28));
}

int failed = 0;
void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    failed += ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: keyrova_hidpi_compare <ratio 1 shot> <ratio 2 shot>\n");
        return 2;
    }
    const QImage one = loadShot(argv[1]);
    const QImage two = loadShot(argv[2]);
    if (one.isNull() || two.isNull()) {
        std::fprintf(stderr, "keyrova_hidpi_compare: cannot read the screenshots\n");
        return 2;
    }
    std::printf("window: %dx%d at ratio 1, %dx%d at ratio 2\n", one.width(), one.height(),
        two.width(), two.height());
    check(two.size() == one.size() * 2, "the ratio 2 window is exactly twice as large");

    const std::optional<Found> found = findPicture(one);
    check(found.has_value(), "the keyboard picture is in the ratio 1 shot");
    if (!found || two.size() != one.size() * 2)
        return 1;
    std::printf("picture %d at %d,%d\n", found->number, found->at.x(), found->at.y());
    const QImage sharp
        = keyboard::keyboardPictureImage(found->number, 2).convertToFormat(QImage::Format_RGB32);
    check(patchAt(two, found->at * 2, sharp, QRect(0, 0, sharp.width(), 120)),
        "the ratio 2 picture's own pixels stand at twice that place");

    const QImage down = halved(two);
    const QRect homeRow = homeRowInPicture().translated(found->at);
    const double keyTops = meanDifference(down, one, homeRow);
    const double window = meanDifference(down, one, one.rect());
    std::printf("mean difference per channel: home-row key tops %.2f, whole window %.2f\n", keyTops,
        window);
    check(!homeRow.isEmpty() && keyTops < 6.0, "the home-row key tops agree");
    check(window < 12.0, "the whole window agrees");
    return failed ? 1 : 0;
}
