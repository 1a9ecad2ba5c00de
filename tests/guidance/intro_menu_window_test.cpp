// The introductory menu on the real main window over fake platform services: what the
// learner sees when it opens, and how the course it starts begins.
#include "app/keyboard_window.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace keyrova::guidance {
namespace {

// Drives the introductory menu of a real main window and checks the window, course and guidance
// state it leaves behind. The fixture fills a temporary folder, points a session with fake
// services at it, then builds, loads and activates the window. Each menu test hands a callback to
// openMenu, which queues it before opening the menu, so it runs while the menu is up. Checks after
// openMenu returns see the result of what the callback did.
const QString StartMessage = QStringLiteral("スペースキーを押すとスタート");

// The space bar pressed and released on a button, as the keyboard delivers it.
void pressSpace(QWidget *target)
{
    // A button goes down on the space press and clicks on the release, so both events are needed.
    // sendEvent delivers them before returning, which lets them live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// GoogleTest builds a new fixture for each test, so the folder, session, window and recorded
// messages start afresh every time.
class IntroMenuWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both files have to be in the folder before load() runs below.
        dir.write(QStringLiteral("AppData/nomal.dat"), readFile(KEYROVA_TEST_NOMAL));
        dir.write(QStringLiteral("AppData/RightOne.dat"), readFile(KEYROVA_TEST_RIGHTONE));
        session.platform = fake.platform();
        session.env.windowsFamily = platform::WindowsFamily::Nt;
        session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
        session.env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
        session.env.recordsFolder = platform::toWindowsPath(dir.file(QStringLiteral("records")));
        QDir().mkpath(dir.file(QStringLiteral("records")));
        session.data.UserName[0] = QStringLiteral("Taro");
        session.data.CourseKind.fill(2);
        session.data.TrainingPattern.fill(QStringLiteral("FS"));
        session.data.FingerSpeed.fill(60);
        window = std::make_unique<app::KeyboardWindow>(session);
        // A failed load ends SetUp here, and GoogleTest then skips the test body.
        ASSERT_TRUE(window->load());
        window->activate();
    }

    static QByteArray readFile(const char *path)
    {
        // A file that can't be opened gives an empty array, so SetUp would write an empty copy and
        // go on.
        QFile file(QString::fromLocal8Bit(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the menu and, once it shows, runs `inside` on it.
    void openMenu(const std::function<void(RomajiBasicMenu &)> &inside)
    {
        // Queued first because the call below returns only once the menu is done with. The window
        // as context drops the callback if the window is destroyed, and `inside` is copied into
        // it.
        QTimer::singleShot(0, window.get(), [this, inside] {
            RomajiBasicMenu *menu = window->introMenuWindow();
            ASSERT_NE(menu, nullptr);
            inside(*menu);
            // `inside` may already have left the menu, for example by starting a course. If not,
            // closing it here lets openIntroductoryMenu return.
            if (menu->isVisible())
                menu->close();
        });
        window->controller().openIntroductoryMenu();
    }

    int startMessages() const
    {
        // Counts over every request since the fixture was built, so a second opening adds to the
        // first one's count.
        int n = 0;
        for (const platform::MessageRequest &request : fake.messages->requests())
            n += request.text == StartMessage ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order: the window goes first, while the session, fakes and
    // folder it works with still exist.
    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    app::Session session;
    std::unique_ptr<app::KeyboardWindow> window;
};

TEST_F(IntroMenuWindow, LoadShowsTheTitleAndBasicGuidanceReplaysFromTheExplanation)
{
    EXPECT_EQ(window->guidanceLabel()->text().remove(u'\n'), // broken to the label's width
        TitleText);
    EXPECT_TRUE(window->engine().introduction().GuidanceRunning);
    EXPECT_FALSE(window->guidance().timer(GuidanceTimer::Steps).running()); // until on screen
    window->guidance().beginAfterLoad();
    EXPECT_TRUE(window->guidance().timer(GuidanceTimer::Steps).running());
    EXPECT_EQ(window->guidance().step(), QString());

    QAction *basicGuidance = window->menus().action(QStringLiteral("PlayGaidansu"));
    // Triggering a disabled action does nothing, so this has to hold before the next step means
    // anything.
    ASSERT_TRUE(basicGuidance->isEnabled());
    basicGuidance->trigger();
    EXPECT_EQ(window->guidance().step(), QStringLiteral("intol2.wav"));
    EXPECT_EQ(window->guidance().timer(GuidanceTimer::Steps).intervalMs, 700);
    EXPECT_EQ(window->guidanceLabel()->text().remove(u'\n'), // broken to the label's width
        TitleText);
    // isVisibleTo asks whether the label would show if the window did, so the result doesn't
    // depend on the window being on screen.
    EXPECT_TRUE(window->guidanceLabel()->isVisibleTo(window.get()));
}

TEST_F(IntroMenuWindow, FirstOpeningFramesTheFirstCourseInYellowAndMovesThePointer)
{
    openMenu([this](RomajiBasicMenu &menu) {
        EXPECT_EQ(menu.windowTitle(), QStringLiteral("ローマ字\u3000基本\u3000メニュー"));
        EXPECT_EQ(menu.frameColour(), FrameColour::Yellow);
        EXPECT_FALSE(menu.blinkTimerRunning());
        EXPECT_EQ(menu.button(0)->text(), QStringLiteral("あ行"));
        EXPECT_EQ(menu.button(20)->toolTip().left(6), QStringLiteral("入門メニュー"));
        EXPECT_FALSE(fake.desktop->pointerMoves.isEmpty());
        // Fails only if voice and running guidance are both on; either one may be on alone.
        EXPECT_FALSE(
            window->guidance().voiceOn() && window->engine().introduction().GuidanceRunning);
    });
    // The callback only looked, so openMenu closed the menu itself, and by now the guidance has
    // reached its end.
    EXPECT_FALSE(window->engine().introduction().GuidanceRunning);
    EXPECT_EQ(window->guidance().step(), QStringLiteral("end"));
}

TEST_F(IntroMenuWindow, TheSpaceBarStartsTheCourseWithoutTheStartMessageAMouseClickWithIt)
{
    openMenu([](RomajiBasicMenu &menu) { pressSpace(menu.button(0)); });
    EXPECT_EQ(startMessages(), 0);
    EXPECT_TRUE(session.workingFromIntroductoryMenu);
    EXPECT_TRUE(window->engine().course().fromIntroductoryMenu);
    // Not carried to the next course.
    EXPECT_FALSE(lesson::followingCourse(window->engine().course()).startedBySpace);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("AIUEO")));

    // click() sends no key event, so this start counts as a mouse click. The total of 1 below
    // comes wholly from this opening, as the first left it at 0.
    openMenu([](RomajiBasicMenu &menu) { menu.button(1)->click(); });
    EXPECT_EQ(startMessages(), 1);
}

TEST_F(IntroMenuWindow, TheMenuBarButtonLeavesWithTheArrowAndTheHint)
{
    // Button 20 leaves the menu without starting a course, so the session flag stays false.
    openMenu([](RomajiBasicMenu &menu) { menu.button(20)->click(); });
    EXPECT_FALSE(session.workingFromIntroductoryMenu);
    EXPECT_TRUE(window->engine().inputLocked());
    EXPECT_EQ(window->guidanceLabel()->text().remove(u'\n'), // broken to the label's width

        QStringLiteral("この上のメニューをクリックしてコースを選択して下さい。"));
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("Image5"))->isVisibleTo(window.get()));
}

} // namespace
} // namespace keyrova::guidance
