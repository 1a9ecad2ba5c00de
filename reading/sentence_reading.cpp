/*
 * Cuts one line of text into words and gives each a hiragana reading where one can be had.
 * readSentence widens half-width katakana, lets parseAozora split off ruby and drop notes, and
 * sends the plain stretches through appendPlain to the analyser. wordOf then picks the source of
 * the reading for the words found there. Corrections come last, so they override every other
 * source, ruby included. Words keep the order of the text, and no function here carries state from
 * one call to the next.
 */
#include "reading/sentence_reading.h"

#include <algorithm>

namespace keyrova::reading {
namespace {

const QChar RubyBaseMark(0xFF5C); // ｜
const QChar RubyOpen(0x300A); // 《
const QChar RubyClose(0x300B); // 》
const QString NoteOpen = QStringLiteral("［＃");
const QChar NoteClose(0xFF3D); // ］

bool isKanji(QChar c)
{
    // Besides the ideograph blocks this takes 々, 〆, 〇, 〻 and ヶ, so 一ヶ月 counts as one unbroken ruby
    // base. Kanji beyond 16 bits arrive as two surrogates and each half counts; other characters
    // stored that way count too.
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF)
        || (u >= 0xF900 && u <= 0xFAFF) || u == 0x3005 || u == 0x3006 || u == 0x3007 || u == 0x303B
        || u == 0x30F6 || c.isSurrogate();
}

bool containsKanji(const QString &text)
{
    for (const QChar c : text) {
        if (isKanji(c))
            return true;
    }
    return false;
}

bool isDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 0xFF10 && u <= 0xFF19);
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0xFF10 ? int(u - 0xFF10) : int(u - '0');
}

bool isLatin(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xFF21 && u <= 0xFF3A)
        || (u >= 0xFF41 && u <= 0xFF5A);
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.unicode() == 0x3000;
}

bool isKana(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF)
        || (u >= 0xFF66 && u <= 0xFF9F);
}

// A stretch of a line: plain text, or a base with the reading the text gives it.
struct Piece {
    QString text;
    QString ruby;
    bool hasRuby = false;
};

// Aozora Bunko markup: ruby and notes.
QList<Piece> parseAozora(const QString &line)
{
    QList<Piece> pieces;
    QString buffer;
    // Index in buffer where a ｜ set the base, -1 when there is none. It stays valid because buffer
    // is cut only where a ruby also resets it.
    qsizetype baseStart = -1;
    auto flushPlain = [&](qsizetype upTo) {
        if (upTo > 0)
            pieces.append({ buffer.left(upTo), {}, false });
        buffer.remove(0, upTo);
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == NoteOpen.at(0) && line.mid(i, 2) == NoteOpen) {
            // A note that is never closed stays in the text; a closed one is jumped over whole,
            // the loop's ++i passing its ］.
            const qsizetype close = line.indexOf(NoteClose, i + 2);
            if (close > 0) {
                i = close; // the note is dropped
                continue;
            }
        }
        if (c == RubyBaseMark) {
            baseStart = buffer.size();
            continue;
        }
        if (c == RubyOpen) {
            const qsizetype close = line.indexOf(RubyClose, i + 1);
            if (close > 0) {
                const QString ruby = line.mid(i + 1, close - i - 1);
                qsizetype start = baseStart;
                // Without ｜ the base is the run of kanji just before 《. In この漢字《かんじ》 the buffer
                // holds four characters and start moves from 4 to 2, giving plain この and base 漢字.
                if (start < 0) {
                    start = buffer.size();
                    while (start > 0 && isKanji(buffer.at(start - 1)))
                        --start;
                }
                // With no base, as after kana, the ruby is dropped and the buffer goes on.
                if (start < buffer.size()) {
                    flushPlain(start);
                    pieces.append({ buffer, ruby, true });
                    buffer.clear();
                }
                baseStart = -1;
                i = close;
                continue;
            }
        }
        buffer += c;
    }
    flushPlain(buffer.size());
    return pieces;
}

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

bool containsLatin(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isLatin);
}

// A word as written with the reading it gets.
Word wordOf(const QString &surface, const QString &analysed)
{
    // The order of the tests decides: digits are read by numberReading, a word with any Latin
    // letter stays unread even if it has kana, and a word without kanji reads as written, whatever
    // the analyser said. 3時 has a kanji and is not all digits, so it takes the analyser's reading.
    if (allDigits(surface))
        return { surface, numberReading(surface), Word::Source::Number };
    if (containsLatin(surface))
        return { surface, {}, Word::Source::Unread };
    if (!containsKanji(surface))
        return { surface, toHiraganaReading(surface), Word::Source::Text };
    if (!analysed.isEmpty())
        return { surface, toHiraganaReading(analysed), Word::Source::Analyser };
    return { surface, {}, Word::Source::Unread };
}

// Without an analyser: runs of kana, digits and Latin letters are read as written, anything
// else is shown only.
void appendUnanalysed(SentenceLine &words, const QString &text)
{
    // 今日は12時 gives the runs 今日, は, 12 and 時; the two with kanji stay unread.
    auto kind = [](QChar c) { return isKana(c) ? 0 : isDigit(c) ? 1 : isLatin(c) ? 2 : 3; };
    qsizetype i = 0;
    while (i < text.size()) {
        const int runKind = kind(text.at(i));
        qsizetype end = i + 1;
        while (end < text.size() && kind(text.at(end)) == runKind)
            ++end;
        words.append(wordOf(text.mid(i, end - i), {}));
        i = end;
    }
}

// The analyser reads the run as a whole (a counter after a number keeps its context); the
// digits it cuts apart are joined again into one number.
void appendAnalysed(SentenceLine &words, const QString &text, Analyser *analyser)
{
    if (!analyser)
        return appendUnanalysed(words, text);
    // Collects neighbouring digits: 1, 2, 0, 円 becomes 120, read ひゃくにじゅう, then 円. It must be
    // flushed before the next word and after the last, or the number would land out of place or be
    // lost.
    QString digits;
    auto flushDigits = [&] {
        if (!digits.isEmpty())
            words.append(wordOf(digits, {}));
        digits.clear();
    };
    for (const Morpheme &morpheme : analyser->analyse(text)) {
        if (morpheme.surface.isEmpty())
            continue;
        if (allDigits(morpheme.surface)) {
            digits += morpheme.surface;
            continue;
        }
        flushDigits();
        words.append(wordOf(morpheme.surface, morpheme.reading));
    }
    flushDigits();
}

// Blanks are words of their own (the analyser drops them); the text between them is read
// as sentences.
void appendPlain(SentenceLine &words, const QString &text, Analyser *analyser)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const bool blank = isBlank(text.at(i));
        qsizetype end = i + 1;
        while (end < text.size() && isBlank(text.at(end)) == blank)
            ++end;
        const QString run = text.mid(i, end - i);
        if (blank)
            words.append({ run, {}, Word::Source::Unread });
        else
            appendAnalysed(words, run, analyser);
        i = end;
    }
}

const QString DigitNames[10] = { QStringLiteral("ぜろ"), QStringLiteral("いち"),
    QStringLiteral("に"), QStringLiteral("さん"), QStringLiteral("よん"), QStringLiteral("ご"),
    QStringLiteral("ろく"), QStringLiteral("なな"), QStringLiteral("はち"),
    QStringLiteral("きゅう") };

// 1..9999.
QString groupReading(int value)
{
    static const QString Thousands[10] = { {}, QStringLiteral("せん"), QStringLiteral("にせん"),
        QStringLiteral("さんぜん"), QStringLiteral("よんせん"), QStringLiteral("ごせん"),
        QStringLiteral("ろくせん"), QStringLiteral("ななせん"), QStringLiteral("はっせん"),
        QStringLiteral("きゅうせん") };
    static const QString Hundreds[10] = { {}, QStringLiteral("ひゃく"), QStringLiteral("にひゃく"),
        QStringLiteral("さんびゃく"), QStringLiteral("よんひゃく"), QStringLiteral("ごひゃく"),
        QStringLiteral("ろっぴゃく"), QStringLiteral("ななひゃく"), QStringLiteral("はっぴゃく"),
        QStringLiteral("きゅうひゃく") };
    // 3805 gives さんぜん, はっぴゃく, no tens and ご. The tables hold the changed sounds, and their empty
    // entry 0 lets missing places fall away; value must be below 10000 to stay inside them.
    QString out = Thousands[value / 1000] + Hundreds[value / 100 % 10];
    const int tens = value / 10 % 10;
    if (tens > 0)
        out += (tens > 1 ? DigitNames[tens] : QString()) + QStringLiteral("じゅう");
    if (value % 10 > 0)
        out += DigitNames[value % 10];
    return out;
}

} // namespace

QString numberReading(const QString &digits)
{
    if (digits.isEmpty())
        return {};
    QString out;
    // A number such as 007 is read digit by digit, ぜろぜろなな. The limit of 16 digits keeps to four
    // groups, as many as Units has entries.
    if ((digits.size() > 1 && digitValue(digits.at(0)) == 0) || digits.size() > 16) {
        for (const QChar c : digits)
            out += DigitNames[digitValue(c)];
        return out;
    }
    static const QString Units[4]
        = { {}, QStringLiteral("まん"), QStringLiteral("おく"), QStringLiteral("ちょう") };
    // Groups of four digits from the right.
    const int groups = int((digits.size() + 3) / 4);
    // 12345 makes two groups: g = 1 covers the 1 (いちまん) and g = 0 covers 2345.
    for (int g = groups - 1; g >= 0; --g) {
        const qsizetype end = digits.size() - 4 * g;
        const qsizetype start = std::max<qsizetype>(0, end - 4);
        int value = 0;
        for (qsizetype i = start; i < end; ++i)
            value = value * 10 + digitValue(digits.at(i));
        // An empty group loses its unit too: 100000000 is いちおく, with no まん.
        if (value == 0)
            continue;
        QString group = groupReading(value);
        // いち and はち are two characters each, so chop(2) removes just the last digit name before
        // the changed sound is put in.
        if (g == 3 && value % 10 == 1) // いっちょう
            group.chop(2), group += QStringLiteral("いっ");
        else if (g == 3 && value % 10 == 8) // はっちょう
            group.chop(2), group += QStringLiteral("はっ");
        out += group + Units[g];
    }
    return out.isEmpty() ? DigitNames[0] : out;
}

namespace {
// Half-width katakana as full-width, with the marks composed onto their kana (ﾋﾟ: ピ).
QString fullWidthKatakana(const QString &text)
{
    QString normal;
    normal.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // Only half-width runs are normalised, as form KC would also change full-width digits and
        // letters. A run is taken whole because a mark composes only with the kana before it.
        if (u >= 0xFF61 && u <= 0xFF9F) {
            qsizetype end = i + 1;
            while (end < text.size() && text.at(end).unicode() >= 0xFF61
                && text.at(end).unicode() <= 0xFF9F)
                ++end;
            normal += text.mid(i, end - i)
                          .normalized(QString::NormalizationForm_KC)
                          .normalized(QString::NormalizationForm_C);
            i = end - 1;
        } else {
            normal += text.at(i);
        }
    }
    return normal;
}
} // namespace

QString toHiraganaReading(const QString &text)
{
    const QString normal = fullWidthKatakana(text);
    QString out;
    out.reserve(normal.size());
    for (const QChar c : normal) {
        const char16_t u = c.unicode();
        // ヰ and ヱ lie inside the range shifted below, so they must be tested before it. カ (0x30AB)
        // less 0x60 is か (0x304B). ヴ and ー lie above the range and stay as they are; typedKana
        // looks for ヴ in that form.
        if (u == 0x30F5) // ヵ
            out += QChar(0x304B);
        else if (u == 0x30F6) // ヶ
            out += QChar(0x3051);
        else if (u == 0x30F0 || u == 0x3090) // ヰ ゐ
            out += QChar(0x3044);
        else if (u == 0x30F1 || u == 0x3091) // ヱ ゑ
            out += QChar(0x3048);
        else if (u >= 0x30A1 && u <= 0x30F3)
            out += QChar(char16_t(u - 0x60));
        else
            out += c;
    }
    return out;
}

SentenceLine readSentence(const QString &line, Analyser *analyser, const Corrections &corrections)
{
    SentenceLine words;
    for (const Piece &piece : parseAozora(fullWidthKatakana(line))) {
        if (piece.hasRuby)
            words.append({ piece.text, toHiraganaReading(piece.ruby), Word::Source::Ruby });
        else
            appendPlain(words, piece.text, analyser);
    }
    if (!corrections.isEmpty()) {
        for (Word &word : words) {
            // The key must equal one word as it was cut; a correction that spans two words finds
            // nothing.
            const auto found = corrections.constFind(word.text);
            if (found != corrections.constEnd()) {
                word.reading = toHiraganaReading(found.value());
                word.source = Word::Source::Correction;
            }
        }
    }
    return words;
}

QString joinedText(const SentenceLine &words)
{
    // Markup is gone by now, so this is the line without its ruby and notes.
    QString out;
    for (const Word &word : words)
        out += word.text;
    return out;
}

QString joinedReading(const SentenceLine &words)
{
    // Unread words add nothing.
    QString out;
    for (const Word &word : words)
        out += word.reading;
    return out;
}

} // namespace keyrova::reading
