#pragma once
// The kanji-reading rule of the practice files: a text with kanji read as Japanese sentences
// (sentence_reading.h) and laid out as question lines for kana or romaji input.
//
// Design notes:
// - Each text line of the file's range is read into words; the typed line is the words'
//   readings as the course set types them (kana input: voiced kana as kana and mark, ヴ as
//   う and mark; romaji input: the kana of the romaji table), without what has no key there.
// - A question line holds at most 26 typed characters (kana) or 16 kana (romaji) and is cut
//   between words where it can; a longer word is cut where the line is full. The words go
//   into the store as the line's original text, each at the place its reading begins.
// - The range's file lines are read (the file-menu slot's range, or the whole file of at
//   most 400 lines); the question lines are bounded by the store (400), not by the number of
//   file lines, as a sentence is usually longer than one question line.
// - Corrections come from the practice file's side file (reading_corrections.h).
#include "platform/course_set.h"
#include "reading/analyser.h"
#include "reading/sentence_reading.h"
#include "romaji/text_conversion.h"

namespace keyrova::reading {

struct KanjiTextRules {
    platform::CourseSet courseSet = platform::CourseSet::Kana; // Kana or Romaji
    const romaji::RomajiTable *table = nullptr; // romaji
    bool tsuDoubleConsonant = true; // romaji: the member's TsuDoubleConsonant
};

// What a word types in the course set: kana input characters, or kana of the romaji table.
QString typedKana(const Word &word, platform::CourseSet courseSet);

// Lays the lines into the question store from line 1 and ends the list; returns the number
// of question lines. The store was cleared by the caller.
int layQuestionLines(
    const QList<SentenceLine> &lines, const KanjiTextRules &rules, romaji::QuestionStore &store);

inline const QString NoAnalyserTitle = QStringLiteral("よみがなに変換できません");
inline const QString NoAnalyserText
    = QStringLiteral("漢字かな混じり文をよみがなに変換するための形態素解析器が使えません。");

// Reads the source by the rule into the store. Without an analyser it shows why and the
// course does not start (the slot keeps its file: the file is not at fault). A file that
// gives no typed line shows the kana or romaji converter's message.
romaji::ConversionResult kanjiFileToQuestion(const romaji::TextSource &source,
    const KanjiTextRules &rules, AnalyserSource &analysers, romaji::QuestionStore &store,
    platform::MessageBoxes &messages);

} // namespace keyrova::reading
