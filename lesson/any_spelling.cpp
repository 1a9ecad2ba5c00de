/*
 * Judges each key of a romaji line against the spellings a matcher still accepts, and keeps the
 * stored line equal to the matcher's text. judgeKey first has follow bring the matcher to the line
 * and caret, then offers it an accepted letter that lies on the pressed key. When the matcher's
 * text departs from the line, writeLine copies it into the question and refreshes the remembered
 * text and kana, by which follow recognises an untouched line at the next key.
 */
#include "lesson/any_spelling.h"

#include <algorithm>

namespace keyrova::lesson {

using romaji::QuestionStore;

std::vector<romaji::KanaNo> AnySpellingJudge::kanaOf(
    const QuestionStore &question, int lineNo) const
{
    // The kana count runs one past the last kana: a count of 5 yields positions 1 to 4, and 0 or 1
    // yields none.
    const int last = std::min<int>(question.kanaCount(lineNo) - 1, QuestionStore::LastKanaPosition);
    std::vector<romaji::KanaNo> kana;
    for (int position = 1; position <= last; ++position)
        kana.push_back(question.kanaNo(lineNo, position));
    return kana;
}

void AnySpellingJudge::writeLine(QuestionStore &question, int lineNo, Outcome &outcome)
{
    const QString &text = matcher_.text();
    const int oldLength = question.lineLength(lineNo);
    const int newLength = int(text.size());
    question.setLine(lineNo, text);
    question.setLineLength(lineNo, std::int16_t(newLength));
    // The longer of the two lengths, so that marks past the end of a shortened line are
    // overwritten too: from 6 letters to 5, letter 6 is still visited.
    const int marks = std::min<int>(std::max(oldLength, newLength), QuestionStore::LastLetter);
    for (int letter = 1; letter <= marks; ++letter)
        question.setKanaEndMark(lineNo, letter, matcher_.endsKana(letter) ? 150 : 0);
    for (int position = 1; position <= matcher_.kanaCount(); ++position)
        question.setKanaNo(lineNo, position, matcher_.spelledKanaNo(position));
    outcome.lineRewritten = true;
    // Added up, because one key can rewrite the line twice: in follow and again after the offer.
    outcome.lengthChange += newLength - oldLength;
    lineText_ = text;
    lineKana_ = kanaOf(question, lineNo);
}

bool AnySpellingJudge::follow(QuestionStore &question, const romaji::RomajiTable &table, int lineNo,
    int charPos, Outcome &outcome)
{
    const QString line = question.line(lineNo);
    // An unusable line keeps that result wherever the caret goes, until its number, text or kana
    // change.
    if (following_ && lineNo == lineNo_ && line == lineText_
        && (usable_ ? matcher_.typedCount() == charPos - 1 : true)
        && kanaOf(question, lineNo) == lineKana_)
        return usable_;
    following_ = true;
    lineNo_ = lineNo;
    lineText_ = line;
    lineKana_ = kanaOf(question, lineNo);
    matcher_.startLine(
        table, lineKana_, std::max<int>(QuestionStore::LastLetter, int(line.size())));
    usable_ = matcher_.usable();
    for (int letter = 0; usable_ && letter < charPos - 1; ++letter) {
        const QChar c = letter < line.size() ? line.at(letter) : QChar();
        usable_ = c.unicode() < 0x80 && matcher_.offer(char(c.unicode()));
    }
    if (usable_ && matcher_.text() != line)
        writeLine(question, lineNo, outcome);
    return usable_;
}

AnySpellingJudge::Outcome AnySpellingJudge::judgeKey(QuestionStore &question,
    const romaji::RomajiTable &table, const keyboard::KeyboardModel &keys,
    platform::CourseSet courseSet, int lineNo, int charPos, int virtualKey, bool shift)
{
    Outcome outcome;
    if (lineNo < 1 || lineNo > QuestionStore::LastLine || charPos < 1
        || !follow(question, table, lineNo, charPos, outcome))
        return outcome;
    outcome.verdict = Verdict::Refused;
    for (const char letter : matcher_.acceptedLetters()) {
        const keyboard::KeyStroke stroke = keys.findKey(QString(QLatin1Char(letter)), courseSet);
        if (!stroke.found() || stroke.key > keyboard::KeyTableLast
            || keys.keyVkCode[std::size_t(stroke.key)] != virtualKey)
            continue;
        // The search goes on, since a later accepted letter may lie on this key with the given
        // Shift state.
        if (stroke.shift != shift) {
            outcome.verdict = Verdict::WrongShift;
            continue;
        }
        if (!matcher_.offer(letter))
            continue;
        outcome.verdict = Verdict::Taken;
        if (matcher_.text() != lineText_)
            writeLine(question, lineNo, outcome);
        return outcome;
    }
    return outcome;
}

} // namespace keyrova::lesson
