#include "app/application.h"

#include "app/fonts.h"
#include "app/form_keyboard.h"
#include "app/help_pages.h"
#include "app/now_loading.h"
#include "app/placement.h"
#include "app/startup.h"
#include "members/user_name_dialog.h"
#include "platform/basic.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace keyrova::app {

namespace {

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const TwipRect area = toTwips(screen->geometry());
    const QSize size = window.frameGeometry().size();
    const QPointF at = centerOnScreen(area, size.width() * 15.0, size.height() * 15.0);
    window.move(platform::twipsToPixels(at.x()), platform::twipsToPixels(at.y()));
}

// Runs a step once, on the event loop, after the window's first frame has been painted on
// the screen (a paint while the window is exposed).
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget *window, std::function<void()> step)
        : window_(window)
        , step_(std::move(step))
    {
        if (window_ != nullptr)
            window_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && window_->windowHandle() != nullptr
            && window_->windowHandle()->isExposed()) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(); }); // once the frame is flushed
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        if (auto step = std::exchange(step_, nullptr))
            step();
    }

    QWidget *window_;
    std::function<void()> step_;
};

class Windows : public StartupWindows {
public:
    explicit Windows(Session &session)
        : s_(session)
    {
    }

    // The splash shows only when the main window will not be painted soon: once the
    // start-up passes SplashDelayMs (on an event loop, such as a message box, or at the next
    // step) and after a first run's name dialog, never over it; painted in its first frame.
    void showSplash() override
    {
        startedAt_.start();
        splashTimer_.setSingleShot(true);
        QObject::connect(&splashTimer_, &QTimer::timeout, [this] { paintSplash(); });
        splashTimer_.start(SplashDelayMs);
    }
    void pointerToSplash() override
    {
        if (splashTimer_.isActive() && startedAt_.hasExpired(SplashDelayMs))
            paintSplash();
        if (!splash_) // the pointer goes to the splash only when there is one
            return;
        const QPoint at = app::pointerToSplash(toTwips(splash_->frameGeometry()));
        s_.platform.desktop->setPointer(at.x(), at.y());
    }
    bool askFirstMemberName() override
    {
        members::NameEntry entry(s_.data, s_.data.UserNo, 0, true);
        members::UserNameDialog dialog(entry, *s_.platform.messages);
        dialog.onHelp = [this, &dialog] {
            s_.platform.desktop->openHelp(helpFileWithPage(s_.env.helpFile, helpPageForWidget(&dialog)));
        };
        if (s_.instruments.watchWindow)
            s_.instruments.watchWindow(&dialog);
        centreOnScreen(dialog);
        splashTimer_.stop(); // the learner has a window to look at: no splash over it
        dialog.exec();
        // Ended from outside (SIGTERM, SIGHUP) at the name dialog: the first run writes nothing.
        const bool goOn = !dialog.endProgram() && !closeRequested_;
        if (goOn) // the first data are written next, and the main window is still far off
            paintSplash();
        return goOn;
    }
    bool loadMainWindow() override
    {
        main_ = std::make_unique<FormKeyboard>(s_);
        if (s_.instruments.watchWindow)
            s_.instruments.watchWindow(main_.get());
        if (!main_->load())
            return false;
        centreOnScreen(*main_);
        main_->pointerToMainWindow();
        return true;
    }
    void showMainWindow() override
    {
        main_->show();
        main_->raise();
        main_->activateWindow();
        main_->repaint();
        if (closeRequested_) // asked while the window was being loaded
            QMetaObject::invokeMethod(main_.get(), &QWidget::close, Qt::QueuedConnection);
    }
    void closeSplash() override
    {
        splashTimer_.stop();
        splash_.reset();
    }
    void afterFirstFrame(std::function<void()> step) override
    {
        firstFrame_ = std::make_unique<FirstFrameWatch>(main_.get(), std::move(step));
    }

    // SIGTERM or SIGHUP: the normal close, which saves. Before the main window is shown the
    // start-up ends instead (a dialog it waits in is closed), and nothing is saved.
    void requestClose()
    {
        if (closeRequested_)
            return;
        closeRequested_ = true;
        if (main_ && main_->isVisible()) {
            main_->close();
            return;
        }
        // Hidden without its own close steps: the dialog's wait ends and start-up stops.
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->hide();
    }

    std::unique_ptr<FormKeyboard> main_;

private:
    static constexpr int SplashDelayMs = 300;

    void paintSplash()
    {
        splashTimer_.stop();
        if (closeRequested_)
            return;
        if (splash_)
            return;
        splash_ = std::make_unique<NowLoading>();
        centreOnScreen(*splash_);
        splash_->show();
        // The first frame carries the content: wait for the server to expose the window,
        // which paints it, rather than leave an empty rectangle until the next event loop.
        QElapsedTimer waited;
        waited.start();
        while (!splash_->windowHandle()->isExposed() && !waited.hasExpired(500)) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(1);
        }
        splash_->repaint();
    }

    Session &s_;
    bool closeRequested_ = false;
    std::unique_ptr<NowLoading> splash_; // made only when it is shown
    QTimer splashTimer_;
    QElapsedTimer startedAt_;
    std::unique_ptr<FirstFrameWatch> firstFrame_;
};

} // namespace

int runApplication(platform::Platform platform, Instruments instruments)
{
    installFontSubstitutions();
    QApplication::setApplicationName(QStringLiteral("Keyrova"));
    QApplication::setQuitOnLastWindowClosed(true);
    Session session;
    session.platform = std::move(platform);
    session.instruments = std::move(instruments);
    Windows windows(session);
    platform::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &platform::TerminationSignals::closeRequested,
        [&windows](int) { windows.requestClose(); });
    if (runStartup(session, windows) == StartupResult::End)
        return 0;
    return QApplication::exec();
}

} // namespace keyrova::app
