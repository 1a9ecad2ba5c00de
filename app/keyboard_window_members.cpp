// The main window's part of the member list and of the settings dialogs: it shows the list,
// opens the dialogs and applies what they decided. The decisions live in members/.
#include "app/fonts.h"
#include "app/keyboard_canvas.h"
#include "app/keyboard_window.h"
#include "members/member_change.h"
#include "members/settings_dialogs.h"
#include "members/user_name_dialog.h"
#include "records/graph_window.h"
#include "romaji/spelling_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QSignalBlocker>

namespace keyrova::app {

namespace {

// The window sees keys before its controls: Alt and an access letter open the menu bar
// while the member list has the focus.
class KeyPreview : public QObject {
public:
    KeyPreview(QObject *parent, std::function<bool(QEvent *)> take)
        : QObject(parent)
        , take_(std::move(take))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool key
            = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
        return key && take_(event);
    }

private:
    std::function<bool(QEvent *)> take_;
};

} // namespace

void KeyboardWindow::connectMemberSettings()
{
    auto onClick = [this](const char *name, void (KeyboardWindow::*handler)()) {
        connect(menus_->action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    onClick("UserChange", &KeyboardWindow::openMemberList);
    onClick("mnuVoiceOnOff", &KeyboardWindow::openSoundDialog);
    onClick("SetUbiMoveSpeed", &KeyboardWindow::openFingerSpeedDialog);
    onClick("TrainingPatan", &KeyboardWindow::openTrainingPatternDialog);
}

// The list is made where members change in the window (the 95 family) and only when needed:
// its font costs the start-up a few milliseconds on systems that never show it.
QComboBox &KeyboardWindow::memberList()
{
    if (combo1_)
        return *combo1_;
    combo1_ = new QComboBox(canvas_);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    QFont listFont = programFont(ProportionalGothicFont, 14);
    listFont.setPointSizeF(14.25);
    combo1_->setFont(listFont);
    KeyboardCanvas::placeAt(combo1_, 255, 150);
    combo1_->resize(platform::twipsToPixels(3600), combo1_->sizeHint().height());
    combo1_->hide();
    combo1_->installEventFilter(
        new KeyPreview(combo1_, [this](QEvent *event) { return takeAccessKey(event); }));
    // activated: a choice of the learner (mouse or keys), never the selection set below.
    connect(combo1_, &QComboBox::activated, this, &KeyboardWindow::memberChosen);
    return *combo1_;
}

void KeyboardWindow::hideMemberList()
{
    if (combo1_)
        combo1_->hide();
}

// --- Member list ----------------------------------------------------------------------------

void KeyboardWindow::openMemberList()
{
    resetForCourseMenu(); // also locks the input
    stopGuidance();
    members::MemberChange change(s_.data, s_.prevUserNo);
    const int selected = change.open();
    QComboBox &list = memberList();
    {
        const QSignalBlocker quiet(&list);
        list.clear();
        list.addItems(members::memberListEntries(s_.data));
        list.setCurrentIndex(selected);
    }
    list.show();
    list.raise();
    list.setFocus();
    setCursor(Qt::ArrowCursor);
}

void KeyboardWindow::memberChosen(int index)
{
    SessionMessages messages(s_);
    members::MemberChange change(s_.data, s_.prevUserNo);
    const auto runNameDialog = [this, &messages] {
        members::NameEntry entry(s_.data, s_.data.UserNo, s_.prevUserNo, false);
        members::UserNameDialog dialog(entry, messages, this);
        dialog.onHelp = [this] { openHelp(); };
        s_.focusWatchOn = false;
        // The window shows the new member only once the change is confirmed (the change
        // message follows): the activate handler runs then, in applyMemberSwitch.
        runDialog(dialog, centerOverMain, ActivateAfter::No);
    };
    const std::optional<members::MemberSwitch> switched
        = change.choose(index, messages, runNameDialog, this);
    hideMemberList();
    if (switched)
        applyMemberSwitch(*switched);
    controller_->showCaption();
    setFocus();
}

void KeyboardWindow::applyMemberSwitch(const members::MemberSwitch &member)
{
    menus_->setVisible(QStringLiteral("UserChange"), true);
    menus_->setVisible(QStringLiteral("mnuOption"), true);
    activate();
    timer1_.setInterval(member.timer1Interval);
    engine_->setPatternRestoredAfterReviews(member.trainingPattern);
    engine_->setPatternRestoredAtMenuReset(member.trainingPattern);
    if (graph_) {
        graph_->setMemberName(member.member, s_.data.UserName[member.member]);
        for (int i = 0; i < records::StoredMembers; ++i)
            graph_->graph().setMemberSelected(i, i == member.member);
    }
    resetForCourseMenu(); // also forgets the speed of the previous member's last trial
    rebuildFileMenusForMember();
}

// The new member's romaji spellings, and their practice-file menus.
void KeyboardWindow::rebuildFileMenusForMember()
{
    s_.romajiSettings.loadRomajiSettings(s_.romajiLocation(), s_.userNo());
    buildFileMenus();
}

// --- Settings dialogs of the options menu ----------------------------------------------------

// Each dialog opens centred over the window; afterwards the menu of the current course opens
// again, or the romaji introductory menu's.
void KeyboardWindow::runSettingsDialog(QDialog &dialog)
{
    stopGuidance();
    s_.focusWatchOn = false;
    runDialog(dialog, centerOverMain);
    sendMenuKeys(romaji::RomajiSpellingEditor::menuReturnPath(
        s_.workingFromIntroductoryMenu, engine_->course().menuReturnKeys));
}

void KeyboardWindow::openSoundDialog()
{
    members::SoundSetting setting(s_.data, s_.trialEndSound);
    members::SoundControlDialog dialog(setting, s_.env.soundDeviceFound, this);
    dialog.onHelp = [this] { openHelp(); };
    runSettingsDialog(dialog);
    scoring_->setTrialEndSound(s_.trialEndSound);
}

void KeyboardWindow::openFingerSpeedDialog()
{
    members::FingerSpeedSetting setting(s_.data);
    members::FingerSpeedDialog dialog(setting, engine_->romajiInput(), this);
    dialog.onHelp = [this] { openHelp(); };
    dialog.onInterval = [this](int intervalMs) { timer1_.setInterval(intervalMs); };
    runSettingsDialog(dialog);
}

// OK only hides this dialog: the window keeps it, so its boxes keep their state. Cancel (Esc,
// the close box) unloads it, so the next opening starts as the first one did: nothing of
// the cancelled opening, neither its focus nor a Cancel button left the default, remains.
void KeyboardWindow::openTrainingPatternDialog()
{
    if (!patternDialog_) {
        patternSetting_ = std::make_unique<members::TrainingPatternSetting>(
            s_.data, *engine_, &s_.romajiSettings, s_.romajiLocation());
        patternDialog_ = std::make_unique<members::TrainingPatternDialog>(*patternSetting_, this);
        patternDialog_->onHelp = [this] { openHelp(); };
    }
    runSettingsDialog(*patternDialog_);
    if (patternDialog_->result() != QDialog::Accepted) {
        patternDialog_.reset();
        patternSetting_.reset();
    }
}

} // namespace keyrova::app
