#include "app/fonts.h"

#include <QFontMetricsF>

namespace keyrova::app {

void installFontSubstitutions()
{
    for (const QString &family : { GothicFont, ProportionalGothicFont })
        QFont::insertSubstitution(family, platform::fontStandIn(family));
}

double textWidthTwips(const QFont &font, const QString &text, const QWidget *widget)
{
    const QFontMetricsF metrics = widget ? QFontMetricsF(font, widget) : QFontMetricsF(font);
    const double dpi = widget ? widget->logicalDpiX() : 96.0;
    return metrics.horizontalAdvance(text) * 1440.0 / (dpi > 0 ? dpi : 96.0);
}

} // namespace keyrova::app
