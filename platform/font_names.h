#pragma once
// The program names its fonts as a Japanese Windows does. On Linux IPAGothic and IPAPGothic
// (fonts-ipafont-gothic) stand in for them: they keep the same widths (half-width Latin,
// full-width kana), which the key labels and the graph's columns are measured in.
#include <QFont>
#include <QString>
#include <QStringList>

namespace keyrova::platform {

inline const QString GothicFont = QStringLiteral("ＭＳ ゴシック");
inline const QString ProportionalGothicFont = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString GothicStandIn = QStringLiteral("IPAGothic");
inline const QString ProportionalGothicStandIn = QStringLiteral("IPAPGothic");

// The stand-in of a font the program names ("" for other names).
inline QString fontStandIn(const QString &family)
{
    if (family == GothicFont)
        return GothicStandIn;
    if (family == ProportionalGothicFont)
        return ProportionalGothicStandIn;
    return {};
}

// The program draws its text unhinted, as Qt draws it anyway at a device-pixel ratio above 1.
// The stand-ins carry no hinting instructions of their own, so the desktop's usual slight
// hinting would run FreeType's automatic hinter on them, which first reads dozens of
// reference glyphs of each script from the font file: 2.3 MB more resident memory and 0.7 ms
// more to the first frame, for outlines a learner cannot tell from unhinted ones (the widths
// are the same). The application's font carries it to every window and the fallback fonts of
// their text; the fonts below carry it themselves, for metrics taken outside a widget.
inline constexpr QFont::HintingPreference TextHinting = QFont::PreferNoHinting;

// Puts the stand-in of the font's family before it, so that it draws alike whether or not
// the program's font substitutions are installed (dialogs shown on their own, tests). The
// stand-in comes first because a name no installed font carries costs a sort of every font
// before the font database moves on to the next family.
inline void useStandIn(QFont &font, const QString &family)
{
    if (const QString standIn = fontStandIn(family); !standIn.isEmpty())
        font.setFamilies({ standIn, family });
    font.setHintingPreference(TextHinting);
}

// The font with its stand-in before it (useStandIn).
inline QFont fontWithStandIn(const QString &family, int points = -1, int weight = -1)
{
    QFont font(family, points, weight);
    useStandIn(font, family);
    return font;
}

} // namespace keyrova::platform
