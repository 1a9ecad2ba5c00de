/*
 * Builds the program's menu bar from tables of names, captions and parents. The constructor
 * creates an action for each entry straight away, but a nested menu and the items inside any menu
 * are put in place when the menu above or the menu itself first opens, or when a caller asks for
 * them. Names tie the shared maps together: actions_ holds the actions, menus_ the menus built so
 * far, parents_ the parent of each nested submenu, and entries_ the items still waiting. Because
 * the actions exist from the start, visibility can be set before a menu is built.
 */
#include "courses/menu_tree.h"

#include "courses/practice_files.h"
#include "courses/romaji_courses.h"
#include "courses/speed_courses.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <cmath>

namespace keyrova::courses {

namespace {

// The style of the tree's menus: an item is as wide as its caption is when the style draws
// it. The style fits a caption into its item by the caption's width with every access-key
// "&" counted, and cuts it in the middle ("…") where it does not fit, while the menu measures
// the caption with the "&"s left out. With one access letter the item's margin took up the
// difference; with two ("(&J&ﾏ)") the widest caption of a menu came out cut.
class WholeCaptionStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override
    {
        QSize contents = size;
        // The cast gives null for an option of another kind, which then passes through with its
        // size unchanged.
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (type == CT_MenuItem && item && !item->text.isEmpty()) {
            // Text after a tab is the shortcut column and does not belong to the caption. The "&"s
            // stay in, so "(&J&ﾏ)" is measured as six characters although four are drawn.
            const QString caption = item->text.section(QLatin1Char('\t'), 0, 0);
            const double measured = QFontMetricsF(item->font).horizontalAdvance(caption);
            // Rounded up, because a fraction of a pixel lost here could cut the caption again, and
            // never made narrower than the menu asked for. The base style gets this width as the
            // contents and works out the item's full size from it.
            contents.setWidth(std::max(contents.width(), int(std::ceil(measured))));
        }
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }
};

} // namespace

// Each row gives name, caption, parent and whether the entry is a submenu; a null parent puts it
// on the bar. Row order is display order within one parent, so moving a row moves the item. A
// parent may stand after its children, since they wait under its name. The names are the keys for
// menu(), setVisible() and the course set lists, so a renamed row must be renamed there too.
const std::vector<MenuEntry> &menuEntries()
{
    static const std::vector<MenuEntry> entries = {
        { "DamyMenu", QStringLiteral("⇒"), nullptr, false },
        { "mnuEnd", QStringLiteral("終了(&X)"), nullptr, true },
        { "mnuSelectEnd", QStringLiteral("終了(&E)"), "mnuEnd", false },
        { "PlayGaidansu", QStringLiteral("基本(&K)"), nullptr, false },
        { "KanaAlphabetchoice", QStringLiteral("Roma/ｶﾅ/Alph(&A&R)"), nullptr, true },
        { "mnuROMAJItraining", QStringLiteral("ローマ字練習(&J&ﾏ)"), "KanaAlphabetchoice", false },
        { "KanaKeyTraining", QStringLiteral("かな文字練習(&J&ﾏ)"), "KanaAlphabetchoice", false },
        { "AlphabetKeyTraining", QStringLiteral("Alphabet Keys(&J&ﾏ)"), "KanaAlphabetchoice",
            false },
        { "SchoolVersionMenu", QStringLiteral("先生用ﾒﾆｭｰ(&J)"), "KanaAlphabetchoice", false },
        { "mnuAlphPostionLeran", QStringLiteral("Key Position(&P)"), nullptr, true },
        { "mnuAlphHomeKeys", QStringLiteral("Home keys(&J&ﾏ)"), "mnuAlphPostionLeran", true },
        { "alphSFHK", QStringLiteral("SFHK;(&J)"), "mnuAlphHomeKeys", false },
        { "alphADGJL", QStringLiteral("ADGJL:;(&J)"), "mnuAlphHomeKeys", false },
        { "alphHomeKeysAll", QStringLiteral("ALL(&J)"), "mnuAlphHomeKeys", false },
        { "mnuAlphMiddleKeys", QStringLiteral("Middle Keys(&J&ﾏ)"), "mnuAlphPostionLeran", true },
        { "alphWRYIP", QStringLiteral("WRYIP(&J)"), "mnuAlphMiddleKeys", false },
        { "alphQETUO", QStringLiteral("QETUO@(&J)"), "mnuAlphMiddleKeys", false },
        { "alphMiddlekeysAll", QStringLiteral("ALL(&J)"), "mnuAlphMiddleKeys", false },
        { "mnuAlphLowerKeys", QStringLiteral("Lower Keys(&J&ﾏ)"), "mnuAlphPostionLeran", true },
        { "alphXVN", QStringLiteral("XVN,/(&J)"), "mnuAlphLowerKeys", false },
        { "alphZCBM", QStringLiteral("ZCBM.(&J)"), "mnuAlphLowerKeys", false },
        { "alphLowerkeysAll", QStringLiteral("ALL(&J)"), "mnuAlphLowerKeys", false },
        { "mnuAlphUperKeys", QStringLiteral("Uper Keys(&J&ﾏ)"), "mnuAlphPostionLeran", true },
        { "alph135", QStringLiteral("135(&J)"), "mnuAlphUperKeys", false },
        { "alph246", QStringLiteral("246(&J)"), "mnuAlphUperKeys", false },
        { "alph12345", QStringLiteral("12345(&J)"), "mnuAlphUperKeys", false },
        { "alphUperkeysKigou1", QStringLiteral("\" $  (&J)"), "mnuAlphUperKeys", false },
        { "alphUperkeysKigou2", QStringLiteral("!#%'( )~|(&J)"), "mnuAlphUperKeys", false },
        { "alphUperAllKeys", QStringLiteral("ALL(&J)"), "mnuAlphUperKeys", false },
        { "mnuAbcKeys", QStringLiteral("ABC . ,…(&J&ﾏ)"), "mnuAlphPostionLeran", false },
        { "alphPossitionLeanRondomALL", QStringLiteral("Random ALL (&J)"), "mnuAlphPostionLeran",
            false },
        { "mnuAlphSpeedup", QStringLiteral("Speed Up(&S)"), nullptr, true },
        { "mnuROMAJIubimove", QStringLiteral("位置学習(&P&ｽ)"), nullptr, true },
        { "mnuRomajiPositionStep1", QStringLiteral("ローマ字入門(&R)"), nullptr, true },
        { "mnuRomajiBasicMenu", QStringLiteral("ローマ字入門メニュー表示(&J&ﾏ)"),
            "mnuRomajiPositionStep1", false },
        { "mnuRomajiPositionStep2", QStringLiteral("濁音等(&P&ﾏ)"), nullptr, true },
        { "mnuRoMaJiSpeedUp", QStringLiteral("ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)"), nullptr, true },
        { "mnuKanaPostionLeran", QStringLiteral("位置学習 (&P&ｲ)"), nullptr, true },
        { "mnuKanaHomeKeys", QStringLiteral("ホーム キー(&J&ﾏ)"), "mnuKanaPostionLeran", true },
        { "mnuKanaHomeA", QStringLiteral("練習  Ａ(&J&ﾏ)"), "mnuKanaHomeKeys", false },
        { "mnuKanaHomeB", QStringLiteral("練習  Ｂ(&J&ﾏ)"), "mnuKanaHomeKeys", false },
        { "mnuKanaHomeRandom", QStringLiteral("ランダム(&J&ﾏ)"), "mnuKanaHomeKeys", false },
        { "mnuKanaMidldeKeys", QStringLiteral("中  段  キー(&J&ﾏ)"), "mnuKanaPostionLeran", true },
        { "mnuKanaMiddleA", QStringLiteral("練習  Ａ(&J&ﾏ)"), "mnuKanaMidldeKeys", false },
        { "mnuKanaMiddleB", QStringLiteral("練習  Ｂ(&J&ﾏ)"), "mnuKanaMidldeKeys", false },
        { "mnuKanaMiddleRandom", QStringLiteral("ランダム(&J&ﾏ)"), "mnuKanaMidldeKeys", false },
        { "mnuKanaLowerKeys", QStringLiteral("下  段  キー(&J&ﾏ)"), "mnuKanaPostionLeran", true },
        { "mnuKanaLowA", QStringLiteral("練習文 Ａ(&J&ﾏ)"), "mnuKanaLowerKeys", false },
        { "mnuKanaLowB", QStringLiteral("練習文 Ｂ(&J&ﾏ)"), "mnuKanaLowerKeys", false },
        { "mnuKanaLowRandom", QStringLiteral("ランダム(&J&ﾏ)"), "mnuKanaLowerKeys", false },
        { "mnuKana_uper_keys", QStringLiteral("最上段 キー(&J&ﾏ)"), "mnuKanaPostionLeran", true },
        { "mnuKanaUperA", QStringLiteral("練習  Ａ(&J&ﾏ)"), "mnuKana_uper_keys", false },
        { "mnuKanaUperB", QStringLiteral("練習  Ｂ(&J&ﾏ)"), "mnuKana_uper_keys", false },
        { "mnuKanaUperRandom", QStringLiteral("ランダム(&J&ﾏ)"), "mnuKana_uper_keys", false },
        { "mnuKanaPositonLearnAllkeys", QStringLiteral("ALL Keys(&J&ﾏ)"), "mnuKanaPostionLeran",
            false },
        { "mnuKanaSpeedup", QStringLiteral("ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)"), nullptr, true },
        { "mnuOption", QStringLiteral("ｵﾌﾟｼｮﾝ(&O&ｵ)"), nullptr, true },
        { "CouseSet", QStringLiteral("練習（ローマ字、かな、英字）の指定(&J&ﾏ)"), "mnuOption",
            false },
        { "TrainingPatan", QStringLiteral("練習ﾊﾟﾀｰﾝ、ローマ字表示の設定(&J&ﾏ)"), "mnuOption",
            false },
        { "SetUbiMoveSpeed", QStringLiteral("指の表示ｽﾋﾟｰﾄﾞ(&J&ﾏ)"), "mnuOption", false },
        { "mnuVoiceOnOff", QStringLiteral("音声 ON / OFF(&J&ﾏ)"), "mnuOption", false },
        { "mnuChangeRomajiToKana", QStringLiteral("ﾛｰﾏ字/ｶﾅ 変換(&J&ﾏ)"), "mnuOption", false },
        { "mnuRenshuDataClear", QStringLiteral("練習データのクリア(&J&ﾏ)"), "mnuOption", false },
        { "mnuHomePositionChoice", QStringLiteral("ホームポジション変更(&J&ﾏ)"), "mnuOption",
            false },
        { "mnuVersion", QStringLiteral("バージョン情報(&J&ﾏ)"), "mnuOption", false },
        // Added after the items the menu-return key paths count through.
        { "mnuWeakKeyMap", QStringLiteral("苦手キーの表示(&W)"), "mnuOption", false },
        { "mnuWeakKeyDrill", QStringLiteral("苦手キー練習(&D)"), "mnuOption", false },
        { "mnuProgressChart", QStringLiteral("成績グラフ（図）(&G)"), "mnuOption", false },
        { "mnuLiveFigures", QStringLiteral("入力中のスピードと正解率の表示(&L)"), "mnuOption",
            false },
        { "UserChange", QStringLiteral("ﾒﾝﾊﾞｰ(&C&ｿ)"), nullptr, false },
        { "help", QStringLiteral("ﾍﾙﾌﾟ(&H)"), nullptr, false },
    };
    return entries;
}

// The menus showCourseSet switches on or off. A menu that courseMenusOf names must also be here,
// or its visibility would not change with the set. mnuROMAJIubimove belongs to none of the sets,
// so showCourseSet hides it each time.
const QStringList &allCourseMenus()
{
    static const QStringList names
        = { QStringLiteral("mnuAlphPostionLeran"), QStringLiteral("mnuAlphSpeedup"),
              QStringLiteral("mnuROMAJIubimove"), QStringLiteral("mnuRomajiPositionStep1"),
              QStringLiteral("mnuRomajiPositionStep2"), QStringLiteral("mnuRoMaJiSpeedUp"),
              QStringLiteral("mnuKanaPostionLeran"), QStringLiteral("mnuKanaSpeedup") };
    return names;
}

QStringList courseMenusOf(platform::CourseSet courseSet)
{
    switch (courseSet) {
    case platform::CourseSet::Alphabet:
        return { QStringLiteral("mnuAlphPostionLeran"), QStringLiteral("mnuAlphSpeedup") };
    case platform::CourseSet::Kana:
        return { QStringLiteral("mnuKanaPostionLeran"), QStringLiteral("mnuKanaSpeedup") };
    // Romaji leaves the switch for the return below, which also serves as the result for a value
    // outside the named cases.
    case platform::CourseSet::Romaji:
        break;
    }
    return { QStringLiteral("mnuRomajiPositionStep1"), QStringLiteral("mnuRomajiPositionStep2"),
        QStringLiteral("mnuRoMaJiSpeedUp") };
}

MenuTree::MenuTree(QMenuBar *bar)
    : bar_(bar)
    , menuStyle_(new WholeCaptionStyle)
{
    // QWidget::setStyle does not take ownership, so the bar becomes the parent that deletes the
    // style.
    menuStyle_->setParent(bar);
    // The order of these loops is the order of items within a menu: what is added later under the
    // same parent stands lower. The file slot menus come last for that reason.
    for (const MenuEntry &entry : menuEntries())
        add(QString::fromLatin1(entry.name), entry.caption, entry.parent, entry.submenu);
    for (const RomajiCourse &course : romajiPositionCourses())
        add(QString::fromLatin1(course.item), course.caption, course.parent, false);
    add(QStringLiteral("mnuStartAIUEO"), QStringLiteral("あいうえお(&J&ﾏ)"), "mnuRoMaJiSpeedUp",
        true);
    for (const RomajiCourse &course : romajiSyllableSpeedCourses())
        add(QString::fromLatin1(course.item), course.caption, course.parent, false);
    // The speed-up courses, with their trial submenus where the first of their items stands.
    for (const SpeedCourse &course : speedCourses()) {
        const QString parent = QString::fromLatin1(course.parent);
        // The first course of a trial submenu adds the submenu itself, which fixes its place among
        // its neighbours; later courses with the same parent find it in actions_ and skip this
        // step.
        if (!actions_.contains(parent)) {
            for (const SpeedSubmenu &submenu : speedSubmenus()) {
                if (parent == QLatin1String(submenu.name))
                    add(parent, submenu.caption, submenu.parent, true);
            }
        }
        add(QString::fromLatin1(course.item), course.caption, course.parent, false);
    }
    addFileSlotMenus();
}

// Each file submenu is the last entry of its menu; its slots are "<array>(k)".
void MenuTree::addFileSlotMenus()
{
    // Slots start with the empty caption. Their names come from slotItemName, so code that looks
    // up a slot's action must build the name the same way.
    for (const FileSlotMenu &files : fileSlotMenus()) {
        add(QString::fromLatin1(files.submenu), files.submenuCaption, files.parent, true);
        for (int k = 0; k < files.slotCount; ++k)
            add(slotItemName(files, k), EmptySlotCaption, files.submenu, false);
    }
}

void MenuTree::add(const QString &name, const QString &caption, const char *parent, bool submenu)
{
    // Entries on the bar are placed at once. For a menu the stored action is the one the bar
    // shows, so hiding it takes the whole menu off the bar.
    if (parent == nullptr) { // on the bar, with the menus' access letters
        QAction *action
            = submenu ? bar_->addMenu(newMenu(name, caption, bar_)) : bar_->addAction(caption);
        action->setObjectName(name);
        actions_.insert(name, action);
        return;
    }
    const QString parentName = QString::fromLatin1(parent);
    // The action belongs to the bar, not to its future menu, so it exists and can be looked up
    // while that menu is still unbuilt.
    auto *action = new QAction(caption, bar_);
    action->setObjectName(name);
    actions_.insert(name, action);
    // Recorded for nested submenus alone. fill tells by this map which entries need a menu of
    // their own, and menu() climbs it to reach one that is not built yet.
    if (submenu)
        parents_.insert(name, parentName);
    entries_[parentName].append(name);
}

// Creates an empty menu and registers it; its items arrive through fill when it is about to show.
// The connection captures this, so the tree must live as long as its menus can open.
QMenu *MenuTree::newMenu(const QString &name, const QString &caption, QWidget *parent)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    // Set on each menu, because Qt does not pass a widget's own style down to its children.
    menu->setStyle(menuStyle_);
    menus_.insert(name, menu);
    // Before everything else that watches the menu open: its items are there for them.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, name] { fill(name); });
    return menu;
}

// Puts a menu's entries into it, building its submenus (their own entries wait in turn).
void MenuTree::fill(const QString &name)
{
    // A menu without waiting entries was filled before or has none. This makes repeated calls
    // harmless: each opening of the menu calls fill, yet the items are added once.
    const auto waiting = entries_.constFind(name);
    if (waiting == entries_.constEnd())
        return;
    // Copied first, because the erase destroys the stored list that the loop below still needs.
    const QStringList names = *waiting;
    entries_.erase(waiting);
    QMenu *menu = menus_.value(name);
    for (const QString &entry : names) {
        QAction *action = actions_.value(entry);
        // A submenu gets its menu here, attached to the action made in add, so a visibility set
        // earlier stays. The new menu is empty: filling mnuAlphPostionLeran creates the menu of
        // mnuAlphHomeKeys, while alphSFHK and its neighbours go on waiting until that one opens.
        if (parents_.contains(entry) && !menus_.contains(entry))
            action->setMenu(newMenu(entry, action->text(), menu));
        menu->addAction(action);
    }
}

// Returns the menu, building it if needed, but may leave its own items waiting. For
// mnuAlphHomeKeys it fills the parent mnuAlphPostionLeran, which creates the menu as a side
// effect. For deeper levels the call climbs through menuWithItems until it meets a built menu;
// those on the bar exist since the constructor, so the climb ends there. An unknown name or a
// plain item gives null.
QMenu *MenuTree::menu(const QString &name)
{
    if (QMenu *built = menus_.value(name))
        return built;
    const auto parent = parents_.constFind(name);
    if (parent == parents_.constEnd())
        return nullptr;
    menuWithItems(*parent);
    return menus_.value(name);
}

// For callers that need the items in the menu before the user has opened it. Submenus among these
// items exist afterwards but can still be empty; each needs a call of its own.
QMenu *MenuTree::menuWithItems(const QString &name)
{
    QMenu *built = menu(name);
    if (built != nullptr)
        fill(name);
    return built;
}

// Takes items as well as menus, in menus not yet built too; an unknown name is ignored.
void MenuTree::setVisible(const QString &name, bool visible)
{
    if (QAction *action = actions_.value(name))
        action->setVisible(visible);
}

// Reports the action's own setting, so an item inside a hidden menu can still count as visible. An
// unknown name gives false.
bool MenuTree::isVisible(const QString &name) const
{
    const QAction *action = actions_.value(name);
    return action && action->isVisible();
}

void MenuTree::showCourseSet(platform::CourseSet courseSet)
{
    const QStringList shown = courseMenusOf(courseSet);
    // Goes through all course menus, not just those of the new set, so that the previous set's
    // menus disappear. For Kana, mnuKanaPostionLeran and mnuKanaSpeedup are shown and the other
    // six hidden.
    for (const QString &name : allCourseMenus())
        setVisible(name, shown.contains(name));
}

} // namespace keyrova::courses
