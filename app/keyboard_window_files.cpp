// The main window's file slots: the twelve file submenus and their captions. The order of
// steps of a file course lives in courses::FileCourseStarter; the dialogs it opens are
// reached through the window's course host (form_keyboard_courses.cpp).
#include "app/keyboard_window.h"
#include "courses/file_courses.h"

#include <QAction>

namespace keyrova::app {

void KeyboardWindow::connectFileCourses()
{
    // A trial of a practice file that has no identity yet gets one when it is recorded.
    setPracticeFileRegistration([this](const QString &courseRecordName) {
        return courses::registerPracticeFile(
            s_.env.liveDataFolder(), s_.data.FileNameList, courseRecordName);
    });
    for (const courses::FileSlotMenu &menu : courses::fileSlotMenus()) {
        for (int k = 0; k < menu.slotCount; ++k) {
            if (QAction *item = menus_->action(courses::slotItemName(menu, k)))
                connect(item, &QAction::triggered, this, [this, &menu, k] {
                    // The folders as the start-up resolved them.
                    fileCourses_->setFolders(s_.env.liveDataFolder(), s_.env.questionFolder);
                    fileCourses_->start(menu, k);
                });
        }
    }
}

void KeyboardWindow::buildFileMenus()
{
    fileCourses_->buildFileMenus();
}

bool KeyboardWindow::showFileToMenuDialog()
{
    return fileCourses_ && fileCourses_->showFileToMenu();
}

} // namespace keyrova::app
