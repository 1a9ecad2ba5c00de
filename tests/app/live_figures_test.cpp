// The live speed and accuracy line of the main window while a pass is typed.
#include "app/keyboard_window.h"
#include "app/live_figures.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "records/view_settings.h"
#include "tests/app/one_member_data.h"
#include "tests/support/temp_dir.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

using namespace keyrova;

TEST(LiveFiguresText, SpeedSoFarAndAccuracyAsTheGraphCountsIt)
{
    EXPECT_EQ(
        app::liveFiguresText(0, 0, 0, 0), QStringLiteral("スピード 0.0 ｽﾄﾛｰｸ/分　正解率 0.0 %"));
    EXPECT_EQ(app::liveFiguresText(30, 40, 2, 12),
        QStringLiteral("スピード 150.0 ｽﾄﾛｰｸ/分　正解率 95.0 %"));
    EXPECT_EQ(
        app::liveFiguresText(3, 3, 5, 1), QStringLiteral("スピード 180.0 ｽﾄﾛｰｸ/分　正解率 0.0 %"));
}

// A new text repaints only part of the line: outside that part the old text's pixels are
// the new one's.
TEST(LiveFiguresLine, RepaintsWhereverTheNewTextDiffers)
{
    app::LiveFiguresLine line;
    line.setFont(QFont(QStringLiteral("IPAGothic"), 9));
    line.resize(460, 14);
    auto drawn = [&](const QString &text) {
        line.setText(text);
        QImage image(line.size(), QImage::Format_RGB32);
        image.fill(QColor(0, 128, 0));
        line.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    struct Case {
        const char *name;
        QString before, after;
        bool sameWidth; // only the figure's own digits are repainted
    };
    const Case cases[] = {
        { "the speed", app::liveFiguresText(10, 10, 0, 3), app::liveFiguresText(11, 11, 0, 3.2),
            true },
        { "the accuracy", app::liveFiguresText(10, 11, 1, 3), app::liveFiguresText(10, 12, 2, 3),
            true },
        { "both", app::liveFiguresText(10, 11, 1, 3), app::liveFiguresText(12, 13, 2, 3.5), false },
        { "a digit more", app::liveFiguresText(49, 49, 0, 30), app::liveFiguresText(50, 50, 0, 3),
            false },
        { "a digit less", app::liveFiguresText(50, 50, 0, 3), app::liveFiguresText(50, 50, 0, 30),
            false },
        { "the same", app::liveFiguresText(10, 10, 0, 3), app::liveFiguresText(10, 10, 0, 3),
            false },
    };
    for (const Case &c : cases) {
        const QImage before = drawn(c.before);
        const QImage after = drawn(c.after);
        const QRect part = line.changedPart(c.before, c.after);
        QImage outside = after;
        QImage oldOutside = before;
        for (QImage *image : { &outside, &oldOutside })
            QPainter(image).fillRect(part, Qt::black);
        EXPECT_EQ(outside, oldOutside) << c.name;
        if (c.before == c.after)
            EXPECT_TRUE(part.isEmpty()) << c.name;
        else
            EXPECT_LT(part.width(), line.width() / (c.sameWidth ? 4 : 1)) << c.name;
    }
}

// A screen reader reads the line as a label's text, as the figures change.
TEST(LiveFiguresLine, ScreenReadersReadItsFigures)
{
    app::LiveFiguresLine line;
    const QString figures = app::liveFiguresText(30, 40, 2, 12);
    line.setText(figures);
    QAccessibleInterface *seen = QAccessible::queryAccessibleInterface(&line);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->role(), QAccessible::StaticText);
    EXPECT_EQ(seen->text(QAccessible::Name), figures);
    line.setText(app::liveFiguresText(31, 41, 2, 12));
    EXPECT_EQ(seen->text(QAccessible::Name), app::liveFiguresText(31, 41, 2, 12));
}

class LiveFiguresWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyrova::testing::layOutOneMember(dir, fake, session);
        window = std::make_unique<app::KeyboardWindow>(session);
        ASSERT_TRUE(window->load());
        window->activate();
        window->show();
        window->controller().switchCourseSet(platform::CourseSet::Alphabet);
    }
    void press(int virtualKey)
    {
        window->engine().keyDown(virtualKey, false);
        window->engine().keyUp(virtualKey);
    }
    void typeNext()
    {
        const QChar c = window->engine().position().NowChar.toUpper().at(0);
        press(c == u',' ? 0xBC : c == u'.' ? 0xBE : c.unicode()); // VK_OEM_COMMA, VK_OEM_PERIOD
    }
    app::LiveFiguresLine *line() const
    {
        return window->findChild<app::LiveFiguresLine *>(QStringLiteral("LiveFigures"));
    }
    bool lineShown() const { return line()->isVisibleTo(window.get()); }

    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    app::Session session;
    std::unique_ptr<app::KeyboardWindow> window;
};

// While a speed pass runs the line shows the speed so far and the accuracy, between the
// progress bar and the missed keys; the record display of the pass's end never shares the
// window with it; the options item hides it for the member, remembered in the member's file.
TEST_F(LiveFiguresWindow, ShowsWhileAPassRunsAndHidesWhenTheMemberSaysSo)
{
    window->menus().menu(QStringLiteral("mnuAlphSpeedup"))->aboutToShow();
    window->startSpeedCourse(QStringLiteral("mnuFixABC"));
    ASSERT_TRUE(line() != nullptr);
    for (int i = 0; i < 10; ++i) {
        fake.clock->advanceMs(300); // 200 strokes a minute
        typeNext();
    }
    press('1'); // one miss
    QApplication::processEvents(); // the line is written once the key is judged
    EXPECT_TRUE(lineShown());
    EXPECT_EQ(line()->text(), QStringLiteral("スピード 200.0 ｽﾄﾛｰｸ/分　正解率 90.0 %"));
    // Nothing described stands where it is: the progress bar ends at 214, the missed keys
    // start at 450 (twips).
    const QRect place = line()->geometry();
    EXPECT_GE(place.top(), platform::twipsToPixels(214));
    EXPECT_LE(place.bottom(), platform::twipsToPixels(450));
    EXPECT_FALSE(
        place.intersects(window->findChild<QLabel *>(QStringLiteral("Label4"))->geometry()));

    QAction *item = window->menus().action(QStringLiteral("mnuLiveFigures"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked()); // on until the member turns it off
    item->trigger(); // off
    EXPECT_FALSE(lineShown());
    records::ViewSettings stored;
    ASSERT_TRUE(records::loadViewSettings(session.env.liveDataFolder(), 0, stored).ok());
    EXPECT_FALSE(stored.liveFiguresShown);
    item->trigger(); // on again
    EXPECT_TRUE(lineShown());

    // The pass ends: the record display shows and the line goes.
    QTimer closer; // the result window and the graph: the line is not over the window
    bool shownWithAWindowUp = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shownWithAWindowUp |= lineShown();
            modal->close();
        }
    });
    closer.start(20);
    for (int i = 0;
         i < 40 && !window->engine().run().InputLocked && !window->engine().misses().InMissReview;
         ++i) {
        fake.clock->advanceMs(300);
        typeNext();
    }
    closer.stop();
    EXPECT_TRUE(window->engine().misses().InMissReview);
    EXPECT_FALSE(shownWithAWindowUp);
    EXPECT_FALSE(lineShown());
}
