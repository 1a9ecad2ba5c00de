#include "app/fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

namespace keyrova::app {

void installProgramFonts()
{
    for (const QString &family : { GothicFont, ProportionalGothicFont })
        QFont::insertSubstitution(family, platform::fontStandIn(family));
    // Every window's fonts take the hinting from the application's font. The base class's
    // setter keeps the desktop's fonts of particular widget classes, which
    // QApplication::setFont() would drop.
    QFont font = QGuiApplication::font();
    font.setHintingPreference(platform::TextHinting);
    QGuiApplication::setFont(font);
}

QFont programFont(const QString &family, int points, int weight, bool italic)
{
    QFont font(family, points, weight, italic);
    // The stand-in is asked for first, so the font database finds it at once instead of first
    // having fontconfig sort every installed font for a name no font carries (about 0.3 ms a
    // font at start-up).
    platform::useStandIn(font, family);
    // The stand-in is the only family named (the package brings it): a second family makes the
    // font database gather the desktop's fallback fonts (fontconfig sorting every installed
    // font) for each new style of the font at once, where a single family gathers them only
    // when a text holds a character the stand-in lacks. Every character draws in the same
    // face either way. (Asking the font database whether the stand-in is installed costs
    // more than the sort.)
    if (const QString standIn = platform::fontStandIn(family); !standIn.isEmpty())
        font.setFamilies({ standIn });
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Each key press measures the same few texts (a letter, the key's label), and shaping text is
// most of what the program does per key: the widths and heights are kept, by font, resolution
// and text.
// The texts are a bounded set; the cache starts afresh should it ever grow large.
namespace {

enum class Extent { Width, Height };

double measuredTwips(Extent extent, const QFont &font, const QString &text, const QWidget *widget)
{
    static QHash<QString, double> measured;
    const double dpi
        = widget ? (extent == Extent::Width ? widget->logicalDpiX() : widget->logicalDpiY()) : 96.0;
    const QString key = QLatin1Char(extent == Extent::Width ? 'w' : 'h') + font.key()
        + QLatin1Char('\n') + QString::number(dpi) + QLatin1Char('\n') + text;
    if (const auto found = measured.constFind(key); found != measured.cend())
        return *found;
    const QFontMetricsF metrics = widget ? QFontMetricsF(font, widget) : QFontMetricsF(font);
    const double pixels = extent == Extent::Width ? metrics.horizontalAdvance(text)
                                                  : metrics.boundingRect(text).height();
    const double twips = pixels * 1440.0 / (dpi > 0 ? dpi : 96.0);
    if (measured.size() >= 4096)
        measured.clear();
    measured.insert(key, twips);
    return twips;
}

} // namespace

double textWidthTwips(const QFont &font, const QString &text, const QWidget *widget)
{
    return measuredTwips(Extent::Width, font, text, widget);
}

double textHeightTwips(const QFont &font, const QString &text, const QWidget *widget)
{
    return measuredTwips(Extent::Height, font, text, widget);
}

} // namespace keyrova::app
