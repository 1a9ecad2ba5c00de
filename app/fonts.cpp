#include "app/fonts.h"

#include <QFontMetricsF>
#include <QHash>

namespace keyrova::app {

void installFontSubstitutions()
{
    for (const QString &family : { GothicFont, ProportionalGothicFont })
        QFont::insertSubstitution(family, platform::fontStandIn(family));
}

// Each key press measures the same few texts (a letter, the key's label), and shaping text is
// most of what the program does per key: the widths are kept, by font, resolution and text.
// The texts are a bounded set; the cache starts afresh should it ever grow large.
double textWidthTwips(const QFont &font, const QString &text, const QWidget *widget)
{
    static QHash<QString, double> widths;
    const double dpi = widget ? widget->logicalDpiX() : 96.0;
    const QString key = font.key() + QLatin1Char('\n') + QString::number(dpi)
        + QLatin1Char('\n') + text;
    if (const auto found = widths.constFind(key); found != widths.cend())
        return *found;
    const QFontMetricsF metrics = widget ? QFontMetricsF(font, widget) : QFontMetricsF(font);
    const double width = metrics.horizontalAdvance(text) * 1440.0 / (dpi > 0 ? dpi : 96.0);
    if (widths.size() >= 4096)
        widths.clear();
    widths.insert(key, width);
    return width;
}

} // namespace keyrova::app
