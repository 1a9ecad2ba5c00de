/*
 * Carries out what the main window does when the course set is switched, a top menu opens, the
 * romaji introductory menu opens or closes, the program loses the front, or the member's data is
 * restored or cleared. Each handler turns one such event into an ordered run of calls on the
 * session, the lesson engine, the guidance, the scoring and the view, which hold the state between
 * events. Most paths meet in resetForMenu(), which works from the course set the engine holds at
 * that moment, so the order of choosing a set, resetting and filling the key table matters. The
 * session's flags for the focus watch and the introductory menu link the handlers: one sets them
 * and another reads them later.
 */
#include "app/main_window_controller.h"

#include "app/startup.h"
#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"
#include "platform/version.h"
#include "records/settings_file.h"

#include <optional>

namespace keyrova::app {

using lesson::CourseMode;
using platform::Answer;
using platform::Buttons;
using platform::CourseSet;
using platform::Icon;

namespace {

const QString Crlf = QStringLiteral("\r\n");
// Ends with a blank line, so that a warning can be appended straight after it.
const QString English101Notice
    = QStringLiteral("ﾌﾟﾛｸﾞﾗﾑは１０１英語キーボードを認識しました。") + Crlf + Crlf;
const QString SorryJis106Only
    = QStringLiteral("申し訳ありません。１０６日本語キーボード対応となっております。");
const QString MenuBarHint
    = QStringLiteral("この上のメニューをクリックしてコースを選択して下さい。");
const QString KyaHint
    = QStringLiteral("「きゃ」等は「Kya」と３打で効率的に入力できます。それを練習しましょう。");
const QString ClearedTrainingPattern = QStringLiteral("FFS");
constexpr int KyaButton = 18; // "きゃきゅきょ・・" shows its hint under the question

// When a top menu's reset runs.
enum class Reset { Always, UnlessGuidanceRunning };
// When it clears the question area: before the guidance stops, or with its reset.
enum class UpperPart { Kept, ClearedFirst, ClearedWithReset };

// What a top menu does when it opens, in this order: the introductory menu is left, the
// question area cleared, the guidance stopped, the pointer made the arrow, the course mode
// and set chosen, the menu reset run (which locks input), the guidance line hidden.
struct TopMenuRule {
    const char *menu;
    bool shutWhileGuidedOrIntroduced; // nothing happens while either runs
    bool leavesIntroductoryMenu;
    UpperPart upperPart;
    bool stopsGuidance;
    bool arrowPointer;
    // Empty here or in the course set below means that the engine keeps what it has.
    std::optional<CourseMode> mode;
    std::optional<CourseSet> courseSet;
    // The guidance is looked at after stopsGuidance has been carried out, not when the menu opens.
    Reset reset;
    bool hidesGuidanceLabel;
};

// With the guidance running, "mnuROMAJIubimove" only sets the arrow pointer and hides the guidance
// line: it does not stop the guidance, so its reset is skipped and the input is not locked. With
// no guidance running, the same row also resets.
const TopMenuRule TopMenuRules[] = {
    { "KanaAlphabetchoice", false, false, UpperPart::ClearedWithReset, false, true, {}, {},
        Reset::UnlessGuidanceRunning, false },
    { "mnuAlphPostionLeran", false, true, UpperPart::Kept, true, true, CourseMode::FingerMove, {},
        Reset::Always, false },
    { "mnuAlphSpeedup", false, true, UpperPart::Kept, true, true, CourseMode::SpeedUp,
        CourseSet::Alphabet, Reset::Always, false },
    { "mnuKanaPostionLeran", false, true, UpperPart::Kept, true, true, CourseMode::FingerMove,
        CourseSet::Kana, Reset::Always, false },
    { "mnuKanaSpeedup", false, true, UpperPart::Kept, true, true, CourseMode::SpeedUp,
        CourseSet::Kana, Reset::Always, false },
    { "mnuRomajiPositionStep2", false, true, UpperPart::Kept, true, false, {}, {}, Reset::Always,
        false },
    { "mnuRoMaJiSpeedUp", false, true, UpperPart::Kept, true, true, CourseMode::SpeedUp, {},
        Reset::UnlessGuidanceRunning, true },
    { "mnuROMAJIubimove", false, false, UpperPart::Kept, false, true, {}, {},
        Reset::UnlessGuidanceRunning, true },
    { "mnuEnd", true, false, UpperPart::Kept, false, true, {}, {}, Reset::Always, false },
    { "mnuOption", false, false, UpperPart::ClearedFirst, true, true, {}, {}, Reset::Always,
        false },
};

} // namespace

// Only keeps references, so all six objects must outlive the controller.
MainWindowController::MainWindowController(Session &session, lesson::LessonEngine &engine,
    lesson::Scoring &scoring, guidance::GuidanceEngine &guidance, lesson::LessonView &controls,
    MainWindowView &view)
    : s_(session)
    , engine_(engine)
    , scoring_(scoring)
    , guidance_(guidance)
    , controls_(controls)
    , view_(view)
{
}

// Brings the lesson, the view and the scoring back to the state a menu starts from. The engine's
// reset also locks the input, so a caller that wants typing afterwards has to unlock it again, as
// openIntroductoryMenu() does.
void MainWindowController::resetForMenu()
{
    view_.setArrowPointer();
    engine_.resetForMenu(); // the lesson's fields, timers, pictures and labels
    view_.hideForMenuReset();
    scoring_.resetForMenu();
    // The table is filled for the set the engine holds now. A caller changing the set must select
    // it before this reset, as topMenuOpened() does, or fill the table again afterwards, as
    // switchCourseSet() does. The kana table depends on the keyboard subtype and is filled by the
    // kana branches of activate() and switchCourseSet().
    if (engine_.courseSet() != CourseSet::Kana) {
        s_.keys.fillAlphabetKeyTable(engine_.courseSet());
        view_.applyFillFonts();
    }
}

// --- The member's course set -------------------------------------------------------------------

void MainWindowController::applyHomePosition()
{
    const bool kana = s_.courseSet() == CourseSet::Kana;
    // Kept in the session because later steps read it: the layout file below and the index finger
    // keys in activate().
    s_.rightOneActive = records::rightOneHomePosition(s_.data);
    view_.setKeyboardPicture(keyboard::keyboardPictureNumber(kana, s_.rightOneActive));
    s_.loadKeyLayout(keyboard::layoutFileFor(s_.rightOneActive), engine_.courseSet());
    view_.applyFillFonts();
}

void MainWindowController::activate()
{
    s_.focusWatchOn = true;
    // Only a shared login offers the change of user; showCourseSetMenus() applies the same test
    // when the set is switched.
    if (!s_.env.isWindows95Type())
        view_.setMenuVisible(QStringLiteral("UserChange"), false);
    applyHomePosition();
    engine_.setCaptionHead(QStringLiteral("Keyrova      "));
    view_.setMenuVisible(QStringLiteral("KanaAlphabetchoice"), false);

    const CourseSet courseSet = s_.courseSet();
    engine_.selectCourseSet(courseSet);
    view_.showCourseSetMenus(courseSet);
    // Needs the rightOneActive that applyHomePosition() has just stored, so it must stay after
    // that call.
    s_.indexFingerKeys
        = keyboard::indexFingerDrillKeys(courseSet == CourseSet::Kana, s_.rightOneActive);
    switch (courseSet) {
    case CourseSet::Kana:
        view_.showCapsLockLamp(false);
        // Uses the subtype the session already holds. Asking the keyboard for it, and warning
        // about it, belongs to switchCourseSet(), so activation shows no message.
        s_.keys.fillKanaKeyTable(s_.keys.keyboardSubtype);
        view_.applyFillFonts();
        setVersionCaption(QStringLiteral("   かな入力  ") + QStringLiteral("    "));
        break;
    case CourseSet::Romaji:
        view_.showCapsLockLamp(false);
        setVersionCaption(QStringLiteral("    ローマ字　"));
        break;
    case CourseSet::Alphabet:
        view_.showCapsLockLamp(true);
        setVersionCaption(QStringLiteral("    ") + QStringLiteral("     Alphabet     "));
        break;
    }
    view_.setMenuVisible(QStringLiteral("mnuROMAJIubimove"), false);
}

// The caption on activation: the caption head, the set's suffix, the course title and, on a
// shared login, the member's name.
void MainWindowController::setVersionCaption(const QString &suffix)
{
    // The suffix goes into this caption only and is not stored in the caption head, so a later
    // showCaption() writes the head without it. showCourseSetMenus() does the opposite and makes
    // its suffix part of the head.
    view_.setWindowCaption(records::mainWindowCaption(
        engine_.captionHead() + suffix, engine_.course().title, s_.env.windowsFamily, s_.data));
}

void MainWindowController::showCaption()
{
    view_.setWindowCaption(
        records::mainWindowCaption(engine_.captionHead() + QStringLiteral("    "),
            engine_.course().title, s_.env.windowsFamily, s_.data));
}

// The steps every course-set switch shares: the menus of the set, the caption, the set.
void MainWindowController::showCourseSetMenus(CourseSet courseSet, const QString &setSuffix)
{
    view_.setMenuVisible(QStringLiteral("UserChange"), s_.env.isWindows95Type());
    view_.setMenuVisible(QStringLiteral("mnuOption"), true);
    view_.showCourseSetMenus(courseSet);
    view_.setMenuVisible(QStringLiteral("mnuROMAJIubimove"), false);
    view_.showCapsLockLamp(courseSet == CourseSet::Alphabet);
    // The head has to be replaced before showCaption(), which builds the caption from it.
    engine_.setCaptionHead(
        QStringLiteral(" Ｋｅｙｒｏｖａ  V ") + platform::version::majorMinor() + setSuffix);
    showCaption();
    // From here on the engine answers with the new set, which is why switchCourseSet() fills the
    // alphabet key table only after this method returns.
    engine_.selectCourseSet(courseSet);
}

void MainWindowController::switchCourseSet(CourseSet courseSet)
{
    switch (courseSet) {
    case CourseSet::Alphabet:
        view_.stopGuidance();
        // The engine still holds the previous set here, so the key table this reset may fill is
        // for that set; the fill further down replaces it.
        resetForMenu();
        view_.useGothicFont();
        engine_.judgeLettersWithEitherShift();
        showCourseSetMenus(CourseSet::Alphabet, QStringLiteral("     Alphabet     "));
        // Asked again at each switch to this set, and stored in the session, where activate()
        // finds it for the kana table.
        s_.keys.keyboardSubtype = s_.platform.keyboardType->keyboardType(1);
        if (s_.keys.keyboardSubtype == 0) {
            view_.message({ English101Notice
                    + QStringLiteral(
                        "このキーボードでは一部の文字が正解入力とならない場合があります。")
                    + Crlf + SorryJis106Only,
                {}, Buttons::Ok, Icon::Critical });
        }
        s_.keys.fillAlphabetKeyTable(engine_.courseSet());
        view_.applyFillFonts();
        view_.buildFileMenus();
        break;
    case CourseSet::Kana:
        view_.clearUpperPart();
        view_.stopGuidance();
        view_.useGothicFont();
        showCourseSetMenus(CourseSet::Kana, QStringLiteral("   かな入力  "));
        s_.keys.keyboardSubtype = s_.platform.keyboardType->keyboardType(1);
        // Comes before the warnings and the fill, so the member settles the home position first.
        // The warnings and the kana table both use the subtype read just above.
        offerRightOneShift();
        showKanaKeyboardWarnings();
        s_.keys.fillKanaKeyTable(s_.keys.keyboardSubtype);
        view_.applyFillFonts();
        view_.buildFileMenus();
        break;
    case CourseSet::Romaji:
        view_.stopGuidance();
        resetForMenu();
        showCourseSetMenus(CourseSet::Romaji, QStringLiteral("   ローマ字 入力  "));
        s_.keys.fillAlphabetKeyTable(engine_.courseSet());
        view_.applyFillFonts();
        view_.buildFileMenus();
        view_.useGothicFont();
        break;
    }
}

void MainWindowController::offerRightOneShift()
{
    const int member = s_.homeSlot();
    // No question when the member has declined before or already uses the right-one home position.
    if (!s_.data.HomePositionAsk[member] || records::rightOneHomePosition(s_.data))
        return;
    const QString text
        = QStringLiteral(
              "かな入力は「右手ワンシフト」のホームポジションで練習されるようお勧めします｡")
        + Crlf + Crlf
        + QStringLiteral(
            "「はい」を押すとホームポジションの選択画面に進み、さらにそこで解説いたします。")
        + Crlf + Crlf
        + QStringLiteral("「いいえ」を押すとこのホームポジションで練習することになります。");
    const Answer answer = view_.message(
        { text, QStringLiteral(" 作 者 か ら の メッセージ"), Buttons::YesNo, Icon::None });
    // Only "no" clears the flag. After "yes" it stays set, so a member who leaves the dialog
    // without taking the right-one position is asked again at the next switch to kana.
    if (answer == Answer::Yes)
        view_.openHomePositionDialog();
    else
        s_.data.HomePositionAsk[member] = false;
}

void MainWindowController::showKanaKeyboardWarnings()
{
    const int subtype = s_.keys.keyboardSubtype;
    // Subtypes 2 and 3329 to 3332 pass without a message. Subtype 0 gets the 101-key notice
    // followed by the warning, with the critical icon; any other, such as 1 or 3333, gets the
    // warning alone without an icon.
    if (subtype == 2 || (subtype >= 3329 && subtype <= 3332))
        return;
    const QString tail
        = QStringLiteral("このキーボードでは一部の仮名文字が正解入力とならない場合があります。")
        + Crlf + SorryJis106Only;
    if (subtype == 0)
        view_.message({ English101Notice + tail, {}, Buttons::Ok, Icon::Critical });
    else
        view_.message({ tail, {}, Buttons::Ok, Icon::None });
}

// --- Top menus ---------------------------------------------------------------------------------

void MainWindowController::topMenuOpened(const QString &menu)
{
    const TopMenuRule *rule = nullptr;
    // The name must match exactly, and a menu without a row does nothing. The loop runs to the
    // end, so if two rows had the same name the later one would count.
    for (const TopMenuRule &candidate : TopMenuRules) {
        if (menu == QLatin1String(candidate.menu))
            rule = &candidate;
    }
    if (rule == nullptr)
        return;
    // Returns before anything is touched, so even the pointer stays as it is.
    if (rule->shutWhileGuidedOrIntroduced
        && (engine_.introduction().GuidanceRunning || s_.workingFromIntroductoryMenu))
        return;
    if (rule->leavesIntroductoryMenu)
        s_.workingFromIntroductoryMenu = false;
    if (rule->upperPart == UpperPart::ClearedFirst)
        view_.clearUpperPart();
    if (rule->stopsGuidance)
        view_.stopGuidance();
    if (rule->arrowPointer)
        view_.setArrowPointer();
    if (rule->mode)
        engine_.chooseCourseMode(*rule->mode);
    // Must come before the reset, which fills the key table for the engine's set. Opening
    // "mnuAlphSpeedup" during a romaji course selects Alphabet here, and resetForMenu() then fills
    // the alphabet table for it.
    if (rule->courseSet)
        engine_.selectCourseSet(*rule->courseSet);
    // Evaluated after the guidance may have been stopped above, so moving this test up could skip
    // a reset that should run.
    const bool resets = rule->reset == Reset::Always
        || (rule->reset == Reset::UnlessGuidanceRunning && !engine_.introduction().GuidanceRunning);
    // The question area goes only together with the reset: opening "KanaAlphabetchoice" while the
    // guidance runs leaves the question on the screen.
    if (resets && rule->upperPart == UpperPart::ClearedWithReset)
        view_.clearUpperPart();
    if (resets)
        resetForMenu(); // also locks the input
    if (rule->hidesGuidanceLabel)
        view_.hideGuidanceLabel();
}

// --- The focus watch ---------------------------------------------------------------------------

// While another application is in front, sounds, the guidance's timers and the finger
// pictures stop (the introductory menu in front keeps its resting fingers), and the notice
// shows unless one of the program's own dialogs or messages is in front.
void MainWindowController::focusCheck(const FocusFacts &facts)
{
    if (facts.mainWindowInFront) {
        if (facts.noticeShown)
            view_.setLostFocusNoticeVisible(false);
        return;
    }
    // The front is only passing back to one of the program's windows, so nothing is stopped and no
    // notice flashes up.
    if (facts.returningToOwnWindow)
        return;
    view_.stopSounds();
    guidance_.focusLost();
    if (!facts.introductoryMenuInFront) {
        view_.stopIntroductoryMenuBlink();
        guidance_.stopIntroDemo();
    }
    view_.hideFingerPictures();
    // The watch is off from introductoryMenuOpening() until introductoryMenuClosed(), so the
    // notice stays away in between although the sounds and timers above have been stopped.
    if (s_.focusWatchOn && !s_.messageShowing)
        view_.setLostFocusNoticeVisible(true);
}

// --- The romaji introductory menu --------------------------------------------------------------

void MainWindowController::openIntroductoryMenu()
{
    guidance_.endForIntroMenu();
    resetForMenu();
    // Has to follow the reset, which locks the input.
    engine_.unlockInputForIntroductoryMenu();
    s_.workingFromIntroductoryMenu = true;
    controls_.setVisible(lesson::Control::Image6, false);
    view_.setMenuVisible(QStringLiteral("KanaAlphabetchoice"), false);
    view_.setMenuEnabled(QStringLiteral("KanaAlphabetchoice"), false);
    view_.setMenuVisible(QStringLiteral("mnuROMAJIubimove"), false);
    showCaption();
    // The reset above filled the table for the earlier set, or left it alone for kana, so the fill
    // below is needed once romaji is selected.
    engine_.selectCourseSet(CourseSet::Romaji);
    s_.keys.fillAlphabetKeyTable(engine_.courseSet());
    view_.applyFillFonts();
    s_.keys.useRomajiInput();
    view_.buildFileMenus();
    view_.useGothicFont();
    view_.setArrowPointer();
    view_.runIntroductoryMenu();
}

// Prepares the keyboard picture and the mode while the introductory menu opens, and returns
// whether the engine has a next course to recommend. The focus watch it turns off is turned on
// again by introductoryMenuClosed().
bool MainWindowController::introductoryMenuOpening()
{
    s_.focusWatchOn = false;
    guidance_.showHomeRowLetters();
    guidance_.restFingers();
    engine_.chooseCourseMode(CourseMode::FingerMove);
    return engine_.recommendsNextCourse();
}

void MainWindowController::introductoryMenuClosed(const IntroductoryMenuOutcome &outcome)
{
    const auto member = std::size_t(s_.userNo());
    // Stored before the test for closing, so the choice is kept even when the program's end closes
    // the menu.
    s_.data.ShowKanaAndRomaji[member] = outcome.showKanaAndRomaji;
    if (s_.closing) // the close ended the menu: no course, nothing shown again
        return;
    s_.focusWatchOn = true;

    guidance_.stopIntroDemo();
    guidance_.setIntroPhase(0);
    engine_.forgetRecommendation();
    view_.hideHomeKeyLabels();
    using Choice = IntroductoryMenuOutcome::Choice;
    switch (outcome.choice) {
    case Choice::Course:
        startIntroductionCourse(outcome.button, outcome.startedBySpace);
        break;
    case Choice::MenuBar:
    case Choice::Cancel:
        // Both choices lead to the menu bar; the flag only tells the hint which of them it was.
        leaveForMenuBar(outcome.choice == Choice::MenuBar);
        break;
    case Choice::Closed:
        engine_.setTimer1(lesson::fingerTimerInterval(s_.data.FingerSpeed[member]), true);
        view_.hideMenuBarArrows();
        break;
    }
}

void MainWindowController::startIntroductionCourse(int button, bool startedBySpace)
{
    const int speed = s_.data.FingerSpeed[std::size_t(s_.userNo())];
    // With a speed of 0 the timer is left as it is.
    if (speed > 0)
        engine_.setTimer1(lesson::fingerTimerInterval(speed), true);
    view_.hideMenuBarArrows();
    s_.workingFromIntroductoryMenu = true;
    view_.startRomajiIntroduction(button, startedBySpace);
    // The hint uses the question's label, so it is written after the introduction has been
    // started.
    if (button == KyaButton) {
        controls_.setText(lesson::Control::Label2, KyaHint);
        controls_.setFontPoints(lesson::Control::Label2, 10);
        controls_.setVisible(lesson::Control::Label2, true);
    }
}

// Button 20 and キャンセル: the learner goes on with the menu bar, shown by an arrow.
void MainWindowController::leaveForMenuBar(bool menuBarButton)
{
    s_.workingFromIntroductoryMenu = false;
    engine_.forgetCourseMenu();
    guidance_.focusLost(); // the step and hands-shift timers stop
    view_.hideMemberList();
    // Undoes the hiding and disabling done by openIntroductoryMenu(), without which this menu
    // could not be reached from the menu bar.
    view_.setMenuVisible(QStringLiteral("KanaAlphabetchoice"), true);
    view_.setMenuEnabled(QStringLiteral("KanaAlphabetchoice"), true);
    view_.setMenuVisible(QStringLiteral("mnuROMAJIubimove"), true);
    view_.setMenuVisible(QStringLiteral("mnuRoMaJiSpeedUp"), true);
    resetForMenu();
    // Shown after the reset, which puts the labels and pictures back and could otherwise take the
    // hint away.
    view_.showMenuBarHint(MenuBarHint, menuBarButton);
    // Comes last so that the timer is off whatever the reset did with it.
    engine_.setTimer1(0, false);
}

// --- Data --------------------------------------------------------------------------------------

void MainWindowController::settingsRestored()
{
    view_.buildFileMenus();
    s_.romajiSettings.loadRomajiSettings(s_.romajiLocation(), s_.userNo());
    const QString &pattern = s_.data.TrainingPattern[std::size_t(s_.userNo())];
    // The engine keeps one pattern to put back after reviews and another for the menu reset. Both
    // are replaced, or one of them would bring back the pattern from before the restore.
    engine_.setPatternRestoredAfterReviews(pattern);
    engine_.setPatternRestoredAtMenuReset(pattern);
    s_.memberCount = countMembers(s_.data);
}

void MainWindowController::practiceDataCleared()
{
    // A one-user login got the installed practice-file list back: identities count from it.
    QString fileNameList;
    // When the list cannot be read, the one in memory stays; the menus below are built from
    // whichever holds.
    if (records::readFileNameList(s_.env.liveDataFolder(), fileNameList).ok())
        s_.data.FileNameList = fileNameList;
    view_.buildFileMenus();
    // Here the two patterns may differ: the menu reset gets the fixed one, while the end of a
    // review gets the member's own from the cleared data.
    engine_.setPatternRestoredAtMenuReset(ClearedTrainingPattern);
    engine_.setPatternRestoredAfterReviews(s_.data.TrainingPattern[std::size_t(s_.userNo())]);

    // The standard romaji spellings; on a shared login the member's own file keeps them, so the
    // reset outlasts the next start (a one-user login got the installed file already).
    s_.romajiTable.resetToStandard();
    // A failed save keeps the old file; the reset still holds for this run.
    if (s_.env.isWindows95Type())
        static_cast<void>(s_.romajiSettings.saveRomajiSettings(s_.romajiLocation(), s_.userNo()));
    // Only the offered spelling is accepted again, as for a new member.
    s_.romajiSettings.setAnySpelling(s_.userNo(), false);
    // Saved on every kind of login, unlike the spellings above; a failed save is ignored here too,
    // and the setting holds for this run.
    static_cast<void>(s_.romajiSettings.saveAnySpelling(s_.romajiLocation(), s_.userNo()));

    // The normal home position (stored as 0 by the reset) and its keyboard picture.
    s_.rightOneActive = false;
    view_.setKeyboardPicture(keyboard::keyboardPictureNumber(false, false));
    if (s_.env.isWindows95Type())
        scoring_.findMaxRecords();
}

} // namespace keyrova::app
