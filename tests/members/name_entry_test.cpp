/*
 * Checks the rules for entering a member's name, first on NameEntry alone and at the end through
 * the real dialog. activate() prepares the slot, textChanged() cleans and stores the name as it is
 * typed, and ok(), cancel() or closeBox() tells whether the dialog stays, closes or ends the
 * program. Leaving without a confirmed name puts the old name and the previous member back. The
 * first run differs: there is no member to return to, so a name is required.
 */
#include "members/name_entry.h"
#include "members/user_name_dialog.h"
#include "platform/fake_platform.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace keyrova;
using members::NameEntry;
using Outcome = members::NameEntry::Outcome;
using platform::Answer;

namespace {

struct NameDialog : ::testing::Test {
    records::SettingsData data;
    // NameEntry changes this variable itself, as the tests for cancelling and for the first run
    // show.
    std::int16_t userNo = 2; // choosing a new slot, coming from member 0
    platform::FakeMessageBoxes messages;
};

} // namespace

TEST_F(NameDialog, TypingStoresTheTrimmedName)
{
    NameEntry entry(data, userNo, 0, false);
    entry.activate();
    // typed is what the edit field holds, box is what it should show afterwards, and stored is
    // what the settings keep.
    struct Case {
        QString typed, box, stored;
    };
    // Blanks in front go at once, the full-width one too. Blanks at the end stay in the box, where
    // another word may follow, but are not stored.
    const Case cases[] = {
        { "  Hanako", "Hanako", "Hanako" }, { "Hanako  ", "Hanako  ", "Hanako" },
        { "ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH" }, // ten characters are cut to eight
        { QStringLiteral("　山田　花子"), QStringLiteral("山田　花子"),
            QStringLiteral("山田　花子") },
        { QStringLiteral("Ann😀"), "Ann", "Ann" }, // not storable in the settings file
    };
    for (const Case &c : cases) {
        EXPECT_EQ(entry.textChanged(c.typed), c.box) << c.typed.toStdString();
        EXPECT_EQ(data.UserName[2], c.stored);
    }
}

TEST_F(NameDialog, NewMemberGetsDefaults)
{
    NameEntry entry(data, userNo, 0, false);
    // Set before activate(), which has to replace it with the default.
    data.SoundMode[2] = 12;
    entry.activate();
    EXPECT_EQ(data.FingerSpeed[2], 60);
    EXPECT_EQ(data.SoundMode[2], 0);
}

TEST_F(NameDialog, OkAsksForConfirmation)
{
    NameEntry entry(data, userNo, 0, false);
    entry.activate();
    // An empty name brings up a notice and no confirmation, so it becomes request 0 and the first
    // confirmation is request 1.
    EXPECT_EQ(entry.ok(messages), Outcome::Stay); // empty name
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].text, QStringLiteral("お名前が入力されていません。\r\n "));
    EXPECT_EQ(messages.requests()[0].title, QStringLiteral("利用者名登録"));

    entry.textChanged(QStringLiteral("Ken"));
    messages.queueAnswer(Answer::Cancel);
    // Refusing the confirmation keeps the dialog open, and the member does not count as entered
    // although the name is already stored.
    EXPECT_EQ(entry.ok(messages), Outcome::Stay);
    EXPECT_FALSE(data.UserEntered[2]);
    EXPECT_EQ(messages.requests()[1].text,
        QStringLiteral("利用登録されるお名前は、\r\n\rKen さんでよろしいでしょうか？"));
    EXPECT_EQ(messages.requests()[1].buttons, platform::Buttons::OkCancel);
    // No answer is queued this time, and the fake message box then confirms.
    EXPECT_EQ(entry.ok(messages), Outcome::Close);
    EXPECT_TRUE(data.UserEntered[2]);
}

TEST_F(NameDialog, CancelUndoesTypingThenCloses)
{
    NameEntry entry(data, userNo, 0, false);
    entry.activate();
    entry.textChanged(QStringLiteral("Ken"));
    // Cancel works in two steps: with text in the box it only undoes the typing, and with an empty
    // box it closes.
    EXPECT_EQ(entry.cancel(QStringLiteral("Ken")), Outcome::Stay);
    EXPECT_EQ(entry.boxText(), QString()); // back to the slot's (empty) name
    EXPECT_EQ(entry.cancel(QString()), Outcome::Close);
    // Closing gives up the new slot and makes the previous member, 0, current again.
    EXPECT_EQ(userNo, 0);
    EXPECT_EQ(data.UserName[2], QString());
}

TEST_F(NameDialog, FirstRunCancelEndsAndCloseBoxRestores)
{
    NameEntry first(data, userNo, 0, true);
    first.activate();
    EXPECT_EQ(userNo, 0); // the first run always names member 0
    // In the first run a single Cancel ends the program, even with text in the box.
    EXPECT_EQ(first.cancel(QStringLiteral("x")), Outcome::EndProgram);

    data.UserName[3] = QStringLiteral("Old");
    // A second entry on a slot that already has a name, coming from member 1, so that both the
    // name and the member have something to go back to.
    std::int16_t slot = 3;
    NameEntry entry(data, slot, 1, false);
    entry.activate();
    entry.textChanged(QStringLiteral("New"));
    // The close box drops the typing and closes in one step, without the two stages of Cancel.
    EXPECT_EQ(entry.closeBox(messages), Outcome::Close);
    EXPECT_EQ(data.UserName[3], QStringLiteral("Old"));
    EXPECT_EQ(slot, 1);
}

// Only Cancel ends the first run: the close box takes the typed name, or asks for one.
TEST_F(NameDialog, FirstRunCloseBoxNeverEndsTheProgram)
{
    struct Case {
        QString typed;
        Outcome outcome;
        bool entered;
        int messages;
    };
    // With a name the close box accepts it without a confirmation box; with none it shows the
    // notice and stays.
    const Case cases[] = {
        { QStringLiteral("Ken"), Outcome::Close, true, 0 },
        { QString(), Outcome::Stay, false, 1 },
    };
    for (const Case &c : cases) {
        records::SettingsData fresh;
        platform::FakeMessageBoxes boxes;
        std::int16_t member = 0;
        NameEntry first(fresh, member, 0, true);
        first.activate();
        first.textChanged(c.typed);
        EXPECT_EQ(first.closeBox(boxes), c.outcome) << c.typed.toStdString();
        EXPECT_EQ(fresh.UserEntered[0], c.entered);
        EXPECT_EQ(fresh.UserName[0], c.typed);
        // Stops the test on a wrong count, so the request read below is sure to exist.
        ASSERT_EQ(boxes.requests().size(), c.messages);
        if (c.messages > 0) {
            EXPECT_TRUE(boxes.requests()[0].text.startsWith(
                QStringLiteral("お名前が入力されていません。")));
        }
    }
}

// The dialog's close box at the first run: with a name the program goes on, without one
// the dialog stays open; only Cancel ends the program.
TEST_F(NameDialog, FirstRunDialogCloseBoxKeepsTheProgram)
{
    struct Case {
        QString typed;
        bool stillOpen;
    };
    for (const Case &c : { Case { QStringLiteral("Ken"), false }, Case { QString(), true } }) {
        records::SettingsData fresh;
        std::int16_t member = 0;
        NameEntry first(fresh, member, 0, true);
        members::UserNameDialog dialog(first, messages);
        dialog.show();
        // Setting the text of the field passes through the dialog to NameEntry, just as typing
        // does.
        dialog.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(c.typed);
        // close() sends the close event that the window's close box would cause, and the dialog
        // may refuse it.
        dialog.close();
        EXPECT_EQ(dialog.isVisible(), c.stillOpen) << c.typed.toStdString();
        EXPECT_FALSE(dialog.endProgram());
        // The member is entered exactly when the dialog was allowed to close.
        EXPECT_EQ(fresh.UserEntered[0], !c.stillOpen);
    }
}
