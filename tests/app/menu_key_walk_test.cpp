// The menus a key path opens: walked a menu at a time, as under Wayland, a menu the
// compositor refuses (closed before it reached the screen) must end the walk, never get a
// submenu opened on it; the item the path ends on stays highlighted wherever the pointer is.
#include "app/menu_key_delivery.h"
#include "courses/menu_tree.h"
#include "courses/speed_courses.h"
#include "platform/virtual_keys.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

// ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S) > あいうえお(&J) > the course and its random form.
struct SpeedMenus {
    QMainWindow window;
    QMenu *speed = window.menuBar()->addMenu(QStringLiteral("ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S)"));
    QMenu *aiueo = speed->addMenu(QStringLiteral("あいうえお(&J)"));
    QAction *course = aiueo->addAction(QStringLiteral("あいうえお(&J)"));
    QAction *random = aiueo->addAction(QStringLiteral("ﾗﾝﾀﾞﾑあい…(&J)"));

    SpeedMenus()
    {
        window.resize(600, 400);
        speed->addAction(QStringLiteral("あ～と(&J)"));
        window.show();
        QApplication::processEvents();
    }
    ~SpeedMenus()
    {
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    }
};

const QList<courses::MenuKeyEvent> SpeedAiueoPath = { { 'S' }, { platform::vk::Right } };

// Runs the event loop until the walk has ended.
bool finished(QObject *walk)
{
    const QPointer<QObject> watched(walk);
    QDeadlineTimer deadline(5000);
    while (watched && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return watched.isNull();
}

} // namespace

TEST(MenuKeyWalk, OpensEachMenuOnceTheOneBeforeIsShownAndStopsAtARefusedOne)
{
    {
        SpeedMenus menus;
        ASSERT_TRUE(finished(app::walkMenuKeys(menus.window.menuBar(), SpeedAiueoPath)));
        EXPECT_EQ(QApplication::activePopupWidget(), menus.aiueo);
        EXPECT_EQ(menus.aiueo->activeAction(), menus.course);
    }
    {
        SpeedMenus menus;
        QObject *walk = app::walkMenuKeys(menus.window.menuBar(), SpeedAiueoPath);
        ASSERT_EQ(QApplication::activePopupWidget(), menus.speed) << "the walk did not wait";
        menus.speed->close(); // refused before it reached the screen
        ASSERT_TRUE(finished(walk));
        EXPECT_FALSE(menus.aiueo->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// The pointer leaving the menu or moving over the window (where the program puts it after a
// dialog) leaves the highlight alone, so that Enter chooses the course; pointing at another
// item of the menus still highlights that one.
TEST(MenuKeyWalk, TheItemThePathEndsOnStaysHighlightedWhenThePointerMovesOffTheMenus)
{
    SpeedMenus menus;
    QWindow *screen = menus.window.windowHandle();
    app::deliverMenuKeys(menus.window.menuBar(), SpeedAiueoPath);
    ASSERT_EQ(QApplication::activePopupWidget(), menus.aiueo);
    ASSERT_EQ(menus.aiueo->activeAction(), menus.course);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(menus.aiueo, &leave);
    for (const QPoint over : { QPoint(500, 300), QPoint(520, 330), QPoint(20, 380) })
        QTest::mouseMove(screen, over);
    QApplication::processEvents();
    EXPECT_EQ(menus.aiueo->activeAction(), menus.course);
    EXPECT_EQ(menus.speed->activeAction(), menus.aiueo->menuAction());

    int chosen = 0;
    QObject::connect(menus.course, &QAction::triggered, [&chosen] { ++chosen; });
    QTest::keyClick(screen, Qt::Key_Return);
    EXPECT_EQ(chosen, 1);

    app::deliverMenuKeys(menus.window.menuBar(), SpeedAiueoPath);
    ASSERT_EQ(QApplication::activePopupWidget(), menus.aiueo);
    const QPoint randomItem = menus.aiueo->actionGeometry(menus.random).center();
    QTest::mouseMove(menus.aiueo->windowHandle(), randomItem);
    EXPECT_EQ(menus.aiueo->activeAction(), menus.random);
}

// Keys that wait behind an open message go once it closes, unless they are no longer wanted
// then (the program began to close while the message was open).
TEST(MenuKeyWalk, KeysHeldBehindAMessageGoOnlyIfStillWantedWhenItCloses)
{
    for (const bool wanted : { true, false }) {
        SpeedMenus menus;
        QDialog message(&menus.window);
        message.setModal(true);
        message.show();
        QApplication::processEvents();
        app::deliverMenuKeys(menus.window.menuBar(), SpeedAiueoPath, [wanted] { return wanted; });
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu over the message";
        message.close();
        QDeadlineTimer deadline(2000);
        while (wanted && !QApplication::activePopupWidget() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget() == menus.aiueo, wanted) << wanted;
    }
}

// The program's own menus give a menu its items and build its submenus only as it opens: a
// course's return path, sent before any menu was ever opened, still opens each menu with its
// items and ends on the course, ready for Enter.
TEST(MenuKeyWalk, ReturnPathsReachTheirItemsInMenusNeverOpenedBefore)
{
    // A course in a submenu of the alphabet's and one of the kana's speed-up menus.
    const std::pair<const char *, platform::CourseSet> submenus[]
        = { { "mnuAlphMinuteTrial", platform::CourseSet::Alphabet },
              { "mnuKanaTenMunite", platform::CourseSet::Kana } };
    for (const auto &[submenuName, courseSet] : submenus) {
        const char *submenu = submenuName;
        const auto course = std::find_if(courses::speedCourses().begin(),
            courses::speedCourses().end(), [submenu](const courses::SpeedCourse &c) {
                return QByteArray(c.parent) == submenu && !c.returnKeys.isEmpty();
            });
        ASSERT_NE(course, courses::speedCourses().end());
        const QString item = QString::fromLatin1(course->item);
        SCOPED_TRACE(course->item);
        QMainWindow window;
        courses::MenuTree tree(window.menuBar());
        tree.showCourseSet(courseSet);
        window.resize(600, 400);
        window.show();
        QApplication::processEvents();
        QString path = course->returnKeys;
        app::deliverMenuKeys(window.menuBar(), courses::sendMenuKeys(path));
        auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr);
        ASSERT_NE(open->activeAction(), nullptr);
        EXPECT_EQ(open->activeAction(), tree.action(item));
        int chosen = 0;
        QObject::connect(tree.action(item), &QAction::triggered, [&chosen] { ++chosen; });
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        EXPECT_EQ(chosen, 1);
    }
}
