/*
 * Works the spelling dialog as a learner would, over a real table, real settings and a temporary
 * folder, with recorded message boxes and a counter in place of the help. A test opens the dialog,
 * selects a kana, chooses a spelling for it and leaves by finishing, by cancelling all or by the
 * close box. A choice reaches the shared table at once, while the file is written on finishing.
 * Cancelling all brings back the spellings from the opening. List indexes count from 0, table rows
 * and their choices from 1.
 */
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "romaji/question_store.h"
#include "romaji/spelling_dialog.h"
#include "romaji/text_conversion.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace keyrova::romaji;
using keyrova::platform::Buttons;
using keyrova::platform::FakeMessageBoxes;
using keyrova::testing::TempDir;
using Outcome = RomajiSpellingDialog::Outcome;

namespace {

// The paths with User_1 in this file spell the number out, so they must change along with it.
constexpr int Member = 1;
constexpr int ShiIndex = 11; // し, row 12
// The table has っ twice. This is the one with a spelling of its own; the doubling one, row 211, is
// not in the list.
constexpr int OwnTsuIndex = 97; // っ, row 98

// The standard file with some of its lines replaced, e.g. { "12,\"shi\"" }.
QByteArray standardWith(const QStringList &replacedLines)
{
    QByteArray bytes = standardRomajiSetBytes();
    for (const QString &line : replacedLines) {
        const QByteArray number = line.section(QLatin1Char(','), 0, 0).toLatin1();
        const qsizetype start = number == "1" ? 0 : bytes.indexOf("\r\n" + number + ",") + 2;
        const qsizetype end = bytes.indexOf("\r\n", start);
        // The old line's own line end is outside the replaced range, so the new text is given
        // without one.
        bytes.replace(start, end - start, line.toLatin1());
    }
    return bytes;
}

class SpellingDialog : public ::testing::Test {
protected:
    // A save creates only the member's folder, so AppData has to be there. The flag is set to
    // match the #TRUE# of the standard file that the written files are compared with.
    SpellingDialog()
    {
        QDir(dir.path()).mkpath(QStringLiteral("AppData"));
        settings.setTsuDoubleConsonant(Member, true);
    }

    RomajiSettingsLocation windows95() const
    {
        return { keyrova::platform::toWindowsPath(dir.path()) + QStringLiteral("\\AppData"),
            QString(), keyrova::platform::WindowsFamily::Family95 };
    }
    QString memberFile() const { return dir.file(QStringLiteral("AppData/User_1/Romajiset.dat")); }

    std::unique_ptr<RomajiSpellingDialog> open(const RomajiSettingsLocation &location)
    {
        // The help callback captures the fixture, so a dialog must not outlive its test; each test
        // holds it in a local pointer.
        auto dialog = std::make_unique<RomajiSpellingDialog>(
            settings, location, Member, QStringLiteral("Ken"), messages, [this] { ++helpCount; });
        // A window that was never shown also answers true to isHidden, so without this the checks
        // that the dialog has closed would prove nothing.
        dialog->show();
        return dialog;
    }
    std::unique_ptr<RomajiSpellingDialog> open() { return open(windows95()); }

    // Finds a control by object name and type and gives null when either does not match. The tests
    // rely on those names, so renaming a control in the dialog breaks them.
    template <typename T> static T *control(RomajiSpellingDialog &dialog, const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }
    static QStringList list2Items(RomajiSpellingDialog &dialog)
    {
        QStringList items;
        auto *list2 = control<QListWidget>(dialog, "List2");
        for (int i = 0; i < list2->count(); ++i)
            items << list2->item(i)->text();
        return items;
    }

    TempDir dir;
    RomajiTable table;
    // Refers to the table above, so a choice made in the dialog can be read straight from table,
    // and table must be declared first.
    RomajiSettings settings { table };
    FakeMessageBoxes messages;
    int helpCount = 0;
};

} // namespace

TEST_F(SpellingDialog, OpensWithTheKanaInRowOrderAndTheMemberName)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ローマ字／かな対応表変更"));
    EXPECT_EQ(control<QLabel>(*dialog, "Label1")->text(), QStringLiteral("Ken"));
    auto *list1 = control<QListWidget>(*dialog, "List1");
    // Rows 1 to 210; the fixed marks in rows 211 to 213 offer no choice and are left out.
    ASSERT_EQ(list1->count(), 210);
    EXPECT_EQ(list1->item(0)->text(), QStringLiteral("あ"));
    EXPECT_EQ(list1->item(ShiIndex)->text(), QStringLiteral("し"));
    EXPECT_EQ(list1->item(45)->text(), QStringLiteral("ん"));
    EXPECT_EQ(list1->item(OwnTsuIndex)->text(), QStringLiteral("っ"));
    EXPECT_EQ(list1->item(209)->text(), QStringLiteral("りょ"));
    EXPECT_TRUE(control<QListWidget>(*dialog, "List2")->count() == 0);
    // isHidden asks whether the widget itself was hidden, whatever the state of its window, so it
    // works for controls of any type here.
    for (const char *name : { "Option1_0", "Option1_1", "Label3", "Label4" })
        EXPECT_TRUE(dialog->findChild<QWidget *>(QString::fromLatin1(name))->isHidden()) << name;
    // The caption is already filled in while the label is still hidden.
    EXPECT_EQ(control<QLabel>(*dialog, "Label4")->text(), QStringLiteral("常に ltu で入力する"));
}

// Nothing is chosen before the learner chooses: the focus entering the kana list selects no
// kana and lists no spelling; the first arrow key chooses あ, as a click on it would.
TEST_F(SpellingDialog, NoKanaIsSelectedUntilTheLearnerChooses)
{
    auto dialog = open();
    // A widget has the keyboard focus only in an active window, so the window is activated and the
    // events are handled before focus is set.
    dialog->activateWindow();
    QApplication::processEvents();
    auto *list1 = control<QListWidget>(*dialog, "List1");
    // Focus arriving by Tab is the telling case: an item view without a current item may then make
    // its first one current by itself.
    list1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list1->hasFocus());
    EXPECT_EQ(list1->currentRow(), -1);
    EXPECT_TRUE(list1->selectedItems().isEmpty());
    // The editor speaks in table rows, so 0 means none, where the list widget says -1.
    EXPECT_EQ(dialog->editor().selectedRow(), 0);
    EXPECT_TRUE(list2Items(*dialog).isEmpty());

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack.
    QCoreApplication::sendEvent(list1, &down);
    EXPECT_EQ(dialog->editor().selectedRow(), 1);
    EXPECT_EQ(list2Items(*dialog), QStringList { QStringLiteral("a") });
}

TEST_F(SpellingDialog, ChoosingShiAndFinishingWritesTheMemberFile)
{
    auto dialog = open();
    dialog->selectKana(ShiIndex);
    EXPECT_EQ(list2Items(*dialog), (QStringList { "si", "ci", "shi" }));
    EXPECT_EQ(control<QListWidget>(*dialog, "List2")->currentRow(), 0);
    // Index 2 in List2 is the table's choice 3, "shi".
    dialog->chooseSpelling(2);
    EXPECT_EQ(table.shownSpelling(12), QStringLiteral("shi"));
    // Each item of the kana list carries its current spelling as user data, which has to follow
    // every choice.
    EXPECT_EQ(control<QListWidget>(*dialog, "List1")->item(ShiIndex)->data(Qt::UserRole),
        QStringLiteral("shi"));

    dialog->finishClicked();
    EXPECT_EQ(dialog->outcome(), Outcome::Saved);
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_TRUE(messages.requests().isEmpty());
    const QByteArray written = dir.read(QStringLiteral("AppData/User_1/Romajiset.dat"));
    EXPECT_TRUE(written.contains("\r\n11,\"sa\"\r\n12,\"shi\"\r\n13,\"su\"\r\n"));
    EXPECT_EQ(written, standardWith({ QStringLiteral("12,\"shi\"") }));

    // Read back into a fresh table, the romaji lines now require "shi" for し.
    RomajiTable fresh;
    // A separate table still shows "si", so the "shi" in the line below can only have come from
    // the file.
    RomajiSettings freshSettings { fresh };
    freshSettings.loadRomajiSettings(windows95(), Member);
    auto store = std::make_unique<QuestionStore>();
    store->setKanaNo(1, 1, 12); // し
    store->setKanaNo(1, 2, 46); // ん
    // The count is one more than the number of kana: two kana, count 3.
    store->setKanaCount(1, 3);
    buildRomajiLines(fresh, true, *store, 1);
    EXPECT_EQ(store->line(1), QStringLiteral("shinn"));
}

TEST_F(SpellingDialog, EveryMemberOfAWindowsUserSharesOneFileOnTheNtFamily)
{
    // Only the NT folder is given, and it is the temporary folder itself, so the file lands there
    // with no User_1 in between.
    const RomajiSettingsLocation nt { QString(), keyrova::platform::toWindowsPath(dir.path()),
        keyrova::platform::WindowsFamily::Nt };
    auto dialog = open(nt);
    dialog->selectKana(ShiIndex);
    dialog->chooseSpelling(1);
    dialog->finishClicked();
    EXPECT_EQ(dir.read(QStringLiteral("Romajiset.dat")), standardWith({ "12,\"ci\"" }));
    EXPECT_FALSE(QFile::exists(memberFile()));
}

TEST_F(SpellingDialog, ResetThenAllCancelBringsBackTheSpellingsFromTheOpening)
{
    // Both spellings are changed before the dialog opens, so bringing back the opening state looks
    // different from going back to the standard: "shi" against "si", "n" against "nn".
    table.setShownSpelling(12, QStringLiteral("shi"));
    table.setShownSpelling(46, QStringLiteral("n"));
    auto dialog = open();
    dialog->selectKana(16); // ち
    dialog->chooseSpelling(1);
    EXPECT_EQ(table.shownSpelling(17), QStringLiteral("chi"));

    dialog->resetClicked();
    // Every listed row must be back on its first choice, including those never selected in the
    // dialog.
    for (int row = 1; row <= 210; ++row)
        EXPECT_EQ(table.shownSpelling(row), table.romajiChoice(row, 1)) << row;
    EXPECT_EQ(table.shownSpelling(211), QStringLiteral("*"));
    EXPECT_EQ(control<QListWidget>(*dialog, "List2")->currentRow(), 0); // ち's list refreshed
    EXPECT_EQ(control<QListWidget>(*dialog, "List1")->item(ShiIndex)->data(Qt::UserRole),
        QStringLiteral("si"));
    EXPECT_FALSE(QFile::exists(memberFile())) << "reset writes nothing";

    dialog->cancelAllClicked();
    EXPECT_EQ(dialog->outcome(), Outcome::CancelledAll);
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(table.shownSpelling(12), QStringLiteral("shi"));
    EXPECT_EQ(table.shownSpelling(46), QStringLiteral("n"));
    // ち was still "ti" when the dialog opened, so the "chi" chosen inside it must not return with
    // the others.
    EXPECT_EQ(table.shownSpelling(17), QStringLiteral("ti"));
    EXPECT_FALSE(QFile::exists(memberFile()));
}

TEST_F(SpellingDialog, CancelAndCloseWriteNothing)
{
    {
        // The block destroys this dialog before the second one opens. Both use the same table, so
        // the second starts from the "si" restored here.
        auto dialog = open();
        dialog->selectKana(ShiIndex);
        dialog->chooseSpelling(2);
        dialog->cancelAllClicked();
        EXPECT_EQ(table.shownSpelling(12), QStringLiteral("si"));
    }
    {
        // The close box keeps the change in memory, unsaved.
        auto dialog = open();
        dialog->selectKana(ShiIndex);
        dialog->chooseSpelling(2);
        dialog->close();
        EXPECT_EQ(dialog->outcome(), Outcome::ClosedUnsaved);
        EXPECT_EQ(table.shownSpelling(12), QStringLiteral("shi"));
    }
    EXPECT_FALSE(QFile::exists(memberFile()));
    // Not even the member's folder may appear, since creating it is part of saving.
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("AppData"))).exists(QStringLiteral("User_1")));
}

TEST_F(SpellingDialog, TsuOptionsOnlyForTsuAndTheirCaptions)
{
    auto dialog = open();
    auto *doubling = control<QRadioButton>(*dialog, "Option1_0");
    auto *ownSpelling = control<QRadioButton>(*dialog, "Option1_1");
    auto *label3 = control<QLabel>(*dialog, "Label3");
    auto *label4 = control<QLabel>(*dialog, "Label4");

    dialog->selectKana(OwnTsuIndex);
    EXPECT_FALSE(doubling->isHidden());
    EXPECT_FALSE(label4->isHidden());
    // The fixture switched doubling on for this member, so that option comes up checked.
    EXPECT_TRUE(doubling->isChecked());
    EXPECT_EQ(list2Items(*dialog), (QStringList { "ltu", "xtu" }));
    EXPECT_EQ(label3->text(), QStringLiteral("「っ」は、子音を重ねる。"));

    dialog->chooseSpelling(1);
    // Captions are compared exactly, and the two calls differ: after chooseSpelling there is a
    // space before で, after chooseTsuDoubling there is none.
    EXPECT_EQ(label4->text(), QStringLiteral("常に xtu で入力する"));
    dialog->chooseTsuDoubling(false);
    EXPECT_TRUE(ownSpelling->isChecked());
    EXPECT_FALSE(settings.tsuDoubleConsonant(Member));
    EXPECT_EQ(label4->text(), QStringLiteral("常に xtuで入力する"));
    // The caption of the option in force is black and the other is not, so colour tells the
    // learner which one applies.
    EXPECT_EQ(label4->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_NE(label3->palette().color(QPalette::WindowText), QColor(Qt::black));

    dialog->selectKana(ShiIndex);
    EXPECT_TRUE(doubling->isHidden());
    EXPECT_TRUE(label4->isHidden());

    // し is selected by now, yet the file must hold both changes made to っ: what is saved does not
    // depend on the selection.
    dialog->finishClicked();
    const QByteArray written = dir.read(QStringLiteral("AppData/User_1/Romajiset.dat"));
    EXPECT_EQ(written, standardWith({ "98,\"xtu\"", "213,#FALSE#" }));

    // Every っ of a romaji text is now typed "xtu", also before a consonant.
    auto store = std::make_unique<QuestionStore>();
    // き, the doubling っ and て. With doubling off, row 211 is spelled like row 98, so the line is
    // ki, xtu, te; with it on, the next consonant would be doubled instead.
    const int kitte[] = { 7, 211, 19 };
    for (int j = 0; j < 3; ++j)
        store->setKanaNo(1, j + 1, std::int16_t(kitte[j]));
    store->setKanaCount(1, 4);
    buildRomajiLines(table, settings.tsuDoubleConsonant(Member), *store, 1);
    EXPECT_EQ(store->line(1), QStringLiteral("kixtute"));
}

TEST_F(SpellingDialog, TsuSettingSurvivesAllCancelAndOpensAsStored)
{
    settings.setTsuDoubleConsonant(Member, false);
    {
        auto dialog = open();
        // The option reflects the stored flag from the opening, even while it is hidden because no
        // っ is selected.
        EXPECT_TRUE(control<QRadioButton>(*dialog, "Option1_1")->isChecked());
        dialog->selectKana(OwnTsuIndex);
        dialog->chooseTsuDoubling(true);
        dialog->cancelAllClicked();
    }
    // Cancelling all undoes spellings only; the flag goes straight into the settings and stays.
    EXPECT_TRUE(settings.tsuDoubleConsonant(Member));
    EXPECT_FALSE(settings.tsuDoubleConsonant(0)) << "only the member's flag changes";
}

TEST_F(SpellingDialog, TsuCaptionNamesTheSpellingOfTsuWhicheverKanaWasChosenLast)
{
    auto dialog = open();
    dialog->selectKana(ShiIndex);
    dialog->chooseSpelling(2);
    dialog->selectKana(OwnTsuIndex);
    // し was the last kana to get a new spelling, but the caption must be taken from row 98 and not
    // from that choice.
    EXPECT_EQ(control<QLabel>(*dialog, "Label4")->text(), QStringLiteral("常に ltu で入力する"));
    dialog->selectKana(OwnTsuIndex);
    dialog->chooseSpelling(1);
    // っ is selected and set to "xtu" here, so the caption has to be rewritten by the reset itself.
    dialog->resetClicked();
    EXPECT_EQ(control<QLabel>(*dialog, "Label4")->text(), QStringLiteral("常に ltu で入力する"));
}

TEST_F(SpellingDialog, SaveFailureShowsTheMessageAndAsksToEnd)
{
    // Two missing folder levels: only one is created, so the write fails.
    const RomajiSettingsLocation missing { keyrova::platform::toWindowsPath(dir.path())
            + QStringLiteral("\\NoSuchFolder"),
        QString(), keyrova::platform::WindowsFamily::Family95 };
    auto dialog = open(missing);
    dialog->selectKana(ShiIndex);
    dialog->chooseSpelling(2);
    dialog->finishClicked();

    ASSERT_EQ(messages.requests().size(), 1);
    const auto &request = messages.requests().first();
    // Only the beginning is compared, up to the missing folder; the rest of the path and the
    // reason in words follow it.
    EXPECT_TRUE(request.text.startsWith(
        QStringLiteral("予期しないエラーが発生しました。\rError= 76 パスが見つかりません。\r")
        + dir.file(QStringLiteral("NoSuchFolder/"))))
        << request.text.toStdString();
    EXPECT_EQ(request.buttons, Buttons::Ok);
    EXPECT_TRUE(request.title.isEmpty());
    // A failed save still closes the dialog, so the caller has to look at the outcome to tell it
    // from a finished one.
    EXPECT_EQ(dialog->outcome(), Outcome::SaveFailed);
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(table.shownSpelling(12), QStringLiteral("shi")) << "the choice stays in memory";
}

TEST_F(SpellingDialog, HelpMenuCallsTheHelp)
{
    auto dialog = open();
    auto *help = dialog->findChild<QAction *>(QStringLiteral("help"));
    // Stops the test here if the action is missing, as the next lines use the pointer.
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    // Fires the action directly, without opening the menu on screen.
    help->trigger();
    EXPECT_EQ(helpCount, 1);
}

TEST(SpellingMenuReturn, RomajiIntroductoryMenuOrTheLastCourse)
{
    // With true the answer is a fixed path and the last course's path is ignored; with false that
    // path comes back unchanged, even when it is empty.
    EXPECT_EQ(RomajiSpellingEditor::menuReturnPath(true, QStringLiteral("%P{right}")),
        QStringLiteral("%R{down}{enter}"));
    EXPECT_EQ(RomajiSpellingEditor::menuReturnPath(false, QStringLiteral("%P{right}")),
        QStringLiteral("%P{right}"));
    EXPECT_EQ(RomajiSpellingEditor::menuReturnPath(false, QString()), QString());
}
