#pragma once
// The learner's corrected readings of a practice file, kept in a side file beside it so that
// the course types the same every time.
//
// Side file: the practice file's name followed by ".yomi" ("story.txt" -> "story.txt.yomi")
// in the practice file's folder. A text file in UTF-8 without a byte-order mark, CR LF line
// ends, meant to be read and edited by hand:
//     # Keyrova よみがな 1
//     # 表記<TAB>よみ ...            (lines beginning with "#" are comments)
//     山田太郎<TAB>やまだたろう
// one word a line: the word as written in the text, one tab, its reading in hiragana or
// katakana. The reading is typed for that word wherever the word stands in the text. Reading
// accepts UTF-8 (with or without a mark) and code page 932 (a file edited in an older
// editor), any line end; empty lines are skipped. A line without a tab, with an empty word
// or reading, is skipped and named in the problem the loader reports. Later lines for the
// same word win. Saves are atomic (the old file stays whole when a save fails); a
// correction to the word's own text removes its line.
#include "platform/file_status.h"
#include "reading/sentence_reading.h"

#include <QByteArray>
#include <QString>

namespace keyrova::reading {

inline const QByteArray CorrectionsHeader = QByteArrayLiteral("# Keyrova よみがな 1");
constexpr qint64 CorrectionsSizeLimit = 1024 * 1024;

// The side file of a practice file (native paths).
QString correctionsPath(const QString &nativePracticePath);

QByteArray encodeCorrections(const Corrections &corrections);
// The corrections of the bytes; the numbers of the lines that were skipped go to skippedLines.
Corrections decodeCorrections(const QByteArray &bytes, QList<int> *skippedLines = nullptr);

struct CorrectionsLoad {
    Corrections corrections;
    // Empty, or what the learner is told: the side file's name and why lines or the whole
    // file were not taken. A missing side file is no problem.
    QString problem;
};
CorrectionsLoad loadCorrections(const QString &nativePracticePath);
[[nodiscard]] platform::FileStatus saveCorrections(
    const QString &nativePracticePath, const Corrections &corrections);

} // namespace keyrova::reading
