/*
 * Checks the HTML help from three sides: the page chosen for each window, the links between the
 * pages, and what the help command opens. The pages and the screenshot script are read as plain
 * text from the source tree, with links and picture names picked out by regular expressions, so
 * neither a browser nor finished pictures are needed. The last test runs a real main window on a
 * fake platform whose desktop records each help request, and drives it by menu command, by key
 * press and from under a modal dialog.
 */
#include "app/form_keyboard.h"
#include "app/help_pages.h"
#include "platform/fake_platform.h"
#include "platform/qt_desktop.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

QDir helpSourceDir()
{
    return QDir(keyrova::testing::sourceDir() + QStringLiteral("/resources/help"));
}

QString readText(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives an empty string, which the callers notice through a failed
    // check on the text or an empty set of pictures.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList linksOf(const QString &page)
{
    // Captures the value between double quotes after href= or src=. A value in single quotes would
    // not be found and so not checked.
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    QStringList links;
    for (const QRegularExpressionMatch &match : link.globalMatch(page))
        links << match.captured(1);
    return links;
}

// The names the screenshot script gives its pictures.
QSet<QString> picturesTaken()
{
    // The multiline option lets ^ match at the start of each script line. A line beginning
    // "shot_window graph " gives "images/graph.png", and the space after the name is required.
    static const QRegularExpression shot(QStringLiteral("^shot_(?:window|menu) (\\w+) "),
        QRegularExpression::MultilineOption);
    QSet<QString> names;
    const QString script = readText(helpSourceDir().filePath(QStringLiteral("take_screenshots.sh")));
    for (const QRegularExpressionMatch &match : shot.globalMatch(script))
        names << QStringLiteral("images/") + match.captured(1) + QStringLiteral(".png");
    return names;
}

} // namespace

TEST(HelpPages, EveryWindowHasAPageOfItsOwn)
{
    const QStringList windows = { "FormKeyboard", "UserNameInputForm", "CouseSeting",
        "HomePositionChice", "RomajiKanaTebleChenge", "Resultform", "Graph", "MondaiGetfromFile",
        "FileToMenu", "SoundControlForm", "FormSetAdviseTiming", "FormInputTrainingPatan",
        "DataClear", "frmVersion", "DataFileReardWrite", "RomajiBasicMenu" };
    QSet<QString> pages;
    for (const QString &window : windows) {
        const QString page = app::helpPageForWindow(window);
        // index.html is the answer for unknown names, so getting it here means the window has no
        // page of its own.
        EXPECT_NE(page, QStringLiteral("index.html")) << window.toStdString();
        EXPECT_TRUE(helpSourceDir().exists(page)) << page.toStdString();
        pages << page;
    }
    // The set drops duplicates, so equal sizes mean that no page was returned twice.
    EXPECT_EQ(pages.size(), windows.size()) << "two windows share a page";
    EXPECT_EQ(app::helpPageForWindow(QStringLiteral("NoSuchWindow")), QStringLiteral("index.html"));
    EXPECT_EQ(app::helpPageForWindow(QString()), QStringLiteral("index.html"));
}

TEST(HelpPages, LinksStayInsideTheHelpAndEveryPageIsInTheIndex)
{
    const QDir dir = helpSourceDir();
    const QStringList pages = dir.entryList({ QStringLiteral("*.html") }, QDir::Files);
    // Guards the loops below, which would pass without checking anything if the folder were wrong
    // or empty.
    ASSERT_GT(pages.size(), 20);
    const QSet<QString> pictures = picturesTaken();
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString &page : pages) {
        const QString text = readText(dir.filePath(page));
        EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"ja\">"))) << page.toStdString();
        for (const QString &link : linksOf(text)) {
            // Keeps what stands before "#". "graph.html#top" is looked up as "graph.html", and
            // "#top" becomes empty, a jump within the same page that needs no file.
            const QString target = link.section(QLatin1Char('#'), 0, 0);
            const std::string where = page.toStdString() + " -> " + link.toStdString();
            // A colon would mean a scheme such as https:, a leading "/" an absolute path and ".."
            // a step out of the folder.
            EXPECT_FALSE(link.contains(QLatin1Char(':')) || link.startsWith(QLatin1Char('/'))
                || link.contains(QStringLiteral("..")))
                << where;
            if (target.startsWith(QStringLiteral("images/"))) {
                // Pictures are compared with the names in the script, not with files, so a page
                // may refer to one before it has been taken.
                EXPECT_TRUE(pictures.contains(target)) << where << " is never taken";
            } else if (!target.isEmpty()) {
                EXPECT_TRUE(dir.exists(target)) << where;
            }
        }
    }
    const QStringList indexLinks = linksOf(readText(dir.filePath(QStringLiteral("index.html"))));
    for (const QString &page : pages) {
        if (page != QStringLiteral("index.html")) {
            // Links are compared whole here, so an index entry that points to a page with a "#"
            // part would not count for that page.
            EXPECT_TRUE(indexLinks.contains(page)) << page.toStdString() << " is not in the index";
        }
    }
}

TEST(HelpPages, TheHelpServiceOpensTheNamedPageOnlyInsideTheHelp)
{
    const QString bin = QStringLiteral("/usr/bin");
    const QString help = QStringLiteral("/usr/share/keyrova/help/KeyrovaH/");
    struct Case {
        const char *helpFile, *page;
    };
    // The part after "::" names the page, with or without a leading "/". It must be a plain .html
    // name directly in the help folder, and anything else falls back to index.html. The passwd
    // case does end in .html, so it is refused for its directories, as is "sub/page.html".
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
    // The data file must be in the AppData folder before the window loads. The folder, the fake
    // platform and the session are declared ahead of the window, so they are destroyed after it.
    dir.write(QStringLiteral("AppData/nomal.dat"), nomal.readAll());
    platform::FakePlatform fake;
    app::Session session;
    session.platform = fake.platform();
    session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
    session.env.helpFile = QStringLiteral("KeyrovaH\\keyrovaH.chm");
    session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
    session.env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
    session.data.UserName[0] = QStringLiteral("Taro");
    session.data.CourseKind.fill(2);
    session.data.TrainingPattern.fill(QStringLiteral("FFS"));
    app::FormKeyboard window(session);
    ASSERT_TRUE(window.load());
    window.show();
    QApplication::processEvents();
    QAction *help = window.menus().action(QStringLiteral("help"));
    ASSERT_NE(help, nullptr);

    help->trigger();
    ASSERT_FALSE(fake.desktop->helpOpened.isEmpty());
    EXPECT_EQ(fake.desktop->helpOpened.last(), QStringLiteral("KeyrovaH\\keyrovaH.chm::/main_window.html"));

    // Typed on the window, F1 still reaches the help command, which is a shortcut, while the
    // window takes any other key itself without asking the shortcuts.
    window.activateWindow();
    QApplication::processEvents();
    // QTest offers each press to the application's shortcuts first, as the system's keys are.
    auto type = [&window](int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
    };
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool opensHelp;
    } keys[] = { { Qt::Key_F1, Qt::NoModifier, true }, { Qt::Key_A, Qt::NoModifier, false },
        { Qt::Key_Space, Qt::NoModifier, false }, { Qt::Key_F1, Qt::NoModifier, true } };
    for (const auto &k : keys) {
        // The count is taken before each key, so a row checks just its own effect. The second F1
        // shows that the shortcut still works after keys the window has handled itself.
        const qsizetype opened = fake.desktop->helpOpened.size();
        type(k.key, k.modifiers);
        EXPECT_EQ(fake.desktop->helpOpened.size(), opened + (k.opensHelp ? 1 : 0))
            << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }

    QDialog dialog(&window);
    // The object name is what ties the dialog to its page: "CouseSeting" leads to
    // course_kind.html, though the command belongs to the main window.
    dialog.setObjectName(QStringLiteral("CouseSeting"));
    // exec() blocks until the dialog closes, so the trigger is queued first and runs once the
    // dialog's event loop has started. Without the accept() the test would hang there.
    QTimer::singleShot(0, &dialog, [&] {
        help->trigger(); // what F1 does: the main window's help command is application-wide
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(fake.desktop->helpOpened.last(), QStringLiteral("KeyrovaH\\keyrovaH.chm::/course_kind.html"));
}
