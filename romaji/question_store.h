#pragma once
// The question store: the lines a course asks the learner to type. Text converters and
// generators fill it; the lesson engine reads it. Lines are numbered from 1 and the first
// empty line ends the list; romaji courses add a grid of kana numbers per line and the
// letter positions that complete each kana.
//
// Every index is checked: a text too long for the store is cut where the store ends rather
// than written past it.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace keyrova::romaji {

// A word of the text a line was read from (a text with kanji), shown above the line: its
// text as written and where its reading begins in the line, a kana position (1, 2, ...) of a
// romaji line or a character index (0, 1, ...) of a kana line. A word without a typed
// reading has the position of the next typed character.
struct OriginalWord {
    QString text;
    int firstPosition = 0;
    bool operator==(const OriginalWord &) const = default;
};

class QuestionStore {
public:
    static constexpr int LastLine = 400; // QuestionLines(0 To 400)
    static constexpr int LastKanaPosition = 40; // LineKanaNumbers(0 To 400, 0 To 40)
    static constexpr int LastLetter = 60; // KanaEndMark(0 To 400, 0 To 60)
    static constexpr int LineWidth = 28; // characters per line when a text is cut

    QString QuestionText; // the text cutQuestionIntoLines cuts into lines
    std::int32_t QuestionTotalChars = 0;
    std::int16_t LineCount = 0;

    // ClearMondai: lines 1..400 empty, kana grid 1..400 x 1..40 zero.
    void clearQuestion();
    // The menu reset also clears the kana-end marks.
    void clearKanaEndMarks();
    // Every line empty, line 0 included (the kana grid stays).
    void clearLineTexts();
    // CountQuestionChars: line lengths, the total and the last non-empty line.
    void countQuestionChars();
    // cutQuestionIntoLines: cuts QuestionText into lines of 28; a line that would begin with
    // a voiced mark drops it. Lines beyond 399 are not stored (the entry after the last line
    // must stay empty).
    void cutQuestionIntoLines();

    // Bounds-checked access; out-of-range reads give "" or 0, writes are ignored.
    QString line(int lineNo) const;
    void setLine(int lineNo, const QString &text);
    // QuestionLineLengths: the length countQuestionChars or a romaji build counted.
    std::int16_t lineLength(int lineNo) const;
    void setLineLength(int lineNo, std::int16_t length);
    std::int16_t kanaNo(int lineNo, int position) const;
    void setKanaNo(int lineNo, int position, std::int16_t kanaNo);
    // LineKanaCounts: the kana of a romaji line plus one.
    std::int16_t kanaCount(int lineNo) const;
    void setKanaCount(int lineNo, std::int16_t count);
    std::int16_t kanaEndMark(int lineNo, int letter) const;
    void setKanaEndMark(int lineNo, int letter, std::int16_t mark);
    // The words a line was read from; empty for a line read from kana (clearQuestion empties
    // them).
    QList<OriginalWord> originalWords(int lineNo) const;
    void setOriginalWords(int lineNo, QList<OriginalWord> words);

private:
    std::array<QString, LastLine + 1> QuestionLines;
    std::array<std::int16_t, LastLine + 1> QuestionLineLengths {};
    std::array<std::array<std::int16_t, LastKanaPosition + 1>, LastLine + 1> LineKanaNumbers {};
    std::array<std::int16_t, LastLine + 1> LineKanaCounts {};
    std::array<std::array<std::int16_t, LastLetter + 1>, LastLine + 1> KanaEndMark {};
    std::array<QList<OriginalWord>, LastLine + 1> originalWords_;
};

} // namespace keyrova::romaji
