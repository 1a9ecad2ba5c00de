/*
 * Checks the change from one member to another: the numbered list, the member remembered by
 * open(), and the course of questions that choose() goes through. An entered member needs one
 * confirmation; a free slot first asks about registration, runs the name dialog and then asks for
 * the change. Answers are queued in a fake message box before the call, and the boxes it recorded
 * show which questions appeared and in what order.
 */
#include "members/member_change.h"
#include "members/name_entry.h"
#include "platform/fake_platform.h"

#include <gtest/gtest.h>

using namespace keyrova;
using members::MemberChange;
using platform::Answer;

namespace {

// Four slots: Ken (0) and Ann (2) entered, 1 and 3 free.
struct Members {
    // UserMaxNo is the highest slot number and not a count, so 3 offers four slots.
    Members()
    {
        data.UserMaxNo = 3;
        data.UserName[0] = QStringLiteral("Ken");
        data.UserName[2] = QStringLiteral("Ann");
        data.UserEntered[0] = data.UserEntered[2] = true;
        data.FingerSpeed = { 60, 0, 120 };
        data.TrainingPattern[2] = QStringLiteral("S");
    }

    // The name dialog as the window runs it: Hana is typed and confirmed, or the dialog is
    // cancelled with an empty box.
    MemberChange::NameDialogRunner nameDialog(bool confirm)
    {
        // The runner uses the real NameEntry on the same settings and message boxes. Its
        // confirmation therefore takes its answer from the same queue as the questions of
        // MemberChange, and the answers must be queued in that order.
        return [this, confirm] {
            ++nameDialogs;
            members::NameEntry entry(data, data.UserNo, prevUserNo, false);
            entry.activate();
            if (confirm) {
                entry.textChanged(QStringLiteral("Hana"));
                entry.ok(messages);
            } else {
                entry.cancel(QString());
            }
        };
    }

    records::SettingsData data;
    int prevUserNo = 0;
    int nameDialogs = 0;
    platform::FakeMessageBoxes messages;
};

// Members is a struct of its own so that a test can use it as its fixture and the table test can
// also build a fresh one for each row.
struct MemberList : ::testing::Test, Members { };

} // namespace

TEST_F(MemberList, EntriesNumberEveryOfferedSlot)
{
    // The numbers shown start at 1 while slots start at 0, and a free slot appears with its number
    // and no name.
    EXPECT_EQ(members::memberListEntries(data), QStringList({ "1=Ken", "2=", "3=Ann", "4=" }));
    data.UserMaxNo = 40000; // damaged: only the members the data files hold
    EXPECT_EQ(members::memberListEntries(data).size(), 4);
    // A negative maximum still leaves the first member in the list.
    data.UserMaxNo = -5;
    EXPECT_EQ(members::memberListEntries(data), QStringList({ "1=Ken" }));
}

TEST_F(MemberList, OpeningRemembersTheCurrentMember)
{
    data.UserNo = 2;
    MemberChange change(data, prevUserNo);
    // open() returns the current member and stores it in prevUserNo, the place a cancelled change
    // goes back to.
    EXPECT_EQ(change.open(), 2);
    EXPECT_EQ(prevUserNo, 2);
}

TEST_F(MemberList, ChoicesAndAnswers)
{
    struct Case {
        const char *what;
        int index;
        std::vector<Answer> answers; // in the order the boxes appear
        bool confirmName;
        int userNo; // afterwards
        QStringList texts; // the boxes shown
        int nameDialogs;
    };
    const QString toAnn = QStringLiteral("Annさんの練習に変更します。");
    const QString toHana = QStringLiteral("Hanaさんの練習に変更します。");
    const QString confirmHana
        = QStringLiteral("利用登録されるお名前は、\r\n\rHana さんでよろしいでしょうか？");
    // A free slot that is named and confirmed uses three answers: register, accept the name,
    // change. Cancelling the last one leads back to member 0 although the name has been entered.
    // The current member and an index past the list raise no question.
    const Case cases[] = {
        { "the current member again", 0, {}, false, 0, {}, 0 },
        { "an entered member", 2, { Answer::Ok }, false, 2, { toAnn }, 0 },
        { "an entered member, change cancelled", 2, { Answer::Cancel }, false, 0, { toAnn }, 0 },
        { "a free slot, cancelled at once", 1, { Answer::Cancel }, false, 0,
            { members::NewMemberMessage }, 0 },
        { "a free slot, name dialog cancelled", 1, { Answer::Ok }, false, 0,
            { members::NewMemberMessage }, 1 },
        { "a free slot, named and changed to", 1, { Answer::Ok, Answer::Ok, Answer::Ok }, true, 1,
            { members::NewMemberMessage, confirmHana, toHana }, 1 },
        { "a free slot, named, change cancelled", 1, { Answer::Ok, Answer::Ok, Answer::Cancel },
            true, 0, { members::NewMemberMessage, confirmHana, toHana }, 1 },
        { "past the list", 7, {}, false, 0, {}, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // New settings and an empty message queue for each row, as a row may enter a name or
        // change the member.
        Members fresh;
        fresh.data.UserNo = 0;
        MemberChange change(fresh.data, fresh.prevUserNo);
        change.open();
        for (Answer a : c.answers)
            fresh.messages.queueAnswer(a);
        const auto result = change.choose(c.index, fresh.messages, fresh.nameDialog(c.confirmName));
        EXPECT_EQ(fresh.data.UserNo, c.userNo);
        // Each row starts with member 0, so a result is due exactly when another member is current
        // afterwards.
        EXPECT_EQ(result.has_value(), c.userNo != 0);
        QStringList texts;
        for (const auto &request : fresh.messages.requests())
            texts << request.text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(fresh.nameDialogs, c.nameDialogs);
    }
}

TEST_F(MemberList, ChangeBringsTheMembersTimerAndPattern)
{
    MemberChange change(data, prevUserNo);
    change.open();
    messages.queueAnswer(Answer::Ok);
    // The name dialog runner may be empty here, because slot 2 is already entered and needs no
    // name.
    const auto toAnn = change.choose(2, messages, {});
    ASSERT_TRUE(toAnn);
    EXPECT_EQ(toAnn->member, 2);
    // The interval is 12000 divided by the speed: 120 gives 100, and the 60 of a new member gives
    // 200 below.
    EXPECT_EQ(toAnn->timer1Interval, 100); // 120 strokes a minute
    EXPECT_EQ(toAnn->trainingPattern, QStringLiteral("S"));

    // A new member starts at 60 strokes a minute and the key voice.
    change.open();
    // One answer for each of the three boxes: registration, the name, and the change.
    messages.queueAnswer(Answer::Ok);
    messages.queueAnswer(Answer::Ok);
    messages.queueAnswer(Answer::Ok);
    // A leftover value in the free slot, which has to be gone once the new member is set up.
    data.SoundMode[1] = 12;
    const auto toHana = change.choose(1, messages, nameDialog(true));
    ASSERT_TRUE(toHana);
    EXPECT_EQ(toHana->timer1Interval, 200);
    EXPECT_EQ(data.SoundMode[1], 0);
    EXPECT_TRUE(data.UserEntered[1]);
    // The second open() came after the change to Ann, so the member to return to is 2 and no
    // longer 0.
    EXPECT_EQ(prevUserNo, 2);
}
