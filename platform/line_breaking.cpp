/*
 * Wraps Japanese text to a width measured by the caller's function, so the same rules work for any
 * font or unit. Each paragraph is cut into pieces that should stay whole, pieces wider than a line
 * are cut further, and the lines are filled from the result. A paragraph whose last line comes out
 * too short is laid again from the same pieces at smaller widths. The functions share only
 * constant character tables, so every call stands alone.
 */
#include "platform/line_breaking.h"

#include <QFontMetricsF>
#include <algorithm>
#include <vector>

namespace keyrova::platform {

namespace {

enum class Script { Hiragana, Katakana, Kanji, Latin, Space, Other };

bool isSmallKana(char16_t c)
{
    static const QString small = QStringLiteral("ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ");
    return small.contains(QChar(c));
}

// Characters a line may not start with.
bool mayNotStartALine(char16_t c)
{
    static const QString closing = QStringLiteral(
        "。、，．・：；！？!?,.:;)]}）］｝〉》」』】〕〗〙〛”’ー〜～ゝゞヽヾ々〻゛゜ﾞﾟ｡､｣");
    return closing.contains(QChar(c)) || isSmallKana(c);
}

// Characters a line may not end with.
bool mayNotEndALine(char16_t c)
{
    static const QString opening = QStringLiteral("([{（［｛〈《「『【〔〖〘〚“‘｢");
    return opening.contains(QChar(c));
}

bool endsASentencePart(char16_t c)
{
    static const QString marks = QStringLiteral("。、，．！？!?,.｡､");
    return marks.contains(QChar(c));
}

Script scriptOf(char16_t c)
{
    // "ー" counts as katakana and "々" as kanji, so that each carries on the run it stands in
    // instead of ending it.
    if (c == u' ' || c == u'\u3000' || c == u'\t')
        return Script::Space;
    if (c >= 0x3041 && c <= 0x309F)
        return Script::Hiragana;
    if ((c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005)
        return Script::Kanji;
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
        || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A)
        || (c >= 0xFF41 && c <= 0xFF5A) || c == u'_' || c == u'-' || c == u'\\' || c == u'/'
        || c == u'%' || c == u'@' || c == u'#' || c == u'&')
        return Script::Latin;
    return Script::Other;
}

// Pieces run together inside a word of these scripts.
bool joinsWord(Script s)
{
    return s == Script::Katakana || s == Script::Kanji || s == Script::Latin;
}

struct Piece {
    QString text;
    bool suggestedBreakBefore = false; // the text suggests a line may start here
};

std::vector<Piece> cutIntoPieces(const QString &paragraph)
{
    // Each character either joins the last piece or opens a new one. "カードを使う" gives カード, を, 使 and
    // う, with a suggested break only before 使, where hiragana give way to kanji.
    std::vector<Piece> pieces;
    Script previous = Script::Other;
    char16_t previousChar = 0;
    bool glueNext = false; // an opening bracket waits for what follows
    for (const QChar qc : paragraph) {
        const char16_t c = qc.unicode();
        const Script script = scriptOf(c);
        const bool sameWord = !pieces.empty() && joinsWord(script) && script == previous;
        // A long vowel mark or a small kana continues a katakana word.
        const bool continuesKatakana = previous == Script::Katakana
            && (c == 0x30FC || isSmallKana(c) || c == 0xFF9E || c == 0xFF9F);
        // The first character has no piece to join, so a paragraph that opens with a closing mark
        // still gets a piece of its own.
        if (!pieces.empty() && (glueNext || mayNotStartALine(c) || sameWord || continuesKatakana)) {
            pieces.back().text.append(qc);
        } else {
            Piece piece { QString(qc), false };
            piece.suggestedBreakBefore = previous == Script::Space
                || endsASentencePart(previousChar) || mayNotEndALine(c)
                || (previous == Script::Hiragana && script != Script::Hiragana
                    && script != Script::Other);
            pieces.push_back(piece);
        }
        // Set anew for each character, so a run of opening brackets such as "「『" passes the glue
        // along to the first character after it.
        glueNext = mayNotEndALine(c);
        // A closing mark of no script leaves the script before it in force, so the digits after
        // the point in "3.14" still join the same number.
        if (!(continuesKatakana || (mayNotStartALine(c) && script == Script::Other)))
            previous = script;
        previousChar = c;
    }
    return pieces;
}

// A piece wider than a line, cut by characters that may start a line.
std::vector<Piece> cutWidePiece(const Piece &piece, const TextWidth &width, double maxWidth)
{
    std::vector<Piece> parts;
    QString current;
    for (const QChar c : piece.text) {
        if (!current.isEmpty() && width(current + c) > maxWidth) {
            // Cut before the last character that may start a line.
            qsizetype cut = current.size();
            // If the next character may not start a line, the cut moves back to take a character
            // that may along with it. With "アイッ" gathered and "ー" next, the cut goes from 3 to 1:
            // "ア" is split off and "イッー" goes on.
            if (mayNotStartALine(c.unicode())) {
                while (cut > 1 && mayNotStartALine(current.at(cut - 1).unicode()))
                    --cut;
                --cut;
            }
            // A cut of 0 means that one base character and its marks fill the whole part. They
            // stay together even though they are wider than the line.
            if (cut > 0) {
                // Only the first part inherits the suggested break; the cuts inside the piece are
                // forced ones.
                parts.push_back({ current.left(cut), parts.empty() && piece.suggestedBreakBefore });
                current = current.mid(cut);
            }
        }
        current.append(c);
    }
    if (!current.isEmpty())
        parts.push_back({ current, parts.empty() && piece.suggestedBreakBefore });
    return parts;
}

QString trimmedEnd(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && scriptOf(line.at(end - 1).unicode()) == Script::Space)
        --end;
    return line.left(end);
}

QString trimmedStart(const QString &line)
{
    qsizetype start = 0;
    while (start < line.size() && scriptOf(line.at(start).unicode()) == Script::Space)
        ++start;
    return line.mid(start);
}

QStringList fill(const std::vector<Piece> &pieces, const TextWidth &width, double maxWidth)
{
    QStringList lines;
    std::size_t start = 0;
    while (start < pieces.size()) {
        QString line;
        std::size_t end = start; // pieces [start, end) make the line
        while (end < pieces.size()) {
            const QString longer = line + pieces[end].text;
            // Trailing spaces do not count towards the width, as they are trimmed later. The first
            // piece is taken whatever its width, so every round uses up at least one piece and the
            // loop ends.
            if (end > start && width(trimmedEnd(longer)) > maxWidth)
                break;
            line = longer;
            ++end;
        }
        if (end < pieces.size()) {
            // The line must end before piece `end`: take a break the text suggests, the end
            // of a sentence or a clause in the last half of the line, any other in its last
            // third.
            const double full = width(trimmedEnd(line));
            QString prefix;
            std::size_t chosen = end;
            bool chosenEndsClause = false;
            for (std::size_t i = start; i < end; ++i) {
                const double before = width(trimmedEnd(prefix));
                const bool endsClause = i > start && pieces[i].suggestedBreakBefore
                    && (endsASentencePart(prefix.back().unicode())
                        || scriptOf(prefix.back().unicode()) == Script::Space);
                if (endsClause && before >= full / 2) {
                    chosen = i;
                    chosenEndsClause = true;
                } else if (!chosenEndsClause && i > start && pieces[i].suggestedBreakBefore
                    && before >= full * 2 / 3) {
                    chosen = i;
                }
                prefix += pieces[i].text;
            }
            const QString ending = trimmedEnd(line);
            const bool naturalEndsClause = !ending.isEmpty()
                && (endsASentencePart(ending.back().unicode()) || ending.size() < line.size());
            // The full line is kept when its own end is as good: a clause end gives way to
            // nothing, and an ordinary suggested break only to a clause end.
            const bool better
                = chosenEndsClause ? !naturalEndsClause : !pieces[end].suggestedBreakBefore;
            if (chosen != end && better) {
                end = chosen;
                line.clear();
                for (std::size_t i = start; i < end; ++i)
                    line += pieces[i].text;
            }
        }
        // Spaces at a break vanish from both lines. The first line loses its indent too, unlike a
        // paragraph that fits and is returned unchanged.
        lines << trimmedStart(trimmedEnd(line));
        start = end;
    }
    return lines;
}

// Characters of a line that are not punctuation or spaces.
int letterCount(const QString &line)
{
    // Small kana and "ー" are not counted either, since they may not start a line: "した。" counts as
    // 2.
    int count = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (!mayNotStartALine(u) && !mayNotEndALine(u) && scriptOf(u) != Script::Space)
            ++count;
    }
    return count;
}

} // namespace

namespace {

QStringList lay(const std::vector<Piece> &cut, const TextWidth &width, double maxWidth)
{
    // Wide pieces are cut here, not once beforehand, because where they are cut depends on
    // maxWidth, which shrinks from one attempt to the next.
    std::vector<Piece> pieces;
    for (const Piece &piece : cut) {
        if (width(piece.text) <= maxWidth) {
            pieces.push_back(piece);
        } else {
            for (const Piece &part : cutWidePiece(piece, width, maxWidth))
                pieces.push_back(part);
        }
    }
    return fill(pieces, width, maxWidth);
}

} // namespace

QStringList breakJapaneseParagraph(
    const QString &paragraph, const TextWidth &width, double maxWidth)
{
    // An empty paragraph gives one empty line, so blank lines of a text survive.
    if (paragraph.isEmpty() || width(paragraph) <= maxWidth)
        return { paragraph };
    const std::vector<Piece> pieces = cutIntoPieces(paragraph);
    QStringList lines = lay(pieces, width, maxWidth);
    // A last line of one or two characters: narrower lines, as many of them, until it holds
    // more.
    const qsizetype count = lines.size();
    // Half a full-width character, but at least 1, so that the loop below advances even if the
    // measured width is 0.
    const double step = std::max(1.0, width(QStringLiteral("あ")) / 2);
    // With maxWidth 200 and a step of 10, the widths 190 down to 110 are tried. The search stops
    // once the last line holds three letters, or when the number of lines changes, in which case
    // the previous layout is kept.
    for (double narrower = maxWidth - step;
         count > 1 && letterCount(lines.last()) <= 2 && narrower > maxWidth / 2; narrower -= step) {
        const QStringList tried = lay(pieces, width, narrower);
        if (tried.size() != count)
            break;
        lines = tried;
    }
    return lines;
}

QString withJapaneseLineBreaks(const QString &text, const TextWidth &width, double maxWidth)
{
    QStringList out;
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        out << breakJapaneseParagraph(paragraph, width, maxWidth);
    return out.join(QLatin1Char('\n'));
}

QString withJapaneseLineBreaks(const QString &text, const QFontMetricsF &metrics, double maxWidth)
{
    // The lambda refers to metrics without copying it, which is enough because the width function
    // is used only during this call.
    return withJapaneseLineBreaks(
        text, [&metrics](const QString &s) { return metrics.horizontalAdvance(s); }, maxWidth);
}

} // namespace keyrova::platform
