#pragma once
// How the running program names itself to the desktop, so that the application menu's entry,
// the window's icon and the task bar agree.

#include <QIcon>
#include <QString>
#include <map>

namespace keyrova::app {

// The application id: the installed desktop entry and AppStream component are named by it.
inline constexpr const char *ApplicationId = "io.github.keyrova.Keyrova";
// The icon's name in the icon theme (hicolor/<size>/apps/keyrova.png), as the entry's Icon=.
inline constexpr const char *IconName = "keyrova";

// Sets the desktop file name (the Wayland app id) now and the window icon (the installed one,
// else the icon theme's) once the first window has been painted.
void identifyToDesktop();

// An icon of one square picture file per side in pixels, decoded whenever a size is asked for
// and never kept (a window icon is asked for only as a window is made); null without files.
QIcon iconDecodedOnDemand(std::map<int, QString> filesBySize);

} // namespace keyrova::app
