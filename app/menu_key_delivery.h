#pragma once
// Opens the main window's menus by a key path, as a learner would with the keyboard: the
// access letter opens a top-level menu with its first item highlighted, and Down, Right and
// Enter walk through it. Each key goes to the popup that is open at that moment (or to the
// menu bar), looked up afresh for every key, so the course's item ends up highlighted and
// ready for Enter.
#include "courses/menu_keys.h"

#include <QList>

class QChar;
class QMenuBar;

namespace keyrova::app {

// Opens the visible top-level menu whose access letter this is, its first item highlighted.
// Hidden menus never answer, even when they carry the same letter.
void openTopMenu(QMenuBar *bar, QChar letter);

// Delivers the events of a translated key path; F1 opens the help through onHelp.
void deliverMenuKeys(QMenuBar *bar, const QList<courses::MenuKeyEvent> &events);

} // namespace keyrova::app
