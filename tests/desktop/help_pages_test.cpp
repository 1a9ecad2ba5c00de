/*
 * Checks the help from two sides: the pages as they lie in the source tree, and the way the
 * running program opens them. The first tests read headers, sources, HTML and the screenshot
 * script as text and compare them with the page lookup and the menu entries, so a new window or
 * menu item without help fails here. The last one runs the main window on a fake platform that
 * records which help page was asked for instead of showing it. That test depends on order, since
 * each step compares with what was recorded before it.
 */
#include "app/help_pages.h"
#include "app/keyboard_window.h"
#include "courses/menu_tree.h"
#include "platform/fake_platform.h"
#include "platform/qt_desktop.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

// The pages are read from the source tree, so the help need not be installed.
QDir helpSourceDir()
{
    return QDir(keyrova::testing::sourceDir() + QStringLiteral("/resources/help"));
}

// A file that cannot be opened reads as empty text, the same as an empty file. Callers for which
// that matters test for it themselves.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Collects page links and picture sources together, in the order they stand. Only values in double
// quotes are found.
QStringList linksOf(const QString &page)
{
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    QStringList links;
    for (const QRegularExpressionMatch &match : link.globalMatch(page))
        links << match.captured(1);
    return links;
}

// The names the screenshot script gives its pictures.
QSet<QString> picturesTaken()
{
    // The multiline option lets ^ match at the start of each line of the script. A line starting
    // with "shot_menu options " gives "images/options.png"; a call that is indented or has no
    // space after the name is not seen.
    static const QRegularExpression shot(
        QStringLiteral("^shot_(?:window|menu) (\\w+) "), QRegularExpression::MultilineOption);
    QSet<QString> names;
    const QString script
        = readText(helpSourceDir().filePath(QStringLiteral("take_screenshots.sh")));
    for (const QRegularExpressionMatch &match : shot.globalMatch(script))
        names << QStringLiteral("images/") + match.captured(1) + QStringLiteral(".png");
    return names;
}

} // namespace

// The program's windows, read from its sources: every class that is a dialog or a main window,
// named as the help looks it up (the objectName its constructor gives it, else the class
// name). A window added without a help page fails the test below without any list to update.
QStringList programWindows()
{
    // QDialog or QMainWindow must be the first base, named directly. A class derived from some
    // other window class is not matched.
    static const QRegularExpression windowClass(QStringLiteral(
        "class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+(?:QDialog|QMainWindow)\\b"));
    const QString root = keyrova::testing::sourceDir();
    QStringList windows;
    // Only headers directly in these folders are read, not in folders below them, so a new source
    // folder has to be added here.
    for (const char *folder : { "app", "courses", "guidance", "keyboard", "lesson", "members",
             "platform", "records", "romaji" }) {
        const QDir dir(root + QLatin1Char('/') + QLatin1String(folder));
        for (const QString &header : dir.entryList({ QStringLiteral("*.h") }, QDir::Files)) {
            const QString declarations = readText(dir.filePath(header));
            for (const QRegularExpressionMatch &match : windowClass.globalMatch(declarations)) {
                const QString className = match.captured(1);
                // The constructor's own setObjectName (not one on a child: "x->setObjectName"),
                // or the name it hands a helper that sets the dialog up ("(*this, "Name"").
                const QString sources = readText(
                    dir.filePath(QFileInfo(header).completeBaseName() + QStringLiteral(".cpp")));
                // The search for a name starts at the constructor, so that names set earlier in
                // the file, by another class, are passed over.
                const qsizetype constructor = sources.indexOf(
                    className + QStringLiteral("::") + className + QLatin1Char('('));
                static const QRegularExpression ownName(
                    QStringLiteral("(?:(?<![>.\\w])setObjectName\\(|\\(\\*this,\\s*)"
                                   "QStringLiteral\\(\"(\\w+)\"\\)"));
                // The first match after the constructor's start counts, even if it lies beyond the
                // constructor's end.
                const QRegularExpressionMatch named = constructor < 0
                    ? QRegularExpressionMatch()
                    : ownName.match(sources, constructor);
                windows << (named.hasMatch() ? named.captured(1) : className);
            }
        }
    }
    return windows;
}

TEST(HelpPages, EveryWindowHasAPageOfItsOwn)
{
    const QStringList windows = programWindows();
    // The windows of one task share its page: choosing the way of a backup and the folder.
    const QSet<QString> sharingPages = { "BackupModeChoice", "DataFileReardWrite" };
    // Guards against an expression that no longer matches: with an empty list the loop below would
    // pass without checking anything.
    ASSERT_GT(windows.size(), 15) << "the window classes were not found in the sources";
    // Samples that must be among the names found, so a search that finds many windows but misses
    // these still fails.
    for (const char *known : { "FormKeyboard", "UserNameInputForm", "WeakKeysWindow", "ChartWindow",
             "Graph", "RomajiBasicMenu" })
        EXPECT_TRUE(windows.contains(QString::fromLatin1(known))) << known;
    QHash<QString, QString> windowOfPage;
    for (const QString &window : windows) {
        const QString page = app::helpPageForWindow(window);
        // index.html is the answer for an unknown name, so getting it for a real window means that
        // no page is assigned to it.
        EXPECT_NE(page, QStringLiteral("index.html"))
            << window.toStdString() << " has no help page";
        EXPECT_TRUE(helpSourceDir().exists(page)) << page.toStdString();
        // The window tested is the later of the two that meet on a page. Both sharing names are in
        // the set, so it does not matter which one comes first.
        if (windowOfPage.contains(page) && !sharingPages.contains(window)) {
            ADD_FAILURE() << window.toStdString() << " and " << windowOfPage[page].toStdString()
                          << " share " << page.toStdString();
        }
        windowOfPage.insert(page, window);
    }
    // An unknown or empty name falls back to the index.
    EXPECT_EQ(app::helpPageForWindow(QStringLiteral("NoSuchWindow")), QStringLiteral("index.html"));
    EXPECT_EQ(app::helpPageForWindow(QString()), QStringLiteral("index.html"));
}

// The page of a menu names every item the menu has, as the menu shows it (without its access
// keys).
TEST(HelpPages, MenuPagesListEveryItemOfTheirMenu)
{
    const struct {
        const char *menu, *page;
    } menus[] = { { "mnuOption", "menu_options.html" } };
    // Takes off "(&X)" only at the end of a caption, so "Name(&N)" becomes "Name" and brackets
    // elsewhere stay.
    static const QRegularExpression accessKeys(QStringLiteral("\\(&[^)]*\\)$"));
    for (const auto &menu : menus) {
        const QString page = readText(helpSourceDir().filePath(QString::fromLatin1(menu.page)));
        ASSERT_FALSE(page.isEmpty()) << menu.page;
        int items = 0;
        for (const courses::MenuEntry &entry : courses::menuEntries()) {
            // Entries without a parent belong to no menu and are passed over.
            if (entry.parent == nullptr || qstrcmp(entry.parent, menu.menu) != 0)
                continue;
            ++items;
            const QString caption = QString(entry.caption).remove(accessKeys);
            // The whole table cell is compared, so a caption that merely appears in running text,
            // or inside a longer one, does not count.
            EXPECT_TRUE(page.contains(QStringLiteral("<td>") + caption + QStringLiteral("</td>")))
                << menu.page << " does not list " << caption.toStdString();
        }
        // A menu name that matches no entry would otherwise pass with nothing checked.
        EXPECT_GT(items, 0) << menu.menu;
    }
}

TEST(HelpPages, LinksStayInsideTheHelpAndEveryPageIsInTheIndex)
{
    const QDir dir = helpSourceDir();
    const QStringList pages = dir.entryList({ QStringLiteral("*.html") }, QDir::Files);
    ASSERT_GT(pages.size(), 20);
    const QSet<QString> pictures = picturesTaken();
    // If the script could not be read or its calls changed form, the set would be empty; stopping
    // here gives one clear failure instead of one for each picture.
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString &page : pages) {
        const QString text = readText(dir.filePath(page));
        EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"ja\">"))) << page.toStdString();
        for (const QString &link : linksOf(text)) {
            // The part before "#" is what has to exist: "page.html#top" is checked as "page.html".
            // A bare "#top" leaves nothing and needs no file. Whether the anchor exists is not
            // checked.
            const QString target = link.section(QLatin1Char('#'), 0, 0);
            const std::string where = page.toStdString() + " -> " + link.toStdString();
            // A colon would mean a scheme such as http:, a leading "/" the root of the file
            // system, and ".." a step up. Links may only name files in or below the help folder.
            EXPECT_FALSE(link.contains(QLatin1Char(':')) || link.startsWith(QLatin1Char('/'))
                || link.contains(QStringLiteral("..")))
                << where;
            // Pictures are compared with what the script takes, not with files on disk, so the
            // test passes before the screenshots have been made.
            if (target.startsWith(QStringLiteral("images/"))) {
                EXPECT_TRUE(pictures.contains(target)) << where << " is never taken";
            } else if (!target.isEmpty()) {
                EXPECT_TRUE(dir.exists(target)) << where;
            }
        }
    }
    const QStringList indexLinks = linksOf(readText(dir.filePath(QStringLiteral("index.html"))));
    // The index must link to the plain file name: a link with an anchor would not count. The index
    // itself is left out.
    for (const QString &page : pages) {
        if (page != QStringLiteral("index.html")) {
            EXPECT_TRUE(indexLinks.contains(page)) << page.toStdString() << " is not in the index";
        }
    }
}

TEST(HelpPages, TheHelpServiceOpensTheNamedPageOnlyInsideTheHelp)
{
    const QString bin = QStringLiteral("/usr/bin");
    const QString help = QStringLiteral("/usr/share/keyrova/help/");
    struct Case {
        const char *helpFile, *page;
    };
    // The page is what follows "::", with or without a leading "/". Steps upwards, a subfolder, a
    // file that is not HTML and an empty name all give the index, as does a help file with no page
    // at all.
    const Case cases[] = {
        { "KeyrovaH\\keyrovaH.chm", "index.html" },
        { "KeyrovaH\\keyrovaH.chm::/graph.html", "graph.html" },
        { "KeyrovaH\\keyrovaH.chm::graph.html", "graph.html" },
        { "KeyrovaH\\keyrovaH.chm::/../../../etc/passwd.html", "index.html" },
        { "KeyrovaH\\keyrovaH.chm::/sub/page.html", "index.html" },
        { "KeyrovaH\\keyrovaH.chm::/script.sh", "index.html" },
        { "KeyrovaH\\keyrovaH.chm::/", "index.html" },
    };
    for (const Case &c : cases) {
        // The help folder is worked out from the program's folder: /usr/bin leads to
        // /usr/share/keyrova/help.
        EXPECT_EQ(platform::helpPageFor(QString::fromUtf8(c.helpFile), bin),
            help + QString::fromUtf8(c.page))
            << c.helpFile;
    }
}

// F1 and the help menu open the page of the window in front: the main window's own page,
// or the page of the modal dialog that is open over it.
TEST(HelpPages, F1OpensThePageOfTheWindowInFront)
{
    keyrova::testing::TempDir dir;
    QFile nomal(QString::fromLocal8Bit(KEYROVA_TEST_NOMAL));
    ASSERT_TRUE(nomal.open(QIODevice::ReadOnly));
    dir.write(QStringLiteral("AppData/nomal.dat"), nomal.readAll());
    // Declared before the window, as the session is, so both outlive it.
    platform::FakePlatform fake;
    app::Session session;
    session.platform = fake.platform();
    session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
    session.env.helpFile = QStringLiteral("KeyrovaH\\keyrovaH.chm");
    session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
    session.env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
    session.env.recordsFolder = platform::toWindowsPath(dir.file(QStringLiteral("records")));
    QDir().mkpath(dir.file(QStringLiteral("records")));
    session.data.UserName[0] = QStringLiteral("Taro");
    session.data.CourseKind.fill(2);
    session.data.TrainingPattern.fill(QStringLiteral("FFS"));
    app::KeyboardWindow window(session);
    ASSERT_TRUE(window.load());
    window.show();
    QApplication::processEvents();
    QAction *help = window.menus().action(QStringLiteral("help"));
    ASSERT_NE(help, nullptr);

    help->trigger();
    // Stops the test if nothing was recorded, because last() must not be called on an empty list.
    ASSERT_FALSE(fake.desktop->helpOpened.isEmpty());
    EXPECT_EQ(fake.desktop->helpOpened.last(),
        QStringLiteral("KeyrovaH\\keyrovaH.chm::/main_window.html"));

    // Typed on the window, F1 still reaches the help command, which is a shortcut, while the
    // window takes any other key itself without asking the shortcuts.
    window.activateWindow();
    // Lets the activation take effect before keys are typed.
    QApplication::processEvents();
    // QTest offers each press to the application's shortcuts first, as the system's keys are.
    auto type = [&window](int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
    };
    // F1 stands at both ends, so the last row also shows that the keys in between have not stopped
    // it from working.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool opensHelp;
    } keys[] = { { Qt::Key_F1, Qt::NoModifier, true }, { Qt::Key_A, Qt::NoModifier, false },
        { Qt::Key_Space, Qt::NoModifier, false }, { Qt::Key_F1, Qt::NoModifier, true } };
    for (const auto &k : keys) {
        // Counting before and after the key tells a new request from one left by an earlier step.
        const qsizetype opened = fake.desktop->helpOpened.size();
        type(k.key, k.modifiers);
        EXPECT_EQ(fake.desktop->helpOpened.size(), opened + (k.opensHelp ? 1 : 0))
            << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }

    // The page is found by the object name, so a plain dialog with the right name is enough here.
    QDialog dialog(&window);
    dialog.setObjectName(QStringLiteral("CouseSeting"));
    // exec() does not return until the dialog closes, so the work is queued first and runs in the
    // dialog's own event loop. Without accept() the test would wait for ever.
    QTimer::singleShot(0, &dialog, [&] {
        help->trigger(); // what F1 does: the main window's help command is application-wide
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(fake.desktop->helpOpened.last(),
        QStringLiteral("KeyrovaH\\keyrovaH.chm::/course_kind.html"));

    // F1 typed in each window of the options menu opens that window's page.
    const struct {
        const char *item, *page;
    } windows[] = { { "CouseSet", "course_kind.html" },
        { "TrainingPatan", "training_pattern.html" }, { "SetUbiMoveSpeed", "finger_speed.html" },
        { "mnuVoiceOnOff", "sound.html" }, { "mnuChangeRomajiToKana", "romaji_spelling.html" },
        { "mnuRenshuDataClear", "data_clear.html" },
        { "mnuHomePositionChoice", "home_position.html" }, { "mnuVersion", "version.html" },
        { "mnuWeakKeyMap", "weak_keys.html" }, { "mnuProgressChart", "chart.html" } };
    // The items open real windows, unlike the plain dialog above, so the object names their own
    // code gives them are tested too.
    for (const auto &w : windows) {
        SCOPED_TRACE(w.item);
        QAction *item = window.menus().action(QString::fromLatin1(w.item));
        ASSERT_NE(item, nullptr);
        const qsizetype opened = fake.desktop->helpOpened.size();
        QString shown;
        // Queued before the trigger for the same reason as above: a modal window holds up the
        // trigger until it is closed.
        QTimer::singleShot(0, &window, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // With no modal window open nothing is typed, and the name left empty fails the check
            // below.
            if (modal == nullptr)
                return;
            shown = modal->objectName();
            modal->activateWindow();
            // The result is dropped on purpose: the key is sent even if the window system never
            // reports the window as active.
            static_cast<void>(QTest::qWaitForWindowActive(modal));
            QTest::keyClick(modal, Qt::Key_F1);
            // Ends the modal window, so that the trigger returns and the next item can be tried.
            modal->close();
        });
        item->trigger();
        EXPECT_FALSE(shown.isEmpty()) << w.item << " opened no window";
        EXPECT_EQ(fake.desktop->helpOpened.size(), opened + 1) << "F1 in " << shown.toStdString();
        // When nothing new was opened, the last entry belongs to an earlier window, and comparing
        // it would only add a misleading second failure.
        if (fake.desktop->helpOpened.size() == opened)
            continue;
        EXPECT_EQ(fake.desktop->helpOpened.last(),
            QStringLiteral("KeyrovaH\\keyrovaH.chm::/") + QString::fromLatin1(w.page));
    }
}
