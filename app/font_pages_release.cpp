/*
 * Runs a callback once the program's windows have been quiet for a set delay. A filter on the
 * application watches widget events and starts one single-shot timer at the first exposed paint
 * and whenever a window is hidden.
 */
#include "app/font_pages_release.h"

#include "platform/font_file_pages.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace keyrova::app {
namespace {

constexpr int SettleMs = 500;

class FontPagesRelease : public QObject {
public:
    FontPagesRelease(std::function<void()> release, int delayMs)
        : QObject(qApp)
        , release_(std::move(release))
    {
        timer_.setSingleShot(true);
        timer_.setInterval(delayMs);
        connect(&timer_, &QTimer::timeout, this, [this] { release_(); });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        const auto *widget = static_cast<QWidget *>(watched);
        // Child widgets get hide events too; isWindow() keeps them from starting the timer.
        if (event->type() == QEvent::Hide && widget->isWindow()) {
            // Starting a running timer begins its wait again: with a 500 ms delay, hides at 0 and
            // 300 ms give one release at 800 ms.
            timer_.start();
        } else if (!painted_ && event->type() == QEvent::Paint) {
            const QWindow *window = widget->window()->windowHandle();
            if (window != nullptr && window->isExposed()) {
                painted_ = true;
                timer_.start();
            }
        }
        return false;
    }

private:
    std::function<void()> release_;
    QTimer timer_;
    bool painted_ = false; // the first frame
};

} // namespace

QObject *releaseFontPagesWhenWindowsSettle(std::function<void()> release, int delayMs)
{
    return new FontPagesRelease(std::move(release), delayMs);
}

void releaseFontPagesWhenWindowsSettle()
{
    releaseFontPagesWhenWindowsSettle([] { platform::releaseFontFilePages(); }, SettleMs);
}

} // namespace keyrova::app
