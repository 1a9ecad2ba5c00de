#include "app/keyboard_window.h"
#include "courses/weak_key_drill.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "records/key_figures.h"
#include "records/records.h"
#include "records/trial_records.h"
#include "romaji/spelling_dialog.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QTextItem>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace keyrova;
using app::KeyboardWindow;
using app::Session;
using platform::Answer;
using platform::Icon;

namespace {

// Records the texts a widget draws and where: a widget rendered into it shows what a learner
// would read, as the style drew it (cut short or whole).
class DrawnTextEngine : public QPaintEngine {
public:
    struct Piece {
        QPointF at; // device coordinates
        QString text;
    };
    QList<Piece> pieces;

    DrawnTextEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        pieces.append({ transform_.map(at), item.text() });
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    Type type() const override { return QPaintEngine::User; }

private:
    QTransform transform_;
};

class DrawnText : public QPaintDevice {
public:
    explicit DrawnText(const QWidget &widget)
        : size_(widget.size())
        , dpi_(widget.logicalDpiX())
    {
    }
    QPaintEngine *paintEngine() const override { return &engine_; }
    const QList<DrawnTextEngine::Piece> &pieces() const { return engine_.pieces; }
    // The pieces drawn within a band of rows, joined in the order drawn.
    QString within(int top, int bottom) const
    {
        QString text;
        for (const DrawnTextEngine::Piece &piece : engine_.pieces) {
            if (piece.at.y() >= top && piece.at.y() <= bottom)
                text += piece.text;
        }
        return text;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmWidthMM:
            return size_.width() * 254 / (dpi_ * 10);
        case PdmHeightMM:
            return size_.height() * 254 / (dpi_ * 10);
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable DrawnTextEngine engine_;
    QSize size_;
    int dpi_;
};

// A caption as a menu shows it: each access-key "&" hidden, "&&" shown as "&".
QString shownCaption(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("AppData/nomal.dat"), readFile(KEYROVA_TEST_NOMAL));
        dir.write(QStringLiteral("AppData/RightOne.dat"), readFile(KEYROVA_TEST_RIGHTONE));
        session.platform = fake.platform();
        session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
        session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
        session.env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
        session.env.recordsFolder = platform::toWindowsPath(dir.file(QStringLiteral("records")));
        QDir().mkpath(dir.file(QStringLiteral("records")));
        session.data.UserName[0] = QStringLiteral("Taro");
        session.data.CourseKind.fill(2);
        session.data.HomePositionAsk.fill(true);
        session.data.TrainingPattern.fill(QStringLiteral("FFS"));
        window = std::make_unique<KeyboardWindow>(session);
    }

    static QByteArray readFile(const char *path)
    {
        QFile file(QString::fromLocal8Bit(path));
        // An unreadable file gives empty bytes, the same content the broken-layout test writes on
        // purpose, so a wrong path would lead to the built-in layout.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList visibleTopMenus() const
    {
        QStringList names;
        // The result keeps the order of allCourseMenus, so the expected lists must name the menus
        // in that order too.
        for (const QString &name : courses::allCourseMenus()) {
            if (window->menus().isVisible(name))
                names << name;
        }
        return names;
    }

    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    Session session;
    std::unique_ptr<KeyboardWindow> window;
};

} // namespace

TEST_F(MainWindow, LoadShowsTheMembersCourseSet)
{
    struct Case {
        int kind;
        QStringList menus;
        int picture;
    };
    const Case cases[] = {
        { 0, { "mnuAlphPostionLeran", "mnuAlphSpeedup" }, 100 },
        { 1, { "mnuKanaPostionLeran", "mnuKanaSpeedup" }, 106 },
        { 2, { "mnuRomajiPositionStep1", "mnuRomajiPositionStep2", "mnuRoMaJiSpeedUp" }, 100 },
    };
    for (const Case &c : cases) {
        session.data.CourseKind[0] = std::int16_t(c.kind);
        window = std::make_unique<KeyboardWindow>(session);
        ASSERT_TRUE(window->load());
        window->activate();
        EXPECT_EQ(visibleTopMenus(), c.menus) << c.kind;
        EXPECT_EQ(window->keyboardPictureNo(), c.picture);
        EXPECT_FALSE(window->menus().isVisible(QStringLiteral("UserChange"))); // per-user login
        EXPECT_FALSE(window->menus().isVisible(QStringLiteral("KanaAlphabetchoice")));
        EXPECT_TRUE(window->engine().inputLocked());
    }
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("ローマ字")));
    EXPECT_EQ(session.keys.keyTable[26].topX != 0, true); // the layout file was read
}

TEST_F(MainWindow, ABrokenLayoutFileIsNamedOnceAndTheBuiltInCopyUsed)
{
    const QByteArray nomal = readFile(KEYROVA_TEST_NOMAL);
    for (const QByteArray &broken : { QByteArray(), nomal.left(nomal.size() / 2) }) {
        dir.write(QStringLiteral("AppData/nomal.dat"), broken);
        session.reportedLayoutFiles.clear();
        session.keys = {};
        const qsizetype before = fake.messages->requests().size();
        window = std::make_unique<KeyboardWindow>(session);
        ASSERT_TRUE(window->load());
        window->activate();
        window->activate(); // told once per run
        ASSERT_EQ(fake.messages->requests().size(), before + 1);
        const QString text = fake.messages->requests().back().text;
        // The file as the system names it, never the program's "\\" form.
        EXPECT_TRUE(text.contains(QStringLiteral("\r")
            + dir.file(QStringLiteral("AppData/nomal.dat")) + QStringLiteral("\r")))
            << text.toStdString();
        // The key tops and fingers are where the shipped layout puts them.
        EXPECT_EQ(
            session.keys.keyTable[26].topX, keyboard::parseKeyLayout(nomal).layout.keys[26].topX);
    }
    QFile::remove(dir.file(QStringLiteral("AppData/nomal.dat")));
    session.reportedLayoutFiles.clear();
    window = std::make_unique<KeyboardWindow>(session);
    ASSERT_TRUE(window->load());
    window->activate();
    EXPECT_TRUE(fake.messages->requests().back().text.startsWith(
        QStringLiteral("キー配置ファイルが見つからない")));
}

TEST_F(MainWindow, ATenMinuteTrialRecordsExactlyOneRecord)
{
    QDir().mkpath(dir.file(QStringLiteral("user")));
    dir.write(QStringLiteral("mondai/Gov.txt"), readFile(KEYROVA_TEST_MONDAI "/Gov.txt"));
    session.env.questionFolder = platform::toWindowsPath(dir.file(QStringLiteral("mondai")));
    session.data.CourseKind[0] = 0;
    fake.clock->set(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    window = std::make_unique<KeyboardWindow>(session);
    ASSERT_TRUE(window->load());
    window->activate();
    window->stopGuidance();
    window->startSpeedCourse(QStringLiteral("mnuAlphTenMinString2"));
    lesson::LessonEngine &engine = window->engine();
    ASSERT_TRUE(engine.run().TimedTrial);

    // Ten minutes and a little more of steady typing on the fake clock, five keys a second.
    for (int press = 0; press < 5 * 601; ++press) {
        const int vk = engine.keyVkCode(engine.position().NowKeyNo);
        engine.keyDown(vk, engine.position().ShiftNeeded);
        engine.keyUp(vk);
        fake.clock->advanceMs(200);
    }
    // The speed timer notices the time is up; the graph and result windows it opens are closed
    // as a learner would close them.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    const QString historyFile = dir.file(QStringLiteral("records/Strok.dat"));
    QDeadlineTimer deadline(20000);
    while (QFileInfo(historyFile).size() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(engine.inputLocked());
    // Later ticks of the speed timer (four, 250 ms apart) add nothing.
    fake.clock->advanceMs(5000);
    for (QDeadlineTimer ticks(1100); !ticks.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(QFileInfo(historyFile).size(), records::TrialRecordSize);
    std::vector<records::TrialRecord> trial;
    ASSERT_TRUE(records::readTrialRecords(historyFile, trial).ok());
    EXPECT_EQ(trial[0].Seconds, 600.0f);
    EXPECT_EQ(trial[0].CourseCode, 24);
    EXPECT_GE(trial[0].CorrectKeys, 5 * 599);
}

TEST_F(MainWindow, FocusWatch)
{
    ASSERT_TRUE(window->load());
    fake.desktop->foreground = false;
    window->focusCheck();
    EXPECT_FALSE(window->lostFocusLabel()->isHidden());
    // Its text is laid out when it first shows: all of it, broken into lines.
    const QString notice = window->lostFocusLabel()->text();
    EXPECT_TRUE(notice.contains(u'\n'));
    EXPECT_TRUE(QString(notice).remove(u'\n').startsWith(QStringLiteral("別のアプリケーション")));
    EXPECT_TRUE(notice.endsWith(QStringLiteral("クリックしてください。")));
    EXPECT_GE(fake.sound->stopCount, 1);

    fake.desktop->foreground = true;
    window->focusCheck();
    EXPECT_TRUE(window->lostFocusLabel()->isHidden());

    // While the program's own message is in front the notice stays away.
    session.messageShowing = true;
    fake.desktop->foreground = false;
    window->focusCheck();
    EXPECT_TRUE(window->lostFocusLabel()->isHidden());
}

// When one of the program's own message boxes or dialogs closes, the window system brings the
// main window to the front a moment later (later still on a busy machine). A run of the focus
// watch in that moment finds no other application: no notice, nothing stopped. Once the window
// is in front again (activated, or found so by a run), leaving it shows the notice.
TEST_F(MainWindow, TheMomentAfterItsOwnWindowClosesIsNoOtherApplication)
{
    ASSERT_TRUE(window->load());
    window->show();
    const std::function<void()> closeOwnWindow[] = {
        [&] {
            window->showMessage({ QStringLiteral("スペースキーを押すとスタート"), {},
                platform::Buttons::Ok, platform::Icon::None });
        },
        [&] {
            QTimer::singleShot(0, [] {
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
            });
            window->menus().action(QStringLiteral("mnuChangeRomajiToKana"))->trigger();
        },
    };
    for (int way = 0; way < 2; ++way) {
        for (const bool activated : { true, false }) {
            SCOPED_TRACE(::testing::Message() << "way " << way << ", activated " << activated);
            fake.desktop->foreground = false; // the main window is not in front again yet
            closeOwnWindow[way]();
            const int stops = fake.sound->stopCount;
            window->focusCheck();
            EXPECT_TRUE(window->lostFocusLabel()->isHidden());
            EXPECT_EQ(fake.sound->stopCount, stops);

            if (activated) {
                QEvent activation(QEvent::WindowActivate);
                QApplication::sendEvent(window.get(), &activation);
            } else {
                fake.desktop->foreground = true;
                window->focusCheck();
                fake.desktop->foreground = false;
            }
            window->focusCheck(); // another application is in front now
            EXPECT_FALSE(window->lostFocusLabel()->isHidden());
            fake.desktop->foreground = true;
            window->focusCheck();
        }
    }
}

TEST_F(MainWindow, ClosingSavesTheSettings)
{
    QDir().mkpath(dir.file(QStringLiteral("user")));
    ASSERT_TRUE(window->load());
    session.data.RunState = records::RunStateRunning;
    window->show();
    window->close();
    const QByteArray saved = dir.read(QStringLiteral("user/Keyrova.dat"));
    // The file is searched as raw bytes for a fixed marker and for the member name from SetUp, so
    // the test does not depend on the rest of its layout.
    EXPECT_TRUE(saved.contains("copyright keyrova-data"));
    EXPECT_TRUE(saved.contains("Taro"));
}

TEST_F(MainWindow, AFailedSaveIsReportedAndCanBeRetried)
{
    ASSERT_TRUE(window->load()); // the user folder does not exist: the save fails
    // Retry makes the window save again, which fails again and asks a second time; Cancel then
    // lets the close end. That is why exactly two requests are expected.
    fake.messages->queueAnswer(Answer::Retry);
    fake.messages->queueAnswer(Answer::Cancel);
    window->show();
    window->close();
    ASSERT_EQ(fake.messages->requests().size(), 2);
    EXPECT_EQ(fake.messages->requests()[0].buttons, platform::Buttons::RetryCancel);
    EXPECT_TRUE(fake.messages->requests()[0].text.startsWith(
        QStringLiteral("設定データの保存に失敗しました。")));
}

// A failed save of the spellings ends the program after its message. It ends as a closing
// does, with the exit save: Keyrova.dat holds the settings only from one exit to the next,
// and ending without it would lose every setting changed since the start.
TEST_F(MainWindow, AFailedSpellingSaveEndsTheProgramAfterItsMessage)
{
    QDir().mkpath(dir.file(QStringLiteral("user/Romajiset.dat"))); // a folder in the way
    ASSERT_TRUE(window->load());
    session.data.RunState = records::RunStateRunning;
    session.data.FingerSpeed[0] = 90; // changed in this run
    window->show();
    QTimer::singleShot(0, [] {
        auto *dialog
            = qobject_cast<romaji::RomajiSpellingDialog *>(QApplication::activeModalWidget());
        if (dialog)
            dialog->finishClicked(); // 設 定 完 了
    });
    window->menus().action(QStringLiteral("mnuChangeRomajiToKana"))->trigger();
    ASSERT_EQ(fake.messages->requests().size(), 1);
    EXPECT_TRUE(fake.messages->requests()[0].text.startsWith(
        QStringLiteral("予期しないエラーが発生しました。")));
    EXPECT_FALSE(window->isVisible());
    records::SettingsData saved;
    // The exit save wrote the settings whole (a missing filename.dat reads as no files).
    const platform::FileStatus loaded = records::loadAllData(session.folders(), saved);
    EXPECT_TRUE(loaded.ok());
    EXPECT_EQ(saved.FingerSpeed[0], 90);
}

TEST_F(MainWindow, MenuKeyPathsOpenTheCoursesItem)
{
    session.data.CourseKind[0] = 0;
    ASSERT_TRUE(window->load());
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    struct Case {
        QString path, item;
    };
    // The percent sign stands for Alt, so %P opens the menu with the letter P. {down} moves one
    // item on and {right} enters a submenu: %P{down}{right}{down} goes one item down, into its
    // submenu, and one further down there.
    const Case cases[] = {
        { "%P{right}", "alphSFHK" },
        { "%P{down}{right}{down}", "alphQETUO" },
        { "%P{down}{down}{down}{down}", "mnuAbcKeys" },
        { "%P{down}{down}{down}{right}{down}{down}{down}{down}{down}", "alphUperAllKeys" },
    };
    for (const Case &c : cases) {
        window->sendMenuKeys(c.path);
        QApplication::processEvents();
        // With a submenu open, the active popup is the innermost one, so the item compared is the
        // one at the end of the path.
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr) << c.path.toStdString();
        ASSERT_NE(popup->activeAction(), nullptr)
            << c.path.toStdString() << " in " << popup->objectName().toStdString();
        EXPECT_EQ(popup->activeAction()->objectName(), c.item) << c.path.toStdString();
        // Popups are closed one by one until none is left, so that the next path starts from the
        // bare menu bar.
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    }
}

TEST_F(MainWindow, KeyPathsOfTheSpeedAndRomajiMenus)
{
    struct Case {
        int kind;
        QString path, item;
    };
    const Case cases[] = {
        { 0, "%S{down}", "mnuFixABC" },
        { 0, "%S{down}{down}{down}{down}{down}{down}{down}{right}{down}", "mnuAlphMinutFox" },
        { 1, "%S{down}{down}{down}{down}{down}{down}{down}{down}{right}{down}",
            "mnuKanaTenMunToukaido" },
        { 2, "%P", "mnuAGyou" },
        { 2, "%S{right}{down}", "mnuSpeedupRandomAIUEO" },
        { 2, "%S{down}{down}{down}{down}{down}{down}{down}{down}{down}{right}{down}",
            "mnuMinuteAmenimomakezu" },
        { 2, "%S{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{right}{down}",
            "mnuTenMinuteStr2" },
    };
    for (const Case &c : cases) {
        session.data.CourseKind[0] = std::int16_t(c.kind);
        session.data.HomePositionAsk[0] = false;
        window = std::make_unique<KeyboardWindow>(session);
        ASSERT_TRUE(window->load());
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        window->activate();
        window->sendMenuKeys(c.path);
        QApplication::processEvents();
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr) << c.path.toStdString();
        ASSERT_NE(popup->activeAction(), nullptr) << c.path.toStdString();
        EXPECT_EQ(popup->activeAction()->objectName(), c.item) << c.path.toStdString();
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    }
}

// The weak-key drill from "苦手キー練習(&D)": the question comes from the member's figures
// file; without figures the learner is told why nothing starts; a broken file is set aside.
TEST_F(MainWindow, WeakKeyDrillFromTheMembersFigures)
{
    session.data.CourseKind[0] = 0; // alphabet
    ASSERT_TRUE(window->load());
    QAction *drill = window->menus().action(QStringLiteral("mnuWeakKeyDrill"));
    ASSERT_NE(drill, nullptr);

    drill->trigger(); // no figures yet
    ASSERT_EQ(fake.messages->requests().size(), 1);
    EXPECT_EQ(fake.messages->requests()[0].text, courses::NoWeakKeysText);
    EXPECT_NE(window->engine().course().recordCourseId, courses::WeakKeyCourseNo);

    const int keyC = session.keys.findKey(QStringLiteral("c"), platform::CourseSet::Alphabet).key;
    const int keyK = session.keys.findKey(QStringLiteral("k"), platform::CourseSet::Alphabet).key;
    records::KeyFigures figures;
    *figures.mutableFigure(platform::CourseSet::Alphabet, keyC) = { 4, 2, 0, 0 };
    *figures.mutableFigure(platform::CourseSet::Alphabet, keyK) = { 4, 1, 0, 0 };
    *figures.mutableFigure(platform::CourseSet::Alphabet,
        session.keys.findKey(QStringLiteral("q"), platform::CourseSet::Alphabet).key)
        = { 9, 0, 0, 0 };
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("user"))));
    ASSERT_TRUE(records::saveKeyFigures(session.env.liveRecordsFolder(), 1, figures).ok());
    session.data.UserNo = 1; // the figures are read for the member now chosen
    drill->trigger();
    EXPECT_EQ(window->engine().course().recordCourseId, courses::WeakKeyCourseNo);
    EXPECT_EQ(window->engine().course().title, courses::WeakKeyCourseTitle);
    const QString text = window->engine().question().QuestionText.toLower();
    EXPECT_TRUE(text.contains(u'c') && text.contains(u'k')) << text.toStdString();
    EXPECT_FALSE(text.contains(u'q')) << text.toStdString(); // typed without a miss

    dir.write(QStringLiteral("records/KeyFigures2.txt"), "KeyrovaKeyFigures 1\r\n0 1 x\r\n");
    session.data.UserNo = 2;
    const qsizetype before = fake.messages->requests().size();
    drill->trigger();
    ASSERT_EQ(fake.messages->requests().size(), before + 2); // set aside, then no weak keys
    EXPECT_TRUE(fake.messages->requests()[before].text.startsWith(records::BrokenKeyFiguresText));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("records/KeyFigures2.txt.bad"))));
}

// Every top-level menu of each course set stands on the bar, also with the member menu a
// shared login adds: none hides behind the bar's overflow button.
TEST_F(MainWindow, EveryTopMenuFitsOnTheBar)
{
    // This family brings up the member menu, which stays hidden under the Nt family set in SetUp,
    // so the bar is tested at its fullest.
    session.env.windowsFamily = platform::WindowsFamily::Family95;
    ASSERT_TRUE(window->load());
    window->show();
    QMenuBar *bar = window->menuBar();
    for (const platform::CourseSet set : platform::AllCourseSets) {
        session.data.CourseKind.fill(std::int16_t(platform::storedNumber(set)));
        // The stored course set is taken over by activate alone; the window is not loaded again
        // between the sets.
        window->activate();
        // Lets the bar lay itself out again before its places are read, or they could still be
        // those of the previous set.
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->menus().isVisible(QStringLiteral("UserChange")));
        for (QAction *top : bar->actions()) {
            // Menus of the other course sets are hidden and take no place on the bar, so they
            // would fail the check below.
            if (!top->isVisible())
                continue;
            const QRect place = bar->actionGeometry(top);
            // The place is tested for emptiness as well as position, because an action without a
            // place on the bar has an empty rectangle.
            EXPECT_TRUE(!place.isEmpty() && bar->rect().contains(place))
                << "set " << platform::storedNumber(set) << ": " << top->text().toStdString()
                << " at " << place.x() << "+" << place.width() << " of " << bar->width();
        }
    }
}

// Every caption of the menu tree is drawn whole in each course set, two access letters
// ("(&J&ﾏ)") and half-width katakana included: each item of every menu, rendered as the menu
// draws it, shows its caption without a letter cut away.
TEST_F(MainWindow, EveryMenuCaptionIsDrawnWhole)
{
    session.env.windowsFamily = platform::WindowsFamily::Family95;
    ASSERT_TRUE(window->load());
    window->show();
    int checked = 0;
    for (const platform::CourseSet set : platform::AllCourseSets) {
        session.data.CourseKind.fill(std::int16_t(platform::storedNumber(set)));
        window->activate();
        std::function<void(QMenu *)> walk = [&](QMenu *menu) {
            menu->ensurePolished();
            menu->resize(menu->sizeHint());
            DrawnText drawn(*menu);
            menu->render(&drawn);
            for (QAction *action : menu->actions()) {
                if (!action->isVisible() || action->isSeparator())
                    continue;
                const QRect item = menu->actionGeometry(action);
                EXPECT_EQ(drawn.within(item.top(), item.bottom()).toStdString(),
                    shownCaption(action->text()).toStdString())
                    << "set " << platform::storedNumber(set) << ", menu "
                    << menu->objectName().toStdString() << ", item width " << item.width();
                ++checked;
                if (QMenu *submenu = window->menus().menuWithItems(action->objectName()))
                    walk(submenu);
            }
        };
        for (QAction *top : window->menuBar()->actions()) {
            if (top->isVisible() && top->menu())
                walk(window->menus().menuWithItems(top->objectName()));
        }
    }
    EXPECT_GT(checked, 200); // the walk reached the whole tree
}
