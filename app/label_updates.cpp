#include "app/label_updates.h"

#include "keyboard/pictures.h"

#include <QHash>
#include <QLabel>
#include <QPixmap>

namespace keyrova::app {

const QPixmap &fingerIconPixmap(int icon)
{
    static QHash<int, QPixmap> made; // a few dozen small pictures at most
    auto found = made.find(icon);
    if (found == made.end())
        found = made.insert(icon, icon > 0 ? keyboard::fingerIcon(icon) : QPixmap());
    return *found;
}

void showFingerIcon(QLabel &label, int icon)
{
    const QPixmap &picture = fingerIconPixmap(icon);
    const QPixmap shown = label.pixmap();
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

} // namespace keyrova::app
