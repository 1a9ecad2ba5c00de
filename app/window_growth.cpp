/*
 * Shows a fixed-size canvas enlarged to fit its window and keeps the window's size per member in a
 * small text file. A resize yields one factor; applyFactor() then switches the canvas between a
 * plain child and a proxy in a scaled view, and placeCanvas() positions it. Resizes and window
 * state changes also restart a timer that ends in rememberNow(). Nothing is saved until
 * useMember() has set a member, and a change of member stores the old size before the new one is
 * applied.
 */
#include "app/window_growth.h"

#include "app/keyboard_canvas.h"
#include "platform/atomic_file.h"
#include "platform/basic.h"
#include "platform/winpath.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <cmath>

namespace keyrova::app {

namespace {

const QByteArray Header = QByteArrayLiteral("KeyrovaWindowSize 1");
constexpr qint64 SizeLimit = 4096;
constexpr int LargestSide = 32767; // as Qt's widgets allow
constexpr int SaveDelayMs = 500;

// The window's green, around the enlarged client area.
QColor background()
{
    return platform::fromBgr(0x008000);
}

} // namespace

qreal growthFactor(QSize available, QSize own)
{
    if (own.isEmpty() || available.isEmpty())
        return 1;
    // The smaller ratio makes both sides fit: 900x500 around a 600x400 canvas gives 1.5 and 1.25,
    // so 1.25 is used.
    const qreal factor = std::min(
        qreal(available.width()) / own.width(), qreal(available.height()) / own.height());
    // Everything below 1.015625, also an area smaller than the canvas, becomes exactly 1, which
    // applyFactor() needs for its == test.
    return factor < 1 + 1.0 / 64 ? 1 : factor;
}

QByteArray encodeRememberedSize(const RememberedSize &size)
{
    return Header + "\r\n" + QByteArray::number(size.clientArea.width()) + ' '
        + QByteArray::number(size.clientArea.height()) + ' ' + (size.maximised ? '1' : '0')
        + "\r\n";
}

std::optional<RememberedSize> decodeRememberedSize(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting at LF leaves the CR on each line; trimmed() here and simplified() below remove it.
    if (lines.size() < 2 || lines[0].trimmed() != Header)
        return std::nullopt;
    const QList<QByteArray> fields = lines[1].simplified().split(' ');
    if (fields.size() != 3)
        return std::nullopt;
    bool widthOk = false, heightOk = false;
    const int width = fields[0].toInt(&widthOk);
    const int height = fields[1].toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0 || width > LargestSide
        || height > LargestSide || (fields[2] != "0" && fields[2] != "1"))
        return std::nullopt;
    return RememberedSize { QSize(width, height), fields[2] == "1" };
}

QString rememberedSizePath(const QString &liveDataFolder, int member)
{
    return platform::toNativePath(
        liveDataFolder + QStringLiteral("\\WindowSize%1.txt").arg(member));
}

std::optional<RememberedSize> readRememberedSize(const QString &liveDataFolder, int member)
{
    QByteArray bytes;
    if (!platform::readWholeFile(rememberedSizePath(liveDataFolder, member), bytes, SizeLimit).ok())
        return std::nullopt;
    return decodeRememberedSize(bytes);
}

platform::FileStatus writeRememberedSize(
    const QString &liveDataFolder, int member, const RememberedSize &size)
{
    return platform::replaceFileAtomically(
        rememberedSizePath(liveDataFolder, member), encodeRememberedSize(size));
}

GrowingArea::GrowingArea(KeyboardCanvas *canvas, QWidget *parent)
    : QWidget(parent)
    , canvas_(canvas)
    , own_(canvas->size())
{
    setObjectName(QStringLiteral("GrowingArea"));
    setMinimumSize(own_);
    setAutoFillBackground(true);
    QPalette green = palette();
    green.setColor(QPalette::Window, background());
    setPalette(green);
    canvas_->setParent(this);
    canvas_->move(0, 0);
    saveSoon_.setSingleShot(true);
    saveSoon_.setInterval(SaveDelayMs);
    connect(&saveSoon_, &QTimer::timeout, this, &GrowingArea::rememberNow);
    if (parent)
        parent->installEventFilter(this); // the window's maximise and restore
}

GrowingArea::~GrowingArea()
{
    if (proxy_) // the canvas belongs to the window; the scene must not delete it
        proxy_->setWidget(nullptr);
}

QSize GrowingArea::sizeHint() const
{
    return own_;
}

void GrowingArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!window()->isMaximized() && !window()->isFullScreen())
        normalClient_ = size();
    applyFactor(growthFactor(size(), own_));
    // Each resize restarts the single-shot timer, so a drag is written once, 500 ms after its last
    // resize.
    if (member_ >= 0)
        saveSoon_.start();
}

// Moved to a screen of another ratio: the pictures for that ratio times the factor.
bool GrowingArea::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal && proxy_)
        canvas_->setGrowth(factor_, devicePixelRatioF());
    return QWidget::event(event);
}

bool GrowingArea::eventFilter(QObject *watched, QEvent *event)
{
    // The maximised flag is part of the saved record, so a state change is worth a save of its
    // own.
    if (watched == parent() && event->type() == QEvent::WindowStateChange && member_ >= 0)
        saveSoon_.start();
    return QWidget::eventFilter(watched, event);
}

// Factor 1: the canvas as a child of its own size, centred. Above: the canvas in a scene,
// shown through a view that enlarges it by the factor; the view fills the area and centres
// the enlarged canvas on the green.
void GrowingArea::applyFactor(qreal factor)
{
    if (factor == 1 && proxy_) {
        // The proxy lets go of the canvas before the view is deleted, because a proxy destroys the
        // widget it still embeds.
        proxy_->setWidget(nullptr);
        delete view_; // with its scene, which owns the proxy
        view_ = nullptr;
        scene_ = nullptr;
        proxy_ = nullptr;
        canvas_->setAttribute(Qt::WA_DontShowOnScreen, false);
        canvas_->setParent(this);
        canvas_->show();
    } else if (factor != 1 && !proxy_) {
        // A proxy takes only a top-level widget, so the canvas leaves its parent first.
        canvas_->setParent(nullptr);
        view_ = new QGraphicsView(this);
        view_->setObjectName(QStringLiteral("GrowingView"));
        view_->setFrameShape(QFrame::NoFrame);
        view_->setFocusPolicy(Qt::NoFocus); // the keys stay with the main window
        view_->viewport()->setFocusPolicy(Qt::NoFocus);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setBackgroundBrush(background());
        view_->setRenderHint(QPainter::SmoothPixmapTransform);
        view_->setAlignment(Qt::AlignCenter);
        view_->setMouseTracking(true);
        scene_ = new QGraphicsScene(QRectF(QPointF(0, 0), QSizeF(own_)), view_);
        scene_->setBackgroundBrush(background());
        proxy_ = scene_->addWidget(canvas_);
        proxy_->setPos(0, 0);
        view_->setScene(scene_);
        view_->show();
    }
    const bool changed = factor != factor_;
    factor_ = factor;
    // While a proxy exists the canvas is told on each call; without one, only when the factor has
    // just dropped back to 1.
    if (changed || proxy_)
        canvas_->setGrowth(factor, devicePixelRatioF());
    placeCanvas();
}

void GrowingArea::placeCanvas()
{
    if (proxy_) {
        view_->setGeometry(rect());
        view_->setTransform(QTransform::fromScale(factor_, factor_));
        view_->centerOn(QRectF(QPointF(0, 0), QSizeF(own_)).center());
    } else {
        // An 800x400 area around a 600x400 canvas keeps factor 1 and puts it at x 100, y 0.
        canvas_->move((width() - own_.width()) / 2, (height() - own_.height()) / 2);
    }
}

RememberedSize GrowingArea::currentSize() const
{
    const QWidget *window = this->window();
    // Full screen is stored as maximised. If no normal size was seen yet, normalClient_ is invalid
    // (-1, -1) and expandedTo() turns it into own_.
    const bool maximised = window->isMaximized() || window->isFullScreen();
    // Maximised: the size it had before, which a restore goes back to.
    return { maximised ? normalClient_.expandedTo(own_) : size(), maximised };
}

void GrowingArea::useMember(const QString &liveDataFolder, int member)
{
    if (folder_ == liveDataFolder && member_ == member)
        return;
    // folder_ and member_ still name the previous member here, so this save must come before they
    // change.
    if (member_ >= 0)
        rememberNow(); // the member before keeps their size
    folder_ = liveDataFolder;
    member_ = member;
    saved_ = readRememberedSize(liveDataFolder, member);
    applyRemembered(saved_.value_or(RememberedSize { own_, false }));
    // Resizes during applyRemembered() start the timer, as member_ is already set; a size just
    // read needs no write.
    saveSoon_.stop();
}

void GrowingArea::applyRemembered(const RememberedSize &size)
{
    QWidget *window = this->window();
    if (QLayout *layout = window->layout())
        layout->activate();
    const QSize frame = window->size() - this->size(); // the menu bar
    QSize client = size.clientArea.expandedTo(own_);
    // The last expandedTo() lets own_ win over a small screen. With no extra frame width, a
    // remembered 2000 becomes 1920 on a 1920 wide screen, but a canvas 600 wide never goes below
    // 600.
    if (const QScreen *screen = window->screen())
        client = client.boundedTo(screen->availableGeometry().size() - frame).expandedTo(own_);
    if (window->isMaximized())
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    window->resize(client + frame);
    // Set directly, so that currentSize() has the size to restore even if the window is maximised
    // before a resize event arrives.
    normalClient_ = client;
    if (size.maximised)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void GrowingArea::rememberNow()
{
    saveSoon_.stop();
    if (member_ < 0)
        return;
    const RememberedSize now = currentSize();
    // Skips the write when the file already holds this size, or when none was read and the window
    // is at its default. saved_ changes only after a successful write, so a failed one is tried
    // again at the next call.
    if (saved_ == now || (!saved_ && now == RememberedSize { own_, false }))
        return;
    // A size that could not be kept is not worth a message: the window opens at its own
    // size next time.
    if (writeRememberedSize(folder_, member_, now).ok())
        saved_ = now;
}

} // namespace keyrova::app
