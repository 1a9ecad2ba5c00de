#pragma once
// The client area of the main window, laid out in twips: the question area at the top and
// the keyboard picture below it. Child labels carry the pictures and texts; the question
// area is drawn into a kept image, only when the lesson engine asks, and shown from there;
// only the pixels a drawing changed reach the screen.
#include "lesson/lesson_view.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace keyrova::app {

// The client area's size in twips (the window itself is 8900 x 6440 with its frame).
constexpr int CanvasWidthTwips = 8790;
constexpr int CanvasHeightTwips = 5850;

class KeyboardCanvas : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardCanvas(QWidget *parent = nullptr);

    // Places a child at a position given in twips.
    static void placeAt(QWidget *child, double leftTwips, double topTwips);

    // Draws boxes and texts (twips, BGR colours) into the kept image; text in `font`.
    void draw(const QList<lesson::DrawCommand> &commands, const QFont &font);
    // At the screen's device-pixel ratio; its logical size is the canvas's.
    const QImage &image() const { return image_; }

    // The pixels that differ between a copy of `area` taken before drawing and the image
    // after it.
    static QRegion changedRegion(const QImage &before, const QImage &after, const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QRect textBox(const lesson::DrawCommand &command, const QFontMetrics &metrics);
    QRect drawnArea(const QList<lesson::DrawCommand> &commands, const QFont &font) const;
    QImage image_;
};

} // namespace keyrova::app
