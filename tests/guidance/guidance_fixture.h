/*
 * Drives the guidance by hand so that minutes of spoken explanation and drill take no real time.
 * The engine asks the fake view for timers; the fixture finds the earliest one due, moves the
 * view's time and the fake clock to it together, and calls the matching tick of the engine. Key
 * presses go to the lesson engine, whose verdicts come back to the guidance through the hooks. The
 * labels, voices and pictures that result stay in the two fake views, where the tests read them.
 */
#pragma once
// The guidance over a real lesson engine and key table, a fake lesson view and a fake
// guidance view whose three timers run on simulated time with the fake clock.
#include "guidance/guidance_engine.h"
#include "keyboard/key_table.h"
#include "lesson/lesson_engine.h"
#include "platform/fake_platform.h"
#include "romaji/romaji_table.h"
#include "tests/lesson/fake_lesson_view.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace keyrova::guidance::testing {

struct TimedEvent {
    qint64 at;
    QString what;
};

class FakeGuidanceView : public GuidanceView {
public:
    struct Timer {
        int interval = 0;
        bool enabled = false;
        qint64 due = 0;
        // An interval of 0 stops the timer even while it is enabled; the drill stands still this
        // way while it waits for a key.
        bool running() const { return interval > 0 && enabled; }
    };
    qint64 now = 0; // simulated milliseconds
    std::array<Timer, 3> timers {};
    bool minimised = false;
    int keyboardPicture = 100;
    QList<int> pictureLog;
    QHash<int, bool> pictures;
    std::array<QString, 8> homeKeyTexts {};
    std::array<int, 8> homeKeyLefts {};
    bool homeKeysVisible = false;
    QList<TimedEvent> voices;
    int soundStops = 0;
    int menuResets = 0;

    void setGuidanceTimer(GuidanceTimer timer, int intervalMs, bool enabled) override
    {
        Timer &t = timers[std::size_t(timer)];
        t.interval = intervalMs;
        t.enabled = enabled;
        // Setting a timer counts its interval afresh from the present simulated time, even if it
        // was already running.
        t.due = now + intervalMs;
    }
    bool isMinimised() const override { return minimised; }
    void showKeyboardPicture(int pictureNo) override
    {
        keyboardPicture = pictureNo;
        pictureLog.append(pictureNo);
    }
    void setPictureVisible(GuidancePicture picture, bool visible) override
    {
        pictures[int(picture)] = visible;
    }
    void setHomeKeyLabel(int index, const QString &text, int leftTwips) override
    {
        homeKeyTexts[std::size_t(index)] = text;
        homeKeyLefts[std::size_t(index)] = leftTwips;
    }
    void setHomeKeyLabelsVisible(bool visible) override { homeKeysVisible = visible; }
    void playGuidanceVoice(const QString &path) override { voices.append({ now, path }); }
    void stopSound() override { ++soundStops; }
    void resetForCourseMenu() override { ++menuResets; }
    void setArrowPointer() override { }

    bool running(GuidanceTimer timer) const { return timers[std::size_t(timer)].running(); }
    // A picture the guidance never touched reads as hidden, because value() gives false for a
    // missing key.
    bool shown(GuidancePicture picture) const { return pictures.value(int(picture)); }
    QStringList voiceNames() const
    {
        QStringList names;
        for (const TimedEvent &e : voices)
            names << e.what;
        return names;
    }
};

// Hands the introduction judge's verdicts to the guidance, as the main window does.
class GuidanceHooks : public lesson::LessonHooks {
public:
    GuidanceEngine *guidance = nullptr;
    void guidanceKeyOK(const QString &key) override { guidance->keyOK(key); }
    void guidanceKeyMiss(const QString &key) override { guidance->keyMiss(key); }
    void guidanceMissInput() override { guidance->missInput(); }
};

class GuidanceFixture : public ::testing::Test {
protected:
    GuidanceFixture()
        : lesson(lessonContext(), lessonView, &hooks)
        , guidance(guidanceContext(), view)
    {
        // The lesson takes the hooks and the guidance takes the lesson, so the pointer back can be
        // set only now. It is null until here, so no key may reach the lesson earlier.
        hooks.guidance = &guidance;
        keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
        settings.FingerSpeed[0] = 60;
        settings.SoundMode[0] = 2; // silent keys, guidance voice on
        settings.CourseKind[0] = 2; // romaji
        lesson.selectCourseSet(platform::CourseSet::Romaji);
    }

    lesson::LessonContext lessonContext()
    {
        lesson::LessonContext context;
        context.keys = &keys;
        context.romajiTable = &romajiTable;
        context.settings = &settings;
        context.clock = &clock;
        return context;
    }

    GuidanceContext guidanceContext()
    {
        GuidanceContext context;
        context.lesson = &lesson;
        context.lessonView = &lessonView;
        context.settings = &settings;
        context.clock = &clock;
        // Reads drillKeys when called, not when built, so a test can still choose the keys before
        // it starts the guidance.
        context.indexFingerKeys = [this] { return drillKeys; };
        return context;
    }

    // Turns the romaji fixture into a kana one. The course set is selected last, once the settings
    // and the key table are in place, as in the constructor.
    void useKana(int homePosition)
    {
        settings.CourseKind[0] = 1;
        settings.HomePositionNo[0] = std::int16_t(homePosition);
        keys.fillKanaKeyTable(2);
        lesson.selectCourseSet(platform::CourseSet::Kana);
    }

    // Fires the due timer ticks, in time order, up to `ms` from now.
    void advance(qint64 ms)
    {
        runUntil([] { return false; }, ms);
    }

    // Runs ticks until `done` holds after one (true) or `limitMs` passes (false).
    bool runUntil(const std::function<bool()> &done, qint64 limitMs)
    {
        const qint64 end = view.now + limitMs;
        for (;;) {
            int next = -1;
            qint64 due = std::numeric_limits<qint64>::max();
            for (int i = 0; i < 3; ++i) {
                const auto &t = view.timers[std::size_t(i)];
                // The strict comparison lets the lower timer number go first when two are due at
                // the same moment.
                if (t.running() && t.due < due) {
                    due = t.due;
                    next = i;
                }
            }
            // A tick due exactly at the end still fires; only later ones wait. Time then moves on
            // to the end, so advance(500) takes 500 ms even with no timer running.
            if (next < 0 || due > end) {
                clock.advanceMs(end - view.now);
                view.now = end;
                return false;
            }
            clock.advanceMs(due - view.now);
            view.now = due;
            auto &t = view.timers[std::size_t(next)];
            // Rearmed before the tick, because the tick may set or stop this same timer and its
            // choice must win. Counting from the due time keeps the ticks even: a 120 ms timer set
            // at 4001 ticks at 4121, 4241 and so on.
            t.due = due + t.interval;
            tick(GuidanceTimer(next));
            // Looked at only after a tick, so a condition that already held at the call does not
            // count until a timer has run.
            if (done())
                return true;
        }
    }

    void tick(GuidanceTimer timer)
    {
        switch (timer) {
        case GuidanceTimer::Steps:
            guidance.guidanceStepTick();
            break;
        case GuidanceTimer::HandsShift:
            guidance.handsShiftTick();
            break;
        case GuidanceTimer::DemoTyping:
            guidance.introDemoTick();
            break;
        }
    }

    // The drill waits for a key: its step timer stands at interval 0.
    bool waitingForKey() const
    {
        return guidance.step() == QLatin1String("utikata3")
            && guidance.timer(GuidanceTimer::Steps).intervalMs == 0;
    }

    // From the menu item "基本(&K)" to the first drill key.
    void reachDrill()
    {
        guidance.playGuidance();
        // The explanation takes 700 + 104000 ms in romaji, so 200 simulated seconds leave ample
        // room.
        ASSERT_TRUE(runUntil([this] { return waitingForKey(); }, 200000));
    }

    // Both events fall at the same simulated moment, with no tick between them. Held keys and
    // combinations need their own keyDown and keyUp calls.
    void press(int virtualKey)
    {
        lesson.keyDown(virtualKey, false);
        lesson.keyUp(virtualKey);
    }

    QString label() const { return lessonView.control(lesson::Control::GuidanceLabel).text; }

    // The order of these members matters: the lesson and the guidance are built last, from the
    // addresses of those above them, and destroyed first.
    keyboard::KeyboardModel keys;
    romaji::RomajiTable romajiTable;
    records::SettingsData settings;
    platform::FakeClock clock;
    lesson::testing::FakeLessonView lessonView;
    FakeGuidanceView view;
    GuidanceHooks hooks;
    QString drillKeys;
    lesson::LessonEngine lesson;
    GuidanceEngine guidance;
};

} // namespace keyrova::guidance::testing
