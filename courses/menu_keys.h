#pragma once
// Menu return by synthesised keystrokes: a key path such as "%S{down}{down}{right}" becomes
// the key events a user would type (Alt, the menu's access letter, arrows), which reopen a
// course's menu with its item highlighted. Only the event list is built here; the window
// delivers it to its menu bar.
#include <QList>
#include <QString>

namespace keyrova::courses {

namespace menu_vk {
constexpr int Alt = 18;
constexpr int Down = 40;
constexpr int Right = 39;
constexpr int Enter = 13;
constexpr int F1 = 112;
} // namespace menu_vk

struct MenuKeyEvent {
    int virtualKey = 0; // 0: a character of the path with no key
    bool release = false;
    // As handed to the system: 1 extended key (press), 3 extended key and key up (release).
    int flags() const { return release ? 3 : 1; }
    bool operator==(const MenuKeyEvent &) const = default;
};

// Rewrites the path in place into its letter form: "{down}" -> "D", "{right}" -> "R",
// "{enter}" -> "E". A path already in letter form is left as it is.
void translateMenuPath(QString &path);

// SendMenuKeys: translates the path in place and returns its key events (two per character
// of the letter form; nothing for ""). Events are not limited to the 71 of a fixed array.
QList<MenuKeyEvent> sendMenuKeys(QString &path);

// The Help commands: F1 pressed and released.
QList<MenuKeyEvent> helpKeyEvents();

} // namespace keyrova::courses
