#pragma once
// Everything the running program knows: the platform services, the environment found at
// start, the settings file in memory, the key table and the romaji table, and the state of
// the main window that dialogs and the lesson engine share. One object, owned by main() and
// passed by reference, in place of module-wide variables.
#include "app/environment.h"
#include "keyboard/keyboard_model.h"
#include "platform/platform.h"
#include "records/settings_data.h"
#include "romaji/romaji_table.h"

#include <QString>

namespace keyrova::app {

struct Session {
    platform::Platform platform;
    Environment env;
    records::SettingsData data;
    keyboard::KeyboardModel keys;
    romaji::RomajiTable romajiTable;

    int userNo = 0;     // the current member, 0 at every start
    int prevUserNo = 0; // the member before a change began
    int memberCount = 0;
    QString savedTrainingPattern;
    QString coursePatternCopy;

    // Course fields the menus and dialogs share.
    int courseSet = 2;
    int courseMode = 0;
    QString courseTitle;
    QString versionCaption;
    QString menuReturnKeys;
    bool fromRomajiBasicMenu = false;
    bool inputLocked = true;
    bool ignoreLetterCase = false;
    double keyLabelScale = 1.0;

    // Main-window flags.
    bool focusWatchOn = true;
    bool messageShowing = false;
    bool rightOneActive = false;
    QString indexFingerKeys;
    bool guidanceRunning = false;
    bool guidanceKeyCorrect = false;
    bool trialEndSound = true;

    int courseKind() const;
    QString userName() const;
    platform::Answer message(const platform::MessageRequest &request, QWidget *parent = nullptr);
};

} // namespace keyrova::app
