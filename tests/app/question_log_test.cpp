// The question log the end-to-end tests read: the decorator writes what the learner is asked
// to type and hands every call on to the window unchanged.
#include "app/instruments.h"
#include "tests/lesson/fake_lesson_view.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace keyrova;
using lesson::Control;

TEST(QuestionLog, WritesWhatIsAskedAndForwardsEverything)
{
    keyrova::testing::TempDir dir;
    const QString path = dir.file(QStringLiteral("questions.log"));
    lesson::testing::FakeLessonView window;
    app::QuestionLogView log(window, path);

    log.setText(Control::Mondai, QStringLiteral("か"));
    log.setText(Control::GaidansuLabel, QStringLiteral("Ｆの上に\n指を置きます"));
    log.setText(Control::GaidansuLabel, QString()); // an emptied message is not logged
    log.setText(Control::Label2, QStringLiteral("advice")); // other labels are not logged
    lesson::PaintRequest paint;
    paint.kind = lesson::PaintKind::MondaiPrint;
    paint.commands = { { lesson::DrawCommand::OutlineBox, QRect(1, 1, 2, 2) },
        { lesson::DrawCommand::Text, {}, 0, QPoint(1100, 1050), QStringLiteral("asdf") } };
    log.paint(paint);
    log.sendMenuKeys(QStringLiteral("%S{down}"));
    log.setCaption(QStringLiteral("caption"));

    EXPECT_EQ(dir.read(QStringLiteral("questions.log")),
        QStringLiteral("key か\nguidance Ｆの上に 指を置きます\nline asdf\n").toUtf8());
    EXPECT_EQ(window.control(Control::Mondai).text, QStringLiteral("か"));
    EXPECT_EQ(window.control(Control::Label2).text, QStringLiteral("advice"));
    ASSERT_EQ(window.paints.size(), 1);
    EXPECT_EQ(window.paints[0].commands, paint.commands);
    EXPECT_EQ(window.menuKeys, QStringList { QStringLiteral("%S{down}") });
    EXPECT_EQ(window.caption, QStringLiteral("caption"));
}
