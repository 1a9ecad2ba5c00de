#include "app/form_keyboard.h"

#include "app/compact_menu_bar.h"
#include "app/fonts.h"
#include "app/help_pages.h"
#include "app/home_position_dialog.h"
#include "app/idle_menu_bar.h"
#include "app/keyboard_canvas.h"
#include "app/menu_key_delivery.h"
#include "app/placement.h"
#include "app/save_messages.h"
#include "courses/generators.h"
#include "courses/position_courses.h"
#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"
#include "members/course_setting_dialog.h"
#include "platform/basic.h"
#include "platform/version.h"
#include "platform/winpath.h"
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
const QString Crlf = QStringLiteral("\r\n");
const QString English101Notice
    = QStringLiteral("ﾌﾟﾛｸﾞﾗﾑは１０１英語キーボードを認識しました。") + Crlf + Crlf;
const QString SorryJis106Only
    = QStringLiteral("申し訳ありません。１０６日本語キーボード対応となっております。");
} // namespace

FormKeyboard::FormKeyboard(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , s_(session)
{
    setObjectName(QStringLiteral("FormKeyboard"));
    setWindowTitle(QStringLiteral("Ｋｅｙｒｏｖａ Ｖ") + platform::version::designCaptionVersion());
    setWindowFlags(
        Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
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
    connectWeakKeys();
    // A step of the finger animation hides and shows the key top once, like a key press.
    connect(&timer1_, &QTimer::timeout, this, [this] {
        const DeferredVisibility::Batch oneUpdate(labelVisibility_);
        engine_->timer1Tick();
    });

    focusCheckTimer_.setInterval(1000);
    connect(&focusCheckTimer_, &QTimer::timeout, this, &FormKeyboard::focusCheck);
    speedTimer_.setInterval(250);
    timer1_.setInterval(800);
}

FormKeyboard::~FormKeyboard() = default;

void FormKeyboard::buildWindow()
{
    // Menus in the proportional Gothic, as on a Japanese desktop, so the bar fits the window.
    menuBar()->setFont(programFont(ProportionalGothicFont, 10));
    auto *menuBarStyle = new CompactMenuBarStyle;
    menuBarStyle->setParent(this);
    menuBar()->setStyle(menuBarStyle);
    keepKeysFromIdleMenuBar(menuBar());
    menus_ = std::make_unique<courses::MenuTree>(menuBar());
    canvas_ = new KeyboardCanvas(this);
    setCentralWidget(canvas_);
    connect(canvas_, &KeyboardCanvas::pictureRatioChanged, this, &FormKeyboard::choosePicturesAgain);

    // The keyboard picture, the finger pictures and the Caps Lock lamp are painted by the
    // canvas; the lamp, in the Caps Lock key's top, is off until Caps Lock is on.
    canvas_->setPicture(
        int(PictureSlot::CapsLockLamp), keyboard::CapsLampOffIcon, keyboard::CapsLampTwips);

    gaidansuLabel_ = new QLabel(canvas_);
    gaidansuLabel_->setObjectName(QStringLiteral("GaidansuLabel"));
    gaidansuLabel_->setStyleSheet(QStringLiteral("background-color: #008000; color: white;"));
    KeyboardCanvas::placeAt(gaidansuLabel_, 255, 150);
    gaidansuLabel_->resize(platform::twipsToPixels(8205), platform::twipsToPixels(1500));
    gaidansuLabel_->hide();

    lostFocusLabel_ = new QLabel(LostFocusText, canvas_);
    lostFocusLabel_->setObjectName(QStringLiteral("LostFocusLabel"));
    lostFocusLabel_->setWordWrap(true);
    lostFocusLabel_->setFont(programFont(GothicFont, 14, QFont::Bold));
    lostFocusLabel_->setStyleSheet(QStringLiteral(
        "background-color: #FFFFC0; color: #C00000; border: 2px solid #C00000; padding: 8px;"));
    KeyboardCanvas::placeAt(lostFocusLabel_, 1000, 2400);
    lostFocusLabel_->resize(platform::twipsToPixels(6800), platform::twipsToPixels(2000));
    lostFocusLabel_->hide();
}

void FormKeyboard::connectMenus()
{
    auto onClick = [this](const char *name, auto handler) {
        connect(menus_->action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    auto onOpen = [this](const char *name, auto handler) {
        connect(menus_->menu(QString::fromLatin1(name)), &QMenu::aboutToShow, this, handler);
    };

    onClick("mnuSelectEnd", [this] { close(); });
    onClick("mnuROMAJItraining", [this] { romajiTrainingClick(); });
    onClick("KanaKeyTraining", [this] { kanaKeyTrainingClick(); });
    onClick("AlphabetKeyTraining", [this] { alphabetKeyTrainingClick(); });
    onClick("CouseSet", [this] { openCourseSetDialog(); });
    onClick("mnuHomePositionChoice", [this] { openHomePositionDialog(); });
    onClick("mnuChangeRomajiToKana", [this] { openSpellingDialog(); });
    onClick("help", [this] { openHelp(); });
    onClick("mnuRenshuDataClear", [this] { openDataClear(); });
    onClick("mnuVersion", [this] { openVersionWindow(); });
    menus_->action(QStringLiteral("help"))->setShortcut(Qt::Key_F1);
    menus_->action(QStringLiteral("help"))->setShortcutContext(Qt::ApplicationShortcut);
    new HelpKeyInModalWindows([this] { openHelp(); }, this); // F1 while a dialog is in front

    onOpen("KanaAlphabetchoice", [this] {
        setCursor(Qt::ArrowCursor);
        if (!engine_->introduction().GuidanceRunning) {
            clsForUperPart();
            clsForMenu();
        }
    });
    using lesson::CourseMode;
    using platform::CourseSet;
    auto courseMenu = [this](CourseMode mode, std::optional<CourseSet> courseSet) {
        s_.workingFromIntroductoryMenu = false;
        stopGuidance();
        setCursor(Qt::ArrowCursor);
        engine_->chooseCourseMode(mode);
        if (courseSet)
            engine_->selectCourseSet(*courseSet);
        clsForMenu(); // also locks the input
    };
    onOpen(
        "mnuAlphPostionLeran", [courseMenu] { courseMenu(CourseMode::FingerMove, std::nullopt); });
    onOpen(
        "mnuAlphSpeedup", [courseMenu] { courseMenu(CourseMode::SpeedUp, CourseSet::Alphabet); });
    onOpen("mnuKanaPostionLeran",
        [courseMenu] { courseMenu(CourseMode::FingerMove, CourseSet::Kana); });
    onOpen("mnuKanaSpeedup", [courseMenu] { courseMenu(CourseMode::SpeedUp, CourseSet::Kana); });
    onOpen("mnuRomajiPositionStep2", [this] {
        s_.workingFromIntroductoryMenu = false;
        stopGuidance();
        clsForMenu();
    });
    auto romajiMenu = [this](bool speedUp) {
        setCursor(Qt::ArrowCursor);
        if (speedUp) {
            s_.workingFromIntroductoryMenu = false;
            engine_->chooseCourseMode(CourseMode::SpeedUp);
            stopGuidance();
        }
        if (!engine_->introduction().GuidanceRunning)
            clsForMenu();
        gaidansuLabel_->hide();
    };
    onOpen("mnuRoMaJiSpeedUp", [romajiMenu] { romajiMenu(true); });
    onOpen("mnuROMAJIubimove", [romajiMenu] { romajiMenu(false); });
    onOpen("mnuEnd", [this] {
        if (engine_->introduction().GuidanceRunning || s_.workingFromIntroductoryMenu)
            return;
        setCursor(Qt::ArrowCursor);
        clsForMenu(); // also locks the input
    });
    onOpen("mnuOption", [this] {
        setCursor(Qt::ArrowCursor);
        clsForUperPart();
        stopGuidance();
        clsForMenu(); // also locks the input
    });
}

bool FormKeyboard::load()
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
    applyHomePosition();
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
    focusCheckTimer_.start();
    return true;
}

void FormKeyboard::setKeyboardPicture(int pictureNo)
{
    // Remembers the number so that stopGuidance can bring this picture back. showKeyboardPicture
    // by itself changes what is shown without changing the number remembered.
    keyboardPictureNo_ = pictureNo;
    showKeyboardPicture(pictureNo);
}

void FormKeyboard::applyHomePosition()
{
    const int member = s_.homeSlot();
    const bool kana = s_.courseSet() == platform::CourseSet::Kana;
    s_.rightOneActive = s_.data.HomePositionNo[member] != 0;
    setKeyboardPicture(keyboard::keyboardPictureNumber(kana, s_.rightOneActive));
    s_.loadKeyLayout(keyboard::layoutFileFor(s_.rightOneActive), engine_->courseSet());
    applyFillFonts();
}

void FormKeyboard::activate()
{
    s_.focusWatchOn = true;
    if (!s_.env.isWindows95Type())
        menus_->setVisible(QStringLiteral("UserChange"), false);
    applyHomePosition();
    engine_->setCaptionHead(QStringLiteral("Keyrova      "));
    menus_->setVisible(QStringLiteral("KanaAlphabetchoice"), false);

    const platform::CourseSet courseSet = s_.courseSet();
    const bool rightOne = s_.rightOneActive;
    engine_->selectCourseSet(courseSet);
    menus_->showCourseSet(courseSet);
    s_.indexFingerKeys
        = keyboard::indexFingerDrillKeys(courseSet == platform::CourseSet::Kana, rightOne);
    switch (courseSet) {
    case platform::CourseSet::Kana:
        showCapsLockLamp(false);
        s_.keys.fillKanaKeyTable(s_.keys.keyboardSubtype);
        applyFillFonts();
        setVersionCaption(QStringLiteral("   かな入力  "));
        break;
    case platform::CourseSet::Romaji:
        showCapsLockLamp(false);
        setVersionCaption(QStringLiteral("    ローマ字　"));
        break;
    case platform::CourseSet::Alphabet:
        showCapsLockLamp(true);
        setVersionCaption(QStringLiteral("    ") + QStringLiteral("     Alphabet     "));
        break;
    }
    menus_->setVisible(QStringLiteral("mnuROMAJIubimove"), false);
}

// The caption on activation: the version word, the set's suffix, the course title and, on
// a shared login, the member's name.
void FormKeyboard::setVersionCaption(const QString &suffix)
{
    QString head = engine_->captionHead() + suffix;
    if (s_.courseSet() == platform::CourseSet::Kana)
        head += QStringLiteral("    ");
    setWindowTitle(
        records::mainWindowCaption(head, engine_->course().title, s_.env.windowsFamily, s_.data));
}

// The caption the course-set switches and the course start write.
void FormKeyboard::setCaption()
{
    setWindowTitle(records::mainWindowCaption(engine_->captionHead() + QStringLiteral("    "),
        engine_->course().title, s_.env.windowsFamily, s_.data));
}

// Right after one of the program's own windows has closed, the window it closed over is not
// in front yet: that is no other application, and nothing is stopped or shown.
void FormKeyboard::focusCheck()
{
    const bool returningToOwnWindow = s_.returningToOwnWindow();
    const bool inFront = s_.platform.desktop->isForeground(this);
    if (!inFront && !returningToOwnWindow) {
        sounds_->stopSound();
        guidanceFocusLost();
        canvas_->hideFingerPictures();
        if (s_.focusWatchOn && !s_.messageShowing)
            lostFocusLabel_->show();
    } else if (inFront && !lostFocusLabel_->isHidden()) {
        lostFocusLabel_->hide();
    }
    if (s_.instruments.focusWatched)
        s_.instruments.focusWatched(!lostFocusLabel_->isHidden());
}

void FormKeyboard::clsForMenu()
{
    setCursor(Qt::ArrowCursor);
    engine_->resetForMenu(); // the lesson's fields, timers, pictures and labels
    hideGuidancePictures();
    scoring_->resetForMenu();
    hideMemberList();
    if (engine_->courseSet() != platform::CourseSet::Kana) {
        s_.keys.fillAlphabetKeyTable(engine_->courseSet());
        applyFillFonts();
    }
}

void FormKeyboard::clsForUperPart()
{
    engine_->clsForUperPart();
}

// The fills set the font sizes of the question lines and the key-top label.
void FormKeyboard::applyFillFonts()
{
    // Callers run this after each table fill. If it were left out, the window and the question
    // lines would keep the sizes of the former table.
    setFont(programFont(GothicFont, s_.keys.windowFontPoints));
    setFontPoints(lesson::Control::Mondai, s_.keys.keyTopFontPoints);
}

void FormKeyboard::stopGuidance()
{
    guidance_->stop();
    // Puts back the picture that setKeyboardPicture recorded, whatever was shown in the meantime.
    showKeyboardPicture(keyboardPictureNo_);
}

// The steps every course-set switch shares: the menus of the set, the caption, the set.
void FormKeyboard::showCourseSetMenus(platform::CourseSet courseSet, const QString &setSuffix)
{
    menus_->setVisible(QStringLiteral("UserChange"), s_.env.isWindows95Type());
    menus_->setVisible(QStringLiteral("mnuOption"), true);
    menus_->showCourseSet(courseSet);
    menus_->setVisible(QStringLiteral("mnuROMAJIubimove"), false);
    showCapsLockLamp(courseSet == platform::CourseSet::Alphabet);
    engine_->setCaptionHead(
        QStringLiteral(" Ｋｅｙｒｏｖａ  V ") + platform::version::majorMinor() + setSuffix);
    setCaption();
    engine_->selectCourseSet(courseSet);
}

void FormKeyboard::alphabetKeyTrainingClick()
{
    stopGuidance();
    clsForMenu();
    setFont(programFont(GothicFont, font().pointSize()));
    engine_->judgeLettersWithEitherShift();
    showCourseSetMenus(platform::CourseSet::Alphabet, QStringLiteral("     Alphabet     "));
    s_.keys.keyboardSubtype = s_.platform.keyboardType->keyboardType(1);
    if (s_.keys.keyboardSubtype == 0) {
        message({ English101Notice
                + QStringLiteral("このキーボードでは一部の文字が正解入力とならない場合があります。")
                + Crlf + SorryJis106Only,
            {}, Buttons::Ok, Icon::Critical });
    }
    s_.keys.fillAlphabetKeyTable(engine_->courseSet());
    applyFillFonts();
    buildFileMenus();
}

void FormKeyboard::kanaKeyTrainingClick()
{
    clsForUperPart();
    stopGuidance();
    setFont(programFont(GothicFont, font().pointSize()));
    showCourseSetMenus(platform::CourseSet::Kana, QStringLiteral("   かな入力  "));
    s_.keys.keyboardSubtype = s_.platform.keyboardType->keyboardType(1);
    offerRightOneShift();
    showKanaKeyboardWarnings();
    s_.keys.fillKanaKeyTable(s_.keys.keyboardSubtype);
    applyFillFonts();
    buildFileMenus();
}

void FormKeyboard::offerRightOneShift()
{
    const int member = s_.homeSlot();
    // Asked just while the member's home position is 0 and the question has not been declined.
    if (!s_.data.HomePositionAsk[member] || s_.data.HomePositionNo[member] != 0)
        return;
    const QString text
        = QStringLiteral(
              "かな入力は「右手ワンシフト」のホームポジションで練習されるようお勧めします｡")
        + Crlf + Crlf
        + QStringLiteral(
            "「はい」を押すとホームポジションの選択画面に進み、さらにそこで解説いたします。")
        + Crlf + Crlf
        + QStringLiteral("「いいえ」を押すとこのホームポジションで練習することになります。");
    const Answer answer = message(
        { text, QStringLiteral(" 作 者 か ら の メッセージ"), Buttons::YesNo, Icon::None });
    if (answer == Answer::Yes) {
        // This can run from the onSwitch of the course setting dialog while that dialog is still
        // open, so a window of this name is hidden before the next dialog appears. It is found by
        // its object name, which must match exactly.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("CouseSeting"))
                window->hide();
        }
        HomePositionDialog dialog(s_, *this, this);
        runDialog(dialog, placeHighOverMain);
    } else {
        // A No is remembered in the member's data, which are saved on closing. A Yes leaves the
        // question armed, so it returns at the next switch to Kana if the home position is still
        // 0.
        s_.data.HomePositionAsk[member] = false;
    }
}

void FormKeyboard::showKanaKeyboardWarnings()
{
    const int subtype = s_.keys.keyboardSubtype;
    // Subtype 2 and 3329 to 3332, both ends included, pass without a word. Subtype 0 gets the
    // notice about the English keyboard as well, and any other, such as 3328, just the general
    // warning.
    if (subtype == 2 || (subtype >= 3329 && subtype <= 3332))
        return;
    const QString tail
        = QStringLiteral("このキーボードでは一部の仮名文字が正解入力とならない場合があります。")
        + Crlf + SorryJis106Only;
    if (subtype == 0) {
        message({ English101Notice + tail, {}, Buttons::Ok, Icon::Critical });
    } else {
        message({ tail, {}, Buttons::Ok, Icon::None });
    }
}

void FormKeyboard::romajiTrainingClick()
{
    stopGuidance();
    clsForMenu();
    showCourseSetMenus(platform::CourseSet::Romaji, QStringLiteral("   ローマ字 入力  "));
    s_.keys.fillAlphabetKeyTable(engine_->courseSet());
    applyFillFonts();
    buildFileMenus();
    setFont(programFont(GothicFont, font().pointSize()));
}

void FormKeyboard::openCourseSetDialog()
{
    engine_->forgetCourseMenu();
    members::CourseSettingDialog dialog(s_.data, s_.data.UserNo, s_.env.isWindows95Type(), this);
    dialog.onSwitch = [this](platform::CourseSet courseSet) {
        switch (courseSet) {
        case platform::CourseSet::Alphabet:
            alphabetKeyTrainingClick();
            break;
        case platform::CourseSet::Kana:
            kanaKeyTrainingClick();
            break;
        case platform::CourseSet::Romaji:
            romajiTrainingClick();
            break;
        }
    };
    s_.focusWatchOn = false;
    runDialog(dialog, centerOverMain);
}

// Afterwards the menu of the course comes back, as after the spelling dialog.
void FormKeyboard::openHomePositionDialog()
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
void FormKeyboard::runDialog(QDialog &dialog,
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
void FormKeyboard::windowClosed()
{
    // Just a mark; event() does the work when this window next becomes active.
    activateOnNextActivation_ = true;
}

// The learner's romaji spellings, per kana; afterwards the menu of the course comes back.
void FormKeyboard::openSpellingDialog()
{
    stopGuidance();
    s_.focusWatchOn = false;
    SessionMessages messages(s_);
    romaji::RomajiKanaTebleChenge dialog(
        s_.romajiSettings, s_.romajiLocation(), s_.userNo(), s_.userName(), messages,
        [this] { openHelp(); }, this);
    runDialog(dialog, centerOverMain);
    if (dialog.outcome() == romaji::RomajiKanaTebleChenge::Outcome::SaveFailed) {
        close(); // the settings file is still written on the way out
        return;
    }
    sendMenuKeys(romaji::RomajiSpellingEditor::menuReturnPath(
        s_.workingFromIntroductoryMenu, engine_->course().menuReturnKeys));
}

// F1 and every help command: the page of the window in front (a dialog's help opens while
// the dialog is modal, so it is that dialog).
void FormKeyboard::openHelp()
{
    s_.platform.desktop->openHelp(
        helpFileWithPage(s_.env.helpFile, helpPageForWidget(windowInFront(this))));
}

void FormKeyboard::pointerToMainWindow()
{
    // The app:: is needed: inside the class the plain name would find this method and not the free
    // function that computes the point.
    const QPoint at = app::pointerToMainWindow(toTwips(frameGeometry()));
    s_.platform.desktop->setPointer(at.x(), at.y());
}

Answer FormKeyboard::message(const MessageRequest &request)
{
    return s_.message(request, this);
}

bool FormKeyboard::event(QEvent *event)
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

void FormKeyboard::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QMainWindow::mouseMoveEvent(event);
}

// A failed save (the exit save, a trial's records) would lose data silently; the learner may
// retry, for example after making room on a full disk (app/save_messages.h).
bool FormKeyboard::askRetrySave(const records::FileStatus &status)
{
    return app::askRetrySave(
        s_, status, [this](const MessageRequest &request) { return message(request); });
}

bool FormKeyboard::saveAllData(SaveReport report)
{
    return platform::saveWithRetry([this] { return records::SaveAllData(s_.folders(), s_.data); },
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
void FormKeyboard::closeEvent(QCloseEvent *event)
{
    s_.closing = true;
    sounds_->stopSound();
    for (QTimer *timer : { &focusCheckTimer_, &speedTimer_, &timer1_, &gaidansuTimer_,
             &migiHidariTimer_, &intoroUbiMoveingTimer_ })
        timer->stop();
    saveWeakKeyFigures();
    saveAllData(SaveReport::OfTheClose);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this)
            window->close();
    }
    event->accept();
}

} // namespace keyrova::app
