#pragma once
// Opens the main window's menus by a key path, as a learner would with the keyboard: the
// access letter opens a top-level menu with its first item highlighted, and Down, Right and
// Enter walk through it. Each key goes to the popup that is open at that moment (or to the
// menu bar), looked up afresh for every key, so the course's item ends up highlighted and
// ready for Enter.
#include "courses/menu_keys.h"

#include <QList>
#include <functional>

class QChar;
class QMenuBar;
class QObject;

namespace keyrova::app {

// Opens the visible top-level menu whose access letter this is, its first item highlighted.
// Hidden menus never answer, even when they carry the same letter.
void openTopMenu(QMenuBar *bar, QChar letter);

// Delivers the events of a translated key path; under Wayland it walks them as walkMenuKeys
// does. While a message or dialog of the program is open the keys wait until it has closed.
// The item the path ends on stays highlighted while the pointer leaves the menus or moves
// over the window; pointing at another item highlights that one. Keys that waited go only if
// stillWanted (when given) still says so once the message has closed.
void deliverMenuKeys(QMenuBar *bar, const QList<courses::MenuKeyEvent> &events,
    const std::function<bool()> &stillWanted = {});

// The same a step at a time: each key waits until the menu it goes to is on screen, and a
// menu that closes before it showed (a Wayland compositor refused it) ends the walk quietly;
// opening a submenu on a refused menu would end the program. Returns the walk, which deletes
// itself when done (or with the menu bar).
QObject *walkMenuKeys(QMenuBar *bar, const QList<courses::MenuKeyEvent> &events);

} // namespace keyrova::app
