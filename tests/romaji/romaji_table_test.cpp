/*
 * Holds the romaji table against a readable copy of its 213 rows, then checks the lookups both
 * ways: from row number to kana, voice and spellings, and from kana or spelling back to the row.
 * expectedRows turns the copy into records that the first test compares one by one. The spelling
 * shown for a row is state: choosing one changes what shownSpelling answers and what
 * romajiToKanaNo finds, until a reset, a restored snapshot or a rebuilt table replaces it. The
 * last test covers SyllableKanaList, which needs no table.
 */
#include "romaji/romaji_table.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <vector>

using namespace keyrova::romaji;

namespace {

// Every row as the learner sees it: number, kana, voice, spellings (choice 1 first) or the
// fixed mark in brackets for rows without choices.
const char ExpectedRows[] = R"(
1 あ 3 a
2 い 16 i/yi
3 う 4 u/wu/whu
4 え 5 e
5 お 6 o
6 か 18 ka/ca
7 き 30 ki
8 く 31 ku/cu/qu
9 け 36 ke
10 こ 42 ko/co
11 さ 39 sa
12 し 28 si/ci/shi
13 す 17 su
14 せ 23 se/ce
15 そ 40 so
16 た 14 ta
17 ち 26 ti/chi
18 つ 38 tu/tsu
19 て 15 te
20 と 27 to
21 な 20 na
22 に 21 ni
23 ぬ 1 nu
24 ね 45 ne
25 の 33 no
26 は 29 ha
27 ひ 41 hi
28 ふ 2 hu/fu
29 へ 12 he
30 ほ 11 ho
31 ま 32 ma
32 み 43 mi
33 む 37 mu
34 め 47 me
35 も 44 mo
36 や 7 ya
37 ゆ 8 yu
38 よ 9 yo
39 ら 22 ra
40 り 34 ri
41 る 46 ru
42 れ 35 re
43 ろ 48 ro
44 わ 10 wa
45 を 58 wo
46 ん 19 nn/xn/n
47 が 220 ga
48 ぎ 221 gi
49 ぐ 222 gu
50 げ 223 ge
51 ご 224 go
52 ざ 225 za
53 じ 226 zi/ji
54 ず 227 zu
55 ぜ 228 ze
56 ぞ 229 zo
57 だ 230 da
58 ぢ 231 di
59 づ 232 du
60 で 233 de
61 ど 234 do
62 ぱ 235 pa
63 ぴ 236 pi
64 ぷ 237 pu
65 ぺ 238 pe
66 ぽ 239 po
67 ば 240 ba
68 び 241 bi
69 ぶ 242 bu
70 べ 243 be
71 ぼ 245 bo
72 ぁ 72 la/xa
73 ぃ 73 li/xi/lyi/xyi
74 ぅ 74 lu/xu
75 ぇ 75 le/xe/lye/xye
76 ぉ 76 lo/xo
77 いぇ 77 ye
78 うぁ 78 wha
79 うぃ 79 whi
80 うぇ 80 whe
81 うぉ 81 who
82 きゃ 82 kya
83 きぃ 83 kyi
84 きゅ 84 kyu
85 きぇ 85 kye
86 きょ 86 kyo
87 くゃ 87 qya
88 くゅ 88 qyu
89 くょ 89 qyo
90 くぁ 90 qwa/qa
91 くぃ 91 qwi/qi/qyi
92 くぅ 92 qwu
93 くぇ 93 qwe/qe/qye
94 くぉ 94 qwo/qo
95 ぎゃ 95 gya
96 ぎぃ 96 gyi
97 ぎゅ 97 gyu
98 っ 38 ltu/xtu
99 ぎぇ 99 gye
100 ぎょ 100 gyo
101 ぐぁ 101 gwa
102 ぐぃ 102 gwi
103 ぐぅ 103 gwu
104 ぐぇ 104 gwe
105 ぐぉ 105 gwo
106 しゃ 106 sya/sha
107 しぃ 107 syi
108 しゅ 108 syu/shu
109 しぇ 109 sye/she
110 しょ 110 syo/sho
111 すぁ 111 swa
112 すぃ 112 swi
113 すぅ 113 swu
114 すぇ 114 swe
115 すぉ 115 swo
116 じゃ 116 zya/ja/jya
117 じぃ 117 zyi/jyi
118 じゅ 118 zyu/ju/jyu
119 じぇ 119 zye/je/jye
120 じょ 120 zyo/jo/jyo
121 ちゃ 121 tya/cha/cya
122 ちぃ 122 tyi/cyi
123 ちゅ 123 tyu/chu/cyu
124 ちぇ 124 tye/che/cye
125 ちょ 125 tyo/cho/cyo
126 つぁ 126 tsa
127 つぃ 127 tsi
128 つぇ 128 tse
129 ー 13 -
130 つぉ 130 tso
131 てゃ 131 tha
132 てぃ 132 thi
133 てゅ 133 thu
134 てぇ 134 the
135 てょ 135 tho
136 とぁ 136 twa
137 とぃ 137 twi
138 とぅ 138 twu
139 とぇ 139 twe
140 とぉ 140 two
141 ぢゃ 141 dya
142 ぢぃ 142 dyi
143 ぢゅ 143 dyu
144 ぢぇ 144 dye
145 ぢょ 145 dyo
146 でゃ 146 dha
147 でぃ 147 dhi
148 でゅ 148 dhu
149 でぇ 149 dhe
150 でょ 150 dho
151 どぁ 151 dwa
152 どぃ 152 dwi
153 どぅ 153 dwu
154 どぇ 154 dwe
155 どぉ 155 dwo
156 にゃ 156 nya
157 にぃ 157 nyi
158 にゅ 158 nyu
159 にぇ 159 nye
160 にょ 160 nyo
161 ひゃ 161 hya
162 ひぃ 162 hyi
163 ひゅ 163 hyu
164 ひぇ 164 hye
165 ひょ 165 hyo
166 ふゃ 166 fya
167 、 63 ,
168 ふゅ 168 fyu
169 。 64 .
170 ふょ 170 fyo
171 ふぁ 171 fwa/fa
172 ふぃ 172 fwi/fi/fyi
173 ふぅ 173 fwu
174 ふぇ 174 fwe/fe/fye
175 ふぉ 175 fwo/fo
176 びゃ 176 bya
177 びぃ 177 byi
178 びゅ 178 byu
179 びぇ 179 bye
180 びょ 180 byo
181 ヴぁ 181 va
182 ヴぃ 182 vi
183 ヴ 183 vu
184 ヴぇ 184 ve
185 ヴぉ 185 vo
186 ヴゃ 186 vya
187 ヴぃ 187 vyi
188 ヴゅ 188 vyu
189 ヴぇ 189 vye
190 ヴょ 190 vyo
191 ぴゃ 191 pya
192 ぴぃ 192 pyi
193 ぴゅ 193 pyu
194 ぴぇ 194 pye
195 ぴょ 195 pyo
196 みゃ 196 mya
197 みぃ 197 myi
198 みゅ 198 myu
199 みぇ 199 mye
200 みょ 200 myo
201 ゃ 201 lya/xya
202 ゅ 202 lyu/xyu
203 ょ 203 lyo/xyo
204 うぃ 204 wi
205 うぇ 205 we
206 りゃ 206 rya
207 りぃ 207 ryi
208 りゅ 208 ryu
209 りぇ 209 rye
210 りょ 210 ryo
211 っ 0 (*)
212 「 60 ([)
213 」 61 (])
)";

// One parsed line. choices stays empty for rows with a fixed mark; shown is what a new table must
// answer before anything has been chosen.
struct ExpectedRow {
    int kanaNo;
    QString kana;
    int voice;
    QStringList choices;
    QString shown;
};

// Parses ExpectedRows by position, so each line needs exactly four fields with single spaces
// between them: a doubled space would push the voice number out of its place.
std::vector<ExpectedRow> expectedRows()
{
    std::vector<ExpectedRow> rows;
    // The raw string begins and ends with a line break, and the empty pieces these leave would
    // have no fields to read.
    for (const QString &line : QString::fromUtf8(ExpectedRows).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        ExpectedRow row { parts[0].toInt(), parts[1], parts[2].toInt(), {}, {} };
        if (parts[3].startsWith('(')) {
            // Takes the brackets off: "(*)" has three characters, and mid(1, 1) leaves "*".
            row.shown = parts[3].mid(1, parts[3].size() - 2);
        } else {
            row.choices = parts[3].split('/');
            // The first choice is the standard spelling, the one a new table shows.
            row.shown = row.choices.first();
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(RomajiTable, EveryRowHasItsKanaVoiceAndSpellings)
{
    const RomajiTable table;
    const std::vector<ExpectedRow> rows = expectedRows();
    // Without this, a line missing from the list would just mean one row fewer compared.
    ASSERT_EQ(rows.size(), 213u);
    for (const ExpectedRow &row : rows) {
        SCOPED_TRACE(row.kanaNo);
        EXPECT_EQ(table.kanaChr(row.kanaNo), row.kana);
        EXPECT_EQ(table.kanaVoiceNo(row.kanaNo), row.voice);
        EXPECT_EQ(table.choices(row.kanaNo), row.choices);
        EXPECT_EQ(table.shownSpelling(row.kanaNo), row.shown);
        // Choices are numbered from 1 and no row has more than four (row 73 has li, xi, lyi and
        // xyi), so 0 and 5 lie just outside for every row.
        EXPECT_TRUE(table.romajiChoice(row.kanaNo, 0).isEmpty());
        EXPECT_TRUE(table.romajiChoice(row.kanaNo, 5).isEmpty());
    }
    // Numbers on both sides of 1 to 213 must give empty answers or 0, so callers can pass an
    // unknown row.
    for (int outside : { -1, 0, 214, 215 }) {
        EXPECT_TRUE(table.kanaChr(outside).isEmpty()) << outside;
        EXPECT_TRUE(table.shownSpelling(outside).isEmpty()) << outside;
        EXPECT_EQ(table.kanaVoiceNo(outside), 0) << outside;
        EXPECT_TRUE(table.choices(outside).isEmpty()) << outside;
    }
}

TEST(RomajiTable, VoiceNumbersFollowTheirRule)
{
    const RomajiTable table;
    // Voices for rows 47 to 71 run on from 220, but 244 is left out: row 70 has 243 and row 71 has
    // 245. A plain n + 173 would be wrong for the last row.
    const int voiced[] = { 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233,
        234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 245 };
    for (int n = 47; n <= 71; ++n)
        EXPECT_EQ(table.kanaVoiceNo(n), voiced[n - 47]) << n;
    // From row 72 to 210 the voice number equals the row number, apart from these four. Row 98,
    // the っ with its own spelling, shares voice 38 with つ in row 18.
    const std::map<int, int> exceptions = { { 98, 38 }, { 129, 13 }, { 167, 63 }, { 169, 64 } };
    for (int n = 72; n <= 210; ++n) {
        const auto found = exceptions.find(n);
        EXPECT_EQ(table.kanaVoiceNo(n), found == exceptions.end() ? n : found->second) << n;
    }
    // A clip id is the voice number plus 2000: ば has voice 240 and gives 2240, あ has voice 3 and
    // gives 2003. The doubling っ has no voice and answers 0, not 2000.
    EXPECT_EQ(table.voiceClipId(67), 2240); // ば
    EXPECT_EQ(table.voiceClipId(71), 2245); // ぼ
    EXPECT_EQ(table.voiceClipId(1), 2003);
    EXPECT_EQ(table.voiceClipId(kana_no::DoublingTsu), 0);
}

TEST(RomajiTable, KanaListsLineUpWithTheRows)
{
    const RomajiTable table;
    // Rows 1 to 76 hold one character each, so a position in this list, counted from 1, is the row
    // number itself.
    ASSERT_EQ(table.singleKanaList().size(), 76);
    for (int p = 1; p <= 76; ++p)
        EXPECT_EQ(QString(table.singleKanaList().at(p - 1)), table.kanaChr(p)) << p;

    // The pair list must answer the classic search (first position p, row Int(p / 2) + 77)
    // with the first row of that kana, for every combination row.
    const QString &pairs = table.kanaPairList();
    // 134 rows of two characters would make 268, but the list has 267. The halving absorbs the
    // shift by one: a start at 2k + 1 and a start at 2k both give k, and so the same row.
    EXPECT_EQ(pairs.size(), 2 * (210 - 77 + 1) - 1);
    for (int n = 77; n <= 210; ++n) {
        const QString kana = table.kanaChr(n);
        // Some rows in this range, such as っ in 98 and ー in 129, hold a single character and are
        // not found by the pair search.
        if (kana.size() != 2)
            continue;
        // The search rule counts positions from 1 while indexOf counts from 0, so a miss becomes
        // 0.
        const int p = int(pairs.indexOf(kana)) + 1;
        ASSERT_GT(p, 0) << n;
        const int found = p / 2 + 77;
        // Also catches a hit that straddles two entries, since the row worked out from it would
        // hold a different kana.
        EXPECT_EQ(table.kanaChr(found), kana) << n;
        // Some kana appear twice: うぃ is in rows 79 and 204, ヴぃ in 182 and 187. The earlier row
        // answers for both, so found may be smaller than n but never larger.
        EXPECT_LE(found, n) << n;
    }
}

TEST(RomajiTable, KanaToKanaNo)
{
    const RomajiTable table;
    // Two answers stand for a failure. One or two characters that are not found give 167, which is
    // also the row of 、, so a caller cannot tell the two apart by number; an empty text or one of
    // three characters gives 0. A lone っ or ヴ gives 167 too, although the table has rows for them.
    // "ぃう" is the end of うぃ and the start of うぇ, two neighbouring entries, and must not pass as a
    // pair.
    const std::pair<const char *, int> cases[] = {
        { "あ", 1 },
        { "ん", 46 },
        { "が", 47 },
        { "ぼ", 71 },
        { "ぁ", 72 },
        { "ぉ", 76 },
        { "ゃ", 201 },
        { "ゅ", 202 },
        { "ょ", 203 },
        { "っ", 167 },
        { "ヴ", 167 },
        { "漢", 167 },
        { "いぇ", 77 },
        { "うぃ", 79 },
        { "うぇ", 80 },
        { "ぎゃ", 95 },
        { "ぎぇ", 99 },
        { "しゃ", 106 },
        { "ふぁ", 171 },
        { "ヴぁ", 181 },
        { "ヴぃ", 182 },
        { "ヴぇ", 184 },
        { "ヴゃ", 186 },
        { "りょ", 210 },
        { "かき", 167 },
        { "ぃう", 167 },
        { "＃＃", 167 },
        { "", 0 },
        { "しゃし", 0 },
    };
    for (const auto &[kana, kanaNo] : cases)
        EXPECT_EQ(table.kanaToKanaNo(QString::fromUtf8(kana)), kanaNo) << kana;
    EXPECT_TRUE(table.isKanaPair(QStringLiteral("ヴぉ")));
    EXPECT_FALSE(table.isKanaPair(QStringLiteral("かき")));
    EXPECT_FALSE(table.isKanaPair(QStringLiteral("、")));
}

TEST(RomajiTable, RomajiToKanaNoKnowsEverySpellingOfAFewKana)
{
    RomajiTable table;
    // A few rows are found under any of their spellings: "shi" gives 12 although the table shows
    // "si". Others are found only under the one shown, so "sha" gives 0 while row 106 shows "sya".
    // The fixed marks "*" and "[" are not found at all.
    const std::pair<const char *, int> cases[] = {
        { "nn", 46 },
        { "n", 46 },
        { "i", 2 },
        { "whu", 3 },
        { "ca", 6 },
        { "qu", 8 },
        { "co", 10 },
        { "shi", 12 },
        { "si", 12 },
        { "ce", 14 },
        { "ji", 53 },
        { "chi", 17 },
        { "tsu", 18 },
        { "fu", 28 },
        { "ー", 129 },
        { "-", 129 },
        { ",", 167 },
        { ".", 169 },
        { "sya", 106 },
        { "wi", 204 },
        { "whi", 79 },
        { "ltu", 98 },
        { "gya", 95 },
        { "", 0 },
        { "sha", 0 },
        { "xyz", 0 },
        { "*", 0 },
        { "[", 0 },
    };
    for (const auto &[syllable, kanaNo] : cases)
        EXPECT_EQ(table.romajiToKanaNo(QString::fromUtf8(syllable)), kanaNo) << syllable;

    // A replaced spelling is found under the new one only.
    ASSERT_TRUE(table.chooseSpelling(106, 2));
    EXPECT_EQ(table.romajiToKanaNo(QStringLiteral("sha")), 106);
    EXPECT_EQ(table.romajiToKanaNo(QStringLiteral("sya")), 0);
}

TEST(RomajiTable, ChoosingAndRestoringSpellings)
{
    RomajiTable table;
    EXPECT_EQ(table.choices(73), (QStringList { "li", "xi", "lyi", "xyi" }));

    // A snapshot does not follow later changes to the table. This one keeps the standard spellings
    // and chosen, taken further down, keeps "shi"; each is restored after the table has moved on.
    const RomajiTable::SpellingSnapshot before = table.snapshotSpellings();
    ASSERT_TRUE(table.chooseSpelling(12, 3));
    EXPECT_EQ(table.shownSpelling(12), QStringLiteral("shi"));
    EXPECT_EQ(table.shownChoice(12), 3);
    // Chooses by the text instead of the number, and accepts only a whole spelling offered for the
    // row: "sh", the beginning of "shi", is refused below.
    ASSERT_TRUE(table.setShownSpelling(98, QStringLiteral("xtu")));

    // Choices that do not exist change nothing.
    EXPECT_FALSE(table.chooseSpelling(12, 4));
    EXPECT_FALSE(table.chooseSpelling(12, 0));
    EXPECT_FALSE(table.chooseSpelling(211, 1));
    EXPECT_FALSE(table.chooseSpelling(214, 1));
    EXPECT_FALSE(table.setShownSpelling(12, QStringLiteral("sh")));
    EXPECT_FALSE(table.setShownSpelling(12, QString()));
    EXPECT_FALSE(table.setShownSpelling(211, QStringLiteral("x")));
    EXPECT_EQ(table.shownSpelling(12), QStringLiteral("shi"));

    // "全てを標準に戻す", then cancel: the spellings from before the dialog come back.
    const RomajiTable::SpellingSnapshot chosen = table.snapshotSpellings();
    table.resetToStandard();
    EXPECT_EQ(table.shownSpelling(12), QStringLiteral("si"));
    EXPECT_EQ(table.shownSpelling(98), QStringLiteral("ltu"));
    // Fixed marks have no first choice to go back to, so a reset has to leave them standing.
    EXPECT_EQ(table.shownSpelling(211), QStringLiteral("*"));
    EXPECT_EQ(table.shownSpelling(213), QStringLiteral("]"));
    table.restoreSpellings(chosen);
    EXPECT_EQ(table.shownSpelling(12), QStringLiteral("shi"));
    table.restoreSpellings(before);
    EXPECT_EQ(table.shownSpelling(12), QStringLiteral("si"));

    // Building the table again brings back the standard spellings.
    table.chooseSpelling(46, 3);
    table.makeRomajiTable();
    EXPECT_EQ(table.shownSpelling(46), QStringLiteral("nn"));
}

TEST(SyllableKanaList, ClearZeroesTheGeneratorsPart)
{
    // Indexes 500 and 501 sit on either side of the border: clearing covers 0 to 500 and leaves
    // the rest. 10000 is the last index, and the access is checked, so 10001 throws instead of
    // reading past the end.
    SyllableKanaList list;
    list[0] = 1;
    list[500] = 2;
    list[501] = 3;
    list[10000] = 4;
    list.clearSyllableKanaNo();
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[500], 0);
    EXPECT_EQ(list[501], 3);
    EXPECT_EQ(list[10000], 4);
    EXPECT_THROW(list[10001], std::out_of_range);
}
