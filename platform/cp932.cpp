/*
 * Converts between Unicode text and CP932 bytes, first as one whole run and, if that fails,
 * character by character, so that the rest of the text survives a character without a form. Each
 * direction has one shared Converter, which appends to the caller's buffer and restores its old
 * size on failure; the fallback loops rely on this to collect their output in one buffer. Line
 * splitting works on the raw bytes and decodes each line afterwards.
 */
#include "platform/cp932.h"

#include "platform/line_ends.h"

#include <QStringList>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace keyrova::platform {
namespace {

// One converter per direction, created once; iconv descriptors are not thread-safe, so a
// mutex guards them (the program has one thread, tests may have more).
class Converter {
public:
    Converter(const char *to, const char *from)
        : cd_(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts a whole run; false (and out unchanged) when any part has no form.
    bool convert(const char *in, size_t inLength, QByteArray &out)
    {
        std::lock_guard lock(mutex_);
        // Puts the descriptor back in its initial state, since an earlier call may have stopped
        // inside a character.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const qsizetype before = out.size();
        out.resize(before + qsizetype(inLength) * 2 + 16);
        char *src = const_cast<char *>(in);
        char *dst = out.data() + before;
        size_t left = inLength;
        size_t room = size_t(out.size() - before);
        // On -1 the run stopped early, and whatever was already written is dropped by shrinking
        // out to its old size.
        const bool ok
            = iconv(cd_, &src, &left, &dst, &room) != static_cast<size_t>(-1) && left == 0;
        out.resize(ok ? dst - out.constData() : before);
        return ok;
    }

private:
    iconv_t cd_;
    std::mutex mutex_;
};

Converter &encoder()
{
    static Converter converter("CP932", "UTF-8");
    return converter;
}

Converter &decoder()
{
    static Converter converter("UTF-8", "CP932");
    return converter;
}

// The gap between the two ranges holds the half-width kana, 0xA1 to 0xDF, which are single bytes.
bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool encodeChar(const QString &text, qsizetype &i, QByteArray &out)
{
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
        out.append(char(c.unicode()));
        return true;
    }
    const qsizetype length = (c.isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QByteArray utf8 = text.mid(i, length).toUtf8();
    // Leaves i on the second half of a pair, so the caller's ++i steps past it and a failed pair
    // costs one question mark, not two.
    i += length - 1;
    return encoder().convert(utf8.constData(), size_t(utf8.size()), out);
}

} // namespace

QByteArray toCp932(const QString &text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    if (encoder().convert(utf8.constData(), size_t(utf8.size()), out))
        return out; // the common case: the whole text has a CP932 form
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!encodeChar(text, i, out))
            out.append('?');
    }
    return out;
}

bool fitsCp932(const QString &text)
{
    QByteArray scratch;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate standing alone (the raw byte of a file name, platform/file_names.h)
        // has no form, whatever UTF-8 makes of it.
        const QChar c = text.at(i);
        const bool paired
            = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (c.isSurrogate() && !paired)
            return false;
        if (!encodeChar(text, i, scratch))
            return false;
    }
    return true;
}

QString fromCp932(const QByteArray &bytes)
{
    QByteArray utf8;
    if (decoder().convert(bytes.constData(), size_t(bytes.size()), utf8))
        return QString::fromUtf8(utf8); // the common case: well-formed CP932
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (data[i] < 0x80) {
            utf8.append(char(data[i]));
            continue;
        }
        // A lead byte takes its successor with it: a pair that fails gives one U+FFFD for both
        // bytes, and a lead byte at the very end is tried alone and fails.
        const qsizetype length = (isLeadByte(data[i]) && i + 1 < bytes.size()) ? 2 : 1;
        if (!decoder().convert(bytes.constData() + i, size_t(length), utf8))
            utf8.append("\xEF\xBF\xBD");
        i += length - 1;
    }
    return QString::fromUtf8(utf8);
}

// Cutting before decoding works because the second byte of a CP932 character is never below 0x40,
// so a CR or LF byte is never half of one. For "a", CR, LF, "b" the CR ends line "a", the LF only
// moves start to 3, and "b" is added after the loop.
QStringList splitCp932Lines(const QByteArray &bytes)
{
    QStringList lines;
    LineEnds ends;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        switch (ends.take(bytes.at(i))) {
        case LineUnit::Text:
            break;
        case LineUnit::LineEnd:
            lines.append(fromCp932(bytes.mid(start, i - start)));
            start = i + 1;
            break;
        case LineUnit::SecondHalfOfCrLf:
            start = i + 1;
            break;
        }
    }
    if (start < bytes.size())
        lines.append(fromCp932(bytes.mid(start)));
    return lines;
}

QByteArray joinCp932Lines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out.append(toCp932(line));
        out.append("\r\n");
    }
    return out;
}

} // namespace keyrova::platform
