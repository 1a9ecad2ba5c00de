#pragma once
// Texts on their way into a widget. The program's texts break lines with CR LF, and some
// with a lone CR (a blank line is CR LF then CR); Qt breaks lines only at LF, so every CR LF
// and every lone CR becomes one LF.
#include <QString>

namespace keyrova::platform {

inline QString withDisplayLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace keyrova::platform
