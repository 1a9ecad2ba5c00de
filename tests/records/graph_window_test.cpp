/*
 * Drives the progress graph window through its widgets and checks the chart text, the boxes,
 * paging, font size, closing and drawing. The tests that need trials write a synthetic Strok.dat,
 * build a GraphWindow from a setup that points at that file, and call prepareToShow with the
 * member, course set, course and speed of a trial. They then click child widgets found by object
 * name and read the result from shownText() or from the widgets. The expected counts follow from
 * the fixed pattern of the synthetic trials, so changing that pattern changes the numbers in the
 * tests. The last test needs no window and checks the static text measuring.
 */
#include "platform/basic.h"
#include "records/graph_window.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace keyrova::records;
namespace platform = keyrova::platform;
using keyrova::testing::TempDir;

namespace {

// The array index is the course number, so slot 0 stays empty: course 3 gives "AKaSaTa". Course
// sets other than 2 and numbers outside 1 to 5 give an empty name.
QString courseNames(int courseSet, int courseNo)
{
    static const QString romaji[] = { {}, QStringLiteral("aiueo"), QStringLiteral("oeuia"),
        QStringLiteral("AKaSaTa"), QStringLiteral("AKaKiKU"), QStringLiteral("IRoHa") };
    return courseSet == 2 && courseNo >= 1 && courseNo <= 5 ? romaji[courseNo] : QString();
}

// A few dozen trials of two members over three weeks, getting faster.
void writeHistory(const TempDir &dir, int count)
{
    QByteArray bytes;
    const QDateTime first(QDate(2025, 4, 1), QTime(16, 5));
    for (int i = 0; i < count; ++i) {
        TrialRecord r;
        // Every fifth trial belongs to member 1. Of 36 trials these are i = 4, 9, ..., 34, which
        // makes 7 and leaves 29 for member 0.
        r.MemberNo = std::uint8_t(i % 5 == 4 ? 1 : 0);
        r.RecordDate = keyrova::platform::toOleDate(first.addSecs(qint64(i) * 13 * 3600));
        // The code is the course set times 1000 plus the course number, here 2001 to 2005. It
        // cycles in step with the member, so course 5 belongs to member 1 alone and member 0 has
        // courses 1 to 4.
        r.CourseCode = std::int16_t(2000 + 1 + i % 5);
        r.CourseId = std::int16_t(1 + i % 5);
        r.CorrectKeys = std::int16_t(40 + i * 3 + (i % 3) * 7);
        r.MissKeys = std::int16_t((i * 7) % 9);
        // At 60 seconds the number of correct keys is also the speed per minute: i = 3 gives 40 +
        // 9 + 0 = 49.
        r.Seconds = 60;
        bytes += encodeTrialRecord(r);
    }
    dir.write(QStringLiteral("Strok.dat"), bytes);
}

class GraphWindowTest : public ::testing::Test {
protected:
    // The path is set whether or not the test has written Strok.dat. Members 2 and 3 get empty
    // names, which the window answers by hiding their boxes.
    GraphWindowSetup setup(
        keyrova::platform::WindowsFamily family = keyrova::platform::WindowsFamily::Family95)
    {
        GraphWindowSetup s;
        s.historyNativePath = dir.file(QStringLiteral("Strok.dat"));
        s.WindowsFamily = family;
        s.sources.courseName = courseNames;
        s.sources.UserName
            = { QStringLiteral("さくら"), QStringLiteral("Ken"), QString(), QString() };
        // The callback captures the fixture, so a window built from this setup must not outlive
        // it. The tests keep their windows as locals, which are destroyed first.
        s.onHelp = [this] { ++helpPresses; };
        return s;
    }
    template <typename T> T *child(const GraphWindow &window, const QString &name)
    {
        // findChild matches both type and object name, so names must be spelled exactly as the
        // window sets them, "CoruceNo2" and "LimitNowCource" included. A wrong widget type gives
        // null as well.
        T *found = window.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    TempDir dir;
    int helpPresses = 0;
};

} // namespace

TEST_F(GraphWindowTest, ShowsTheMembersChartAfterATrial)
{
    writeHistory(dir, 36);
    GraphWindow window(setup());
    window.prepareToShow({ 0, platform::CourseSet::Romaji, 4, 130 });
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Keyrova    さくら"));
    EXPECT_TRUE(child<QCheckBox>(window, QStringLiteral("NameNo0"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(window, QStringLiteral("NameNo1"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window, QStringLiteral("NameNo2"))->isHidden()); // no name
    // The number in the box name is the course set, so Romaji (2) checks CoruceNo2.
    EXPECT_TRUE(child<QCheckBox>(window, QStringLiteral("CoruceNo2"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(window, QStringLiteral("CoruceNo0"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window, QStringLiteral("LimitNowCource"))->isChecked());
    EXPECT_FALSE(child<QPushButton>(window, QStringLiteral("GraphUP"))->isEnabled());
    EXPECT_EQ(child<QScrollBar>(window, QStringLiteral("HScroll1"))->value(), 9);
    EXPECT_DOUBLE_EQ(window.chartPointSize(), 9);
    // Header, blank line, then member 0's trials of course 4 (records 34, 29, ..., 4).
    const QStringList lines = window.shownText().split(u'\n', Qt::SkipEmptyParts);
    // Member 0's trials of course 4 are i = 3, 8, ..., 33, seven rows. SkipEmptyParts drops the
    // blank line, which leaves those and the header.
    EXPECT_EQ(lines.size(), 1 + 7);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral(" Speed  ｾｲｶｲﾘﾂ    85%")));
}

// Closed between trials, the window keeps no native window or backing store, and the member's
// choices in it stay for the next trial's showing.
TEST_F(GraphWindowTest, AClosedWindowGivesBackItsNativeWindowAndKeepsItsChoices)
{
    writeHistory(dir, 36);
    GraphWindow window(setup());
    window.prepareToShow({ 0, platform::CourseSet::Romaji, 5, 40 });
    window.show();
    // Without this check, the null handle expected after releaseWindow() could simply mean that
    // none had ever been created.
    ASSERT_NE(window.windowHandle(), nullptr);
    // Member 1 starts unchecked and owns the trials of course 5, so this click changes both the
    // box and the chart text. Both must survive the release.
    child<QCheckBox>(window, QStringLiteral("NameNo1"))->click();
    const QString shown = window.shownText();
    window.close();
    window.releaseWindow();
    EXPECT_EQ(window.windowHandle(), nullptr);
    // Shown again without prepareToShow, so the choices can come only from the window itself.
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(child<QCheckBox>(window, QStringLiteral("NameNo1"))->isChecked());
    EXPECT_EQ(window.shownText(), shown);
}

TEST_F(GraphWindowTest, UncheckingTheMemberEmptiesTheChart)
{
    writeHistory(dir, 36);
    GraphWindow window(setup());
    window.prepareToShow({ 0, platform::CourseSet::Romaji, 5, 40 });
    // prepareToShow leaves this box checked, and course 5 has no trials of member 0. Unchecking it
    // lets the other courses in.
    child<QCheckBox>(window, QStringLiteral("LimitNowCource"))->click();
    // Each listed trial contributes one "|" and the header's scale one more, hence the
    // subtraction.
    const int listed = window.shownText().count(u'|') - 1;
    EXPECT_EQ(listed, 29); // every trial of member 0 (36 less the 7 of member 1)
    child<QCheckBox>(window, QStringLiteral("NameNo0"))->click();
    EXPECT_EQ(window.shownText().count(u'|'), 1); // the header's scale only
    child<QCheckBox>(window, QStringLiteral("NameNo1"))->click();
    EXPECT_EQ(window.shownText().count(u'|') - 1, 7);
}

TEST_F(GraphWindowTest, ColumnBoxesPagingAndZoom)
{
    // Of 120 trials 24 are member 1's, leaving 96 for member 0. That is more than one page, which
    // the paging buttons below need.
    writeHistory(dir, 120);
    GraphWindow window(setup());
    window.prepareToShow({ 0, platform::CourseSet::Romaji, 1, 80 });
    child<QCheckBox>(window, QStringLiteral("LimitNowCource"))->click();
    child<QCheckBox>(window, QStringLiteral("YearAndDay"))->click();
    child<QCheckBox>(window, QStringLiteral("Coruce"))->click();
    EXPECT_TRUE(window.shownText().contains(QStringLiteral("2025/")));
    // This is the name of course 3, while the window was prepared for course 1. It can appear only
    // because the course limit was switched off above.
    EXPECT_TRUE(window.shownText().contains(QStringLiteral("AKaSaTa")));
    // The accuracy column starts switched on, so one click removes it together with its heading.
    child<QCheckBox>(window, QStringLiteral("SeikaiRitu"))->click();
    EXPECT_FALSE(window.shownText().contains(QStringLiteral("ｾｲｶｲﾘﾂ")));

    auto *down = child<QPushButton>(window, QStringLiteral("GraphDown"));
    auto *up = child<QPushButton>(window, QStringLiteral("GraphUP"));
    const QString firstPage = window.shownText();
    down->click();
    EXPECT_TRUE(up->isEnabled());
    EXPECT_NE(window.shownText(), firstPage);
    up->click();
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(window.shownText(), firstPage);

    child<QScrollBar>(window, QStringLiteral("HScroll1"))->setValue(14);
    EXPECT_DOUBLE_EQ(window.chartPointSize(), 14);
}

// A fast typist's chart starts readable (not at the 2 to 4 points of the speed table); the
// size the learner chooses is reported, and a showing with that choice starts at it.
TEST_F(GraphWindowTest, TheChartStartsReadableAndAtTheLearnersChoice)
{
    writeHistory(dir, 12);
    QList<int> chosen;
    GraphWindowSetup s = setup();
    // Set before the window is built, since the window receives the setup in its constructor.
    s.onFontChosen = [&chosen](int points) { chosen << points; };
    GraphWindow window(s);
    for (const double speed : { 10.0, 200.0, 320.0 }) {
        window.prepareToShow({ 0, platform::CourseSet::Romaji, 4, speed });
        EXPECT_GE(window.chartPointSize(), ReadableFontPoints) << speed;
    }
    EXPECT_TRUE(chosen.isEmpty()); // showing is not choosing
    // A scroll bar signals only a real change of value, so the single report expected next also
    // relies on the last showing not having left it at 12.
    child<QScrollBar>(window, QStringLiteral("HScroll1"))->setValue(12);
    EXPECT_EQ(chosen, QList { 12 });
    // The fifth value is the size chosen earlier. It takes precedence over the speed and over the
    // readable minimum, as the 3 points below show.
    window.prepareToShow({ 0, platform::CourseSet::Romaji, 4, 320, 12 });
    EXPECT_DOUBLE_EQ(window.chartPointSize(), 12);
    window.prepareToShow({ 0, platform::CourseSet::Romaji, 4, 320, 3 });
    EXPECT_DOUBLE_EQ(window.chartPointSize(), 3); // a small size chosen is kept too
    EXPECT_EQ(chosen, QList { 12 });
}

TEST_F(GraphWindowTest, NameBoxHiddenOnNtAndNewMemberAppears)
{
    // No history is written here, so the window also has to open without a Strok.dat.
    GraphWindow window(setup(keyrova::platform::WindowsFamily::Nt));
    window.prepareToShow({ 0, platform::CourseSet::Romaji, 5, 0 });
    EXPECT_TRUE(child<QCheckBox>(window, QStringLiteral("NamePrint"))->isHidden());
    // Slot 2 has an empty name in setup(), so its box is hidden until this call gives it one.
    window.setMemberName(2, QStringLiteral("ゆう"));
    auto *box = child<QCheckBox>(window, QStringLiteral("NameNo2"));
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->text(), QStringLiteral("ゆう"));
}

TEST_F(GraphWindowTest, SpaceBarClosesAndHelpCallsBack)
{
    writeHistory(dir, 10);
    GraphWindow window(setup());
    window.prepareToShow({ 0, platform::CourseSet::Romaji, 5, 0 });
    window.show();
    QApplication::processEvents();
    child<QPushButton>(window, QStringLiteral("Command2"))->click();
    EXPECT_EQ(helpPresses, 1);
    // Checking a box leaves the focus on the close button.
    child<QCheckBox>(window, QStringLiteral("Times"))->click();
    // focusWidget() gives the window's own focus child even if the window is not the active one,
    // so the test does not depend on the desktop activating it.
    QWidget *focused = window.focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("Command1"));
    // A push button clicks when Space is released after a press, so both events are needed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(focused, &press);
    QApplication::sendEvent(focused, &release);
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(GraphWindowTest, RendersAReadableChart)
{
    writeHistory(dir, 36);
    GraphWindow window(setup());
    window.prepareToShow(
        { 0, platform::CourseSet::Romaji, 5, 151 }); // the last trial's speed sets the font
    child<QCheckBox>(window, QStringLiteral("LimitNowCource"))->click();
    child<QCheckBox>(window, QStringLiteral("YearAndDay"))->click();
    child<QCheckBox>(window, QStringLiteral("KanaOrAlph"))->click();
    window.show();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // At 15 twips a pixel, the ratio the font test below uses, 8865 twips are 591 pixels.
    EXPECT_GE(shot.width(), keyrova::platform::twipsToPixels(8865));
    // Text was drawn: the chart holds dark pixels.
    int dark = 0;
    // Samples every second pixel in both directions, a quarter of the image, and adds 1 for each
    // one darker than grey level 100.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 500);
    const QString out = qEnvironmentVariable("KEYROVA_SCREENSHOT_DIR");
    // The picture is written only when the environment variable names a folder; an ordinary run
    // leaves no file.
    if (!out.isEmpty())
        shot.save(QDir(out).filePath(QStringLiteral("graph_window.png")));
}

TEST(GraphWindowFont, ColumnsAreMeasuredAtNinetyTwipsPerHalfWidthCharacter)
{
    // Half-width characters count 90 twips and full-width ones 180, so six half-width katakana and
    // three hiragana both come to 540.
    EXPECT_DOUBLE_EQ(GraphWindow::measuredWidth(QStringLiteral("a")), 90);
    EXPECT_DOUBLE_EQ(GraphWindow::measuredWidth(QStringLiteral("ｾｲｶｲﾘﾂ")), 540);
    EXPECT_DOUBLE_EQ(GraphWindow::measuredWidth(QStringLiteral("さくら")), 540);
    // Measured character by character, the same as the whole text.
    const QString mixed = QStringLiteral("2025/04/01 16:05  さくら  R IRoHa 101.00 ----|--");
    const QFontMetricsF metrics(GraphWindow::measureFont());
    // horizontalAdvance is in pixels and measuredWidth in twips, hence the factor 15; 90 twips are
    // 6 pixels. The tolerance of 0.5 is in twips and allows for rounding in the sum.
    EXPECT_NEAR(GraphWindow::measuredWidth(mixed), metrics.horizontalAdvance(mixed) * 15, 0.5);
}
