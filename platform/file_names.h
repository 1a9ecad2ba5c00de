#pragma once
// File names as the file system has them. A Linux name is a string of bytes, nearly always
// UTF-8; a name copied from an old disk may be Shift-JIS or hold bytes of no encoding at all.
// Such a name must still be listed, and opened by its own bytes, so the program holds every
// native path losslessly: valid UTF-8 decodes as usual, and each byte that is not part of
// valid UTF-8 becomes the lone low surrogate U+DC00 + byte (U+DC80..U+DCFF), which no valid
// name can hold. Encoding reverses it exactly. Every open, stat and listing of the program
// goes through these two functions.
#include <QByteArray>
#include <QString>

namespace keyrova::platform {

QString decodeFileName(const QByteArray &bytes);
QByteArray encodeFileName(const QString &name);

// True when the name holds bytes that are not UTF-8 (decoded as above).
bool holdsRawBytes(const QString &name);

// The name (or a path, name by name) as the learner is shown it: as decoded, or, for a name
// with raw bytes, the Shift-JIS reading of its bytes when they all read as code page 932,
// else each raw byte as U+FFFD.
QString displayFileName(const QString &name);

} // namespace keyrova::platform
