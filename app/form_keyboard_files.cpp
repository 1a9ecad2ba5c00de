// The main window's file slots: the twelve file submenus, their captions, and the dialogs a
// file course opens. The order of steps of a file course lives in courses::FileCourseStarter;
// this window only opens the dialogs and relabels the items it is asked to.
#include "app/form_keyboard.h"
#include "app/placement.h"
#include "courses/file_courses.h"
#include "courses/file_to_menu_dialog.h"
#include "courses/mondai_getfrom_file.h"
#include "records/graph_window.h"
#include "romaji/text_conversion.h"

#include <QAction>
#include <QDir>

namespace keyrova::app {

namespace {

// Messages through the session, so the focus watch stays quiet while they are shown.
class WindowMessages : public platform::MessageBoxes {
public:
    // Keeps a reference to the session, which therefore has to outlive this object.
    WindowMessages(Session &session, QWidget *parent)
        : s_(session)
        , parent_(parent)
    {
    }
    platform::Answer show(const platform::MessageRequest &request, QWidget *parent) override
    {
        // The parent given here is used when the caller names one; otherwise the message falls
        // back to the window passed to the constructor.
        return s_.message(request, parent ? parent : parent_);
    }

private:
    Session &s_;
    QWidget *parent_;
};

} // namespace

// The side of the window that FileCourseStarter calls back into. connectFileCourses creates one
// over the window and hands it to the starter by reference, and it holds the window by reference
// too, so it must stay alive as long as the starter can call it.
class FileCourseWindow : public courses::FileCourseHost {
public:
    explicit FileCourseWindow(FormKeyboard &window)
        : w_(window)
        , messages_(window.s_, &window)
    {
    }

    courses::FileChoice chooseFile(const courses::FileSlot &, QString &chosenFilePath) override
    {
        courses::MondaiGetfromFileSetup setup;
        setup.memberName = w_.s_.userName();
        setup.courseSet = w_.s_.lesson.CourseSet;
        // The path goes both ways: the caller's value is handed to the dialog, and after the
        // dialog ends it is overwritten whatever the choice was. The returned choice therefore has
        // to be looked at before the path is used.
        setup.chosenFilePath = chosenFilePath;
        setup.documentsFolder = w_.s_.env.documentsFolder;
        setup.homeFolder = QDir::homePath();
        setup.messages = &messages_;
        setup.openTextEditor = [this](const QString &path) {
            return w_.s_.platform.desktop->openTextEditor(path);
        };
        setup.onHelp = [this] { w_.openHelp(); };
        courses::MondaiGetfromFile dialog(setup, &w_);
        w_.s_.focusWatchOn = false;
        w_.runDialog(dialog, placeHighOverMain);
        chosenFilePath = dialog.chosenFilePath();
        return dialog.choice();
    }

    romaji::ConversionResult readText(
        courses::TextReader reader, const romaji::TextSource &source) override
    {
        // The cursor is set back by hand below, so an early return added between the two calls
        // would leave the window with the wait cursor.
        w_.setCursor(Qt::WaitCursor);
        romaji::ConversionResult result;
        // A reference, not a copy: each reader below is handed the Question of the lesson the
        // engine itself works on.
        lesson::LessonState &state = w_.engine_->state();
        switch (reader) {
        case courses::TextReader::Alphabet:
            result = romaji::alphabetFileToMondai(source, state.Question, messages_);
            break;
        case courses::TextReader::Kana:
            result = romaji::kanaFileToMondai(source, state.Question, messages_);
            break;
        case courses::TextReader::Romaji:
            result = romaji::romajiFileToMondai(source, w_.s_.romajiTable,
                w_.s_.romajiSettings.tsuDoubleConsonant(w_.s_.userNo()), state.Question,
                messages_);
            w_.engine_->resetRomajiPosition(); // the lines were built inside the converter
            break;
        }
        w_.setCursor(Qt::ArrowCursor);
        return result;
    }

    void runFileToMenu(courses::FileToMenu &model) override
    {
        courses::FileToMenuDialog dialog(model, w_.s_.userName(), messages_, &w_);
        // The focus watch is switched off again on each activation, because the one switch-off
        // before the dialog runs would not cover a later return to it.
        QObject::connect(&dialog, &courses::FileToMenuDialog::activated, &w_,
            [this] { w_.s_.focusWatchOn = false; });
        w_.s_.focusWatchOn = false;
        w_.runDialog(dialog, centerOverMain);
    }

    void clsForMenu() override { w_.clsForMenu(); }
    void sendMenuKeys(const QString &keys) override { w_.sendMenuKeys(keys); }

    void setSlotCaption(const courses::FileSlotMenu &menu, int k, const QString &caption) override
    {
        // A slot without a menu item is passed over silently.
        if (QAction *item = w_.menus_->action(courses::slotItemName(menu, k)))
            item->setText(caption);
    }

    void showFileError(const records::FileStatus &status) override
    {
        w_.message({ status.userText(), {}, platform::Buttons::Ok, platform::Icon::Exclamation });
    }

    void fileNameListChanged() override
    {
        // Until the first graph there is no window to tell, since showGraph puts the current list
        // into the setup when it makes one. After that the same window is kept and reused, so a
        // changed list has to be handed to it here.
        if (w_.graph_)
            w_.graph_->setFileNameList(w_.s_.data.FileNameList);
    }

private:
    FormKeyboard &w_;
    WindowMessages messages_;
};

void FormKeyboard::connectFileCourses()
{
    // The engine and the menus must exist before this runs, and the host is made before the
    // starter, which takes a reference to it.
    fileCourseWindow_ = std::make_shared<FileCourseWindow>(*this);
    courses::FileCourseContext context;
    context.data = &s_.data;
    context.keys = &s_.keys;
    fileCourses_ = std::make_shared<courses::FileCourseStarter>(
        context, *engine_, *fileCourseWindow_);
    // A trial of a practice file that has no identity yet gets one when it is recorded.
    setPracticeFileRegistration([this](const QString &courseRecordName) {
        return courses::RegisterPracticeFile(
            s_.env.liveDataFolder(), s_.data.FileNameList, courseRecordName);
    });
    for (const courses::FileSlotMenu &menu : courses::fileSlotMenus()) {
        for (int k = 0; k < menu.slotCount; ++k) {
            // The handler copies k but keeps a reference to the menu entry, so the entries behind
            // fileSlotMenus() must stay in place for as long as the items can be triggered.
            if (QAction *item = menus_->action(courses::slotItemName(menu, k)))
                connect(item, &QAction::triggered, this,
                    [this, &menu, k] {
                        // The folders as the start-up resolved them.
                        fileCourses_->setFolders(s_.env.liveDataFolder(), s_.env.mondaiFolder);
                        fileCourses_->start(menu, k);
                    });
        }
    }
}

void FormKeyboard::buildFileMenus()
{
    // Needs the starter made by connectFileCourses and does not check for it, unlike
    // showFileToMenuDialog, which answers false when there is none.
    fileCourses_->buildFileMenus();
}

bool FormKeyboard::showFileToMenuDialog()
{
    return fileCourses_ && fileCourses_->showFileToMenu();
}

} // namespace keyrova::app
