// The file dialog and FileToMenu as widgets, on the offscreen platform.
#include "courses/file_to_menu_dialog.h"
#include "courses/practice_file_dialog.h"
#include "platform/fake_platform.h"
#include "platform/file_names.h"
#include "platform/winpath.h"
#include "reading/fake_analyser.h"
#include "reading/mecab_analyser.h"
#include "reading/reading_corrections.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace keyrova;
using namespace keyrova::courses;
using keyrova::testing::TempDir;

namespace {

// Returns once the dialog has shown its listing, running a local event loop so that queued work
// gets delivered. After 5 seconds the timer ends the wait without reporting anything, so a listing
// that does not come shows up in the expectations after the call.
void waitForListing(PracticeFileDialog &dialog)
{
    QEventLoop loop;
    QObject::connect(&dialog, &PracticeFileDialog::listingShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // If no listing is under way there is no signal to wait for, and entering the loop would sit
    // out the full 5 seconds.
    if (dialog.listing())
        loop.exec();
}

// Finds a preview label by its object name, with i counted from 0, so label 0 shows the top line.
// The label has to exist, because the pointer is used unchecked.
QString labelText(const PracticeFileDialog &dialog, int i)
{
    return dialog.findChild<QLabel *>(QStringLiteral("inputstring(%1)").arg(i))->text();
}

class FileDialogTest : public ::testing::Test {
protected:
    // Builds the folder tree that the tests share: top.txt at the top, a text and an HTML page in
    // texts. Tests change setup before they construct a dialog from it.
    FileDialogTest()
    {
        QDir(docs.path()).mkdir(QStringLiteral("texts"));
        docs.write(QStringLiteral("texts/b-fox.txt"), "The quick brown fox\r\njumps\r\n");
        docs.write(QStringLiteral("texts/page.html"), "<p>x</p>\r\n");
        docs.write(QStringLiteral("top.txt"), "top\r\n");
        // The setup takes folders in Windows form, while browseFolder() is compared with the
        // native path, so the tests convert in one direction or the other.
        setup.documentsFolder = platform::toWindowsPath(docs.path());
        setup.homeFolder = QDir::homePath();
        setup.messages = &messages;
        // The path is recorded before the result is returned, so an attempt that fails through
        // editorWorks still counts in editorOpened.
        setup.openTextEditor = [this](const QString &path) {
            editorOpened << path;
            return editorWorks;
        };
    }

    TempDir docs;
    PracticeFileDialogSetup setup;
    platform::FakeMessageBoxes messages;
    QStringList editorOpened;
    bool editorWorks = true;
};

TEST_F(FileDialogTest, ChoosingAFileShowsItsLinesAndOkTakesThemAll)
{
    PracticeFileDialog dialog(setup);
    waitForListing(dialog);
    EXPECT_EQ(dialog.browseFolder(), docs.path()); // the documents folder without a last file
    // Pattern 0 lets text files through. The folder texts is not among the files; it appears in
    // folderEntries() with a slash at its end.
    EXPECT_EQ(dialog.fileEntries(), QStringList { QStringLiteral("top.txt") });
    EXPECT_EQ(dialog.folderEntries().last(), QStringLiteral("texts/"));
    // Opening a folder or changing the pattern starts a new listing, so each such step is followed
    // by a wait before the entries are read.
    dialog.openFolder(docs.file(QStringLiteral("texts")));
    waitForListing(dialog);
    EXPECT_EQ(dialog.fileEntries(), QStringList { QStringLiteral("b-fox.txt") });
    dialog.choosePattern(1); // *.htm;*.html
    waitForListing(dialog);
    EXPECT_EQ(dialog.fileEntries(), QStringList { QStringLiteral("page.html") });
    // Back to the text pattern, since b-fox.txt has to be in the list again before it can be
    // chosen.
    dialog.choosePattern(0);
    waitForListing(dialog);

    dialog.chooseFile(QStringLiteral("b-fox.txt"));
    dialog.clickPreviewLabel(5); // waits for the preview, marks line 6 (empty)
    dialog.clickPreviewLabel(5); // and unmarks everything
    EXPECT_EQ(labelText(dialog, 0), QStringLiteral(" The quick brown fox"));
    EXPECT_EQ(labelText(dialog, 1), QStringLiteral(" jumps"));
    // The two clicks above left nothing marked. Choosing the file anew resets the marking, which
    // is what makes the range below cover everything.
    dialog.chooseFile(QStringLiteral("b-fox.txt")); // chosen again: all marked
    dialog.accept();
    const FileChoice choice = dialog.choice();
    EXPECT_EQ(choice.path, platform::toWindowsPath(docs.file(QStringLiteral("texts/b-fox.txt"))));
    EXPECT_EQ(choice.name, QStringLiteral("b-fox.txt"));
    ASSERT_TRUE(choice.range);
    EXPECT_EQ(choice.range->start, 1);
    // The end is exclusive and counts the preview's 400 line places, not the two lines of the
    // file: 400 + 1 = 401.
    EXPECT_EQ(choice.range->end, 401);
}

// The kanji-reading rule: offered for kana and romaji, greyed with the reason without an
// analyser; the preview shows each word's reading, a corrected reading is kept in the side
// file and shown; OK hands the rule over with the file.
TEST_F(FileDialogTest, TheKanjiReadingRuleWithItsPreviewAndCorrections)
{
    docs.write(QStringLiteral("news.txt"), QStringLiteral("山田は東京へ\r\n").toUtf8());
    // The fake knows two words, with katakana readings. The particles は and へ are not in its table
    // and therefore get no reading in the preview.
    reading::FakeAnalyser analyser({ { QStringLiteral("山田"), QStringLiteral("ヤマダ") },
        { QStringLiteral("東京"), QStringLiteral("トウキョウ") } });
    reading::FakeAnalyserSource analysers(&analyser);
    setup.analysers = &analysers;

    setup.courseSet = platform::CourseSet::Alphabet;
    {
        PracticeFileDialog alphabet(setup);
        EXPECT_FALSE(alphabet.kanjiReadingOffered());
    }
    setup.courseSet = platform::CourseSet::Romaji;
    {
        // A source without an analyser carries the reason, which the dialog must give both through
        // its accessor and in the visible note.
        reading::FakeAnalyserSource none(nullptr, reading::NoMecabLibraryReason);
        setup.analysers = &none;
        PracticeFileDialog greyed(setup);
        EXPECT_TRUE(greyed.kanjiReadingOffered());
        EXPECT_FALSE(greyed.kanjiReadingEnabled());
        EXPECT_EQ(greyed.kanjiReadingReason(), reading::NoMecabLibraryReason);
        EXPECT_EQ(greyed.findChild<QLabel *>(QStringLiteral("KanjiReadingNote"))->text(),
            reading::NoMecabLibraryReason);
        // Puts the working source back before none goes out of scope; otherwise setup would keep a
        // pointer to a destroyed object for the next dialog.
        setup.analysers = &analysers;
    }

    PracticeFileDialog dialog(setup);
    waitForListing(dialog);
    EXPECT_EQ(analysers.requests, 0); // nothing analysed before the rule is used
    dialog.chooseFile(QStringLiteral("news.txt"));
    dialog.setKanjiReading(true);
    // Words stand above their readings in columns. Counting a full-width character as two cells,
    // 山田 takes 4 and やまだ 6, so the column is 6 + 1 = 7 wide and 山田 is followed by three spaces. は
    // has a column of 3, which gives the four spaces after やまだ.
    EXPECT_EQ(labelText(dialog, 0),
        QStringLiteral(" 山田   は 東京       へ\n やまだ    とうきょう    "));
    // The correction is given in katakana but comes back in hiragana, both in the preview and in
    // the side file.
    dialog.correctReading(QStringLiteral("山田"), QStringLiteral("ヤマタ"));
    // Preview lines count from 1. Words without a reading of their own join in as written: やまた, は,
    // とうきょう, へ.
    EXPECT_EQ(
        reading::joinedReading(dialog.previewWords(1)), QStringLiteral("やまたはとうきょうへ"));
    // The side file lies next to the text, with .yomi added to the full file name and a tab
    // between word and reading.
    EXPECT_TRUE(QString::fromUtf8(docs.read(QStringLiteral("news.txt.yomi")))
                    .contains(QStringLiteral("山田\tやまた")));
    dialog.accept();
    EXPECT_TRUE(dialog.choice().kanjiReading);
    EXPECT_EQ(dialog.choice().name, QStringLiteral("news.txt"));
}

// A name that is not UTF-8 (Shift-JIS bytes from an old disk) was listed mangled, its preview
// stayed empty and the course said "not found"; an emoji in a name became "?" in
// filename.dat. Names are now listed readably and opened by their own bytes, and a name the
// settings and filename.dat (code page 932) cannot keep is refused with a message naming it,
// leaving the dialog open for another choice.
TEST_F(FileDialogTest, NamesAreListedAndOpenedAsTheFileSystemHasThemAndUnstorableOnesRefused)
{
    QDir(docs.path()).mkdir(QStringLiteral("old"));
    // The folder part is encoded as usual and the raw bytes are appended after it. Going through a
    // QString name would not be certain to produce exactly these bytes on disk.
    const QByteArray rawName
        = QFile::encodeName(docs.file(QStringLiteral("old"))) + "/\x97\xfb\x8f\x4b.txt";
    // O_EXCL makes the call fail if the file already exists, so the test knows that it created the
    // file itself.
    const int fd = ::open(rawName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // The temporary folder's removal cannot name this file; it goes first.
    const std::shared_ptr<void> removeRaw(nullptr, [&](void *) { ::unlink(rawName.constData()); });
    ASSERT_EQ(::write(fd, "sjis name\r\n", 11), 11);
    ::close(fd);
    docs.write(QStringLiteral("old/smile\U0001F600.txt"), "emoji name\r\n");
    docs.write(QStringLiteral("old/plain.txt"), "plain\r\n");

    PracticeFileDialog dialog(setup);
    waitForListing(dialog);
    dialog.openFolder(docs.file(QStringLiteral("old")));
    waitForListing(dialog);
    // This is the form in which fileEntries() holds the name, and the same string is passed to
    // chooseFile() below. The list view shows a different, readable text for it.
    const QString sjis = platform::decodeFileName(QByteArray("\x97\xfb\x8f\x4b.txt"));
    ASSERT_TRUE(dialog.fileEntries().contains(sjis));
    QStringList shown;
    // Reads the display text from the view's own model, because fileEntries() returns the names
    // used for opening rather than what the user sees.
    const QAbstractItemModel *model
        = dialog.findChild<QListView *>(QStringLiteral("File1"))->model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("練習.txt"))) << shown.join(u'|').toStdString();

    const struct {
        QString name;
        QString firstLine;
    } refusedNames[] = { { sjis, QStringLiteral(" sjis name") },
        { QStringLiteral("smile\U0001F600.txt"), QStringLiteral(" emoji name") } };
    for (const auto &refused : refusedNames) {
        SCOPED_TRACE(refused.firstLine.toStdString());
        // Counting the messages before each attempt proves that a refusal shows exactly one,
        // whatever the earlier round left behind.
        const qsizetype before = messages.requests().size();
        dialog.chooseFile(refused.name);
        dialog.clickPreviewLabel(5); // waits for the preview
        dialog.clickPreviewLabel(5);
        EXPECT_EQ(labelText(dialog, 0), refused.firstLine); // read by its own bytes
        // The second preview click unmarked everything, so the file is chosen again. The refusal
        // is then about the name and not about an empty marking.
        dialog.chooseFile(refused.name);
        dialog.accept();
        // A refused accept() must leave no half-filled choice behind, and the result must not turn
        // to Accepted.
        EXPECT_TRUE(dialog.choice().path.isEmpty());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(messages.requests().size(), before + 1);
        EXPECT_EQ(messages.requests().last().text,
            unstorablePracticeFileMessage(docs.file(QStringLiteral("old/")) + refused.name));
    }
    EXPECT_TRUE(messages.requests().last().text.contains(docs.file(QStringLiteral("old/smile"))));

    // Another file of the same folder is taken as usual.
    const qsizetype before = messages.requests().size();
    // The same dialog goes on after two refusals, which shows that a refused name leaves nothing
    // behind that blocks a storable one.
    dialog.chooseFile(QStringLiteral("plain.txt"));
    dialog.accept();
    EXPECT_EQ(dialog.choice().name, QStringLiteral("plain.txt"));
    EXPECT_EQ(messages.requests().size(), before);
}

TEST_F(FileDialogTest, StartsInTheLastFilesFolderAndAbortsWithoutAFile)
{
    setup.chosenFilePath = platform::toWindowsPath(docs.file(QStringLiteral("texts/b-fox.txt")));
    PracticeFileDialog dialog(setup);
    waitForListing(dialog);
    EXPECT_EQ(dialog.browseFolder(), docs.file(QStringLiteral("texts")));
    dialog.accept(); // no file selected in the list
    EXPECT_TRUE(dialog.choice().path.isEmpty());

    // The last file's folder is gone (a stick pulled): the documents folder instead.
    setup.chosenFilePath = QStringLiteral("\\media\\nobody\\STICK\\a.txt");
    // The changed setup needs a new dialog, since the start folder is settled when the dialog
    // opens.
    PracticeFileDialog second(setup);
    waitForListing(second);
    EXPECT_EQ(second.browseFolder(), docs.path());
    second.reject();
    EXPECT_TRUE(second.choice().path.isEmpty());
}

TEST_F(FileDialogTest, AVolumeThatCannotBeReadReturnsToTheFirstOneSilently)
{
    setup.chosenFilePath = platform::toWindowsPath(docs.file(QStringLiteral("texts/b-fox.txt")));
    // The second root is a folder that was never created, which stands for a volume that has gone
    // away.
    setup.volumes = [this] {
        return QList<Volume> { { QStringLiteral("docs"), docs.path() },
            { QStringLiteral("STICK"), docs.file(QStringLiteral("unplugged")) } };
    };
    PracticeFileDialog dialog(setup);
    waitForListing(dialog);
    dialog.chooseFile(QStringLiteral("b-fox.txt"));
    // One choice leads to two listings: the failed one, then the one of the first volume. Hence
    // the two waits.
    dialog.chooseVolume(1);
    waitForListing(dialog); // the unreadable volume
    waitForListing(dialog); // back on the first
    // The dialog lands in the root of the first volume, not in texts where it started, and both
    // the chosen file and its preview are dropped.
    EXPECT_EQ(dialog.browseFolder(), docs.path());
    EXPECT_TRUE(dialog.chosenFilePath().isEmpty());
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(labelText(dialog, 0), QString());
}

TEST_F(FileDialogTest, WritingOwnTextOpensTheEditorOnANewFile)
{
    PracticeFileDialog dialog(setup);
    waitForListing(dialog);
    // The answer must be queued first, because writeOwnText() asks its question before it returns.
    messages.queueAnswer(platform::Answer::Ok);
    dialog.writeOwnText();
    ASSERT_EQ(editorOpened.size(), 1);
    EXPECT_EQ(
        editorOpened.first(), platform::toWindowsPath(docs.file(QStringLiteral("練習文.txt"))));
    EXPECT_TRUE(messages.requests().first().text.startsWith(EditorStartsText));
    waitForListing(dialog);
    EXPECT_TRUE(dialog.fileEntries().contains(QStringLiteral("練習文.txt")));

    // The name 練習文.txt is taken by now, so the next file would be 練習文2.txt. It must be gone again
    // once the editor has failed to start.
    editorWorks = false; // no editor: the warning, and no stray file
    messages.queueAnswer(platform::Answer::Ok);
    dialog.writeOwnText();
    EXPECT_EQ(messages.requests().last().text, EditorFailedText);
    EXPECT_FALSE(QFile::exists(docs.file(QStringLiteral("練習文2.txt"))));

    messages.queueAnswer(platform::Answer::Cancel); // Cancel opens nothing
    dialog.writeOwnText();
    // Two attempts reached the editor, the successful one and the failed one. The cancelled one
    // added nothing.
    EXPECT_EQ(editorOpened.size(), 2);
}

TEST(FileToMenuDialog, TheButtonsThreeStatesAndTheRemovalWarning)
{
    records::SettingsData data;
    const FileSlot slot { 0, 0, 1, 3 };
    // slotPath() gives access to the stored entry itself, so this assignment changes data. An
    // empty path is what a removed slot is left with.
    slotPath(data, slot) = QStringLiteral("\\d\\b-fox.txt");
    QStringList captions;
    // Stands in for the menu and records each caption change as one string of item name, space and
    // caption; + binds tighter than <<.
    const SlotCaptionSink sink = [&](const FileSlotMenu &menu, int k, const QString &caption) {
        captions << slotItemName(menu, k) + QLatin1Char(' ') + caption;
    };
    platform::FakeMessageBoxes messages;
    {
        // The first model finds a path but no menu entry yet, so the button offers to add. The
        // inner block ends this model and dialog before a second pair starts from the same data.
        FileToMenu model(data, slot, QStringLiteral("b-fox.txt"), sink);
        FileToMenuDialog dialog(model, QStringLiteral("Ken"), messages);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("FileName"))->text(),
            QStringLiteral("\\b-fox.txt"));
        EXPECT_EQ(dialog.setMenuOrCancelButton()->text(), AddToMenuCaption);
        dialog.setMenuOrCancelClick();
        EXPECT_EQ(dialog.setMenuOrCancelButton()->text(), AddedToMenuCaption);
        // The button stays visible with its new caption but is disabled, so the file cannot be
        // added twice from one dialog.
        EXPECT_FALSE(dialog.setMenuOrCancelButton()->isEnabled());
        EXPECT_EQ(captions, QStringList { QStringLiteral("alphfromFile(3) b-fox.txt(&J)") });
        dialog.startClick();
        // Once the file is in the menu, starting the course must keep the stored path.
        EXPECT_EQ(slotPath(data, slot), QStringLiteral("\\d\\b-fox.txt"));
    }
    FileToMenu model(data, slot, QStringLiteral("b-fox.txt"), sink);
    FileToMenuDialog dialog(model, QStringLiteral("Ken"), messages);
    // The entry added above lives on in data, so a fresh model starts in the removable state.
    EXPECT_EQ(dialog.setMenuOrCancelButton()->text(), RemoveFromMenuCaption);
    // Removal asks first: Cancel leaves the slot in use, and the Ok queued later lets the same
    // click go through.
    messages.queueAnswer(platform::Answer::Cancel);
    dialog.setMenuOrCancelClick();
    EXPECT_TRUE(slotUsed(data, slot));
    messages.queueAnswer(platform::Answer::Ok);
    dialog.setMenuOrCancelClick();
    EXPECT_EQ(messages.requests().last().text, ConfirmRemovalText);
    EXPECT_EQ(dialog.setMenuOrCancelButton()->text(), RemovedFromMenuCaption);
    EXPECT_TRUE(model.removed());
    EXPECT_EQ(slotPath(data, slot), QString());
    // A removed slot gets its placeholder caption back and keeps its access key J.
    EXPECT_EQ(captions.last(), QStringLiteral("alphfromFile(3) > (&J)"));
}

} // namespace
