#pragma once
// The live speed and accuracy of the pass being typed, in a small line between the progress
// bar and the row of missed keys, where nothing else stands while a speed pass runs. It
// shows only during the first pass of a speed course or trial, from its first key (never in a
// review, whose record display takes those rows) and only while the member has it on (the options
// item "入力中のスピードと正解率の表示", kept in records/view_settings.h).
//
// It listens to every judged key (passing each one on to the observer before it) and looks
// again four times a second, so the speed also falls while the learner pauses.
#include "lesson/lesson_engine.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace keyrova::app {

// The line itself: one line of text, left-aligned and centred down, painted as a label paints
// it. A new text repaints only the part of the line that differs from the text before.
class LiveFiguresLine : public QWidget {
    Q_OBJECT
public:
    explicit LiveFiguresLine(QWidget *parent = nullptr);

    // Screen readers read the line as static text named by its figures.
    const QString &text() const { return text_; }
    void setText(const QString &text);
    // The part of the line (its own pixels) that changes from one text to the other.
    QRect changedPart(const QString &before, const QString &after) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString text_;
    mutable QHash<QString, qreal> leadingWidths_; // the widths of the texts before a change
};

// "スピード 215.3 ｽﾄﾛｰｸ/分　正解率 98.0 %": correct strokes a minute so far and the accuracy as
// the progress graph counts it (0 before the first correct key).
QString liveFiguresText(
    std::int32_t strokes, std::int32_t correctKeys, std::int32_t missKeys, double elapsedSeconds);

class LiveFigures : public QObject, public lesson::KeyJudgeObserver {
public:
    struct Sources {
        const lesson::LessonEngine *engine = nullptr;
        const platform::Clock *clock = nullptr;
        std::function<bool()> wanted; // the member has the line on
        std::function<bool()> roomFree; // no record display is showing
    };
    static constexpr int LeftTwips = 1000;
    static constexpr int TopTwips = 230;
    static constexpr int WidthTwips = 6900;
    static constexpr int HeightTwips = 210;

    LiveFigures(
        LiveFiguresLine &line, Sources sources, lesson::KeyJudgeObserver *next, QObject *parent);

    void keyJudged(const lesson::JudgedKey &key) override;
    // Shows or hides the line and writes its figures from the engine's counts.
    void refresh();
    // The line gives way the moment this widget (a record display) shows.
    void giveWayTo(QWidget &widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool passRunning() const;

    LiveFiguresLine &line_;
    Sources s_;
    lesson::KeyJudgeObserver *next_;
    QTimer timer_;
};

} // namespace keyrova::app
