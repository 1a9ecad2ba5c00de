#pragma once
// The font files' pages (platform/font_file_pages.h) are given back once what the program
// shows has been drawn: a while after its first frame, and a while after any of its windows
// (the result window, the progress graph, a menu) is hidden. The glyphs drawn are kept by the
// font engine; the pages read for them would otherwise stay for the whole run.
#include <QObject>
#include <functional>

namespace keyrova::app {

// Watches the application's windows from now on; release runs delayMs after the first frame
// and after a window is hidden (once for several in a row). The watcher is owned by the
// application; deleting it ends the watch.
QObject *releaseFontPagesWhenWindowsSettle(std::function<void()> release, int delayMs);
// The same with the font files' pages and half a second.
void releaseFontPagesWhenWindowsSettle();

} // namespace keyrova::app
