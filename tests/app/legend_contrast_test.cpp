// Every legend printed on the keys stays readable while the hands are shown: in each course
// set and home position, at device-pixel ratios 1 and 2, the main window's keyboard is taken
// as it paints itself (the picture with its resting hands, and over it the whole guidance of
// every typing key in turn), and each legend's ink keeps a contrast of at least 4.5:1 (WCAG
// AA) against the key top around it.
#include "app/keyboard_canvas.h"
#include "app/keyboard_window.h"
#include "keyboard/key_guidance.h"
#include "keyboard/pictures.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"
#include "tools/keyboard/artwork.h"
#include "tools/keyboard/geometry.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace keyrova;

namespace {

// A legend at exactly 4.5 passes, since the test counts a legend only when its ratio is smaller.
constexpr double LeastContrast = 4.5;
// The key loop runs up to and including this number. With key 0 for the resting hands that is 49
// paintings per set, position and ratio, and 588 over the 12 combinations.
constexpr int TypingKeyLast = 48;

// A file that cannot be opened reads as empty, so a wrong path is not reported here but by
// whatever uses the bytes next, such as the geometry parse.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Relative luminance of an sRGB colour (WCAG 2).
double luminance(QRgb rgb)
{
    // Undoes the sRGB gamma of one channel from 0 to 255. The three weights add up to 1, so white
    // gives 1 and black 0, while the mid grey 128 gives only about 0.22.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// Takes the values by copy because the search reorders them. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// One legend's pixels, found on the bare keyboard (no hands), in device pixels of the picture:
// its ink (the pixels as dark as its darkest, within 5 % of the way to the key top) and the key
// top right around its strokes.
struct LegendPixels {
    std::string name;
    std::vector<QPoint> ink;
    std::vector<QPoint> top;
};

// Works in two passes over each legend's box: the first finds the darkest and lightest luminance,
// the second sorts the pixels by where they lie between them. With 0.0 and 0.8, ink is at most
// 0.04 and key top at least 0.736; the blended edge pixels between belong to neither list.
std::vector<LegendPixels> legendPixels(
    const QList<keyboard::assets::LegendBox> &boxes, const QImage &bare, int ratio)
{
    std::vector<LegendPixels> legends;
    for (const keyboard::assets::LegendBox &legend : boxes) {
        // The box is scaled from ratio 1 to device pixels and rounded outward, so pixels it covers
        // in part are kept. The intersection keeps the pixel reads inside the picture.
        const QRect area = QRectF(legend.box.topLeft() * ratio, legend.box.size() * ratio)
                               .toAlignedRect()
                               .intersected(bare.rect());
        // The limits start the wrong way round so that the first pixel replaces both. An empty
        // area leaves both pixel lists empty, and contrast() then gives 0.05 / 0.05 = 1, which
        // counts as unreadable.
        double darkest = 1, lightest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const double l = luminance(bare.pixel(x, y));
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        LegendPixels pixels { (legend.keyId + QLatin1Char(' ') + legend.text).toStdString(), {},
            {} };
        const double span = lightest - darkest;
        const auto at = [&](int x, int y) { return luminance(bare.pixel(x, y)); };
        // The key top around the legend: as far from its strokes as the halo the pictures give
        // every legend.
        const int reach = int(keyboard::assets::LegendHaloPixels * ratio);
        // Searches a disc, not a square: with a reach of 2 the offset (1, 1) counts and (2, 1)
        // does not, as 5 is more than 4. Only pixels inside the legend's own box count as strokes,
        // so a neighbouring legend cannot mark key top as its own.
        const auto nearStroke = [&](int x, int y) {
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (dx * dx + dy * dy <= reach * reach && area.contains(x + dx, y + dy)
                        && at(x + dx, y + dy) < lightest - 0.3 * span)
                        return true;
            return false;
        };
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const double l = at(x, y);
                if (l <= darkest + 0.05 * span)
                    pixels.ink.push_back({ x, y });
                else if (l >= lightest - 0.08 * span && nearStroke(x, y))
                    pixels.top.push_back({ x, y });
            }
        legends.push_back(std::move(pixels));
    }
    return legends;
}

// The points were chosen on the bare picture and are read again here, so the shot must be cropped
// to the picture and have the same ratio. Medians keep a few covered pixels from deciding the
// result. Ink at 0.1 on a top at 0.5 gives 0.55 / 0.15, about 3.7.
double contrast(const LegendPixels &legend, const QImage &shot)
{
    std::vector<double> ink, top;
    for (const QPoint &p : legend.ink)
        ink.push_back(luminance(shot.pixel(p)));
    for (const QPoint &p : legend.top)
        top.push_back(luminance(shot.pixel(p)));
    const double a = median(ink), b = median(top);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class LegendContrast : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(
            QStringLiteral("AppData/nomal.dat"), readFile(QStringLiteral(KEYROVA_TEST_NOMAL)));
        dir.write(QStringLiteral("AppData/RightOne.dat"),
            readFile(QStringLiteral(KEYROVA_TEST_RIGHTONE)));
        dir.write(QStringLiteral("user/.keep"), QByteArray());
        QString error;
        ASSERT_TRUE(
            geometry.parse(QString::fromUtf8(readFile(keyrova::testing::sourceDir()
                               + QStringLiteral("/resources/keyboard/jis106_geometry.txt"))),
                error))
            << error.toStdString();
        // The artwork is built from the geometry, so this must come after the parse has succeeded.
        ASSERT_TRUE(artwork.prepare(geometry, error)) << error.toStdString();
    }

    // Replaces the session that the window refers to, so the window of an earlier call must be
    // gone before the next call. The test keeps each window local to one home position for this.
    std::unique_ptr<app::KeyboardWindow> openWindow(int courseKind, int homePosition)
    {
        session = std::make_unique<app::Session>();
        session->platform = fake.platform();
        session->env.windowsFamily = platform::WindowsFamily::Nt;
        session->env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
        session->env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
        session->data.UserName[0] = QStringLiteral("Taro");
        session->data.CourseKind.fill(courseKind);
        session->data.HomePositionNo.fill(homePosition);
        session->data.HomePositionAsk.fill(false);
        auto window = std::make_unique<app::KeyboardWindow>(*session);
        EXPECT_TRUE(window->load());
        window->activate();
        return window;
    }

    // Members are destroyed in reverse order, so the session goes before the fake platform and the
    // folder it was set up with.
    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    std::unique_ptr<app::Session> session;
    keyboard::assets::Geometry geometry;
    keyboard::assets::Artwork artwork;
};

} // namespace

TEST_F(LegendContrast, EveryLegendReadsAboveTheHandsInEveryCourseSet)
{
    const struct {
        const char *name;
        int courseKind;
        bool kana;
    } sets[] = { { "alphabet", 0, false }, { "kana", 1, true }, { "romaji", 2, false } };
    for (const auto &set : sets) {
        for (const int homePosition : { 0, 1 }) {
            auto window = openWindow(set.courseKind, homePosition);
            auto *canvas
                = window->findChild<app::KeyboardCanvas *>(QStringLiteral("KeyboardCanvas"));
            ASSERT_NE(canvas, nullptr);
            for (const int ratio : { 1, 2 }) {
                SCOPED_TRACE(::testing::Message()
                    << set.name << ", home position " << homePosition << ", ratio " << ratio);
                canvas->adoptRatio(ratio);
                const QImage bare = keyboard::keyboardPictureImage(set.kana ? 105 : 104, ratio)
                                        .convertToFormat(QImage::Format_RGB32);
                const std::vector<LegendPixels> legends
                    = legendPixels(artwork.legendBoxes(set.kana), bare, ratio);
                // The picture's own place in the canvas, in device pixels.
                const QPoint picture
                    = QPoint(platform::twipsToPixels(keyboard::KeyboardPictureTwips.x()),
                          platform::twipsToPixels(keyboard::KeyboardPictureTwips.y()))
                    * ratio;
                std::map<std::string, std::pair<double, int>> worst; // contrast, key shown
                // The bare picture sets the starting value, so key 0 in a failure can mean the
                // bare keyboard as well as the resting hands.
                for (const auto &legend : legends)
                    worst[legend.name] = { contrast(legend, bare), 0 };
                for (int key = 0; key <= TypingKeyLast; ++key) { // 0: the resting hands alone
                    // A key may need fewer overlays than the one before it; without this the
                    // leftover slots would still be painted.
                    canvas->hideFingerPictures();
                    const keyboard::KeyGuidance guidance
                        = keyboard::guidanceForKey(session->keys, key, key % 2 == 1);
                    int slot = 0;
                    for (const keyboard::Overlay &overlay : guidance.whole()) {
                        canvas->setPicture(slot, overlay.icon, overlay.twips);
                        canvas->setPictureShown(slot, true);
                        ++slot;
                    }
                    // The image has device size but is painted in logical coordinates: a 400 by
                    // 200 canvas at ratio 2 fills 800 by 400 pixels. Without the ratio set, the
                    // painting would fill only a quarter of it.
                    QImage shot(canvas->size() * ratio, QImage::Format_RGB32);
                    shot.setDevicePixelRatio(ratio);
                    canvas->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
                    // After the crop, pixel (x, y) is the same place as in the bare picture, which
                    // the legend points rely on.
                    shot = shot.copy(QRect(picture, bare.size()));
                    if (qEnvironmentVariableIsSet("KEYROVA_CONTRAST_SHOTS")) // for a look
                        shot.save(QStringLiteral("%1/%2-%3-%4x-key%5.png")
                                      .arg(qEnvironmentVariable("KEYROVA_CONTRAST_SHOTS"))
                                      .arg(QLatin1String(set.name))
                                      .arg(homePosition)
                                      .arg(ratio)
                                      .arg(key));
                    for (const auto &legend : legends) {
                        const double c = contrast(legend, shot);
                        if (c < worst[legend.name].first)
                            worst[legend.name] = { c, key };
                    }
                }
                canvas->hideFingerPictures();
                int unreadable = 0;
                for (const auto &[name, seen] : worst) {
                    // The count rises only for legends below the limit, and only the first 12 are
                    // listed: 15 unreadable ones give 12 lines, and the check below reports 15.
                    if (seen.first < LeastContrast && ++unreadable <= 12)
                        ADD_FAILURE() << name << ": " << seen.first << ":1 with the hands of key "
                                      << seen.second;
                }
                EXPECT_EQ(unreadable, 0) << "legends below " << LeastContrast << ":1";
            }
        }
    }
}
