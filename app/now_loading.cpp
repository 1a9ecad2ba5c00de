/*
 * Builds the splash window and times its appearance against the modal windows that come and go
 * during start-up. arm() starts an elapsed clock and a single-shot timer and puts an event filter
 * on the application; the timer, or showIfDue() when it is called, leads to showNow(), which
 * creates the window on first use. The filter takes the splash down and restarts the timer through
 * the same members. arm() has to run first, because showNow() does nothing while the clock is
 * invalid.
 */
#include "app/now_loading.h"

#include "app/fonts.h"
#include "app/placement.h"
#include "platform/basic.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace keyrova::app {

NowLoading::NowLoading(QWidget *parent)
    : QWidget(
        parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NowLoading"));
    setWindowTitle(QStringLiteral("now loading"));
    setCursor(Qt::WaitCursor);
    setAttribute(Qt::WA_ShowWithoutActivating); // the name dialog under it keeps the keys
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::fromBgr(0xC0FFFF));
    setPalette(pal);

    auto *word = new QLabel(QStringLiteral("Ｋｅｙｒｏｖａ"), this);
    QFont font = programFont(ProportionalGothicFont, 18, QFont::Bold, true);
    word->setFont(font);
    word->setStyleSheet(QStringLiteral("color: #800000;"));
    word->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(word);
    // Fixed before the window is first shown, so showNow() can already read this size when it
    // centres the window.
    setFixedSize(platform::twipsToPixels(4800), platform::twipsToPixels(1800));
}

namespace {

bool isModalWindow(const QWidget *widget)
{
    return widget->isWindow() && widget->windowModality() != Qt::NonModal;
}

// `except` is left out of the count, so the Hide handler learns about the other windows, whatever
// the closing one reports about itself at that moment.
bool modalWindowShown(const QWidget *except = nullptr)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [except](const QWidget *window) {
        return window != except && window->isVisible() && isModalWindow(window);
    });
}

} // namespace

StartupSplash::StartupSplash(int delayMs)
    : delayMs_(delayMs)
{
    delay_.setSingleShot(true);
    connect(&delay_, &QTimer::timeout, this, &StartupSplash::showNow);
}

StartupSplash::~StartupSplash() = default;

void StartupSplash::arm()
{
    armedAt_.start();
    delay_.start(delayMs_);
    qApp->installEventFilter(this); // the modal windows that open and close meanwhile
}

void StartupSplash::showIfDue()
{
    // The timer cannot fire while start-up keeps the event loop from running, so the clock is read
    // directly. An inactive timer means the splash was already tried or a modal window is holding
    // it back.
    if (delay_.isActive() && armedAt_.hasExpired(delayMs_))
        showNow();
}

void StartupSplash::showNow()
{
    delay_.stop();
    // After close(), or before arm(), the clock is invalid and nothing shows. With a modal window
    // open the stopped timer is not lost: the filter starts it again when the last one hides.
    if (!armedAt_.isValid() || modalWindowShown())
        return;
    if (!window_) {
        window_ = std::make_unique<NowLoading>();
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize size = window_->frameGeometry().size();
        const QPointF at = centerOnScreen(toTwips(screen->geometry()),
            platform::pixelsToTwips(size.width()), platform::pixelsToTwips(size.height()));
        window_->move(platform::twipsToPixels(at.x()), platform::twipsToPixels(at.y()));
    }
    if (window_->isVisible())
        return;
    window_->show();
    // The first frame carries the content: wait for the server to expose the window, which
    // paints it, rather than leave an empty rectangle until the next event loop.
    QElapsedTimer waited;
    waited.start();
    // Handling events here can run close(), which destroys the window, so window_ is tested again
    // on each pass and once more after the loop. A server that never exposes the window costs
    // about 500 ms at most.
    while (window_ && !window_->windowHandle()->isExposed() && !waited.hasExpired(500)) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    if (window_)
        window_->repaint();
}

void StartupSplash::close()
{
    // The filter goes first, so no modal window hiding later can start the timer again.
    qApp->removeEventFilter(this);
    armedAt_.invalidate();
    delay_.stop();
    window_.reset();
}

const QWidget *StartupSplash::shown() const
{
    return window_ && window_->isVisible() ? window_.get() : nullptr;
}

bool StartupSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto *window = qobject_cast<QWidget *>(watched);
    if (window == nullptr || !isModalWindow(window))
        return false;
    if (event->type() == QEvent::Show) {
        delay_.stop();
        if (window_)
            window_->hide();
    } else if (!modalWindowShown(window)) {
        // With dialog B open over dialog A, hiding B starts nothing because A still counts; hiding
        // A then starts the full delay.
        delay_.start(delayMs_);
    }
    return false;
}

} // namespace keyrova::app
