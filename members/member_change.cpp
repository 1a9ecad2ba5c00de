/*
 * Decides which member is current when an entry of the member list is chosen. open records the
 * member to fall back on and must run before choose, which moves UserNo first, asks its questions,
 * and puts UserNo back if the change is not confirmed. Only a confirmed change returns a
 * MemberSwitch for the caller to apply.
 */
#include "members/member_change.h"

#include "lesson/lesson_engine.h"
#include "members/name_entry.h"

#include <algorithm>

namespace keyrova::members {

int lastListedMember(const records::SettingsData &data)
{
    // A UserMaxNo of 9 gives 3 and -1 gives 0, so the list has at least one entry.
    return std::clamp<int>(data.UserMaxNo, 0, records::StoredMembers - 1);
}

QStringList memberListEntries(const records::SettingsData &data)
{
    QStringList entries;
    for (int i = 0; i <= lastListedMember(data); ++i)
        entries << QString::number(i + 1, 16).toUpper() + QStringLiteral("=") + data.UserName[i];
    return entries;
}

MemberSwitch memberSwitchFor(const records::SettingsData &data, int member)
{
    const int slot = std::clamp(member, 0, records::MemberSlots - 1);
    return { slot, lesson::fingerTimerInterval(data.FingerSpeed[slot]),
        data.TrainingPattern[slot] };
}

MemberChange::MemberChange(records::SettingsData &data, int &prevUserNo)
    : data_(data)
    , prevUserNo_(prevUserNo)
{
}

int MemberChange::open()
{
    prevUserNo_ = std::clamp<int>(data_.UserNo, 0, lastListedMember(data_));
    return prevUserNo_;
}

std::optional<MemberSwitch> MemberChange::choose(int index, platform::MessageBoxes &messages,
    const NameDialogRunner &runNameDialog, QWidget *parent)
{
    if (index < 0 || index > lastListedMember(data_))
        return std::nullopt;
    // Set before the name dialog runs, because that dialog works on the slot UserNo names.
    data_.UserNo = std::int16_t(index);
    if (!data_.UserEntered[index]) {
        const platform::Answer answer = messages.show(
            { NewMemberMessage, NameTitle, platform::Buttons::OkCancel, platform::Icon::None },
            parent);
        if (answer == platform::Answer::Ok && runNameDialog)
            runNameDialog();
        // Only a member whose name was confirmed becomes the current member.
        const int chosen = records::memberSlot(data_);
        // The name dialog may have moved UserNo, so the flag is read for the slot it names now.
        if (!data_.UserEntered[chosen])
            data_.UserNo = std::int16_t(prevUserNo_);
    }
    const int member = records::memberSlot(data_);
    // Reached both by choosing the current member again and by a name dialog that was cancelled;
    // neither needs a question.
    if (member == prevUserNo_)
        return std::nullopt;
    const platform::Answer answer
        = messages.show({ data_.UserName[member] + ChangeMemberSuffix, {},
                            platform::Buttons::OkCancel, platform::Icon::None },
            parent);
    if (answer != platform::Answer::Ok) {
        data_.UserNo = std::int16_t(prevUserNo_);
        return std::nullopt;
    }
    return memberSwitchFor(data_, member);
}

} // namespace keyrova::members
