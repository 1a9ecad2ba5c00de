#include "app/keyboard_window.h"

#include "app/compact_menu_bar.h"
#include "app/fonts.h"
#include "app/help_pages.h"
#include "app/home_position_dialog.h"
#include "app/idle_menu_bar.h"
#include "app/keyboard_canvas.h"
#include "app/menu_key_delivery.h"
#include "app/placement.h"
#include "app/save_messages.h"
#include "app/window_growth.h"
#include "courses/generators.h"
#include "courses/position_courses.h"
#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"
#include "lesson/course_cycle.h"
#include "members/course_setting_dialog.h"
#include "platform/basic.h"
#include "platform/version.h"
#include "platform/winpath.h"
#include "platform/wrapped_label.h"
#include "records/graph_window.h"
#include "records/records.h"
#include "romaji/spelling_dialog.h"
#include "romaji/text_conversion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <optional>

namespace keyrova::app {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageRequest;

namespace {

const QString LostFocusText
    = QStringLiteral("別のアプリケーションに制御が移りました。 "
                     "タッチパッドなどに無意識に手が触れてもこの表示が出ることがあります。"
                     "練習を開始するためにはKeyrovaのどこかをクリックしてください。");
} // namespace

KeyboardWindow::KeyboardWindow(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , s_(session)
{
    setObjectName(QStringLiteral("FormKeyboard"));
    setWindowTitle(QStringLiteral("Ｋｅｙｒｏｖａ Ｖ") + platform::version::designCaptionVersion());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint);
    setFont(programFont(GothicFont, 12));
    setFocusPolicy(Qt::StrongFocus); // keys come to the window, never to its pictures
    buildWindow();
    connectMenus();

    lesson::LessonContext context;
    context.keys = &s_.keys;
    context.romajiTable = &s_.romajiTable;
    context.romajiSettings = &s_.romajiSettings;
    context.settings = &s_.data;
    context.clock = s_.platform.clock.get();
    context.buildRomajiLines = [this](romaji::QuestionStore &store, int lineCount) {
        romaji::buildRomajiLines(
            s_.romajiTable, s_.romajiSettings.tsuDoubleConsonant(s_.userNo()), store, lineCount);
    };
    if (s_.instruments.decorateLessonView)
        lessonViewDecorator_ = s_.instruments.decorateLessonView(*this);
    engine_ = std::make_unique<lesson::LessonEngine>(context, lessonView());
    engine_->setShellHooks(this);
    sounds_
        = std::make_unique<lesson::LessonSounds>(*s_.platform.sound, s_.platform.programDataFolder);
    buildLessonControls();
    setUpScoring();
    connectCourses();
    connectFileCourses();
    connectMemberSettings();
    buildGuidance();
    connectController();
    connectWeakKeys();
    setUpLiveFigures(); // after the weak keys: it passes the judged keys on to them
    // A step of the finger animation hides and shows the key top once, like a key press.
    connect(&timer1_, &QTimer::timeout, this, [this] {
        const DeferredVisibility::Batch oneUpdate(labelVisibility_);
        engine_->timer1Tick();
    });

    focusCheckTimer_.setInterval(1000);
    connect(&focusCheckTimer_, &QTimer::timeout, this, &KeyboardWindow::focusCheck);
    speedTimer_.setInterval(250);
    timer1_.setInterval(800);
}

KeyboardWindow::~KeyboardWindow() = default;

void KeyboardWindow::buildWindow()
{
    // Menus in the proportional Gothic, as on a Japanese desktop, so the bar fits the window.
    menuBar()->setFont(programFont(ProportionalGothicFont, 10));
    auto *menuBarStyle = new CompactMenuBarStyle;
    menuBarStyle->setParent(this);
    menuBar()->setStyle(menuBarStyle);
    keepKeysFromIdleMenuBar(menuBar());
    menus_ = std::make_unique<courses::MenuTree>(menuBar());
    canvas_ = new KeyboardCanvas(this);
    growingArea_ = new GrowingArea(canvas_, this);
    setCentralWidget(growingArea_);
    connect(
        canvas_, &KeyboardCanvas::pictureRatioChanged, this, &KeyboardWindow::choosePicturesAgain);

    // The keyboard picture, the finger pictures and the Caps Lock lamp are painted by the
    // canvas; the lamp, in the Caps Lock key's top, is off until Caps Lock is on.
    canvas_->setPicture(
        int(PictureSlot::CapsLockLamp), keyboard::CapsLampOffIcon, keyboard::CapsLampTwips);

    guidanceLabel_ = new QLabel(canvas_);
    guidanceLabel_->setObjectName(QStringLiteral("GaidansuLabel"));
    guidanceLabel_->setStyleSheet(QStringLiteral("background-color: #008000; color: white;"));
    KeyboardCanvas::placeAt(guidanceLabel_, 255, 150);
    guidanceLabel_->resize(platform::twipsToPixels(8205), platform::twipsToPixels(1500));
    guidanceLabel_->hide();

    lostFocusLabel_ = new QLabel(canvas_);
    lostFocusLabel_->setObjectName(QStringLiteral("LostFocusLabel"));
    lostFocusLabel_->setFont(programFont(GothicFont, 14, QFont::Bold));
    lostFocusLabel_->setStyleSheet(QStringLiteral(
        "background-color: #FFFFC0; color: #C00000; border: 2px solid #C00000; padding: 8px;"));
    KeyboardCanvas::placeAt(lostFocusLabel_, 1000, 2400);
    lostFocusLabel_->resize(platform::twipsToPixels(6800), platform::twipsToPixels(2000));
    lostFocusLabel_->hide(); // its text is broken into lines when it is first shown
}

// The notice's text is laid out the first time it shows: measuring it at start-up cost the
// first frame the loading of its font.
void KeyboardWindow::setLostFocusNoticeVisible(bool visible)
{
    if (visible && lostFocusLabel_->text().isEmpty())
        platform::setJapaneseWrappedText(*lostFocusLabel_, LostFocusText);
    lostFocusLabel_->setVisible(visible);
}

void KeyboardWindow::connectMenus()
{
    auto onClick = [this](const char *name, auto handler) {
        connect(menus_->action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    auto onOpen = [this](const char *name, auto handler) {
        connect(menus_->menu(QString::fromLatin1(name)), &QMenu::aboutToShow, this, handler);
    };

    onClick("mnuSelectEnd", [this] { close(); });
    using platform::CourseSet;
    onClick("mnuROMAJItraining", [this] { controller_->switchCourseSet(CourseSet::Romaji); });
    onClick("KanaKeyTraining", [this] { controller_->switchCourseSet(CourseSet::Kana); });
    onClick("AlphabetKeyTraining", [this] { controller_->switchCourseSet(CourseSet::Alphabet); });
    onClick("CouseSet", [this] { openCourseSetDialog(); });
    onClick("mnuHomePositionChoice", [this] { openHomePositionDialog(); });
    onClick("mnuChangeRomajiToKana", [this] { openSpellingDialog(); });
    onClick("help", [this] { openHelp(); });
    onClick("mnuRenshuDataClear", [this] { openDataClear(); });
    onClick("mnuVersion", [this] { openVersionWindow(); });
    menus_->action(QStringLiteral("help"))->setShortcut(Qt::Key_F1);
    menus_->action(QStringLiteral("help"))->setShortcutContext(Qt::ApplicationShortcut);
    new HelpKeyInModalWindows([this] { openHelp(); }, this); // F1 while a dialog is in front

    for (const char *menu : { "KanaAlphabetchoice", "mnuAlphPostionLeran", "mnuAlphSpeedup",
             "mnuKanaPostionLeran", "mnuKanaSpeedup", "mnuRomajiPositionStep2", "mnuRoMaJiSpeedUp",
             "mnuROMAJIubimove", "mnuEnd", "mnuOption" })
        onOpen(menu, [this, menu] { controller_->topMenuOpened(QString::fromLatin1(menu)); });
}

bool KeyboardWindow::load()
{
    if (s_.env.isWindows95Type())
        memberList();
    else
        menus_->setVisible(QStringLiteral("UserChange"), false);
    s_.platform.desktop->closeInputMethod(this);
    engine_->setWindowsFamily(s_.env.windowsFamily);
    random_.seedFromClock();

    guidance_->startAtLoad(); // the guided introduction opens with its title

    menus_->setVisible(QStringLiteral("SchoolVersionMenu"), false);
    setWindowTitle(QStringLiteral("Keyrova V") + platform::version::majorMinor());
    timer1_.stop();
    speedTimer_.stop();
    s_.trialEndSound = true;

    const platform::CourseSet courseSet = s_.courseSet();
    menus_->showCourseSet(courseSet);
    menus_->setVisible(QStringLiteral("mnuROMAJIubimove"), false);
    showCapsLockLamp(courseSet == platform::CourseSet::Alphabet);

    engine_->selectCourseSet(courseSet);
    controller_->applyHomePosition();
    SessionMessages messages(s_);
    s_.keys.checkKeyboardType(*s_.platform.keyboardType, messages);
    // Input stays locked until a course starts.
    if (courseSet == platform::CourseSet::Kana)
        s_.keys.fillKanaKeyTable(s_.keys.keyboardSubtype);
    else
        s_.keys.fillAlphabetKeyTable(engine_->courseSet());
    applyFillFonts();
    // The table holds the standard spellings; member 0's choices and っ setting replace them.
    s_.romajiSettings.loadRomajiSettings(s_.romajiLocation(), 0);
    buildFileMenus();
    growingArea_->useMember(s_.env.liveDataFolder(), s_.userNo());
    focusCheckTimer_.start();
    return true;
}

void KeyboardWindow::setKeyboardPicture(int pictureNo)
{
    keyboardPictureNo_ = pictureNo;
    showKeyboardPicture(pictureNo);
}

void KeyboardWindow::activate()
{
    controller_->activate();
    growingArea_->useMember(s_.env.liveDataFolder(), s_.userNo()); // after a member change
}

// Right after one of the program's own windows has closed, the window it closed over is not
// in front yet: that is no other application, and nothing is stopped or shown.
void KeyboardWindow::focusCheck()
{
    FocusFacts facts;
    facts.mainWindowInFront = s_.platform.desktop->isForeground(this);
    // Asked every time: finding the window in front again ends the moment of its return.
    facts.returningToOwnWindow = s_.returningToOwnWindow();
    facts.introductoryMenuInFront = !facts.mainWindowInFront && introMenuWindow_
        && s_.platform.desktop->isForeground(introMenuWindow_.get());
    facts.noticeShown = !lostFocusLabel_->isHidden();
    controller_->focusCheck(facts);
    if (s_.instruments.focusWatched)
        s_.instruments.focusWatched(!lostFocusLabel_->isHidden());
}

void KeyboardWindow::resetForCourseMenu()
{
    controller_->resetForMenu();
}

void KeyboardWindow::clearUpperPart()
{
    engine_->clearUpperPart();
}

// The fills set the font sizes of the question lines and the key-top label.
void KeyboardWindow::applyFillFonts()
{
    setFont(programFont(GothicFont, s_.keys.windowFontPoints));
    setFontPoints(lesson::Control::KeyTopCharacter, s_.keys.keyTopFontPoints);
}

void KeyboardWindow::stopGuidance()
{
    guidance_->stop();
    showKeyboardPicture(keyboardPictureNo_);
}

void KeyboardWindow::openCourseSetDialog()
{
    engine_->forgetCourseMenu();
    members::CourseSettingDialog dialog(s_.data, s_.data.UserNo, s_.env.isWindows95Type(), this);
    dialog.onSwitch
        = [this](platform::CourseSet courseSet) { controller_->switchCourseSet(courseSet); };
    s_.focusWatchOn = false;
    runDialog(dialog, centerOverMain);
}

// Afterwards the menu of the course comes back, as after the spelling dialog.
void KeyboardWindow::openHomePositionDialog()
{
    stopGuidance();
    HomePositionDialog dialog(s_, *this, this);
    runDialog(dialog, placeHighOverMain);
    sendMenuKeys(romaji::RomajiSpellingEditor::menuReturnPath(
        s_.workingFromIntroductoryMenu, engine_->course().menuReturnKeys));
}

// Places a modal dialog over the main window, runs it, and puts the pointer back over the
// keyboard picture. The main window is active again afterwards: its activate handler runs,
// unless the caller runs it itself once it has applied the outcome (ActivateAfter::No).
// A closing program runs no dialog, and one the close ended leaves the window as it is.
void KeyboardWindow::runDialog(QDialog &dialog,
    QPointF (*placement)(const TwipRect &, double, double), ActivateAfter activateAfter)
{
    if (s_.closing)
        return;
    const QPointF at = placement(toTwips(frameGeometry()), platform::pixelsToTwips(dialog.width()),
        platform::pixelsToTwips(dialog.height()));
    dialog.move(platform::twipsToPixels(at.x()), platform::twipsToPixels(at.y()));
    dialog.exec();
    if (s_.closing)
        return;
    activateWindow();
    s_.ownWindowClosed(this);
    if (activateAfter == ActivateAfter::Yes)
        activate();
    pointerToMainWindow();
}

// The activate handler runs at start and when one of the program's own windows closes
// (runDialog, windowClosed); a message box or a return from another application does not
// run it, so a course in progress keeps its key table and caption.
void KeyboardWindow::windowClosed()
{
    activateOnNextActivation_ = true;
}

// The learner's romaji spellings, per kana; afterwards the menu of the course comes back.
void KeyboardWindow::openSpellingDialog()
{
    stopGuidance();
    s_.focusWatchOn = false;
    SessionMessages messages(s_);
    romaji::RomajiSpellingDialog dialog(
        s_.romajiSettings, s_.romajiLocation(), s_.userNo(), s_.userName(), messages,
        [this] { openHelp(); }, this);
    runDialog(dialog, centerOverMain);
    if (dialog.outcome() == romaji::RomajiSpellingDialog::Outcome::SaveFailed) {
        close(); // the settings file is still written on the way out
        return;
    }
    sendMenuKeys(romaji::RomajiSpellingEditor::menuReturnPath(
        s_.workingFromIntroductoryMenu, engine_->course().menuReturnKeys));
}

// F1 and every help command: the page of the window in front (a dialog's help opens while
// the dialog is modal, so it is that dialog).
void KeyboardWindow::openHelp()
{
    s_.platform.desktop->openHelp(
        helpFileWithPage(s_.env.helpFile, helpPageForWidget(windowInFront(this))));
}

void KeyboardWindow::pointerToMainWindow()
{
    const QPoint at = app::pointerToMainWindow(toTwips(frameGeometry()));
    s_.platform.desktop->setPointer(at.x(), at.y());
}

Answer KeyboardWindow::message(const MessageRequest &request)
{
    return s_.message(request, this);
}

bool KeyboardWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        s_.mainWindowActivated();
    if (event->type() == QEvent::WindowActivate && !s_.closing && activateOnNextActivation_) {
        activateOnNextActivation_ = false;
        activate();
    }
    if (event->type() == QEvent::ShortcutOverride
        && (takeAccessKey(event) || keepFromShortcuts(static_cast<QKeyEvent *>(event))))
        return true;
    return QMainWindow::event(event);
}

void KeyboardWindow::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QMainWindow::mouseMoveEvent(event);
}

// A failed save (the exit save, a trial's records) would lose data silently; the learner may
// retry, for example after making room on a full disk (app/save_messages.h).
bool KeyboardWindow::askRetrySave(const records::FileStatus &status)
{
    return app::askRetrySave(
        s_, status, [this](const MessageRequest &request) { return message(request); });
}

bool KeyboardWindow::saveAllData(SaveReport report)
{
    return platform::saveWithRetry(
        [this] { return records::saveSettingsFile(s_.folders(), s_.data); },
        [this, report](const records::FileStatus &status) {
            if (report == SaveReport::OfTheClose)
                return app::askRetrySave(s_, status, [this](const MessageRequest &request) {
                    return s_.closeMessage(request, this);
                });
            return askRetrySave(status);
        })
        .ok();
}

// The close begins here, or at a request from outside (a signal), which ended every dialog
// first: nothing opens from now on. The exit save still reports its own failure.
void KeyboardWindow::closeEvent(QCloseEvent *event)
{
    s_.closing = true;
    sounds_->stopSound();
    for (QTimer *timer : { &focusCheckTimer_, &speedTimer_, &timer1_, &guidanceStepTimer_,
             &handsShiftTimer_, &demoTypingTimer_ })
        timer->stop();
    saveWeakKeyFigures();
    growingArea_->rememberNow();
    saveAllData(SaveReport::OfTheClose);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this)
            window->close();
    }
    event->accept();
}

} // namespace keyrova::app
