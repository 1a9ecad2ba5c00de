#pragma once
// RomajiSpellingDialog ("ローマ字／かな対応表変更"): the learner picks, kana by kana, the
// spelling that is required while typing, and decides how a small っ before a consonant is
// typed.
//
// Design: RomajiSpellingEditor holds the rules (what a click changes, what "全てを標準に戻す"
// and "ＡＬＬ キャンセル" put back, when the file is written) and needs no window; the dialog
// only shows its state and forwards clicks. Changes act on the shared table at once, so the
// next course started uses them; only "設 定 完 了" writes "Romajiset.dat".
//
// The caller opens the dialog modally (stop the guidance, keep the lost-focus notice quiet,
// centre it over the main window), and after exec() puts the pointer back onto the main
// window and sends menuReturnPath(...) through the menu-key sender. When outcome() is
// SaveFailed the message has been shown and the program is to end.
#include "platform/platform.h"
#include "romaji/romaji_settings.h"
#include "romaji/romaji_table.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QRadioButton;

namespace keyrova::romaji {

class RomajiSpellingEditor {
public:
    static constexpr int FirstListedRow = kana_no::FirstRow;
    static constexpr int LastListedRow = kana_no::LastChoosable; // rows 1..210 are listed

    // Opening the dialog: remembers the spellings of rows 1..210 for "ＡＬＬ キャンセル".
    RomajiSpellingEditor(RomajiSettings &settings, RomajiSettingsLocation location, int member);

    const RomajiTable &table() const { return settings_.table(); }
    int member() const { return member_; }

    // --- List1: the kana, list index + 1 = row ---
    static int rowOfListIndex(int listIndex) { return listIndex + 1; }
    static int listedRowCount() { return LastListedRow; }
    // Selects a row (a click on List1) and returns its offered spellings for List2.
    QStringList selectRow(int row);
    int selectedRow() const { return selectedRow_; }
    QStringList selectedChoices() const;
    // Index in List2 of the spelling in force for the selected row, -1 when none.
    int shownChoiceIndex() const;
    // True when the row's spelling differs from the standard one.
    bool changedFromStandard(int row) const;

    // --- List2: choosing a spelling for the selected row ---
    bool chooseSpelling(int choiceIndex);

    // --- The っ options: shown only while っ (row 98) is selected ---
    bool tsuOptionsVisible() const { return selectedRow_ == kana_no::OwnTsu; }
    bool tsuDoubleConsonant() const { return settings_.tsuDoubleConsonant(member_); }
    void chooseTsuDoubling(bool doubleConsonant);
    // The caption of the second option: "常に " + the spelling of っ + " で入力する".
    QString ownTsuCaption() const;
    // Which of the two option captions is drawn in black (the other is grey).
    bool doublingCaptionActive() const { return tsuDoubleConsonant(); }

    // --- The buttons ---
    // "全てを標準に戻す": choice 1 for rows 1..210; nothing is written.
    void resetAllToStandard();
    // "ＡＬＬ キャンセル": the spellings from the opening come back; the っ setting stays.
    void cancelAll();
    // "設 定 完 了": writes the member's file (per member folder on the 95 family, one file
    // per Windows user on the NT family).
    platform::FileStatus saveSettings() const;

    // The menu path sent once the dialog has closed.
    static QString menuReturnPath(bool fromRomajiBasicMenu, const QString &menuReturnKeys);

private:
    RomajiSettings &settings_;
    RomajiSettingsLocation location_;
    int member_;
    RomajiTable::SpellingSnapshot openingSpellings_;
    int selectedRow_ = 0;
    bool ownTsuCaptionSpaced_ = true; // the option click writes the caption without a blank
};

class RomajiSpellingDialog : public QDialog {
    Q_OBJECT
public:
    enum class Outcome {
        ClosedUnsaved, // close box or Esc: the changes stay in memory, nothing is written
        Saved, // "設 定 完 了"
        CancelledAll, // "ＡＬＬ キャンセル": the spellings from the opening are back
        SaveFailed, // the message was shown; the program is to end
    };

    RomajiSpellingDialog(RomajiSettings &settings, const RomajiSettingsLocation &location,
        int member, const QString &memberName, platform::MessageBoxes &messages,
        std::function<void()> onHelp, QWidget *parent = nullptr);

    RomajiSpellingEditor &editor() { return editor_; }
    Outcome outcome() const { return outcome_; }

    // The controls' actions, also used by tests.
    void selectKana(int listIndex); // List1
    void chooseSpelling(int choiceIndex); // List2
    void chooseTsuDoubling(bool doubleConsonant); // Option1(0) / Option1(1)
    void finishClicked(); // Command1
    void resetClicked(); // Command2
    void cancelAllClicked(); // Command3

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(const QString &memberName);
    void fillKanaList();
    void showChoices();
    void showTsuOptions();
    void refreshKanaItem(int row);
    void refreshAllKanaItems();

    RomajiSpellingEditor editor_;
    platform::MessageBoxes &messages_;
    std::function<void()> onHelp_;
    Outcome outcome_ = Outcome::ClosedUnsaved;
    bool filling_ = false; // set while the lists are refilled, so no click is taken

    QListWidget *list1_ = nullptr;
    QListWidget *list2_ = nullptr;
    QRadioButton *doublingOption_ = nullptr;
    QRadioButton *ownSpellingOption_ = nullptr;
    QLabel *label3_ = nullptr;
    QLabel *label4_ = nullptr;
};

} // namespace keyrova::romaji
