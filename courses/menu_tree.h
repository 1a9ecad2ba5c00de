#pragma once
// The top level of the main window's menu bar: every course set shows one position-learning
// menu with access letter P and one speed-up menu with S, which the menu-return key paths
// rely on. Menus are looked up by their object names ("mnuAlphSpeedup", ...).
#include "platform/course_set.h"

#include <QHash>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QStyle;
class QWidget;

namespace keyrova::courses {

struct MenuEntry {
    const char *name; // object name
    QString caption; // caption with access keys
    const char *parent; // object name of the parent menu, or nullptr for the bar
    bool submenu; // true: a menu that holds items
};

// The entries in bar order, parents before their items.
const std::vector<MenuEntry> &menuEntries();

// The top-level menus shown for a course set (the others of the course menus are hidden).
QStringList courseMenusOf(platform::CourseSet courseSet);

// All top-level course menus whose visibility follows the course set.
const QStringList &allCourseMenus();

// Every entry's action exists from the start, so that items can be connected, relabelled,
// shown and hidden at once. The top-level menus are on the bar from the start too, so that
// their access letters and F10 work as ever; but a menu's items are put into it, and its
// submenus built, only when it is first about to show (or asked for by menuWithItems), which
// is before the menu lays out or takes a key.
class MenuTree {
public:
    explicit MenuTree(QMenuBar *bar);
    // The menu of this name, built now (with the menus above it given their items) if it was
    // not yet; nullptr for an item or an unknown name.
    QMenu *menu(const QString &name);
    // The same, with its own items in it, as when it is first opened.
    QMenu *menuWithItems(const QString &name);
    QAction *action(const QString &name) const { return actions_.value(name); }
    void setVisible(const QString &name, bool visible);
    bool isVisible(const QString &name) const;
    // Shows the course menus of one set and hides those of the other sets.
    void showCourseSet(platform::CourseSet courseSet);

private:
    void add(const QString &name, const QString &caption, const char *parent, bool submenu);
    void addFileSlotMenus();
    QMenu *newMenu(const QString &name, const QString &caption, QWidget *parent);
    void fill(const QString &name);

    QMenuBar *bar_;
    QStyle *menuStyle_; // every menu's: items as wide as their captions drawn (the bar owns it)
    QHash<QString, QMenu *> menus_; // the menus built so far
    QHash<QString, QAction *> actions_; // every entry, menus by their menu action
    QHash<QString, QStringList> entries_; // a menu's entries in order, until it is filled
    QHash<QString, QString> parents_; // a submenu's menu
};

} // namespace keyrova::courses
