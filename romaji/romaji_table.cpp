/*
 * Copies the typed rows into an array indexed by kana number and answers lookups by number, kana
 * text or romaji syllable. The constructor runs makeRomajiTable(), which also joins the kana of
 * rows 1..76 into the string that kanaToKanaNo() searches. chooseSpelling() and setShownSpelling()
 * replace a row's shown text with one of its offered choices, and a snapshot can put the earlier
 * texts back. romajiToKanaNo() compares against the shown text, so apart from the aliases and the
 * long vowel mark its answers follow the learner's choice.
 */
#include "romaji/romaji_table.h"

#include "romaji/romaji_table_data.h"

#include <algorithm>
#include <array>

namespace keyrova::romaji {
namespace {

// The syllable lists are written in one fixed spelling, so these kana are recognised under
// every spelling whatever the learner chose. Checked in this order.
struct SyllableAlias {
    std::array<const char *, 3> spellings; // unused slots are null
    KanaNo kanaNo;
};
const SyllableAlias SyllableAliases[] = {
    { { "nn", "xn", "n" }, 46 },
    { { "yi", "i" }, 2 },
    { { "wu", "u", "whu" }, 3 },
    { { "ca", "ka" }, 6 },
    { { "cu", "ku", "qu" }, 8 },
    { { "co", "ko" }, 10 },
    { { "ci", "si", "shi" }, 12 },
    { { "ce", "se" }, 14 },
    { { "ji", "zi" }, 53 },
    { { "chi", "ti" }, 17 },
    { { "tsu", "tu" }, 18 },
    { { "fu", "hu" }, 28 },
};
const QString LongVowelMark = QStringLiteral("ー");

} // namespace

void RomajiTable::makeRomajiTable()
{
    // Starting from empty rows keeps old choices from surviving a refill; choices() relies on the
    // first empty slot to end its list.
    rows_ = {};
    for (const detail::RomajiRowData &data : detail::romajiRows()) {
        Row &row = rows_.at(data.kanaNo);
        row.kana = QString::fromUtf8(data.kana);
        row.voice = data.voice;
        // Data index i goes to slot i + 1, so slot 0 stays empty and the four possible entries
        // land in 1..4. The first null ends the row.
        for (std::size_t i = 0; i < data.choices.size() && data.choices[i]; ++i)
            row.choices[i + 1] = QString::fromLatin1(data.choices[i]);
        row.shown = data.shownWithoutChoices ? QString::fromLatin1(data.shownWithoutChoices)
                                             : row.choices[1];
    }
    singleKanaList_.clear();
    for (int n = kana_no::FirstRow; n <= kana_no::LastSingleKana; ++n)
        singleKanaList_ += rows_[n].kana;
    kanaPairList_ = QString::fromUtf8(detail::kanaPairListText());
}

QString RomajiTable::kanaChr(int kanaNo) const
{
    return inTable(kanaNo) ? rows_[kanaNo].kana : QString();
}

QString RomajiTable::shownSpelling(int kanaNo) const
{
    return inTable(kanaNo) ? rows_[kanaNo].shown : QString();
}

QString RomajiTable::romajiChoice(int kanaNo, int choice) const
{
    if (!inTable(kanaNo) || choice < 0 || choice >= ChoiceSlots)
        return {};
    return rows_[kanaNo].choices[choice];
}

QStringList RomajiTable::choices(int kanaNo) const
{
    QStringList offered;
    for (int i = 1; i < ChoiceSlots && !romajiChoice(kanaNo, i).isEmpty(); ++i)
        offered << romajiChoice(kanaNo, i);
    return offered;
}

std::int16_t RomajiTable::kanaVoiceNo(int kanaNo) const
{
    return inTable(kanaNo) ? rows_[kanaNo].voice : std::int16_t(0);
}

int RomajiTable::voiceClipId(int kanaNo) const
{
    const int voice = kanaVoiceNo(kanaNo);
    return voice == 0 ? 0 : KanaVoiceClipBase + voice;
}

KanaNo RomajiTable::kanaToKanaNo(const QString &kana) const
{
    if (kana.size() == 1) {
        const qsizetype index = singleKanaList_.indexOf(kana);
        // The position equals the row less one because each of the 76 rows adds one character: ん
        // at index 45 gives row 46.
        if (index >= 0)
            return KanaNo(index + 1);
        if (kana == QStringLiteral("ゃ"))
            return kana_no::SmallYa;
        if (kana == QStringLiteral("ゅ"))
            return kana_no::SmallYu;
        if (kana == QStringLiteral("ょ"))
            return kana_no::SmallYo;
        return kana_no::Comma;
    }
    if (kana.size() == 2) {
        // Whole rows only: a text straddling two rows of the pair list is no combination.
        for (int n = kana_no::FirstPair; n <= kana_no::LastChoosable; ++n) {
            // The lowest row wins where two rows share a kana, so the kana of 182 and 187 gives
            // 182.
            if (rows_[n].kana == kana)
                return KanaNo(n);
        }
        return kana_no::Comma;
    }
    return kana_no::None;
}

bool RomajiTable::isKanaPair(const QString &kana) const
{
    // The length test is needed: for other lengths kanaToKanaNo() returns 0, which also differs
    // from 167 and would pass as a pair.
    return kana.size() == 2 && kanaToKanaNo(kana) != kana_no::Comma;
}

KanaNo RomajiTable::romajiToKanaNo(const QString &syllable) const
{
    // An empty syllable would otherwise equal the shown text of a row that has none.
    if (syllable.isEmpty())
        return kana_no::None;
    // The aliases come before the rows, so "si" gives 12 even while row 12 shows "shi".
    for (const SyllableAlias &alias : SyllableAliases) {
        for (const char *spelling : alias.spellings) {
            if (spelling && syllable == QLatin1String(spelling))
                return alias.kanaNo;
        }
    }
    if (syllable == LongVowelMark)
        return kana_no::LongVowel;
    for (int n = kana_no::FirstRow; n <= kana_no::LastChoosable; ++n) {
        if (rows_[n].shown == syllable)
            return KanaNo(n);
    }
    return kana_no::None;
}

bool RomajiTable::isOfferedSpelling(int kanaNo, const QString &spelling) const
{
    // Row 211 holds a fixed mark outside its choices, so it is compared with the shown text.
    if (kanaNo == kana_no::DoublingTsu)
        return spelling == rows_[kanaNo].shown;
    return !spelling.isEmpty() && choices(kanaNo).contains(spelling);
}

bool RomajiTable::chooseSpelling(int kanaNo, int choice)
{
    if (choice < 1)
        return false;
    // An unknown row or slot also reads as empty, so the test below guards the index into rows_ as
    // well.
    const QString spelling = romajiChoice(kanaNo, choice);
    if (spelling.isEmpty())
        return false;
    rows_[kanaNo].shown = spelling;
    return true;
}

bool RomajiTable::setShownSpelling(int kanaNo, const QString &spelling)
{
    if (!isOfferedSpelling(kanaNo, spelling))
        return false;
    rows_[kanaNo].shown = spelling;
    return true;
}

int RomajiTable::shownChoice(int kanaNo) const
{
    // indexOf() gives -1 for a missing spelling, which becomes 0 here.
    return int(choices(kanaNo).indexOf(shownSpelling(kanaNo))) + 1;
}

void RomajiTable::resetToStandard()
{
    for (int n = kana_no::FirstRow; n <= kana_no::LastChoosable; ++n)
        rows_[n].shown = rows_[n].choices[1];
}

RomajiTable::SpellingSnapshot RomajiTable::snapshotSpellings() const
{
    SpellingSnapshot snapshot;
    for (int n = kana_no::FirstRow; n <= kana_no::LastChoosable; ++n)
        snapshot[n] = rows_[n].shown;
    return snapshot;
}

void RomajiTable::restoreSpellings(const SpellingSnapshot &snapshot)
{
    // Entries outside 1..210 are empty in a snapshot; copying them too would wipe the marks of
    // 211..213.
    for (int n = kana_no::FirstRow; n <= kana_no::LastChoosable; ++n)
        rows_[n].shown = snapshot[n];
}

void SyllableKanaList::clearSyllableKanaNo()
{
    std::fill(kanaNos_.begin(), kanaNos_.begin() + 501, std::int16_t(0));
}

} // namespace keyrova::romaji
