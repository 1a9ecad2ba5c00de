// Courses from file slots: the file dialog's answer, FileToMenu, the record identity, and
// what a vanished file or a removal does to the slot and the menu.
#include "courses/file_courses.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "reading/fake_analyser.h"
#include "reading/kanji_text_conversion.h"
#include "tests/lesson/lesson_fixture.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace keyrova;
using namespace keyrova::courses;
using keyrova::testing::TempDir;

namespace {

// Runs file-slot courses through the real engine, text readers and slot logic, with the window,
// clock, message boxes and kanji analyser faked. A click enters through start(), which hands the
// slot's menu to the starter; the starter asks the host for a file if the slot is empty, has it
// read and starts the engine. When the engine wants FileToMenu shown, this view passes the call
// back to the starter, which lets the host's script click in the dialog. Tests then look at the
// host's recorded calls and captions, the settings data and the files in a temporary folder.
class ForwardingView : public lesson::testing::FakeLessonView {
public:
    std::function<void()> onFileToMenu;
    void showFileToMenu() override
    {
        ++fileToMenuShown;
        if (onFileToMenu)
            onFileToMenu();
    }
};

// The window's side: the file dialog answers with a file and the marking of its preview,
// FileToMenu is clicked as a test scripts it, the readers are the real ones.
class FakeHost : public FileCourseHost {
public:
    QString chooseNative; // the file the learner picks ("" = Cancel)
    std::function<void(PreviewMarking &)> mark; // clicks and scrolls in the preview
    std::function<void(FileToMenu &)> fileToMenu; // clicks in FileToMenu
    platform::FakeMessageBoxes messages;
    QMap<QString, QString> captions;
    QStringList calls;
    int dialogsOpened = 0;
    bool kanjiReading = false; // the dialog's kanji-reading rule is ticked

    FileChoice chooseFile(const FileSlot &, QString &chosenFilePath) override
    {
        ++dialogsOpened;
        FileChoice choice;
        // Cancel hands back a default choice and leaves chosenFilePath as it was.
        if (chooseNative.isEmpty())
            return choice;
        PreviewMarking marking;
        marking.load(loadPreview(chooseNative));
        // The scripted clicks need a loaded preview, and the range must be taken after them, or
        // the marking would have no effect on the choice.
        if (mark)
            mark(marking);
        chosenFilePath = platform::toWindowsPath(chooseNative);
        choice.path = chosenFilePath;
        choice.name = platform::windowsFileName(choice.path);
        choice.range = marking.markedRange();
        choice.kanjiReading = kanjiReading;
        return choice;
    }
    romaji::ConversionResult readKanjiText(platform::CourseSet courseSet,
        reading::AnalyserSource &analysers, const romaji::TextSource &source,
        romaji::QuestionStore &store) override
    {
        // The range goes into the recorded call, so a test can tell a whole file from marked
        // lines, and the different first word tells this reader from readText.
        calls << QStringLiteral("kanji read %1-%2")
                     .arg(source.questionStartLine)
                     .arg(source.questionEndLine);
        return reading::kanjiFileToQuestion(
            source, { courseSet, nullptr, true }, analysers, store, messages);
    }
    romaji::ConversionResult readText(
        TextReader reader, const romaji::TextSource &source, romaji::QuestionStore &store) override
    {
        calls << QStringLiteral("read %1-%2")
                     .arg(source.questionStartLine)
                     .arg(source.questionEndLine);
        // Kana alone has its own case; any other reader value is read by the alphabet rule.
        switch (reader) {
        case TextReader::Kana:
            return romaji::kanaFileToQuestion(source, store, messages);
        default:
            return romaji::alphabetFileToQuestion(source, store, messages);
        }
    }
    void runFileToMenu(FileToMenu &dialog) override
    {
        // The caption is recorded before the script clicks, so it shows what the dialog offered
        // when it opened.
        calls << QStringLiteral("FileToMenu ") + dialog.buttonCaption();
        if (fileToMenu)
            fileToMenu(dialog);
    }
    void resetForCourseMenu() override { calls << QStringLiteral("ClsForMenu"); }
    void sendMenuKeys(const QString &keys) override { calls << QStringLiteral("keys ") + keys; }
    void setSlotCaption(const FileSlotMenu &menu, int k, const QString &caption) override
    {
        // A later caption for the same item replaces the earlier one, so tests see the last one
        // set.
        captions[slotItemName(menu, k)] = caption;
    }
    void showFileError(const records::FileStatus &status) override
    {
        calls << QStringLiteral("error ") + status.userText();
    }
    void fileNameListChanged() override { calls << QStringLiteral("list changed"); }
};

// The menu click comes first because the space bar starts the course and ends the choice. With an
// empty confirmation the click is expected to give FocusStart for a new file and also for a slot
// that is already filled, as when slot 3 is started a second time.
void addToMenuAndStart(FileToMenu &dialog)
{
    EXPECT_EQ(dialog.setMenuOrCancelClick({}), FileToMenu::After::FocusStart);
    dialog.spaceBarToStartClick();
}

class FileCourseTest : public ::testing::Test {
protected:
    FileCourseTest()
        : engine(makeContext(), view, &hooks)
        , starter({ &data, &keys, platform::toWindowsPath(dataDir.path()),
                      QStringLiteral("\\nowhere"), analysers },
              engine, host)
    {
        keys.fillAlphabetKeyTable(platform::CourseSet::Alphabet);
        // This is the phase the tests run in unless they change it; the position-slot test sets
        // "S" instead.
        data.TrainingPattern[0] = QStringLiteral("F");
        data.FingerSpeed[0] = 60;
        engine.selectCourseSet(platform::CourseSet::Alphabet);
        // The handler is set here because the starter is built over the engine, which already
        // holds the view; neither could be given the other at construction.
        view.onFileToMenu = [this] { starter.showFileToMenu(); };
        // The file and FileNameList start with the same single entry, so the next file registered
        // is the second one. The file begins with an empty line and puts each name on its own
        // line, while the list joins the names without separators.
        dataDir.write(QStringLiteral("filename.dat"), "\r\n\\asp1.dat\r\n");
        data.FileNameList = QStringLiteral("\\asp1.dat");
        docs.write(QStringLiteral("b-fox.txt"),
            "The quick brown fox\r\njumps over\r\nthe lazy dog\r\nline 4\r\n");
        host.chooseNative = docs.file(QStringLiteral("b-fox.txt"));
    }

    lesson::LessonContext makeContext()
    {
        lesson::LessonContext context;
        context.keys = &keys;
        context.romajiTable = &romajiTable;
        context.settings = &data;
        context.clock = &clock;
        return context;
    }

    void start(int set, int menu, int k)
    {
        // The set and menu must name an existing file-slot menu, since the result is dereferenced
        // at once; k counts from 0.
        starter.start(*findFileSlotMenu(platform::courseSetFromStored(set), menu), k);
    }

    // Members are constructed in this order: the tables, settings and clock before the engine
    // whose context points at them, and the engine, host and analysers before the starter that
    // uses them.
    TempDir dataDir;
    TempDir docs;
    keyboard::KeyboardModel keys;
    romaji::RomajiTable romajiTable;
    records::SettingsData data;
    platform::FakeClock clock;
    ForwardingView view;
    lesson::testing::RecordingHooks hooks;
    lesson::LessonEngine engine;
    FakeHost host;
    reading::FakeAnalyser analyser { { { QStringLiteral("東京"), QStringLiteral("トウキョウ") } } };
    std::shared_ptr<reading::FakeAnalyserSource> analysers
        = std::make_shared<reading::FakeAnalyserSource>(&analyser);
    FileCourseStarter starter;
};

TEST_F(FileCourseTest, AFileAddedToAlphabetSpeedUpSlot3)
{
    host.fileToMenu = addToMenuAndStart;
    start(0, 1, 3);
    EXPECT_EQ(
        host.captions.value(QStringLiteral("alphfromFile(3)")), QStringLiteral("b-fox.txt(&J)"));
    EXPECT_EQ(engine.course().courseNo, 34);
    // The identity is made from the file name, with the dot turned into "[": b-fox.txt gives
    // b-fox[txt between the prefix and .dat.
    EXPECT_EQ(engine.course().dataFile, QStringLiteral("\\amf(b-fox[txt.dat"));
    EXPECT_EQ(engine.course().recordCourseId, 1002);
    // Titles count from 1, so slot 3 is number 4.
    EXPECT_EQ(engine.course().title, QStringLiteral("File No = 4"));
    EXPECT_EQ(
        dataDir.read(QStringLiteral("filename.dat")), "\r\n\\asp1.dat\r\n\\amf(b-fox[txt.dat\r\n");
    EXPECT_EQ(engine.question().line(1), QStringLiteral("The quick brown fox"));
    EXPECT_EQ(engine.question().line(4), QStringLiteral("line 4"));
    EXPECT_TRUE(engine.position().CourseArmed);
    // The last three numbers are the set, menu and slot that were passed to start().
    const FileSlot slot { 0, 0, 1, 3 };
    EXPECT_TRUE(slotUsed(data, slot));
    EXPECT_EQ(slotPath(data, slot), platform::toWindowsPath(host.chooseNative));
    EXPECT_EQ(slotStart(data, slot), 1);
    EXPECT_EQ(slotEnd(data, slot), 401);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("list changed")));

    // The next click starts at once with the stored range and the same identity; the same
    // file in a one-minute slot shares the key and the identity.
    host.calls.clear();
    start(0, 1, 3);
    EXPECT_EQ(host.dialogsOpened, 1);
    EXPECT_EQ(host.calls.first(), QStringLiteral("read 1-401"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("FileToMenu ") + RemoveFromMenuCaption));
    EXPECT_EQ(engine.course().recordCourseId, 1002);
    // This slot is still empty, so the dialog opens and picks the same file again. The identity
    // follows the file, not the slot, which is why key and id stay the same.
    start(0, 2, 0);
    EXPECT_EQ(engine.course().courseNo, 11);
    EXPECT_EQ(engine.course().dataFile, QStringLiteral("\\amf(b-fox[txt.dat"));
    EXPECT_EQ(engine.course().recordCourseId, 1002);
    EXPECT_TRUE(engine.run().TimedTrial);
    EXPECT_FLOAT_EQ(engine.course().trialSeconds, 59.5f);
    // The three line ends belong to the empty first line, \asp1.dat and b-fox; registering the
    // file a second time would make four.
    EXPECT_EQ(dataDir.read(QStringLiteral("filename.dat")).count('\n'), 3);
}

TEST_F(FileCourseTest, LinesMarkedInThePreviewAreTheRange)
{
    host.mark = [](PreviewMarking &marking) { marking.labelClick(2); }; // line 3
    start(0, 1, 0);
    EXPECT_EQ(slotStart(data, { 0, 0, 1, 0 }), 3);
    EXPECT_EQ(slotEnd(data, { 0, 0, 1, 0 }), 4);
    EXPECT_EQ(engine.question().line(1), QStringLiteral("the lazy dog"));
    EXPECT_EQ(engine.question().line(2), QString());
}

TEST_F(FileCourseTest, UsedWithoutAddingLeavesTheSlotEmpty)
{
    // Pressing the space bar without the menu click starts the course but never adds the file.
    host.fileToMenu = [](FileToMenu &dialog) { dialog.spaceBarToStartClick(); };
    start(0, 1, 5);
    EXPECT_TRUE(engine.position().CourseArmed); // the course runs
    EXPECT_EQ(slotPath(data, { 0, 0, 1, 5 }), QString());
    EXPECT_FALSE(host.captions.contains(QStringLiteral("alphfromFile(5)")));
    start(0, 1, 5);
    EXPECT_EQ(host.dialogsOpened, 2); // the next click asks for a file again
}

TEST_F(FileCourseTest, RemovalReturnsToTheMenuAtTheEmptySlot)
{
    host.fileToMenu = addToMenuAndStart;
    start(0, 1, 3);
    host.calls.clear();
    // The answer has to be queued before the start, because the removal click asks for it while
    // the dialog runs.
    host.messages.queueAnswer(platform::Answer::Ok);
    host.fileToMenu = [this](FileToMenu &dialog) {
        EXPECT_EQ(dialog.setMenuOrCancelClick([this] {
            return host.messages.show({ ConfirmRemovalText, {}, platform::Buttons::OkCancel,
                       platform::Icon::Exclamation })
                == platform::Answer::Ok;
        }),
            FileToMenu::After::Hide);
    };
    start(0, 1, 3);
    EXPECT_EQ(host.captions.value(QStringLiteral("alphfromFile(3)")), EmptySlotCaption);
    EXPECT_EQ(slotPath(data, { 0, 0, 1, 3 }), QString());
    EXPECT_FALSE(slotUsed(data, { 0, 0, 1, 3 }));
    ASSERT_GE(host.calls.size(), 2);
    // The reset must come directly before the keys, so that they reach a menu that is ready for
    // them.
    EXPECT_EQ(host.calls.at(host.calls.size() - 2), QStringLiteral("ClsForMenu"));
    EXPECT_EQ(host.calls.last(),
        QStringLiteral("keys ")
            + slotReturnKeys(*findFileSlotMenu(platform::CourseSet::Alphabet, 1), 3));
    // Removal empties the slot only; the file's identity stays registered.
    EXPECT_TRUE(dataDir.read(QStringLiteral("filename.dat")).contains("\\amf(b-fox[txt.dat"));

    // Cancel in the warning box keeps the file in the menu.
    host.fileToMenu = addToMenuAndStart;
    // The slot was emptied above, so it is filled again to have something that Cancel can keep.
    start(0, 1, 3);
    host.messages.queueAnswer(platform::Answer::Cancel);
    host.fileToMenu = [this](FileToMenu &dialog) {
        EXPECT_EQ(dialog.setMenuOrCancelClick([this] {
            return host.messages.show({ ConfirmRemovalText, {}, platform::Buttons::OkCancel,
                       platform::Icon::Exclamation })
                == platform::Answer::Ok;
        }),
            FileToMenu::After::FocusStart);
    };
    start(0, 1, 3);
    EXPECT_TRUE(slotUsed(data, { 0, 0, 1, 3 }));
}

TEST_F(FileCourseTest, NoFileOrNoMarkedLineDoesNotStart)
{
    const QString keys = slotReturnKeys(*findFileSlotMenu(platform::CourseSet::Alphabet, 1), 4);
    host.chooseNative.clear(); // Cancel
    start(0, 1, 4);
    EXPECT_EQ(
        host.calls, (QStringList { QStringLiteral("ClsForMenu"), QStringLiteral("keys ") + keys }));
    // The course stood while its file was chosen: a later dialog reopens its menu.
    EXPECT_EQ(engine.course().menuReturnKeys, keys);
    EXPECT_EQ(engine.course().title, QStringLiteral("File No = 5"));

    // A second click unmarks everything: OK aborts, the slot keeps the path and its range.
    host.calls.clear();
    host.chooseNative = docs.file(QStringLiteral("b-fox.txt"));
    // The 7 is a mark of the test's own: finding it again below shows that the aborted choice
    // stored the path but did not write a range.
    slotStart(data, { 0, 0, 1, 4 }) = 7;
    // The second click on the same line takes back the first, which leaves nothing marked.
    host.mark = [](PreviewMarking &marking) {
        marking.labelClick(2);
        marking.labelClick(2);
    };
    start(0, 1, 4);
    EXPECT_EQ(
        host.calls, (QStringList { QStringLiteral("ClsForMenu"), QStringLiteral("keys ") + keys }));
    EXPECT_EQ(slotPath(data, { 0, 0, 1, 4 }), platform::toWindowsPath(host.chooseNative));
    EXPECT_EQ(slotStart(data, { 0, 0, 1, 4 }), 7);
    EXPECT_EQ(data.FileNameList, QStringLiteral("\\asp1.dat")); // nothing registered
}

TEST_F(FileCourseTest, AVanishedFileEmptiesTheSlotAndReopensTheMenu)
{
    host.fileToMenu = addToMenuAndStart;
    start(0, 1, 3);
    // The slot still holds the path, so the next click goes straight to reading the file and finds
    // it gone, with no dialog in between.
    QFile::remove(host.chooseNative);
    host.calls.clear();
    start(0, 1, 3);
    ASSERT_EQ(host.messages.requests().size(), 1);
    EXPECT_TRUE(host.messages.requests().first().text.startsWith(
        QStringLiteral("ファイルが見当たりません。")));
    EXPECT_EQ(slotPath(data, { 0, 0, 1, 3 }), QString());
    EXPECT_FALSE(slotUsed(data, { 0, 0, 1, 3 }));
    EXPECT_EQ(host.captions.value(QStringLiteral("alphfromFile(3)")), EmptySlotCaption);
    EXPECT_EQ(host.calls.last(),
        QStringLiteral("keys ")
            + slotReturnKeys(*findFileSlotMenu(platform::CourseSet::Alphabet, 1), 3));
    EXPECT_EQ(view.fileToMenuShown, 1); // only the first start reached FileToMenu
    // Nothing else changed: the identity stays listed, other slots untouched.
    EXPECT_EQ(data.FileNameList, QStringLiteral("\\asp1.dat\\amf(b-fox[txt.dat"));
}

TEST_F(FileCourseTest, PositionSlotsReadTheirSlotInBothPhases)
{
    docs.write(QStringLiteral("kana.txt"), "あいうえお\r\n");
    host.chooseNative = docs.file(QStringLiteral("kana.txt"));
    host.fileToMenu = addToMenuAndStart;
    // The fixture prepared the alphabet set, so the key table and the engine's course set both
    // have to be switched to kana before the start.
    keys.fillKanaKeyTable(2);
    engine.selectCourseSet(platform::CourseSet::Kana);
    data.TrainingPattern[0] = QStringLiteral("S"); // the space-bar phase: course mode 4
    start(1, 0, 2);
    EXPECT_EQ(engine.courseMode(), lesson::CourseMode::SpaceAdvice);
    EXPECT_EQ(engine.course().courseNo, 5);
    EXPECT_EQ(engine.course().dataFile, QStringLiteral("\\kstest.dat"));
    EXPECT_EQ(engine.question().line(1), QStringLiteral("あいうえお"));
    // The shortcut letter depends on the menu as well as the slot: slot 2 here and slot 3 of the
    // alphabet menu both show J.
    EXPECT_EQ(host.captions.value(QStringLiteral("KanaUbiMoveMondaiFromFile(2)")),
        QStringLiteral("kana.txt(&J)"));
    EXPECT_TRUE(slotUsed(data, { 0, 1, 0, 2 }));
    EXPECT_EQ(data.FileNameList, QStringLiteral("\\asp1.dat")); // kana registers nothing
}

// A slot chosen with the kanji-reading rule reads its file by it every time, until the slot
// gets a file chosen without it; the rule is kept beside the settings.
TEST_F(FileCourseTest, AKanjiTextSlotReadsByTheRuleUntilChosenWithout)
{
    docs.write(QStringLiteral("news.txt"), QStringLiteral("東京へ\r\n").toUtf8());
    host.chooseNative = docs.file(QStringLiteral("news.txt"));
    host.kanjiReading = true;
    host.fileToMenu = addToMenuAndStart;
    keys.fillKanaKeyTable(2);
    engine.selectCourseSet(platform::CourseSet::Kana);
    // Building the starter and choosing the set must not ask for an analyser yet.
    EXPECT_EQ(analysers->requests, 0);
    start(1, 1, 0);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("kanji read 1-401")));
    // The fake analyser reads 東京 as トウキョウ; the question holds that reading in hiragana, followed
    // by the へ that was kana already, and the original word is kept beside it.
    EXPECT_EQ(engine.question().line(1), QStringLiteral("とうきょうへ"));
    EXPECT_EQ(engine.question().originalWords(1).first().text, QStringLiteral("東京"));
    EXPECT_TRUE(engine.position().CourseArmed);
    EXPECT_TRUE(starter.readsKanji(*findFileSlotMenu(platform::CourseSet::Kana, 1), 0));
    // The entry starts with the numbers passed to start(1, 1, 0), followed by a tab.
    EXPECT_TRUE(dataDir.read(QStringLiteral("KanjiReadingSlots0.txt")).contains("1 1 0\t"));

    host.calls.clear();
    start(1, 1, 0); // the filled slot: no dialog, the same rule
    EXPECT_EQ(host.dialogsOpened, 1);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("kanji read 1-401")));

    // Removed and chosen again with the set's own rule: the kana reader, which finds no kana
    // text but へ.
    host.calls.clear();
    // The slot is emptied directly in the settings and not through the starter, so the kept rule
    // is not touched here and has to be dropped by the new choice.
    slotPath(data, { 0, 1, 1, 0 }).clear();
    slotUsed(data, { 0, 1, 1, 0 }) = false;
    host.kanjiReading = false;
    start(1, 1, 0);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("read 1-401")));
    // The list compares whole entries, so a kanji read could not have satisfied the line above.
    EXPECT_FALSE(host.calls.contains(QStringLiteral("kanji read 1-401")));
    EXPECT_EQ(engine.question().line(1), QStringLiteral("へ"));
    EXPECT_FALSE(starter.readsKanji(*findFileSlotMenu(platform::CourseSet::Kana, 1), 0));
}

} // namespace
