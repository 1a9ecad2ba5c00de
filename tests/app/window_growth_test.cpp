// The enlarged main window: the factor a size gives, the member's kept size, and a window
// at factor 2 that keeps every place in twips, judges keys and shows the 2x pictures.
#include "app/keyboard_canvas.h"
#include "app/keyboard_window.h"
#include "app/window_growth.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "tests/app/one_member_data.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

using namespace keyrova;
using app::RememberedSize;

namespace {

// Checks the enlarged window from the inside out: first the plain factor calculation, then the
// text and the per-member file of a kept size, then a real window resized through its growing
// area. The file tests need only a folder, while the fixture loads a whole window over fake
// platform data. The last test destroys the window and builds another over the same session, so
// the size it finds must come from what was stored.
const QSize Own(586, 390);

TEST(WindowGrowth, TheFactorIsTheLargestThatFitsAndNeverBelowOne)
{
    // The smaller of the width and height ratios wins: 1172 x 585 gives 2 and 1.5, so 1.5. For 594
    // x 396 the smaller ratio is 594 / 586, about 1.0137, which is less than 1/64 above 1 and
    // counts as 1. An invalid size gives 1 too.
    const struct {
        QSize available;
        qreal factor;
    } cases[] = {
        { Own, 1 },
        { QSize(879, 585), 1.5 },
        { QSize(1172, 780), 2 },
        { QSize(2000, 780), 2 }, // wider than tall: the height decides, the rest is green
        { QSize(1172, 585), 1.5 },
        { QSize(594, 396), 1 }, // within 1/64 of 1: the window's own size
        { QSize(500, 300), 1 },
        { QSize(), 1 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(app::growthFactor(c.available, Own), c.factor)
            << c.available.width() << "x" << c.available.height();
}

TEST(WindowGrowth, TheKeptSizeReadsBackAndAnythingElseIsNone)
{
    const RememberedSize size { QSize(1172, 780), true };
    EXPECT_EQ(app::encodeRememberedSize(size), QByteArray("KeyrovaWindowSize 1\r\n1172 780 1\r\n"));
    EXPECT_EQ(app::decodeRememberedSize(app::encodeRememberedSize(size)), size);
    // Rejected in turn: empty text, format number 2, a missing flag, a negative width, a height
    // that is no number, a flag other than 0 or 1, a width that is too large, and a missing first
    // line.
    for (const char *bad : { "", "KeyrovaWindowSize 2\r\n800 600 0\r\n",
             "KeyrovaWindowSize 1\r\n800 600\r\n", "KeyrovaWindowSize 1\r\n-800 600 0\r\n",
             "KeyrovaWindowSize 1\r\n800 x 0\r\n", "KeyrovaWindowSize 1\r\n800 600 2\r\n",
             "KeyrovaWindowSize 1\r\n99999 600 0\r\n", "800 600 0\r\n" })
        EXPECT_EQ(app::decodeRememberedSize(bad), std::nullopt) << bad;
}

TEST(WindowGrowth, EachMemberKeepsTheirOwnSize)
{
    keyrova::testing::TempDir dir;
    const QString folder = platform::toWindowsPath(dir.path());
    EXPECT_EQ(app::readRememberedSize(folder, 0), std::nullopt);
    ASSERT_TRUE(app::writeRememberedSize(folder, 0, { QSize(900, 600), false }).ok());
    ASSERT_TRUE(app::writeRememberedSize(folder, 2, { QSize(1200, 800), true }).ok());
    EXPECT_EQ(app::readRememberedSize(folder, 0), (RememberedSize { QSize(900, 600), false }));
    EXPECT_EQ(app::readRememberedSize(folder, 2), (RememberedSize { QSize(1200, 800), true }));
    // The member number is part of the file name, which is why writing for member 2 left member
    // 0's size alone.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("WindowSize2.txt"))));
}

class GrownWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyrova::testing::layOutOneMember(dir, fake, session);
        window = std::make_unique<app::KeyboardWindow>(session);
        ASSERT_TRUE(window->load());
        window->activate();
        window->show();
        canvas = window->findChild<app::KeyboardCanvas *>(QStringLiteral("KeyboardCanvas"));
        area = window->findChild<app::GrowingArea *>(QStringLiteral("GrowingArea"));
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(area, nullptr);
    }

    void growTo(QSize clientArea)
    {
        // What the window needs around the area is its size minus the area's; adding that to the
        // wanted size gives the area exactly clientArea.
        window->resize(window->size() - area->size() + clientArea);
        QApplication::processEvents();
        ASSERT_EQ(area->size(), clientArea);
    }

    // Members are destroyed in reverse order, so the window goes before the session, platform and
    // folder it was built on.
    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    app::Session session;
    std::unique_ptr<app::KeyboardWindow> window;
    // Both pointers are looked up inside the window and own nothing; they are stale once the
    // window is reset.
    app::KeyboardCanvas *canvas = nullptr;
    app::GrowingArea *area = nullptr;
};

TEST_F(GrownWindow, AtFactorTwoThePlacesStayInTwipsTheKeysAreJudgedAndThePicturesAre2x)
{
    EXPECT_EQ(area->size(), Own);
    EXPECT_EQ(canvas->parentWidget(), area);
    growTo(Own * 2);
    EXPECT_DOUBLE_EQ(area->factor(), 2);
    ASSERT_NE(canvas->graphicsProxyWidget(), nullptr);
    EXPECT_EQ(canvas->size(), Own); // laid out as before
    EXPECT_DOUBLE_EQ(canvas->pictureRatio(), 2);
    EXPECT_DOUBLE_EQ(canvas->keyboardPicture().devicePixelRatio(), 2);
    const auto *image6 = canvas->findChild<QLabel *>(QStringLiteral("Image6"));
    ASSERT_NE(image6, nullptr);
    EXPECT_DOUBLE_EQ(image6->pixmap().devicePixelRatio(), 2);

    // The menu is not opened on screen here, so its opening signal is sent by hand before a course
    // is started from it.
    Q_EMIT window->menus().menu(QStringLiteral("mnuAlphSpeedup"))->aboutToShow();
    window->startSpeedCourse(QStringLiteral("mnuFixABC"));
    constexpr int VkA = 65, VkX = 88;
    window->engine().keyDown(VkX, false); // "a" is asked: a miss, with the press marker
    const int marker = app::KeyboardCanvas::slotOf({ lesson::FingerGroup::ImageNo, 1 });
    const keyboard::FingerFrame &place
        = session.keys.key(session.keys.keyForVirtualKey(VkX)).frames[1];
    // The expected place is converted from the key's own twips without the factor, so a position
    // multiplied by 2 would fail here.
    EXPECT_EQ(canvas->picture(marker).at,
        QPoint(platform::twipsToPixels(place.left), platform::twipsToPixels(place.top)));
    window->engine().keyUp(VkX);
    window->engine().keyDown(VkA, false);
    window->engine().keyUp(VkA);
    EXPECT_EQ(window->engine().counts().MissKeyCount, 1);
    EXPECT_EQ(window->engine().counts().CorrectKeyCount, 1);

    // Back at its own size the canvas is an ordinary child again, with the 1x pictures.
    growTo(Own);
    EXPECT_DOUBLE_EQ(area->factor(), 1);
    EXPECT_EQ(canvas->graphicsProxyWidget(), nullptr);
    EXPECT_EQ(canvas->parentWidget(), area);
    EXPECT_DOUBLE_EQ(canvas->pictureRatio(), 1);
    EXPECT_DOUBLE_EQ(canvas->keyboardPicture().devicePixelRatio(), 1);
}

TEST_F(GrownWindow, TheSizeIsKeptForTheMemberAndComesBackAtTheNextStart)
{
    growTo(QSize(703, 468)); // the test screen is 800 x 600
    // The size has to be stored while the area still exists; the next line destroys it with its
    // window.
    area->rememberNow();
    window.reset();
    window = std::make_unique<app::KeyboardWindow>(session);
    ASSERT_TRUE(window->load());
    window->show();
    QApplication::processEvents();
    // The old area died with the first window and must be found again. The canvas pointer is not
    // renewed, so it must not be used from here on.
    area = window->findChild<app::GrowingArea *>(QStringLiteral("GrowingArea"));
    EXPECT_EQ(area->size(), QSize(703, 468));
    // 703 / 586 is about 1.1997 and 468 / 390 is 1.2, so the width decides.
    EXPECT_DOUBLE_EQ(area->factor(), 703.0 / 586);
}

} // namespace
