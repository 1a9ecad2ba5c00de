#include "app/keyboard_canvas.h"

#include "platform/basic.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace keyrova::app {

namespace {

QRect toPixels(const QRect &twips)
{
    const int left = platform::twipsToPixels(twips.left());
    const int top = platform::twipsToPixels(twips.top());
    return { left, top, platform::twipsToPixels(twips.left() + twips.width()) - left,
        platform::twipsToPixels(twips.top() + twips.height()) - top };
}

} // namespace

KeyboardCanvas::KeyboardCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KeyboardCanvas"));
    setFixedSize(
        platform::twipsToPixels(CanvasWidthTwips), platform::twipsToPixels(CanvasHeightTwips));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Kept at the screen's device-pixel ratio, so that the question's text stays sharp.
    const qreal ratio = devicePixelRatioF();
    image_ = QImage(size() * ratio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(platform::fromBgr(0x008000));
}

void KeyboardCanvas::placeAt(QWidget *child, double leftTwips, double topTwips)
{
    child->move(platform::twipsToPixels(leftTwips), platform::twipsToPixels(topTwips));
}

// The engine redraws the whole question line for each key although only the caret moves;
// the screen gets just the pixels that changed, compared with what the kept image held.
void KeyboardCanvas::draw(const QList<lesson::DrawCommand> &commands, const QFont &font)
{
    const QRect touched = drawnArea(commands, font) & image_.rect();
    if (touched.isEmpty())
        return;
    const QImage before = image_.copy(touched);
    QPainter painter(&image_);
    painter.setFont(font);
    for (const lesson::DrawCommand &command : commands) {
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
            painter.drawText(textBox(command, painter.fontMetrics()),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, command.text);
            break;
        }
    }
    painter.end();
    update(changedRegion(before, image_, touched));
}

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
        const auto *now = reinterpret_cast<const QRgb *>(after.constScanLine(area.top() + y))
            + area.left();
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
    const QRectF area = event->rect();
    const qreal ratio = image_.devicePixelRatio();
    painter.drawImage(area, image_, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

} // namespace keyrova::app
