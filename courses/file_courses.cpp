/*
 * Runs a course whose text comes from a file slot and writes the user's answers back to the slot
 * tables. FileCourseStarter::start builds the definition, has the host ask for a file when the
 * slot is empty, and gives the engine a loader that reads the text and leaves a FileToMenu in
 * pending_. The engine's wait shows that dialog through showFileToMenu. When the engine's start
 * returns, startWithFileToMenu asks pending_ whether the file was removed and then empties it.
 */
#include "courses/file_courses.h"

#include "platform/winpath.h"
#include "reading/mecab_analyser.h"
#include "records/trial_rules.h"

#include <utility>

namespace keyrova::courses {

// --- FileToMenu ----------------------------------------------------------------------------

FileToMenu::FileToMenu(
    records::SettingsData &data, FileSlot slot, QString courseRecordName, SlotCaptionSink caption)
    : data_(data)
    , slot_(tableSlot(slot))
    , courseRecordName_(std::move(courseRecordName))
    , caption_(std::move(caption))
{
    // The click handlers and removed() read the caption as the dialog's state, so it has to be set
    // before any of them runs.
    activate();
}

void FileToMenu::activate()
{
    buttonEnabled_ = true;
    buttonCaption_ = slotUsed(data_, slot_) ? RemoveFromMenuCaption : AddToMenuCaption;
}

void FileToMenu::setItemCaption(const QString &caption)
{
    const FileSlotMenu *menu
        = findFileSlotMenu(platform::courseSetFromStored(slot_.courseSet), slot_.menu);
    if (menu && caption_)
        caption_(*menu, slot_.slot, caption);
}

FileToMenu::After FileToMenu::setMenuOrCancelClick(const std::function<bool()> &confirmRemoval)
{
    // An unused slot already holds the path, so only the item's text and the used flag are
    // written: b.txt shows as b.txt(&J). The button stays disabled until activate() runs again.
    if (!slotUsed(data_, slot_)) {
        setItemCaption(courseRecordName_ + QStringLiteral("(&J)"));
        slotUsed(data_, slot_) = true;
        buttonCaption_ = AddedToMenuCaption;
        buttonEnabled_ = false;
        return After::FocusStart;
    }
    if (!confirmRemoval || !confirmRemoval())
        return After::FocusStart;
    setItemCaption(EmptySlotCaption);
    slotPath(data_, slot_).clear();
    slotUsed(data_, slot_) = false;
    // removed() compares with this caption, so it also tells FileCourseStarter that the course
    // goes back to the menu.
    buttonCaption_ = RemovedFromMenuCaption;
    return After::Hide;
}

void FileToMenu::spaceBarToStartClick()
{
    // The path goes while the button still offers to add the file; after a removal it is empty
    // already. The text was read before the dialog appeared, so the course can still start.
    if (buttonCaption_ != RemoveFromMenuCaption && buttonCaption_ != AddedToMenuCaption)
        slotPath(data_, slot_).clear(); // used once, not kept in the menu
}

// --- The file dialog's answer ---------------------------------------------------------------

bool fileTaken(const FileChoice &choice)
{
    return !choice.path.isEmpty() && !choice.name.isEmpty();
}

bool applyFileChoice(records::SettingsData &data, const FileSlot &slot, const FileChoice &choice)
{
    if (!fileTaken(choice))
        return false;
    // Written before the range is checked: a file taken without marked lines stays in the slot
    // although this start ends, and the next click finds the path and skips the file dialog.
    slotPath(data, slot) = choice.path;
    if (!choice.range)
        return false; // the slot keeps its previous range
    slotStart(data, slot) = std::int16_t(choice.range->start);
    slotEnd(data, slot) = std::int16_t(choice.range->end);
    return true;
}

// --- The course start -----------------------------------------------------------------------

namespace {
bool slotReadsAlphabet(const FileSlot &slot)
{
    return slot.courseSet == platform::storedNumber(platform::CourseSet::Alphabet);
}
} // namespace

using lesson::CourseDefinition;
using lesson::CourseKind;
using lesson::CourseMode;

// start_ is built from c_, because context has been moved from by then. c_ must therefore stay
// declared before start_.
FileCourseStarter::FileCourseStarter(
    FileCourseContext context, lesson::LessonEngine &engine, FileCourseHost &host)
    : c_(std::move(context))
    , engine_(engine)
    , host_(host)
    , start_({ c_.keys, nullptr, nullptr, c_.questionFolder }, engine, host)
{
    // load() dereferences this pointer without a test, so it has to be set from here on.
    if (!c_.analysers)
        c_.analysers = std::make_shared<reading::MecabAnalyserSource>();
}

bool FileCourseStarter::readsKanji(const FileSlotMenu &menu, int k)
{
    const FileSlot slot = slotOf(menu, k);
    kanjiSlots_.load(c_.liveDataFolder, c_.data->UserNo);
    return menu.reader != TextReader::Alphabet && kanjiSlots_.reads(slot, slotPath(*c_.data, slot));
}

platform::FileStatus FileCourseStarter::clearKanjiReadingSlots(const QString &liveDataFolder)
{
    kanjiSlots_.forget();
    platform::FileStatus first = platform::FileStatus::success();
    for (int member = 0; member < records::StoredMembers; ++member) {
        const platform::FileStatus removed = KanjiReadingSlots::removeFile(liveDataFolder, member);
        // If two members fail, the status of the lower number is returned, and the loop still goes
        // on to the last member.
        if (first.ok())
            first = removed;
    }
    return first;
}

FileSlot FileCourseStarter::slotOf(const FileSlotMenu &menu, int k) const
{
    return tableSlot({ c_.data->UserNo, platform::storedNumber(menu.courseSet), menu.menu, k });
}

void FileCourseStarter::start(const FileSlotMenu &menu, int k)
{
    if (k < 0 || k >= menu.slotCount)
        return;
    // chooseWhenEmpty() and load() use kanjiSlots_ without loading it, so the current member's
    // rules must be in place first.
    kanjiSlots_.load(c_.liveDataFolder, c_.data->UserNo);
    if (menu.menu == 0)
        startPositionSlot(menu, k);
    else
        startSpeedSlot(menu, k);
}

// The engine gets the definition twice: before the file is known, so that chooseWhenEmpty can ask
// the engine for its mode, and again through startWithFileToMenu, with the record name, key and id
// filled in.
void FileCourseStarter::startSpeedSlot(const FileSlotMenu &menu, int k)
{
    const FileSlot slot = slotOf(menu, k);
    // Menu 2 is a one-minute trial and a higher one a ten-minute trial; menu 1 gets no trial time
    // here.
    const bool timed = menu.menu >= 2;
    if (menu.reader == TextReader::Romaji)
        c_.keys->useRomajiInput();
    CourseDefinition course = start_.newCourse(CourseKind::SpeedUp);
    course.wait = lesson::StartWait::FileToMenu;
    if (timed) {
        course.repeatText = true;
        course.trialSeconds
            = menu.menu == 2 ? records::OneMinuteTrialSeconds : records::TenMinuteTrialSeconds;
    }
    course.menuReturnKeys = slotReturnKeys(menu, k);
    course.mode = CourseMode(menu.menu); // the menus are numbered by mode
    course.title = slotTitle(menu, k);
    course.recordCourseId = 0;
    course.courseNo = slotCourseNo(menu, k, course.courseNo);
    fileMenuSlot = k;
    engine_.defineCourse(course);
    // The data file's key is made of the file's name: the one in the slot, or the one chosen.
    QString keyName;
    if (!slotPath(*c_.data, slot).isEmpty()) {
        keyName = platform::windowsFileName(slotPath(*c_.data, slot));
    } else if (const std::optional<FileChoice> choice = chooseWhenEmpty(slot, course)) {
        keyName = choice->name;
    } else {
        return start_.backToMenu(course.menuReturnKeys, true);
    }

    // The slot holds a path by now in both cases, so this names the file load() will read, while
    // keyName may be the name selected in the dialog's list.
    course.recordName = platform::windowsFileName(slotPath(*c_.data, slot)); // as read
    course.dataFile = practiceCourseKey(menu.keyPrefix, keyName);
    course.recordCourseId = registerKey(course.dataFile);
    course.timedTrial = timed;
    if (startWithFileToMenu(menu, slot, course) != SlotStart::Started)
        return start_.backToMenu(course.menuReturnKeys, true);
}

// No key is registered before the start, unlike in a speed course: load() registers an alphabet
// file that has no id once its text is read, and the other course sets share one data file.
void FileCourseStarter::startPositionSlot(const FileSlotMenu &menu, int k)
{
    const FileSlot slot = slotOf(menu, k);
    const bool romaji = menu.reader == TextReader::Romaji;
    CourseDefinition course = start_.newCourse(CourseKind::PositionLearning);
    course.wait = lesson::StartWait::FileToMenu;
    if (romaji) {
        c_.keys->useRomajiInput();
        course.repeatText = false;
    }
    course.menuReturnKeys = slotReturnKeys(menu, k);
    course.title = slotTitle(menu, k);
    if (menu.courseSet != platform::CourseSet::Alphabet) {
        course.dataFile = QStringLiteral("\\kstest.dat");
        course.courseNo = slotCourseNo(menu, k, course.courseNo);
    }
    fileMenuSlot = k;
    if (romaji)
        course.mode = CourseMode::FingerMove;
    engine_.defineCourse(course);
    if (slotPath(*c_.data, slot).isEmpty() && !chooseWhenEmpty(slot, course))
        return start_.backToMenu(course.menuReturnKeys, true);

    // Both phases of position learning read the slot of the position-learning menu.
    course.recordName = platform::windowsFileName(slotPath(*c_.data, slot)); // as read
    switch (startWithFileToMenu(menu, slot, course)) {
    case SlotStart::Started:
        return;
    case SlotStart::Unreadable:
        return start_.backToMenu(course.menuReturnKeys, false);
    case SlotStart::Removed:
        return start_.backToMenu(course.menuReturnKeys, true);
    }
}

std::optional<FileChoice> FileCourseStarter::chooseWhenEmpty(
    const FileSlot &slot, CourseDefinition &course)
{
    const FileChoice choice = host_.chooseFile(slot, chosenFilePath);
    // The engine already has its definition, so only the local course changes; the new mode
    // reaches the engine with its start.
    if (fileTaken(choice) && engine_.courseMode() == CourseMode::SpaceAdvice)
        course.mode = CourseMode::FingerMove;
    // This also runs for a file without marked lines, because its path stays in the slot. For an
    // alphabet slot the rule is stored as false.
    if (fileTaken(choice)) {
        // The reading rule goes with the file chosen for the slot.
        const platform::FileStatus saved
            = kanjiSlots_.set(slot, choice.path, choice.kanjiReading && !slotReadsAlphabet(slot));
        if (!saved.ok())
            host_.showFileError(saved);
    }
    if (!applyFileChoice(*c_.data, slot, choice))
        return std::nullopt;
    return choice;
}

lesson::QuestionSource FileCourseStarter::load(
    const FileSlotMenu &menu, const FileSlot &slot, const CourseDefinition &course)
{
    // menu and course are held by reference, so the loader must run before the calling start
    // function returns; slot is a copy.
    return [this, &menu, slot, &course](romaji::QuestionStore &question) {
        romaji::TextSource source;
        source.path = slotPath(*c_.data, slot);
        source.questionFolder = c_.questionFolder;
        source.wholeFileQuestion = false;
        source.questionStartLine = slotStart(*c_.data, slot);
        source.questionEndLine = slotEnd(*c_.data, slot);
        const bool kanji = menu.reader != TextReader::Alphabet
            && kanjiSlots_.reads(slot, slotPath(*c_.data, slot));
        const romaji::ConversionResult result = kanji
            ? host_.readKanjiText(menu.courseSet, *c_.analysers, source, question)
            : start_.loadText(menu.reader, source, question);
        // Done before the abort test, so a reader that reports both still leaves the slot and its
        // menu item empty.
        if (result.emptyFileMenuSlot) {
            slotPath(*c_.data, slot).clear();
            slotUsed(*c_.data, slot) = false;
            host_.setSlotCaption(menu, slot.slot, EmptySlotCaption);
        }
        lesson::QuestionOutcome outcome;
        if (result.startAborted)
            return outcome;
        outcome.ready = true;
        // The alphabet reader names a course without an identity (position learning) after its
        // file.
        if (menu.reader == TextReader::Alphabet && course.recordCourseId <= 0)
            outcome.recordCourseId = registerKey(course.recordName);
        // FileToMenu, which the wait shows, offers the file read for the menu.
        pending_.emplace(*c_.data, slot, course.recordName,
            [this](const FileSlotMenu &slotMenu, int k, const QString &caption) {
                host_.setSlotCaption(slotMenu, k, caption);
            });
        return outcome;
    };
}

int FileCourseStarter::registerKey(const QString &key)
{
    records::FileStatus status;
    // The length before the call tells a newly added name from one already listed, and only a new
    // one is announced.
    const qsizetype listed = c_.data->FileNameList.size();
    const int id = registerPracticeFile(c_.liveDataFolder, c_.data->FileNameList, key, 0, &status);
    if (!status.ok())
        host_.showFileError(status);
    else if (c_.data->FileNameList.size() != listed)
        host_.fileNameListChanged();
    return id;
}

FileCourseStarter::SlotStart FileCourseStarter::startWithFileToMenu(
    const FileSlotMenu &menu, const FileSlot &slot, const CourseDefinition &course)
{
    // pending_ is filled and used within this call: the loader makes the dialog, then the engine's
    // wait shows it.
    if (!engine_.start(course, load(menu, slot, course))) {
        pending_.reset();
        return SlotStart::Unreadable;
    }
    // Read before the reset, which destroys the dialog holding the answer.
    const bool removed = pending_ && pending_->removed();
    pending_.reset();
    return removed ? SlotStart::Removed : SlotStart::Started;
}

bool FileCourseStarter::showFileToMenu()
{
    if (!pending_)
        return false;
    // A dialog shown again starts from the slot's present flag, not from an earlier caption.
    pending_->activate();
    host_.runFileToMenu(*pending_);
    return true;
}

void FileCourseStarter::buildFileMenus()
{
    buildPracticeFileMenus(
        *c_.data, c_.data->UserNo, [this](const FileSlotMenu &menu, int k, const QString &caption) {
            host_.setSlotCaption(menu, k, caption);
        });
}

} // namespace keyrova::courses
