/*
 * Holds the lines to be typed in fixed arrays indexed by line number, with kana numbers, kana-end
 * marks and source words in parallel arrays under the same index. A text enters either line by
 * line through the setters or as one string that is cut into pieces and then counted. The counting
 * pass derives lengths and the total from the line texts, so it has to run again after lines are
 * changed by hand. The arrays are cleared by separate methods, and clearing one group leaves the
 * others standing.
 */
#include "romaji/question_store.h"

namespace keyrova::romaji {

namespace {
bool lineInRange(int lineNo)
{
    return lineNo >= 0 && lineNo <= QuestionStore::LastLine;
}
} // namespace

void QuestionStore::clearQuestion()
{
    for (int i = 1; i <= LastLine; ++i) {
        QuestionLines[i].clear();
        originalWords_[i].clear();
        for (int p = 1; p <= LastKanaPosition; ++p)
            LineKanaNumbers[i][p] = 0;
    }
}

// clearQuestion does not touch these marks, so a full reset needs both calls.
void QuestionStore::clearKanaEndMarks()
{
    for (auto &line : KanaEndMark)
        line.fill(0);
}

// Lengths, total and LineCount keep their values until they are counted or set again.
void QuestionStore::clearLineTexts()
{
    for (QString &line : QuestionLines)
        line.clear();
}

void QuestionStore::countQuestionChars()
{
    QuestionTotalChars = 0;
    for (int i = 1; i <= LastLine && !QuestionLines[i].isEmpty(); ++i) {
        QuestionLineLengths[i] = std::int16_t(QuestionLines[i].size());
        QuestionTotalChars += QuestionLineLengths[i];
        LineCount = std::int16_t(i);
    }
}

void QuestionStore::cutQuestionIntoLines()
{
    clearQuestion();
    const qsizetype length = QuestionText.size();
    // A remainder needs a line of its own: 57 characters give 2 full lines plus 1, so 3.
    qsizetype lines = length / LineWidth + (length % LineWidth > 0 ? 1 : 0);
    // The cap of 399 keeps lines + 1 within the last index, 400, when the end entry is cleared
    // below.
    lines = std::min<qsizetype>(lines, LastLine - 1);
    for (qsizetype i = 1; i <= lines; ++i) {
        QString text = QuestionText.mid((i - 1) * LineWidth, LineWidth);
        // One leading mark is dropped and the line is not refilled, so it holds at most 27
        // characters. A last line made of just the mark becomes empty and is not counted.
        if (text.startsWith(QChar(0x309B)) || text.startsWith(QChar(0x309C)))
            text.remove(0, 1);
        QuestionLines[i] = text;
    }
    QuestionLines[lines + 1].clear();
    countQuestionChars();
}

QString QuestionStore::line(int lineNo) const
{
    return lineInRange(lineNo) ? QuestionLines[lineNo] : QString();
}

void QuestionStore::setLine(int lineNo, const QString &text)
{
    if (lineInRange(lineNo))
        QuestionLines[lineNo] = text;
}

std::int16_t QuestionStore::kanaNo(int lineNo, int position) const
{
    if (!lineInRange(lineNo) || position < 0 || position > LastKanaPosition)
        return 0;
    return LineKanaNumbers[lineNo][position];
}

void QuestionStore::setKanaNo(int lineNo, int position, std::int16_t kanaNo)
{
    if (lineInRange(lineNo) && position >= 0 && position <= LastKanaPosition)
        LineKanaNumbers[lineNo][position] = kanaNo;
}

std::int16_t QuestionStore::lineLength(int lineNo) const
{
    return lineInRange(lineNo) ? QuestionLineLengths[lineNo] : 0;
}

void QuestionStore::setLineLength(int lineNo, std::int16_t length)
{
    if (lineInRange(lineNo))
        QuestionLineLengths[lineNo] = length;
}

std::int16_t QuestionStore::kanaCount(int lineNo) const
{
    return lineInRange(lineNo) ? LineKanaCounts[lineNo] : 0;
}

void QuestionStore::setKanaCount(int lineNo, std::int16_t count)
{
    if (lineInRange(lineNo))
        LineKanaCounts[lineNo] = count;
}

std::int16_t QuestionStore::kanaEndMark(int lineNo, int letter) const
{
    if (!lineInRange(lineNo) || letter < 0 || letter > LastLetter)
        return 0;
    return KanaEndMark[lineNo][letter];
}

void QuestionStore::setKanaEndMark(int lineNo, int letter, std::int16_t mark)
{
    if (lineInRange(lineNo) && letter >= 0 && letter <= LastLetter)
        KanaEndMark[lineNo][letter] = mark;
}

QList<OriginalWord> QuestionStore::originalWords(int lineNo) const
{
    return lineInRange(lineNo) ? originalWords_[std::size_t(lineNo)] : QList<OriginalWord>();
}

void QuestionStore::setOriginalWords(int lineNo, QList<OriginalWord> words)
{
    if (lineInRange(lineNo))
        originalWords_[std::size_t(lineNo)] = std::move(words);
}

} // namespace keyrova::romaji
