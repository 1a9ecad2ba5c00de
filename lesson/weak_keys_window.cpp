/*
 * Paints the heat map over the keyboard picture, shows a key's figures on hover and lets the user
 * clear them. WeakKeysWindow::refresh() gets a fresh map from the build callback and hands it to
 * the view, which keeps its own copy until the next refresh. Painting and hit testing both take
 * their scale from pictureRect(), so the box under the mouse is the one drawn there; a change of
 * layout has to go through that method.
 */
#include "lesson/weak_keys_window.h"

#include "keyboard/pictures.h"
#include "platform/basic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace keyrova::lesson {

namespace {
const QSizeF PictureTwips(keyboard::KeyboardPictureSizeTwips);
} // namespace

HeatMapView::HeatMapView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HeatMap"));
    // Without tracking, Qt sends move events only while a mouse button is held, and hovering would
    // show nothing.
    setMouseTracking(true);
    // The extra 40 pixels are the strip for the legend; pictureRect() subtracts the same 40, so
    // the two must change together.
    setMinimumSize(platform::twipsToPixels(PictureTwips.width()),
        platform::twipsToPixels(PictureTwips.height()) + 40);
}

void HeatMapView::setHeatMap(HeatMap map, int pictureNo)
{
    map_ = std::move(map);
    pictureNo_ = pictureNo;
    update();
}

// Takes the smaller of the width and height ratios, so the picture keeps its proportions and
// leaves the legend strip free: with 0.08 by width and 0.06 by height, 0.06 is used. At a height
// of 40 or less the rectangle is empty.
QRectF HeatMapView::pictureRect() const
{
    const double scale
        = std::min(width() / PictureTwips.width(), (height() - 40.0) / PictureTwips.height());
    return QRectF(QPointF(0, 0), PictureTwips * scale);
}

QString HeatMapView::textAt(QPoint position) const
{
    const QRectF picture = pictureRect();
    // Also guards the division by the picture's width below.
    if (picture.isEmpty())
        return {};
    // The inverse of the scale in paintEvent(). The width alone is enough because both axes are
    // scaled alike.
    const double twipsPerUnit = PictureTwips.width() / picture.width();
    const HeatKey *key = heatKeyAt(map_, QPointF(position) * twipsPerUnit);
    return key ? heatKeyText(*key) : QString();
}

void HeatMapView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    const QRectF picture = pictureRect();
    p.drawPixmap(picture, keyboard::keyboardPicture(pictureNo_, devicePixelRatioF()), QRectF());
    const double scale = picture.width() / PictureTwips.width();
    for (const HeatKey &key : map_.keys) {
        if (key.colour.alpha() == 0)
            continue;
        const QRectF box(key.box.topLeft() * scale, key.box.size() * scale);
        p.setPen(QPen(key.colour.darker(160), 2));
        p.setBrush(key.colour);
        // Drawn one pixel inside the box, so the outer half of the 2-pixel pen does not spill over
        // onto neighbouring keys.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
    }
    // Legend: no misses, then the miss-rate steps.
    const QFontMetrics metrics = p.fontMetrics();
    double x = 8;
    const double y = picture.bottom() + 10;
    const double swatch = metrics.height();
    // Each call moves x past its swatch and text, so the order of the calls is the order on
    // screen. drawText() takes the baseline, hence the added ascent.
    const auto entry = [&](const QColor &colour, const QString &text) {
        p.setPen(QPen(colour.darker(160), 1));
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(x, y, swatch, swatch), 3, 3);
        p.setPen(Qt::black);
        p.drawText(QPointF(x + swatch + 4, y + metrics.ascent()), text);
        x += swatch + 16 + metrics.horizontalAdvance(text);
    };
    entry(heatColour(0), QStringLiteral("ミスなし"));
    // The swatches come from heatColour() itself and so follow a change of the colour scale. The
    // last step is marked "以上" because higher rates are clamped to its colour.
    for (const double rate : { 0.05, 0.15, HeatMissRateFull })
        entry(heatColour(rate),
            QStringLiteral("ミス率 %1%%2")
                .arg(rate * 100, 0, 'f', 0)
                .arg(rate >= HeatMissRateFull ? QStringLiteral("以上") : QString()));
    if (!map_.anyFigures) {
        p.setPen(Qt::black);
        p.drawText(QPointF(x, y + metrics.ascent()), QStringLiteral("（まだ記録がありません）"));
    }
}

void HeatMapView::mouseMoveEvent(QMouseEvent *event)
{
    const QString text = textAt(event->position().toPoint());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

WeakKeysWindow::WeakKeysWindow(
    std::function<HeatMap()> build, std::function<void()> onReset, int pictureNo, QWidget *parent)
    : QDialog(parent)
    , build_(std::move(build))
    , pictureNo_(pictureNo)
{
    setObjectName(QStringLiteral("WeakKeysWindow"));
    setWindowTitle(QStringLiteral("苦手キー"));
    view_ = new HeatMapView(this);
    auto *reset = new QPushButton(QStringLiteral("リセット(&R)"), this);
    reset->setObjectName(QStringLiteral("WeakKeysReset"));
    auto *close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("WeakKeysClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(
        new QLabel(
            QStringLiteral("キーにマウスを重ねると、ミス率と平均時間が表示されます。"), this),
        1);
    buttons->addWidget(reset);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(reset, &QPushButton::clicked, this, [this, onReset] {
        // Closing the box without an answer is not Yes either, so the records stay.
        const auto answer = QMessageBox::question(this, windowTitle(),
            QStringLiteral("このメンバーの苦手キーの記録をすべて消去しますか？"));
        if (answer != QMessageBox::Yes)
            return;
        if (onReset)
            onReset();
        // The view holds a copy of the old figures, so the map must be rebuilt after onReset has
        // cleared them.
        refresh();
    });
    // Fills the view before the window is first shown.
    refresh();
}

void WeakKeysWindow::refresh()
{
    // Without a build callback an empty map is set: the plain keyboard, the legend and the note
    // that there are no records.
    view_->setHeatMap(build_ ? build_() : HeatMap {}, pictureNo_);
}

} // namespace keyrova::lesson
