/*
 * Reads the first lines of a text file for display and tracks which of them are marked.
 * loadPreview detects the encoding from the head of the file and picks the reader that cuts it
 * into lines, and PreviewMarking::load takes the result. Label clicks and scrolling then recolour
 * lines, and markedRange derives the range from those colours alone. Lines are numbered from 1.
 */
#include "courses/file_preview.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/line_ends.h"
#include "romaji/text_conversion.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace keyrova::courses {

namespace {

constexpr qsizetype ChunkBytes = 64 * 1024;

// Collects the lines of a file into the preview, each cut to 90 characters.
class PreviewLines {
public:
    explicit PreviewLines(PreviewText &text)
        : text_(text)
    {
    }
    bool full() const { return text_.linesRead >= PreviewMaxLines; }
    void add(const QString &line)
    {
        if (full())
            return;
        ++text_.linesRead;
        text_.lines[std::size_t(text_.linesRead)]
            = QLatin1Char(' ') + line.left(PreviewCharsPerLine);
    }

private:
    PreviewText &text_;
};

using Decode = QString (*)(const QByteArray &);

QString decodeUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// UTF-8 and code page 932: lines are cut on the bytes and each line is decoded on its own.
void readByteLines(QFile &file, Decode decode, qsizetype skipHead, PreviewText &text)
{
    // Cutting on bytes works because neither encoding uses a CR or LF byte inside a multi-byte
    // character.
    PreviewLines lines(text);
    QByteArray current;
    bool inLine = false;
    // Kept across chunks, so that a CR ending one chunk and the LF opening the next count as one
    // line end.
    platform::LineEnds ends;
    qsizetype scanned = 0;
    file.skip(skipHead);
    while (!lines.full() && scanned < PreviewScanBytes) {
        const QByteArray chunk = file.read(ChunkBytes);
        // An empty read can mean end of file or failure, and only the error tells them apart.
        // Lines read so far are kept.
        if (file.error() != QFileDevice::NoError) {
            text.readable = false;
            break;
        }
        if (chunk.isEmpty())
            break;
        scanned += chunk.size();
        for (qsizetype i = 0; i < chunk.size() && !lines.full(); ++i) {
            const char byte = chunk.at(i);
            switch (ends.take(byte)) {
            case platform::LineUnit::Text:
                inLine = true;
                // Bytes past the limit are dropped but still scanned for the line end, so a huge
                // line takes little memory.
                if (current.size() < PreviewLineBytes)
                    current.append(byte);
                break;
            case platform::LineUnit::LineEnd:
                lines.add(decode(current));
                current.clear();
                inLine = false;
                break;
            case platform::LineUnit::SecondHalfOfCrLf:
                break;
            }
        }
    }
    // A last line without a line end still counts, as does one the scan limit cut off: a, LF, b
    // gives two lines, but a, LF only one.
    if (inLine)
        lines.add(decode(current));
}

// The text is decoded before it is cut, since half of a UTF-16 unit can look like a line end, as
// in U+010A. One decoder serves all chunks and joins a unit split between two reads.
void readUtf16Lines(QFile &file, bool littleEndian, PreviewText &text)
{
    PreviewLines lines(text);
    QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QByteArray mark = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    if (file.peek(2) == mark)
        file.skip(2);
    QString current;
    bool inLine = false;
    platform::LineEnds ends;
    qsizetype scanned = 0;
    while (!lines.full() && scanned < PreviewScanBytes) {
        const QByteArray chunk = file.read(ChunkBytes);
        if (file.error() != QFileDevice::NoError) {
            text.readable = false;
            break;
        }
        if (chunk.isEmpty())
            break;
        scanned += chunk.size();
        const QString decoded = decoder.decode(chunk);
        for (qsizetype i = 0; i < decoded.size() && !lines.full(); ++i) {
            const QChar c = decoded.at(i);
            switch (ends.take(c)) {
            case platform::LineUnit::Text:
                inLine = true;
                if (current.size() < PreviewCharsPerLine)
                    current.append(c);
                break;
            case platform::LineUnit::LineEnd:
                lines.add(current);
                current.clear();
                inLine = false;
                break;
            case platform::LineUnit::SecondHalfOfCrLf:
                break;
            }
        }
    }
    if (inLine)
        lines.add(current);
}

} // namespace

PreviewText loadPreview(const QString &nativePath)
{
    PreviewText text;
    QFile file;
    if (!platform::openFileForReading(nativePath, file).ok()) {
        text.readable = false;
        return text;
    }
    // peek leaves the file at its start, so the chosen reader sees these bytes again.
    const QByteArray head = file.peek(ChunkBytes);
    switch (romaji::detectTextEncoding(head)) {
    case romaji::TextEncoding::Binary:
        break;
    case romaji::TextEncoding::Utf16LE:
        readUtf16Lines(file, true, text);
        break;
    case romaji::TextEncoding::Utf16BE:
        readUtf16Lines(file, false, text);
        break;
    case romaji::TextEncoding::Utf8Bom:
        readByteLines(file, decodeUtf8, 3, text);
        break;
    case romaji::TextEncoding::Utf8:
        readByteLines(file, decodeUtf8, 0, text);
        break;
    case romaji::TextEncoding::Cp932:
        readByteLines(file, platform::fromCp932, 0, text);
        break;
    }
    return text;
}

// --- Marking ------------------------------------------------------------------------------

PreviewMarking::PreviewMarking()
{
    scrollChanged(); // value -5 at load: PreviewTopLine 1
}

void PreviewMarking::load(const PreviewText &text)
{
    lines_ = text.lines;
    linesRead_ = text.linesRead;
    // Without a click every line counts as marked: markedRange then gives 1 to PreviewMaxLines +
    // 1, however few lines were read.
    colors_.fill(0);
    for (int n = 1; n <= PreviewMaxLines; ++n)
        colors_[std::size_t(n)] = MarkedColor;
    // A new file starts unmarked by clicks and shows its first line on top, so that a label
    // names the line it shows.
    lineMarking_ = false;
    largeChange_ = 5;
    highlighted_ = -1;
    clickedLabel_ = clickedLabelCopy_ = 0;
    scroll_ = ScrollAtLoad;
    scrollChanged();
}

void PreviewMarking::clear()
{
    lines_.fill(QString());
    linesRead_ = 0;
}

std::uint32_t PreviewMarking::color(int line) const
{
    return line >= 0 && line < ColorSlots ? colors_[std::size_t(line)] : 0;
}

QString PreviewMarking::line(int line) const
{
    return line >= 0 && line <= PreviewMaxLines ? lines_[std::size_t(line)] : QString();
}

void PreviewMarking::setColor(int line, std::uint32_t value)
{
    if (line >= 0 && line < ColorSlots)
        colors_[std::size_t(line)] = value;
}

void PreviewMarking::labelClick(int label)
{
    if (label < 0 || label >= PreviewLabels)
        return;
    clickedLabel_ = clickedLabelCopy_ = label;
    highlighted_ = -1;
    for (int n = 1; n <= PreviewMaxLines; ++n)
        colors_[std::size_t(n)] = UnmarkedColor;
    if (lineMarking_) {
        lineMarking_ = false;
        largeChange_ = 5;
        return;
    }
    lineMarking_ = true;
    highlighted_ = label;
    setColor(topLine_ + label, MarkedColor);
    // markedRange stops at the first gap, so a page step must move by one line while scrolling
    // marks.
    largeChange_ = 1;
}

void PreviewMarking::setScrollValue(int value)
{
    value = std::clamp(value, ScrollMinimum, ScrollMaximum);
    if (value == scroll_)
        return;
    scroll_ = value;
    scrollChanged();
}

void PreviewMarking::scrollChanged()
{
    if (scroll_ < -5) {
        setScrollValue(-2); // that run of the handler does the work
        return;
    }
    topLine_ = scroll_;
    if (scroll_ > 0)
        markAnchor_ = clickedLabel_;
    if (topLine_ < 1 && lineMarking_) {
        topLine_ = 1;
        if (markAnchor_ < 0)
            markAnchor_ = 0;
        setColor(markAnchor_, MarkedColor);
        --markAnchor_;
    } else {
        clickedLabel_ = clickedLabelCopy_;
    }
    if (topLine_ <= 0)
        topLine_ = 1;
    if (lineMarking_)
        setColor(clickedLabel_ + topLine_, MarkedColor);
}

std::optional<MarkedRange> PreviewMarking::markedRange() const
{
    int start = 0;
    for (int n = 1; n < ColorSlots; ++n) {
        if (colors_[std::size_t(n)] == MarkedColor) {
            start = n;
            break;
        }
    }
    if (start == 0)
        return std::nullopt;
    int end = start + 1;
    while (end < ColorSlots && colors_[std::size_t(end)] == MarkedColor)
        ++end;
    return MarkedRange { start, end };
}

} // namespace keyrova::courses
