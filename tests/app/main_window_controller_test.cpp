// The main window's decisions without a window: a fake view records what the controller asks
// for, over a real lesson engine, guidance engine and key table on fake platform services.
#include "app/main_window_controller.h"
#include "platform/fake_platform.h"
#include "platform/version.h"
#include "platform/winpath.h"
#include "tests/guidance/guidance_fixture.h"
#include "tests/lesson/fake_lesson_view.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace keyrova::app {
namespace {

using guidance::testing::FakeGuidanceView;
using lesson::CourseMode;
using platform::CourseSet;
using Choice = IntroductoryMenuOutcome::Choice;

// Stands in for the window by keeping what it is asked for. Requests that set a state overwrite a
// field, so only the last value counts; the others are added to the log, whose order the tests
// compare. Stopping the guidance and asking a message are also passed on, because the controller's
// next steps depend on their results.
class FakeMainWindowView : public MainWindowView {
public:
    explicit FakeMainWindowView(Session &session)
        : s_(session)
    {
    }
    // Null until the fixture's constructor body sets it, because the view is built before the
    // guidance engine. stopGuidance() must not be called earlier.
    guidance::GuidanceEngine *guidance = nullptr;

    // Holds only the names the controller has asked about. Tests that expect a hidden or disabled
    // menu read it with a default of true, so a request that was never made fails instead of
    // passing as false.
    QHash<QString, bool> menuVisible;
    QHash<QString, bool> menuEnabled;
    // Empty until the first request, and an empty value equals no course set, so a comparison also
    // proves that the request was made.
    std::optional<CourseSet> courseSetMenus;
    bool capsLockLamp = false;
    QString caption;
    int keyboardPicture = 0;
    bool notice = false;
    QStringList log; // the requests that change nothing shown above, in order
    QString hint;
    bool hintArrowIsImage5 = false;
    // Each start is appended, so a course started twice shows in the size.
    QList<std::pair<int, bool>> introductionCourses;

    void setMenuVisible(const QString &name, bool visible) override { menuVisible[name] = visible; }
    void setMenuEnabled(const QString &name, bool enabled) override { menuEnabled[name] = enabled; }
    void showCourseSetMenus(CourseSet courseSet) override { courseSetMenus = courseSet; }
    void showCapsLockLamp(bool shown) override { capsLockLamp = shown; }
    void setWindowCaption(const QString &text) override { caption = text; }
    void setKeyboardPicture(int pictureNo) override { keyboardPicture = pictureNo; }
    // The empty overrides leave no trace, so the expected logs do not have to name these requests.
    void applyFillFonts() override { }
    void useGothicFont() override { }
    void setArrowPointer() override { log << QStringLiteral("arrow"); }
    void hideForMenuReset() override { log << QStringLiteral("reset"); }
    void clearUpperPart() override { log << QStringLiteral("clear"); }
    // Really stops the engine after logging, so that the controller finds the guidance stopped in
    // the steps that follow. The menu cases in which a reset runs although the guidance was
    // running depend on this.
    void stopGuidance() override
    {
        log << QStringLiteral("stopGuidance");
        guidance->stop();
    }
    void hideGuidanceLabel() override { log << QStringLiteral("hideLabel"); }
    void hideMemberList() override { }
    void buildFileMenus() override { log << QStringLiteral("fileMenus"); }
    // Goes through the session to the fake platform, where the tests queue the answers and count
    // the requests.
    platform::Answer message(const platform::MessageRequest &request) override
    {
        return s_.message(request);
    }
    void openHomePositionDialog() override { log << QStringLiteral("homePositionDialog"); }
    void stopSounds() override { log << QStringLiteral("stopSounds"); }
    void hideFingerPictures() override { log << QStringLiteral("hideFingers"); }
    void setLostFocusNoticeVisible(bool visible) override { notice = visible; }
    void stopIntroductoryMenuBlink() override { log << QStringLiteral("stopBlink"); }
    void runIntroductoryMenu() override { log << QStringLiteral("introMenu"); }
    void startRomajiIntroduction(int button, bool startedBySpace) override
    {
        introductionCourses.append({ button, startedBySpace });
    }
    void showMenuBarHint(const QString &text, bool menuBarButton) override
    {
        hint = text;
        hintArrowIsImage5 = menuBarButton;
    }
    void hideMenuBarArrows() override { log << QStringLiteral("hideArrows"); }
    void hideHomeKeyLabels() override { log << QStringLiteral("hideHomeKeys"); }

private:
    Session &s_;
};

// Gives an empty array when the file cannot be opened, so the layout file written from it would be
// empty too.
QByteArray readFile(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the real engines and the controller together over a fake platform and two fake views. The
// tests change the session, the engines or the fakes directly, call one controller method, and
// read the result from the engines, the session and the recorded requests.
class MainWindowControl : public ::testing::Test {
protected:
    // The initialisers run in the order the members are declared, not in the order written here.
    // The two context functions are called during this, so they may use only members declared
    // before the engine they serve. The session's settings are filled afterwards in the body,
    // which the engines see because they hold pointers and references to them.
    MainWindowControl()
        : view(session)
        , engine(lessonContext(), lessonView)
        , scoring(session.folders(), session.data, *fake.clock, lessonView, engine, {})
        , guidance(guidanceContext(), guidanceView)
        , controller(session, engine, scoring, guidance, lessonView, view)
    {
        dir.write(QStringLiteral("AppData/nomal.dat"), readFile(KEYROVA_TEST_NOMAL));
        dir.write(QStringLiteral("AppData/RightOne.dat"), readFile(KEYROVA_TEST_RIGHTONE));
        session.platform = fake.platform();
        session.env.windowsFamily = platform::WindowsFamily::Nt;
        session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
        session.env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
        session.data.UserName[0] = QStringLiteral("Taro");
        // Kind 2 is the romaji set. The whole array is filled, so it holds for whichever member is
        // current; the tests then change only entry 0.
        session.data.CourseKind.fill(2);
        session.data.HomePositionAsk.fill(true);
        session.data.TrainingPattern.fill(QStringLiteral("FFS"));
        session.data.FingerSpeed.fill(60);
        view.guidance = &guidance;
        // Tests that never call activate() still need a filled key table, and this one matches the
        // course kind set above.
        session.keys.fillAlphabetKeyTable(CourseSet::Romaji);
    }

    // Hands out pointers into the session, so a setting that a test changes later reaches the
    // engine without building it again. The session must outlive the engine.
    lesson::LessonContext lessonContext()
    {
        lesson::LessonContext context;
        context.keys = &session.keys;
        context.romajiTable = &session.romajiTable;
        context.settings = &session.data;
        context.clock = fake.clock.get();
        return context;
    }

    guidance::GuidanceContext guidanceContext()
    {
        guidance::GuidanceContext context;
        context.lesson = &engine;
        context.lessonView = &lessonView;
        context.settings = &session.data;
        context.clock = fake.clock.get();
        // A function instead of a copy, because activate() changes these keys with the course set
        // and home position and the guidance must read the current ones.
        context.indexFingerKeys = [this] { return session.indexFingerKeys; };
        return context;
    }

    // Counts over all requests since the fixture was built. A test interested in one step takes
    // the difference between the counts before and after it.
    int messagesWith(const QString &text) const
    {
        int n = 0;
        for (const platform::MessageRequest &request : fake.messages->requests())
            n += request.text.contains(text) ? 1 : 0;
        return n;
    }

    // The order of these members matters: each is built from ones above it, and destruction runs
    // the other way, so the controller goes first and the folder last.
    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    Session session;
    FakeMainWindowView view;
    lesson::testing::FakeLessonView lessonView;
    lesson::LessonEngine engine;
    lesson::Scoring scoring;
    FakeGuidanceView guidanceView;
    guidance::GuidanceEngine guidance;
    MainWindowController controller;
};

// Each activation sets the window up for the member's course set and home position. A stored
// home position other than 0 or 1 is the normal one, for the window and the drill alike.
TEST_F(MainWindowControl, ActivationSetsUpTheMembersCourseSetAndHomePosition)
{
    struct Case {
        int kind;
        int home;
        CourseSet courseSet;
        int picture;
        bool rightOne;
        QString drillKeys;
        bool capsLamp;
        QString caption;
    };
    const QString alphabet = QStringLiteral("Keyrova               Alphabet     ");
    const QString kana = QStringLiteral("Keyrova         かな入力      ");
    const QString romaji = QStringLiteral("Keyrova          ローマ字　");
    // Within a set, position 1 has a picture number two higher than position 0 (100 and 102, 106
    // and 108). It also moves the right hand's drill keys one key to the right, UJ to IK, while
    // the left hand's RF stay. The rows with 2, -1 and 7 expect exactly what position 0 gives.
    const Case cases[] = {
        { 0, 0, CourseSet::Alphabet, 100, false, QStringLiteral("UJRF"), true, alphabet },
        { 0, 1, CourseSet::Alphabet, 102, true, QStringLiteral("IKRF"), true, alphabet },
        { 1, 0, CourseSet::Kana, 106, false, QStringLiteral("なますは"), false, kana },
        { 1, 1, CourseSet::Kana, 108, true, QStringLiteral("にのすは"), false, kana },
        { 2, 0, CourseSet::Romaji, 100, false, QStringLiteral("UJRF"), false, romaji },
        { 2, 1, CourseSet::Romaji, 102, true, QStringLiteral("IKRF"), false, romaji },
        // A damaged file: the normal position.
        { 1, 2, CourseSet::Kana, 106, false, QStringLiteral("なますは"), false, kana },
        { 0, -1, CourseSet::Alphabet, 100, false, QStringLiteral("UJRF"), true, alphabet },
        { 2, 7, CourseSet::Romaji, 100, false, QStringLiteral("UJRF"), false, romaji },
    };
    // The rows share one controller, so each must also undo the one before: the second leaves the
    // right-hand position active and the third expects it off again.
    for (const Case &c : cases) {
        session.data.CourseKind[0] = std::int16_t(c.kind);
        session.data.HomePositionNo[0] = std::int16_t(c.home);
        controller.activate();
        const std::string at = std::to_string(c.kind) + " " + std::to_string(c.home);
        EXPECT_EQ(engine.courseSet(), c.courseSet) << at;
        EXPECT_EQ(view.courseSetMenus, c.courseSet) << at;
        EXPECT_EQ(view.keyboardPicture, c.picture) << at;
        EXPECT_EQ(session.rightOneActive, c.rightOne) << at;
        EXPECT_EQ(session.indexFingerKeys, c.drillKeys) << at;
        EXPECT_EQ(view.capsLockLamp, c.capsLamp) << at;
        EXPECT_EQ(view.caption, c.caption) << at;
        if (c.courseSet == CourseSet::Kana)
            EXPECT_EQ(session.keys.keyboardKind, QStringLiteral("kana")) << at;
        // The default of true makes a menu that was never hidden fail here.
        EXPECT_FALSE(view.menuVisible.value(QStringLiteral("KanaAlphabetchoice"), true)) << at;
        EXPECT_FALSE(view.menuVisible.value(QStringLiteral("mnuROMAJIubimove"), true)) << at;
        EXPECT_FALSE(view.menuVisible.value(QStringLiteral("UserChange"), true)) << at; // per user
        EXPECT_TRUE(session.focusWatchOn) << at;
    }
}

// The menu reset locks input and forgets the speed last shown; outside the kana set it fills
// the alphabet key table again (a kana table left by the guidance or a switch).
TEST_F(MainWindowControl, TheMenuResetLocksInputAndRefillsTheAlphabetTableOutsideKana)
{
    // The kana table is filled before each round, so finding "alph" afterwards proves that the
    // reset filled the table again. The kana round expects the table to stay as it was.
    for (const auto [courseSet, keyboardKind] : { std::pair { CourseSet::Kana, "kana" },
             std::pair { CourseSet::Romaji, "alph" }, std::pair { CourseSet::Alphabet, "alph" } }) {
        session.keys.fillKanaKeyTable(2);
        // Selected on the engine alone. Switching through the controller could fill a key table
        // itself and hide what the reset does.
        engine.selectCourseSet(courseSet);
        // Input starts unlocked, so the lock checked below must come from the reset.
        engine.unlockInputForIntroductoryMenu();
        view.log.clear();
        controller.resetForMenu();
        EXPECT_EQ(session.keys.keyboardKind, QLatin1String(keyboardKind)) << keyboardKind;
        EXPECT_TRUE(engine.inputLocked());
        EXPECT_FALSE(scoring.nowSpeed());
        EXPECT_EQ(view.log, QStringList({ "arrow", "reset" }));
    }
}

// Runs the three switches one after another on the same window. The lamp lit by the alphabet
// switch must be out after the kana one, and the table and menus must follow each switch.
TEST_F(MainWindowControl, CourseSetSwitchesAndTheirKeyboardMessages)
{
    const QString english101 = QStringLiteral("ﾌﾟﾛｸﾞﾗﾑは１０１英語キーボードを認識しました。");
    const QString someKana = QStringLiteral("一部の仮名文字");
    fake.keyboardType->subtype = 0;
    controller.switchCourseSet(CourseSet::Alphabet);
    EXPECT_EQ(view.courseSetMenus, CourseSet::Alphabet);
    EXPECT_EQ(engine.courseSet(), CourseSet::Alphabet);
    EXPECT_TRUE(engine.judge().IgnoreLetterCase);
    EXPECT_TRUE(view.capsLockLamp);
    // The next lines index the first request, so the test has to stop here if there is none.
    ASSERT_EQ(fake.messages->requests().size(), 1);
    EXPECT_EQ(fake.messages->requests()[0].icon, platform::Icon::Critical);
    EXPECT_TRUE(fake.messages->requests()[0].text.startsWith(english101));
    EXPECT_EQ(view.caption,
        QStringLiteral(" Ｋｅｙｒｏｖａ  V ") + platform::version::majorMinor()
            + QStringLiteral("     Alphabet         "));

    // Kana: subtypes 2 and 3329..3332 pass silently; 0 names the 101 keyboard, others warn.
    session.data.HomePositionAsk[0] = false;
    struct KanaCase {
        int subtype;
        int warnings;
        int english101;
    };
    // Counts are compared as differences because the alphabet switch has already left one message
    // naming the 101 keyboard. Subtype 0 adds one message with that text, subtype 5 adds one
    // without it, and 2 and 3330 add none.
    for (const KanaCase c : { KanaCase { 2, 0, 0 }, { 3330, 0, 0 }, { 0, 1, 1 }, { 5, 1, 0 } }) {
        const int before = int(fake.messages->requests().size());
        const int before101 = messagesWith(english101);
        fake.keyboardType->subtype = c.subtype;
        controller.switchCourseSet(CourseSet::Kana);
        EXPECT_EQ(int(fake.messages->requests().size()) - before, c.warnings) << c.subtype;
        EXPECT_EQ(messagesWith(english101) - before101, c.english101) << c.subtype;
    }
    // Three messages have been shown by now, one for the alphabet switch and one each for the kana
    // subtypes 0 and 5. Two of them speak of some kana characters.
    EXPECT_EQ(messagesWith(someKana), 2);
    EXPECT_EQ(view.courseSetMenus, CourseSet::Kana);
    EXPECT_EQ(engine.courseSet(), CourseSet::Kana);
    EXPECT_EQ(session.keys.keyboardKind, QStringLiteral("kana"));
    EXPECT_FALSE(view.capsLockLamp);

    controller.switchCourseSet(CourseSet::Romaji);
    EXPECT_EQ(view.courseSetMenus, CourseSet::Romaji);
    EXPECT_TRUE(session.keys.romajiInput);
    EXPECT_TRUE(view.caption.contains(QStringLiteral("ローマ字 入力")));
    // Read without a default, so a menu that was never shown would give false and fail.
    EXPECT_TRUE(view.menuVisible.value(QStringLiteral("mnuOption")));
}

TEST_F(MainWindowControl, RightOneShiftIsOfferedUntilDeclinedAndNeverToItsOwnMembers)
{
    // Subtype 2 brings no keyboard warning, so each message counted in this test is the offer
    // itself.
    fake.keyboardType->subtype = 2;
    fake.messages->queueAnswer(platform::Answer::Yes);
    controller.switchCourseSet(CourseSet::Kana);
    ASSERT_EQ(fake.messages->requests().size(), 1);
    EXPECT_EQ(fake.messages->requests()[0].title, QStringLiteral(" 作 者 か ら の メッセージ"));
    EXPECT_TRUE(view.log.contains(QStringLiteral("homePositionDialog")));
    // Accepting opens the dialog but leaves the question on; only a No turns it off. The third
    // switch below therefore adds nothing to the two requests.
    EXPECT_TRUE(session.data.HomePositionAsk[0]);

    fake.messages->queueAnswer(platform::Answer::No);
    controller.switchCourseSet(CourseSet::Kana);
    EXPECT_EQ(fake.messages->requests().size(), 2);
    EXPECT_FALSE(session.data.HomePositionAsk[0]);
    controller.switchCourseSet(CourseSet::Kana);
    EXPECT_EQ(fake.messages->requests().size(), 2);

    // A member on the right-hand-one-shift position is not asked; one whose file holds
    // another number is on the normal position and is.
    session.data.HomePositionAsk[0] = true;
    for (const auto [home, offers] : { std::pair { 1, 0 }, std::pair { 3, 1 } }) {
        session.data.HomePositionNo[0] = std::int16_t(home);
        // Queued in both rounds. Position 1 asks nothing and leaves its answer unused, and the
        // next round expects the same Yes.
        fake.messages->queueAnswer(platform::Answer::Yes);
        const int before = int(fake.messages->requests().size());
        controller.switchCourseSet(CourseSet::Kana);
        EXPECT_EQ(int(fake.messages->requests().size()) - before, offers) << home;
    }
}

// Which top menu does what when it opens: leaving the introductory menu, the course mode and
// set it chooses, and whether its menu reset (which locks input) runs, with the guidance
// running or not and the learner working from the introductory menu or not.
TEST_F(MainWindowControl, WhatEachTopMenuDoesWhenItOpens)
{
    // An empty mode or course set means that opening the menu leaves it alone. The check then
    // expects the values each row starts with, SpaceAdvice and Romaji.
    struct Case {
        const char *menu;
        bool guided;
        bool introduced;
        std::optional<CourseMode> mode;
        std::optional<CourseSet> courseSet;
        bool resets;
        bool stillIntroduced;
        QStringList steps;
    };
    using S = QStringList;
    const auto FM = CourseMode::FingerMove;
    const auto SU = CourseMode::SpeedUp;
    // The reset itself logs "arrow" and "reset". A row with two arrows has one from the menu's own
    // step and one from the reset; mnuRomajiPositionStep2 has only the reset's. For mnuEnd, either
    // a running guidance or work from the introductory menu is enough to prevent the reset.
    const Case cases[] = {
        { "KanaAlphabetchoice", false, false, {}, {}, true, false,
            S { "arrow", "clear", "arrow", "reset" } },
        { "KanaAlphabetchoice", true, false, {}, {}, false, false, S { "arrow" } },
        { "mnuAlphPostionLeran", true, true, FM, {}, true, false,
            S { "stopGuidance", "arrow", "arrow", "reset" } },
        { "mnuAlphSpeedup", false, true, SU, CourseSet::Alphabet, true, false,
            S { "stopGuidance", "arrow", "arrow", "reset" } },
        { "mnuKanaPostionLeran", false, false, FM, CourseSet::Kana, true, false,
            S { "stopGuidance", "arrow", "arrow", "reset" } },
        { "mnuKanaSpeedup", true, false, SU, CourseSet::Kana, true, false,
            S { "stopGuidance", "arrow", "arrow", "reset" } },
        { "mnuRomajiPositionStep2", false, true, {}, {}, true, false,
            S { "stopGuidance", "arrow", "reset" } },
        { "mnuRomajiPositionStep1", false, true, {}, {}, false, true, S {} },
        // The guidance stops first, so its reset always runs.
        { "mnuRoMaJiSpeedUp", true, true, SU, {}, true, false,
            S { "stopGuidance", "arrow", "arrow", "reset", "hideLabel" } },
        { "mnuROMAJIubimove", false, true, {}, {}, true, true,
            S { "arrow", "arrow", "reset", "hideLabel" } },
        { "mnuROMAJIubimove", true, false, {}, {}, false, false, S { "arrow", "hideLabel" } },
        { "mnuEnd", false, false, {}, {}, true, false, S { "arrow", "arrow", "reset" } },
        { "mnuEnd", true, false, {}, {}, false, false, S {} },
        { "mnuEnd", false, true, {}, {}, false, true, S {} },
        { "mnuOption", true, true, {}, {}, true, true,
            S { "clear", "stopGuidance", "arrow", "arrow", "reset" } },
    };
    for (const Case &c : cases) {
        const std::string at = std::string(c.menu) + (c.guided ? " guided" : "")
            + (c.introduced ? " introduced" : "");
        // All rows use the same engine, so mode, set and lock are put back first. Unlocked input
        // is what lets the lock stand for the reset in the checks.
        engine.chooseCourseMode(CourseMode::SpaceAdvice);
        engine.selectCourseSet(CourseSet::Romaji);
        engine.unlockInputForIntroductoryMenu();
        if (c.guided)
            guidance.startAtLoad();
        else
            guidance.stop();
        session.workingFromIntroductoryMenu = c.introduced;
        // Cleared after the set-up, so the log holds only what opening the menu asks for.
        view.log.clear();

        controller.topMenuOpened(QString::fromLatin1(c.menu));
        EXPECT_EQ(engine.courseMode(), c.mode.value_or(CourseMode::SpaceAdvice)) << at;
        EXPECT_EQ(engine.courseSet(), c.courseSet.value_or(CourseSet::Romaji)) << at;
        EXPECT_EQ(engine.inputLocked(), c.resets) << at;
        EXPECT_EQ(session.workingFromIntroductoryMenu, c.stillIntroduced) << at;
        EXPECT_EQ(view.log, c.steps) << at;
    }
}

// Each second: with another application in front the sounds, the guidance's timers and the
// finger pictures stop and the notice shows, unless the program's own dialog or message is in
// front; the introductory menu in front keeps its resting fingers moving.
TEST_F(MainWindowControl, TheFocusWatch)
{
    // The first three values and the last go to focusCheck(), the two in the middle are put into
    // the session, and notice and steps are the expected result. noticeShown is both the state
    // before the check and what the controller is told about it.
    struct Case {
        bool mainInFront;
        bool introMenuInFront;
        bool noticeShown;
        bool focusWatchOn;
        bool messageShowing;
        bool notice;
        QStringList steps;
        bool returningToOwnWindow = false;
    };
    using S = QStringList;
    const S stopped { "stopSounds", "stopBlink", "hideFingers" };
    // With another application in front, the second and third rows still stop everything but show
    // no notice, one because the watch is off and the other because a message is up. In the fourth
    // the blink goes on because its menu is in front. The fifth starts with the notice shown and
    // expects it gone once the main window is back.
    const Case cases[] = {
        { false, false, false, true, false, true, stopped },
        { false, false, false, false, false, false, stopped },
        { false, false, false, true, true, false, stopped },
        { false, true, false, true, false, true, S { "stopSounds", "hideFingers" } },
        { true, false, true, true, false, false, S {} },
        { true, false, false, true, false, false, S {} },
        // A box of the program's own has just closed: the main window is not in front yet.
        { false, false, false, true, false, false, S {}, true },
    };
    for (const Case &c : cases) {
        view.notice = c.noticeShown;
        view.log.clear();
        session.focusWatchOn = c.focusWatchOn;
        session.messageShowing = c.messageShowing;
        // Both timers are set running again for each row, since an earlier row may have stopped
        // them.
        guidanceView.timers[std::size_t(guidance::GuidanceTimer::DemoTyping)] = { 100, true, 0 };
        guidanceView.timers[std::size_t(guidance::GuidanceTimer::Steps)] = { 100, true, 0 };
        controller.focusCheck(
            { c.mainInFront, c.introMenuInFront, c.noticeShown, c.returningToOwnWindow });
        const std::string at = std::to_string(&c - cases);
        EXPECT_EQ(view.notice, c.notice) << at;
        EXPECT_EQ(view.log, c.steps) << at;
        // The two timers differ only when the introductory menu is in front: the typing
        // demonstration goes on there while the guidance steps stop.
        const bool keepsRunning = c.mainInFront || c.returningToOwnWindow;
        EXPECT_EQ(guidanceView.running(guidance::GuidanceTimer::Steps), keepsRunning) << at;
        EXPECT_EQ(guidanceView.running(guidance::GuidanceTimer::DemoTyping),
            keepsRunning || c.introMenuInFront)
            << at;
    }
}

TEST_F(MainWindowControl, TheIntroductoryMenuOpensOverARomajiWindow)
{
    // Starts from an alphabet member with the guidance running, so the romaji set and the stopped
    // guidance below must come from opening the menu.
    session.data.CourseKind[0] = 0;
    controller.activate();
    guidance.startAtLoad();
    controller.openIntroductoryMenu();
    EXPECT_FALSE(engine.introduction().GuidanceRunning);
    EXPECT_EQ(guidance.step(), QStringLiteral("end"));
    EXPECT_TRUE(session.workingFromIntroductoryMenu);
    EXPECT_FALSE(engine.inputLocked());
    EXPECT_EQ(engine.courseSet(), CourseSet::Romaji);
    EXPECT_TRUE(session.keys.romajiInput);
    // The default of true requires the menu to have been both hidden and disabled by request.
    EXPECT_FALSE(view.menuVisible.value(QStringLiteral("KanaAlphabetchoice"), true));
    EXPECT_FALSE(view.menuEnabled.value(QStringLiteral("KanaAlphabetchoice"), true));
    // Running the menu is the last request, made after the window behind it has been prepared.
    EXPECT_EQ(view.log.last(), QStringLiteral("introMenu"));

    // This is the second stage, called when the menu itself opens. It turns the focus watch off,
    // and introductoryMenuClosed() turns it on again unless the program is closing.
    EXPECT_FALSE(controller.introductoryMenuOpening());
    EXPECT_FALSE(session.focusWatchOn);
    EXPECT_EQ(engine.courseMode(), CourseMode::FingerMove);
    EXPECT_TRUE(guidanceView.homeKeysVisible);
}

// What follows the introductory menu, by how it was left.
TEST_F(MainWindowControl, WhatFollowsTheIntroductoryMenu)
{
    const QString menuBarHint
        = QStringLiteral("この上のメニューをクリックしてコースを選択して下さい。");
    const QString kyaHint
        = QStringLiteral("「きゃ」等は「Kya」と３打で効率的に入力できます。それを練習しましょう。");
    struct Case {
        Choice choice;
        int button;
        bool startedBySpace;
        bool closing;
        bool courseStarted;
        bool stillIntroduced;
        QString hint;
        bool image5;
        bool kyaHint;
        bool timer1;
    };
    // Button 18 is the one row that brings the hint about three-stroke input. MenuBar and Cancel
    // give the same menu bar hint with different arrows and end the work from the introductory
    // menu; Closed leaves that state on and gives no hint. In the last row the program is closing,
    // so the chosen course does not start and the timer stays off.
    const Case cases[] = {
        { Choice::Course, 0, true, false, true, true, {}, false, false, true },
        { Choice::Course, 18, false, false, true, true, {}, false, true, true },
        { Choice::MenuBar, 20, false, false, false, false, menuBarHint, true, false, false },
        { Choice::Cancel, 3, false, false, false, false, menuBarHint, false, false, false },
        { Choice::Closed, 3, false, false, false, true, {}, false, false, true },
        { Choice::Course, 0, false, true, false, true, {}, false, false, false }, // closing
    };
    for (const Case &c : cases) {
        const std::string at = std::to_string(&c - cases);
        // The state is set against what most rows expect, with the watch, the stored choice and
        // the timer off and the recorded requests emptied, so a result left by the row before
        // cannot pass for this one.
        session.workingFromIntroductoryMenu = true;
        session.focusWatchOn = false;
        session.closing = c.closing;
        session.data.ShowKanaAndRomaji[0] = false;
        view.introductionCourses.clear();
        view.hint.clear();
        view.hintArrowIsImage5 = false;
        lessonView.controls.clear();
        lessonView.timer1Enabled = false;
        engine.setTimer1(0, false);

        controller.introductoryMenuClosed({ c.choice, c.button, c.startedBySpace, true });
        // The last value handed over, true in each row, must reach the member's settings even when
        // the program is closing.
        EXPECT_TRUE(session.data.ShowKanaAndRomaji[0]) << at;
        EXPECT_EQ(session.focusWatchOn, !c.closing) << at;
        EXPECT_EQ(view.introductionCourses.size(), c.courseStarted ? 1 : 0) << at;
        if (c.courseStarted)
            EXPECT_EQ(view.introductionCourses[0], std::pair(c.button, c.startedBySpace)) << at;
        EXPECT_EQ(session.workingFromIntroductoryMenu, c.stillIntroduced) << at;
        EXPECT_EQ(view.hint, c.hint) << at;
        EXPECT_EQ(view.hintArrowIsImage5, c.image5) << at;
        EXPECT_EQ(lessonView.control(lesson::Control::Label2).text == kyaHint, c.kyaHint) << at;
        EXPECT_EQ(lessonView.control(lesson::Control::Label2).visible, c.kyaHint) << at;
        EXPECT_EQ(lessonView.timer1Enabled, c.timer1) << at;
        // Only the rows with a menu bar hint send the learner back to the menus, so the hidden
        // menu must be usable again and the typing input locked.
        if (!c.hint.isEmpty()) {
            EXPECT_TRUE(view.menuVisible.value(QStringLiteral("KanaAlphabetchoice"))) << at;
            EXPECT_TRUE(view.menuEnabled.value(QStringLiteral("KanaAlphabetchoice"))) << at;
            EXPECT_TRUE(engine.inputLocked()) << at;
        }
    }
}

// A backup read back: the pattern restored after a review and the one the menu reset puts
// back both become the restored member's, so the next menu keeps the restored pattern.
TEST_F(MainWindowControl, ARestoredBackupsTrainingPatternOutlastsTheNextMenu)
{
    // The engine keeps two copies of the pattern, both still holding the value from before the
    // restore. Only the settings have the new one until settingsRestored() carries it over.
    engine.setPatternRestoredAfterReviews(QStringLiteral("FFS"));
    engine.setPatternRestoredAtMenuReset(QStringLiteral("FFS"));
    session.data.TrainingPattern[0] = QStringLiteral("SF"); // as the restore read it
    controller.settingsRestored();
    EXPECT_EQ(engine.pattern().SavedTrainingPattern, QStringLiteral("SF"));
    EXPECT_EQ(engine.pattern().CoursePatternCopy, QStringLiteral("SF"));
    // The reset writes the engine's copy back into the settings. With the old copy it would turn
    // SF into FFS here.
    engine.resetForMenu();
    EXPECT_EQ(session.data.TrainingPattern[0], QStringLiteral("SF"));
    EXPECT_TRUE(view.log.contains(QStringLiteral("fileMenus")));
}

// After a clear the program goes on as the cleared member: the normal home position and the
// cleared training pattern, after reviews and at the next menu alike.
TEST_F(MainWindowControl, AfterAClearTheProgramGoesOnWithTheClearedSettings)
{
    // Sets up what a member on the right-hand position leaves behind: the flag, that position's
    // kana picture and an old pattern in both of the engine's copies.
    session.rightOneActive = true;
    view.keyboardPicture = 108;
    engine.setPatternRestoredAfterReviews(QStringLiteral("S"));
    engine.setPatternRestoredAtMenuReset(QStringLiteral("S"));
    session.data.TrainingPattern[0] = QStringLiteral("FFS"); // as the clear left it
    session.romajiSettings.setAnySpelling(0, true);
    controller.practiceDataCleared();
    // Only the offered spelling counts again, now and after the next start.
    EXPECT_FALSE(session.romajiSettings.anySpelling(0));
    // Made true in memory first, so that the false after loading must come from the load and not
    // from what the clear left in memory.
    session.romajiSettings.setAnySpelling(0, true);
    session.romajiSettings.loadRomajiSettings(session.romajiLocation(), 0);
    EXPECT_FALSE(session.romajiSettings.anySpelling(0));
    EXPECT_FALSE(session.rightOneActive);
    // 100 is the normal position's picture for the romaji set, which the fixture gives its
    // members.
    EXPECT_EQ(view.keyboardPicture, 100);
    EXPECT_EQ(engine.pattern().SavedTrainingPattern, QStringLiteral("FFS"));
    EXPECT_EQ(engine.pattern().CoursePatternCopy, QStringLiteral("FFS"));
    EXPECT_TRUE(view.log.contains(QStringLiteral("fileMenus")));
}

} // namespace
} // namespace keyrova::app
