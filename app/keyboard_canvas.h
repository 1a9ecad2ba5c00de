#pragma once
// The client area of the main window, laid out in twips: the question area at the top and
// the keyboard picture below it. The question area is drawn into a kept image, only when the
// lesson engine asks, and shown from there; only the pixels a drawing changed reach the
// screen. The keyboard picture and the finger, hand and Caps Lock pictures laid over it are
// painted by the canvas itself, in a fixed order, rather than shown as child widgets: a key
// press moves and shows them without mapping a window or asking the X server where the
// pointer is, and repaints only the places a picture left and took. The keyboard's legends
// are laid again over the finger and hand pictures, so those never hide one. Child labels
// carry the texts and stand above all the pictures.
#include "lesson/lesson_view.h"

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <array>
#include <optional>

namespace keyrova::app {

// The client area's size in twips (the window itself is 8900 x 6440 with its frame).
constexpr int CanvasWidthTwips = 8790;
constexpr int CanvasHeightTwips = 5850;

// The pictures over the keyboard, in the order they are painted (later ones on top).
enum class PictureSlot : int {
    FirstFinger = 0, // imageNo(0..9)
    FirstShiftHand = 10, // imageShiftAction(1..5) in 10..14
    CapsLockLamp = 15,
};
constexpr int PictureSlotCount = 16;

// What a picture slot shows: the finger icon's number (0: none), where (pixels of the
// canvas), and whether it is shown.
struct CanvasPicture {
    int icon = 0;
    QPoint at;
    bool shown = false;
    bool operator==(const CanvasPicture &) const = default;
};

class KeyboardCanvas : public QWidget {
    Q_OBJECT
public:
    // The question area is kept at the screen's device-pixel ratio, or at the one given.
    explicit KeyboardCanvas(QWidget *parent = nullptr, qreal devicePixelRatio = 0);

    // Places a child at a position given in twips.
    static void placeAt(QWidget *child, double leftTwips, double topTwips);

    // Draws boxes and texts (twips, BGR colours) into the kept image; text in `font`.
    // Returns the area (the canvas's pixels) it repaints: what changed.
    QRegion draw(const QList<lesson::DrawCommand> &commands, const QFont &font);
    // The question area above the keyboard picture, at the screen's device-pixel ratio; its
    // logical width is the canvas's. Drawings below it are cut off.
    const QImage &image() const { return image_; }
    QRect keptArea() const { return { QPoint(0, 0), image_.deviceIndependentSize().toSize() }; }

    // The device-pixel ratio the question area is kept at and the pictures are chosen for.
    qreal pictureRatio() const { return image_.devicePixelRatio(); }
    // Moves to another ratio (the window went to a screen with another one): the question
    // area is kept at it, scaled until the engine next draws it, and the finger pictures are
    // chosen again; pictureRatioChanged() asks the window for its own pictures.
    void adoptRatio(qreal ratio);
    // The window shows the canvas enlarged by `factor` on a screen of `screenRatio`: the
    // question area is kept, and the pictures are chosen, for their product.
    void setGrowth(qreal factor, qreal screenRatio);
    qreal growth() const { return growth_; }

    // The keyboard picture (Image1), drawn under the finger pictures.
    void setKeyboardPicture(const QPixmap &picture);
    const QPixmap &keyboardPicture() const { return keyboardPicture_; }
    // The picture's legends alone, laid over the finger and hand pictures where they are
    // shown, so that no picture hides a legend.
    void setLegendLayer(const QPixmap &legends);
    const QPixmap &legendLayer() const { return legendLayer_; }
    // The finger picture's slot: imageNo(0..9) and imageShiftAction(1..5); -1 for others.
    static int slotOf(lesson::FingerImage image);
    // Sets a slot's icon and place (twips); repaints only the areas it leaves and takes.
    void setPicture(int slot, int icon, QPointF twips);
    void setPictureIcon(int slot, int icon);
    void setPictureShown(int slot, bool shown);
    // Hides the finger and hand pictures (the Caps Lock lamp stays).
    void hideFingerPictures();
    // For tests and the window: what a slot holds (an empty picture for a bad slot).
    CanvasPicture picture(int slot) const;
    // Where a slot's picture stands on the canvas, in pixels (empty without an icon).
    QRect pictureRect(int slot) const;

    // The pixels that differ between a copy of `area` taken before drawing and the image
    // after it.
    static QRegion changedRegion(const QImage &before, const QImage &after, const QRect &area);

signals:
    void pictureRatioChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QRect textBox(const lesson::DrawCommand &command, const QFontMetrics &metrics);
    QRect drawnArea(const QList<lesson::DrawCommand> &commands, const QFont &font) const;
    // The commands before a drawing's trailing boxes (the question line before its caret),
    // kept when they paint only over boxes of their own that they fill first: drawn again,
    // they give the same pixels whatever lay there, so a drawing that repeats them need only
    // put back the pixels under the last trailing boxes and draw its own.
    struct RepeatedPart {
        QList<lesson::DrawCommand> commands;
        QFont font;
        QList<QRect> filled; // the device pixels their boxes fill wholly
        QList<QRect> under; // the device pixels the trailing boxes drew on
        QList<QImage> pixels; // what lay there before them
    };
    void keepRepeatedPart(const QList<lesson::DrawCommand> &commands, qsizetype boxesFrom,
        const QFont &font, const QList<QRect> &boxPlaces);
    QList<QRect> trailingBoxPlaces(
        const QList<lesson::DrawCommand> &commands, qsizetype boxesFrom) const;
    QRegion redrawTrailingBoxes(
        const QList<lesson::DrawCommand> &commands, qsizetype boxesFrom, QList<QRect> places);
    QRegion repaintChanged(const QImage &before, const QRect &devicePixels);
    // A slot's picture with its pixmap and place, worked out once per change of icon or place.
    struct Slot {
        CanvasPicture picture;
        QPixmap pixmap;
        QRect place;
    };
    void changePicture(int slot, const CanvasPicture &wanted);
    QImage image_;
    std::optional<RepeatedPart> repeated_;
    qreal growth_ = 1;
    QRect keyboardPicturePlace() const;
    QPixmap keyboardPicture_;
    QPixmap legendLayer_;
    std::array<Slot, PictureSlotCount> slots_ {};
};

} // namespace keyrova::app
