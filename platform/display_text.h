#pragma once
// Texts on their way into a widget. The program's texts break lines with CR LF, and some
// with a lone CR (a blank line is CR LF then CR); Qt breaks lines only at LF, so every line
// end (platform/line_ends.h) becomes one LF.
#include "platform/line_ends.h"

#include <QString>

namespace keyrova::platform {

inline QString withDisplayLineBreaks(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    LineEnds ends;
    for (const QChar c : text) {
        switch (ends.take(c)) {
        case LineUnit::Text:
            shown.append(c);
            break;
        case LineUnit::LineEnd:
            shown.append(QLatin1Char('\n'));
            break;
        case LineUnit::SecondHalfOfCrLf:
            break;
        }
    }
    return shown;
}

} // namespace keyrova::platform
