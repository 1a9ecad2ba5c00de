#pragma once
// The program's fonts (platform/font_names.h) for the main window and its dialogs.
#include "platform/font_names.h"

#include <QFont>
#include <QWidget>

namespace keyrova::app {

using platform::GothicFont;
using platform::ProportionalGothicFont;

// Every font the program names draws in its stand-in.
void installFontSubstitutions();

// The width of text in twips (1/1440 inch) in the given font on the widget's screen.
double textWidthTwips(const QFont &font, const QString &text, const QWidget *widget = nullptr);
// The height of the text's bounding box in twips, likewise.
double textHeightTwips(const QFont &font, const QString &text, const QWidget *widget = nullptr);

} // namespace keyrova::app
