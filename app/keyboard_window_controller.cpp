// The main window as MainWindowController's view: each request shows, hides or opens
// something of the window; the decisions are the controller's.
#include "app/fonts.h"
#include "app/home_position_dialog.h"
#include "app/keyboard_canvas.h"
#include "app/keyboard_window.h"
#include "platform/wrapped_label.h"

#include <QApplication>

namespace keyrova::app {

class ControllerWindow : public MainWindowView {
public:
    explicit ControllerWindow(KeyboardWindow &window)
        : w_(window)
    {
    }

    void setMenuVisible(const QString &name, bool visible) override
    {
        w_.menus_->setVisible(name, visible);
    }
    void setMenuEnabled(const QString &name, bool enabled) override
    {
        w_.menus_->action(name)->setEnabled(enabled);
    }
    void showCourseSetMenus(platform::CourseSet courseSet) override
    {
        w_.menus_->showCourseSet(courseSet);
    }
    void showCapsLockLamp(bool shown) override { w_.showCapsLockLamp(shown); }
    void setWindowCaption(const QString &caption) override { w_.setWindowTitle(caption); }
    void setKeyboardPicture(int pictureNo) override { w_.setKeyboardPicture(pictureNo); }
    void applyFillFonts() override { w_.applyFillFonts(); }
    void useGothicFont() override { w_.setFont(programFont(GothicFont, w_.font().pointSize())); }
    void setArrowPointer() override { w_.setCursor(Qt::ArrowCursor); }
    void hideForMenuReset() override
    {
        w_.hideGuidancePictures();
        w_.hideMemberList();
    }
    void clearUpperPart() override { w_.clearUpperPart(); }
    void stopGuidance() override { w_.stopGuidance(); }
    void hideGuidanceLabel() override { w_.guidanceLabel_->hide(); }
    void hideMemberList() override { w_.hideMemberList(); }
    void buildFileMenus() override { w_.buildFileMenus(); }
    platform::Answer message(const platform::MessageRequest &request) override
    {
        return w_.message(request);
    }
    void openHomePositionDialog() override
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("CouseSeting"))
                window->hide();
        }
        HomePositionDialog dialog(w_.s_, w_, &w_);
        w_.runDialog(dialog, placeHighOverMain);
    }

    void stopSounds() override { w_.sounds_->stopSound(); }
    void hideFingerPictures() override { w_.canvas_->hideFingerPictures(); }
    void setLostFocusNoticeVisible(bool visible) override { w_.setLostFocusNoticeVisible(visible); }
    void stopIntroductoryMenuBlink() override
    {
        if (w_.introMenuWindow_)
            w_.introMenuWindow_->stopBlinkTimer();
    }

    void runIntroductoryMenu() override { w_.runRomajiBasicMenu(); }
    void startRomajiIntroduction(int button, bool startedBySpace) override
    {
        w_.romajiIntroductionClick(button, startedBySpace);
    }
    void showMenuBarHint(const QString &text, bool menuBarButton) override
    {
        QLabel *label = w_.guidanceLabel_;
        label->setFont(programFont(GothicFont, 18, QFont::Bold, true));
        platform::setJapaneseWrappedText(*label, text);
        label->show();
        label->raise();
        QLabel *arrow = menuBarButton ? w_.image5_ : w_.control(lesson::Control::Image6);
        arrow->show();
        arrow->raise();
    }
    void hideMenuBarArrows() override
    {
        w_.image5_->hide();
        w_.setVisible(lesson::Control::Image6, false);
    }
    void hideHomeKeyLabels() override { w_.setHomeKeyLabelsVisible(false); }

private:
    KeyboardWindow &w_;
};

void KeyboardWindow::connectController()
{
    controllerWindow_ = std::make_shared<ControllerWindow>(*this);
    controller_ = std::make_unique<MainWindowController>(
        s_, *engine_, *scoring_, *guidance_, *this, *controllerWindow_);
}

} // namespace keyrova::app
