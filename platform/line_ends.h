#pragma once
// Where the lines of a text end: CR LF, a lone CR and a lone LF each end one line. Every
// reader of lines scans with LineEnds: the practice-file conversion and its line count, the
// file preview, the code page 932 line lists and the texts shown in widgets.
//
// A text is taken one unit (a byte or a character) at a time, in as many chunks as it comes
// in: a CR at the end of one chunk is remembered, so that the LF that opens the next one ends
// no second line. In UTF-8 and code page 932 the bytes CR and LF are never part of another
// character, so those texts can be scanned as bytes before they are decoded.
#include <QChar>

namespace keyrova::platform {

enum class LineUnit {
    Text, // part of a line
    LineEnd, // ends the line before it
    SecondHalfOfCrLf, // the LF after a CR: ends nothing more
};

class LineEnds {
public:
    LineUnit take(char16_t unit)
    {
        const bool afterCr = afterCr_;
        afterCr_ = unit == u'\r';
        if (unit == u'\n' && afterCr)
            return LineUnit::SecondHalfOfCrLf;
        return unit == u'\r' || unit == u'\n' ? LineUnit::LineEnd : LineUnit::Text;
    }
    LineUnit take(QChar c) { return take(c.unicode()); }
    LineUnit take(char byte) { return take(char16_t(static_cast<unsigned char>(byte))); }

private:
    bool afterCr_ = false;
};

} // namespace keyrova::platform
