#pragma once
// Instruments main() installs beside the program when a test or a benchmark asks for them
// through the environment: the question log (KEYROVA_QUESTION_LOG) and the faster guidance
// (KEYROVA_GUIDANCE_SPEEDUP) of the end-to-end tests, and the start-up report of the
// start-up benchmark (KEYROVA_STARTUP_REPORT). The learner's program runs without any; the
// windows only offer the places to attach them.
#include "guidance/intro_menu.h"
#include "lesson/lesson_view.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace keyrova::app {

struct Instruments {
    // Wraps the lesson view the main window's engines talk to; the wrapper forwards every
    // call to the window.
    std::function<std::unique_ptr<lesson::LessonView>(lesson::LessonView &window)>
        decorateLessonView;
    // The introductory menu framed one of its buttons.
    std::function<void(int button, guidance::FrameColour colour)> introMenuFramed;
    // Each window of the start-up, before it is first shown.
    std::function<void(QWidget *window)> watchWindow;
    // The main window's focus watch ran (every second); whether the notice of another
    // application is showing afterwards.
    std::function<void(bool noticeShown)> focusWatched;
    // Every interval of the guided introduction is divided by this (1 for the learner).
    int guidanceSpeedUp = 1;
};

// The instruments the environment asks for.
Instruments instrumentsFromEnvironment();

// The question log: what the learner is asked to type, one entry a line (UTF-8), appended to
// the file at `path` — "key " and the key-top character, "line " and each text drawn in the
// question area, "question " and the whole question line each time it is drawn from its
// start (a course, its next line, a review), "message " and each message of the lessons
// (line breaks as blanks) as it opens, "guidance " and each introduction message,
// "intro-menu frame " and the framed button with its colour. The main window adds what the
// learner sees of its menus and its focus watch (watchMenusAndNotice, focusWatched).
class QuestionLogView : public lesson::LessonView {
public:
    QuestionLogView(lesson::LessonView &window, QString path);

    void setVisible(lesson::Control control, bool visible) override;
    void setText(lesson::Control control, const QString &text) override;
    void setFontPoints(lesson::Control control, int points) override;
    void moveTo(lesson::Control control, QPoint twips) override;
    void setIcon(lesson::Control control, int icon) override;
    void setFingerImage(lesson::FingerImage image, int icon, QPointF twips) override;
    void setFingerVisible(lesson::FingerImage image, bool visible) override;
    void paint(const lesson::PaintRequest &request) override;
    void setTimer(lesson::LessonTimer timer, int intervalMs, bool enabled) override;
    void playClip(int clip) override;
    void prepareClips(const QList<int> &clips) override;
    void playSoundFile(const QString &relativePath) override;
    platform::Answer showMessage(const platform::MessageRequest &request) override;
    void showFileToMenu() override;
    void sendMenuKeys(const QString &path) override;
    void setCaption(const QString &caption) override;
    void pointerToMainWindow() override;
    void closeInputMethod() override;
    double textWidthTwips(const QString &text) const override;
    double textHeightTwips(const QString &text) const override;

private:
    lesson::LessonView &window_;
    QString path_;
};

// Appends one entry to the question log at `path`.
void writeQuestionLog(const QString &path, const QString &entry);

// Writes to the question log at `path` what the learner sees of the window's menus and of its
// notice of another application, as it is painted: "menu-shown " and "menu-hidden " with a
// menu's title; "menu-highlight " with a menu's title, " > " and its highlighted item (or
// "(none)") whenever that changes; "menubar-highlight " and the highlighted item of the menu
// bar (or "(none)"); "notice shown" and "notice hidden" for the LostFocusLabel. Windows
// without a menu bar are left alone.
void watchMenusAndNotice(QWidget *window, const QString &path);

} // namespace keyrova::app
