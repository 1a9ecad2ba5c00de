#pragma once
// Everything the running program knows: the platform services, the environment found at
// start, the settings file in memory, the key table and the romaji table, and the state of
// the main window that dialogs and the lesson engine share. One object, owned by main() and
// passed by reference, in place of module-wide variables.
#include "app/environment.h"
#include "app/instruments.h"
#include "keyboard/key_table.h"
#include "keyboard/layout_file.h"
#include "platform/platform.h"
#include "records/settings_file.h"
#include "romaji/romaji_settings.h"
#include "romaji/romaji_table.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <algorithm>

namespace keyrova::app {

struct Session {
    platform::Platform platform;
    // Test and benchmark instruments main() installed; empty for the learner.
    Instruments instruments;
    Environment env;
    records::DataFolders folders() const { return env.dataFolders(); }
    romaji::RomajiSettingsLocation romajiLocation() const { return env.dataFolders(); }
    records::SettingsData data;
    // What loading the settings at start met (a failure other than damaged content ended the
    // start-up with its message).
    records::FileStatus loadStatus;
    keyboard::KeyboardModel keys;
    romaji::RomajiTable romajiTable;
    romaji::RomajiSettings romajiSettings { romajiTable };

    int prevUserNo = 0; // the member before a change began
    int memberCount = 0;

    // The learner works from the romaji introductory menu (opened, and not left for the menu
    // bar or a course menu): a settings dialog reopens it, and the end menu stays shut.
    bool workingFromIntroductoryMenu = false;

    // Set when the program begins to close: the main window's close, or SIGTERM, SIGHUP or
    // SIGINT. From then on no window of the program opens: message() shows nothing and answers
    // as a box closed without a button, and no dialog, menu or introductory menu opens (the
    // main window's runDialog, its menu return, the romaji introductory menu). Only the
    // close's own message, about a failed exit save, is shown (closeMessage).
    bool closing = false;

    // Main-window flags.
    bool focusWatchOn = true;
    bool messageShowing = false;
    // One of the program's own windows has closed over `window`, which the window system brings
    // to the front a moment later (later still on a busy machine, or through a window manager).
    // Until it is in front again, or the main window is activated, returningToOwnWindow() is
    // true: the focus watch does not take that moment for another application.
    void ownWindowClosed(QWidget *window);
    void mainWindowActivated() { returningTo_ = nullptr; }
    bool returningToOwnWindow();
    bool rightOneActive = false;
    QString indexFingerKeys;
    bool trialEndSound = true;

    // The current member as an index of the 13-slot arrays, and of the four home-position
    // slots; a damaged settings file cannot push either past its array.
    int userNo() const { return records::memberSlot(data); }
    int homeSlot() const { return records::homePositionSlot(data); }
    // The member's chosen course set.
    platform::CourseSet courseSet() const;
    QString userName() const;
    platform::Answer message(const platform::MessageRequest &request, QWidget *parent = nullptr);
    // The message of the close itself (its exit save failed): shown even while closing, since
    // the close waits for its answer; a further request to close answers it as its close box.
    platform::Answer closeMessage(const platform::MessageRequest &request, QWidget *parent);

    // Reads a key layout file ("\nomal.dat" or "\RightOne.dat") of the data folder into the
    // key table for the course set. A missing or damaged file is named to the learner once per run,
    // and the program's own copy is used in its place.
    void loadKeyLayout(const QString &fileName, platform::CourseSet courseSet);
    QSet<QString> reportedLayoutFiles;
    // Files whose damaged content made a save fail, told once a run (app/save_messages.h).
    QSet<QString> reportedDamagedFiles;

private:
    QPointer<QWidget> returningTo_;
};

// The session's message boxes as the engines and dialogs take them: each goes through
// Session::message, so the focus watch stays quiet while it is shown. A box asked for
// without a parent stands over `defaultParent`.
class SessionMessages : public platform::MessageBoxes {
public:
    explicit SessionMessages(Session &session, QWidget *defaultParent = nullptr)
        : s_(session)
        , defaultParent_(defaultParent)
    {
    }
    platform::Answer show(const platform::MessageRequest &request, QWidget *parent) override
    {
        return s_.message(request, parent ? parent : defaultParent_);
    }

private:
    Session &s_;
    QWidget *defaultParent_;
};

// The message for a key layout file that could not be used: the problem, the file's native
// path and, when known, why it could not be read.
QString brokenLayoutFileMessage(
    const QString &nativePath, keyboard::LayoutStatus status, const QString &reason = {});

} // namespace keyrova::app
