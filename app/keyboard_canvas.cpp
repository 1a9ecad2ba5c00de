#include "app/keyboard_canvas.h"

#include "platform/basic.h"

#include <QPainter>

namespace keyrova::app {

KeyboardCanvas::KeyboardCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KeyboardCanvas"));
    setFixedSize(
        platform::twipsToPixels(CanvasWidthTwips), platform::twipsToPixels(CanvasHeightTwips));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void KeyboardCanvas::placeAt(QWidget *child, double leftTwips, double topTwips)
{
    child->move(platform::twipsToPixels(leftTwips), platform::twipsToPixels(topTwips));
}

void KeyboardCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::fromBgr(0x008000));
}

} // namespace keyrova::app
