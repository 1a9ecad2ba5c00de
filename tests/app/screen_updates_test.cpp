// What a key press sends to the screen: only the pixels of the question area that changed,
// and finger pictures that are set or raised only when that shows something new.
#include "app/keyboard_canvas.h"
#include "app/label_updates.h"
#include "keyboard/key_table.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QPainter>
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

TEST(ScreenUpdates, RedrawingTheQuestionLineKeepsTheImageAndMovesTheCaret)
{
    KeyboardCanvas canvas;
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
    canvas.draw(line(1100), font);
    const QImage first = canvas.image();
    canvas.draw(line(1100), font);
    EXPECT_EQ(canvas.image(), first); // the same drawing changes no pixel

    canvas.draw(line(1400), font);
    const QRect pixels(1000 / 15, 1000 / 15, 7000 / 15, 400 / 15);
    const QRegion changed = KeyboardCanvas::changedRegion(first.copy(pixels), canvas.image(), pixels);
    EXPECT_FALSE(changed.isEmpty());
    // The old caret is gone and the new one drawn; the box and the text are untouched.
    const QRect carets(1100 / 15, 1350 / 15, (1400 + 120 - 1100) / 15 + 1, 30 / 15 + 1);
    EXPECT_TRUE(carets.contains(changed.boundingRect())) << changed.boundingRect().y();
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
