#pragma once
// What the display server lets a program do. Under X11 a program may move the pointer and
// read the server's keyboard layout; under Wayland the compositor keeps both to itself, so
// those services are skipped there without a word (Qt would warn on every pointer move).
// Decided from the Qt platform plugin in use, so it is known only once QGuiApplication exists.
#include <QString>

namespace keyrova::platform {

enum class DisplayServer { X11, Wayland, Other };

// "xcb" -> X11, "wayland" and "wayland-egl" -> Wayland, anything else (offscreen) -> Other.
DisplayServer displayServerFor(const QString &qtPlatformName);

// The display server of the running application.
DisplayServer currentDisplayServer();

// Only X11 lets a program put the mouse pointer somewhere.
bool canMovePointer(DisplayServer server);

// Under Wayland a menu is a popup the compositor may refuse when it does not answer a key
// press or click that is still current (weston refuses once the key is up); a submenu opened
// on a refused menu is a protocol error that ends the program. A program opening menus by
// itself must then wait until each menu is on screen before opening the next.
bool menusNeedCompositorConsent(DisplayServer server);

// Qt's own Wayland input context (QT_IM_MODULE unset or "wayland") crashes on reset() when
// the compositor offers no seat; an input-method module such as ibus or fcitx resets safely.
bool canResetInputMethod(DisplayServer server, const QString &inputMethodModule);

} // namespace keyrova::platform
