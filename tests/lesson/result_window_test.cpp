/*
 * Exercises the result window by feeding it ready-made texts and reading back its labels, colours
 * and visibility. present() fills the labels, picks the colours and shows or hides the course
 * record label, so it runs before show() wherever figures matter. The tests then inspect the
 * widgets through accessors, or send key events to the form and look at its dialog result.
 */
#include "lesson/result_window.h"
#include "platform/basic.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

namespace keyrova::lesson {
namespace {

// Reads the palette entry, not painted pixels, so it works on a form that was never shown.
QColor windowColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::Window);
}

TEST(ResultForm, HasItsCaptionSizeAndTexts)
{
    ResultForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("成  績  発  表"));
    // At 15 twips to the pixel, 7530 / 15 = 502 and 3060 / 15 = 204.
    EXPECT_EQ(form.size(), QSize(502, 204)); // 7530 x 3060 twips
    EXPECT_EQ(form.label1()->text(), QStringLiteral("自己記録更新 "));
    EXPECT_EQ(form.label3()->text(),
        QStringLiteral("スペースバー 又は Ｅｎｔｅｒキーを押してください。"));
    EXPECT_EQ(form.courseRecordLabel()->text(), QStringLiteral("新記録達成おめでとう"));
    EXPECT_GT(form.label2()->font().pointSize(), form.label4()->font().pointSize());
}

TEST(ResultForm, PresentsTheFiguresInTheColoursOfTheSpeed)
{
    ResultForm form;
    // No numeric speed is handed over, so the colours depend on the 215.30 that opens the first
    // text; it falls in the band from 200 up to 250.
    form.present({ QStringLiteral("215.30  ｽﾄﾛｰｸ／分"), QStringLiteral("12.00 ｽﾄﾛｰｸ ｱｯﾌﾟ"), true });
    EXPECT_EQ(form.label2()->text(), QStringLiteral("215.30  ｽﾄﾛｰｸ／分"));
    EXPECT_EQ(form.label4()->text(), QStringLiteral("12.00 ｽﾄﾛｰｸ ｱｯﾌﾟ"));
    EXPECT_FALSE(form.courseRecordLabel()->isHidden());
    EXPECT_EQ(windowColour(&form), platform::fromBgr(0x80C0FF));
    EXPECT_EQ(windowColour(form.courseRecordLabel()), platform::fromBgr(0xFF));

    // The same form is presented again, so what the first call set must be undone: the course
    // record label goes away and 90.00, being under 100, brings back grey.
    form.present({ QStringLiteral("90.00  ｽﾄﾛｰｸ／分"), QStringLiteral("1.00 ｽﾄﾛｰｸ ｱｯﾌﾟ"), false });
    EXPECT_TRUE(form.courseRecordLabel()->isHidden());
    EXPECT_EQ(windowColour(&form), platform::fromBgr(0xC0C0C0));
}

// The pass's figures stand under the described texts, inside the window, overlapping none.
TEST(ResultForm, TheFiguresStandUnderTheTexts)
{
    ResultForm form;
    const QString figures = QStringLiteral("ミス 12 回　　正解率 97.50 %　　時間 10:00");
    form.present(
        { QStringLiteral("215.30  ｽﾄﾛｰｸ／分"), QStringLiteral("12.00 ｽﾄﾛｰｸ ｱｯﾌﾟ"), true, figures });
    form.show();
    QApplication::processEvents();
    const QLabel *shown = form.figuresLabel();
    ASSERT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), figures);
    // A label can be larger than its text, so the comparison uses the rectangle the aligned text
    // fills, moved by pos() into the form's coordinates.
    const auto drawn = [](const QLabel *label) {
        return label->fontMetrics()
            .boundingRect(label->contentsRect(), int(label->alignment()), label->text())
            .translated(label->pos());
    };
    const QRect figuresText = drawn(shown);
    EXPECT_TRUE(form.rect().contains(figuresText));
    EXPECT_GE(figuresText.top(), drawn(form.label3()).bottom());
    for (const QLabel *label :
        { form.label1(), form.label2(), form.label3(), form.label4(), form.courseRecordLabel() }) {
        EXPECT_TRUE(form.rect().contains(drawn(label))) << label->objectName().toStdString();
        EXPECT_FALSE(drawn(label).intersects(figuresText)) << label->objectName().toStdString();
    }
}

TEST(ResultForm, SpaceOrEnterHidesIt)
{
    for (const int key : { int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter) }) {
        // A new form for each key keeps an earlier Accepted result or hidden state from satisfying
        // the checks.
        ResultForm form;
        form.present({ QStringLiteral("150.00  ｽﾄﾛｰｸ／分"), QString(), false });
        form.show();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers before it returns, so the outcome can be checked on the next line.
        QApplication::sendEvent(&form, &press);
        EXPECT_FALSE(form.isVisible()) << key;
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

// Esc too: only the space bar and Enter close it.
TEST(ResultForm, OtherKeysLeaveItOpen)
{
    ResultForm form;
    form.show();
    // QDialog rejects itself on Escape by default, so the form has to intercept that key for this
    // to hold.
    for (const auto &[key, text] : { std::pair { Qt::Key_A, QStringLiteral("a") },
             std::pair { Qt::Key_Escape, QStringLiteral("\x1b") } }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&form, &press);
        EXPECT_TRUE(form.isVisible()) << text.toStdString();
    }
}

} // namespace
} // namespace keyrova::lesson
