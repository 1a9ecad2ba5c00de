#pragma once
// Code page 932 (Windows' Shift-JIS) conversion, the encoding of every text and data file.
//
// glibc's iconv "CP932" is used rather than "SHIFT_JIS": it accepts the NEC and IBM
// extensions and maps byte 0x5C to the backslash, as Windows does. Characters that CP932
// cannot hold become "?" when encoding; undecodable bytes become U+FFFD when decoding.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace keyrova::platform {

QByteArray toCp932(const QString &text);
QString fromCp932(const QByteArray &bytes);

// True when every character of text has a CP932 form.
bool fitsCp932(const QString &text);

// Splits CP932 text into lines at its line ends (platform/line_ends.h); a final line end adds no
// empty line. Each line is decoded on its own.
QStringList splitCp932Lines(const QByteArray &bytes);

// Joins lines with CR LF after each one, encoded in CP932 (the form of every text file).
QByteArray joinCp932Lines(const QStringList &lines);

} // namespace keyrova::platform
