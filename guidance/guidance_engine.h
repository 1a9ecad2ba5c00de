#pragma once
// The basic guidance: a voiced introduction that runs on the main window. A title, a
// demonstration in which the drawn fingers type by themselves, the fingers placed on the
// home keys, the hands moved left and right, and a drill of four keys with a return to the
// home position after every key that leaves it.
//
// Design notes:
// - A state machine: `step` names what the next tick of the guidance timer performs; each
//   row of stepTable() gives its action, the next step and the next interval. The drill
//   step waits for a key with the timer at interval 0; the introduction judge of the lesson
//   engine hands its verdicts to keyOK / keyMiss / missInput, which set the next step.
// - Three timers (the step timer, the hands-shift animation and the demonstration typing)
//   are owned by the window; the engine tells it interval and enabled state, as a timer
//   runs only with both. Time for the hands shift comes from platform::Clock.
// - The window implements GuidanceView (pictures, home-key labels, voices, timers); shared
//   controls (the guidance label, Image6, the finger images) go through the lesson view.
// - Voices play only while the member's guidance voice is on (SoundMode below 10); the
//   timing never depends on whether a voice could be played.
#include "lesson/lesson_engine.h"
#include "lesson/lesson_view.h"
#include "platform/platform.h"
#include "records/settings_file.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace keyrova::guidance {

enum class GuidanceTimer { Steps, HandsShift, DemoTyping };
enum class GuidancePicture { Image4, Image5, Image6, RmarkPicture };

class GuidanceView {
public:
    virtual ~GuidanceView() = default;
    // A timer ticks only while its interval is above 0 and it is enabled; every call
    // restarts the count.
    virtual void setGuidanceTimer(GuidanceTimer timer, int intervalMs, bool enabled) = 0;
    virtual bool isMinimised() const = 0;
    // Shows a keyboard picture (100..109) without changing the member's picture.
    virtual void showKeyboardPicture(int pictureNo) = 0;
    virtual void setPictureVisible(GuidancePicture picture, bool visible) = 0;
    virtual void setHomeKeyLabel(int index, const QString &text, int leftTwips) = 0;
    virtual void setHomeKeyLabelsVisible(bool visible) = 0;
    // A wave file relative to the program folder ("SOUND\intol2.wav").
    virtual void playGuidanceVoice(const QString &relativePath) = 0;
    virtual void stopSound() = 0;
    // The main window's menu reset.
    virtual void resetForCourseMenu() = 0;
    virtual void setArrowPointer() = 0;
};

struct GuidanceContext {
    lesson::LessonEngine *lesson = nullptr;
    lesson::LessonView *lessonView = nullptr;
    records::SettingsData *settings = nullptr;
    const platform::Clock *clock = nullptr;
    // The drill keys the window chose at activation (keyboard::indexFingerDrillKeys); when it
    // gives none, the drill takes those of the member's course set and home position.
    std::function<QString()> indexFingerKeys;
};

// The layout-dependent texts of the drill's introduction.
struct DrillLayout {
    QString homeKeys; // a correct key found here is a home key
    QString secondLine; // "Ｕ のキーを打ってみましょう。" and its kin
    QString keyVoice; // "ukey.wav" and its kin
};
DrillLayout drillLayout(int homePositionNo, bool kana);
// The keyboard picture of a member: 100, 102, 106 or 108; +1 is the shifted-hands variant.
int keyboardPictureFor(int homePositionNo, bool kana);

namespace voice {
inline const QString Folder = QStringLiteral("SOUND\\");
} // namespace voice

inline const QString TitleText = QStringLiteral("     Keyrova ");

class GuidanceEngine {
public:
    struct TimerState {
        int intervalMs = 0;
        bool enabled = false;
        bool running() const { return intervalMs > 0 && enabled; }
    };
    // One row of the step table. nextStep null: unchanged; nextInterval -1: unchanged.
    struct StepRow {
        const char16_t *name;
        void (GuidanceEngine::*action)();
        const char16_t *nextStep;
        int nextInterval;
    };
    static constexpr int Unchanged = -1;
    static const std::vector<StepRow> &stepTable();

    GuidanceEngine(GuidanceContext context, GuidanceView &view);

    // The title at the main window's load, shown at once; the full sequence follows from
    // beginAfterLoad().
    void startAtLoad();
    // Once the window is on the screen and its sound can play: the step timer at 1 ms (the
    // first voice). Only the load's title waits for this: after anything else set the step
    // timer (a stop, a replay, the focus watch) it does nothing.
    void beginAfterLoad();
    // The menu item "基本(&K)", after the window's StopGuidance: the title for 0.7 s, then
    // the sequence from the explanation on.
    void playGuidance();
    // StopGuidance's part of the guidance (the window puts its keyboard picture back).
    void stop();
    // The romaji introductory menu opens: the guidance ends for good ("end").
    void endForIntroMenu();
    // The focus watch: another window is in front.
    void focusLost();

    // Timer ticks.
    void guidanceStepTick();
    void handsShiftTick();
    void introDemoTick();

    // Verdicts of the introduction judge.
    void keyOK(const QString &key);
    void keyMiss(const QString &key);
    void missInput();

    void showHomeRowLetters();
    void armGuidanceKey(const QString &key);
    void startIntroDemo();
    // The drawn fingers rest on the home row while the introductory menu is open.
    void restFingers();
    void stopIntroDemo();

    // State, for the window and the tests.
    const QString &step() const { return step_; }
    int keyIndex() const { return keyIndex_; }
    const QString &nowKey() const { return nowKey_; }
    bool roundClean() const { return roundClean_; }
    const QString &homeKeys() const { return homeKeys_; }
    const QString &drillKeys() const { return drillKeys_; }
    void setIntroPhase(int phase) { introPhase_ = phase; }
    TimerState timer(GuidanceTimer timer) const { return timers_[std::size_t(timer)]; }
    bool voiceOn() const;

private:
    // Step actions.
    void playIntro1();
    void beginDemonstration();
    void endDemonstration();
    void explainBasics();
    void playIntro3();
    void placeFingers();
    void nameIndexFingerKey();
    void playPlacing2();
    void showFingerShape();
    void feelHomeKeys();
    void stopFeeling();
    void explainStroke();
    void introduceDrill();
    void sayDrillKey();
    void drillStep();
    void sayBackHome();
    void checkHome();
    void praiseHomeKey();
    void askAgain();

    void setInterval(GuidanceTimer timer, int intervalMs);
    void setEnabled(GuidanceTimer timer, bool enabled);
    void setTimer(GuidanceTimer timer, int intervalMs, bool enabled);
    void stopAllTimers();
    bool stoppedWhenMinimised();
    void playVoice(const QString &name);
    void setLabel(const QString &text);
    void setLabelPoints(int points);
    void handsShift(double seconds);
    void showTitle(int points);
    void showMemberKeyboard();
    bool kanaKind() const;
    int homePositionNo() const;
    int userNo() const;

    GuidanceContext c_;
    GuidanceView &view_;
    std::array<TimerState, 3> timers_ {};
    bool titleWaitsAfterLoad_ = false; // startAtLoad's title, until beginAfterLoad()
    QString step_;
    int keyIndex_ = 0;
    QString nowKey_;
    bool roundClean_ = true;
    QString homeKeys_;
    QString drillKeys_;
    double handsShiftStart_ = 0;
    double handsShiftSeconds_ = 0;
    bool handsAtHome_ = true;
    int introPhase_ = 0;
};

} // namespace keyrova::guidance
