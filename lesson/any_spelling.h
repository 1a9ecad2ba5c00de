#pragma once
// The judge's seam to the spelling matcher: a key of a romaji course judged against every
// spelling the romaji table offers for the kana ahead ("どの綴りでも正解にする").
//
// The question line stays what the rest of the judge works on: when the learner takes
// another spelling, the line's letters, its kana-end marks and its っ cells (211 doubled,
// 98 on its own) are rewritten from the letter typed on, so that the key pressed is the
// line's letter at the caret and the line shows the rest as the learner is typing it.
//
// The matcher follows the line by itself: whenever the line, its kana or the caret are not
// where it left them (a new line, a new question, a review, the question started again), it
// starts the line afresh and takes the letters before the caret again.
#include "keyboard/key_table.h"
#include "romaji/question_store.h"
#include "romaji/romaji_table.h"
#include "romaji/spelling_matcher.h"

#include <vector>

namespace keyrova::lesson {

class AnySpellingJudge {
public:
    enum class Verdict {
        Taken, // the key continues a spelling: it is now the line's letter at the caret
        WrongShift, // it would with the other Shift state: ignored, as the expected key is
        Refused, // it continues no spelling: a miss (or the space bar, as ever)
        NotJudged, // the line cannot be matched: the judge takes the line as it stands
    };
    struct Outcome {
        Verdict verdict = Verdict::NotJudged;
        bool lineRewritten = false;
        int lengthChange = 0; // letters the line gained (negative: lost)
    };

    // Judges the key `virtualKey` with `shift` at letter `charPos` (1-based) of `lineNo`.
    Outcome judgeKey(romaji::QuestionStore &question, const romaji::RomajiTable &table,
        const keyboard::KeyboardModel &keys, platform::CourseSet courseSet, int lineNo, int charPos,
        int virtualKey, bool shift);

private:
    // Brings the matcher to the line and caret; false when the line cannot be matched.
    bool follow(romaji::QuestionStore &question, const romaji::RomajiTable &table, int lineNo,
        int charPos, Outcome &outcome);
    std::vector<romaji::KanaNo> kanaOf(const romaji::QuestionStore &question, int lineNo) const;
    void writeLine(romaji::QuestionStore &question, int lineNo, Outcome &outcome);

    romaji::SpellingMatcher matcher_;
    bool following_ = false; // the matcher holds lineNo_ as it was left
    bool usable_ = false;
    int lineNo_ = 0;
    QString lineText_;
    std::vector<romaji::KanaNo> lineKana_;
};

} // namespace keyrova::lesson
