/*
 * Matches typed letters against the many spellings of a kana line and keeps the line as it
 * currently reads. startLine lists the candidate spellings of each position from the end backwards
 * and sets one state at the start. offer then runs each letter through advance to get the next
 * states, and preferredState picks the one whose line buildDisplay shows. A letter is taken only
 * when some state survives and the shown line stays within the limit. States hold indexes into
 * candidates_, so those lists stay fixed until the next startLine.
 */
#include "romaji/spelling_matcher.h"

#include <algorithm>

namespace keyrova::romaji {
namespace {

constexpr KanaNo Nn = 46; // ん
constexpr int LastBit = 63;

bool isVowelLetter(char c)
{
    return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}

bool isConsonantLetter(char c)
{
    return c >= 'a' && c <= 'z' && !isVowelLetter(c);
}

// Keeps the first place of a repeated spelling, since list order is order of preference. Empty
// spellings stay out because later code calls front() on the candidates.
void addUnique(std::vector<std::string> &list, const std::string &spelling)
{
    if (!spelling.empty() && std::find(list.begin(), list.end(), spelling) == list.end())
        list.push_back(spelling);
}

// The row's spellings, the shown one first.
std::vector<std::string> spellingsOf(const RomajiTable &table, int kanaNo)
{
    std::vector<std::string> list;
    addUnique(list, table.shownSpelling(kanaNo).trimmed().toStdString());
    for (const QString &choice : table.choices(kanaNo))
        addUnique(list, choice.trimmed().toStdString());
    return list;
}

// The rows a combination is made of (き and ゃ for きゃ); 0 when the row is no combination.
std::pair<KanaNo, KanaNo> partsOf(const RomajiTable &table, int kanaNo)
{
    if (kanaNo < kana_no::FirstPair || kanaNo > kana_no::LastChoosable)
        return { 0, 0 };
    const QString kana = table.kanaChr(kanaNo);
    if (kana.size() != 2)
        return { 0, 0 };
    const KanaNo first
        = kana.at(0) == QChar(u'ヴ') ? kana_no::Vu : table.kanaToKanaNo(kana.left(1));
    const KanaNo second = table.kanaToKanaNo(kana.mid(1, 1));
    if (first < kana_no::FirstRow || first == kana_no::Comma || second < kana_no::FirstRow
        || second == kana_no::Comma)
        return { 0, 0 };
    return { first, second };
}

// A consonant may be doubled for っ before this kana: not before a vowel, a small kana, っ,
// ん or anything that is not a kana.
bool doublesBefore(const RomajiTable &table, KanaNo next)
{
    if (next == kana_no::DoublingTsu || next == kana_no::OwnTsu || next < kana_no::FirstRow
        || next > kana_no::LastChoosable)
        return false;
    const QString kana = table.kanaChr(next);
    return !kana.isEmpty()
        && !QStringLiteral("あいうえおぁぃぅぇぉっんゃゅょ").contains(kana.at(0));
}

} // namespace

// A single "n" must not run into the next kana: "n" and "a" would read as な, "n" and "ya" as にゃ.
// After it "k" passes, while a vowel, "y", "n" or the apostrophe does not. A rule that is neither
// constant is itself the required letter.
bool SpellingMatcher::ruleAllows(char rule, char first)
{
    if (rule == NoRule)
        return true;
    if (rule == ConsonantRule)
        return !isVowelLetter(first) && first != 'y' && first != 'n' && first != '\'';
    return first == rule;
}

void SpellingMatcher::startLine(
    const RomajiTable &table, const std::vector<KanaNo> &kana, int maxLetters)
{
    kana_ = kana;
    maxLetters_ = std::min(maxLetters, LastBit);
    const int n = int(kana_.size());
    candidates_.assign(std::size_t(n), {});
    // A doubling っ has its bit in the 32-bit doubledTsu, so positions have to stay below 32; 31
    // kana is the longest line taken.
    usable_ = n > 0 && n < 32;
    // From the end: a っ takes its doubled letters from the kana after it.
    for (int j = n - 1; j >= 0 && usable_; --j) {
        std::vector<Candidate> &list = candidates_[std::size_t(j)];
        const KanaNo k = kana_[std::size_t(j)];
        const bool last = j == n - 1;
        if (k == kana_no::DoublingTsu || k == kana_no::OwnTsu) {
            std::vector<Candidate> own;
            for (const std::string &s : spellingsOf(table, kana_no::OwnTsu))
                own.push_back({ s, NoRule, kana_no::OwnTsu });
            std::vector<Candidate> doubled;
            // The next kana's list is already filled here. With "si", "ci" and "shi" for し, っ gets
            // "s" and "c" once each, and each carries its letter as the rule for the next
            // spelling.
            if (!last && doublesBefore(table, kana_[std::size_t(j + 1)])) {
                for (const Candidate &next : candidates_[std::size_t(j + 1)]) {
                    const char first = next.spelling.front();
                    const bool seen = std::any_of(doubled.begin(), doubled.end(),
                        [first](const Candidate &c) { return c.nextRule == first; });
                    if (isConsonantLetter(first) && !seen)
                        doubled.push_back({ std::string(1, first), first, kana_no::DoublingTsu });
                }
            }
            const bool doublingFirst = k == kana_no::DoublingTsu;
            list = doublingFirst ? doubled : own;
            const std::vector<Candidate> &rest = doublingFirst ? own : doubled;
            list.insert(list.end(), rest.begin(), rest.end());
        } else if (k == Nn) {
            const bool shownSingle = table.shownSpelling(Nn).trimmed() == QStringLiteral("n");
            std::vector<std::string> spellings = spellingsOf(table, Nn);
            addUnique(spellings, "n'");
            for (const std::string &s : spellings) {
                // A shown "n" carries no rule and may end the line. Otherwise it needs a fitting
                // letter after it, so it is left out at the last position, where "n'" is still
                // offered.
                if (s != "n" || shownSingle)
                    list.push_back({ s, NoRule, k });
                else if (!last)
                    list.push_back({ s, ConsonantRule, k });
            }
        } else {
            std::vector<std::string> spellings = spellingsOf(table, k);
            const auto [first, second] = partsOf(table, k);
            if (first != 0) {
                // These joined forms go behind the row's own spellings, so "kya" is preferred to
                // "ki" and "lya" joined as "kilya".
                for (const std::string &a : spellingsOf(table, first))
                    for (const std::string &b : spellingsOf(table, second))
                        addUnique(spellings, a + b);
            }
            for (const std::string &s : spellings)
                list.push_back({ s, NoRule, k });
        }
        // A state keeps the index in eight bits, with 0xFF meaning no candidate, so a list has to
        // stay shorter than that. One kana without spellings makes the whole line unusable, since
        // no state could get past it.
        if (list.empty() || list.size() >= AtBoundary)
            usable_ = false;
    }
    typed_.clear();
    states_.clear();
    if (usable_)
        states_.push_back(State {});
    else
        candidates_.clear();
    text_.clear();
    ends_ = 0;
    spelled_ = kana_;
    // The result of buildDisplay is ignored because the limit is settled afterwards: with a limit
    // of 60 and a shown line of 62 letters, the limit becomes 62.
    if (usable_) {
        buildDisplay(states_.front(), typed_, text_, ends_, spelled_);
        // A line the table itself spells longer than the marks reach keeps its length.
        maxLetters_ = std::min(std::max(maxLetters_, int(text_.size())), LastBit);
    }
}

// Called once the last letter of a spelling is typed. The っ bit is set before position moves on,
// because it belongs to the kana just finished. rank is left alone so that preferredState can
// still compare by it.
void SpellingMatcher::complete(State &state, const Candidate &candidate, int letterNo) const
{
    state.kanaEnds |= std::uint64_t(1) << letterNo;
    if (candidate.spelledAs == kana_no::DoublingTsu)
        state.doubledTsu |= std::uint32_t(1) << state.position;
    state.rule = candidate.nextRule;
    ++state.position;
    state.candidate = AtBoundary;
    state.typedOfCandidate = 0;
}

// A state inside a spelling yields one successor or none; a state between kana yields one for each
// spelling that starts with the letter. States are equal only when all fields agree, kana ends
// included, so different splits of the same letters stay apart.
void SpellingMatcher::advance(
    const State &state, char letter, int letterNo, std::vector<State> &out) const
{
    const auto keep = [&out](const State &s) {
        if (std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    };
    if (state.candidate != AtBoundary) {
        const Candidate &c = candidates_[state.position][state.candidate];
        if (c.spelling[state.typedOfCandidate] != letter)
            return;
        State next = state;
        if (++next.typedOfCandidate == c.spelling.size())
            complete(next, c, letterNo);
        keep(next);
        return;
    }
    if (state.position >= kana_.size() || !ruleAllows(state.rule, letter))
        return;
    const std::vector<Candidate> &list = candidates_[state.position];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Candidate &c = list[i];
        if (c.spelling.front() != letter)
            continue;
        State next = state;
        next.candidate = std::uint8_t(i);
        next.typedOfCandidate = 1;
        next.rank = std::uint8_t(i);
        if (c.spelling.size() == 1)
            complete(next, c, letterNo);
        keep(next);
    }
}

// A tie goes to the state found first. The pointer leads into the given vector and holds only
// until that vector changes; null means that no state is left.
const SpellingMatcher::State *SpellingMatcher::preferredState(
    const std::vector<State> &states) const
{
    const State *best = nullptr;
    for (const State &s : states) {
        if (best == nullptr || s.rank < best->rank)
            best = &s;
    }
    return best;
}

bool SpellingMatcher::buildDisplay(const State &state, const std::string &typed, QString &text,
    std::uint64_t &ends, std::vector<KanaNo> &spelled) const
{
    std::string line = typed;
    ends = state.kanaEnds;
    spelled = kana_;
    const std::size_t n = kana_.size();
    for (std::size_t j = 0; j < std::min<std::size_t>(state.position, n); ++j) {
        if (kana_[j] == kana_no::DoublingTsu || kana_[j] == kana_no::OwnTsu)
            spelled[j] = (state.doubledTsu >> j) & 1U ? kana_no::DoublingTsu : kana_no::OwnTsu;
    }
    std::size_t position = state.position;
    char rule = state.rule;
    // Moves position and rule along, as the next pick depends on both. With "s" typed towards
    // "si", from is 1: "i" is added, the line has 2 letters and bit 2 is set.
    const auto put = [&](const Candidate &c, std::size_t from) {
        line.append(c.spelling, from);
        if (line.size() <= std::size_t(LastBit))
            ends |= std::uint64_t(1) << line.size();
        spelled[position] = c.spelledAs;
        rule = c.nextRule;
        ++position;
    };
    if (state.candidate != AtBoundary)
        put(candidates_[position][state.candidate], state.typedOfCandidate);
    while (position < n) {
        const std::vector<Candidate> &list = candidates_[position];
        const auto fits = std::find_if(list.begin(), list.end(),
            [rule](const Candidate &c) { return ruleAllows(rule, c.spelling.front()); });
        put(fits != list.end() ? *fits : list.front(), 0);
    }
    // Latin-1 gives one character per byte, which keeps text positions in step with the letter
    // numbers in ends.
    text = QString::fromLatin1(line.data(), qsizetype(line.size()));
    return int(line.size()) <= maxLetters_;
}

bool SpellingMatcher::offer(char letter)
{
    if (!usable_)
        return false;
    const int letterNo = int(typed_.size()) + 1;
    scratch_.clear();
    for (const State &s : states_)
        advance(s, letter, letterNo, scratch_);
    const State *preferred = preferredState(scratch_);
    if (preferred == nullptr)
        return false;
    // The new display is built in locals, so a refusal for length has only typed_ to restore. The
    // length is judged on the preferred state's line.
    QString text;
    std::uint64_t ends = 0;
    std::vector<KanaNo> spelled;
    typed_.push_back(letter);
    if (!buildDisplay(*preferred, typed_, text, ends, spelled)) {
        typed_.pop_back();
        return false;
    }
    states_.swap(scratch_);
    text_ = std::move(text);
    ends_ = ends;
    spelled_ = std::move(spelled);
    return true;
}

std::string SpellingMatcher::acceptedLetters() const
{
    std::string letters;
    const auto add = [&letters](char c) {
        if (letters.find(c) == std::string::npos)
            letters.push_back(c);
    };
    if (typed_.size() < std::size_t(maxLetters_) && usable_) {
        // The letter shown next first.
        if (text_.size() > qsizetype(typed_.size()))
            add(char(text_.at(qsizetype(typed_.size())).unicode()));
        for (const State &s : states_) {
            if (s.candidate != AtBoundary) {
                add(candidates_[s.position][s.candidate].spelling[s.typedOfCandidate]);
            } else if (s.position < kana_.size()) {
                for (const Candidate &c : candidates_[s.position]) {
                    if (ruleAllows(s.rule, c.spelling.front()))
                        add(c.spelling.front());
                }
            }
        }
    }
    return letters;
}

// One finished state is enough, even while others go on: where "n" is the shown spelling of a last
// ん, typing it completes the line although "nn" could still follow.
bool SpellingMatcher::lineComplete() const
{
    return std::any_of(states_.begin(), states_.end(),
        [this](const State &s) { return s.candidate == AtBoundary && s.position == kana_.size(); });
}

bool SpellingMatcher::endsKana(int letter) const
{
    return letter >= 0 && letter <= LastBit && ((ends_ >> letter) & 1U) != 0;
}

KanaNo SpellingMatcher::spelledKanaNo(int position) const
{
    if (position < 1 || position > int(spelled_.size()))
        return 0;
    return spelled_[std::size_t(position - 1)];
}

} // namespace keyrova::romaji
