#include "app/font_pages_release.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace keyrova;

// The font pages are given back once after the first frame and once after windows are hidden,
// however many in a row, and not while nothing is hidden.
TEST(FontPagesRelease, AfterTheFirstFrameAndAfterWindowsAreHidden)
{
    int releases = 0;
    std::unique_ptr<QObject> watch(app::releaseFontPagesWhenWindowsSettle([&] { ++releases; }, 0));
    QWidget main, result, graph;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.update();
    QTRY_COMPARE(releases, 1);

    result.show();
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    main.update();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(releases, 1);

    result.hide();
    graph.hide();
    QTRY_COMPARE(releases, 2);
    QTest::qWait(10);
    EXPECT_EQ(releases, 2);
}
