#pragma once
// The menu bar takes keys only while the learner walks it (one of its items highlighted).
// Qt gives the bar the keyboard focus when Esc closes one of its menus, and hands the focus
// back when the walk ends, but only to a widget that had it at the Esc. A menu the program
// reopens just after a dialog has closed is open before the main window is active again
// (Qt takes no activation while a menu is open), so there is none: the bar would keep the
// focus and open the menu of every access letter typed in the next course ("h", "o").
class QMenuBar;

namespace keyrova::app {

// From now on a key that reaches the bar while none of its items is highlighted and no menu
// is open gives the focus back to the bar's window and goes there.
void keepKeysFromIdleMenuBar(QMenuBar *bar);

} // namespace keyrova::app
