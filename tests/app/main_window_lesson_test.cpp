// The main window and the lesson engine together: what one course leaves for the next, the
// learner's romaji spellings across a restart, when the activate handler runs, and the
// texts that reach the widgets.
#include "app/keyboard_canvas.h"
#include "app/keyboard_window.h"
#include "app/trial_end_key_pause.h"
#include "courses/romaji_courses.h"
#include "courses/speed_courses.h"
#include "keyboard/pictures.h"
#include "platform/basic.h"
#include "platform/fake_platform.h"
#include "platform/qt_message_boxes.h"
#include "platform/winpath.h"
#include "records/file_status.h"
#include "records/trial_records.h"
#include "tests/support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace keyrova;
using app::KeyboardWindow;
using app::Session;

namespace {

constexpr int VkA = 65, VkX = 88;

QByteArray readFile(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MainWindowLesson : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("AppData/nomal.dat"), readFile(KEYROVA_TEST_NOMAL));
        dir.write(QStringLiteral("AppData/RightOne.dat"), readFile(KEYROVA_TEST_RIGHTONE));
        dir.write(QStringLiteral("user/.keep"), QByteArray());
        prepare(session, fake);
        window = std::make_unique<KeyboardWindow>(session);
    }

    void prepare(Session &s, platform::FakePlatform &platform)
    {
        s.platform = platform.platform();
        s.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
        s.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
        s.env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
        s.env.recordsFolder = platform::toWindowsPath(dir.file(QStringLiteral("records")));
        QDir().mkpath(dir.file(QStringLiteral("records")));
        s.data.UserName[0] = QStringLiteral("Taro");
        s.data.CourseKind.fill(2);
        s.data.HomePositionAsk.fill(false);
        s.data.TrainingPattern.fill(QStringLiteral("FFS"));
        s.data.FingerSpeed.fill(60);
    }

    // Opens a top menu as the learner does: its handler runs before it shows.
    void openMenu(const char *name)
    {
        Q_EMIT window->menus().menu(QString::fromLatin1(name))->aboutToShow();
    }

    void press(int virtualKey)
    {
        window->engine().keyDown(virtualKey, false);
        window->engine().keyUp(virtualKey);
    }

    // The next modal dialog closes as soon as it is shown.
    static void closeNextDialog()
    {
        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
    }

    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    Session session;
    std::unique_ptr<KeyboardWindow> window;
};

} // namespace

// --- Romaji input belongs to the key table -------------------------------------------------

// After a romaji course the alphabet "ABC" speed course asks for its own letters, records a
// miss as the letter, and names the keys with their voices.
TEST_F(MainWindowLesson, AnAlphabetCourseAfterARomajiCourseIsAnAlphabetCourse)
{
    ASSERT_TRUE(window->load());
    window->activate();
    openMenu("mnuRoMaJiSpeedUp");
    window->menus().action(QStringLiteral("mnuSpeedupAIUEO"))->trigger();
    EXPECT_TRUE(window->engine().romajiInput());
    press(VkX); // a miss on あ, and the course is left
    ASSERT_EQ(window->engine().misses().MissKanaNo.size(), 1u);

    session.data.CourseKind[0] = 0;
    window->controller().switchCourseSet(platform::CourseSet::Alphabet);
    openMenu("mnuAlphSpeedup");
    window->startSpeedCourse(QStringLiteral("mnuFixABC"));
    EXPECT_FALSE(window->engine().romajiInput());
    EXPECT_EQ(window->engine().question().line(1), courses::FixedAbcLine);
    EXPECT_EQ(window->engine().position().NowChar, QStringLiteral("a"));

    fake.sound->clipsPlayed.clear();
    press(VkX); // a miss on "a"
    press(VkA);
    EXPECT_EQ(window->engine().misses().MissedChars, QStringLiteral("a"));
    EXPECT_EQ(window->engine().counts().MissKeyCount, 1);
    EXPECT_TRUE(window->engine().misses().MissKanaNo.empty());
    ASSERT_FALSE(fake.sound->clipsPlayed.isEmpty());
    EXPECT_TRUE(fake.sound->clipsPlayed.last().contains(QStringLiteral("1026"))) // the "a" key
        << fake.sound->clipsPlayed.last().toStdString();
}

// The finger pictures are painted by the keyboard canvas: the press marker stands on a
// wrongly pressed key while it is down; the Caps Lock lamp belongs to the alphabet set only.
TEST_F(MainWindowLesson, ThePressMarkerAndTheCapsLockLampAreCanvasPictures)
{
    session.data.CourseKind.fill(0);
    ASSERT_TRUE(window->load());
    window->activate();
    auto *canvas = window->findChild<app::KeyboardCanvas *>(QStringLiteral("KeyboardCanvas"));
    ASSERT_NE(canvas, nullptr);
    const int lamp = int(app::PictureSlot::CapsLockLamp);
    EXPECT_TRUE(canvas->picture(lamp).shown);
    EXPECT_EQ(canvas->picture(lamp).icon, keyboard::CapsLampOffIcon);

    openMenu("mnuAlphSpeedup");
    window->startSpeedCourse(QStringLiteral("mnuFixABC"));
    const int marker = app::KeyboardCanvas::slotOf({ lesson::FingerGroup::ImageNo, 1 });
    window->engine().keyDown(VkX, false); // "a" is asked
    const keyboard::FingerFrame &place
        = session.keys.key(session.keys.keyForVirtualKey(VkX)).frames[1];
    EXPECT_EQ(canvas->picture(marker),
        (app::CanvasPicture { keyboard::MarkerIcon,
            QPoint(platform::twipsToPixels(place.left), platform::twipsToPixels(place.top)),
            true }));
    window->engine().keyUp(VkX);
    EXPECT_FALSE(canvas->picture(marker).shown);

    session.data.CourseKind[0] = 1;
    window->controller().switchCourseSet(platform::CourseSet::Kana);
    window->activate();
    EXPECT_FALSE(canvas->picture(lamp).shown);
}

// Moved to a screen with another ratio, the window shows its pictures at the size that
// screen asks for, and keeps what the question area showed.
TEST_F(MainWindowLesson, PicturesFollowTheWindowToAScreenWithAnotherRatio)
{
    ASSERT_TRUE(window->load());
    window->activate();
    auto *canvas = window->findChild<app::KeyboardCanvas *>(QStringLiteral("KeyboardCanvas"));
    ASSERT_NE(canvas, nullptr);
    openMenu("mnuAlphSpeedup");
    window->startSpeedCourse(QStringLiteral("mnuFixABC"));
    window->engine().keyDown(VkX, false); // a wrong key: the press marker is shown
    const int marker = app::KeyboardCanvas::slotOf({ lesson::FingerGroup::ImageNo, 1 });
    const QRect markerPlace = canvas->pictureRect(marker);
    const QImage question = canvas->image();
    ASSERT_EQ(canvas->pictureRatio(), 1.0);

    canvas->adoptRatio(2.0);
    EXPECT_EQ(canvas->pictureRatio(), 2.0);
    EXPECT_EQ(canvas->image().size(), question.size() * 2);
    EXPECT_EQ(canvas->image().deviceIndependentSize(), question.deviceIndependentSize());
    // The question area is scaled until the engine draws it again: a pixel keeps its colour.
    const QPoint inside(question.width() / 2, question.height() / 2);
    EXPECT_EQ(canvas->image().pixel(inside * 2), question.pixel(inside));
    EXPECT_EQ(canvas->keyboardPicture().devicePixelRatio(), 2.0);
    EXPECT_EQ(canvas->pictureRect(marker), markerPlace); // the same place and size on screen
    EXPECT_TRUE(canvas->picture(marker).shown);
    for (const char *name : { "Image4", "Image5", "RmarkPicture", "Image6" }) {
        const auto *label = canvas->findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->pixmap().devicePixelRatio(), 2.0) << name;
    }
    window->engine().keyUp(VkX);
}

// A kana course after a romaji course judges kana.
TEST_F(MainWindowLesson, AKanaCourseAfterARomajiCourseJudgesKana)
{
    ASSERT_TRUE(window->load());
    window->activate();
    window->romajiIntroductionClick(0); // あいうえお
    session.data.CourseKind[0] = 1;
    window->controller().switchCourseSet(platform::CourseSet::Kana);
    EXPECT_FALSE(window->engine().romajiInput());
    EXPECT_TRUE(session.keys.kanaInput);
}

// --- The learner's spellings across a restart ---------------------------------------------

// "shi" for し and the doubling っ, saved, survive a restart: the next start spells "しった"
// as "shitta" and the letters are judged correct.
TEST_F(MainWindowLesson, RomajiSpellingsAndTheDoublingSettingSurviveARestart)
{
    const auto shi = session.romajiTable.kanaToKanaNo(QStringLiteral("し"));
    const auto ta = session.romajiTable.kanaToKanaNo(QStringLiteral("た"));
    ASSERT_TRUE(session.romajiTable.setShownSpelling(shi, QStringLiteral("shi")));
    session.romajiSettings.setTsuDoubleConsonant(0, true);
    ASSERT_TRUE(session.romajiSettings.saveRomajiSettings(session.romajiLocation(), 0).ok());

    platform::FakePlatform nextFake;
    Session next; // a new start: the table holds the standard spellings
    prepare(next, nextFake);
    ASSERT_NE(next.romajiTable.shownSpelling(shi), QStringLiteral("shi"));
    window.reset();
    window = std::make_unique<KeyboardWindow>(next);
    ASSERT_TRUE(window->load());
    EXPECT_EQ(next.romajiTable.shownSpelling(shi), QStringLiteral("shi"));
    EXPECT_TRUE(next.romajiSettings.tsuDoubleConsonant(0));

    lesson::LessonEngine &engine = window->engine();
    openMenu("mnuRoMaJiSpeedUp");
    // A speed course of "しった", its romaji lines built by the window's builder.
    engine.start(lesson::followingCourse(engine.course()), [&](romaji::QuestionStore &question) {
        question.setKanaNo(1, 1, shi);
        question.setKanaNo(1, 2, romaji::kana_no::DoublingTsu);
        question.setKanaNo(1, 3, ta);
        question.setKanaCount(1, 4);
        engine.romajiLineBuilder()(question, 1);
        return lesson::QuestionOutcome { true };
    });
    EXPECT_EQ(engine.question().line(1), QStringLiteral("shitta"));
    for (const char letter : std::string("SHITT")) // the last "a" would end the pass
        press(letter);
    EXPECT_EQ(engine.counts().MissKeyCount, 0);
    EXPECT_EQ(engine.position().CharPos, 6);
}

// --- The romaji position of a new question -------------------------------------------------

// A course abandoned after a miss on its first kana leaves no trace: the next course
// records a miss on its own first kana.
TEST_F(MainWindowLesson, ARomajiCourseAfterAnAbandonedOneRecordsItsFirstMiss)
{
    ASSERT_TRUE(window->load());
    window->activate();
    QAction *aiueo = window->menus().action(QStringLiteral("mnuSpeedupAIUEO"));
    ASSERT_NE(aiueo, nullptr);
    for (int round = 1; round <= 2; ++round) { // the first course is abandoned after its miss
        openMenu("mnuRoMaJiSpeedUp");
        aiueo->trigger();
        press(VkX); // a miss on the first kana
        ASSERT_EQ(window->engine().misses().MissKanaNo.size(), 1u) << "course " << round;
        EXPECT_EQ(window->engine().misses().MissKanaNo[0].count, 1) << "course " << round;
        EXPECT_EQ(window->engine().counts().MissKeyCount, 1) << "course " << round;
    }
}

// --- When the activate handler runs --------------------------------------------------------

TEST_F(MainWindowLesson, ActivateRunsAtStartAndAfterTheProgramsOwnWindowsOnly)
{
    ASSERT_TRUE(window->load());
    auto activation = [this] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &event);
    };
    activation(); // the start
    EXPECT_EQ(window->engine().captionHead(), QStringLiteral("Keyrova      "));

    window->engine().setCaptionHead(QStringLiteral("during a course"));
    activation(); // back from a message box or another application
    EXPECT_EQ(window->engine().captionHead(), QStringLiteral("during a course"));

    closeNextDialog();
    window->menus().action(QStringLiteral("mnuHomePositionChoice"))->trigger();
    EXPECT_EQ(window->engine().captionHead(), QStringLiteral("Keyrova      "));

    window->engine().setCaptionHead(QStringLiteral("graph open"));
    window->windowClosed(); // a window of the program that is not a modal dialog
    activation();
    EXPECT_EQ(window->engine().captionHead(), QStringLiteral("Keyrova      "));
    activation();
    EXPECT_EQ(window->engine().captionHead(), QStringLiteral("Keyrova      "));
}

// --- The course menu after the home-position dialog ----------------------------------------

TEST_F(MainWindowLesson, TheHomePositionDialogReturnsToTheCoursesMenu)
{
    session.data.CourseKind[0] = 0;
    ASSERT_TRUE(window->load());
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    window->activate();
    window->startSpeedCourse(QStringLiteral("mnuFixABC")); // its menu keys: "%S{down}"
    closeNextDialog();
    window->menus().action(QStringLiteral("mnuHomePositionChoice"))->trigger();
    QApplication::processEvents();
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->activeAction(), nullptr);
    EXPECT_EQ(popup->activeAction()->objectName(), QStringLiteral("mnuFixABC"));
    while (QWidget *open = QApplication::activePopupWidget())
        open->close();
}

// Esc on the menu the program reopened, the next course chosen with the keys or the mouse,
// and every letter of it reaches the lesson: the menu bar takes no plain letter once its
// menus are closed ("h" is the access letter of the help menu).
TEST_F(MainWindowLesson, AfterEscOnTheReopenedMenuEveryLetterOfTheNextCourseIsJudged)
{
    session.data.CourseKind[0] = 0;
    ASSERT_TRUE(window->load());
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    window->activate();
    QWindow *screen = window->windowHandle(); // keys and clicks as the system delivers them
    QMenuBar *bar = window->menuBar();
    QMenu *speedUp = window->menus().menu(QStringLiteral("mnuAlphSpeedup"));
    QAction *abc = window->menus().action(QStringLiteral("mnuFixABC"));
    const std::pair<const char *, std::function<void()>> chooseAbc[] = {
        { "keys",
            [&] {
                QTest::keyClick(screen, Qt::Key_S, Qt::AltModifier);
                QTest::keyClick(screen, Qt::Key_Down);
                QTest::keyClick(screen, Qt::Key_Return);
            } },
        { "mouse",
            [&] {
                QTest::keyClick(screen, Qt::Key_Escape); // the menu bar's highlight goes too
                const QRect item = bar->actionGeometry(speedUp->menuAction());
                QTest::mouseClick(
                    screen, Qt::LeftButton, {}, bar->mapTo(window.get(), item.center()));
                ASSERT_EQ(QApplication::activePopupWidget(), speedUp);
                QTest::mouseClick(speedUp->windowHandle(), Qt::LeftButton, {},
                    speedUp->actionGeometry(abc).center());
            } },
    };
    for (const auto &[way, choose] : chooseAbc) {
        SCOPED_TRACE(way);
        window->startSpeedCourse(QStringLiteral("mnuFixABC")); // its menu keys: "%S{down}"
        closeNextDialog(); // the menu comes back as the dialog closes
        window->menus().action(QStringLiteral("mnuHomePositionChoice"))->trigger();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), speedUp);
        QTest::keyClick(screen, Qt::Key_Escape);
        choose();
        QApplication::processEvents();
        ASSERT_EQ(window->engine().question().line(1), courses::FixedAbcLine)
            << "ABC did not start";
        QTest::keyClick(screen, Qt::Key_Space);
        for (const char letter : std::string("abcdefghij"))
            QTest::keyClick(screen, letter);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(window->engine().position().CharPos, 11);
        EXPECT_EQ(window->engine().counts().MissKeyCount, 0);
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    }
}

// --- Line breaks in texts shown ------------------------------------------------------------

TEST_F(MainWindowLesson, ALoneCarriageReturnBreaksTheLine)
{
    struct Case {
        QString text, shown;
    };
    const Case cases[] = {
        { QStringLiteral("a\r\nb"), QStringLiteral("a\nb") },
        { QStringLiteral("利用登録されるお名前は、\r\n\rKen"),
            QStringLiteral("利用登録されるお名前は、\n\nKen") },
        { QStringLiteral("エラー\rError= 53"), QStringLiteral("エラー\nError= 53") },
        { QStringLiteral("a\nb"), QStringLiteral("a\nb") },
    };
    for (const Case &c : cases) {
        const auto box = platform::buildMessageBox(
            { c.text, {}, platform::Buttons::Ok, platform::Icon::None }, nullptr);
        EXPECT_EQ(box->text(), c.shown) << c.text.toStdString();
        window->setText(lesson::Control::Label2, c.text);
        EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("Label2"))->text(), c.shown);
    }
}

// --- The record of a trial -----------------------------------------------------------------

// A text course carries its file's name, and a trial without a record identity registers
// it through the installed registration.
TEST_F(MainWindowLesson, ATrialOfATextCourseCarriesItsFileName)
{
    dir.write(QStringLiteral("mondai/AKaSaTa.txt"), QByteArray("\x82\xa0\x82\xa2\r\n")); // あい
    session.env.questionFolder = platform::toWindowsPath(dir.file(QStringLiteral("mondai")));
    ASSERT_TRUE(window->load());
    window->activate();
    QStringList registered;
    window->setPracticeFileRegistration([&registered](const QString &name) {
        registered << name;
        return 1001;
    });
    openMenu("mnuRoMaJiSpeedUp");
    window->startSpeedCourse(QStringLiteral("mnuSpeedUpAKaSaTa"));
    ASSERT_TRUE(window->engine().position().CourseArmed); // the course started
    EXPECT_EQ(window->engine().course().recordName, QStringLiteral("AKaSaTa.txt"));
    EXPECT_EQ(window->engine().question().line(1), QStringLiteral("ai"));

    // As a practice file before its registration: the course without a record identity.
    lesson::CourseDefinition unregistered = window->engine().course();
    unregistered.recordCourseId = 0;
    window->engine().defineCourse(unregistered);
    QTimer closer; // the result window and the graph close as they open
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    closer.start(20);
    press(VkA);
    press('I');
    closer.stop();
    EXPECT_EQ(registered, QStringList { QStringLiteral("AKaSaTa.txt") });
    const QByteArray historyFile = dir.read(QStringLiteral("records/Strok.dat"));
    ASSERT_EQ(historyFile.size(), 21);
    EXPECT_EQ(records::decodeTrialRecord(historyFile.constData()).CourseId, 1001);
}

// --- A message after a trial ---------------------------------------------------------------

// A save that fails at the end of a trial asks Retry or Cancel; the course's menu comes back
// once the question is answered (Retry, failing again, asks once more), never over it.
TEST_F(MainWindowLesson, AfterAFailedSaveTheMenuComesBackOnceTheMessageIsAnswered)
{
    dir.write(QStringLiteral("mondai/AKaSaTa.txt"), QByteArray("\x82\xa0\x82\xa2\r\n")); // あい
    session.env.questionFolder = platform::toWindowsPath(dir.file(QStringLiteral("mondai")));
    session.platform.messages = std::make_shared<platform::QtMessageBoxes>();
    ASSERT_TRUE(window->load());
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    window->activate(); // the settings file was never written: saving the key count fails

    int questions = 0;
    bool menuOverTheQuestion = false;
    QTimer closer; // every window closes as it opens; the question is answered Retry, Cancel
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->text().startsWith(records::SaveLifetimeKeyCountFailedText)) {
            menuOverTheQuestion |= QApplication::activePopupWidget() != nullptr;
            if (++questions == 1) {
                box->buttons().constFirst()->click(); // 再試行(&R)
                return;
            }
        }
        modal->close();
    });
    closer.start(20);
    openMenu("mnuRoMaJiSpeedUp");
    window->startSpeedCourse(QStringLiteral("mnuSpeedUpAKaSaTa"));
    press(VkA);
    press('I');
    closer.stop();
    QApplication::processEvents();
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(menuOverTheQuestion);
    const auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "no menu after the answer";
    ASSERT_NE(popup->activeAction(), nullptr);
    EXPECT_EQ(popup->activeAction()->objectName(), QStringLiteral("mnuSpeedUpAKaSaTa"));
    while (QWidget *open = QApplication::activePopupWidget())
        open->close();
}

// --- Typing on past the end ------------------------------------------------------------

// A learner in full flow types on past the end of a one-minute trial: for a moment after the
// time is up those keys are dropped, so "一分経過しました。" stays to be read; once the moment
// has passed the space bar closes it as always.
TEST_F(MainWindowLesson, KeysTypedOnPastTheEndOfAMinuteDoNotCloseItsMessage)
{
    session.platform.messages = std::make_shared<platform::QtMessageBoxes>();
    session.data.CourseKind.fill(0);
    ASSERT_TRUE(window->load());
    window->activate();
    window->show();
    window->controller().switchCourseSet(platform::CourseSet::Alphabet);

    bool timeUpSeen = false, openAfterTypingOn = false, closedAfterTheMoment = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->text().contains(QStringLiteral("一分経過しました。"))) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        timeUpSeen = true;
        QTest::keyClick(box->defaultButton(), Qt::Key_Space);
        QTest::keyClick(box->defaultButton(), Qt::Key_Space);
        openAfterTypingOn = box->isVisible();
        fake.clock->advanceMs(app::TrialEndKeyPause::PauseMs);
        QTest::keyClick(box->defaultButton(), Qt::Key_Space);
        closedAfterTheMoment = !box->isVisible();
        if (box->isVisible())
            box->close();
    });
    closer.start(20);
    openMenu("mnuAlphSpeedup");
    window->startSpeedCourse(QStringLiteral("mnuAlphMintuRondom"));
    for (int i = 0; i < 5; ++i) {
        fake.clock->advanceMs(300);
        press(window->engine().position().NowChar.toUpper().at(0).unicode());
    }
    fake.clock->advanceMs(60000);
    window->scoring().speedTimerTick(false);
    closer.stop();
    EXPECT_TRUE(timeUpSeen);
    EXPECT_TRUE(openAfterTypingOn);
    EXPECT_TRUE(closedAfterTheMoment);
}

// --- The labels over the question ------------------------------------------------------

// In the review after a pass with misses the record display, the course record of a shared
// login, the review heading and a new miss ("Misskey⇒…") all show above the question: each
// stands clear of the others and of the question box, as drawn in the window's fonts.
TEST_F(MainWindowLesson, TheLabelsOfAReviewStandClearOfEachOther)
{
    session.env.windowsFamily = platform::WindowsFamily::Family95;
    session.env.userDataFolder = session.env.appDataFolder;
    session.data.UserName[0] = QStringLiteral("山田はなこさくら"); // the longest name
    window = std::make_unique<KeyboardWindow>(session);
    ASSERT_TRUE(window->load());
    window->activate();
    window->show();
    openMenu("mnuRoMaJiSpeedUp");
    window->menus().action(QStringLiteral("mnuSpeedupAIUEO"))->trigger();
    press(VkX); // a miss on the first あ
    QTimer closer; // the result window and the graph close as they open
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    closer.start(20);
    while (!window->engine().misses().InMissReview && window->engine().position().LineNo <= 2) {
        const QString line = window->engine().question().line(window->engine().position().LineNo);
        fake.clock->advanceMs(200); // 300 strokes a minute
        press(line.at(window->engine().position().CharPos - 1).toUpper().unicode());
    }
    closer.stop();
    ASSERT_TRUE(window->engine().misses().InMissReview);
    press(VkX); // a miss in the review
    QApplication::processEvents();

    // The drawn text of each label shown above the keyboard, in the canvas's pixels.
    QList<std::pair<QString, QRect>> shown;
    for (const char *name : { "ThisCoruseYourMax", "LabelCoruseRecord", "MissKeyLabel",
             "MissTouchChrText", "Label1", "Label3", "Label4" }) {
        auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QRect text = label->fontMetrics().boundingRect(
            label->contentsRect(), int(label->alignment()), label->text());
        shown.append({ label->objectName(), text.translated(label->pos()) });
    }
    QStringList names;
    for (const auto &[name, rect] : shown)
        names << name;
    EXPECT_EQ(names,
        (QStringList {
            "ThisCoruseYourMax", "LabelCoruseRecord", "MissKeyLabel", "MissTouchChrText" }));
    const QRect questionBox(platform::twipsToPixels(1000), platform::twipsToPixels(780),
        platform::twipsToPixels(7200), platform::twipsToPixels(620)); // a romaji line
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_FALSE(shown[i].second.intersects(questionBox)) << shown[i].first.toStdString();
        EXPECT_LE(shown[i].second.right(), window->centralWidget()->width())
            << shown[i].first.toStdString();
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                << shown[i].first.toStdString() << " and " << shown[j].first.toStdString();
        }
    }
}

// --- Sounds --------------------------------------------------------------------------------

// The window plays through the lesson's sound output: a clip stops what plays first, and
// wave files are only those inside the program's data folder (share/keyrova, never a link in
// a bin folder).
TEST_F(MainWindowLesson, SoundsStopBeforePlayingAndStayInTheProgramDataFolder)
{
    ASSERT_TRUE(window->load());
    const int stopsBefore = fake.sound->stopCount;
    window->playClip(1026);
    EXPECT_EQ(fake.sound->stopCount, stopsBefore + 1);
    EXPECT_EQ(fake.sound->clipsPlayed.size(), 1);

    window->playSoundFile(QStringLiteral("SOUND\\pon.wav"));
    window->playSoundFile(QStringLiteral("..\\..\\etc\\pon.wav"));
    ASSERT_EQ(fake.sound->filesPlayed.size(), 1);
    EXPECT_EQ(fake.sound->filesPlayed[0],
        QStringLiteral("\\opt\\keyrova\\share\\keyrova\\SOUND\\pon.wav"));
}
