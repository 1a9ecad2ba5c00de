// The main window's weak-key items of the options menu: the figures gathered from every
// judged key, the heat map window, the weak-key drill and the drawn progress chart.
#include "app/keyboard_window.h"
#include "courses/course_names.h"
#include "courses/course_starter.h"
#include "courses/weak_key_drill.h"
#include "keyboard/pictures.h"
#include "lesson/weak_keys.h"
#include "lesson/weak_keys_window.h"
#include "records/chart_window.h"
#include "records/key_figures.h"
#include "records/progress_graph.h"
#include "romaji/text_conversion.h"

namespace keyrova::app {

namespace {
constexpr int AlphabetKeyboardPicture = 104;
constexpr int KanaKeyboardPicture = 105;
} // namespace

// Keeps the figures of the current member: loads them on the first key of a member and
// saves the previous member's before a switch.
class WeakKeyTracker : public lesson::KeyJudgeObserver {
public:
    explicit WeakKeyTracker(KeyboardWindow &window)
        : w_(window)
    {
    }

    void keyJudged(const lesson::JudgedKey &key) override { recorder().keyJudged(key); }

    lesson::KeyFigureRecorder &recorder()
    {
        const int member = w_.s_.userNo();
        if (member != member_) {
            save();
            records::KeyFigures figures;
            const records::FileStatus status
                = records::loadKeyFigures(w_.s_.env.liveRecordsFolder(), member, figures);
            if (!status.ok() && !status.message.isEmpty())
                w_.message(
                    { status.message, {}, platform::Buttons::Ok, platform::Icon::Exclamation });
            recorder_.replace(figures);
            member_ = member;
        }
        return recorder_;
    }

    void save()
    {
        if (member_ < 0 || !recorder_.dirty())
            return;
        if (records::saveKeyFigures(w_.s_.env.liveRecordsFolder(), member_, recorder_.figures())
                .ok())
            recorder_.markSaved();
    }

    // The file was replaced (a restore): the figures are read from it again when next needed.
    void forget()
    {
        member_ = -1;
        recorder_.replace({});
        recorder_.markSaved();
    }

    void reset()
    {
        recorder();
        // A failure leaves the old file; the figures in memory are cleared either way.
        static_cast<void>(records::clearWeakKeyFigures(w_.s_.env.liveRecordsFolder(), member_));
        recorder_.replace({});
    }

private:
    KeyboardWindow &w_;
    lesson::KeyFigureRecorder recorder_;
    int member_ = -1;
};

void KeyboardWindow::connectWeakKeys()
{
    weakKeys_ = std::make_shared<WeakKeyTracker>(*this);
    engine_->setKeyObserver(weakKeys_.get());
    const auto onItem = [this](const char *name, void (KeyboardWindow::*handler)()) {
        if (QAction *action = menus_->action(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, handler);
    };
    onItem("mnuWeakKeyMap", &KeyboardWindow::openWeakKeyMap);
    onItem("mnuWeakKeyDrill", &KeyboardWindow::startWeakKeyDrill);
    onItem("mnuProgressChart", &KeyboardWindow::openProgressChart);
}

void KeyboardWindow::saveWeakKeyFigures()
{
    if (weakKeys_)
        weakKeys_->save();
}

void KeyboardWindow::reloadWeakKeyFigures()
{
    if (weakKeys_)
        weakKeys_->forget();
}

void KeyboardWindow::resetWeakKeyFigures()
{
    if (weakKeys_)
        weakKeys_->reset();
}

void KeyboardWindow::openWeakKeyMap()
{
    const platform::CourseSet courseSet = engine_->courseSet();
    lesson::WeakKeysWindow window(
        [this, courseSet] {
            return lesson::buildHeatMap(weakKeys_->recorder().figures(), courseSet, s_.keys);
        },
        [this] { resetWeakKeyFigures(); },
        courseSet == platform::CourseSet::Kana ? KanaKeyboardPicture : AlphabetKeyboardPicture,
        this);
    s_.focusWatchOn = false;
    runDialog(window, placeHighOverMain);
}

void KeyboardWindow::startWeakKeyDrill()
{
    const std::vector<int> weak
        = lesson::weakestKeys(weakKeys_->recorder().figures(), engine_->courseSet());
    const auto noDrill = [this] {
        message({ courses::NoWeakKeysText, {}, platform::Buttons::Ok, platform::Icon::None });
    };
    if (weak.empty()) {
        noDrill();
        return;
    }
    // Weak keys no drill character or syllable is typed on (the space bar, a romaji key no
    // kana is spelt with) give no question.
    const platform::CourseSet courseSet = engine_->courseSet();
    const courses::GeneratedCourse drill
        = courses::weakKeyDrill(weak, s_.keys, s_.romajiTable, courseSet);
    const bool started = courseStarter_->startGeneratedSpeedCourse(drill,
        [this, courseSet](romaji::QuestionStore &question, const lesson::CourseDefinition &course) {
            return courses::makeWeakKeyQuestion(
                question, course, courseSet, s_.romajiTable, engine_->romajiLineBuilder(), random_);
        });
    if (!started)
        noDrill();
}

void KeyboardWindow::openProgressChart()
{
    records::ChartWindowSetup setup;
    setup.historyNativePath = records::historyNativePath(s_.env.liveRecordsFolder());
    setup.sources.courseName = [](int set, int no) { return courses::courseShortName(set, no); };
    setup.sources.FileNameList = s_.data.FileNameList;
    setup.memberNo = s_.userNo();
    setup.courseSet = engine_->courseSet();
    setup.courseId = engine_->course().recordCourseId;
    records::ChartWindow window(setup, this);
    s_.focusWatchOn = false;
    runDialog(window, placeHighOverMain);
}

} // namespace keyrova::app
