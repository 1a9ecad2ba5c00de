/*
 * Runs the spoken typing introduction as a state machine driven by timers. guidanceStepTick looks
 * step_ up in stepTable, runs that row's action, then takes the next step and its delay from the
 * row. The steps lead from a typing demonstration through finger placement into a drill, where
 * keyOK and keyMiss redirect step_ according to the key struck. Two further timers swing the hands
 * picture and play the demonstration. The timer settings are kept in timers_ and passed on to the
 * view, so changes must go through setTimer for the two to agree.
 */
#include "guidance/guidance_engine.h"

#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"
#include "records/trial_rules.h"

#include <algorithm>

namespace keyrova::guidance {

using lesson::Control;
using lesson::FingerGroup;

namespace {

constexpr int TitlePoints = 36;
constexpr int TextPoints = 18;
constexpr int HandsShiftTickMs = 100;
// Eight phases of 120 ms make 960 ms a character, so about 28 characters fit in the 27000 ms the
// step table gives the demonstration.
constexpr int DemoTickMs = 120;
constexpr int RestingFingersTickMs = 100;
constexpr int GuidanceFingerMs = 400; // the drill's finger animation, not the member's speed
constexpr int DemoPhases = 8;
constexpr int SpaceBar = 32;

const QString DemoAlphabet = QStringLiteral("AKEYROVAKEYROVAKEYROVAKEYROVAKEYROVAKEYROVAKEYROVA");
const QString DemoKana = QStringLiteral("きーろは゛きーろは゛きーろは゛");
const QString DemoCaptionSuffix = QStringLiteral("   さぁー　始めようタッチタイピング");

} // namespace

DrillLayout drillLayout(int homePositionNo, bool kana)
{
    if (homePositionNo == 1) {
        if (kana)
            return { QStringLiteral("ちとしはのりれけ"),
                QStringLiteral("      「に」のキーを打ってみましょう。"),
                QStringLiteral("nikey.wav") };
        return { QStringLiteral("ASDFKL;:"), QStringLiteral("       Ｉ のキーを打ってみましょう。"),
            QStringLiteral("ikey.wav") };
    }
    if (kana)
        return { QStringLiteral("ちとしはまのりれ"),
            QStringLiteral("      「な」のキーを打ってみましょう。"), QStringLiteral("nakey.wav") };
    return { QStringLiteral("ASDFJKL;"), QStringLiteral("       Ｕ のキーを打ってみましょう。"),
        QStringLiteral("ukey.wav") };
}

// Any home position but 0 selects the other picture set here, whereas drillLayout tests for
// exactly 1. The number returned is the hands-at-home picture; handsShiftTick adds 1 to it for the
// shifted hands.
int keyboardPictureFor(int homePositionNo, bool kana)
{
    return keyboard::keyboardPictureNumber(kana, homePositionNo != 0);
}

// A row holds the step's name, its action, the step that follows and the delay before that one
// runs. The names run one ahead of the actions: "intol1.wav" is the step after that voice was
// started, and it begins the demonstration. Unchanged keeps the delay already set, so "ubimodose"
// leaves the 2000 ms from keyOK in force. Names are matched as exact text, so one changed here
// must also change where step_ is assigned.
const std::vector<GuidanceEngine::StepRow> &GuidanceEngine::stepTable()
{
    using G = GuidanceEngine;
    static const std::vector<StepRow> table = {
        { u"", &G::playIntro1, u"intol1.wav", 4000 },
        { u"intol1.wav", &G::beginDemonstration, u"Mawooku", 27000 },
        { u"Mawooku", &G::endDemonstration, u"intol2.wav", 1000 },
        { u"intol2.wav", &G::explainBasics, u"intol3.wav", 7000 },
        { u"intol3.wav", &G::playIntro3, u"okikata1.wav", 10000 },
        { u"okikata1.wav", &G::placeFingers, u"右手人差し指のキーは", 7200 },
        { u"右手人差し指のキーは", &G::nameIndexFingerKey, u"okikata2.wav", 3300 },
        { u"okikata2.wav", &G::playPlacing2, u"okikata.end", 7500 },
        { u"okikata.end", &G::showFingerShape, u"yubisayu.wav", 20000 },
        { u"yubisayu.wav", &G::feelHomeKeys, u"yubisayu_stop", 20000 },
        { u"yubisayu_stop", &G::stopFeeling, u"ubisayuu_end", 2000 },
        { u"ubisayuu_end", &G::explainStroke, u"utikata1", 20000 },
        { u"utikata1", &G::introduceDrill, u"utikata2", 5000 },
        { u"utikata2", &G::sayDrillKey, u"utikata3", 2000 },
        { u"utikata3", &G::drillStep, u"utikata3", 0 },
        { u"ubimodose", &G::sayBackHome, u"HomeKakunin", Unchanged },
        { u"HomeKakunin", &G::checkHome, u"utikata3", 12000 },
        { u"BackHomeKeyOK", &G::praiseHomeKey, u"utikata3", 4000 },
        { u"MissInput", &G::askAgain, u"utikata3", 100 },
    };
    return table;
}

GuidanceEngine::GuidanceEngine(GuidanceContext context, GuidanceView &view)
    : c_(std::move(context))
    , view_(view)
{
}

// --- Settings ------------------------------------------------------------------------------

int GuidanceEngine::userNo() const
{
    return c_.lesson->userNo();
}

// A stored sound mode of 9 still plays the voice, and 10 silences it.
bool GuidanceEngine::voiceOn() const
{
    return c_.settings->SoundMode[std::size_t(userNo())] < 10;
}

// Romaji counts as not kana, so it shares the alphabet's keys, pictures and prompts.
bool GuidanceEngine::kanaKind() const
{
    return platform::courseSetFromStored(c_.settings->CourseKind[std::size_t(userNo())])
        == platform::CourseSet::Kana;
}

int GuidanceEngine::homePositionNo() const
{
    return records::homePositionNo(*c_.settings);
}

// --- Timers --------------------------------------------------------------------------------

void GuidanceEngine::setTimer(GuidanceTimer timer, int intervalMs, bool enabled)
{
    // Any change to the step timer, even stopping it, cancels the start that startAtLoad left
    // pending. A late beginAfterLoad then cannot restart the introduction over something else.
    if (timer == GuidanceTimer::Steps)
        titleWaitsAfterLoad_ = false;
    TimerState &state = timers_[std::size_t(timer)];
    state.intervalMs = std::max(intervalMs, 0);
    state.enabled = enabled;
    view_.setGuidanceTimer(timer, state.intervalMs, state.enabled);
}

// Keeps the enabled flag, so a new interval does not wake a timer that is switched off.
void GuidanceEngine::setInterval(GuidanceTimer timer, int intervalMs)
{
    setTimer(timer, intervalMs, timers_[std::size_t(timer)].enabled);
}

void GuidanceEngine::setEnabled(GuidanceTimer timer, bool enabled)
{
    setTimer(timer, timers_[std::size_t(timer)].intervalMs, enabled);
}

void GuidanceEngine::stopAllTimers()
{
    setTimer(GuidanceTimer::Steps, 0, false);
    setTimer(GuidanceTimer::HandsShift, 0, false);
    setTimer(GuidanceTimer::DemoTyping, 0, false);
}

// A minimised window stops the whole guidance; restoring it does not restart anything.
bool GuidanceEngine::stoppedWhenMinimised()
{
    if (!view_.isMinimised())
        return false;
    // step_ and introPhase_ keep their values; only the timers are stopped.
    stopAllTimers();
    return true;
}

// --- Shared pieces -------------------------------------------------------------------------

void GuidanceEngine::playVoice(const QString &name)
{
    if (voiceOn())
        view_.playGuidanceVoice(voice::Folder + name);
}

void GuidanceEngine::setLabel(const QString &text)
{
    c_.lessonView->setText(Control::GuidanceLabel, text);
}

void GuidanceEngine::setLabelPoints(int points)
{
    c_.lessonView->setFontPoints(Control::GuidanceLabel, points);
}

void GuidanceEngine::showTitle(int points)
{
    setLabelPoints(points);
    setLabel(TitleText);
    c_.lessonView->setVisible(Control::GuidanceLabel, true);
    view_.setPictureVisible(GuidancePicture::RmarkPicture, true);
}

// The flag must match the picture shown, because handsShiftTick chooses its next picture from it.
void GuidanceEngine::showMemberKeyboard()
{
    view_.showKeyboardPicture(keyboardPictureFor(homePositionNo(), kanaKind()));
    handsAtHome_ = true;
}

// Restarts the swing from now. The duration is in seconds, while the step table counts in
// milliseconds.
void GuidanceEngine::handsShift(double seconds)
{
    handsShiftStart_ = c_.clock->secondsSinceMidnight();
    handsShiftSeconds_ = seconds;
    setTimer(GuidanceTimer::HandsShift, HandsShiftTickMs, true);
}

// --- Start and stop ------------------------------------------------------------------------

void GuidanceEngine::startAtLoad()
{
    // No timer is started here. The title stays up until beginAfterLoad, and the empty step name
    // selects the first table row.
    showTitle(TitlePoints);
    c_.lesson->beginIntroduction();
    step_.clear();
    titleWaitsAfterLoad_ = true;
}

void GuidanceEngine::beginAfterLoad()
{
    // setTimer clears the flag, so a second call does nothing.
    if (titleWaitsAfterLoad_)
        setTimer(GuidanceTimer::Steps, 1, true);
}

void GuidanceEngine::playGuidance()
{
    setTimer(GuidanceTimer::Steps, 700, true);
    showTitle(TitlePoints);
    c_.lesson->beginIntroduction();
    c_.lesson->forgetCourseMenu();
    view_.setPictureVisible(GuidancePicture::Image5, false);
    view_.setPictureVisible(GuidancePicture::Image6, false);
    // Enters the table at explainBasics, so a replay skips the opening voice and the
    // demonstration.
    step_ = QStringLiteral("intol2.wav");
    introPhase_ = 0;
    // Zero tells drillStep to begin a new round at the first key, whatever the last key's result
    // was.
    keyIndex_ = 0;
    view_.resetForCourseMenu(); // also locks the lesson's input until the drill arms its key
}

void GuidanceEngine::stop()
{
    // Sound is stopped only while the introduction runs, so calling this at other times does not
    // cut off another sound. The flag has to be read before stopIntroduction below.
    if (c_.lesson->introduction().GuidanceRunning)
        view_.stopSound();
    c_.lesson->setTimer1(0, false);
    stopAllTimers();
    setLabel(QString());
    c_.lessonView->setVisible(Control::GuidanceLabel, false);
    for (GuidancePicture picture : { GuidancePicture::RmarkPicture, GuidancePicture::Image4,
             GuidancePicture::Image5, GuidancePicture::Image6 })
        view_.setPictureVisible(picture, false);
    c_.lesson->stopIntroduction();
}

void GuidanceEngine::endForIntroMenu()
{
    // "end" matches no table row, so a tick that still arrives runs no action.
    step_ = QStringLiteral("end");
    setTimer(GuidanceTimer::Steps, 0, false);
    setTimer(GuidanceTimer::HandsShift, 0, false);
    c_.lesson->setTimer1(0, false);
    c_.lessonView->setVisible(Control::GuidanceLabel, false);
    c_.lesson->endIntroductionForIntroductoryMenu();
    view_.stopSound();
}

// step_, the drill position and the label are kept. Losing the focus before beginAfterLoad also
// cancels the pending start, through setTimer.
void GuidanceEngine::focusLost()
{
    setTimer(GuidanceTimer::Steps, 0, false);
    setTimer(GuidanceTimer::HandsShift, 0, false);
}

// --- The step timer ------------------------------------------------------------------------

void GuidanceEngine::guidanceStepTick()
{
    if (stoppedWhenMinimised())
        return;
    // Every step hides the Caps Lock lamp but the load's first: that one comes once the window
    // is on the screen, after its activation has shown the lamp, which stays until the next
    // step as it did when the first step ran before the activation.
    if (!step_.isEmpty())
        c_.lessonView->setVisible(Control::CapsLockLamp, false);
    // The row's next step and delay are applied after the action, so they override what the action
    // set. An action can choose its own delay only in a row marked Unchanged.
    for (const StepRow &row : stepTable()) {
        if (step_ != QStringView(row.name))
            continue;
        (this->*row.action)();
        if (row.nextStep)
            step_ = QString::fromUtf16(row.nextStep);
        if (row.nextInterval != Unchanged)
            setInterval(GuidanceTimer::Steps, row.nextInterval);
        // step_ already names the following step, so without this return the loop would go on and
        // run that row in the same tick.
        return;
    }
    // "end" and any unknown step: nothing.
}

void GuidanceEngine::playIntro1()
{
    playVoice(QStringLiteral("intol1.wav"));
}

void GuidanceEngine::beginDemonstration()
{
    startIntroDemo();
    view_.setPictureVisible(GuidancePicture::RmarkPicture, false);
    setLabelPoints(TextPoints);
    setLabel(QStringLiteral("      Keyrovaでタッチタイプを\n       身に付けましょう。"));
}

// The demonstration timer stops before the fingers are hidden, so no later phase shows them again.
// The one-second swing fills the 1000 ms until explainBasics.
void GuidanceEngine::endDemonstration()
{
    stopIntroDemo();
    c_.lesson->hideFingersAndKeyTop();
    setLabel(QString());
    handsShift(1);
}

// The swing may have stopped with the hands shifted, so the home picture is put back first. The
// mark and the font size are set here as well because playGuidance arrives without passing through
// beginDemonstration.
void GuidanceEngine::explainBasics()
{
    showMemberKeyboard();
    setTimer(GuidanceTimer::HandsShift, 0, false);
    playVoice(QStringLiteral("intol2.wav"));
    view_.setPictureVisible(GuidancePicture::RmarkPicture, false);
    setLabelPoints(TextPoints);
    setLabel(
        QStringLiteral("基礎練習で、キーボードへの指の\n置き方と、キーの打ち方を勉強します。"));
}

void GuidanceEngine::playIntro3()
{
    playVoice(QStringLiteral("intol3.wav"));
}

void GuidanceEngine::placeFingers()
{
    playVoice(QStringLiteral("okikata1.wav"));
    showHomeRowLetters();
    setLabel(QStringLiteral("\n     キーボードに指を置いてください。"));
}

// The right index finger rests on K in home position 1 and on J otherwise, as in
// showHomeRowLetters.
void GuidanceEngine::nameIndexFingerKey()
{
    playVoice(homePositionNo() == 1 ? QStringLiteral("khome.wav") : QStringLiteral("jhome.wav"));
}

void GuidanceEngine::playPlacing2()
{
    playVoice(QStringLiteral("okikata2.wav"));
}

void GuidanceEngine::showFingerShape()
{
    view_.setPictureVisible(GuidancePicture::Image4, true);
    setLabel(QStringLiteral("卵を持つように指を曲げて、\n直角に指を置きます。"));
}

void GuidanceEngine::feelHomeKeys()
{
    playVoice(QStringLiteral("yubisayu.wav"));
    view_.setHomeKeyLabelsVisible(false);
    setLabel(QStringLiteral("手を左右に動かして、\n指差の触れている感じを\nつかみましょう。"));
    // The 20 seconds match the 20000 ms before stopFeeling runs.
    handsShift(20);
}

// The swing can be cut off in mid-shift, so the home picture has to be restored as well.
void GuidanceEngine::stopFeeling()
{
    setEnabled(GuidanceTimer::HandsShift, false);
    showMemberKeyboard();
}

void GuidanceEngine::explainStroke()
{
    view_.setPictureVisible(GuidancePicture::Image4, false);
    playVoice(QStringLiteral("utikata.wav"));
    setLabel(QStringLiteral(
        "キーは、ほんの一瞬ポンと打ちます。\n打った指はすぐにホームポジション\nに戻します。"));
}

void GuidanceEngine::introduceDrill()
{
    playVoice(QStringLiteral("utikata1.wav"));
    const DrillLayout layout = drillLayout(homePositionNo(), kanaKind());
    // keyOK uses these keys to tell a home key from one the finger must return from, so this step
    // has to run before a key is judged.
    homeKeys_ = layout.homeKeys;
    setLabel(QStringLiteral("     画面の指の動きを見ながら、\n") + layout.secondLine);
}

void GuidanceEngine::sayDrillKey()
{
    playVoice(drillLayout(homePositionNo(), kanaKind()).keyVoice);
}

// Presents one drill key and then waits for keyOK, keyMiss or missInput to give the next step. The
// table returns here after praise, a home check or a repeated request, and GuidanceKeyCorrect
// decides between moving on and asking for the same key again.
void GuidanceEngine::drillStep()
{
    setEnabled(GuidanceTimer::HandsShift, false);
    showMemberKeyboard();
    setLabel(QString());

    // The list is fetched anew at each step. Without a callback, or when it gives nothing, the
    // built-in index finger keys for the layout are used.
    drillKeys_ = c_.indexFingerKeys ? c_.indexFingerKeys() : QString();
    if (drillKeys_.isEmpty())
        drillKeys_ = keyboard::indexFingerDrillKeys(kanaKind(), homePositionNo() == 1);
    if (keyIndex_ == 0) {
        keyIndex_ = 1;
        roundClean_ = true;
    } else if (c_.lesson->introduction().GuidanceKeyCorrect) {
        // keyIndex_ counts from 1. With 6 keys, a correct sixth key makes it 7, which wraps to 1
        // and ends the round. The menu invitation appears only if that round had no miss; either
        // way the next round starts clean.
        if (++keyIndex_ > drillKeys_.size()) {
            keyIndex_ = 1;
            if (roundClean_) {
                view_.setPictureVisible(GuidancePicture::Image6, true);
                setLabel(c_.lesson->courseSet() == platform::CourseSet::Romaji
                        ? QStringLiteral("ここをクリックすると、\nローマ字入門メニューが出ます。")
                        : QStringLiteral("ここをクリックすると、\n練習メニューが出ます。"));
                playVoice(QStringLiteral("backmenu.wav"));
            }
            roundClean_ = true;
        }
    }
    // The list may be shorter than last time: index 6 with 4 keys becomes 4. The inner max keeps
    // the upper bound at 1 for an empty list, since clamp needs bounds in order.
    keyIndex_ = std::clamp<int>(keyIndex_, 1, std::max<int>(int(drillKeys_.size()), 1));

    nowKey_ = drillKeys_.mid(keyIndex_ - 1, 1);
    c_.lesson->drillIntroductionKey(nowKey_, GuidanceFingerMs);
    // The interval drops to 0 but the enabled flag stays, so keyOK can set the timer going again
    // with an interval alone.
    setInterval(GuidanceTimer::Steps, 0);
}

void GuidanceEngine::sayBackHome()
{
    playVoice(QStringLiteral("modose.wav"));
}

void GuidanceEngine::checkHome()
{
    // Twelve seconds match the 12000 ms before the next drill step, which switches the swing off.
    handsShift(12);
}

void GuidanceEngine::praiseHomeKey()
{
    playVoice(QStringLiteral("ok_go.wav"));
    handsShift(4);
}

// Arms the same key again; 100 ms later drillStep presents it once more.
void GuidanceEngine::askAgain()
{
    armGuidanceKey(nowKey_);
}

// --- The drill key -------------------------------------------------------------------------

void GuidanceEngine::armGuidanceKey(const QString &key)
{
    c_.lesson->armIntroductionKey(key, GuidanceFingerMs);
}

void GuidanceEngine::keyOK(const QString &key)
{
    c_.lesson->introductionKeyStruck(true);
    // The sound number is the key number above a base: key 26 gives 2026 for kana and 1026
    // otherwise.
    const int base = kanaKind() ? 2000 : 1000;
    c_.lesson->playKeySound(base + c_.lesson->position().NowKeyNo);
    c_.lesson->setTimer1(0, false);
    c_.lesson->hideFingersAndKeyTop();
    // This short delay holds for a home key; the branch below replaces it with 2000 ms for other
    // keys.
    setInterval(GuidanceTimer::Steps, 150);
    // With home keys "ASDFJKL;", J goes straight to the praise, while U first gets the reminder to
    // move the finger back.
    if (!homeKeys_.contains(key)) {
        setLabel(QStringLiteral("正解です。指はホームポジションに戻していますか。"));
        step_ = QStringLiteral("ubimodose");
        setInterval(GuidanceTimer::Steps, 2000);
    } else {
        setLabel(QStringLiteral("正解です。"));
        step_ = QStringLiteral("BackHomeKeyOK");
    }
}

void GuidanceEngine::keyMiss(const QString &key)
{
    c_.lessonView->closeInputMethod();
    c_.lesson->introductionKeyStruck(false);
    // A space is recorded as a miss but leaves the step and its timer alone, so the key is not
    // asked for again.
    if (c_.lesson->judge().LastKeyCode != SpaceBar) {
        step_ = QStringLiteral("MissInput");
        // The full setTimer is needed because drillStep left the interval at 0; it also switches
        // the timer on if it was off.
        setTimer(GuidanceTimer::Steps, 500, true);
        c_.lesson->expectIntroductionKey(key);
    }
    // This applies to the space bar too, so one stray space withholds the menu invitation at the
    // end of the round.
    roundClean_ = false;
}

// Asks for the key again without recording a miss in the lesson or spoiling the clean round.
void GuidanceEngine::missInput()
{
    setTimer(GuidanceTimer::HandsShift, 0, false);
    step_ = QStringLiteral("MissInput");
    setTimer(GuidanceTimer::Steps, 300, true);
}

// --- Home keys, hands shift and demonstration ----------------------------------------------

void GuidanceEngine::showHomeRowLetters()
{
    static const QString Left[]
        = { QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("F") };
    struct Right {
        const char *text;
        int left;
    };
    static constexpr Right Normal[]
        = { { "J", 4680 }, { "K", 5210 }, { "L", 5740 }, { ";", 6170 } };
    // Home position 1 moves the right hand one key over, from J K L ; to K L ; and :.
    static constexpr Right RightOne[]
        = { { "K", 5200 }, { "L", 5730 }, { ";", 6260 }, { ":", 6690 } };
    for (int i = 0; i < 4; ++i)
        view_.setHomeKeyLabel(i, Left[i], -1);
    const Right *right = homePositionNo() == 1 ? RightOne : Normal;
    // Labels 0 to 3 belong to the left hand and 4 to 7 to the right, so the first right-hand
    // label, number 4, reads J at 4680 or K at 5200.
    for (int i = 0; i < 4; ++i)
        view_.setHomeKeyLabel(4 + i, QString::fromLatin1(right[i].text), right[i].left);
    view_.setHomeKeyLabelsVisible(true);
}

void GuidanceEngine::handsShiftTick()
{
    if (stoppedWhenMinimised())
        return;
    // The clock starts again from 0 at midnight, so plain subtraction would go negative for a
    // swing that spans it.
    const double elapsed
        = records::secondsAcrossMidnight(handsShiftStart_, c_.clock->secondsSinceMidnight());
    // The swing ends only with the hands at home. If the time runs out while they are shifted, one
    // more tick brings them back. The timer stays enabled until a later step switches it off.
    if (elapsed > handsShiftSeconds_ && handsAtHome_)
        return;
    const int picture = keyboardPictureFor(homePositionNo(), kanaKind());
    view_.showKeyboardPicture(handsAtHome_ ? picture + 1 : picture);
    handsAtHome_ = !handsAtHome_;
}

void GuidanceEngine::startIntroDemo()
{
    c_.lessonView->setVisible(Control::Label3, false);
    setTimer(GuidanceTimer::DemoTyping, DemoTickMs, true);
    c_.lesson->startDemonstration(kanaKind() ? DemoKana : DemoAlphabet);
    c_.lessonView->setCaption(c_.lesson->captionHead() + DemoCaptionSuffix);
    view_.setArrowPointer();
}

// Clears the finger pictures and runs the demonstration timer at 100 ms instead of 120, which
// shortens a cycle of eight phases from 960 to 800 ms.
void GuidanceEngine::restFingers()
{
    c_.lesson->restFingers();
    for (int i = 0; i <= 9; ++i)
        c_.lessonView->setFingerVisible({ FingerGroup::ImageNo, i }, false);
    for (int i = 1; i <= 5; ++i)
        c_.lessonView->setFingerVisible({ FingerGroup::ImageShiftAction, i }, false);
    setTimer(GuidanceTimer::DemoTyping, RestingFingersTickMs, true);
}

void GuidanceEngine::stopIntroDemo()
{
    setTimer(GuidanceTimer::DemoTyping, 0, false);
}

// One demonstration character every eight ticks: set up, key top, hands, fingers and stroke.
void GuidanceEngine::introDemoTick()
{
    if (stoppedWhenMinimised())
        return;
    // The phases not listed are pauses. At 120 ms a tick, the key top appears 360 ms after the
    // character is set up, and the stroke comes at 840 ms.
    switch (introPhase_) {
    case 0:
        c_.lesson->demonstrateNextCharacter();
        break;
    case 3:
        c_.lesson->showKeyTopCharacter();
        break;
    case 6:
        for (int i = 2; i <= 7; ++i)
            c_.lessonView->setFingerVisible({ FingerGroup::ImageNo, i }, true);
        break;
    case 7:
        // The last two finger pictures are made visible before the stroke is played.
        for (int i = 8; i <= 9; ++i)
            c_.lessonView->setFingerVisible({ FingerGroup::ImageNo, i }, true);
        c_.lesson->keyDownAction(c_.lesson->position().NowKeyNo);
        break;
    default:
        break;
    }
    // Phase 7 wraps to 0 for the next character. A minimised window returns before this line, so
    // the phase is held.
    introPhase_ = (introPhase_ + 1) % DemoPhases;
}

} // namespace keyrova::guidance
