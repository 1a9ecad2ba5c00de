#pragma once
// The client area of the main window, laid out in twips: the question area at the top and
// the keyboard picture below it. Child labels carry the pictures and texts; the question
// area itself is painted only when asked.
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

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace keyrova::app
