// The main window's speed-up courses and what follows a trial: the scoring, the result
// window, the record of the trial and the progress graph.
#include "app/fonts.h"
#include "app/form_keyboard.h"
#include "app/placement.h"
#include "courses/course_names.h"
#include "courses/generators.h"
#include "courses/speed_courses.h"
#include "lesson/result_window.h"
#include "records/graph_window.h"
#include "records/progress_graph.h"
#include "romaji/text_conversion.h"

#include <QMenu>

namespace keyrova::app {

namespace {

// The converters' messages go through the session, so the focus watch stays quiet.
class SessionMessages : public platform::MessageBoxes {
public:
    SessionMessages(Session &session, QWidget *parent)
        : s_(session)
        , parent_(parent)
    {
    }
    platform::Answer show(const platform::MessageRequest &request, QWidget *) override
    {
        // The parent asked for by the caller is ignored: these messages belong to the window given
        // to the constructor.
        return s_.message(request, parent_);
    }

private:
    Session &s_;
    QWidget *parent_;
};

} // namespace

void FormKeyboard::setUpScoring()
{
    // Scoring reaches the window only through these functions and the hooks below. Each function
    // captures the window itself, so the window must outlive their use.
    lesson::ScoringSeams seams;
    seams.recordTrial = [this] { recordTrial(); };
    seams.showGraph = [this] { showGraph(); };
    seams.showResultForm = [this](const lesson::ResultTexts &texts) { showResultForm(texts); };
    seams.retrySave = [this](const records::FileStatus &status) { return askRetrySave(status); };
    scoring_ = std::make_unique<lesson::Scoring>(
        s_.folders(), s_.data, *s_.platform.clock, *this, *engine_, seams);
    // The hooks form a chain: the engine calls scoring_, and scoring_ has this window as its other
    // hooks. The engine gets a bare pointer, so scoring_ has to exist first and must not be
    // destroyed while the engine can still call it.
    engine_->setHooks(scoring_.get());
    scoring_->setOtherHooks(this);
    connect(
        &speedTimer_, &QTimer::timeout, this, [this] { scoring_->speedTimerTick(isMinimized()); });
    for (const courses::SpeedCourse &course : courses::speedCourses()) {
        const QString item = QString::fromLatin1(course.item);
        // The item name is captured by value because the loop's string is gone by the time the
        // menu item is triggered; startSpeedCourse looks the course up again by that name.
        if (QAction *action = menus_->action(item))
            connect(action, &QAction::triggered, this, [this, item] { startSpeedCourse(item); });
    }
}

void FormKeyboard::startSpeedCourse(const QString &item)
{
    // An item name that is not in the course table starts nothing and leaves the lesson state
    // untouched.
    const courses::SpeedCourse *course = courses::findSpeedCourse(item);
    if (!course)
        return;
    lesson::LessonState &state = engine_->state();
    using courses::SpeedFamily;
    if (course->family == SpeedFamily::TextFile)
        state.MenuReturnKeys = course->returnKeys; // so a failed load reopens this item
    if (course->reader == courses::TextReader::Romaji)
        s_.keys.useRomajiInput();
    const bool timed = course->trial != courses::Trial::None;
    // Each limit is half a second short of the round time: 599.5 of 600 seconds for TenMinutes,
    // 59.5 of 60 for the other trials. Without a trial the value is computed but not used.
    const float trialSeconds = course->trial == courses::Trial::TenMinutes ? 599.5f : 59.5f;
    if (timed && course->family == SpeedFamily::TextFile) {
        state.RepeatText = true;
        state.TrialSeconds = trialSeconds;
    }
    // A negative mode in the table means that CourseMode stays as it is.
    if (course->mode >= 0)
        state.CourseMode = course->mode;
    state.CourseTitle = course->title;
    state.CourseDataFile = course->dataFile;
    // Both numbers start out equal; showGraph picks the course to show by RecordCourseId.
    state.CourseNo = state.RecordCourseId = course->courseNo;

    // The families share one order: prepare the engine, fill the question, then wait for the space
    // key. What course->source holds depends on the family: the line itself for FixedText, a fixed
    // character pool for RandomText, a file path for TextFile.
    switch (course->family) {
    case SpeedFamily::FixedText:
        engine_->prepareSpeedCourse();
        state.Question.setLine(1, course->source);
        state.Question.setLine(2, QString());
        engine_->countQuestionChars();
        engine_->waitSpaceKeyDowntoStart();
        // Positions count from 1, as the line numbers given to setLine do.
        state.CharPos = state.LineNo = 1;
        state.MenuReturnKeys = course->returnKeys;
        return;
    case SpeedFamily::RandomText:
        state.QuestionLength = course->questionLength;
        if (timed)
            state.TrialSeconds = trialSeconds;
        engine_->prepareSpeedCourse();
        // The generator is given only the state and the random source, so the question length and
        // the character pool have to be in the state before the call.
        state.QuestionChars = randomPool(*course);
        courses::makeRandomQuestion(state, random_);
        if (timed)
            state.TimedTrial = true;
        engine_->waitSpaceKeyDowntoStart();
        state.MenuReturnKeys = course->returnKeys;
        return;
    case SpeedFamily::TextFile:
        engine_->prepareSpeedCourse();
        // When the text cannot be loaded, the course stops before anything is counted or awaited.
        // The window is cleared only if the course asks for it, and the keys stored at the top of
        // this function then take the learner back to the menu.
        if (!loadText(*course)) {
            if (course->clearOnFail)
                clsForMenu();
            sendMenuKeys(state.MenuReturnKeys);
            return;
        }
        engine_->countQuestionChars();
        // Set only once the text has loaded, so a failed load does not get as far as marking a
        // timed trial.
        if (timed)
            state.TimedTrial = true;
        engine_->waitSpaceKeyDowntoStart();
        state.CharPos = state.LineNo = 1;
        return;
    }
}

// A speed-up course whose question a generator makes (the weak-key drill): prepared, judged,
// reviewed and recorded like the built-in random texts. A generator that makes nothing
// leaves the window as the menu left it and returns false.
bool FormKeyboard::startGeneratedSpeedCourse(const QString &title, int courseNo,
    const QString &returnKeys, const std::function<bool(lesson::LessonState &)> &makeQuestion)
{
    lesson::LessonState &state = engine_->state();
    if (state.CourseSet == keyboard::CourseSetRomaji)
        s_.keys.useRomajiInput(); // the other sets' fills left it off
    // A timed text course sets this to true in startSpeedCourse; without the reset, that value
    // would carry over into the generated drill.
    state.RepeatText = false;
    state.CourseMode = lesson::course_mode::SpeedUp;
    state.CourseTitle = title;
    state.CourseNo = state.RecordCourseId = courseNo;
    engine_->prepareSpeedCourse();
    // The generator runs after prepareSpeedCourse and writes into the prepared state. The return
    // keys are stored only after it succeeds, so a failure leaves the earlier ones in place.
    if (!makeQuestion(state)) {
        clsForMenu();
        return false;
    }
    // Only the font family changes; the window keeps its point size.
    if (engine_->romajiInput())
        setFont(QFont(GothicFont, font().pointSize()));
    finishCourseStart();
    state.MenuReturnKeys = returnKeys;
    return true;
}

QString FormKeyboard::randomPool(const courses::SpeedCourse &course) const
{
    const keyboard::KeyboardModel &keys = s_.keys;
    switch (course.pool) {
    case courses::RandomPool::HomeUpperLower:
        // The rows come from the keyboard model, so the pool follows the character rows that model
        // currently holds. A Fixed pool drops out of the switch and uses the course's own source
        // string.
        return keys.homeRowChars + keys.upperRowChars + keys.lowerRowChars;
    case courses::RandomPool::HomeUpperLowerNumber:
        return keys.homeRowChars + keys.upperRowChars + keys.lowerRowChars + keys.numberRowChars;
    case courses::RandomPool::Fixed:
        break;
    }
    return course.source;
}

// Reads a built-in text (the whole file) with the course's reader; false when the course
// cannot start (the reader has told the learner why).
bool FormKeyboard::loadText(const courses::SpeedCourse &course)
{
    lesson::LessonState &state = engine_->state();
    romaji::TextSource source;
    source.path = course.source;
    source.mondaiFolder = s_.env.mondaiFolder;
    source.wholeFileMondai = true;
    // The messages object is local, as the readers need it only during the calls below.
    SessionMessages messages(s_, this);
    romaji::ConversionResult result;
    switch (course.reader) {
    case courses::TextReader::Alphabet:
        result = romaji::alphabetFileToMondai(source, state.Question, messages);
        break;
    case courses::TextReader::Kana:
        result = romaji::kanaFileToMondai(source, state.Question, messages);
        break;
    case courses::TextReader::Romaji:
        result = romaji::romajiFileToMondai(source, s_.romajiTable,
            s_.romajiSettings.tsuDoubleConsonant(s_.userNo()), state.Question, messages);
        engine_->resetRomajiPosition(); // the lines were built inside the converter
        break;
    }
    // Both fields are written even when the load fails, so the state tells the rest of the lesson
    // that the start was aborted.
    state.StartAborted = result.startAborted;
    state.CourseRecordName = result.courseRecordName; // the file's name in the records
    return !result.startAborted;
}

void FormKeyboard::recordTrial()
{
    // The facts are taken once, outside the retry loop, so each further attempt records the same
    // trial.
    const records::TrialFacts trial = scoring_->trialFacts();
    // A failure is reported by the Retry/Cancel message; the graph then shows the history as
    // it stands.
    if (!platform::saveWithRetry(
            [&] { return records::RecordTrial(s_.env.liveDataFolder(), trial, registerPracticeFile_); },
            [this](const records::FileStatus &status) { return askRetrySave(status); })
             .ok())
        return;
}

void FormKeyboard::showGraph()
{
    // The graph window is made on first use and kept. Its setup is filled in only then, while the
    // learner, course set, course and speed are handed over anew at each showing.
    if (!graph_) {
        records::GraphWindowSetup setup;
        setup.strokNativePath = records::strokNativePath(s_.env.liveDataFolder());
        setup.WindowsFamily = s_.env.windowsFamily;
        setup.sources.courseName = [](int set, int no) { return courses::MondaiName(set, no); };
        setup.sources.FileNameList = s_.data.FileNameList;
        for (const QString &name : s_.data.UserName)
            setup.sources.UserName << name;
        setup.onHelp = [this] { openHelp(); };
        graph_ = std::make_unique<records::GraphWindow>(setup, this);
    }
    const lesson::LessonState &state = engine_->state();
    // A trial without a speed is passed on as 0.0.
    graph_->prepareToShow(
        { s_.userNo(), state.CourseSet, state.RecordCourseId, scoring_->nowSpeed().value_or(0.0) });
    s_.focusWatchOn = false;
    runDialog(*graph_, placeBelowMainTop);
}

void FormKeyboard::showResultForm(const lesson::ResultTexts &texts)
{
    // Unlike the graph window, the form is a local that exists only for this call, so its
    // connection ends with it.
    lesson::ResultForm form(this);
    form.present(texts);
    connect(&form, &lesson::ResultForm::activated, this, [this] { s_.focusWatchOn = false; });
    runDialog(form, centerOverMain);
}

} // namespace keyrova::app
