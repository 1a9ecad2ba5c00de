#pragma once
// The program's fonts are named as on a Japanese Windows; IPAGothic and IPAPGothic keep the
// same widths (half-width Latin, full-width kana) and stand in for them.
#include <QFont>
#include <QWidget>

namespace keyrova::app {

inline const QString GothicFont = QStringLiteral("ＭＳ ゴシック");
inline const QString ProportionalGothicFont = QStringLiteral("ＭＳ Ｐゴシック");

void installFontSubstitutions();

// The width of text in twips (1/1440 inch) in the given font on the widget's screen.
double textWidthTwips(const QFont &font, const QString &text, const QWidget *widget = nullptr);

} // namespace keyrova::app
