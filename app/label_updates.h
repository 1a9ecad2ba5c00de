#pragma once
// Changes to the main window's labels that repaint only what changes on the screen. A key
// press sets the same pictures and shows the same labels again and again; a label whose
// picture is already shown, or that nothing visible covers, is left as it is, so that
// neither the program nor the X server redraws it. (The finger pictures themselves are
// painted by the keyboard canvas, keyboard_canvas.h.)
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPixmap;

namespace keyrova::app {

// The finger picture or marker with this number (0 and unknown numbers: none) at the 1x or
// 2x size the ratio asks for, made once and shared for the run.
const QPixmap &fingerIconPixmap(int icon, qreal devicePixelRatio);
// Shows the picture for the ratio (0: the label's own), sized to it, unless the label shows
// it already.
void showFingerIcon(QLabel &label, int icon, qreal devicePixelRatio = 0);
// Raises the widget only when a visible sibling above it overlaps it.
void raiseIfCovered(QWidget &widget);

// Shows and hides labels once per key press: the engine hides a finger picture or the key
// top and shows it again within one key, and each show of a widget under the mouse pointer
// costs a round trip to the X server. While a Batch lives, set() notes the wanted state; the
// last one is applied when the batch ends, or earlier when an event loop is about to wait
// (a dialog opened by the key), so the screen never shows a stale label.
class DeferredVisibility {
public:
    class Batch {
    public:
        explicit Batch(DeferredVisibility &owner);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        DeferredVisibility &owner_;
    };

    DeferredVisibility() = default;
    ~DeferredVisibility();
    DeferredVisibility(const DeferredVisibility &) = delete;
    DeferredVisibility &operator=(const DeferredVisibility &) = delete;

    // Shown widgets are raised when something visible covers them (raiseIfCovered).
    void set(QWidget &widget, bool visible);
    void apply();

private:
    struct Wanted {
        QPointer<QWidget> widget;
        bool visible = false;
    };
    int depth_ = 0;
    QList<Wanted> wanted_; // in the order of each widget's last request
    // Made at the first batch and kept: connecting once per key press costs more than an
    // apply() with nothing to do whenever the event loop waits.
    QMetaObject::Connection beforeWait_;
};

} // namespace keyrova::app
