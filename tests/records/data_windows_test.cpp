// The windows of clearing, the version and the backup, driven through their controls.
#include "platform/winpath.h"
#include "records/data_clear.h"
#include "records/data_windows.h"
#include "tests/records/data_folder_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

using namespace keyrova::records;
using namespace keyrova::records::testing;
using keyrova::platform::Answer;
using keyrova::platform::MessageRequest;
using keyrova::testing::TempDir;

namespace {

// Replaces the message box: it notes the text of each question and gives the prepared answers in
// order. When they run out it answers Ok, so a test lists only the answers up to the last one that
// matters.
struct ScriptedAnswers {
    std::deque<Answer> answers;
    QStringList asked;
    AskFunction function()
    {
        // The returned function refers to this object, so the object has to outlive the window
        // that asks and must not be moved meanwhile.
        return [this](const MessageRequest &request) {
            asked.push_back(request.text);
            if (answers.empty())
                return Answer::Ok;
            const Answer answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

DataFolders win95(const TempDir &dir)
{
    return { keyrova::platform::toWindowsPath(dir.file(QStringLiteral("data"))), QString(),
        WindowsFamily::Family95 };
}

TEST(DataClearDialog, CancellingTheQuestionChangesNoFileAndKeepsTheDialogOpen)
{
    TempDir dir;
    writeFullDataFolder(dir, QStringLiteral("data"));
    SettingsData settings;
    ASSERT_TRUE(loadAllData(win95(dir), settings).ok());
    settings.UserNo = 1;
    // Taken after loading, so anything the load itself may write does not count as a change made
    // by the dialog.
    const auto before = snapshot(dir.file(QStringLiteral("data")));
    ScriptedAnswers answers;
    // One answer only: the first click gets Cancel, and the second finds the list empty and gets
    // Ok.
    answers.answers = { Answer::Cancel };
    // The dialog receives finished texts and a callback, and the clearing happens only in that
    // callback. This lets the test tie the answer to the question directly to the changes in the
    // files.
    DataClearDialog dialog(dataClearLabelText(WindowsFamily::Family95, settings.UserName[1]),
        dataClearQuestionText(WindowsFamily::Family95, settings.UserName[1]), answers.function(),
        [&] { EXPECT_TRUE(clearMemberPracticeData(win95(dir), settings).ok()); });
    dialog.show();
    // The label text is built with a carriage return, but the label has to show a line feed in its
    // place.
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
        QStringLiteral(
            "現在使用中の Bob さんの練習データをクリアし、\n練習メニューも初期化します。"));
    // The focus must not start on Command1, the button that leads to the clearing.
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QPushButton *>(QStringLiteral("Command2")));

    dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(answers.asked,
        QStringList {
            QStringLiteral("本当にBob さんの練習データをクリアしてよろしいのでしょうか？") });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.cleared());
    EXPECT_EQ(snapshot(dir.file(QStringLiteral("data"))), before);

    dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click(); // OK this time
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.cleared());
    // The history holds three records of member 1, so a clearing is bound to change this file.
    EXPECT_NE(
        dir.read(QStringLiteral("data/Strok.dat")), before.value(QStringLiteral("Strok.dat")));
    EXPECT_EQ(settings.UserName[1], QStringLiteral("Bob"));
}

TEST(VersionWindow, ShowsTheVersionAndOffersTheTransfer)
{
    VersionWindow window(QStringLiteral("3.2.78"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("VersionLabel"))->text(),
        QStringLiteral("Version  3.2.78"));
    EXPECT_EQ(window.size(), QSize(571, 404));
    window.show();
    // The window only notes the wish for a transfer and closes. Its owner can read the flag
    // afterwards.
    window.findChild<QPushButton *>(QStringLiteral("ReadWriteData"))->click();
    EXPECT_TRUE(window.transferRequested());
    EXPECT_FALSE(window.isVisible());
}

class BackupDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFullDataFolder(dir, QStringLiteral("data"));
        // Creates stick, the target of the backups, and inside it photos, a second folder that a
        // stray click could choose.
        QDir().mkpath(dir.file(QStringLiteral("stick/photos")));
    }
    TempDir dir;
    SettingsData settings;
    ScriptedAnswers answers;
};

TEST_F(BackupDialog, SavingFromTheActionButtonWritesTheBackupAndCloses)
{
    BackupWindow dialog(BackupMode::Save, win95(dir), settings, answers.function());
    EXPECT_EQ(
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->text(), backup_text::SaveButton);
    dialog.show();
    dialog.showFolder(dir.file(QStringLiteral("stick")));
    dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    EXPECT_FALSE(dialog.isVisible());
    // The one message says the save is done and where.
    EXPECT_EQ(answers.asked,
        QStringList { backup_text::saved(dir.file(QStringLiteral("stick/") + BackupFolderName)) });
    // 23 files: five at the top, two in oldData and four in each of the four User folders, 5 + 2 +
    // 16.
    EXPECT_EQ(snapshot(dir.file(QStringLiteral("stick/") + BackupFolderName)).size(), 23);
}

TEST_F(BackupDialog, ClickingAFolderWithABackupOffersItAndARestoreSaysItIsDone)
{
    {
        // The backup to be found is made by a real save. The inner block destroys that window
        // before the restoring one opens.
        BackupWindow save(BackupMode::Save, win95(dir), settings, answers.function());
        save.showFolder(dir.file(QStringLiteral("stick")));
        save.clickAction();
    }
    // Drops the message of the save, so that the later check sees the restore's question alone.
    answers.asked.clear();
    BackupWindow dialog(BackupMode::Restore, win95(dir), settings, answers.function());
    dialog.show();
    dialog.showFolder(dir.path());
    auto *dir1 = dialog.findChild<QListWidget *>(QStringLiteral("Dir1"));
    // Matched by the ending, so text shown before the folder name does not matter. The count is
    // asserted before first() is used on the list.
    const auto stick = dir1->findItems(QStringLiteral("stick"), Qt::MatchEndsWith);
    ASSERT_EQ(stick.size(), 1);
    emit dir1->itemClicked(stick.first());
    EXPECT_EQ(answers.asked, QStringList { backup_text::RestoreFoundQuestion });
    EXPECT_TRUE(dialog.isVisible()); // stays open after a restore
    EXPECT_EQ(
        dialog.findChild<QPushButton *>(QStringLiteral("Cancel"))->text(), backup_text::Restored);
    // The test never loads the settings itself, so the name must have come from a Keyrova.dat read
    // by the window.
    EXPECT_EQ(settings.UserName[1], QStringLiteral("Bob"));
}

TEST_F(BackupDialog, ClosingDuringTheCopyStopsItAtTheNextStep)
{
    BackupWindow dialog(BackupMode::Save, win95(dir), settings, answers.function());
    dialog.show();
    dialog.showFolder(dir.file(QStringLiteral("stick")));
    // The learner closes the window while the third file is copied.
    auto *label2 = dialog.findChild<QLabel *>(QStringLiteral("Label2"));
    // With an interval of 0 the timer fires whenever events are processed. It can act during the
    // copy only because the window lets events through between its steps, and Label2 shows which
    // file is in hand.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (label2->text().startsWith(QLatin1String("Max.dat")))
            dialog.close();
    });
    poll.start(0);
    dialog.clickAction();
    const auto saved = snapshot(dir.file(QStringLiteral("stick/") + BackupFolderName));
    // Files copied before the close may remain, so the test asks only for fewer than the full 23
    // and for a file of the last User folder to be absent.
    EXPECT_LT(saved.size(), 23);
    EXPECT_FALSE(saved.contains(QStringLiteral("User_3/Strok.dat")));
}

TEST_F(BackupDialog, ClicksInTheListsDuringTheCopyLeaveTheTargetAlone)
{
    BackupWindow dialog(BackupMode::Save, win95(dir), settings, answers.function());
    dialog.show();
    dialog.showFolder(dir.file(QStringLiteral("stick")));
    auto *label2 = dialog.findChild<QLabel *>(QStringLiteral("Label2"));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The click comes while Max.dat is being copied. Had it changed the target, later files
        // would land under photos and the count under stick would fall short of 23.
        if (label2->text().startsWith(QLatin1String("Max.dat")))
            dialog.clickFolder(dir.file(QStringLiteral("stick/photos")));
    });
    poll.start(0);
    dialog.clickAction();
    EXPECT_EQ(snapshot(dir.file(QStringLiteral("stick/") + BackupFolderName)).size(), 23);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("stick/photos/") + BackupFolderName)));
}

TEST_F(BackupDialog, ADriveThatIsNotReadyAsksAndFallsBack)
{
    BackupWindow dialog(BackupMode::Save, win95(dir), settings, answers.function());
    auto *drive1 = dialog.findChild<QComboBox *>(QStringLiteral("Drive1"));
    drive1->addItem(QStringLiteral("gone"), dir.file(QStringLiteral("no-such-stick")));
    // Set before the index changes, because the signal runs the window's handler at once. Retry
    // looks at the missing folder again and leads to a second question, and Cancel then returns to
    // the first drive.
    answers.answers = { Answer::Retry, Answer::Cancel };
    drive1->setCurrentIndex(drive1->count() - 1);
    EXPECT_EQ(
        answers.asked, (QStringList { backup_text::DriveNotReady, backup_text::DriveNotReady }));
    EXPECT_EQ(drive1->currentIndex(), 0);
}

} // namespace
