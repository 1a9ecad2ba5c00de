#pragma once
// The three settings dialogs of the options menu. Each is a thin window over its logic in
// option_settings.h: it shows what the logic says, forwards clicks and keys, and closes.
//   SoundControlForm       "音 声 コントロール"       key sound and guidance voice
//   FormSetAdviseTiming    "指の表示スピードセット"   finger display speed
//   FormInputTrainingPatan "練習パターン入力"         training pattern and display switches
// Each has a menu "ﾍﾙﾌﾟ(&H)" that calls onHelp.
#include "members/option_settings.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace keyrova::members {

class SoundControlDialog : public QDialog {
    Q_OBJECT
public:
    SoundControlDialog(SoundSetting &setting, bool soundDeviceFound, QWidget *parent = nullptr);
    std::function<void()> onHelp;

    QCheckBox *guidanceBox() const { return check1_; }
    QRadioButton *option(int k) const { return options_[std::size_t(k)]; }
    QLabel *notice() const { return label1_; }
    void okClicked();
    void reject() override; // Cancel, Esc and the close box

protected:
    void showEvent(QShowEvent *event) override;

private:
    SoundSetting &setting_;
    bool soundDeviceFound_;
    QCheckBox *check1_;
    std::array<QRadioButton *, 3> options_ {};
    QLabel *label1_;
};

class FingerSpeedDialog : public QDialog {
    Q_OBJECT
public:
    // romajiInput: the current course is typed as romaji (OK and Cancel then set the timer
    // with the romaji factor).
    FingerSpeedDialog(FingerSpeedSetting &setting, bool romajiInput, QWidget *parent = nullptr);
    std::function<void()> onHelp;
    // The finger timer's new interval, whenever the dialog sets it.
    std::function<void(int)> onInterval;

    QScrollBar *scrollBar() const { return hScroll1_; }
    QLabel *valueLabel() const { return label1_; }
    void okClicked();
    void reject() override; // Cancel, Esc and the close box

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setInterval(int intervalMs);

    FingerSpeedSetting &setting_;
    bool romajiInput_;
    QScrollBar *hScroll1_;
    QLabel *label1_;
    bool showing_ = false;
};

class TrainingPatternDialog : public QDialog {
    Q_OBJECT
public:
    TrainingPatternDialog(TrainingPatternSetting &setting, QWidget *parent = nullptr);
    std::function<void()> onHelp;
    std::function<void()> onBeep; // a key the pattern box does not take
    // A failed write of "AnySpelling.dat" (none: a warning box over the dialog).
    std::function<void(const QString &message)> onSaveFailure;

    QLineEdit *patternBox() const { return text1_; }
    QCheckBox *showBothBox() const { return check1_; }
    QCheckBox *caseBox() const { return needShiftKey_; }
    QCheckBox *anySpellingBox() const { return anySpelling_; }
    void okClicked();
    void reject() override; // Cancel, Esc and the close box

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBox(const QString &text);
    void showSwitches();

    TrainingPatternSetting &setting_;
    QLineEdit *text1_;
    QCheckBox *check1_;
    QCheckBox *needShiftKey_;
    QCheckBox *anySpelling_;
    bool settingBox_ = false;
};

} // namespace keyrova::members
