/*
 * Answers the engine's view calls by storing them in public fields. Controls, finger images,
 * timers and the caption keep their latest state, while paints, clips, messages and menu keys pile
 * up in call order until a test clears them. Text is measured with a set width per character, so
 * expected positions can be worked out by hand. Two optional callbacks run inside showMessage and
 * closeInputMethod, letting a test call back into the engine before those calls return.
 */
#pragma once
// A LessonView that remembers what the engine asked for, for tests and the benchmark.
#include "lesson/lesson_engine.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace keyrova::lesson::testing {

struct ControlState {
    bool visible = false;
    QString text;
    int points = 0;
    QPoint at;
    int icon = 0;
};

struct FingerState {
    bool visible = false;
    int icon = 0;
    QPointF at;
};

// Packs group and index into one hash key: group 2 with index 7 gives 207. An index has to stay
// within 0 to 99, or images of different groups would share an entry.
inline int fingerKey(FingerImage image)
{
    return int(image.group) * 100 + image.index;
}

class FakeLessonView : public LessonView {
public:
    QHash<int, ControlState> controls;
    QHash<int, FingerState> fingers; // by fingerKey()
    QList<PaintRequest> paints;
    QList<int> clips;
    QList<int> preparedClips; // every clip prepareClips() was asked for, in order
    QStringList soundFiles;
    QList<platform::MessageRequest> messages;
    QStringList menuKeys;
    QString caption;
    int fileToMenuShown = 0;
    int pointerMoves = 0;
    int inputMethodClosed = 0;
    int timer1Interval = 0;
    bool timer1Enabled = false;
    bool speedTimerEnabled = false;
    double letterWidth = 100; // twips per character of any text
    QHash<QChar, double> charWidths; // the characters of another width
    bool recordPaints = true;
    std::function<void()> whileMessageOpen; // runs inside showMessage, as a nested event loop
    // Runs inside closeInputMethod, as the input method's answer comes back in an event.
    std::function<void()> whileInputMethodCloses;

    // Returns a copy, and a control the engine has not touched reads as hidden with empty text;
    // the lookup adds no entry.
    ControlState control(Control c) const { return controls.value(int(c)); }
    bool fingerVisible(FingerGroup group, int index) const
    {
        return fingers.value(fingerKey({ group, index })).visible;
    }
    int fingerIcon(FingerGroup group, int index) const
    {
        return fingers.value(fingerKey({ group, index })).icon;
    }
    int visibleFingerCount() const
    {
        int n = 0;
        for (const FingerState &f : fingers)
            n += f.visible ? 1 : 0;
        return n;
    }

    void setVisible(Control c, bool visible) override { controls[int(c)].visible = visible; }
    void setText(Control c, const QString &text) override { controls[int(c)].text = text; }
    void setFontPoints(Control c, int points) override { controls[int(c)].points = points; }
    void moveTo(Control c, QPoint twips) override { controls[int(c)].at = twips; }
    void setIcon(Control c, int icon) override { controls[int(c)].icon = icon; }
    void setFingerImage(FingerImage image, int icon, QPointF twips) override
    {
        fingers[fingerKey(image)].icon = icon;
        fingers[fingerKey(image)].at = twips;
    }
    void setFingerVisible(FingerImage image, bool visible) override
    {
        fingers[fingerKey(image)].visible = visible;
    }
    void paint(const PaintRequest &request) override
    {
        if (recordPaints)
            paints.append(request);
    }
    void setTimer(LessonTimer timer, int intervalMs, bool enabled) override
    {
        // Whatever is not Timer1 counts as the speed timer, whose interval is not kept.
        if (timer == LessonTimer::Timer1) {
            timer1Interval = intervalMs;
            timer1Enabled = enabled;
        } else {
            speedTimerEnabled = enabled;
        }
    }
    void playClip(int clip) override { clips.append(clip); }
    void prepareClips(const QList<int> &clips) override { preparedClips += clips; }
    void playSoundFile(const QString &path) override { soundFiles.append(path); }
    platform::Answer showMessage(const platform::MessageRequest &request) override
    {
        // Recorded before the callback runs, so the callback already finds this message in the
        // list. The answer is Ok whatever the buttons are.
        messages.append(request);
        if (whileMessageOpen)
            whileMessageOpen();
        return platform::Answer::Ok;
    }
    void showFileToMenu() override { ++fileToMenuShown; }
    void sendMenuKeys(const QString &path) override { menuKeys.append(path); }
    void setCaption(const QString &text) override { caption = text; }
    void pointerToMainWindow() override { ++pointerMoves; }
    void closeInputMethod() override
    {
        ++inputMethodClosed;
        if (whileInputMethodCloses)
            whileInputMethodCloses();
    }
    double textWidthTwips(const QString &text) const override
    {
        // Adds up the width of each QChar, taking letterWidth for those not listed: with
        // letterWidth 240 and a blank of 120, two kana around a blank measure 240 + 120 + 240 =
        // 600.
        double width = 0;
        for (const QChar c : text)
            width += charWidths.value(c, letterWidth);
        return width;
    }
    double textHeightTwips(const QString &) const override { return 240; }
};

} // namespace keyrova::lesson::testing
