/*
 * Turns environment variables into optional test hooks and implements the question log that two of
 * them feed. instrumentsFromEnvironment() fills a callback only when its variable is set. The
 * lesson-view callback wraps the window in a QuestionLogView, which passes every call on and also
 * logs question text, guidance and drawn lines. That view and the intro-menu callback both end in
 * writeQuestionLog(), which shares one open file per path.
 */
#include "app/instruments.h"

#include "app/startup_report.h"

#include <QFile>
#include <algorithm>
#include <map>
#include <memory>

namespace keyrova::app {

// A variable that is unset and one set to an empty string count the same: the callback stays
// empty, so callers must test it before calling.
Instruments instrumentsFromEnvironment()
{
    Instruments instruments;
    const QString questionLog = qEnvironmentVariable("KEYROVA_QUESTION_LOG");
    if (!questionLog.isEmpty()) {
        // The path is captured by value because the callbacks outlive this function.
        instruments.decorateLessonView = [questionLog](lesson::LessonView &window) {
            return std::make_unique<QuestionLogView>(window, questionLog);
        };
        instruments.introMenuFramed = [questionLog](int button, guidance::FrameColour colour) {
            // Indexed by the colour's numeric value, so the order must follow
            // guidance::FrameColour, and a new colour needs a name here.
            static const char *const names[] = { "yellow", "red", "white" };
            writeQuestionLog(questionLog,
                QStringLiteral("intro-menu frame %1 %2")
                    .arg(button)
                    .arg(QLatin1String(names[int(colour)])));
        };
    }
    bool ok = false;
    const int speedUp = qEnvironmentVariableIntValue("KEYROVA_GUIDANCE_SPEEDUP", &ok);
    // The result stays within 1 to 1000, so it can serve as a divisor: unset, non-numeric, 0 and
    // negative values give 1, 20 stays 20, and 5000 becomes 1000.
    instruments.guidanceSpeedUp = ok && speedUp > 1 ? std::min(speedUp, 1000) : 1;
    const QString startupReport = qEnvironmentVariable("KEYROVA_STARTUP_REPORT");
    if (!startupReport.isEmpty()) {
        // It ends the process itself, one second after the first paint.
        auto *report = new StartupReport(startupReport);
        instruments.watchWindow = [report](QWidget *window) { report->watch(window); };
    }
    return instruments;
}

// The log is written on every key: it is opened once and kept open (unbuffered, so that a
// test reading it sees each line at once), and the key-press benchmark measures the program
// rather than the opening of its log.
void writeQuestionLog(const QString &path, const QString &entry)
{
    static std::map<QString, std::unique_ptr<QFile>> logs;
    // A reference into the map: an unknown path gets a null entry here, and assigning to log below
    // fills that entry.
    std::unique_ptr<QFile> &log = logs[path];
    if (!log) {
        log = std::make_unique<QFile>(path);
        if (!log->open(QIODevice::Append | QIODevice::Unbuffered)) {
            // Back to null, so this entry is dropped but the next call for the same path tries to
            // open the file again.
            log.reset();
            return;
        }
    }
    log->write(entry.toUtf8() + '\n');
}

// Only a reference to the window is kept, so the window must outlive this view.
QuestionLogView::QuestionLogView(lesson::LessonView &window, QString path)
    : window_(window)
    , path_(std::move(path))
{
}

void QuestionLogView::setText(lesson::Control control, const QString &text)
{
    // The window is updated before the entry is written, so a test that sees the line knows the
    // call has already reached the window. An empty Mondai text is still logged, while an empty
    // guidance text is not. Line breaks in guidance become spaces to keep one entry a line.
    window_.setText(control, text);
    if (control == lesson::Control::Mondai)
        writeQuestionLog(path_, QStringLiteral("key ") + text);
    else if (control == lesson::Control::GaidansuLabel && !text.isEmpty())
        writeQuestionLog(path_, QStringLiteral("guidance ") + QString(text).replace(u'\n', u' '));
}

void QuestionLogView::paint(const lesson::PaintRequest &request)
{
    // Painted first, logged afterwards, as in setText(). Boxes leave no entry, and each text
    // command gets a line of its own.
    window_.paint(request);
    for (const lesson::DrawCommand &command : request.commands) {
        if (command.kind == lesson::DrawCommand::Text)
            writeQuestionLog(path_, QStringLiteral("line ") + command.text);
    }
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
void QuestionLogView::playSoundFile(const QString &relativePath)
{
    window_.playSoundFile(relativePath);
}
platform::Answer QuestionLogView::showMessage(const platform::MessageRequest &request)
{
    return window_.showMessage(request);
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
double QuestionLogView::textWidthTwips(const QString &text) const
{
    return window_.textWidthTwips(text);
}
double QuestionLogView::textHeightTwips(const QString &text) const
{
    return window_.textHeightTwips(text);
}

} // namespace keyrova::app
