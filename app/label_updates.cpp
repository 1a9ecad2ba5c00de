/*
 * Keeps label updates cheap: finger pictures are made once and reused, and a label is touched only
 * where its picture, visibility or stacking has to change. While a Batch lives, set() only notes
 * what is wanted; the batch's end, or an event loop about to wait, carries the notes out. Outside
 * a batch the change happens at once.
 */
#include "app/label_updates.h"

#include "keyboard/pictures.h"

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <utility>

namespace keyrova::app {

const QPixmap &fingerIconPixmap(int icon, qreal devicePixelRatio)
{
    // A few dozen small pictures at most, at the 1x or the 2x size.
    static QHash<std::pair<int, bool>, QPixmap> made;
    // Ratios 1.25 and 2 both give { icon, true } and so share one picture.
    const std::pair<int, bool> key { icon, devicePixelRatio > 1 };
    auto found = made.find(key);
    if (found == made.end())
        found
            = made.insert(key, icon > 0 ? keyboard::fingerIcon(icon, devicePixelRatio) : QPixmap());
    return *found;
}

void showFingerIcon(QLabel &label, int icon, qreal devicePixelRatio)
{
    const QPixmap &picture = fingerIconPixmap(
        icon, devicePixelRatio > 0 ? devicePixelRatio : label.devicePixelRatioF());
    const QPixmap shown = label.pixmap();
    // Copies of one pixmap share a cache key, so the icon already shown is recognised without
    // comparing pixels.
    if (shown.isNull() == picture.isNull() && shown.cacheKey() == picture.cacheKey())
        return;
    label.setPixmap(picture);
    label.adjustSize();
}

void raiseIfCovered(QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    if (parent == nullptr) {
        widget.raise();
        return;
    }
    const QObjectList &siblings = parent->children();
    const QRect area = widget.geometry();
    for (qsizetype i = siblings.indexOf(&widget) + 1; i < siblings.size(); ++i) {
        const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
        if (above != nullptr && !above->isHidden() && above->geometry().intersects(area)) {
            widget.raise();
            return;
        }
    }
}

namespace {

void showOrHide(QWidget &widget, bool visible)
{
    // isHidden() is the widget's own flag, whatever its parent's state. Equal values mean a change
    // is due: hidden (true) and wanted visible (true) calls setVisible(true).
    if (widget.isHidden() == visible)
        widget.setVisible(visible);
    if (visible)
        raiseIfCovered(widget);
}

} // namespace

DeferredVisibility::Batch::Batch(DeferredVisibility &owner)
    : owner_(owner)
{
    ++owner_.depth_;
    // Connected once and kept between batches. A dialog run inside a batch waits in its own event
    // loop, and the noted changes must show before that.
    if (!owner_.beforeWait_ && QAbstractEventDispatcher::instance() != nullptr)
        owner_.beforeWait_ = QObject::connect(QAbstractEventDispatcher::instance(),
            &QAbstractEventDispatcher::aboutToBlock, [&owner] { owner.apply(); });
}

DeferredVisibility::Batch::~Batch()
{
    --owner_.depth_;
    owner_.apply();
}

DeferredVisibility::~DeferredVisibility()
{
    // The connected lambda refers to this object and must not outlive it.
    QObject::disconnect(beforeWait_);
}

void DeferredVisibility::set(QWidget &widget, bool visible)
{
    if (depth_ == 0) {
        showOrHide(widget, visible);
        return;
    }
    // The last wish wins: shown, then hidden in one batch leaves a single entry, hidden.
    wanted_.removeIf([&widget](const Wanted &w) { return w.widget == &widget; });
    wanted_.append({ &widget, visible });
}

void DeferredVisibility::apply()
{
    if (wanted_.isEmpty())
        return;
    // Emptied before the loop, so a set() or apply() reached while a widget is shown cannot
    // disturb the list being walked.
    const QList<Wanted> wanted = std::exchange(wanted_, {});
    for (const Wanted &w : wanted) {
        if (w.widget)
            showOrHide(*w.widget, w.visible);
    }
}

} // namespace keyrova::app
