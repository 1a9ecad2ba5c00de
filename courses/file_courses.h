#pragma once
// Starting a course from a file slot, and the menu-entry dialog FileToMenu as plain logic.
//
// The window implements FileCourseHost (the file dialog, the reader with its messages, the
// menu captions, the menu reset and the menu keys); FileCourseStarter runs the order of
// steps of every file slot through the CourseStarter every other course uses.
#include "courses/course_starter.h"
#include "courses/file_preview.h"
#include "courses/kanji_reading_slots.h"
#include "courses/practice_files.h"
#include "lesson/lesson_engine.h"
#include "reading/analyser.h"
#include "romaji/text_conversion.h"

#include <functional>
#include <memory>
#include <optional>

namespace keyrova::courses {

// --- FileToMenu ----------------------------------------------------------------------------

inline const QString AddToMenuCaption = QStringLiteral("メニューに登録する場合はこちらをクリック");
inline const QString RemoveFromMenuCaption
    = QStringLiteral("メニューから削除する場合はこちらをクリック");
inline const QString AddedToMenuCaption = QStringLiteral("メニューに登録しました。");
inline const QString RemovedFromMenuCaption = QStringLiteral("メニューから削除しました。");
inline const QString ConfirmRemovalText
    = QStringLiteral("本当にメニューから削除してよろしいのでしょうか？");
inline const QString SpaceBarToStartCaption = QStringLiteral("スペースバーでスタート");

// The dialog's state over one slot: the file's name, the button SetMenuorCancel (caption and
// enabled) and what its clicks do to the slot and the menu item.
class FileToMenu {
public:
    enum class After { FocusStart, Hide };

    FileToMenu(records::SettingsData &data, FileSlot slot, QString courseRecordName,
        SlotCaptionSink caption);

    // Activate: the caption tells whether the file is in the menu.
    void activate();
    QString fileNameText() const { return QStringLiteral("\\") + courseRecordName_; }
    QString buttonCaption() const { return buttonCaption_; }
    bool buttonEnabled() const { return buttonEnabled_; }

    // SetMenuorCancel: adds the file to the menu, or removes it when confirmRemoval answers
    // true (OK of the warning box); Hide means the dialog closes and the course returns to
    // the menu.
    After setMenuOrCancelClick(const std::function<bool()> &confirmRemoval);
    // SpeaceBarToStart: a file used without adding it to the menu leaves the slot empty.
    void spaceBarToStartClick();

    bool removed() const { return buttonCaption_ == RemovedFromMenuCaption; }
    const FileSlot &slot() const { return slot_; }

private:
    void setItemCaption(const QString &caption);

    records::SettingsData &data_;
    FileSlot slot_;
    QString courseRecordName_;
    SlotCaptionSink caption_;
    QString buttonCaption_;
    bool buttonEnabled_ = true;
};

// --- The file dialog's answer ---------------------------------------------------------------

// What PracticeFileDialog returns when OK or Cancel closes it.
struct FileChoice {
    QString path; // ChosenFilePath (Windows-style) when OK found a chosen file; "" otherwise
    QString name; // the name selected in the file list: CourseRecordName
    std::optional<MarkedRange> range; // the marked lines; none when nothing is marked
    // Kana and romaji: the text is read by the kanji-reading rule (reading/).
    bool kanjiReading = false;
};

// Applies the answer to the slot: a file with a marked range sets the slot's path, start and
// end and returns true (the course may start); a file without marked lines sets only the
// path; no file changes nothing.
bool applyFileChoice(records::SettingsData &data, const FileSlot &slot, const FileChoice &choice);
// A file was taken (its path and its name): a course defined in the space-bar phase reads
// it in the finger-move phase.
bool fileTaken(const FileChoice &choice);

// --- The course start -----------------------------------------------------------------------

// The window's side of a file course: besides what every course start needs (the readers,
// the menu reset, the menu keys), the file dialog, FileToMenu and the slot captions.
class FileCourseHost : public CourseHost {
public:
    // PracticeFileDialog for the slot, modal, placed high over the window, then the pointer
    // back over the keyboard; chosenFilePath is the file last clicked (it outlives the dialog).
    virtual FileChoice chooseFile(const FileSlot &slot, QString &chosenFilePath) = 0;
    // FileToMenu, modal, centred over the window, then the pointer back over the keyboard.
    virtual void runFileToMenu(FileToMenu &dialog) = 0;
    virtual void setSlotCaption(const FileSlotMenu &menu, int k, const QString &caption) = 0;
    // filename.dat could not be extended.
    virtual void showFileError(const records::FileStatus &status) = 0;
    // A practice file was registered: the progress graph names it from the new list.
    virtual void fileNameListChanged() = 0;
    // The kanji-reading rule's reader into the question (reading::kanjiFileToQuestion), with
    // the wait pointer and the reader's messages. By default nothing can be read.
    virtual romaji::ConversionResult readKanjiText(platform::CourseSet courseSet,
        reading::AnalyserSource &analysers, const romaji::TextSource &source,
        romaji::QuestionStore &question)
    {
        romaji::ConversionResult none;
        none.startAborted = true;
        return none;
    }
};

struct FileCourseContext {
    records::SettingsData *data = nullptr; // slot tables, FileNameList, UserNo
    keyboard::KeyboardModel *keys = nullptr; // romaji slots raise its romaji-input flag
    QString liveDataFolder; // where filename.dat lies (Windows-style)
    QString questionFolder;
    // The analyser of the kanji-reading rule, created when the rule is first used (MeCab
    // when none is given).
    std::shared_ptr<reading::AnalyserSource> analysers;
};

class FileCourseStarter {
public:
    FileCourseStarter(
        FileCourseContext context, lesson::LessonEngine &engine, FileCourseHost &host);

    // The Click handler of slot k of a file submenu.
    void start(const FileSlotMenu &menu, int k);
    // Shown by the engine's waitFileCourseStart in place of the start message; false when no
    // file course is starting.
    bool showFileToMenu();
    // The member's slots relabelled.
    void buildFileMenus();
    void setFolders(const QString &liveDataFolder, const QString &questionFolder)
    {
        c_.liveDataFolder = liveDataFolder;
        c_.questionFolder = questionFolder;
        start_.setQuestionFolder(questionFolder);
    }

    // The analyser the file dialog offers the kanji-reading rule with.
    reading::AnalyserSource *analysers() const { return c_.analysers.get(); }
    // True when the slot of the current member reads its file by the kanji-reading rule.
    bool readsKanji(const FileSlotMenu &menu, int k);
    // A restore replaced the members' kanji-reading slots: they are read again when next used.
    void kanjiReadingSlotsRestored() { kanjiSlots_.forget(); }
    // Every member's slots were emptied: no slot of any member reads by the rule any more (the
    // members' files in the live folder go). Returns the first failure; the rest go all the same.
    platform::FileStatus clearKanjiReadingSlots(const QString &liveDataFolder);

    QString chosenFilePath; // ChosenFilePath
    int fileMenuSlot = 0; // FileMenuSlot

private:
    void startSpeedSlot(const FileSlotMenu &menu, int k);
    void startPositionSlot(const FileSlotMenu &menu, int k);
    FileSlot slotOf(const FileSlotMenu &menu, int k) const;
    // The file dialog for an empty slot, the course defined meanwhile; the choice when the
    // course may start.
    std::optional<FileChoice> chooseWhenEmpty(
        const FileSlot &slot, lesson::CourseDefinition &course);
    // Reads the slot's text and makes FileToMenu ready for the wait.
    lesson::QuestionSource load(
        const FileSlotMenu &menu, const FileSlot &slot, const lesson::CourseDefinition &course);
    int registerKey(const QString &key);
    // Starts the course, which waits in FileToMenu.
    enum class SlotStart { Started, Unreadable, Removed };
    SlotStart startWithFileToMenu(
        const FileSlotMenu &menu, const FileSlot &slot, const lesson::CourseDefinition &course);

    FileCourseContext c_;
    lesson::LessonEngine &engine_;
    FileCourseHost &host_;
    CourseStarter start_;
    std::optional<FileToMenu> pending_;
    KanjiReadingSlots kanjiSlots_;
};

} // namespace keyrova::courses
