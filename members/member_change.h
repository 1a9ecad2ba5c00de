#pragma once
// The member list of the main window: on a shared login up to four members practise, each
// with their own settings, spellings, practice files and records. This is the logic of the
// list and of the change of member, apart from the window, so tests can choose entries and
// answer the message boxes without one.
//
// Choosing a member that has no confirmed name first leads to the name dialog; a member
// change is confirmed with "<name>さんの練習に変更します。". Cancelling anywhere keeps the
// previous member. Choosing the current member again changes nothing.
#include "platform/platform.h"
#include "records/settings_file.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace keyrova::members {

inline const QString NewMemberMessage
    = QStringLiteral("新しく練習される方のお名前を入力する画面に進みます。");
inline const QString ChangeMemberSuffix = QStringLiteral("さんの練習に変更します。");

// The highest member the list offers: UserMaxNo, kept within the members the data files
// have room for (0..3), whatever a damaged settings file says.
int lastListedMember(const records::SettingsData &data);

// One entry per member 0..lastListedMember: the member number (1-based) in hexadecimal, "="
// and the name; a free slot shows only "n=".
QStringList memberListEntries(const records::SettingsData &data);

// What the window applies once the change is confirmed: the member's finger timer interval
// and the training pattern the lesson restores from.
struct MemberSwitch {
    int member = 0;
    int timer1Interval = 200;
    QString trainingPattern;
};

// The settings a member brings along (also used when the list is not involved).
MemberSwitch memberSwitchFor(const records::SettingsData &data, int member);

class MemberChange {
public:
    // prevUserNo: the window's "member before a change began", kept by the caller.
    MemberChange(records::SettingsData &data, int &prevUserNo);

    // Opening the list: remembers the current member; returns the entry to select.
    int open();

    // Shows the name dialog modally for data.UserNo (the dialog puts UserNo back to the
    // previous member when it is cancelled).
    using NameDialogRunner = std::function<void()>;

    // Choosing entry `index`. Returns the switch to apply when the member changed; nothing
    // when the previous member stays (data.UserNo is then the previous member again).
    std::optional<MemberSwitch> choose(int index, platform::MessageBoxes &messages,
        const NameDialogRunner &runNameDialog, QWidget *parent = nullptr);

private:
    records::SettingsData &data_;
    int &prevUserNo_;
};

} // namespace keyrova::members
