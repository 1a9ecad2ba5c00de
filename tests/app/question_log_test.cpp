// The question log the end-to-end tests read: the decorator writes what the learner is asked
// to type and hands every call on to the window unchanged.
#include "app/instruments.h"
#include "tests/lesson/fake_lesson_view.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace keyrova;
using lesson::Control;

TEST(QuestionLog, WritesWhatIsAskedAndForwardsEverything)
{
    keyrova::testing::TempDir dir;
    const QString path = dir.file(QStringLiteral("questions.log"));
    lesson::testing::FakeLessonView window;
    app::QuestionLogView log(window, path);

    log.setText(Control::KeyTopCharacter, QStringLiteral("か"));
    log.setText(Control::GuidanceLabel, QStringLiteral("Ｆの上に\n指を置きます"));
    log.setText(Control::GuidanceLabel, QString()); // an emptied message is not logged
    log.setText(Control::Label2, QStringLiteral("advice")); // other labels are not logged
    lesson::PaintRequest paint;
    paint.kind = lesson::PaintKind::QuestionLine;
    paint.commands = { { lesson::DrawCommand::OutlineBox, QRect(1, 1, 2, 2) },
        { lesson::DrawCommand::Text, {}, 0, QPoint(1100, 1050), QStringLiteral("asdf") } };
    log.paint(paint);
    lesson::PaintRequest caret; // the caret moved: the line again, but not drawn from its start
    caret.kind = lesson::PaintKind::CaretMove;
    caret.commands
        = { { lesson::DrawCommand::Text, {}, 0, QPoint(1100, 1000), QStringLiteral("あ") },
              { lesson::DrawCommand::Text, {}, 0, QPoint(1400, 1000), QStringLiteral("い") } };
    log.paint(caret);
    caret.kind = lesson::PaintKind::QuestionLine; // a romaji line: one text per kana
    log.paint(caret);
    log.showMessage({ QStringLiteral("一分経過しました。\r\n\r\n180"), {} });
    log.sendMenuKeys(QStringLiteral("%S{down}"));
    log.setCaption(QStringLiteral("caption"));

    EXPECT_EQ(dir.read(QStringLiteral("questions.log")),
        QStringLiteral("key か\nguidance Ｆの上に 指を置きます\nline asdf\nquestion asdf\n"
                       "line あ\nline い\nline あ\nline い\nquestion あい\n"
                       "message 一分経過しました。  180\n")
            .toUtf8());
    EXPECT_EQ(window.control(Control::KeyTopCharacter).text, QStringLiteral("か"));
    EXPECT_EQ(window.control(Control::Label2).text, QStringLiteral("advice"));
    ASSERT_EQ(window.paints.size(), 3);
    EXPECT_EQ(window.paints[0].commands, paint.commands);
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_EQ(window.menuKeys, QStringList { QStringLiteral("%S{down}") });
    EXPECT_EQ(window.caption, QStringLiteral("caption"));
}

// What the learner sees of the menus and of the notice of another application, as painted.
TEST(QuestionLog, FollowsTheMenuHighlightAndTheNotice)
{
    keyrova::testing::TempDir dir;
    const QString path = dir.file(QStringLiteral("questions.log"));
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Speed Up(&S)"));
    QAction *first = menu->addAction(QStringLiteral("Random ABC(&J)"));
    QAction *second = menu->addAction(QStringLiteral("ABC(&J)"));
    auto *notice = new QLabel(QStringLiteral("notice"), &window);
    notice->setObjectName(QStringLiteral("LostFocusLabel"));
    notice->hide();
    app::watchMenusAndNotice(&window, path);
    window.show();

    auto painted = [](QWidget &widget) {
        widget.repaint();
        QCoreApplication::processEvents();
    };
    painted(*window.menuBar());
    menu->popup(window.mapToGlobal(QPoint(0, 0)));
    menu->setActiveAction(second);
    painted(*menu);
    painted(*menu); // painted again without a change: nothing new
    menu->setActiveAction(first);
    painted(*menu);
    menu->setActiveAction(nullptr);
    painted(*menu);
    menu->hide();
    notice->show();
    notice->show();
    notice->hide();

    EXPECT_EQ(dir.read(QStringLiteral("questions.log")).toStdString(),
        std::string("menubar-highlight (none)\nmenu-shown Speed Up(&S)\nmenu-highlight Speed "
                    "Up(&S) > ABC(&J)\n"
                    "menu-highlight Speed Up(&S) > Random ABC(&J)\n"
                    "menu-highlight Speed Up(&S) > (none)\nmenu-hidden Speed Up(&S)\n"
                    "notice shown\nnotice hidden\n"));
}
