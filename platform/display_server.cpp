/*
 * Reduces Qt's platform name to a DisplayServer, from which the remaining functions answer what is
 * possible. They take the server as an argument, so they can be asked about one that is not
 * running; only currentDisplayServer consults the application.
 */
#include "platform/display_server.h"

#include <QGuiApplication>

namespace keyrova::platform {

DisplayServer displayServerFor(const QString &qtPlatformName)
{
    if (qtPlatformName == QLatin1String("xcb"))
        return DisplayServer::X11;
    if (qtPlatformName.startsWith(QLatin1String("wayland")))
        return DisplayServer::Wayland;
    return DisplayServer::Other;
}

DisplayServer currentDisplayServer()
{
    return displayServerFor(QGuiApplication::platformName());
}

bool canMovePointer(DisplayServer server)
{
    // Other, such as offscreen, counts as able.
    return server != DisplayServer::Wayland;
}

bool menusNeedCompositorConsent(DisplayServer server)
{
    return server == DisplayServer::Wayland;
}

bool canResetInputMethod(DisplayServer server, const QString &inputMethodModule)
{
    return server != DisplayServer::Wayland
        || !(inputMethodModule.isEmpty() || inputMethodModule == QLatin1String("wayland"));
}

} // namespace keyrova::platform
