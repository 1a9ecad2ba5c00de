#pragma once
// Members: up to four people practise on one shared login (on a per-user login each user is
// member 0). This is the logic of the name dialog "お名前の登録", kept apart from its window
// so tests can type, confirm and cancel without one.
//
// The name is stored while it is typed: leading blanks go, the text is cut to 8 characters,
// and the stored name has no trailing blanks. OK asks for confirmation; Cancel first undoes
// the typing and only closes when the box is empty.
#include "platform/platform.h"
#include "records/settings_file.h"

#include <QString>

namespace keyrova::members {

constexpr int MaxNameLength = 8;

inline const QString NameTitle = QStringLiteral("利用者名登録");

class NameEntry {
public:
    // firstRun: the settings file is being created ("farst"); Cancel then ends the program.
    NameEntry(records::SettingsData &data, std::int16_t &userNo, int prevUserNo, bool firstRun);

    // On activation: remember the slot's name and show it; a new member gets defaults.
    void activate();

    // The text box changed; returns what the box must show afterwards.
    QString textChanged(const QString &typed);

    enum class Outcome { Stay, Close, EndProgram };
    Outcome ok(platform::MessageBoxes &messages, QWidget *parent = nullptr);
    Outcome cancel(const QString &boxText);
    // The window's close box: a change of member is undone. During the first run it never ends
    // the program (only Cancel does): the typed name is taken as the first member's, and with
    // no name typed the dialog says so and stays open.
    Outcome closeBox(platform::MessageBoxes &messages, QWidget *parent = nullptr);

    QString boxText() const { return boxText_; }
    int userNo() const { return userNo_; }

private:
    static void showNoNameMessage(platform::MessageBoxes &messages, QWidget *parent);

    records::SettingsData &data_;
    std::int16_t &userNo_;
    int prevUserNo_;
    bool firstRun_;
    QString rememberedName_;
    QString boxText_;
};

} // namespace keyrova::members
