#pragma once
// Every spelling of a romaji line, matched letter by letter.
//
// A line of kana can be typed in many ways: し as "si", "ci" or "shi", きゃ as "kya" or as
// き and ゃ ("kilya"), ん as "nn", "xn", "n'" or (before a consonant) "n", っ as "ltu",
// "xtu" or by doubling the first letter of the next kana. The matcher takes the letters the
// learner types and says whether each one continues some spelling of the line; it also
// keeps the line as it now reads: the letters typed, then the spellings the learner is
// most likely to take for the rest (the shown spelling of the table first).
//
// Rules beyond the table's own spellings:
// - っ may double the first letter of the next kana's spelling when that is a consonant and
//   the next kana is no vowel, small kana, っ or ん; the next kana must then start with it.
//   Otherwise, and at the end of the line, っ takes its own spellings only.
// - ん may be a single "n" only before a letter that is no vowel, "y", "n" or "'" (never at
//   the end of a line), unless "n" is the shown spelling: what the line shows is always
//   accepted. "n'" is accepted beside the table's "nn", "xn" and "n".
// - A combination (rows 77..210 of two kana) may be typed as its two kana one by one.
//
// Design: a small nondeterministic match. Each position of the line has its candidate
// spellings in order of preference; a state is a position, a candidate and the letters of it
// typed, plus the letter rule the previous kana left for this one and where kana ended.
// Several states live while the letters typed fit several spellings ("s" for し: "si" and
// "shi"); the preferred one (the lowest candidate rank) gives the line as shown.
#include "romaji/romaji_table.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace keyrova::romaji {

class SpellingMatcher {
public:
    // The kana-end marks the question store holds per line (KanaEndMark letters 1..60).
    static constexpr int MaxLetters = 60;

    // Starts a line of kana (positions 1..n, the line-end mark 214 not included) spelled
    // with the table's shown spellings first. maxLetters bounds the line as shown: a letter
    // that would make it longer is not accepted.
    void startLine(
        const RomajiTable &table, const std::vector<KanaNo> &kana, int maxLetters = MaxLetters);

    // True when some spelling of the line continues with the typed letters and `letter`;
    // the letter is then taken. False leaves everything as it was.
    bool offer(char letter);
    // The letters that continue a spelling now, each once, the one shown first. offer() may
    // still refuse one of them when it would make the line longer than maxLetters.
    std::string acceptedLetters() const;
    // Every kana of the line has been typed.
    bool lineComplete() const;
    // False when a kana of the line has no spelling at all (nothing can be matched).
    bool usable() const { return usable_; }
    int typedCount() const { return int(typed_.size()); }
    const std::string &typed() const { return typed_; }
    int kanaCount() const { return int(kana_.size()); }

    // --- The line as it now reads ---
    const QString &text() const { return text_; }
    // True at the letter (1-based) that completes a kana.
    bool endsKana(int letter) const;
    // The kana number of position (1-based) as now spelled: a っ is 211 where it doubles the
    // next letter and 98 where it takes its own spelling; every other kana as given.
    KanaNo spelledKanaNo(int position) const;

private:
    static constexpr std::uint8_t AtBoundary = 0xFF;
    // What a kana asks of the first letter of the next one.
    static constexpr char NoRule = 0;
    static constexpr char ConsonantRule = '*'; // no vowel, "y", "n" or "'" (single-n ん)

    struct Candidate {
        std::string spelling;
        char nextRule = NoRule; // NoRule, ConsonantRule or the letter the next must start with
        KanaNo spelledAs = 0;
    };
    struct State {
        std::uint8_t position = 0; // 0-based kana position
        std::uint8_t candidate = AtBoundary; // AtBoundary: before `position`, nothing typed
        std::uint8_t typedOfCandidate = 0;
        std::uint8_t rank = 0; // of the candidate being typed or last completed
        char rule = NoRule; // what the last completed kana asks of this one
        std::uint64_t kanaEnds = 0; // bit L: letter L completed a kana
        std::uint32_t doubledTsu = 0; // bit j: the っ at position j doubles
        bool operator==(const State &) const = default;
    };

    static bool ruleAllows(char rule, char first);
    void advance(const State &state, char letter, int letterNo, std::vector<State> &out) const;
    void complete(State &state, const Candidate &candidate, int letterNo) const;
    const State *preferredState(const std::vector<State> &states) const;
    // The line shown for a state: the typed letters, then the preferred rest.
    bool buildDisplay(const State &state, const std::string &typed, QString &text,
        std::uint64_t &ends, std::vector<KanaNo> &spelled) const;

    std::vector<KanaNo> kana_;
    std::vector<std::vector<Candidate>> candidates_; // per position, in order of preference
    std::vector<State> states_;
    std::vector<State> scratch_;
    std::string typed_;
    int maxLetters_ = MaxLetters;
    bool usable_ = false;

    QString text_;
    std::uint64_t ends_ = 0;
    std::vector<KanaNo> spelled_;
};

} // namespace keyrova::romaji
