#include "courses/menu_tree.h"

#include <QMenu>
#include <QMenuBar>

namespace keyrova::courses {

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
        { "mnuAlphSpeedup", QStringLiteral("Speed Up(&S)"), nullptr, true },
        { "mnuROMAJIubimove", QStringLiteral("位置学習(&P&ｽ)"), nullptr, true },
        { "mnuRomajiPositionStep1", QStringLiteral("ローマ字入門(&R)"), nullptr, true },
        { "mnuRomajiPositionStep2", QStringLiteral("濁音等(&P&ﾏ)"), nullptr, true },
        { "mnuRoMaJiSpeedUp", QStringLiteral("ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)"), nullptr, true },
        { "mnuKanaPostionLeran", QStringLiteral("位置学習 (&P&ｲ)"), nullptr, true },
        { "mnuKanaSpeedup", QStringLiteral("ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)"), nullptr, true },
        { "mnuOption", QStringLiteral("ｵﾌﾟｼｮﾝ(&O&ｵ)"), nullptr, true },
        { "CouseSet", QStringLiteral("練習（ローマ字、かな、英字）の指定(&J&ﾏ)"), "mnuOption",
            false },
        { "mnuHomePositionChoice", QStringLiteral("ホームポジション変更(&J&ﾏ)"), "mnuOption",
            false },
        { "UserChange", QStringLiteral("ﾒﾝﾊﾞｰ(&C&ｿ)"), nullptr, false },
        { "help", QStringLiteral("ﾍﾙﾌﾟ(&H)"), nullptr, false },
    };
    return entries;
}

const QStringList &allCourseMenus()
{
    static const QStringList names
        = { QStringLiteral("mnuAlphPostionLeran"), QStringLiteral("mnuAlphSpeedup"),
              QStringLiteral("mnuROMAJIubimove"), QStringLiteral("mnuRomajiPositionStep1"),
              QStringLiteral("mnuRomajiPositionStep2"), QStringLiteral("mnuRoMaJiSpeedUp"),
              QStringLiteral("mnuKanaPostionLeran"), QStringLiteral("mnuKanaSpeedup") };
    return names;
}

QStringList courseMenusOf(int courseSet)
{
    switch (courseSet) {
    case AlphabetSet:
        return { QStringLiteral("mnuAlphPostionLeran"), QStringLiteral("mnuAlphSpeedup") };
    case KanaSet:
        return { QStringLiteral("mnuKanaPostionLeran"), QStringLiteral("mnuKanaSpeedup") };
    default:
        return { QStringLiteral("mnuRomajiPositionStep1"), QStringLiteral("mnuRomajiPositionStep2"),
            QStringLiteral("mnuRoMaJiSpeedUp") };
    }
}

MenuTree::MenuTree(QMenuBar *bar)
{
    for (const MenuEntry &entry : menuEntries()) {
        const QString name = QString::fromLatin1(entry.name);
        QMenu *parentMenu
            = entry.parent ? menus_.value(QString::fromLatin1(entry.parent)) : nullptr;
        QAction *action = nullptr;
        if (entry.submenu) {
            auto *menu = new QMenu(entry.caption,
                parentMenu ? static_cast<QWidget *>(parentMenu) : static_cast<QWidget *>(bar));
            menu->setObjectName(name);
            action = parentMenu ? parentMenu->addMenu(menu) : bar->addMenu(menu);
            menus_.insert(name, menu);
        } else {
            action
                = parentMenu ? parentMenu->addAction(entry.caption) : bar->addAction(entry.caption);
        }
        action->setObjectName(name);
        actions_.insert(name, action);
    }
}

void MenuTree::setVisible(const QString &name, bool visible)
{
    if (QAction *action = actions_.value(name))
        action->setVisible(visible);
}

bool MenuTree::isVisible(const QString &name) const
{
    const QAction *action = actions_.value(name);
    return action && action->isVisible();
}

void MenuTree::showCourseSet(int courseSet)
{
    const QStringList shown = courseMenusOf(courseSet);
    for (const QString &name : allCourseMenus())
        setVisible(name, shown.contains(name));
}

} // namespace keyrova::courses
