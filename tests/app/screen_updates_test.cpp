// What a key press sends to the screen: only the pixels of the question area that changed,
// only the places a finger picture left and took, and labels that are set or raised only
// when that shows something new.
#include "app/keyboard_canvas.h"
#include "app/label_updates.h"
#include "keyboard/key_table.h"
#include "keyboard/pictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

namespace keyrova::app {
namespace {

TEST(ScreenUpdates, OnlyChangedPixelsAreRepainted)
{
    QImage before(40, 10, QImage::Format_RGB32);
    before.fill(Qt::white);
    const QRect area(10, 2, 20, 6); // the part of the image that was drawn over

    struct Case {
        const char *name;
        QList<QPoint> changedPixels;
        QRegion expected;
    };
    const Case cases[] = {
        { "nothing changed", {}, QRegion() },
        { "one pixel", { { 12, 3 } }, QRegion(12, 3, 1, 1) },
        { "the first and last columns of a row", { { 10, 4 }, { 29, 4 } }, QRegion(10, 4, 20, 1) },
        { "two caret boxes on two rows", { { 11, 2 }, { 20, 7 } },
            QRegion(11, 2, 1, 1) + QRegion(20, 7, 1, 1) },
    };
    for (const Case &c : cases) {
        QImage after = before;
        for (const QPoint &p : c.changedPixels)
            after.setPixel(p, qRgb(255, 0, 0));
        // The copy taken before drawing holds only the area.
        EXPECT_EQ(KeyboardCanvas::changedRegion(before.copy(area), after, area), c.expected)
            << c.name;
    }
}

// At the screen's ratio 1 and 2 alike, the first drawing reaches the screen whole and a
// redrawing of the line repaints just the carets.
TEST(ScreenUpdates, RedrawingTheQuestionLineRepaintsOnlyTheCaretsAtEveryRatio)
{
    const QFont font(QStringLiteral("IPAGothic"), 12);
    auto line = [](int caretX) {
        lesson::DrawCommand box { lesson::DrawCommand::OutlineBox, QRect(1000, 1000, 7000, 400) };
        lesson::DrawCommand text;
        text.kind = lesson::DrawCommand::Text;
        text.at = QPoint(1100, 1050);
        text.text = QStringLiteral("asdf jkl;");
        lesson::DrawCommand caret { lesson::DrawCommand::FilledBox, QRect(caretX, 1350, 120, 30) };
        caret.bgr = 0x0000FF;
        return QList<lesson::DrawCommand> { box, text, caret };
    };
    const QRect box(1000 / 15, 1000 / 15, 7000 / 15, 400 / 15);
    const QRect carets(1100 / 15, 1350 / 15, (1400 + 120 - 1100) / 15 + 1, 30 / 15 + 1);
    for (const qreal ratio : { 1.0, 2.0 }) {
        KeyboardCanvas canvas(nullptr, ratio);
        ASSERT_EQ(canvas.image().devicePixelRatio(), ratio);
        const QRegion first = canvas.draw(line(1100), font);
        EXPECT_TRUE(first.boundingRect().contains(box.adjusted(1, 1, -1, -1))) << ratio;
        const QImage drawn = canvas.image();
        EXPECT_TRUE(canvas.draw(line(1100), font).isEmpty()) << ratio; // nothing changed
        EXPECT_EQ(canvas.image(), drawn);

        const QRegion moved = canvas.draw(line(1400), font);
        EXPECT_FALSE(moved.isEmpty()) << ratio;
        // The old caret is gone and the new one drawn; the box and the text are untouched.
        EXPECT_TRUE(carets.contains(moved.boundingRect())) << ratio;
    }
}

// The engine draws the whole line again for each key; the canvas draws only the carets when
// the line before them is the one it drew last. Whatever it draws, the image and the area it
// repaints are those of drawing every command over the image, at whole and fractional ratios:
// carets inside the box, over its edge and outside it, words above the box (their text is
// drawn over itself), a new line and another font.
TEST(ScreenUpdates, DrawingOnlyTheCaretsGivesThePixelsOfDrawingTheWholeLine)
{
    const QFont font(QStringLiteral("IPAGothic"), 12);
    const QFont larger(QStringLiteral("IPAGothic"), 16);
    auto text = [](int left, int top, const char *letters) {
        lesson::DrawCommand command;
        command.kind = lesson::DrawCommand::Text;
        command.at = QPoint(left, top);
        command.text = QString::fromUtf8(letters);
        return command;
    };
    auto filled = [](int left, std::uint32_t bgr) {
        return lesson::DrawCommand { lesson::DrawCommand::FilledBox, QRect(left, 1320, 100, 55),
            bgr };
    };
    struct Step {
        const char *name;
        const char *line;
        int previousCaret, caret; // 0: no caret
        bool wordsAbove = false;
        bool largerFont = false;
    };
    const Step steps[] = {
        { "the line alone", "asdf jkl;", 0, 0 },
        { "the first caret", "asdf jkl;", 1098, 1100 },
        { "the caret moves", "asdf jkl;", 1100, 1250 },
        { "again", "asdf jkl;", 1250, 1400 },
        { "nothing changes", "asdf jkl;", 1250, 1400 },
        { "over the box's edge", "asdf jkl;", 1400, 7950 },
        { "outside the box", "asdf jkl;", 7950, 8100 },
        { "back in the box", "asdf jkl;", 8100, 1100 },
        { "words above the box", "asdf jkl;", 1100, 1250, true },
        { "the words drawn over themselves", "asdf jkl;", 1250, 1400, true },
        { "a new line", "qwer", 1400, 1100 },
        { "its caret moves", "qwer", 1100, 1250 },
        { "another font", "qwer", 1250, 1400, false, true },
        { "its caret moves", "qwer", 1400, 1550, false, true },
    };
    auto commandsOf = [&](const Step &step) {
        QList<lesson::DrawCommand> commands { { lesson::DrawCommand::OutlineBox,
            QRect(1000, 1000, 7000, 400) } };
        if (step.wordsAbove)
            commands.append(text(1100, 780, "語"));
        commands.append(text(1100, 1050, step.line));
        if (step.caret != 0)
            commands += { filled(step.previousCaret, 0xFFFFFF), filled(step.caret, 0x0000FF) };
        return commands;
    };
    for (const qreal ratio : { 1.0, 2.0, 1.37 }) {
        KeyboardCanvas canvas(nullptr, ratio);
        KeyboardCanvas wholeLines(nullptr, ratio); // draws every command each time
        for (const Step &step : steps) {
            const QFont &used = step.largerFont ? larger : font;
            wholeLines.draw({}, used); // forgets the line drawn before
            const QRegion expected = wholeLines.draw(commandsOf(step), used);
            EXPECT_EQ(canvas.draw(commandsOf(step), used), expected) << step.name << " " << ratio;
            EXPECT_EQ(canvas.image(), wholeLines.image()) << step.name << " " << ratio;
        }
    }
}

// Collects the areas the canvas paints.
class PaintLog : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

TEST(ScreenUpdates, AFingerPictureRepaintsOnlyThePlacesItLeavesAndTakes)
{
    KeyboardCanvas canvas;
    canvas.show();
    QCoreApplication::processEvents();
    PaintLog log;
    canvas.installEventFilter(&log);
    const int slot = KeyboardCanvas::slotOf({ lesson::FingerGroup::ImageNo, 1 });
    auto paintedBy = [&](auto change) {
        log.painted = {};
        change();
        QCoreApplication::processEvents();
        return log.painted;
    };

    EXPECT_TRUE(paintedBy([&] {
        canvas.setPicture(slot, keyboard::MarkerIcon, { 1500, 3000 });
    }).isEmpty()); // hidden: nothing to see
    const QRect first = canvas.pictureRect(slot);
    EXPECT_EQ(first.topLeft(), QPoint(100, 200));
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(paintedBy([&] { canvas.setPictureShown(slot, true); }), QRegion(first));
    EXPECT_TRUE(paintedBy([&] { canvas.setPictureShown(slot, true); }).isEmpty());

    canvas.setPicture(slot, keyboard::MarkerIcon, { 3000, 3000 });
    const QRect second = canvas.pictureRect(slot);
    log.painted = {};
    QCoreApplication::processEvents();
    EXPECT_EQ(log.painted, QRegion(first) + QRegion(second));
    EXPECT_EQ(paintedBy([&] { canvas.hideFingerPictures(); }), QRegion(second));
    EXPECT_EQ(
        canvas.picture(slot), (CanvasPicture { keyboard::MarkerIcon, QPoint(200, 200), false }));
}

// Later slots are painted over earlier ones (the Shift hand over the fingers), all over the
// keyboard picture.
TEST(ScreenUpdates, PicturesArePaintedInSlotOrderOverTheKeyboard)
{
    KeyboardCanvas canvas;
    QPixmap keyboardPicture(canvas.size());
    keyboardPicture.fill(Qt::blue);
    canvas.setKeyboardPicture(keyboardPicture);
    const int finger = KeyboardCanvas::slotOf({ lesson::FingerGroup::ImageNo, 0 });
    const int hand = KeyboardCanvas::slotOf({ lesson::FingerGroup::ImageShiftAction, 5 });
    EXPECT_EQ(KeyboardCanvas::slotOf({ lesson::FingerGroup::ImageShiftAction, 0 }), -1);
    EXPECT_EQ(KeyboardCanvas::slotOf({ lesson::FingerGroup::ImageNo, 10 }), -1);
    constexpr int FingerIcon = keyboard::MarkerIcon + 1, HandIcon = keyboard::MarkerIcon;
    canvas.setPicture(hand, HandIcon, { 3000, 3000 });
    canvas.setPicture(finger, FingerIcon, { 3000, 3000 });
    canvas.setPictureShown(hand, true);
    canvas.setPictureShown(finger, true);
    const QRect place = canvas.pictureRect(hand) | canvas.pictureRect(finger);
    auto layered = [&](int below, int above) {
        QImage expected(place.size(), QImage::Format_RGB32);
        expected.fill(Qt::blue);
        QPainter painter(&expected);
        painter.drawPixmap(0, 0, fingerIconPixmap(below, 1));
        painter.drawPixmap(0, 0, fingerIconPixmap(above, 1));
        return expected;
    };
    const QImage shown = canvas.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_NE(layered(FingerIcon, HandIcon), layered(HandIcon, FingerIcon));
    EXPECT_EQ(shown, layered(FingerIcon, HandIcon));
}

TEST(ScreenUpdates, AFingerPictureIsSetOnceAndCorrectedAfterAnyOtherPicture)
{
    QLabel label;
    showFingerIcon(label, keyboard::MarkerIcon);
    const qint64 shown = label.pixmap().cacheKey();
    ASSERT_FALSE(label.pixmap().isNull());
    showFingerIcon(label, keyboard::MarkerIcon);
    EXPECT_EQ(label.pixmap().cacheKey(), shown); // not set again

    QPixmap other(4, 4); // a picture set by other code, such as the guidance
    other.fill(Qt::blue);
    label.setPixmap(other);
    showFingerIcon(label, keyboard::MarkerIcon);
    EXPECT_EQ(label.pixmap().cacheKey(), shown);
    EXPECT_EQ(label.size(), label.pixmap().size());

    showFingerIcon(label, 0);
    EXPECT_TRUE(label.pixmap().isNull());
}

TEST(ScreenUpdates, AWidgetIsRaisedOnlyWhenAVisibleSiblingAboveCoversIt)
{
    QWidget parent;
    auto *finger = new QWidget(&parent);
    auto *overlapping = new QWidget(&parent);
    auto *apart = new QWidget(&parent);
    finger->setGeometry(0, 0, 20, 20);
    overlapping->setGeometry(10, 10, 20, 20);
    apart->setGeometry(50, 50, 20, 20);
    auto topmost = [&parent] { return parent.children().last(); };

    overlapping->hide(); // hidden above: nothing to raise over
    raiseIfCovered(*finger);
    EXPECT_EQ(topmost(), apart);

    overlapping->show();
    apart->raise();
    raiseIfCovered(*finger); // covered: raised above all
    EXPECT_EQ(topmost(), finger);
}

} // namespace
} // namespace keyrova::app

namespace keyrova::app {
namespace {

// Counts the show and hide events a widget receives.
class VisibilityLog : public QObject {
public:
    int shows = 0, hides = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        shows += event->type() == QEvent::Show;
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

TEST(ScreenUpdates, AKeyPressShowsAndHidesEachLabelOnceInTheEnd)
{
    QWidget parent;
    auto *finger = new QWidget(&parent);
    auto *keyTop = new QWidget(&parent);
    parent.show();
    VisibilityLog log;
    finger->installEventFilter(&log);
    DeferredVisibility visibility;
    {
        const DeferredVisibility::Batch key(visibility);
        visibility.set(*finger, false);
        visibility.set(*finger, true); // hidden and shown again within the key
        visibility.set(*keyTop, false);
        EXPECT_TRUE(keyTop->isVisible()); // not yet
    }
    EXPECT_EQ(log.hides, 0);
    EXPECT_TRUE(finger->isVisible());
    EXPECT_FALSE(keyTop->isVisible());

    { // A dialog opened by the key waits in an event loop: the labels are right behind it.
        const DeferredVisibility::Batch key(visibility);
        visibility.set(*keyTop, true);
        QEventLoop dialog;
        bool shownWhileWaiting = false;
        QTimer::singleShot(0, &dialog, [&] {
            shownWhileWaiting = keyTop->isVisible();
            dialog.quit();
        });
        dialog.exec();
        EXPECT_TRUE(shownWhileWaiting);
    }
    visibility.set(*finger, false); // outside a key press: at once
    EXPECT_FALSE(finger->isVisible());
}

} // namespace
} // namespace keyrova::app
