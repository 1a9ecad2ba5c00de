#include "app/keyboard_canvas.h"

#include "platform/basic.h"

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

void KeyboardCanvas::draw(const QList<lesson::DrawCommand> &commands, const QFont &font)
{
    QPainter painter(&image_);
    painter.setFont(font);
    QRect dirty;
    for (const lesson::DrawCommand &command : commands) {
        switch (command.kind) {
        case lesson::DrawCommand::FilledBox: {
            const QRect box = toPixels(command.box);
            painter.fillRect(box, platform::fromBgr(command.bgr));
            dirty |= box;
            break;
        }
        case lesson::DrawCommand::OutlineBox: {
            // The window's box: white fill inside a black line.
            const QRect box = toPixels(command.box);
            painter.fillRect(box, Qt::white);
            painter.setPen(Qt::black);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            dirty |= box;
            break;
        }
        case lesson::DrawCommand::Text: {
            const QPoint at(
                platform::twipsToPixels(command.at.x()), platform::twipsToPixels(command.at.y()));
            const QRect bounds = painter.fontMetrics().boundingRect(command.text);
            const QRect box(at, QSize(bounds.width() + 4, painter.fontMetrics().height()));
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, command.text);
            dirty |= box;
            break;
        }
        }
    }
    update(dirty);
}

void KeyboardCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRectF area = event->rect();
    const qreal ratio = image_.devicePixelRatio();
    painter.drawImage(area, image_, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

} // namespace keyrova::app
