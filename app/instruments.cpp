/*
 * Turns three environment variables into a set of hooks, and holds the question log that two of
 * the three features feed or sit beside. With a log path set, the lesson view is wrapped in a
 * decorator that passes each call to the real window and writes an entry for key, guidance,
 * question and message texts. An event filter on a window's menus and notice adds what is painted
 * or shown there. Both go through one write function, which keeps a file open for each path. The
 * start-up report is attached last, around the window hook the log may have set.
 */
#include "app/instruments.h"

#include "app/startup_report.h"

#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <map>
#include <memory>

namespace keyrova::app {

// Hooks whose variable is unset or empty stay empty, and calling an empty std::function throws, so
// a caller has to test each one first.
Instruments instrumentsFromEnvironment()
{
    Instruments instruments;
    const QString questionLog = qEnvironmentVariable("KEYROVA_QUESTION_LOG");
    if (!questionLog.isEmpty()) {
        // The hooks outlive this function, so each captures the path by value.
        instruments.decorateLessonView = [questionLog](lesson::LessonView &window) {
            return std::make_unique<QuestionLogView>(window, questionLog);
        };
        instruments.introMenuFramed = [questionLog](int button, guidance::FrameColour colour) {
            // Indexed by the numeric value of the colour without a range check, so the order and
            // number of names must match FrameColour.
            static const char *const names[] = { "yellow", "red", "white" };
            writeQuestionLog(questionLog,
                QStringLiteral("intro-menu frame %1 %2")
                    .arg(button)
                    .arg(QLatin1String(names[int(colour)])));
        };
        instruments.watchWindow
            = [questionLog](QWidget *window) { watchMenusAndNotice(window, questionLog); };
        instruments.focusWatched = [questionLog](bool noticeShown) {
            writeQuestionLog(questionLog,
                noticeShown ? QStringLiteral("focus-watch notice shown")
                            : QStringLiteral("focus-watch notice hidden"));
        };
    }
    bool ok = false;
    const int speedUp = qEnvironmentVariableIntValue("KEYROVA_GUIDANCE_SPEEDUP", &ok);
    // An unset or non-numeric value, zero, a negative number and 1 all give 1, so the divisor is
    // never zero. 20 stays 20, and 5000 is cut to 1000.
    instruments.guidanceSpeedUp = ok && speedUp > 1 ? std::min(speedUp, 1000) : 1;
    const QString startupReport = qEnvironmentVariable("KEYROVA_STARTUP_REPORT");
    if (!startupReport.isEmpty()) {
        // It ends the process itself, one second after the first paint.
        auto *report = new StartupReport(startupReport);
        // The hook set for the question log is moved into the new one before the assignment
        // replaces it, so both run, the log's first. Without a question log it is empty, hence the
        // test before the call.
        instruments.watchWindow
            = [report, before = std::move(instruments.watchWindow)](QWidget *window) {
                  if (before)
                      before(window);
                  report->watch(window);
              };
    }
    return instruments;
}

// The log is written on every key: it is opened once and kept open (unbuffered, so that a
// test reading it sees each line at once), and the key-press benchmark measures the program
// rather than the opening of its log.
void writeQuestionLog(const QString &path, const QString &entry)
{
    // One file for each path, open until the process ends. The map has no lock, so all entries
    // must come from one thread.
    static std::map<QString, std::unique_ptr<QFile>> logs;
    std::unique_ptr<QFile> &log = logs[path];
    if (!log) {
        log = std::make_unique<QFile>(path);
        // On failure the entry is dropped and the pointer goes back to null, so the next entry
        // tries to open the file again.
        if (!log->open(QIODevice::Append | QIODevice::Unbuffered)) {
            log.reset();
            return;
        }
    }
    log->write(entry.toUtf8() + '\n');
}

// Keeps only a reference: the window must outlive this view.
QuestionLogView::QuestionLogView(lesson::LessonView &window, QString path)
    : window_(window)
    , path_(std::move(path))
{
}

// An empty key text still gives a "key " entry, while an empty guidance text gives none. Line
// breaks become blanks to keep one entry on one line: "a\nb" is logged as "guidance a b".
void QuestionLogView::setText(lesson::Control control, const QString &text)
{
    window_.setText(control, text);
    if (control == lesson::Control::KeyTopCharacter)
        writeQuestionLog(path_, QStringLiteral("key ") + text);
    else if (control == lesson::Control::GuidanceLabel && !text.isEmpty())
        writeQuestionLog(path_, QStringLiteral("guidance ") + QString(text).replace(u'\n', u' '));
}

// Texts "ab" and "cd" give "line ab" and "line cd", then "question abcd" if the request is a
// QuestionLine.
void QuestionLogView::paint(const lesson::PaintRequest &request)
{
    window_.paint(request);
    QString line;
    for (const lesson::DrawCommand &command : request.commands) {
        if (command.kind != lesson::DrawCommand::Text)
            continue;
        writeQuestionLog(path_, QStringLiteral("line ") + command.text);
        line += command.text;
    }
    if (request.kind == lesson::PaintKind::QuestionLine && !line.isEmpty())
        writeQuestionLog(path_, QStringLiteral("question ") + line);
}

namespace {

QString highlightText(const QAction *action)
{
    return action ? action->text() : QStringLiteral("(none)");
}

// Watches the menu bar, every menu and the notice of one window; each change is written
// when it is painted or shown, so the log follows what is on the screen.
class MenuAndNoticeWatch : public QObject {
public:
    // The window is the parent, so it deletes the watch with itself. The notice's present state is
    // taken as the starting point, so only later changes are logged.
    MenuAndNoticeWatch(QWidget *window, QMenuBar *bar, QString path)
        : QObject(window)
        , path_(std::move(path))
    {
        bar->installEventFilter(this);
        for (QMenu *menu : window->findChildren<QMenu *>())
            menu->installEventFilter(this);
        notice_ = window->findChild<QWidget *>(QStringLiteral("LostFocusLabel"));
        if (notice_) {
            noticeShown_ = !notice_->isHidden();
            notice_->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // A submenu is built when its menu first opens: it is watched from its polish, which
        // comes before it shows.
        if (type == QEvent::ChildPolished) {
            // The new submenu gets the same filter, so its own submenus are found in turn.
            // Installing the filter again on a watched menu does not double its entries.
            if (auto *menu = qobject_cast<QMenu *>(static_cast<QChildEvent *>(event)->child()))
                menu->installEventFilter(this);
            return false;
        }
        if (type != QEvent::Paint && type != QEvent::Show && type != QEvent::Hide)
            return false;
        if (watched == notice_) {
            noticeChanged();
        } else if (auto *menu = qobject_cast<QMenu *>(watched)) {
            if (type == QEvent::Show) {
                log(QStringLiteral("menu-shown ") + menu->title());
                // Forgetting the last highlight makes the first paint after each opening write an
                // entry, even if the text is the same as before.
                highlighted_.remove(menu);
            } else if (type == QEvent::Hide) {
                log(QStringLiteral("menu-hidden ") + menu->title());
                highlighted_.remove(menu);
            } else {
                highlightChanged(menu,
                    QStringLiteral("menu-highlight ") + menu->title() + QStringLiteral(" > "));
            }
        } else if (auto *bar = qobject_cast<QMenuBar *>(watched); bar && type == QEvent::Paint) {
            highlightChanged(bar, QStringLiteral("menubar-highlight "));
        }
        // False lets the event go on to the widget, so watching does not alter its behaviour.
        return false;
    }

private:
    // A template because QMenu and QMenuBar each have their own activeAction(). Repaints with an
    // unchanged text write nothing: "Open" painted three times in a row gives one entry.
    template <typename Widget> void highlightChanged(Widget *widget, const QString &prefix)
    {
        const QString now = highlightText(widget->activeAction());
        auto last = highlighted_.find(widget);
        if (last != highlighted_.end() && *last == now)
            return;
        highlighted_.insert(widget, now);
        log(prefix + now);
    }

    void noticeChanged()
    {
        // isHidden() tells the notice's own state, not whether its window is on the screen.
        const bool shown = !notice_->isHidden();
        if (shown == noticeShown_)
            return;
        noticeShown_ = shown;
        log(shown ? QStringLiteral("notice shown") : QStringLiteral("notice hidden"));
    }

    void log(const QString &entry) { writeQuestionLog(path_, entry); }

    QString path_;
    // The last logged text by widget; the keys are compared as addresses and never followed.
    QHash<const QObject *, QString> highlighted_;
    QPointer<QWidget> notice_;
    bool noticeShown_ = false;
};

} // namespace

// The window owns the watch, so no pointer is kept. Call it once for a window: a second call would
// add a second watch and double the entries.
void watchMenusAndNotice(QWidget *window, const QString &path)
{
    if (window == nullptr)
        return;
    if (auto *bar = window->findChild<QMenuBar *>())
        new MenuAndNoticeWatch(window, bar, path);
}

// Written before the message shows: the call returns only when the learner has answered it.
platform::Answer QuestionLogView::showMessage(const platform::MessageRequest &request)
{
    QString text = request.text;
    // The pair is replaced first, so "a\r\nb" becomes "a b" with one blank and no carriage return
    // left over.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    writeQuestionLog(path_, QStringLiteral("message ") + text);
    return window_.showMessage(request);
}

// --- Forwarded unchanged -------------------------------------------------------------------

void QuestionLogView::setVisible(lesson::Control control, bool visible)
{
    window_.setVisible(control, visible);
}
void QuestionLogView::setFontPoints(lesson::Control control, int points)
{
    window_.setFontPoints(control, points);
}
void QuestionLogView::moveTo(lesson::Control control, QPoint twips)
{
    window_.moveTo(control, twips);
}
void QuestionLogView::setIcon(lesson::Control control, int icon)
{
    window_.setIcon(control, icon);
}
void QuestionLogView::setFingerImage(lesson::FingerImage image, int icon, QPointF twips)
{
    window_.setFingerImage(image, icon, twips);
}
void QuestionLogView::setFingerVisible(lesson::FingerImage image, bool visible)
{
    window_.setFingerVisible(image, visible);
}
void QuestionLogView::setTimer(lesson::LessonTimer timer, int intervalMs, bool enabled)
{
    window_.setTimer(timer, intervalMs, enabled);
}
void QuestionLogView::playClip(int clip)
{
    window_.playClip(clip);
}
void QuestionLogView::prepareClips(const QList<int> &clips)
{
    window_.prepareClips(clips);
}
void QuestionLogView::playSoundFile(const QString &relativePath)
{
    window_.playSoundFile(relativePath);
}

void QuestionLogView::showFileToMenu()
{
    window_.showFileToMenu();
}
void QuestionLogView::sendMenuKeys(const QString &path)
{
    window_.sendMenuKeys(path);
}
void QuestionLogView::setCaption(const QString &caption)
{
    window_.setCaption(caption);
}
void QuestionLogView::pointerToMainWindow()
{
    window_.pointerToMainWindow();
}
void QuestionLogView::closeInputMethod()
{
    window_.closeInputMethod();
}
// Measured by the real window, so callers get the same sizes with the log as without it.
double QuestionLogView::textWidthTwips(const QString &text) const
{
    return window_.textWidthTwips(text);
}
double QuestionLogView::textHeightTwips(const QString &text) const
{
    return window_.textHeightTwips(text);
}

} // namespace keyrova::app
