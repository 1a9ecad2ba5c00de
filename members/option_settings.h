#pragma once
// The logic of the three settings dialogs of the options menu, apart from their windows:
//
// - key sound and guidance voice ("音 声 コントロール"): SoundMode is the key-sound choice
//   (0 a voice names each key, 1 a click, 2 silent) plus 10 while the guidance voice is off;
// - finger display speed ("指の表示スピードセット"): 20..120 strokes a minute, which sets the
//   interval of the finger animation timer;
// - training pattern ("練習パターン入力"): up to seven letters F (fingers move) and S (space-bar
//   advice), and the two display switches of that dialog.
//
// Each dialog changes the member's values while it is open; OK keeps them, Cancel puts back
// what they were when it opened. Values a damaged settings file holds are shown clamped or
// not at all, and are written back only when the learner chooses something.
#include "lesson/lesson_engine.h"
#include "records/settings_file.h"
#include "romaji/romaji_settings.h"

#include <QString>
#include <optional>

namespace keyrova::members {

// --- Key sound and guidance voice ---------------------------------------------------------

constexpr int GuidanceVoiceOff = 10; // added to SoundMode while the guidance voice is off

inline const QString NoSoundDeviceNotice = QStringLiteral("音声出力ﾃﾞﾊﾞｲｽが認知されませんので、")
    + QStringLiteral("\n\r") + QStringLiteral("音声出力の設定は無効となります。");

// What the sound dialog shows when it opens.
struct SoundView {
    int option = -1; // the key-sound option 0..2, or -1 for none (a damaged value)
    bool guidanceVoice = false; // the check box "基本練習のガイダンス音声を出力する"
    bool showNotice = false; // no sound device: the settings still are stored
};

class SoundSetting {
public:
    // trialEndSound: whether the end of a timed trial is announced (not stored; true at
    // every start, false after the silent choice).
    SoundSetting(records::SettingsData &data, bool &trialEndSound);

    SoundView activate(bool soundDeviceFound);
    void choose(int option);
    void ok(bool guidanceVoiceChecked);
    void cancel();

private:
    std::int16_t &soundMode();

    records::SettingsData &data_;
    bool &trialEndSound_;
    int member_ = 0;
    std::int16_t rememberedMode_ = 0;
    bool rememberedTrialEndSound_ = true;
};

// --- Finger display speed -----------------------------------------------------------------

constexpr int FingerSpeedMin = 20;
constexpr int FingerSpeedMax = 120;
constexpr int FingerSpeedDefault = 60;
constexpr int FingerSpeedLargeStep = 10;
constexpr int FingerFactor = 200;
constexpr int RomajiFingerFactor = 143; // on closing during a romaji course

// "約 60 ストローク／分"
QString fingerSpeedLabel(int speed);

class FingerSpeedSetting {
public:
    explicit FingerSpeedSetting(records::SettingsData &data);

    // Returns the scroll bar's position: the member's speed kept within 20..120 (60 for a
    // speed of 0 or less).
    int activate(bool romajiInput);
    // The scroll bar moved: stores the speed; returns the finger timer's new interval.
    int change(int speed);
    // OK stores the speed shown (a damaged value the learner saw clamped becomes the shown
    // one); returns the interval. Cancel restores the speed; returns the interval.
    int ok(int speed);
    int cancel();

private:
    records::SettingsData &data_;
    int member_ = 0;
    int factor_ = FingerFactor;
    std::int32_t remembered_ = 60;
};

// --- Training pattern and display switches ------------------------------------------------

constexpr int MaxPatternLength = 7;
inline const QString DefaultTrainingPattern = QStringLiteral("FFS");

// The pattern box takes F and S (f and s become capitals) and Backspace; other keys are
// dropped with a beep.
struct PatternKey {
    bool accept = false;
    QChar put; // the character to insert (null for Backspace)
    bool beep = false;
};
PatternKey patternKey(QChar typed);

// What a pattern box may hold of a text: the letters F and S (f and s as capitals), at most
// seven. Used for a stored pattern a damaged file holds.
QString patternBoxText(const QString &text);

// The state of the dialog's two check boxes.
struct PatternSwitches {
    bool showKanaAndRomaji = false; // "かなとﾛｰﾏ字の両方を表示する。"
    bool distinguishCase = false; // "アルファベットの大文字小文字を区別する。"
    bool anySpelling = false; // AnySpellingCaption: the member's own, kept on OK
};

inline const QString AnySpellingCaption = QStringLiteral("ローマ字は、どの綴りでも正解にする。");

class TrainingPatternSetting {
public:
    // The check boxes start as the settings in force (switches()). romaji (may be null)
    // holds the members' switch "どの綴りでも正解にする", which OK writes to the member's
    // "AnySpelling.dat" at `location`.
    TrainingPatternSetting(records::SettingsData &data, lesson::LessonEngine &lesson,
        romaji::RomajiSettings *romaji = nullptr, romaji::RomajiSettingsLocation location = {});

    // switches: the check boxes as last left. Returns the text of the pattern box; the
    // check boxes show switches() afterwards.
    QString activate(const PatternSwitches &switches);
    const PatternSwitches &switches() const { return switches_; }

    // The box's text changed: its F and S letters, at most seven, become the member's
    // pattern; the lesson starts its text again. Returns what the box must show.
    QString textChanged(const QString &text);
    void showKanaAndRomajiClicked(bool checked);
    void distinguishCaseClicked(bool checked);
    void anySpellingClicked(bool checked);

    // Keeps what the boxes show; a changed "どの綴りでも正解にする" is written at once.
    void ok();
    // The message for a failed write of the last OK (the switch stays on in memory).
    const std::optional<QString> &saveFailure() const { return saveFailure_; }
    // Puts the pattern, the display switch and both boxes back as they were.
    void cancel();

private:
    bool memberAnySpelling() const;

    records::SettingsData &data_;
    lesson::LessonEngine &lesson_;
    romaji::RomajiSettings *romaji_;
    romaji::RomajiSettingsLocation location_;
    std::optional<QString> saveFailure_;
    int member_ = 0;
    PatternSwitches switches_;
    PatternSwitches rememberedSwitches_;
    QString rememberedPattern_;
    bool rememberedShowBoth_ = false;
};

} // namespace keyrova::members
