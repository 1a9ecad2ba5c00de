#pragma once
// A label whose text wraps over several lines, broken by the program's Japanese line
// breaking (platform/line_breaking.h) rather than by Qt's, which splits words and leaves a
// lone "か。" on a line. The text is broken at the label's width and again whenever the
// label's size or font changes.
#include <QString>

class QLabel;

namespace keyrova::platform {

// Shows `text` (lines end with LF) in `label`, broken to its width; turns word wrap on.
void setJapaneseWrappedText(QLabel &label, const QString &text);

} // namespace keyrova::platform
