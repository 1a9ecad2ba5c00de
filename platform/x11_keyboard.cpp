/*
 * Fetches the root window's layout property over a short-lived X connection of its own, and
 * answers nullopt when that cannot be done, as in a build without X11.
 */
#include "platform/x11_keyboard.h"

#include "platform/display_server.h"

#ifdef KEYROVA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace keyrova::platform {

std::optional<QByteArray> readXkbRulesNames()
{
#ifdef KEYROVA_HAVE_X11
    if (currentDisplayServer() != DisplayServer::X11) // Wayland keeps the layout to itself
        return std::nullopt;
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::optional<QByteArray> names;
    // True asks only for an existing atom, so a server that has never seen the name gives 0 and
    // nothing is created.
    const Atom property = XInternAtom(display, "_XKB_RULES_NAMES", True);
    if (property != 0) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char *data = nullptr;
        // The length counts 32-bit units, so at most 4096 bytes are read.
        const int status = XGetWindowProperty(display, DefaultRootWindow(display), property, 0,
            1024, False, XA_STRING, &type, &format, &count, &remaining, &data);
        // The count sets the length because the value holds NUL bytes between its names.
        if (status == Success && type == XA_STRING && format == 8 && data != nullptr)
            names = QByteArray(reinterpret_cast<const char *>(data), int(count));
        if (data != nullptr)
            XFree(data);
    }
    XCloseDisplay(display);
    return names;
#else
    return std::nullopt;
#endif
}

} // namespace keyrova::platform
