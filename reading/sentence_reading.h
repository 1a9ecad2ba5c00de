#pragma once
// A line of Japanese text (kanji and kana, as in a news article, a school text or a novel)
// as words with their readings.
//
// Design notes:
// - Readings written in the text win over the analyser: Aozora Bunko ruby ("｜漢字《かんじ》",
//   or "漢字《かんじ》" for the kanji just before the mark) gives the reading of its base;
//   Aozora notes ("［＃…］") are dropped.
// - The learner's corrections (ReadingCorrections) win over both: a word whose text is
//   corrected takes the corrected reading wherever it stands.
// - Runs of digits are read as Japanese numbers (2027: にせんにじゅうなな; a run that begins
//   with 0 or is longer than 16 digits digit by digit). Latin letters, blanks and the signs
//   without a kana form are words without a reading: shown, never typed.
// - Readings are hiragana: katakana becomes the matching hiragana (ー stays the long-vowel
//   mark, ヴ stays ヴ), half-width katakana becomes full-width first.
#include "reading/analyser.h"

#include <QHash>
#include <QList>
#include <QString>

namespace keyrova::reading {

struct Word {
    enum class Source { Text, Analyser, Ruby, Number, Correction, Unread };
    QString text; // as written (ruby marks and notes removed)
    QString reading; // hiragana (with ー, ヴ and punctuation); "" when nothing is typed
    Source source = Source::Text;
    bool operator==(const Word &) const = default;
};
using SentenceLine = QList<Word>;

// The corrected readings of a practice file: word text -> reading.
using Corrections = QHash<QString, QString>;

// The words of one text line. analyser may be null: then only kana, ruby, corrections and
// numbers have readings.
SentenceLine readSentence(
    const QString &line, Analyser *analyser, const Corrections &corrections = {});

// The reading as typed: katakana to hiragana (ー and ヴ kept), ヵ ヶ as か け, half-width
// katakana as full-width; other characters as they are.
QString toHiraganaReading(const QString &text);
// A run of digits (ASCII or full-width) read as a number.
QString numberReading(const QString &digits);
// The text of the words, and their readings, joined.
QString joinedText(const SentenceLine &words);
QString joinedReading(const SentenceLine &words);

} // namespace keyrova::reading
