#include "app/application.h"

#include "app/fonts.h"
#include "app/help_pages.h"
#include "app/keyboard_window.h"
#include "app/now_loading.h"
#include "app/placement.h"
#include "app/startup.h"
#include "members/user_name_dialog.h"
#include "platform/basic.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <utility>
#include <vector>

namespace keyrova::app {

namespace {

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const TwipRect area = toTwips(screen->geometry());
    const QSize size = window.frameGeometry().size();
    const QPointF at = centerOnScreen(
        area, platform::pixelsToTwips(size.width()), platform::pixelsToTwips(size.height()));
    window.move(platform::twipsToPixels(at.x()), platform::twipsToPixels(at.y()));
}

// Runs steps once, on the event loop, after the window's first frame has been painted on
// the screen (a paint while the window is exposed), each after its delay.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWidget *window)
        : window_(window)
    {
        if (window_ != nullptr)
            window_->installEventFilter(this);
    }

    void add(std::function<void()> step, int delayMs)
    {
        if (painted_)
            QTimer::singleShot(delayMs, this, std::move(step));
        else
            steps_.emplace_back(std::move(step), delayMs);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted_ && window_->windowHandle() != nullptr
            && window_->windowHandle()->isExposed()) {
            window_->removeEventFilter(this);
            painted_ = true;
            // Once the frame is flushed.
            for (auto &[step, delayMs] : std::exchange(steps_, {}))
                QTimer::singleShot(delayMs, this, std::move(step));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *window_;
    bool painted_ = false;
    std::vector<std::pair<std::function<void()>, int>> steps_;
};

class Windows : public StartupWindows {
public:
    explicit Windows(Session &session)
        : s_(session)
    {
    }

    // The splash, after SplashDelayMs and after a first run's name dialog (StartupSplash).
    void showSplash() override { splash_.arm(); }
    void pointerToSplash() override
    {
        splash_.showIfDue();
        if (const QWidget *splash = splash_.shown()) { // only when there is one
            const QPoint at = app::pointerToSplash(toTwips(splash->frameGeometry()));
            s_.platform.desktop->setPointer(at.x(), at.y());
        }
    }
    bool askFirstMemberName() override
    {
        members::NameEntry entry(s_.data, s_.data.UserNo, 0, true);
        SessionMessages messages(s_);
        members::UserNameDialog dialog(entry, messages);
        dialog.onHelp = [this, &dialog] {
            s_.platform.desktop->openHelp(
                helpFileWithPage(s_.env.helpFile, helpPageForWidget(&dialog)));
        };
        if (s_.instruments.watchWindow)
            s_.instruments.watchWindow(&dialog);
        centreOnScreen(dialog);
        dialog.exec();
        // Ended from outside (a signal) at the name dialog: the first run writes nothing.
        const bool goOn = !dialog.endProgram() && !s_.closing;
        if (goOn) // the first data are written next, and the main window is still far off
            splash_.showNow();
        return goOn;
    }
    bool loadMainWindow() override
    {
        main_ = std::make_unique<KeyboardWindow>(s_);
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
    }
    void closeSplash() override { splash_.close(); }
    void keepTrainingPattern(const QString &pattern) override
    {
        main_->engine().setPatternRestoredAfterReviews(pattern);
    }
    void afterFirstFrame(std::function<void()> step, int delayMs) override
    {
        if (!firstFrame_)
            firstFrame_ = std::make_unique<FirstFrameWatch>(main_.get());
        firstFrame_->add(std::move(step), delayMs);
    }
    void beginGuidance() override { main_->guidance().beginAfterLoad(); }

    // The program's event loop, until the main window has closed or a request from outside
    // ended the loop; then the main window's close, with the exit save, if it is still open.
    int run()
    {
        eventLoopRunning_ = true;
        const int exitCode = QApplication::exec();
        eventLoopRunning_ = false;
        if (main_->isVisible())
            main_->close();
        return exitCode;
    }

    // SIGTERM, SIGHUP or SIGINT: the normal close, which saves. The request may come while
    // the program waits in a message or a dialog, whose event loop returns into code that
    // goes on to the next window (after the no-miss message the graph, after the result
    // window the message). So the session begins closing, which keeps every further window
    // shut; every open menu, message and dialog is closed as by its close box (a dialog
    // puts back what it changed), which ends its wait; and the program's event loop ends
    // once the waiting code has unwound into it: run() then closes the main window. Before
    // the main window is shown the start-up ends instead, and nothing is saved. A further
    // request, while the exit save asks Retry/Cancel, answers it as its close box: Cancel.
    void requestClose()
    {
        s_.closing = true;
        splash_.close();
        closeOpenWindows();
        if (eventLoopRunning_)
            QCoreApplication::exit(0);
    }

    std::unique_ptr<KeyboardWindow> main_;

private:
    static constexpr int SplashDelayMs = 300;

    // The menus, then the modal windows from the one in front down to the first.
    static void closeOpenWindows()
    {
        while (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            if (popup->isVisible())
                popup->hide();
        }
        while (QWidget *modal = QApplication::activeModalWidget()) {
            modal->close();
            if (modal->isVisible()) // it refused to close: it is hidden, which ends its wait
                modal->hide();
        }
    }

    Session &s_;
    StartupSplash splash_ { SplashDelayMs };
    std::unique_ptr<FirstFrameWatch> firstFrame_;
    bool eventLoopRunning_ = false;
};

} // namespace

int runApplication(platform::Platform platform, Instruments instruments)
{
    installProgramFonts();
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
    return windows.run();
}

} // namespace keyrova::app
