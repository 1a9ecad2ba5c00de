#pragma once
// Changes to the main window's picture labels that repaint only what changes on the screen.
// A key press sets the same finger pictures and shows the same labels again and again; a
// label whose picture is already shown, or that nothing visible covers, is left as it is, so
// that neither the program nor the X server redraws it.
class QLabel;
class QPixmap;
class QWidget;

namespace keyrova::app {

// The finger picture or marker with this number (0 and unknown numbers: none), made once
// and shared for the run.
const QPixmap &fingerIconPixmap(int icon);
// Shows the picture, sized to it, unless the label shows it already.
void showFingerIcon(QLabel &label, int icon);
// Raises the widget only when a visible sibling above it overlaps it.
void raiseIfCovered(QWidget &widget);

} // namespace keyrova::app
