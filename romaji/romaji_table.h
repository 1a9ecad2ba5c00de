#pragma once
// The romaji table: every kana, kana combination and mark that a romaji question can hold,
// each under a fixed kana number, with its kana text, the spellings the learner may choose
// from, the spelling currently required, and the voice clip that pronounces it.
//
// Design: the rows are typed once as readable data (romaji_table_data.cpp) and copied into
// a RomajiTable by makeRomajiTable(). Everything is constant afterwards except the shown
// spelling (shownSpelling), which the learner's choices replace. Only the shown spelling is
// accepted while typing; the other choices are what the spelling dialog offers.
//
// Kana numbers: 1..213 are rows, 0 is no kana, 214 ends a question line (no row). Row 211
// is っ typed by doubling the next consonant (its spelling "*" is replaced when a line is
// built); row 98 is っ typed with its own spelling. Rows 187, 189, 204 and 205 repeat the
// kana of 182, 184, 79 and 80 with other spellings and are reached only by number.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace keyrova::romaji {

using KanaNo = std::int16_t;

namespace kana_no {
constexpr KanaNo None = 0;
constexpr KanaNo FirstRow = 1;
constexpr KanaNo LastSingleKana = 76; // rows 1..76 are single kana (SingleKanaList)
constexpr KanaNo FirstPair = 77; // rows 77..210: combinations with single rows among them
constexpr KanaNo LastChoosable = 210; // last row with spellings to choose from
constexpr KanaNo OwnTsu = 98; // っ typed with its own spelling ("ltu", "xtu")
constexpr KanaNo LongVowel = 129; // ー
constexpr KanaNo Comma = 167; // 、 (also the answer for a text without a row)
constexpr KanaNo Period = 169; // 。
constexpr KanaNo Vu = 183; // ヴ
constexpr KanaNo SmallYa = 201;
constexpr KanaNo SmallYu = 202;
constexpr KanaNo SmallYo = 203;
constexpr KanaNo DoublingTsu = 211; // っ typed by doubling the next consonant
constexpr KanaNo OpenBracket = 212; // 「
constexpr KanaNo CloseBracket = 213; // 」
constexpr KanaNo LastRow = 213;
constexpr KanaNo LineEnd = 214; // end of a question line in the kana grid
} // namespace kana_no

// Clip ids of the voices are 2000 + the voice number.
constexpr int KanaVoiceClipBase = 2000;

class RomajiTable {
public:
    static constexpr int ArraySize = 215; // rows 0..214; 0 and 214 stay empty
    static constexpr int ChoiceSlots = 6; // choices 0..5; 1..4 are used

    // A table with every row filled and the standard spellings shown.
    RomajiTable() { makeRomajiTable(); }

    // Fills every row and list; afterwards the shown spellings are the standard ones.
    void makeRomajiTable();

    // --- Reading rows (an out-of-range number reads as an empty row) ---
    QString kanaChr(int kanaNo) const;
    QString shownSpelling(int kanaNo) const;
    // Choice 1 is the standard spelling; 0, 5 and unused slots are empty.
    QString romajiChoice(int kanaNo, int choice) const;
    // The offered spellings of a row, choice 1 first, up to the first empty one.
    QStringList choices(int kanaNo) const;
    std::int16_t kanaVoiceNo(int kanaNo) const;
    // The clip that speaks the row (2000 + voice number), or 0 when the row has no voice.
    int voiceClipId(int kanaNo) const;

    // Kana of rows 1..76 joined: character position p holds the kana of row p.
    const QString &singleKanaList() const { return singleKanaList_; }
    // Kana of rows 77..210 joined, "＃＃" standing for the single rows 98, 129, 167, 169,
    // "＃＃＃＃＃＃" for 201..203 and a single "ヴ" for 183.
    const QString &kanaPairList() const { return kanaPairList_; }

    // --- Lookups ---
    // One character: its row 1..76, else ゃ ゅ ょ 201..203, else 167. Two characters: the
    // first row 77..210 with that kana, else 167. Any other length: 0. っ and ヴ give 167;
    // the converter places them itself.
    KanaNo kanaToKanaNo(const QString &kana) const;
    // True when the two-character text is a combination row of the table.
    bool isKanaPair(const QString &kana) const;
    // A syllable of the course syllable lists: a few kana under any of their spellings,
    // else the first row 1..210 whose shown spelling is equal, else 0.
    KanaNo romajiToKanaNo(const QString &syllable) const;

    // --- The learner's choice ---
    // True when spelling is one of the row's offered spellings (for row 211 only "*").
    bool isOfferedSpelling(int kanaNo, const QString &spelling) const;
    // Shows choice `choice` (1-based) of the row; false, and nothing changes, when the row
    // or the choice does not exist.
    bool chooseSpelling(int kanaNo, int choice);
    // Shows spelling for the row when it is offered for it; false otherwise.
    bool setShownSpelling(int kanaNo, const QString &spelling);
    // Index (1-based) of the shown spelling among the row's choices, 0 when not among them.
    int shownChoice(int kanaNo) const;
    // Back to choice 1 for rows 1..210 ("全てを標準に戻す"); 211..213 are left as they are.
    void resetToStandard();

    // A copy of the shown spellings of rows 1..210, for a dialog that may be cancelled.
    using SpellingSnapshot = std::array<QString, ArraySize>;
    SpellingSnapshot snapshotSpellings() const;
    void restoreSpellings(const SpellingSnapshot &snapshot);

private:
    struct Row {
        QString kana;
        QString shown;
        std::array<QString, ChoiceSlots> choices;
        std::int16_t voice = 0;
    };
    static bool inTable(int kanaNo) { return kanaNo >= 0 && kanaNo < ArraySize; }

    std::array<Row, ArraySize> rows_;
    QString singleKanaList_;
    QString kanaPairList_;
};

// The work list of the syllable-list generators: kana numbers, a 0 ends the list.
class SyllableKanaList {
public:
    static constexpr int Size = 10001; // elements 0..10000

    SyllableKanaList()
        : kanaNos_(Size, 0)
    {
    }
    std::int16_t &operator[](int index) { return kanaNos_.at(index); }
    std::int16_t operator[](int index) const { return kanaNos_.at(index); }
    // Zeroes elements 0..500, the part the generators use.
    void clearSyllableKanaNo();

private:
    std::vector<std::int16_t> kanaNos_;
};

} // namespace keyrova::romaji
