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
#include <QScreen>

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

class Windows : public StartupWindows {
public:
    explicit Windows(Session &session)
        : s_(session)
    {
    }

    void showSplash() override
    {
        centreOnScreen(splash_);
        splash_.show();
        splash_.repaint();
    }
    void pointerToSplash() override
    {
        const QPoint at = app::pointerToSplash(toTwips(splash_.frameGeometry()));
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
        dialog.exec();
        // Ended from outside (SIGTERM, SIGHUP) at the name dialog: the first run writes nothing.
        return !dialog.endProgram() && !closeRequested_;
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
    void closeSplash() override { splash_.close(); }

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
    Session &s_;
    bool closeRequested_ = false;
    NowLoading splash_;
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
