// The main window's part in starting courses: the menu items of the built-in courses, and
// what only the window can do for a course start (the readers with their messages and the
// wait pointer, the file dialogs, the menu reset and keys, the font of romaji lines). The
// order of steps lives in courses::CourseStarter and courses::FileCourseStarter.
#include "app/fonts.h"
#include "app/keyboard_window.h"
#include "app/placement.h"
#include "courses/course_starter.h"
#include "courses/file_courses.h"
#include "courses/file_to_menu_dialog.h"
#include "courses/practice_file_dialog.h"
#include "reading/kanji_text_conversion.h"
#include "records/graph_window.h"
#include "romaji/text_conversion.h"

#include <QAction>
#include <QDir>
#include <QInputDialog>

namespace keyrova::app {

class CourseWindow : public courses::FileCourseHost {
public:
    explicit CourseWindow(KeyboardWindow &window)
        : w_(window)
        , messages_(window.s_, &window)
    {
    }

    romaji::ConversionResult readText(courses::TextReader reader, const romaji::TextSource &source,
        romaji::QuestionStore &question) override
    {
        Session &s = w_.s_;
        w_.setCursor(Qt::WaitCursor);
        romaji::ConversionResult result;
        switch (reader) {
        case courses::TextReader::Alphabet:
            result = romaji::alphabetFileToQuestion(source, question, messages_);
            break;
        case courses::TextReader::Kana:
            result = romaji::kanaFileToQuestion(source, question, messages_);
            break;
        case courses::TextReader::Romaji:
            result = romaji::romajiFileToQuestion(source, s.romajiTable,
                s.romajiSettings.tsuDoubleConsonant(s.userNo()), question, messages_);
            break;
        }
        w_.setCursor(Qt::ArrowCursor);
        return result;
    }

    romaji::ConversionResult readKanjiText(platform::CourseSet courseSet,
        reading::AnalyserSource &analysers, const romaji::TextSource &source,
        romaji::QuestionStore &question) override
    {
        Session &s = w_.s_;
        w_.setCursor(Qt::WaitCursor);
        const reading::KanjiTextRules rules { courseSet, &s.romajiTable,
            s.romajiSettings.tsuDoubleConsonant(s.userNo()) };
        const romaji::ConversionResult result
            = reading::kanjiFileToQuestion(source, rules, analysers, question, messages_);
        w_.setCursor(Qt::ArrowCursor);
        return result;
    }

    void resetForCourseMenu() override { w_.resetForCourseMenu(); }
    void sendMenuKeys(const QString &keys) override { w_.sendMenuKeys(keys); }
    void useGothicFont() override { w_.setFont(programFont(GothicFont, w_.font().pointSize())); }

    courses::FileChoice chooseFile(const courses::FileSlot &, QString &chosenFilePath) override
    {
        courses::PracticeFileDialogSetup setup;
        setup.memberName = w_.s_.userName();
        setup.courseSet = w_.engine_->courseSet();
        setup.chosenFilePath = chosenFilePath;
        setup.documentsFolder = w_.s_.env.documentsFolder;
        setup.homeFolder = QDir::homePath();
        setup.messages = &messages_;
        setup.openTextEditor
            = [this](const QString &path) { return w_.s_.platform.desktop->openTextEditor(path); };
        setup.onHelp = [this] { w_.openHelp(); };
        setup.analysers = w_.fileCourses_->analysers();
        setup.askReading = [](QWidget *parent, const QString &word, const QString &reading) {
            return QInputDialog::getText(parent, QStringLiteral("よみを直す"),
                QStringLiteral("「%1」のよみ（ひらがな）:").arg(word), QLineEdit::Normal, reading);
        };
        courses::PracticeFileDialog dialog(setup, &w_);
        w_.s_.focusWatchOn = false;
        w_.runDialog(dialog, placeHighOverMain);
        chosenFilePath = dialog.chosenFilePath();
        return dialog.choice();
    }

    void runFileToMenu(courses::FileToMenu &model) override
    {
        courses::FileToMenuDialog dialog(model, w_.s_.userName(), messages_, &w_);
        QObject::connect(&dialog, &courses::FileToMenuDialog::activated, &w_,
            [this] { w_.s_.focusWatchOn = false; });
        w_.s_.focusWatchOn = false;
        w_.runDialog(dialog, centerOverMain);
    }

    void setSlotCaption(const courses::FileSlotMenu &menu, int k, const QString &caption) override
    {
        if (QAction *item = w_.menus_->action(courses::slotItemName(menu, k)))
            item->setText(caption);
    }

    void showFileError(const records::FileStatus &status) override
    {
        w_.message({ status.userText(), {}, platform::Buttons::Ok, platform::Icon::Exclamation });
    }

    void fileNameListChanged() override
    {
        if (w_.graph_)
            w_.graph_->setFileNameList(w_.s_.data.FileNameList);
    }

private:
    KeyboardWindow &w_;
    SessionMessages messages_;
};

void KeyboardWindow::connectCourses()
{
    courseWindow_ = std::make_shared<CourseWindow>(*this);
    courseStarter_ = std::make_shared<courses::CourseStarter>(
        courses::CourseStartContext { &s_.keys, &s_.romajiTable, &random_, {} }, *engine_,
        *courseWindow_);
    courses::FileCourseContext context;
    context.data = &s_.data;
    context.keys = &s_.keys;
    fileCourses_ = std::make_shared<courses::FileCourseStarter>(context, *engine_, *courseWindow_);

    const auto onItem = [this](const QString &item, auto start) {
        if (QAction *action = menus_->action(item))
            connect(action, &QAction::triggered, this, start);
    };
    for (const courses::PositionCourse &course : courses::positionCourses()) {
        const QString item = QString::fromLatin1(course.item);
        onItem(item, [this, item] { startPositionCourse(item); });
    }
    onItem(courses::AbcItem, [this] { startAbcCourse(); });
    for (const courses::SpeedCourse &course : courses::speedCourses()) {
        const QString item = QString::fromLatin1(course.item);
        onItem(item, [this, item] { startSpeedCourse(item); });
    }
    for (const courses::RomajiCourse &course : courses::romajiPositionCourses()) {
        onItem(QString::fromLatin1(course.item),
            [this, &course] { builtInCourses().startRomajiPositionCourse(course); });
    }
    for (const courses::RomajiCourse &course : courses::romajiSyllableSpeedCourses()) {
        onItem(QString::fromLatin1(course.item),
            [this, &course] { builtInCourses().startRomajiSyllableSpeedCourse(course); });
    }
}

// The text folder as the start-up resolved it.
courses::CourseStarter &KeyboardWindow::builtInCourses()
{
    courseStarter_->setQuestionFolder(s_.env.questionFolder);
    return *courseStarter_;
}

void KeyboardWindow::startPositionCourse(const QString &item)
{
    if (const courses::PositionCourse *course = courses::findPositionCourse(item))
        builtInCourses().startPositionCourse(*course);
}

void KeyboardWindow::startAbcCourse()
{
    builtInCourses().startAbcCourse();
}

void KeyboardWindow::startSpeedCourse(const QString &item)
{
    if (const courses::SpeedCourse *course = courses::findSpeedCourse(item))
        builtInCourses().startSpeedCourse(*course);
}

// A course from the romaji introductory menu returns to it when it ends.
void KeyboardWindow::romajiIntroductionClick(int button, bool startedBySpace)
{
    builtInCourses().startRomajiIntroduction(
        button, { s_.workingFromIntroductoryMenu, startedBySpace });
}

} // namespace keyrova::app
