// The main window's part in keeping and resetting the data: the options items
// "練習データのクリア" and "バージョン情報", and the backup opened from the version window.
// The work itself is records' (records/data_clear.h, records/backup.h).
#include "app/keyboard_window.h"
#include "courses/file_courses.h"
#include "lesson/scoring.h"
#include "records/data_clear.h"
#include "records/data_windows.h"
#include "records/graph_window.h"
#include "romaji/spelling_dialog.h"

namespace keyrova::app {

void KeyboardWindow::openDataClear()
{
    stopGuidance();
    const auto family = s_.env.windowsFamily;
    records::DataClearDialog dialog(
        records::dataClearLabelText(family, s_.userName()),
        records::dataClearQuestionText(family, s_.userName()),
        [this](const platform::MessageRequest &request) { return message(request); },
        [this] { clearPracticeData(); }, this);
    s_.focusWatchOn = false;
    runDialog(dialog, centerOverMain);
    scoring_->clearTodayBest(); // whether or not anything was cleared
}

void KeyboardWindow::clearPracticeData()
{
    // Settings reset and reloaded, the member's records removed (failures are skipped: what
    // could not be removed stays as it was, and the rest is cleared all the same).
    static_cast<void>(records::clearMemberPracticeData(s_.folders(), s_.data));
    resetWeakKeyFigures(); // the weak-key figures go with the rest of the practice data
    // Every member's file menus were emptied, and with them the slots' kanji-reading rule.
    static_cast<void>(fileCourses_->clearKanjiReadingSlots(s_.env.liveDataFolder()));
    controller_->practiceDataCleared();
    graph_.reset(); // built again with the names and practice files now in memory
}

void KeyboardWindow::openVersionWindow()
{
    stopGuidance();
    s_.focusWatchOn = false;
    records::VersionWindow window(QStringLiteral(KEYROVA_PROGRAM_VERSION), this);
    runDialog(window, centerOverMain);
    if (window.transferRequested())
        openBackup();
    resetForCourseMenu();
    sendMenuKeys(romaji::RomajiSpellingEditor::menuReturnPath(
        s_.workingFromIntroductoryMenu, engine_->course().menuReturnKeys));
}

// Saving or reading a backup: the learner picks which, then the transfer window runs.
void KeyboardWindow::openBackup()
{
    records::BackupModeChoice choice(this);
    s_.focusWatchOn = false;
    runDialog(choice, centerOverMain);
    if (!choice.choice())
        return;
    // The backup holds the settings as they are now, not as the last exit left them.
    if (*choice.choice() == records::BackupMode::Save) {
        saveAllData();
        saveWeakKeyFigures();
    }
    records::BackupWindow dialog(
        *choice.choice(), s_.folders(), s_.data,
        [this](const platform::MessageRequest &request) { return message(request); }, this);
    s_.focusWatchOn = false;
    runDialog(dialog, centerOverMain);
    if (!dialog.transfer().restored())
        return;
    // The restored files are read again: what memory held must not be saved over them.
    reloadWeakKeyFigures();
    fileCourses_->kanjiReadingSlotsRestored();
    controller_->settingsRestored();
    graph_.reset(); // built again with the restored names and practice files
}

} // namespace keyrova::app
