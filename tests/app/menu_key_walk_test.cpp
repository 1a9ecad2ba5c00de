// The key path walked a menu at a time, as under Wayland: a menu the compositor refuses
// (closed before it reached the screen) must end the walk, never get a submenu opened on it.
#include "app/menu_key_delivery.h"
#include "platform/virtual_keys.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

// ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S) > あいうえお(&J) > the course and its random form.
struct SpeedMenus {
    QMainWindow window;
    QMenu *speed = window.menuBar()->addMenu(QStringLiteral("ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S)"));
    QMenu *aiueo = speed->addMenu(QStringLiteral("あいうえお(&J)"));
    QAction *course = aiueo->addAction(QStringLiteral("あいうえお(&J)"));

    SpeedMenus()
    {
        aiueo->addAction(QStringLiteral("ﾗﾝﾀﾞﾑあい…(&J)"));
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
