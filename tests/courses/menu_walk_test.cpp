// Every stored menu-return key path, walked through the real menu tree as the keys would
// move through it (Alt + access letter opens a menu on its first item, {down} moves to the
// next visible item, {right} opens the highlighted submenu), still ends on its own item
// after the items added at the ends of the menus.
#include "courses/menu_keys.h"
#include "courses/menu_tree.h"
#include "courses/position_courses.h"
#include "courses/practice_files.h"
#include "courses/romaji_courses.h"
#include "courses/speed_courses.h"
#include "courses/weak_key_drill.h"

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace keyrova::courses {
namespace {

QList<QAction *> visibleItems(const QList<QAction *> &actions)
{
    QList<QAction *> items;
    for (QAction *action : actions) {
        if (action->isVisible() && !action->isSeparator())
            items << action;
    }
    return items;
}

// The object name of the item the path highlights with the course set's menus shown; "" when
// the path leads nowhere.
QString walk(MenuTree &tree, QMenuBar &bar, platform::CourseSet courseSet, QString path)
{
    tree.showCourseSet(courseSet);
    translateMenuPath(path); // "%S" then D (down), R (right)
    if (path.size() < 2 || path.at(0) != u'%')
        return {};
    const QString access = QStringLiteral("&") + path.at(1).toUpper();
    QMenu *menu = nullptr;
    for (QAction *top : visibleItems(bar.actions())) {
        if (top->menu() && top->text().contains(access, Qt::CaseInsensitive)) {
            menu = tree.menuWithItems(top->objectName()); // as it opens
            break;
        }
    }
    int index = 0;
    for (qsizetype i = 2; i < path.size() && menu; ++i) {
        const QList<QAction *> items = visibleItems(menu->actions());
        if (path.at(i) == u'D') {
            index = (index + 1) % std::max<qsizetype>(items.size(), 1);
        } else if (path.at(i) == u'R') {
            menu = index < items.size() ? tree.menuWithItems(items[index]->objectName()) : nullptr;
            index = 0;
        } else {
            return {};
        }
    }
    if (!menu)
        return {};
    const QList<QAction *> items = visibleItems(menu->actions());
    return index < items.size() ? items[index]->objectName() : QString();
}

struct StoredPath {
    QString item;
    QString keys;
};

std::vector<StoredPath> storedPaths()
{
    std::vector<StoredPath> paths;
    for (const SpeedCourse &course : speedCourses())
        paths.push_back({ QString::fromLatin1(course.item), course.returnKeys });
    for (const PositionCourse &course : positionCourses())
        paths.push_back({ QString::fromLatin1(course.item), course.returnKeys });
    paths.push_back({ AbcItem, AbcReturnKeys });
    paths.push_back({ QStringLiteral("mnuWeakKeyDrill"), WeakKeyDrillReturnKeys });
    for (const auto *courses : { &romajiPositionCourses(), &romajiSyllableSpeedCourses() }) {
        for (const RomajiCourse &course : *courses) {
            if (!course.returnKeys.isEmpty())
                paths.push_back({ QString::fromLatin1(course.item), course.returnKeys });
        }
    }
    for (const FileSlotMenu &files : fileSlotMenus()) {
        for (int k = 0; k < files.slotCount; ++k)
            paths.push_back({ slotItemName(files, k), slotReturnKeys(files, k) });
    }
    return paths;
}

TEST(MenuWalk, EveryStoredPathReachesItsItem)
{
    QMenuBar bar;
    MenuTree tree(&bar);
    const std::vector<StoredPath> paths = storedPaths();
    ASSERT_GT(paths.size(), 100u);
    for (const StoredPath &path : paths) {
        QStringList reached;
        for (const platform::CourseSet set : platform::AllCourseSets)
            reached << walk(tree, bar, set, path.keys);
        EXPECT_TRUE(reached.contains(path.item))
            << path.item.toStdString() << " " << path.keys.toStdString() << " reached "
            << reached.join(u',').toStdString();
    }
}

TEST(MenuWalk, NewOptionItemsStandAtTheEndOfTheOptionsMenu)
{
    QMenuBar bar;
    MenuTree tree(&bar);
    const QList<QAction *> items = tree.menuWithItems(QStringLiteral("mnuOption"))->actions();
    ASSERT_GE(items.size(), 9);
    QStringList lastFour;
    for (qsizetype i = items.size() - 4; i < items.size(); ++i)
        lastFour << items[i]->objectName();
    EXPECT_EQ(lastFour,
        QStringList({ "mnuWeakKeyMap", "mnuWeakKeyDrill", "mnuProgressChart", "mnuLiveFigures" }));
    EXPECT_EQ(items[items.size() - 5]->objectName(), QStringLiteral("mnuVersion"));
}

} // namespace
} // namespace keyrova::courses
