#include "app/keyboard_canvas.h"

#include "app/label_updates.h"
#include "platform/basic.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace keyrova::app {

namespace {

// Converts the two edges and subtracts, rather than converting the width and height, so that boxes
// sharing an edge in twips also share it in pixels. The far edge is left + width because
// QRect::right() is one less.
QRect toPixels(const QRect &twips)
{
    const int left = platform::twipsToPixels(twips.left());
    const int top = platform::twipsToPixels(twips.top());
    return { left, top, platform::twipsToPixels(twips.left() + twips.width()) - left,
        platform::twipsToPixels(twips.top() + twips.height()) - top };
}

// The keyboard picture's box (Image1), twips of the client area.
constexpr int KeyboardLeftTwips = 255;
constexpr int KeyboardTopTwips = 1785;
constexpr int KeyboardWidthTwips = 8205;
constexpr int KeyboardHeightTwips = 3945;

QRect keyboardBox()
{
    return { platform::twipsToPixels(KeyboardLeftTwips), platform::twipsToPixels(KeyboardTopTwips),
        platform::twipsToPixels(KeyboardWidthTwips), platform::twipsToPixels(KeyboardHeightTwips) };
}

// The window's green, under the question area and around the keyboard picture.
const QColor Background = platform::fromBgr(0x008000);

// Lets the setters ignore the -1 that slotOf() returns for an unknown finger image.
bool validSlot(int slot)
{
    return slot >= 0 && slot < PictureSlotCount;
}

} // namespace

KeyboardCanvas::KeyboardCanvas(QWidget *parent, qreal devicePixelRatio)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KeyboardCanvas"));
    setFixedSize(
        platform::twipsToPixels(CanvasWidthTwips), platform::twipsToPixels(CanvasHeightTwips));
    // Qt no longer clears the widget before painting, so paintEvent() must cover every pixel of
    // the area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Kept at the screen's device-pixel ratio, so that the question's text stays sharp; only
    // the question area above the keyboard is ever drawn to, so only that part is kept.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : devicePixelRatioF();
    // Sized in device pixels: at ratio 2 the image has twice the canvas's width and twice the
    // question area's height. Setting the ratio next lets painters on it work in canvas pixels.
    image_ = QImage(QSize(width(), keyboardBox().top()) * ratio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Background);
}

void KeyboardCanvas::placeAt(QWidget *child, double leftTwips, double topTwips)
{
    child->move(platform::twipsToPixels(leftTwips), platform::twipsToPixels(topTwips));
}

namespace {

void paintCommand(QPainter &painter, const lesson::DrawCommand &command, const QRect &textBox)
{
    switch (command.kind) {
    case lesson::DrawCommand::FilledBox:
        painter.fillRect(toPixels(command.box), platform::fromBgr(command.bgr));
        break;
    case lesson::DrawCommand::OutlineBox: {
        // The window's box: white fill inside a black line.
        const QRect box = toPixels(command.box);
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        break;
    }
    case lesson::DrawCommand::Text:
        painter.setPen(Qt::black);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, command.text);
        break;
    }
}

// Every device pixel an area of the canvas touches.
QRect touchedDevicePixels(const QRect &area, qreal ratio)
{
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
}

// The device pixels an area of the canvas covers wholly (a box filled over it fills them).
QRect coveredDevicePixels(const QRect &area, qreal ratio)
{
    const QRectF exact(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio);
    return QRect(QPoint(int(std::ceil(exact.left())), int(std::ceil(exact.top()))),
        QPoint(int(std::floor(exact.right())) - 1, int(std::floor(exact.bottom())) - 1));
}

bool insideOneOf(const QRect &area, const QList<QRect> &areas)
{
    return std::any_of(
        areas.begin(), areas.end(), [&area](const QRect &a) { return a.contains(area); });
}

// Where the run of filled boxes that ends the drawing begins.
qsizetype trailingBoxesStart(const QList<lesson::DrawCommand> &commands)
{
    qsizetype from = commands.size();
    while (from > 0 && commands[from - 1].kind == lesson::DrawCommand::FilledBox)
        --from;
    return from;
}

void putPixels(QImage &image, const QRect &at, const QImage &pixels)
{
    const qsizetype rowBytes = qsizetype(at.width()) * qsizetype(sizeof(QRgb));
    for (int y = 0; y < at.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb *>(image.scanLine(at.top() + y)) + at.left(),
            pixels.constScanLine(y), std::size_t(rowBytes));
}

} // namespace

// The engine redraws the whole question line for each key although only the caret moves;
// the screen gets just the pixels that changed, compared with what the kept image held.
// When the line before the caret is the one drawn last, only the caret boxes are drawn again.
QRegion KeyboardCanvas::draw(const QList<lesson::DrawCommand> &commands, const QFont &font)
{
    const qsizetype boxesFrom = trailingBoxesStart(commands);
    QList<QRect> boxPlaces = trailingBoxPlaces(commands, boxesFrom);
    if (repeated_ && repeated_->font == font && repeated_->commands.size() == boxesFrom
        && std::equal(
            commands.begin(), commands.begin() + boxesFrom, repeated_->commands.begin())) {
        const bool boxesStayInside
            = std::all_of(boxPlaces.begin(), boxPlaces.end(), [this](const QRect &place) {
                  return place.isEmpty() || insideOneOf(place, repeated_->filled);
              });
        if (boxesStayInside)
            return redrawTrailingBoxes(commands, boxesFrom, std::move(boxPlaces));
    }
    repeated_.reset();
    const QRect touched = drawnArea(commands, font) & keptArea();
    if (touched.isEmpty())
        return {};
    // The image holds device pixels: compared there, repainted in the canvas's own pixels.
    const qreal ratio = image_.devicePixelRatio();
    const QRect devicePixels = touchedDevicePixels(touched, ratio) & image_.rect();
    const QImage before = image_.copy(devicePixels);
    QPainter painter(&image_);
    painter.setFont(font);
    for (qsizetype i = 0; i < boxesFrom; ++i)
        paintCommand(painter, commands[i], textBox(commands[i], painter.fontMetrics()));
    painter.end();
    keepRepeatedPart(commands, boxesFrom, font, boxPlaces);
    painter.begin(&image_);
    for (qsizetype i = boxesFrom; i < commands.size(); ++i)
        paintCommand(painter, commands[i], {});
    painter.end();
    return repaintChanged(before, devicePixels);
}

// The device pixels each trailing box fills, in the image.
QList<QRect> KeyboardCanvas::trailingBoxPlaces(
    const QList<lesson::DrawCommand> &commands, qsizetype boxesFrom) const
{
    QList<QRect> places;
    for (qsizetype i = boxesFrom; i < commands.size(); ++i)
        places.append(touchedDevicePixels(toPixels(commands[i].box), image_.devicePixelRatio())
            & image_.rect());
    return places;
}

// Kept when each text of the commands before the boxes stands inside a box they fill before
// it, and the trailing boxes stand inside the boxes: the commands then draw only where they
// fill first, so drawing them again over anything the boxes left gives the same pixels.
void KeyboardCanvas::keepRepeatedPart(const QList<lesson::DrawCommand> &commands,
    qsizetype boxesFrom, const QFont &font, const QList<QRect> &boxPlaces)
{
    const qreal ratio = image_.devicePixelRatio();
    const QFontMetrics metrics(font, &image_);
    RepeatedPart part { commands.first(boxesFrom), font, {}, {}, {} };
    for (const lesson::DrawCommand &command : part.commands) {
        if (command.kind == lesson::DrawCommand::Text) {
            // Glyphs may reach a little past the measured box.
            const QRect text
                = touchedDevicePixels(textBox(command, metrics).adjusted(-2, -2, 2, 2), ratio);
            if (!insideOneOf(text, part.filled))
                return;
        } else {
            part.filled.append(coveredDevicePixels(toPixels(command.box), ratio));
        }
    }
    for (const QRect &place : boxPlaces) {
        if (!place.isEmpty() && !insideOneOf(place, part.filled))
            return;
        part.under.append(place);
        part.pixels.append(image_.copy(place));
    }
    repeated_ = std::move(part);
}

// The line before the boxes is as the last drawing left it: the pixels under its boxes are
// put back and the new boxes drawn.
QRegion KeyboardCanvas::redrawTrailingBoxes(
    const QList<lesson::DrawCommand> &commands, qsizetype boxesFrom, QList<QRect> places)
{
    QRect devicePixels;
    for (const QRect &place : repeated_->under + places)
        devicePixels |= place;
    if (devicePixels.isEmpty())
        return {};
    const QImage before = image_.copy(devicePixels);
    for (qsizetype i = 0; i < repeated_->under.size(); ++i)
        putPixels(image_, repeated_->under[i], repeated_->pixels[i]);
    repeated_->pixels.clear();
    for (const QRect &place : places)
        repeated_->pixels.append(image_.copy(place));
    repeated_->under = std::move(places);
    QPainter painter(&image_);
    for (qsizetype i = boxesFrom; i < commands.size(); ++i)
        paintCommand(painter, commands[i], {});
    painter.end();
    return repaintChanged(before, devicePixels);
}

QRegion KeyboardCanvas::repaintChanged(const QImage &before, const QRect &devicePixels)
{
    const qreal ratio = image_.devicePixelRatio();
    QRegion changed;
    for (const QRect &span : changedRegion(before, image_, devicePixels))
        changed
            += QRectF(QPointF(span.topLeft()) / ratio, QSizeF(span.size()) / ratio).toAlignedRect();
    update(changed);
    return changed;
}

void KeyboardCanvas::adoptRatio(qreal ratio)
{
    if (ratio <= 0 || qFuzzyCompare(ratio, pictureRatio()))
        return;
    repeated_.reset();
    QImage kept(QSize(width(), keyboardBox().top()) * ratio, QImage::Format_RGB32);
    kept.setDevicePixelRatio(ratio);
    QPainter painter(&kept);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(keptArea()), image_);
    painter.end();
    image_ = std::move(kept);
    for (Slot &slot : slots_) {
        slot.pixmap = fingerIconPixmap(slot.picture.icon, ratio);
        if (!slot.pixmap.isNull())
            slot.place.setSize(slot.pixmap.deviceIndependentSize().toSize());
    }
    update();
    emit pictureRatioChanged();
}

void KeyboardCanvas::setGrowth(qreal factor, qreal screenRatio)
{
    growth_ = factor;
    adoptRatio(screenRatio * factor);
}

// Qt tells a widget that its window moved to another screen, whose ratio may differ (an
// enlarged canvas is told by the window's area, GrowingArea).
bool KeyboardCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal && graphicsProxyWidget() == nullptr)
        adoptRatio(devicePixelRatioF() * growth_);
    return QWidget::event(event);
}

void KeyboardCanvas::setKeyboardPicture(const QPixmap &picture)
{
    // Equal cache keys mean the same pixmap data, so setting the shown picture again costs no
    // repaint and no pixel comparison.
    if (picture.cacheKey() == keyboardPicture_.cacheKey()
        && picture.isNull() == keyboardPicture_.isNull())
        return;
    keyboardPicture_ = picture;
    update(keyboardBox());
}

void KeyboardCanvas::setLegendLayer(const QPixmap &legends)
{
    if (legends.cacheKey() == legendLayer_.cacheKey() && legends.isNull() == legendLayer_.isNull())
        return;
    legendLayer_ = legends;
    QRegion covered;
    for (int slot = 0; slot < int(PictureSlot::CapsLockLamp); ++slot)
        if (slots_[slot].picture.shown)
            covered += slots_[slot].place;
    update(covered);
}

// Left-aligned and centred down the keyboard's box, as a label shows a picture.
QRect KeyboardCanvas::keyboardPicturePlace() const
{
    const QRect box = keyboardBox();
    const QSize size = keyboardPicture_.deviceIndependentSize().toSize();
    return { QPoint(box.left(), box.top() + (box.height() - size.height()) / 2), size };
}

int KeyboardCanvas::slotOf(lesson::FingerImage image)
{
    if (image.group == lesson::FingerGroup::ImageNo)
        return (image.index >= 0 && image.index <= 9) ? int(PictureSlot::FirstFinger) + image.index
                                                      : -1;
    return (image.index >= 1 && image.index <= 5)
        ? int(PictureSlot::FirstShiftHand) + image.index - 1
        : -1;
}

// Like the two setters below, builds the complete wanted state from the new values and the slot's
// current ones, so that changePicture() alone decides what to repaint.
void KeyboardCanvas::setPicture(int slot, int icon, QPointF twips)
{
    if (validSlot(slot))
        changePicture(slot,
            { icon, QPoint(platform::twipsToPixels(twips.x()), platform::twipsToPixels(twips.y())),
                slots_[slot].picture.shown });
}

void KeyboardCanvas::setPictureIcon(int slot, int icon)
{
    if (validSlot(slot))
        changePicture(slot, { icon, slots_[slot].picture.at, slots_[slot].picture.shown });
}

void KeyboardCanvas::setPictureShown(int slot, bool shown)
{
    if (validSlot(slot))
        changePicture(slot, { slots_[slot].picture.icon, slots_[slot].picture.at, shown });
}

void KeyboardCanvas::hideFingerPictures()
{
    // Stops before the lamp's slot, so it covers 0 to 14.
    for (int slot = 0; slot < int(PictureSlot::CapsLockLamp); ++slot)
        setPictureShown(slot, false);
}

CanvasPicture KeyboardCanvas::picture(int slot) const
{
    return validSlot(slot) ? slots_[slot].picture : CanvasPicture();
}

QRect KeyboardCanvas::pictureRect(int slot) const
{
    return validSlot(slot) ? slots_[slot].place : QRect();
}

// Only what the learner could see changing is repainted: the old place of a shown picture
// and its new one.
void KeyboardCanvas::changePicture(int slot, const CanvasPicture &wanted)
{
    Slot &current = slots_[slot];
    if (current.picture == wanted)
        return;
    // Must be read before the slot changes. A hidden picture counts as an empty area.
    const QRect before = current.picture.shown ? current.place : QRect();
    if (wanted.icon != current.picture.icon || wanted.at != current.picture.at) {
        // A move alone keeps the pixmap; only a new icon looks one up.
        if (wanted.icon != current.picture.icon)
            current.pixmap = fingerIconPixmap(wanted.icon, pictureRatio());
        current.place = current.pixmap.isNull()
            ? QRect()
            : QRect(wanted.at, current.pixmap.deviceIndependentSize().toSize());
    }
    current.picture = wanted;
    const QRect after = current.picture.shown ? current.place : QRect();
    // Nothing was or becomes visible. Equal but non-empty places still need a repaint, since the
    // icon may have changed without changing size.
    if (before == after && before.isEmpty())
        return;
    update(QRegion(before) + QRegion(after));
}

// Used both to measure in drawnArea() and to draw in draw(), so the compared area and the drawn
// text agree.
QRect KeyboardCanvas::textBox(const lesson::DrawCommand &command, const QFontMetrics &metrics)
{
    const QPoint at(
        platform::twipsToPixels(command.at.x()), platform::twipsToPixels(command.at.y()));
    return { at, QSize(metrics.boundingRect(command.text).width() + 4, metrics.height()) };
}

QRect KeyboardCanvas::drawnArea(const QList<lesson::DrawCommand> &commands, const QFont &font) const
{
    const QFontMetrics metrics(font, &image_); // as a painter on the image measures
    QRect area;
    for (const lesson::DrawCommand &command : commands)
        area |= command.kind == lesson::DrawCommand::Text ? textBox(command, metrics)
                                                          : toPixels(command.box);
    return area;
}

QRegion KeyboardCanvas::changedRegion(const QImage &before, const QImage &after, const QRect &area)
{
    // Row by row, the span from the first to the last changed pixel.
    QRegion changed;
    for (int y = 0; y < area.height(); ++y) {
        const auto *old = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *now
            = reinterpret_cast<const QRgb *>(after.constScanLine(area.top() + y)) + area.left();
        int first = 0;
        while (first < area.width() && old[first] == now[first])
            ++first;
        if (first == area.width())
            continue;
        int last = area.width() - 1;
        while (old[last] == now[last])
            --last;
        changed += QRect(area.left() + first, area.top() + y, last - first + 1, 1);
    }
    return changed;
}

void KeyboardCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    const QRect kept = area & keptArea();
    if (!kept.isEmpty()) {
        const qreal ratio = image_.devicePixelRatio();
        painter.drawImage(kept, image_, QRectF(kept.topLeft() * ratio, kept.size() * ratio));
    }
    if (area.bottom() > kept.bottom())
        painter.fillRect(area & QRect(0, keptArea().bottom() + 1, width(), height()), Background);
    const QRect box = keyboardBox();
    const QRect placed = keyboardPicturePlace();
    if (!keyboardPicture_.isNull() && box.intersects(area)) {
        // Cut to the box.
        const QRect drawn = placed & box & area;
        const qreal ratio = keyboardPicture_.devicePixelRatio();
        painter.drawPixmap(drawn, keyboardPicture_,
            QRectF(
                QPointF(drawn.topLeft() - placed.topLeft()) * ratio, QSizeF(drawn.size()) * ratio));
    }
    const int lamp = int(PictureSlot::CapsLockLamp);
    QRegion covered; // what the finger and hand pictures cover here
    for (int slot = 0; slot < lamp; ++slot) {
        const Slot &s = slots_[slot];
        if (s.picture.shown && s.place.intersects(area)) {
            painter.drawPixmap(s.place.topLeft(), s.pixmap);
            covered += s.place & area;
        }
    }
    if (!legendLayer_.isNull() && !covered.isEmpty()) {
        painter.save();
        painter.setClipRegion(covered & (placed & box));
        painter.drawPixmap(placed.topLeft(), legendLayer_);
        painter.restore();
    }
    const Slot &lampSlot = slots_[lamp];
    if (lampSlot.picture.shown && lampSlot.place.intersects(area))
        painter.drawPixmap(lampSlot.place.topLeft(), lampSlot.pixmap);
}

} // namespace keyrova::app
