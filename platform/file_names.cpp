/*
 * Turns file name bytes that need not be valid UTF-8 into a QString and back. Valid sequences
 * decode as usual, and each remaining byte becomes a lone low surrogate carrying its value, which
 * encodeFileName turns back into that byte. For names with such bytes displayFileName makes a
 * readable form, trying CP932 first; that form is for showing, since encodeFileName cannot rebuild
 * the original bytes from it.
 */
#include "platform/file_names.h"

#include "platform/cp932.h"

#include <QStringList>

namespace keyrova::platform {
namespace {

constexpr char16_t RawByteBase = 0xDC00;

// A raw byte is a low surrogate U+DC80..U+DCFF standing alone; after a high surrogate the
// same unit is the second half of a pair.
bool isRawByteAt(const QString &name, qsizetype i)
{
    const char16_t c = name.at(i).unicode();
    // decodeFileName does not leave a high surrogate just before a raw byte, because valid UTF-8
    // yields whole pairs, so the two readings do not clash.
    return c >= RawByteBase + 0x80 && c <= RawByteBase + 0xFF
        && (i == 0 || !name.at(i - 1).isHighSurrogate());
}

// The length of the valid UTF-8 sequence at data[i], 0 when there is none (overlong forms,
// encoded surrogates and code points above U+10FFFF are not valid).
int validSequenceLength(const unsigned char *data, qsizetype size, qsizetype i)
{
    const unsigned char lead = data[i];
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t point = 0;
    // Leads 0xC0 and 0xC1 could only start overlong forms, so two-byte sequences need no overlong
    // check further down.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (data[i + k] & 0x3F);
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    if (overlong || surrogate || point > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

QString decodeFileName(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString name;
    name.reserve(size);
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < size) {
        const int length = validSequenceLength(data, size, i);
        if (length > 0) {
            i += length;
            continue;
        }
        // Flushes the valid run before the raw byte. For the bytes 61 E9 62 the E9 lacks its two
        // followers, so the name becomes "a", U+DCE9, "b".
        name += QString::fromUtf8(bytes.constData() + runStart, i - runStart);
        name += QChar(char16_t(RawByteBase + data[i]));
        runStart = ++i;
    }
    name += QString::fromUtf8(bytes.constData() + runStart, size - runStart);
    return name;
}

QByteArray encodeFileName(const QString &name)
{
    if (!holdsRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isRawByteAt(name, i))
            continue;
        bytes += QStringView(name).mid(runStart, i - runStart).toUtf8();
        bytes += char(name.at(i).unicode() - RawByteBase);
        runStart = i + 1;
    }
    bytes += QStringView(name).mid(runStart).toUtf8();
    return bytes;
}

bool holdsRawBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isRawByteAt(name, i))
            return true;
    }
    return false;
}

QString displayFileName(const QString &name)
{
    if (!holdsRawBytes(name))
        return name;
    // A path: each of its names on its own.
    if (name.contains(QLatin1Char('/'))) {
        // The parts hold no slash, so the recursion goes one level deep, and a folder name in
        // CP932 does not force a UTF-8 neighbour through the same decoding.
        QStringList parts = name.split(QLatin1Char('/'));
        for (QString &part : parts)
            part = displayFileName(part);
        return parts.join(QLatin1Char('/'));
    }
    const QString shiftJis = fromCp932(encodeFileName(name));
    if (!shiftJis.contains(QChar::ReplacementCharacter))
        return shiftJis;
    // Not CP932 either: the valid characters stay and each raw byte shows as one U+FFFD. The
    // replacement keeps the length, so positions in name and shown agree.
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isRawByteAt(name, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace keyrova::platform
