/*
 * Checks how a menu path such as "%S{down}" becomes key events: Alt, the access letter, then
 * arrows or Enter. Expected lists come from a helper that gives each key a press followed by its
 * release, so most cases name just key codes. The path is a named variable in each test because
 * sendMenuKeys rewrites the string it is given.
 */
#include "courses/menu_keys.h"

#include <gtest/gtest.h>

namespace keyrova::courses {
namespace {

using Events = QList<MenuKeyEvent>;

Events pressAndRelease(std::initializer_list<int> keys)
{
    Events events;
    for (int key : keys) {
        events.append({ key, false });
        events.append({ key, true });
    }
    return events;
}

TEST(MenuKeys, EmptyPathSendsNothing)
{
    QString path;
    EXPECT_TRUE(sendMenuKeys(path).isEmpty());
}

TEST(MenuKeys, AccessLetterAlone)
{
    QString path = QStringLiteral("%P");
    EXPECT_EQ(sendMenuKeys(path), pressAndRelease({ 18, 80 }));
}

TEST(MenuKeys, SpeedUpEighthItem)
{
    QString path = QStringLiteral("%S{down}{down}{down}{down}{down}{down}{down}{right}");
    const Events events = sendMenuKeys(path);
    EXPECT_EQ(events, pressAndRelease({ 18, 83, 40, 40, 40, 40, 40, 40, 40, 39 }));
    ASSERT_EQ(events.size(), 20);
    // The value 1 is set on both events and a release adds 2, giving 1 and 3, for Alt and the
    // letter as much as for the arrows.
    for (const MenuKeyEvent &e : events)
        EXPECT_EQ(e.flags(), e.release ? 3 : 1);
}

TEST(MenuKeys, EnterChoosesTheItem)
{
    QString path = QStringLiteral("%R{down}{enter}");
    EXPECT_EQ(sendMenuKeys(path), pressAndRelease({ 18, 82, 40, 13 }));
}

TEST(MenuKeys, PathIsRewrittenInPlaceAndResends)
{
    QString path = QStringLiteral("%S{down}{down}");
    const Events first = sendMenuKeys(path);
    EXPECT_EQ(path, QStringLiteral("%SDD"));
    // The second call gets the short form "%SDD" and must read it as it read "{down}{down}".
    EXPECT_EQ(sendMenuKeys(path), first);
}

TEST(MenuKeys, LowerCaseLetterAndUnknownCharacters)
{
    QString path = QStringLiteral("%p{down}x");
    // Lower-case p gives 80, the code of P. The x gives key 0 as two presses without a release.
    Events expected = pressAndRelease({ 18, 80, 40 });
    expected.append({ 0, false });
    expected.append({ 0, false });
    EXPECT_EQ(sendMenuKeys(path), expected);
    QString shortPath = QStringLiteral("%");
    EXPECT_EQ(sendMenuKeys(shortPath), pressAndRelease({ 18 }));
}

TEST(MenuKeys, LongPathsAreNotCutAt71Events)
{
    // Alt, S and forty downs are 42 keys, so 84 events.
    QString path = QStringLiteral("%S") + QString(QStringLiteral("{down}")).repeated(40);
    EXPECT_EQ(sendMenuKeys(path).size(), 84);
}

TEST(MenuKeys, HelpIsF1PressAndRelease)
{
    const Events events = helpKeyEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], (MenuKeyEvent { 112, false }));
    EXPECT_EQ(events[0].flags(), 1);
    EXPECT_EQ(events[1].flags(), 3);
}

} // namespace
} // namespace keyrova::courses
