#pragma once
// The program's fonts (platform/font_names.h) for the main window and its dialogs.
#include "platform/font_names.h"

#include <QFont>
#include <QWidget>

namespace keyrova::app {

using platform::GothicFont;
using platform::ProportionalGothicFont;

// Every font the program names draws in its stand-in, and all text unhinted
// (platform::TextHinting).
void installProgramFonts();

// A font the program names, as its windows use it. The stand-ins have no kerning, ligatures
// or other features a line of Japanese or Latin text would use, so their text is drawn without
// shaping, which would give the same glyphs at the same places only after most of the time the
// program spends on each key.
QFont programFont(const QString &family, int points, int weight = -1, bool italic = false);

// The width of text in twips (1/1440 inch) in the given font on the widget's screen.
double textWidthTwips(const QFont &font, const QString &text, const QWidget *widget = nullptr);
// The height of the text's bounding box in twips, likewise.
double textHeightTwips(const QFont &font, const QString &text, const QWidget *widget = nullptr);

} // namespace keyrova::app
