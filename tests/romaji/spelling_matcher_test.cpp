// Every accepted key sequence of short kana lines, the misses around them, and the line as
// it reads while the learner takes another spelling.
#include "romaji/spelling_matcher.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace keyrova::romaji {
namespace {

// Both numbers stand for a written っ. Doubling (211) is typed by repeating the first letter of the
// next kana, OwnTsu (98) by its own letters, ltu or xtu.
constexpr KanaNo Doubling = kana_no::DoublingTsu;
constexpr KanaNo OwnTsu = kana_no::OwnTsu;

// Kana text to kana numbers as the romaji conversion makes them: a small kana joins the
// kana before it, っ doubles (211) except before a vowel, a small kana, っ or ん and at the
// end of the line, where it is 98.
std::vector<KanaNo> kanaLine(const RomajiTable &table, const QString &text)
{
    std::vector<KanaNo> line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString c = text.mid(i, 1);
        if (c == QStringLiteral("っ")) {
            // Only provisional: whether this っ can double depends on the next kana, which the
            // check at the end of a later round sees, or the check after the loop.
            line.push_back(Doubling);
        } else if (i + 1 < text.size() && table.isKanaPair(text.mid(i, 2))) {
            line.push_back(table.kanaToKanaNo(text.mid(i, 2)));
            // The small kana went in with the pair, so it is skipped here and gets no number of
            // its own.
            ++i;
        } else if (c == QStringLiteral("ヴ")) {
            // Reached only when no small kana joined ヴ, since the pair test above comes first: ヴぁ
            // is a pair, a lone ヴ is not.
            line.push_back(kana_no::Vu);
        } else {
            line.push_back(table.kanaToKanaNo(c));
        }
        // Looks back one kana once its follower is known. っあ is first { 211 }, then { 211, 1 },
        // and becomes { 98, 1 }; in きって the て is not in the list, so 211 stays. The size test
        // keeps the index from wrapping below zero.
        if (line.size() >= 2 && line[line.size() - 2] == Doubling
            && QStringLiteral("あいうえおぁぃぅぇぉっん").contains(c))
            line[line.size() - 2] = OwnTsu;
    }
    // A っ at the end has no follower, so the loop could not settle it.
    if (!line.empty() && line.back() == Doubling)
        line.back() = OwnTsu;
    return line;
}

// Every complete key sequence up to maxLength, found by trying every letter the matcher
// offers. Each accepted letter must lead on to a complete line (no dead ends).
void collect(const SpellingMatcher &matcher, std::size_t maxLength, std::set<std::string> &out,
    bool &deadEnd)
{
    // A complete line is noted but the search goes on, because a longer spelling may start with
    // it: when ん is shown as "n", both "n" and "nn" are complete.
    if (matcher.lineComplete())
        out.insert(matcher.typed());
    // Tested after the insert, so a line of exactly maxLength letters still counts. A path cut off
    // here without being complete shows up as a dead end in the caller.
    if (matcher.typed().size() >= maxLength)
        return;
    for (char c : matcher.acceptedLetters()) {
        // Each letter is tried on a copy, so that its siblings start from the same state.
        SpellingMatcher next = matcher;
        if (!next.offer(c))
            continue;
        const std::size_t before = out.size();
        collect(next, maxLength, out, deadEnd);
        // Typed strings below different letters differ, so an unchanged set size means that
        // nothing under this letter was ever completed.
        if (out.size() == before && !next.lineComplete())
            deadEnd = true;
    }
}

// Runs the search from an empty line and returns what it found. EXPECT is used because the fatal
// ASSERT macros need a function that returns void.
std::set<std::string> allSpellings(const RomajiTable &table, const QString &kana)
{
    SpellingMatcher matcher;
    matcher.startLine(table, kanaLine(table, kana));
    std::set<std::string> found;
    bool deadEnd = false;
    // The cap has to be above the longest spelling of the lines tested, or a good path would be
    // reported as a dead end. The longest expected here has 8 letters, as in "ltukilya".
    collect(matcher, 12, found, deadEnd);
    EXPECT_FALSE(deadEnd) << kana.toStdString();
    return found;
}

// Each of `tails` after each of `heads`.
std::set<std::string> joined(
    const std::vector<std::string> &heads, const std::vector<std::string> &tails)
{
    std::set<std::string> out;
    for (const std::string &h : heads)
        for (const std::string &t : tails)
            out.insert(h + t);
    return out;
}

// Takes `a` by value and returns it enlarged; spellings found in both sets are kept once.
std::set<std::string> unite(std::set<std::string> a, const std::set<std::string> &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// One line of kana and the full set of key sequences that may complete it.
struct SpellingCase {
    const char16_t *kana;
    std::set<std::string> accepted;
};

// The sets are compared for equality, so a spelling too many fails just as one too few does.
TEST(SpellingMatcher, AcceptsEverySpellingOfTheTableAndNothingElse)
{
    const RomajiTable table;
    // The two ways to type っ on its own. Joined with the spellings of the next kana they give the
    // undoubled half of each っ case.
    const std::vector<std::string> tsu { "ltu", "xtu" };
    // Doubling repeats the first letter of the spelling chosen for the next kana: si, ci and shi
    // give ssi, cci and sshi, and with ltu and xtu before each, っし has 3 + 6 = 9 sequences. A
    // single n for ん is missing before あ, や and な, where the next letter would make another kana
    // of it, but stands before か.
    const std::vector<SpellingCase> cases {
        { u"し", { "si", "ci", "shi" } },
        { u"ち", { "ti", "chi" } },
        { u"つ", { "tu", "tsu" } },
        { u"ふ", { "hu", "fu" } },
        { u"じ", { "zi", "ji" } },
        { u"しゃ", { "sya", "sha", "silya", "sixya", "cilya", "cixya", "shilya", "shixya" } },
        { u"きゃ", { "kya", "kilya", "kixya" } },
        { u"ヴ", { "vu" } },
        { u"ヴぁ", { "va", "vula", "vuxa" } },
        { u"ん", { "nn", "xn", "n'" } },
        { u"んあ", { "nna", "xna", "n'a" } },
        { u"んや", { "nnya", "xnya", "n'ya" } },
        { u"んな", { "nnna", "xnna", "n'na" } },
        { u"んか", { "nka", "nca", "nnka", "nnca", "xnka", "xnca", "n'ka", "n'ca" } },
        { u"っか", unite({ "kka", "cca" }, joined(tsu, { "ka", "ca" })) },
        { u"っさ", unite({ "ssa" }, joined(tsu, { "sa" })) },
        { u"っし", unite({ "ssi", "cci", "sshi" }, joined(tsu, { "si", "ci", "shi" })) },
        { u"った", unite({ "tta" }, joined(tsu, { "ta" })) },
        { u"っち", unite({ "tti", "cchi" }, joined(tsu, { "ti", "chi" })) },
        { u"っつ", unite({ "ttu", "ttsu" }, joined(tsu, { "tu", "tsu" })) },
        { u"っな", unite({ "nna" }, joined(tsu, { "na" })) },
        { u"っは", unite({ "hha" }, joined(tsu, { "ha" })) },
        { u"っふ", unite({ "hhu", "ffu" }, joined(tsu, { "hu", "fu" })) },
        { u"っま", unite({ "mma" }, joined(tsu, { "ma" })) },
        { u"っや", unite({ "yya" }, joined(tsu, { "ya" })) },
        { u"っら", unite({ "rra" }, joined(tsu, { "ra" })) },
        { u"っわ", unite({ "wwa" }, joined(tsu, { "wa" })) },
        { u"っが", unite({ "gga" }, joined(tsu, { "ga" })) },
        { u"っじ", unite({ "zzi", "jji" }, joined(tsu, { "zi", "ji" })) },
        { u"っだ", unite({ "dda" }, joined(tsu, { "da" })) },
        { u"っば", unite({ "bba" }, joined(tsu, { "ba" })) },
        { u"っぱ", unite({ "ppa" }, joined(tsu, { "pa" })) },
        { u"っヴ", unite({ "vvu" }, joined(tsu, { "vu" })) },
        { u"っきゃ",
            unite({ "kkya", "kkilya", "kkixya" }, joined(tsu, { "kya", "kilya", "kixya" })) },
        { u"っあ", joined(tsu, { "a" }) },
        { u"っ", { "ltu", "xtu" } },
        { u"かっ", joined({ "ka", "ca" }, tsu) },
    };
    for (const SpellingCase &c : cases) {
        const QString kana = QString::fromUtf16(c.kana);
        EXPECT_EQ(allSpellings(table, kana), c.accepted) << kana.toStdString();
    }
}

// A state reached by typing some letters, and the letters that may follow it.
struct MissCase {
    const char16_t *kana;
    std::string typed;
    std::string accepted; // exactly the letters taken next, shown one first
};

TEST(SpellingMatcher, RefusesEveryLetterThatContinuesNoSpelling)
{
    const RomajiTable table;
    // After "n" in んか four letters go on: n for "nnka", k for "nka", c for "nca" and the
    // apostrophe for "n'ka". At the start of っか, k and c double while l and x begin ltu and xtu.
    const std::vector<MissCase> cases {
        { u"し", "", "sc" },
        { u"し", "s", "ih" },
        { u"し", "sh", "i" },
        { u"ち", "", "tc" },
        { u"ち", "c", "h" },
        { u"つ", "t", "us" },
        { u"ふ", "", "hf" },
        { u"じ", "", "zj" },
        { u"しゃ", "s", "yhi" },
        { u"しゃ", "shi", "lx" },
        { u"ん", "n", "n'" }, // a single n cannot end the line
        { u"んあ", "n", "n'" }, // nor stand before a vowel
        { u"んや", "n", "n'" },
        { u"んな", "n", "n'" },
        { u"んか", "n", "nkc'" },
        { u"っか", "", "kclx" },
        { u"っか", "k", "k" }, // the doubled letter asks for the same one again
        { u"っか", "c", "c" },
        { u"っあ", "", "lx" }, // no doubling before a vowel
        { u"っ", "", "lx" },
        { u"ヴ", "", "v" },
        { u"ヴ", "v", "u" },
    };
    for (const MissCase &c : cases) {
        SpellingMatcher matcher;
        matcher.startLine(table, kanaLine(table, QString::fromUtf16(c.kana)));
        // If one of these is refused, the state is not the one the case describes, so the test
        // stops here.
        for (char letter : c.typed)
            ASSERT_TRUE(matcher.offer(letter)) << c.typed;
        const std::string accepted = matcher.acceptedLetters();
        // Both sides become sets, so this compares which letters are offered and not their order.
        EXPECT_EQ(std::set<char>(accepted.begin(), accepted.end()),
            std::set<char>(c.accepted.begin(), c.accepted.end()))
            << QString::fromUtf16(c.kana).toStdString() << " after '" << c.typed << "'";
        // Runs through all printable ASCII, so capitals, digits and marks are tried too.
        for (char letter = ' '; letter <= '~'; ++letter) {
            if (c.accepted.find(letter) != std::string::npos)
                continue;
            // A fresh copy for each letter keeps one wrongly taken letter from upsetting the
            // checks after it. The refused letter must also leave the typed text as it was.
            SpellingMatcher probe = matcher;
            EXPECT_FALSE(probe.offer(letter)) << c.typed << letter;
            EXPECT_EQ(probe.typed(), c.typed);
        }
    }
}

struct DisplayCase {
    const char16_t *kana;
    std::string typed;
    std::string shown; // the line as it reads after the typed letters
    std::vector<int> kanaEnds; // letters that complete a kana
};

TEST(SpellingMatcher, ShowsTheChosenSpellingUntilTheLearnerTakesAnother)
{
    const RomajiTable table;
    // A typed letter changes the shown spelling only if it does not fit it. "s" keeps "sikaku";
    // "sh" turns the first kana into shi and moves the kana ends from 2, 4, 6 to 3, 5, 7. しゃ stays
    // one kana when typed as silya, so its only end is at letter 5.
    const std::vector<DisplayCase> cases {
        { u"しかく", "", "sikaku", { 2, 4, 6 } },
        { u"しかく", "s", "sikaku", { 2, 4, 6 } },
        { u"しかく", "sh", "shikaku", { 3, 5, 7 } },
        { u"しかく", "shic", "shicaku", { 3, 5, 7 } },
        { u"っし", "", "ssi", { 1, 3 } },
        { u"っし", "c", "cci", { 1, 3 } },
        { u"っし", "x", "xtusi", { 3, 5 } },
        { u"んか", "", "nnka", { 2, 4 } },
        { u"んか", "n", "nnka", { 2, 4 } },
        { u"んか", "nk", "nka", { 1, 3 } },
        { u"んか", "n'", "n'ka", { 2, 4 } },
        { u"しゃしん", "sil", "silyasinn", { 5, 7, 9 } },
        { u"ちゃ", "c", "cha", { 3 } },
        { u"ちゃ", "cy", "cya", { 3 } },
    };
    for (const DisplayCase &c : cases) {
        SpellingMatcher matcher;
        matcher.startLine(table, kanaLine(table, QString::fromUtf16(c.kana)));
        for (char letter : c.typed)
            ASSERT_TRUE(matcher.offer(letter));
        EXPECT_EQ(matcher.text().toStdString(), c.shown) << c.typed;
        std::vector<int> ends;
        // Letters are counted from 1, so the last one is text().size() itself.
        for (int letter = 1; letter <= matcher.text().size(); ++letter)
            if (matcher.endsKana(letter))
                ends.push_back(letter);
        EXPECT_EQ(ends, c.kanaEnds) << c.shown;
    }
}

TEST(SpellingMatcher, ATsuTypedWithItsOwnSpellingIsRow98AndADoubledOne211)
{
    const RomajiTable table;
    SpellingMatcher matcher;
    matcher.startLine(table, kanaLine(table, QStringLiteral("きって")));
    // Kana are counted from 1 here: the second one of きって is っ.
    EXPECT_EQ(matcher.spelledKanaNo(2), Doubling);
    // "ki" completes the first kana, and the x then fits only xtu, so っ changes from 211 to 98.
    for (char letter : std::string("kix"))
        ASSERT_TRUE(matcher.offer(letter));
    EXPECT_EQ(matcher.text(), QStringLiteral("kixtute"));
    EXPECT_EQ(matcher.spelledKanaNo(2), OwnTsu);

    // A member who types every っ on its own is shown 98 and may still double.
    std::vector<KanaNo> own = kanaLine(table, QStringLiteral("きって"));
    // The vector counts from 0, so index 1 is the kana that spelledKanaNo(2) reports.
    own[1] = OwnTsu;
    // Starting a line again on the same matcher drops the letters typed before: the text is back
    // to the shown spelling.
    matcher.startLine(table, own);
    EXPECT_EQ(matcher.text(), QStringLiteral("kiltute"));
    // The t does not fit "ltu" but begins a doubled "tte", which turns 98 back into 211.
    for (char letter : std::string("kit"))
        ASSERT_TRUE(matcher.offer(letter));
    EXPECT_EQ(matcher.text(), QStringLiteral("kitte"));
    EXPECT_EQ(matcher.spelledKanaNo(2), Doubling);
}

TEST(SpellingMatcher, TheLearnersOwnChoicesAreShownFirstAndAlwaysAccepted)
{
    RomajiTable table;
    // 12 is し and 46 is ん. The choices are made before startLine, so the line starts out with
    // them.
    ASSERT_TRUE(table.setShownSpelling(12, QStringLiteral("shi")));
    ASSERT_TRUE(table.setShownSpelling(46, QStringLiteral("n")));
    SpellingMatcher matcher;
    matcher.startLine(table, kanaLine(table, QStringLiteral("しんあ")));
    EXPECT_EQ(matcher.text(), QStringLiteral("shina"));
    // "n" before a vowel is what the line shows, so it stands; "nn" is taken as well.
    EXPECT_EQ(allSpellings(table, QStringLiteral("んあ")),
        (std::set<std::string> { "na", "nna", "xna", "n'a" }));
    EXPECT_EQ(allSpellings(table, QStringLiteral("ん")),
        (std::set<std::string> { "n", "nn", "xn", "n'" }));
}

TEST(SpellingMatcher, ALineNeverGrowsPastItsLetterLimit)
{
    const RomajiTable table;
    SpellingMatcher matcher;
    // The limit of 8 leaves two letters of room above the six shown.
    matcher.startLine(table, kanaLine(table, QStringLiteral("しゅしゅ")), 8); // "syusyu"
    ASSERT_TRUE(matcher.offer('s'));
    ASSERT_TRUE(matcher.offer('h'));
    EXPECT_EQ(matcher.text(), QStringLiteral("shusyu"));
    // The table does know this spelling; only the length rules it out. The refusal must leave the
    // line intact, so that u can still finish "shu" afterwards.
    EXPECT_FALSE(matcher.offer('i')); // "shilyusyu" would be nine letters
    EXPECT_EQ(matcher.text(), QStringLiteral("shusyu"));
    EXPECT_TRUE(matcher.offer('u'));
}

TEST(SpellingMatcher, AKanaWithoutSpellingMakesTheLineUnusable)
{
    const RomajiTable table;
    SpellingMatcher matcher;
    // Kana 0 has no spelling. One such kana in the middle spoils the whole line, so even the a of
    // its first kana, あ, is refused.
    matcher.startLine(table, { 1, 0, 2 });
    EXPECT_FALSE(matcher.usable());
    EXPECT_FALSE(matcher.offer('a'));
}

} // namespace
} // namespace keyrova::romaji
