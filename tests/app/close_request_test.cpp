// A request to close from outside (SIGTERM, SIGHUP, SIGINT, raised for real and read by the
// program's own signal handling) in each window a learner can be in: the whole program runs
// (runApplication) on fake services with real message boxes, so every message and dialog
// waits in its own event loop, as it does for the learner.
#include "app/application.h"
#include "app/keyboard_window.h"
#include "app/startup.h"
#include "courses/practice_files.h"
#include "lesson/lesson_engine.h"
#include "members/member_change.h"
#include "platform/fake_platform.h"
#include "platform/qt_message_boxes.h"
#include "platform/winpath.h"
#include "records/data_windows.h"
#include "records/records.h"
#include "romaji/romaji_settings.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace keyrova;
using app::KeyboardWindow;

namespace {

QByteArray readFile(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t inodeOf(const QString &path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The first run as the learner leaves it: member 0 is Taro.
class FirstRunDone : public app::StartupWindows {
public:
    explicit FirstRunDone(app::Session &session)
        : s_(session)
    {
    }
    void showSplash() override { }
    void pointerToSplash() override { }
    bool askFirstMemberName() override
    {
        s_.data.UserName[0] = QStringLiteral("Taro");
        s_.data.UserEntered[0] = true;
        return true;
    }
    bool loadMainWindow() override { return true; }
    void showMainWindow() override { }
    void closeSplash() override { }
    void afterFirstFrame(std::function<void()>, int) override { }
    void beginGuidance() override { }
    void keepTrainingPattern(const QString &) override { }

private:
    app::Session &s_;
};

QString describe(const QWidget *window)
{
    QString text = QString::fromLatin1(window->metaObject()->className());
    if (const auto *box = qobject_cast<const QMessageBox *>(window))
        text += QStringLiteral(" ") + box->text();
    return text;
}

bool isMessage(const QWidget *window, const QString &text)
{
    const auto *box = qobject_cast<const QMessageBox *>(window);
    return box != nullptr && box->text().contains(text);
}

auto isClass(const char *className)
{
    return [className](const QWidget *window) {
        return QLatin1String(window->metaObject()->className()) == QLatin1String(className);
    };
}

using WindowTest = std::function<bool(const QWidget *)>;

struct ModalCase {
    const char *state; // where the learner is when the signal comes
    int signalNumber;
    std::function<void(KeyboardWindow &)> open; // what the learner does to get there
    WindowTest target; // the window at which the signal comes; empty: at once after open
    // A window on the way that the learner answers otherwise than with its default button.
    std::function<bool(QWidget *)> step = {};
    int courseKind = 0;
    bool registered = true; // false: the first run's name dialog
    bool windows95 = false;
    bool brokenDataFolder = false; // the exit save fails
};

// Plays the learner: answers each window on the way to the case's window with its default
// button, raises the signal there, and notes every window that opens after it (answering
// those too, so that a program that goes on with them still gets somewhere).
class Learner : public QObject {
public:
    explicit Learner(const ModalCase &modalCase)
        : c_(modalCase)
    {
        qApp->installEventFilter(this);
        // Only for a program that never ends: the run returns, and the test fails.
        hangGuard_.setSingleShot(true);
        connect(&hangGuard_, &QTimer::timeout, this, [this] {
            hung = true;
            QCoreApplication::exit(1);
        });
        hangGuard_.start(20000);
    }

    void watch(KeyboardWindow *window) { mainWindow = window; }

    void requestClose(int signalNumber)
    {
        requested = true;
        QTimer::singleShot(0, this, [signalNumber] { ::raise(signalNumber); });
    }

    bool reached = false;
    bool requested = false;
    bool hung = false;
    QStringList openedAfterRequest;
    int mainWindowCloses = 0;
    bool mainWindowShown = false;
    KeyboardWindow *mainWindow = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == mainWindow && event->type() == QEvent::Close)
            ++mainWindowCloses;
        if (watched == mainWindow && event->type() == QEvent::Show)
            mainWindowShown = true;
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Show || window == nullptr || !window->isWindow()
            || window == mainWindow || window->objectName() == QLatin1String("NowLoading"))
            return false;
        if (requested) {
            openedAfterRequest << describe(window);
            if (c_.brokenDataFolder && isMessage(window, QStringLiteral("設定データの保存に失敗")))
                requestClose(SIGINT); // the second request ends the program
            else
                answer(window);
        } else if (c_.target && c_.target(window)) {
            reached = true;
            requestClose(c_.signalNumber);
        } else if (!(c_.step && c_.step(window))) {
            answer(window);
        }
        return false;
    }

private:
    void answer(QWidget *window)
    {
        QTimer::singleShot(0, window, [window] {
            if (auto *box = qobject_cast<QMessageBox *>(window))
                box->defaultButton()->click();
            else if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->accept();
            else
                window->close();
        });
    }

    const ModalCase &c_;
    QTimer hangGuard_;
};

// An installed program in temporary folders, on fake services.
struct Installation {
    explicit Installation(const ModalCase &c)
        : windows95(c.windows95)
    {
        fake.version->reported
            = c.windows95 ? platform::OsVersion { 1, 4, 10 } : platform::OsVersion {};
        fake.folders->setFolder(platform::csidl::CommonAppData, windowsPath(common.path()));
        fake.folders->setFolder(platform::csidl::LocalAppData, windowsPath(common.path()));
        fake.folders->setFolder(platform::csidl::AppData, windowsPath(user.path()));
        fake.folders->setFolder(platform::csidl::Personal, windowsPath(user.path()));
        QDir().mkpath(appData());
        QDir().mkpath(user.path());
        ok = records::writeInstalledDataSet(windowsPath(appData())).ok();
        const QString installed = QStringLiteral("Keyrova/KeyrovaV3/AppData/");
        common.write(installed + QStringLiteral("Romajiset.dat"), romaji::standardRomajiSetBytes());
        common.write(installed + QStringLiteral("nomal.dat"), readFile(KEYROVA_TEST_NOMAL));
        common.write(installed + QStringLiteral("RightOne.dat"), readFile(KEYROVA_TEST_RIGHTONE));
        if (!c.registered)
            return;
        app::Session session;
        session.platform = fake.platform();
        FirstRunDone firstRun(session);
        ok = ok && app::runStartup(session, firstRun) == app::StartupResult::Run;
        session.data.CourseKind.fill(std::int16_t(c.courseKind));
        ok = ok && records::saveSettingsFile(session.folders(), session.data).ok();
    }

    static QString windowsPath(const QString &native) { return platform::toWindowsPath(native); }
    QString appData() const { return common.file(QStringLiteral("Keyrova/KeyrovaV3/AppData")); }
    records::DataFolders folders() const
    {
        return { windowsPath(appData()), windowsPath(user.file(QStringLiteral("Keyrova"))),
            windows95 ? platform::WindowsFamily::Family95 : platform::WindowsFamily::Nt,
            windowsPath(common.file(QStringLiteral("keyrova/records"))) };
    }
    QString dataFile() const
    {
        return windows95 ? appData() + QStringLiteral("/Keyrova.dat")
                         : user.file(QStringLiteral("Keyrova/Keyrova.dat"));
    }
    // The program as the learner starts it, with real message boxes.
    int run(const app::Instruments &instruments)
    {
        platform::Platform services = fake.platform();
        services.messages = std::make_shared<platform::QtMessageBoxes>();
        return app::runApplication(std::move(services), instruments);
    }

    bool windows95;
    bool ok = false;
    keyrova::testing::TempDir common, user;
    platform::FakePlatform fake;
};

// The fake clock of the program running.
platform::FakeClock *programClock = nullptr;

// The course the learner types: "Speed Up" -> "ABC", without a miss, a key every 200 ms.
void typeAbcCleanly(KeyboardWindow &window)
{
    Q_EMIT window.menus().menu(QStringLiteral("mnuAlphSpeedup"))->aboutToShow();
    window.startSpeedCourse(QStringLiteral("mnuFixABC"));
    lesson::LessonEngine &engine = window.engine();
    for (int key = 0; key < 100 && !engine.inputLocked(); ++key) {
        const int vk = engine.keyVkCode(engine.position().NowKeyNo);
        programClock->advanceMs(200);
        engine.keyDown(vk, engine.position().ShiftNeeded);
        engine.keyUp(vk);
    }
}

auto trigger(const char *action)
{
    return [action](KeyboardWindow &window) {
        window.menus().action(QString::fromLatin1(action))->trigger();
    };
}

// A step on the way: in a window of this kind the learner clicks something.
template <typename Window> std::function<bool(QWidget *)> clickOn(void (*click)(Window &))
{
    return [click](QWidget *shown) {
        auto *window = qobject_cast<Window *>(shown);
        if (window != nullptr)
            QTimer::singleShot(0, window, [window, click] { click(*window); });
        return window != nullptr;
    };
}

} // namespace

// However the learner got into a window, a request to close ends the program: the waiting
// code opens no window after it (no graph, result window, message or menu), the main window
// closes once, with the exit save, and a dialog the request closed puts back what it changed.
TEST(CloseRequest, EndsTheProgramFromEveryWindowWithoutOpeningAnother)
{
    const auto typeCourse = [](KeyboardWindow &window) { typeAbcCleanly(window); };
    const auto memberList = [](KeyboardWindow &window) {
        window.menus().action(QStringLiteral("UserChange"))->trigger();
        Q_EMIT window.findChild<QComboBox *>(QStringLiteral("Combo1"))->activated(1);
    };
    const auto nothing = [](KeyboardWindow &) {};
    const auto noMissMessage
        = [](const QWidget *window) { return isMessage(window, lesson::text::NoMiss); };
    const ModalCase cases[] = {
        { "the guidance's title", SIGTERM, nothing, {} },
        { "the guidance, asked for again", SIGHUP, trigger("PlayGaidansu"), {} },
        { "an open menu", SIGHUP,
            [](KeyboardWindow &window) {
                window.menus().menu(QStringLiteral("mnuOption"))->popup(QPoint(20, 20));
            },
            [](const QWidget *window) { return qobject_cast<const QMenu *>(window) != nullptr; } },
        { "the start message", SIGINT, typeCourse,
            [](const QWidget *window) { return isMessage(window, lesson::text::StartMessage); } },
        { "the result window", SIGTERM, typeCourse, isClass("keyrova::lesson::ResultForm") },
        { "the no-miss message", SIGTERM, typeCourse, noMissMessage },
        { "the no-miss message", SIGHUP, typeCourse, noMissMessage },
        { "the progress graph", SIGINT, typeCourse, isClass("keyrova::records::GraphWindow") },
        { "the course-set dialog", SIGTERM, trigger("CouseSet"),
            isClass("keyrova::members::CourseSettingDialog") },
        { "the home-position dialog", SIGTERM, trigger("mnuHomePositionChoice"),
            isClass("keyrova::app::HomePositionDialog") },
        { "the spelling dialog", SIGTERM, trigger("mnuChangeRomajiToKana"),
            isClass("keyrova::romaji::RomajiSpellingDialog"), {}, 2 },
        { "the sound dialog", SIGHUP, trigger("mnuVoiceOnOff"),
            isClass("keyrova::members::SoundControlDialog") },
        { "the finger-speed dialog", SIGTERM, trigger("SetUbiMoveSpeed"),
            isClass("keyrova::members::FingerSpeedDialog") },
        { "the training-pattern dialog", SIGINT, trigger("TrainingPatan"),
            isClass("keyrova::members::TrainingPatternDialog") },
        { "the practice-data clearing", SIGTERM, trigger("mnuRenshuDataClear"),
            isClass("keyrova::records::DataClearDialog") },
        { "the clearing's question", SIGTERM, trigger("mnuRenshuDataClear"),
            [](const QWidget *window) { return qobject_cast<const QMessageBox *>(window); },
            clickOn<records::DataClearDialog>(
                [](records::DataClearDialog &dialog) { dialog.clickClear(); }) },
        { "the version window", SIGTERM, trigger("mnuVersion"),
            isClass("keyrova::records::VersionWindow") },
        { "the backup choice", SIGHUP, trigger("mnuVersion"),
            isClass("keyrova::records::BackupModeChoice"),
            clickOn<records::VersionWindow>([](records::VersionWindow &window) {
                window.findChild<QPushButton *>(QStringLiteral("ReadWriteData"))->click();
            }) },
        { "the weak-key map", SIGTERM, trigger("mnuWeakKeyMap"),
            isClass("keyrova::lesson::WeakKeysWindow") },
        { "the progress chart", SIGTERM, trigger("mnuProgressChart"),
            isClass("keyrova::records::ChartWindow") },
        { "the practice-file dialog", SIGTERM,
            [](KeyboardWindow &window) {
                const courses::FileSlotMenu *menu
                    = courses::findFileSlotMenu(platform::CourseSet::Alphabet, 1);
                window.menus().action(courses::slotItemName(*menu, 0))->trigger();
            },
            isClass("keyrova::courses::PracticeFileDialog") },
        { "the romaji introductory menu", SIGINT, trigger("mnuRomajiBasicMenu"),
            isClass("keyrova::guidance::RomajiBasicMenu"), {}, 2 },
        { "the new-member question", SIGTERM, memberList,
            [](const QWidget *window) { return isMessage(window, members::NewMemberMessage); }, {},
            0, true, true },
        { "a new member's name dialog", SIGHUP, memberList,
            isClass("keyrova::members::UserNameDialog"), {}, 0, true, true },
        { "a failed exit save", SIGTERM, nothing, {}, {}, 0, true, false, true },
    };
    for (const ModalCase &c : cases) {
        SCOPED_TRACE(std::string(c.state) + ", signal " + std::to_string(c.signalNumber));
        Installation installed(c);
        ASSERT_TRUE(installed.ok);
        programClock = installed.fake.clock.get();
        Learner learner(c);
        app::Instruments instruments;
        instruments.watchWindow = [&](QWidget *window) {
            auto *main = qobject_cast<KeyboardWindow *>(window);
            if (main == nullptr)
                return;
            learner.watch(main);
            QTimer::singleShot(0, &learner, [&c, &learner, &installed, main] {
                if (c.brokenDataFolder) { // a file where the data folder was: no save works
                    QDir(installed.user.path())
                        .rename(QStringLiteral("Keyrova"), QStringLiteral("gone"));
                    installed.user.write(QStringLiteral("Keyrova"), "not a folder");
                }
                c.open(*main);
                if (!c.target)
                    learner.requestClose(c.signalNumber);
            });
        };
        const int exitCode = installed.run(instruments);

        if (learner.hung) {
            ADD_FAILURE() << "the program did not end";
            continue;
        }
        EXPECT_EQ(exitCode, 0);
        ASSERT_TRUE(learner.requested && (learner.reached || !c.target))
            << "the learner never got there";
        // Only the exit save's own report, when it fails; the second request answers it.
        const QString report = QStringLiteral("QMessageBox 設定データの保存に失敗しました。");
        if (c.brokenDataFolder && learner.openedAfterRequest.size() == 1)
            EXPECT_TRUE(learner.openedAfterRequest[0].startsWith(report));
        else
            EXPECT_EQ(learner.openedAfterRequest, QStringList {});
        EXPECT_EQ(learner.mainWindowCloses, 1);
        for (const QWidget *window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible()) << describe(window).toStdString();
        if (c.brokenDataFolder)
            continue;
        records::SettingsData saved;
        ASSERT_TRUE(records::loadAllData(installed.folders(), saved).ok());
        EXPECT_EQ(saved.UserNo, 0); // a member change the request broke off is undone
        EXPECT_EQ(saved.UserName[0], QStringLiteral("Taro"));
    }
}

// Before the main window shows, the start-up ends instead, and nothing is written: at the
// first run's name dialog, and at a message of the start-up (the keyboard is not Japanese).
TEST(CloseRequest, DuringTheStartUpEndsItWithoutWritingAnything)
{
    const ModalCase cases[] = {
        { "the first run's name dialog", SIGTERM, {}, isClass("keyrova::members::UserNameDialog"),
            {}, 0, false },
        { "the keyboard warning", SIGHUP, {},
            [](const QWidget *window) { return qobject_cast<const QMessageBox *>(window); } },
    };
    for (const ModalCase &c : cases) {
        SCOPED_TRACE(c.state);
        Installation installed(c);
        ASSERT_TRUE(installed.ok);
        if (c.registered)
            installed.fake.keyboardType->type = 4; // an English keyboard
        const ino_t before = inodeOf(installed.dataFile());
        Learner learner(c);
        app::Instruments instruments;
        instruments.watchWindow = [&learner](QWidget *window) {
            if (auto *main = qobject_cast<KeyboardWindow *>(window))
                learner.watch(main);
        };
        const int exitCode = installed.run(instruments);

        ASSERT_FALSE(learner.hung) << "the program did not end";
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(learner.reached);
        EXPECT_EQ(learner.openedAfterRequest, QStringList {});
        EXPECT_FALSE(learner.mainWindowShown);
        EXPECT_EQ(learner.mainWindowCloses, 0);
        EXPECT_EQ(inodeOf(installed.dataFile()), before); // 0 before a first run: still none
    }
}
