#pragma once
// Line breaking for Japanese texts, the one rule every wrapping label and message follows.
//
// A paragraph is cut into pieces that never break inside: a run of katakana (with its long
// vowel mark and small kana), a run of kanji, a Latin word or number, or one hiragana.
// Characters that may not start a line (closing brackets and punctuation, small kana, "ー",
// "々", the voiced marks) stay with the piece before them; opening brackets stay with the piece
// after them. Lines are filled greedily; where a line must end, a break the text itself
// suggests (after punctuation or a space, before an opening bracket, where hiragana give way
// to a word) is taken when it lies in the last third of the line. A paragraph never ends with
// a line of one or two characters and their punctuation: the lines are narrowed until the
// last one holds more, with as many lines as before. A piece wider than a line is cut by
// characters (still keeping the punctuation rule).
#include <QString>
#include <QStringList>
#include <functional>

class QFontMetricsF;

namespace keyrova::platform {

using TextWidth = std::function<double(const QString &)>;

// The lines of one paragraph (no line breaks inside) no wider than maxWidth.
QStringList breakJapaneseParagraph(
    const QString &paragraph, const TextWidth &width, double maxWidth);

// Every paragraph of a text (lines end with LF) broken to maxWidth; the lines join with LF.
QString withJapaneseLineBreaks(const QString &text, const TextWidth &width, double maxWidth);
QString withJapaneseLineBreaks(const QString &text, const QFontMetricsF &metrics, double maxWidth);

} // namespace keyrova::platform
