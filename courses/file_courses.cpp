/*
 * Runs a course from the learner's own file, held in a menu slot with a path, a line range and a
 * used flag. A start takes the stored path or asks through the dialog, loads the text, then waits
 * while a form for keeping or removing the slot can be opened. The object behind that form lives
 * only during the wait and edits the same settings data. A cancelled dialog, a failed load or a
 * removal reopens the course's menu.
 */
#include "courses/file_courses.h"

#include "platform/winpath.h"
#include "records/trial_rules.h"

#include <utility>

namespace keyrova::courses {

// --- FileToMenu ----------------------------------------------------------------------------

FileToMenu::FileToMenu(records::SettingsData &data, FileSlot slot, QString courseRecordName,
    SlotCaptionSink caption)
    : data_(data)
    , slot_(tableSlot(slot))
    , courseRecordName_(std::move(courseRecordName))
    , caption_(std::move(caption))
{
    activate();
}

void FileToMenu::activate()
{
    // The caption is derived afresh from the used flag each time the form opens: a slot just
    // added, with its button disabled, comes back as a removable one.
    buttonEnabled_ = true;
    buttonCaption_ = slotUsed(data_, slot_) ? RemoveFromMenuCaption : AddToMenuCaption;
}

void FileToMenu::setItemCaption(const QString &caption)
{
    const FileSlotMenu *menu
        = findFileSlotMenu(platform::courseSetFromStored(slot_.courseSet), slot_.menu);
    // With no matching menu or no caption sink the settings still change, but no menu text does.
    if (menu && caption_)
        caption_(*menu, slot_.slot, caption);
}

FileToMenu::After FileToMenu::setMenuOrCancelClick(const std::function<bool()> &confirmRemoval)
{
    // Adding only sets the flag, since the path was stored when the file was chosen. A file
    // text.txt gets the caption text.txt(&J), where & marks J as the shortcut key.
    if (!slotUsed(data_, slot_)) {
        setItemCaption(courseRecordName_ + QStringLiteral("(&J)"));
        slotUsed(data_, slot_) = true;
        buttonCaption_ = AddedToMenuCaption;
        buttonEnabled_ = false;
        return After::FocusStart;
    }
    // A missing confirmation function counts as a refusal, and the slot stays as it is.
    if (!confirmRemoval || !confirmRemoval())
        return After::FocusStart;
    setItemCaption(EmptySlotCaption);
    slotPath(data_, slot_).clear();
    slotUsed(data_, slot_) = false;
    buttonCaption_ = RemovedFromMenuCaption;
    return After::Hide;
}

void FileToMenu::spaceBarToStartClick()
{
    // The caption serves as state here: these two mean that the slot is in the menu. With the add
    // caption the path is forgotten, which does not disturb the course, as its text was loaded
    // before the wait began.
    if (buttonCaption_ != RemoveFromMenuCaption && buttonCaption_ != AddedToMenuCaption)
        slotPath(data_, slot_).clear(); // used once, not kept in the menu
}

// --- The file dialog's answer ---------------------------------------------------------------

bool applyFileChoice(records::SettingsData &data, const FileSlot &slot, const FileChoice &choice,
    lesson::LessonState &state)
{
    // Failure is assumed first, so each early return below reports an abort without setting it.
    state.StartAborted = true;
    if (choice.path.isEmpty() || choice.name.isEmpty())
        return false;
    // A newly chosen file thus starts in finger-move mode, while a stored path lets
    // startPositionSlot keep the space phase.
    if (state.CourseMode == lesson::CourseMode::SpaceAdvice)
        state.CourseMode = lesson::CourseMode::FingerMove;
    slotPath(data, slot) = choice.path;
    if (!choice.range)
        return false; // the slot keeps its previous range
    slotStart(data, slot) = std::int16_t(choice.range->start);
    slotEnd(data, slot) = std::int16_t(choice.range->end);
    state.CourseRecordName = choice.name;
    state.StartAborted = false;
    return true;
}

// --- The course start -----------------------------------------------------------------------

FileCourseStarter::FileCourseStarter(
    FileCourseContext context, lesson::LessonEngine &engine, FileCourseHost &host)
    : c_(std::move(context))
    , engine_(engine)
    , host_(host)
    , start_({ c_.keys, nullptr, nullptr, c_.mondaiFolder }, engine, host)
{
}

FileSlot FileCourseStarter::slotOf(const FileSlotMenu &menu, int k) const
{
    // The user number is read at each call, so the slot belongs to whoever is current at that
    // moment.
    return tableSlot({ c_.data->UserNo, platform::storedNumber(menu.courseSet), menu.menu, k });
}

void FileCourseStarter::start(const FileSlotMenu &menu, int k)
{
    if (k < 0 || k >= menu.slotCount)
        return;
    // Menu 0 is position learning; the numbers above it are the speed menus.
    if (menu.menu == 0)
        startPositionSlot(menu, k);
    else
        startSpeedSlot(menu, k);
}

void FileCourseStarter::startSpeedSlot(const FileSlotMenu &menu, int k)
{
    lesson::LessonState &state = engine_.state();
    const FileSlot slot = slotOf(menu, k);
    // Menu 1 runs without a clock, menu 2 for one minute and higher ones for ten.
    const bool timed = menu.menu >= 2;
    if (menu.reader == TextReader::Romaji)
        c_.keys->useRomajiInput();
    if (timed) {
        state.RepeatText = true;
        state.TrialSeconds
            = menu.menu == 2 ? records::OneMinuteTrialSeconds : records::TenMinuteTrialSeconds;
    }
    state.MenuReturnKeys = slotReturnKeys(menu, k);
    state.CourseMode = lesson::CourseMode(menu.menu); // the menus are numbered by mode
    state.CourseTitle = slotTitle(menu, k);
    // Cleared before the dialog, so an aborted start does not carry the previous course's id.
    state.RecordCourseId = 0;
    state.CourseNo = slotCourseNo(menu, k, state.CourseNo);
    fileMenuSlot = k;
    // CourseRecordName must be filled either way before the key is built from it; after the
    // dialog, applyFileChoice has done so.
    if (!slotPath(*c_.data, slot).isEmpty())
        state.CourseRecordName = platform::windowsFileName(slotPath(*c_.data, slot));
    else if (!chooseWhenEmpty(slot))
        return start_.backToMenu(true);

    state.CourseDataFile = practiceCourseKey(menu.keyPrefix, state.CourseRecordName);
    state.RecordCourseId = registerKey(state.CourseDataFile);
    engine_.prepareSpeedCourse();
    if (!load(menu, slot) || !start_.waitForStart(timed, [&] { return waitForFileToMenu(slot); }))
        return start_.backToMenu(true);
}

void FileCourseStarter::startPositionSlot(const FileSlotMenu &menu, int k)
{
    lesson::LessonState &state = engine_.state();
    const FileSlot slot = slotOf(menu, k);
    const bool romaji = menu.reader == TextReader::Romaji;
    if (romaji) {
        c_.keys->useRomajiInput();
        state.RepeatText = false;
    }
    state.MenuReturnKeys = slotReturnKeys(menu, k);
    state.CourseTitle = slotTitle(menu, k);
    if (menu.courseSet != platform::CourseSet::Alphabet) {
        state.CourseDataFile = QStringLiteral("\\kstest.dat");
        state.CourseNo = slotCourseNo(menu, k, state.CourseNo);
    }
    fileMenuSlot = k;
    if (romaji)
        state.CourseMode = lesson::CourseMode::FingerMove;
    if (slotPath(*c_.data, slot).isEmpty() && !chooseWhenEmpty(slot))
        return start_.backToMenu(true);

    engine_.preparePositionLearning();
    engine_.clearMondai();
    // Both phases read the position-learning slot.
    const bool spacePhase = state.CourseMode == lesson::CourseMode::SpaceAdvice;
    // The mode is changed for the load alone and put back before the result is tested, so a failed
    // load keeps the phase too.
    if (spacePhase)
        state.CourseMode = lesson::CourseMode::FingerMove;
    const bool loaded = load(menu, slot);
    if (spacePhase)
        state.CourseMode = lesson::CourseMode::SpaceAdvice;
    // Unlike a removal during the wait, a failed load reopens the menu without the reset.
    if (!loaded)
        return start_.backToMenu(false);
    if (!start_.waitForStart(false, [&] { return waitForFileToMenu(slot); }))
        return start_.backToMenu(true);
}

bool FileCourseStarter::chooseWhenEmpty(const FileSlot &slot)
{
    const FileChoice choice = host_.chooseFile(slot, chosenFilePath);
    return applyFileChoice(*c_.data, slot, choice, engine_.state());
}

bool FileCourseStarter::load(const FileSlotMenu &menu, const FileSlot &slot)
{
    lesson::LessonState &state = engine_.state();
    romaji::TextSource source;
    source.path = slotPath(*c_.data, slot);
    source.mondaiFolder = c_.mondaiFolder;
    source.wholeFileMondai = false;
    source.mondaiStartLine = slotStart(*c_.data, slot);
    source.mondaiEndLine = slotEnd(*c_.data, slot);
    const romaji::ConversionResult result = start_.loadText(menu.reader, source);
    // Path, flag and caption are emptied together, so the menu shows a free slot and the next
    // start opens the dialog. This comes before the abort check, whose early return would skip it.
    if (result.emptyFileMenuSlot) {
        slotPath(*c_.data, slot).clear();
        slotUsed(*c_.data, slot) = false;
        host_.setSlotCaption(menu, slot.slot, EmptySlotCaption);
    }
    if (result.startAborted)
        return false;
    // The alphabet reader names a course without an identity (position learning) after its file.
    if (menu.reader == TextReader::Alphabet && state.RecordCourseId <= 0)
        state.RecordCourseId = registerKey(state.CourseRecordName);
    return true;
}

int FileCourseStarter::registerKey(const QString &key)
{
    records::FileStatus status;
    // A longer list is the sign of a new entry; a key already known sends no notice. A file error
    // is shown in place of the notice, and the id is returned in either case.
    const qsizetype listed = c_.data->FileNameList.size();
    const int id = RegisterPracticeFile(c_.liveDataFolder, c_.data->FileNameList, key, 0, &status);
    if (!status.ok())
        host_.showFileError(status);
    else if (c_.data->FileNameList.size() != listed)
        host_.fileNameListChanged();
    return id;
}

bool FileCourseStarter::waitForFileToMenu(const FileSlot &slot)
{
    lesson::LessonState &state = engine_.state();
    // This object is what showFileToMenu looks for, so it must exist before the engine starts
    // waiting.
    pending_.emplace(*c_.data, slot, state.CourseRecordName,
        [this](const FileSlotMenu &menu, int k, const QString &caption) {
            host_.setSlotCaption(menu, k, caption);
        });
    engine_.waitFileCourseStart();
    // Read before reset() destroys the object; a removal makes the result false, which ends the
    // start.
    const bool removed = pending_->removed();
    pending_.reset();
    return !removed;
}

bool FileCourseStarter::showFileToMenu()
{
    if (!pending_)
        return false;
    pending_->activate();
    host_.runFileToMenu(*pending_);
    return true;
}

void FileCourseStarter::buildFileMenus()
{
    // The captions are those of the user current at this call, so a change of user shows only
    // after another call.
    BuildFileMenus(*c_.data, c_.data->UserNo,
        [this](const FileSlotMenu &menu, int k, const QString &caption) {
            host_.setSlotCaption(menu, k, caption);
        });
}

} // namespace keyrova::courses
