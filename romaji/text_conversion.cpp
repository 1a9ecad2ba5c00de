/*
 * Turns a practice text file into lines of a QuestionStore, as kana, alphabet or romaji, or into a
 * plain list of lines. ConversionFrame settles the path and line range, opens a TextReader and
 * skips the lines before the range. Kana and alphabet text then goes through readPlainLines.
 * Romaji takes two passes: RomajiGridWriter stores kana numbers, then buildRomajiLines writes the
 * letters and kana-end marks from them. start() has to succeed before characters are read; a
 * failure shows its message and marks the result as aborted.
 */
#include "romaji/text_conversion.h"

#include "platform/atomic_file.h"
#include "platform/basic.h"
#include "platform/cp932.h"
#include "platform/line_ends.h"
#include "platform/platform.h"
#include "platform/winpath.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <bitset>
#include <optional>

namespace keyrova::romaji {
namespace {

// TextReader::open and countFileLines both judge the encoding on a head of this size, so that they
// look at the same bytes.
constexpr qsizetype ChunkBytes = 64 * 1024;
constexpr QChar LineEnd = QLatin1Char('\r');

// --- Reading ------------------------------------------------------------------------------

// A practice file as a stream of characters. Every line end (platform/line_ends.h) comes
// out as one CR. Decodes one chunk at a time, so memory stays small whatever the file's size.
class TextReader {
public:
    // False when the file cannot be opened (or is not a regular file).
    bool open(const QString &nativePath)
    {
        if (!platform::openFileForReading(nativePath, file_).ok())
            return false;
        // The head read for detection stays in pending_ and is decoded first, so the file never
        // has to be rewound.
        pending_ = file_.read(ChunkBytes);
        // open() still returns true after this. next() then gives no character, and the caller
        // learns the reason from failed().
        if (file_.error() != QFileDevice::NoError)
            failed_ = true;
        encoding_ = detectTextEncoding(pending_);
        switch (encoding_) {
        case TextEncoding::Utf8Bom:
            pending_.remove(0, 3);
            [[fallthrough]];
        case TextEncoding::Utf8:
            decoder_ = QStringDecoder(QStringDecoder::Utf8);
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: {
            const bool little = encoding_ == TextEncoding::Utf16LE;
            // UTF-16 can also be recognised by its NUL bytes, without a byte order mark; the first
            // two bytes are then text and have to stay.
            const bool marked = pending_.startsWith(little ? "\xFF\xFE" : "\xFE\xFF");
            if (marked)
                pending_.remove(0, 2);
            decoder_ = QStringDecoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            break;
        }
        case TextEncoding::Cp932:
            break;
        case TextEncoding::Binary:
            // Reading ends at once without counting as a failure, so a converter reports that the
            // file has no usable text, not that it is missing.
            pending_.clear();
            ended_ = true; // a binary file holds no text
            break;
        }
        return true;
    }

    // The next character; false at the end of the file or after a read error.
    bool next(QChar &c)
    {
        // Loops because the second half of a CR LF yields no character. lineEnds_ lives as long as
        // the reader, so a pair split between two chunks still comes out as one line end.
        while (ensureText()) {
            const QChar ch = text_.at(pos_++);
            switch (lineEnds_.take(ch)) {
            case platform::LineUnit::Text:
                c = ch;
                return true;
            case platform::LineUnit::LineEnd:
                c = LineEnd;
                return true;
            case platform::LineUnit::SecondHalfOfCrLf:
                break;
            }
        }
        return false;
    }

    bool failed() const { return failed_; }

private:
    // One call to decodeNextChunk may not be enough: a chunk that holds just the start of a
    // character decodes to nothing, yet more text can follow.
    bool ensureText()
    {
        while (pos_ >= text_.size()) {
            if (!decodeNextChunk())
                return false;
        }
        return true;
    }

    // Replaces the text with the next decoded chunk (possibly empty); false at the end.
    bool decodeNextChunk()
    {
        if (ended_ || failed_)
            return false;
        QByteArray bytes;
        if (!pending_.isEmpty()) {
            bytes.swap(pending_);
        } else {
            bytes = file_.read(ChunkBytes);
            if (file_.error() != QFileDevice::NoError) {
                failed_ = true;
                return false;
            }
        }
        text_.clear();
        pos_ = 0;
        // An empty read is the end of the file. A leftover code page 932 lead byte is still handed
        // out as the last text, and ended_ makes the following call return false.
        if (bytes.isEmpty()) {
            ended_ = true;
            if (encoding_ == TextEncoding::Cp932 && !carry_.isEmpty())
                text_ = platform::fromCp932(carry_); // a lead byte cut by the end of the file
            return !text_.isEmpty();
        }
        // QStringDecoder remembers a sequence cut by the end of a chunk between calls; the code
        // page 932 branch does the same by hand with carry_.
        if (encoding_ == TextEncoding::Cp932)
            text_ = decodeCp932(bytes);
        else
            text_ = decoder_.decode(bytes);
        return true;
    }

    // Decodes whole characters and keeps a lead byte cut by the chunk's end for the next.
    QString decodeCp932(const QByteArray &bytes)
    {
        QByteArray run = carry_ + bytes;
        carry_.clear();
        qsizetype i = 0;
        // The walk has to go from character to character, because a second byte can have the same
        // value as a lead byte. For the bytes 82 A0 82 it steps over the first two, stops at the
        // final 82 and moves that one to carry_.
        while (i < run.size()) {
            const auto byte = static_cast<unsigned char>(run.at(i));
            const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
            if (lead && i + 1 == run.size())
                break;
            i += lead ? 2 : 1;
        }
        if (i < run.size()) {
            carry_ = run.mid(i);
            run.truncate(i);
        }
        return platform::fromCp932(run);
    }

    QFile file_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    QStringDecoder decoder_;
    QByteArray pending_; // the sniffed head, not yet decoded
    QByteArray carry_;
    QString text_;
    qsizetype pos_ = 0;
    platform::LineEnds lineEnds_;
    // Set at the end of the file, while failed_ stands for a read error. Either one stops the
    // decoding, but callers are told only about failed_.
    bool ended_ = false;
    bool failed_ = false;
};

// Well-formed UTF-8; a sequence cut by the end of the bytes is allowed (the bytes are the
// head of a longer file).
bool isValidUtf8(const QByteArray &bytes)
{
    // The lead byte gives the length of the sequence, and the bytes after it have to lie in
    // 80..BF. C0 and C1 are refused as leads because they could only start overlong forms, and so
    // is anything above F4.
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        int length = 0;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else
            return false;
        for (int k = 1; k < length; ++k) {
            // For example, E3 81 at the very end announces three bytes and has two. Refusing it
            // would turn a long UTF-8 file into code page 932 just because the head was cut there.
            if (i + k >= size)
                return true; // cut by the end
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

bool hasFolder(const QString &path)
{
    return path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char('/'));
}

// --- Messages -----------------------------------------------------------------------------

enum class Failure { NoKanaText, NoRomajiText, NoAlphabetText, FileMissing };

// Only a missing file changes the title. The last line of the text is the path that was really
// tried, which may lie in the question folder and not where the source pointed.
void showFailure(platform::MessageBoxes &messages, Failure failure, const QString &pathUsed)
{
    static const QString Back = QStringLiteral("\r\n\rメニューに戻ります。\r\n\r");
    QString first;
    QString title = QStringLiteral("問題文字がありません");
    switch (failure) {
    case Failure::NoKanaText:
        first = QStringLiteral("このファイルにはかな文字の練習文が見当たりません。");
        break;
    case Failure::NoRomajiText:
        first = QStringLiteral("このファイルにはローマ字に変換出来る練習文が見当たりません。");
        break;
    case Failure::NoAlphabetText:
        first = QStringLiteral("このファイルにはアルファベットの文字が見当たりません。");
        break;
    case Failure::FileMissing:
        first = QStringLiteral("ファイルが見当たりません。");
        title = QStringLiteral("エラーが発生しました");
        break;
    }
    platform::MessageRequest request;
    request.text = first + Back + platform::toNativePath(pathUsed);
    request.title = title;
    request.buttons = platform::Buttons::Ok;
    request.icon = platform::Icon::Exclamation;
    messages.show(request);
}

// --- The common frame ---------------------------------------------------------------------

// Counts lines (a last line without a line end counts), stopping at 400.
class LineCounter {
public:
    void take(bool lineEnd)
    {
        // With "a", a line end and "b", lines_ is 1 and inLine_ is true, so lines() gives 2.
        // Without the "b" it gives 1, since nothing follows the line end.
        if (lineEnd) {
            ++lines_;
            inLine_ = false;
        } else {
            inLine_ = true;
        }
    }
    bool full() const { return lines_ >= QuestionStore::LastLine; }
    int lines() const { return std::min(lines_ + (inLine_ ? 1 : 0), int(QuestionStore::LastLine)); }

private:
    int lines_ = 0;
    bool inLine_ = false;
};

// UTF-8 and code page 932: the lines are counted on the bytes without decoding.
std::optional<int> countByteLines(QFile &file)
{
    // Counting on bytes works because in both encodings the bytes of a multi-byte character are
    // never CR or LF. The line-end state is kept outside the loop, so a CR LF split between chunks
    // counts once.
    LineCounter counter;
    platform::LineEnds ends;
    while (!counter.full()) {
        const QByteArray chunk = file.read(ChunkBytes);
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        if (chunk.isEmpty())
            break;
        for (qsizetype i = 0; i < chunk.size() && !counter.full(); ++i) {
            const platform::LineUnit unit = ends.take(chunk.at(i));
            if (unit != platform::LineUnit::SecondHalfOfCrLf)
                counter.take(unit == platform::LineUnit::LineEnd);
        }
    }
    return counter.lines();
}

// UTF-16 has to be decoded first, since a byte with the value of CR or LF can be half of another
// character. A reader of its own is used, so the caller's file position plays no part.
std::optional<int> countDecodedLines(const QString &nativePath)
{
    TextReader reader;
    if (!reader.open(nativePath))
        return std::nullopt;
    LineCounter counter;
    QChar c;
    while (!counter.full() && reader.next(c))
        counter.take(c == LineEnd);
    if (reader.failed())
        return std::nullopt;
    return counter.lines();
}

// Lines of the file, at most 400; nullopt when it cannot be read.
std::optional<int> countFileLines(const QString &nativePath)
{
    QFile file;
    if (!platform::openFileForReading(nativePath, file).ok())
        return std::nullopt;
    // peek() leaves the position at the start, so countByteLines still sees the whole file.
    switch (detectTextEncoding(file.peek(ChunkBytes))) {
    case TextEncoding::Binary:
        return 0;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return countDecodedLines(nativePath);
    default:
        return countByteLines(file);
    }
}

// Opens the file, settles the range and skips the lines before it. Empty when the file is
// missing or cannot be read; the message is then shown and the result filled in.
class ConversionFrame {
public:
    ConversionFrame(const TextSource &source, platform::MessageBoxes &messages)
        : source_(source)
        , messages_(messages)
    {
        // A path is used as given only when it names a folder and the file is there. In other
        // cases just its file name is kept and looked for in the question folder.
        const bool useAsGiven = hasFolder(source.path) && fileExists(source.path);
        result.pathUsed
            = useAsGiven ? source.path : inQuestionFolder(source.questionFolder, source.path);
        result.courseRecordName = platform::windowsFileName(result.pathUsed);
    }

    // True when the reader stands at the first line of the range.
    bool start()
    {
        const QString nativePath = platform::toNativePath(result.pathUsed);
        if (!fileExists(result.pathUsed))
            return fail(Failure::FileMissing);
        if (source_.wholeFileQuestion) {
            const std::optional<int> lines = countFileLines(nativePath);
            if (!lines)
                return fail(Failure::FileMissing);
            result.questionStartLine = 1;
            result.questionEndLine = 1 + *lines;
        } else {
            result.questionStartLine = std::max(1, source_.questionStartLine);
            result.questionEndLine = source_.questionEndLine;
        }
        // An end at or before the start gives a limit of 0, so that nothing is read.
        lineLimit = std::clamp(
            result.questionEndLine - result.questionStartLine, 0, int(QuestionStore::LastLine));
        if (!reader.open(nativePath))
            return fail(Failure::FileMissing);
        // When the file has fewer lines than are to be skipped, the reader simply runs out.
        // start() still succeeds, and there is no text left to convert.
        int toSkip = result.questionStartLine - 1;
        QChar c;
        while (toSkip > 0 && reader.next(c)) {
            if (c == LineEnd)
                --toSkip;
        }
        if (reader.failed())
            return fail(Failure::FileMissing);
        return true;
    }

    // After reading: a read error or an empty first line fails the course.
    ConversionResult finish(const QuestionStore &store, Failure noText)
    {
        // A course that has already failed keeps its result, so the user does not get a second
        // message. A read error is tested before the empty line, as it may be the reason for it.
        if (result.startAborted)
            return result;
        if (reader.failed())
            fail(Failure::FileMissing);
        else if (store.line(1).isEmpty())
            fail(noText);
        return result;
    }

    // Returns false in every case, so that start() can show the message, fill in the result and
    // leave in one statement.
    bool fail(Failure failure)
    {
        showFailure(messages_, failure, result.pathUsed);
        result.startAborted = true;
        result.emptyFileMenuSlot = !source_.wholeFileQuestion;
        return false;
    }

    TextReader reader;
    int lineLimit = 0;
    ConversionResult result;

private:
    // The source and the message boxes are held by reference and have to outlive the frame.
    const TextSource &source_;
    platform::MessageBoxes &messages_;
};

// A set of characters with constant-time lookup (the converters ask once per character).
class CharSet {
public:
    explicit CharSet(const QString &chars)
    {
        for (const QChar c : chars)
            bits_.set(c.unicode());
    }
    bool contains(QChar c) const { return bits_.test(c.unicode()); }

private:
    // One bit for each value a QChar can have, so the index in test() cannot be out of range. The
    // sets are static in their functions and filled on first use.
    std::bitset<0x10000> bits_;
};

// --- Kana and alphabet lines --------------------------------------------------------------

const CharSet &kanaInputChars()
{
    static const CharSet chars(QStringLiteral(
        "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぬふあうえおやゆよわほへーたていすかんな"
        "にらせちとしはきくまのりれけむつさそひこみもねるめろ ・ぁぅぇぉゃゅょをぃ「」っ、。"));
    return chars;
}

// The voiced and semi-voiced kana as their plain kana and spacing mark.
QString kanaInputForm(QChar c)
{
    // The strings pair up by index, so a change to one needs the same change in its partner. が at
    // index 0 becomes か and U+309B; ぱ becomes は and U+309C. One character can thus add two to a
    // line's length.
    static const QString voiced = QStringLiteral("がぎぐげござじずぜぞだぢづでどばびぶべぼ");
    static const QString voicedBase = QStringLiteral("かきくけこさしすせそたちつてとはひふへほ");
    static const QString semiVoiced = QStringLiteral("ぱぴぷぺぽ");
    static const QString semiVoicedBase = QStringLiteral("はひふへほ");
    if (const qsizetype at = voiced.indexOf(c); at >= 0)
        return QString(voicedBase.at(at)) + QChar(0x309B);
    if (const qsizetype at = semiVoiced.indexOf(c); at >= 0)
        return QString(semiVoicedBase.at(at)) + QChar(0x309C);
    return QString(c);
}

struct PlainLineRules {
    int cutAfter; // a collected text longer than this becomes a line: 25 kana, 45 letters
    bool (*keeps)(QChar);
    QString (*form)(QChar);
};

void readPlainLines(ConversionFrame &frame, QuestionStore &store, const PlainLineRules &rules)
{
    int stored = 0;
    QString collected;
    // The collected text is cleared even when only blanks were in it, and stored grows only for
    // real text, so the stored lines are numbered without gaps.
    auto storeCollected = [&] {
        const QString line = platform::trimBlanks(collected);
        collected.clear();
        if (!line.isEmpty())
            store.setLine(++stored, line);
    };
    QChar c;
    // The limit counts stored lines. An empty line of the file uses none of it, and a long line
    // that is cut uses several.
    while (stored < frame.lineLimit && frame.reader.next(c)) {
        if (c == LineEnd) {
            storeCollected(); // empty lines are skipped
            continue;
        }
        if (!rules.keeps(c))
            continue;
        collected += rules.form(c);
        // The test comes after adding, so a kana line is cut at 26 characters, or at 27 when the
        // 26th place is reached by a voiced kana with its mark. The rest of the file's line goes
        // on as a new one.
        if (collected.size() > rules.cutAfter)
            storeCollected();
    }
    // A last line without a line end counts only when it is the only text.
    if (stored == 0 && frame.lineLimit > 0 && !frame.reader.failed())
        storeCollected();
    store.setLine(stored + 1, QString());
    frame.result.linesStored = stored;
}

bool keepsKana(QChar c)
{
    return kanaInputChars().contains(c);
}
bool keepsAscii(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}
QString asItIs(QChar c)
{
    return QString(c);
}

// --- Romaji grid ----------------------------------------------------------------------------

const CharSet &romajiChars()
{
    static const CharSet chars(QStringLiteral(
        "ぁぅぇぉゃゅょぃっがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぬふあうえおやゆよわほ"
        "へたていすかんなにらせちとしはきくまのりれけむつさそひこみもねるめろをヴ、。「」ー"));
    return chars;
}

bool isCombiningSmallKana(QChar c)
{
    static const CharSet chars(QStringLiteral("ぁぅぇぉゃゅょぃ"));
    return chars.contains(c);
}

// A consonant cannot be doubled before these: the doubling っ before them is typed alone.
bool endsDoubling(QChar c)
{
    static const CharSet chars(QStringLiteral("あいうえおぁぃぅぇぉっん、。「」ー"));
    return chars.contains(c);
}

KanaNo romajiKanaNo(const RomajiTable &table, QChar c)
{
    switch (c.unicode()) {
    case 0x3001: // 、
        return kana_no::Comma;
    case 0x30F4: // ヴ
        return kana_no::Vu;
    case 0x3002: // 。
        return kana_no::Period;
    case 0x300C: // 「
        return kana_no::OpenBracket;
    case 0x300D: // 」
        return kana_no::CloseBracket;
    case 0x30FC: // ー
        return kana_no::LongVowel;
    default:
        return table.kanaToKanaNo(QString(c));
    }
}

bool isConsonantLetter(QChar c)
{
    return c.unicode() >= 'a' && c.unicode() <= 'z' && !QStringLiteral("aeiou").contains(c);
}

// Each spelling gets one mark, at its last letter. Adding "shi" to "ka" makes 5 letters: marks 3
// and 4 are cleared and mark 5 is set. The text grows from what the store already holds, so the
// line has to be empty before its first spelling.
void appendSpelling(QuestionStore &store, int line, const QString &spelling)
{
    const QString text = store.line(line) + spelling;
    store.setLine(line, text);
    const int end = int(text.size());
    for (int letter = end - int(spelling.size()) + 1; letter < end; ++letter)
        store.setKanaEndMark(line, letter, 0);
    store.setKanaEndMark(line, end, 150);
}

void buildLine(const RomajiTable &table, bool tsuDouble, QuestionStore &store, int line)
{
    store.setKanaEndMark(line, 0, 150);
    // The kana count includes the place of the line-end mark: a line of 3 kana has a count of 4,
    // and the loop runs from 1 to 3.
    const int last = std::min<int>(store.kanaCount(line) - 1, QuestionStore::LastKanaPosition);
    for (int j = 1; j <= last; ++j) {
        const KanaNo k = store.kanaNo(line, j);
        if (k != kana_no::DoublingTsu) {
            appendSpelling(store, line, table.shownSpelling(k).trimmed());
            continue;
        }
        const QString next
            = j < last ? table.shownSpelling(store.kanaNo(line, j + 1)).trimmed() : QString();
        // っ before "ka" adds "k", and the next round adds "ka", giving "kka". The "k" has its own
        // kana-end mark.
        if (tsuDouble && !next.isEmpty() && isConsonantLetter(next.at(0))) {
            appendSpelling(store, line, next.left(1));
        } else {
            // Without doubling the stored number is changed as well, so that the grid agrees with
            // the letters written.
            store.setKanaNo(line, j, kana_no::OwnTsu);
            appendSpelling(store, line, table.shownSpelling(kana_no::OwnTsu).trimmed());
        }
    }
    store.setLineLength(line, std::int16_t(store.line(line).size()));
}

} // namespace

// --- Romaji grid writer ----------------------------------------------------------------------

RomajiGridWriter::RomajiGridWriter(
    const RomajiTable &table, bool tsuDoubleConsonant, QuestionStore &store)
    : table_(table)
    , tsuDouble_(tsuDoubleConsonant)
    , store_(store)
{
    // A count of 0 marks the line as empty, which makes buildRomajiLines pass over it if no kana
    // arrives.
    store_.setKanaCount(1, 0);
}

void RomajiGridWriter::take(QChar c)
{
    if (c == LineEnd) {
        endLine();
        return;
    }
    const QChar previous = previous_;
    previous_ = c; // skipped characters count as the previous one too
    if (!romajiChars().contains(c))
        return;
    // The っ was stored as doubling before its successor was known. It has to be corrected before
    // put() moves pos_ on and another kana becomes the one before.
    if (endsDoubling(c) && kanaBefore() == kana_no::DoublingTsu)
        store_.setKanaNo(line_, pos_ - 1, kana_no::OwnTsu);
    if (isCombiningSmallKana(c)) {
        // After a full line was closed the previous kana is no longer on this line
        // (pos_ is 1): the small kana then stands alone.
        const QString pair = QString(previous) + c;
        // A pair takes one place: after き, a ゃ replaces the number of き with that of きゃ, and pos_
        // stays. With a skipped character between them, previous is that character, no pair is
        // found and ゃ gets its own place.
        if (!previous.isNull() && pos_ > 1 && table_.isKanaPair(pair))
            store_.setKanaNo(line_, pos_ - 1, table_.kanaToKanaNo(pair));
        else
            put(table_.kanaToKanaNo(QString(c)));
    } else if (c == QChar(0x3063)) { // っ
        // After endLine() has closed a line there is no previous character, so a っ at the start of
        // the next line takes its own spelling.
        put(tsuDouble_ && !previous.isNull() ? kana_no::DoublingTsu : kana_no::OwnTsu);
    } else {
        put(romajiKanaNo(table_, c));
    }
}

KanaNo RomajiGridWriter::kanaBefore() const
{
    return pos_ > 1 ? store_.kanaNo(line_, pos_ - 1) : 0;
}

void RomajiGridWriter::put(KanaNo kanaNo)
{
    store_.setKanaNo(line_, pos_, kanaNo);
    if (pos_ < MaxKana) {
        ++pos_;
        // The count equals the next free place, one more than the kana stored. A last line that
        // never gets its line end therefore still has the count buildLine expects.
        store_.setKanaCount(line_, std::int16_t(pos_));
        return;
    }
    // The line is full; it never ends with a doubling.
    if (kanaNo == kana_no::DoublingTsu)
        store_.setKanaNo(line_, pos_, kana_no::OwnTsu);
    // The mark goes one place beyond MaxKana, so a full line has a count of MaxKana + 1.
    store_.setKanaNo(line_, pos_ + 1, kana_no::LineEnd);
    store_.setKanaCount(line_, std::int16_t(pos_ + 1));
    startNextLine();
}

void RomajiGridWriter::endLine()
{
    if (pos_ == 1) {
        // The line number stays the same, so empty lines of the file leave no gaps in the grid.
        previous_ = LineEnd; // an empty line: nothing to close
        return;
    }
    // With the line ending here, no consonant is left for this っ to double.
    if (kanaBefore() == kana_no::DoublingTsu)
        store_.setKanaNo(line_, pos_ - 1, kana_no::OwnTsu);
    store_.setKanaNo(line_, pos_, kana_no::LineEnd);
    store_.setKanaCount(line_, std::int16_t(pos_));
    startNextLine();
    previous_ = QChar(); // none
}

void RomajiGridWriter::startNextLine()
{
    ++line_;
    pos_ = 1;
    // line_ may step past the last line of the store, but no count is written there;
    // buildRomajiLines limits the number it is given.
    if (line_ <= QuestionStore::LastLine)
        store_.setKanaCount(line_, 0);
}

// --- Public -------------------------------------------------------------------------------

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return platform::isRegularFile(platform::toNativePath(path));
}

QString inQuestionFolder(const QString &questionFolder, const QString &path)
{
    return questionFolder + QLatin1Char('\\') + platform::windowsFileName(path);
}

TextEncoding detectTextEncoding(const QByteArray &head)
{
    // Byte order marks decide first, then NUL bytes, then UTF-8 validity. Code page 932 comes
    // last, as the choice for bytes that are not UTF-8. An empty head or plain ASCII counts as
    // UTF-8.
    if (head.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (head.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    if (head.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    qsizetype nulEven = 0;
    qsizetype nulOdd = 0;
    // ASCII in UTF-16LE has its NUL bytes at odd offsets, as "A" is 41 00; in UTF-16BE they are at
    // even offsets.
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head.at(i) == '\0')
            ++(i % 2 == 0 ? nulEven : nulOdd);
    }
    if (nulEven + nulOdd > 0) {
        // Text in UTF-16 has its NUL bytes (the high bytes of ASCII) on one side only.
        if (nulEven == 0 && nulOdd * 4 >= head.size() / 2)
            return TextEncoding::Utf16LE;
        if (nulOdd == 0 && nulEven * 4 >= head.size() / 2)
            return TextEncoding::Utf16BE;
        return TextEncoding::Binary;
    }
    return isValidUtf8(head) ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

ConversionResult readSourceLines(
    const TextSource &source, platform::MessageBoxes &messages, QStringList &lines)
{
    lines.clear();
    ConversionFrame frame(source, messages);
    if (!frame.start())
        return frame.result;
    QString collected;
    bool inLine = false;
    QChar c;
    // Empty lines are kept and count towards the limit here, unlike in readPlainLines, so the list
    // follows the file line by line.
    while (lines.size() < frame.lineLimit && frame.reader.next(c)) {
        if (c == LineEnd) {
            lines << collected;
            collected.clear();
            inLine = false;
        } else {
            collected += c;
            inLine = true;
        }
    }
    if (inLine && lines.size() < frame.lineLimit)
        lines << collected; // a last line without a line end
    // Lines read before the error stay in the list, so the caller has to look at startAborted and
    // not at the list. A file without text is no failure here.
    if (frame.reader.failed())
        frame.fail(Failure::FileMissing);
    frame.result.linesStored = int(lines.size());
    return frame.result;
}

void showNoTextMessage(platform::MessageBoxes &messages, bool romaji, const QString &pathUsed)
{
    showFailure(messages, romaji ? Failure::NoRomajiText : Failure::NoKanaText, pathUsed);
}

bool isKanaInputChar(QChar c)
{
    return kanaInputChars().contains(c);
}

QString kanaInputSpelling(QChar c)
{
    return kanaInputForm(c);
}

bool isRomajiTextChar(QChar c)
{
    return romajiChars().contains(c);
}

bool combinesWithKanaBefore(QChar c)
{
    return isCombiningSmallKana(c);
}

ConversionResult kanaFileToQuestion(
    const TextSource &source, QuestionStore &store, platform::MessageBoxes &messages)
{
    ConversionFrame frame(source, messages);
    if (!frame.start())
        return frame.result;
    readPlainLines(frame, store, PlainLineRules { 25, keepsKana, kanaInputForm });
    return frame.finish(store, Failure::NoKanaText);
}

ConversionResult alphabetFileToQuestion(
    const TextSource &source, QuestionStore &store, platform::MessageBoxes &messages)
{
    ConversionFrame frame(source, messages);
    if (!frame.start())
        return frame.result;
    readPlainLines(frame, store, PlainLineRules { 45, keepsAscii, asItIs });
    return frame.finish(store, Failure::NoAlphabetText);
}

ConversionResult romajiFileToQuestion(const TextSource &source, const RomajiTable &table,
    bool tsuDoubleConsonant, QuestionStore &store, platform::MessageBoxes &messages)
{
    ConversionFrame frame(source, messages);
    if (!frame.start())
        return frame.result;
    RomajiGridWriter grid(table, tsuDoubleConsonant, store);
    QChar c;
    while (grid.finishedLines() < frame.lineLimit && frame.reader.next(c)) {
        grid.take(c);
    }
    // The letters are written only once the grid is settled, because a later character can still
    // change the number before it, as when き becomes きゃ.
    buildRomajiLines(table, tsuDoubleConsonant, store, grid.currentLine());
    frame.result.linesStored = std::min(grid.currentLine(), int(QuestionStore::LastLine));
    // The grid's current line may have no kana yet, for instance after a final line end, so empty
    // lines at the end are taken off the number reported.
    while (frame.result.linesStored > 0 && store.line(frame.result.linesStored).isEmpty())
        --frame.result.linesStored;
    return frame.finish(store, Failure::NoRomajiText);
}

void buildRomajiLines(
    const RomajiTable &table, bool tsuDoubleConsonant, QuestionStore &store, int lineCount)
{
    const int lines = std::clamp(lineCount, 0, int(QuestionStore::LastLine));
    // buildLine adds to the text a line already has, so old texts have to go first or the new
    // letters would follow them.
    store.clearLineTexts();
    for (int i = 1; i <= lines; ++i) {
        store.setKanaEndMark(i, 0, 150);
        // An empty line keeps its start mark and gets length 0. It is passed over because
        // buildLine expects a count that includes the line-end place.
        if (store.kanaCount(i) <= 0) {
            store.setLineLength(i, 0);
            continue;
        }
        buildLine(table, tsuDoubleConsonant, store, i);
    }
    store.setLine(lines + 1, QString());
}

} // namespace keyrova::romaji
