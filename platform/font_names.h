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

// The font with its stand-in before it, so that it draws alike whether or not the program's
// font substitutions are installed (dialogs shown on their own, tests). The stand-in comes
// first because a name no installed font carries costs a sort of every font before the
// font database moves on to the next family.
inline QFont fontWithStandIn(const QString &family, int points = -1, int weight = -1)
{
    QFont font(family, points, weight);
    if (const QString standIn = fontStandIn(family); !standIn.isEmpty())
        font.setFamilies({ standIn, family });
    return font;
}

} // namespace keyrova::platform
