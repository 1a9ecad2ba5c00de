/*
 * Checks how a KeyboardModel is filled for the alphabet, romaji and kana courses, and how
 * characters and virtual key codes are then looked up in it. Expected values stand in row tables,
 * and the fill tests start from a model with made-up geometry and keep an untouched copy, so that
 * they can tell what a fill writes from what it must leave alone. The keyboard type check runs
 * against a fake source and a message box that only records; the subtype it stores is then used by
 * the kana fill, so the check has to come first.
 */
#include "keyboard/key_table.h"
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <vector>

using namespace keyrova::keyboard;
using keyrova::platform::CourseSet;
namespace platform = keyrova::platform;

namespace {

// A model whose keys carry distinct geometry, as if a layout file had been read.
KeyboardModel modelWithGeometry()
{
    // The values differ from key to key, so a record copied from the wrong key shows up in a
    // comparison. Key 3, for example, gets topX 300, topY 301, the left hand, and { 1, 31, 3 } as
    // its frame 1.
    KeyboardModel model;
    for (int key = 1; key <= LayoutKeyCount; ++key) {
        KeyRecord &record = model.keyTable[key];
        record.topX = std::int16_t(100 * key);
        record.topY = std::int16_t(100 * key + 1);
        // Hands simply alternate, which is not how the fills assign them: keys 1 to 6 all expect
        // the same hand in AlphabetRows. A fill that forgot to write the hand would therefore fail
        // on every second key there.
        record.hand = key % 2 ? HandLeft : HandRight;
        for (int f = 0; f < FramesPerKey; ++f)
            record.frames[f] = { std::int16_t(f), float(key * 10 + f), float(key) };
    }
    return model;
}

// One expected key after an alphabet fill. A vk of 0 means the key has no code, and a null
// character means that no lookup is tried. Key 48 has a null unshifted character because its
// backslash is also on key 13, which findKey() returns first.
struct AlphabetRow {
    int key;
    const char16_t *label;
    int vk;
    int hand; // 0: as read
    const char16_t *unshifted;
    const char16_t *shifted; // nullptr: none
    int shiftedVoice;
};

// The alphabet fill, key by key.
const AlphabetRow AlphabetRows[] = {
    { 1, u"１", 49, 1, u"1", u"!", 63 },
    { 2, u"２", 50, 1, u"2", u"\"", 64 },
    { 3, u"３", 51, 1, u"3", u"#", 65 },
    { 4, u"４", 52, 1, u"4", u"$", 66 },
    { 5, u"５", 53, 1, u"5", u"%", 67 },
    { 6, u"６", 54, 1, u"6", u"&", 68 },
    { 7, u"７", 55, 2, u"7", u"'", 69 },
    { 8, u"８", 56, 2, u"8", u"(", 70 },
    { 9, u"９", 57, 2, u"9", u")", 71 },
    { 10, u"０", 48, 2, u"0", nullptr, 0 },
    { 11, u"－", 189, 2, u"-", u"=", 73 },
    { 12, u"＾", 222, 2, u"^", u"~", 74 },
    { 13, u"￥", 220, 2, u"\\", u"|", 75 },
    { 14, u"q", 81, 1, u"q", u"Q", 0 },
    { 15, u"w", 87, 1, u"w", u"W", 0 },
    { 16, u"e", 69, 1, u"e", u"E", 0 },
    { 17, u"r", 82, 1, u"r", u"R", 0 },
    { 18, u"t", 84, 1, u"t", u"T", 0 },
    { 19, u"y", 89, 2, u"y", u"Y", 0 },
    { 20, u"u", 85, 2, u"u", u"U", 0 },
    { 21, u"i", 73, 2, u"i", u"I", 0 },
    { 22, u"o", 79, 2, u"o", u"O", 0 },
    { 23, u"p", 80, 2, u"p", u"P", 0 },
    { 24, u"@", 192, 2, u"@", u"`", 76 },
    { 25, u"[", 219, 2, u"[", u"{", 77 },
    { 26, u"a", 65, 1, u"a", u"A", 0 },
    { 27, u"s", 83, 1, u"s", u"S", 0 },
    { 28, u"d", 68, 1, u"d", u"D", 0 },
    { 29, u"f", 70, 1, u"f", u"F", 0 },
    { 30, u"g", 71, 1, u"g", u"G", 0 },
    { 31, u"h", 72, 2, u"h", u"H", 0 },
    { 32, u"j", 74, 2, u"j", u"J", 0 },
    { 33, u"k", 75, 2, u"k", u"K", 0 },
    { 34, u"l", 76, 2, u"l", u"L", 0 },
    { 35, u";", 187, 2, u";", u"+", 78 },
    { 36, u":", 186, 2, u":", u"*", 79 },
    { 37, u"]", 221, 2, u"]", u"}", 80 },
    { 38, u"z", 90, 1, u"z", u"Z", 0 },
    { 39, u"x", 88, 1, u"x", u"X", 0 },
    { 40, u"c", 67, 1, u"c", u"C", 0 },
    { 41, u"v", 86, 1, u"v", u"V", 0 },
    { 42, u"b", 66, 1, u"b", u"B", 0 },
    { 43, u"n", 78, 2, u"n", u"N", 0 },
    { 44, u"m", 77, 2, u"m", u"M", 0 },
    { 45, u",", 188, 2, u",", u"<", 81 },
    { 46, u".", 190, 2, u".", u">", 82 },
    { 47, u"/", 191, 2, u"/", u"?", 83 },
    { 48, u"\\", 226, 2, nullptr, u"_", 84 },
    { 49, u" ", 32, 0, u" ", nullptr, 0 },
    { 50, u"BackSpace", 0, 0, nullptr, nullptr, 0 },
    { 51, u"tab", 0, 0, nullptr, nullptr, 0 },
    { 52, u"Enter", 0, 0, nullptr, nullptr, 0 },
    { 53, u"CapsLock", 0, 0, nullptr, nullptr, 0 },
    { 54, u"Lshift", 0, 0, nullptr, nullptr, 0 },
    { 55, u"Lctrl", 0, 0, nullptr, nullptr, 0 },
    { 56, u"Rshift", 0, 0, nullptr, nullptr, 0 },
    { 57, u"Rctrl", 0, 0, nullptr, nullptr, 0 },
    { 58, u"Lalt", 0, 0, nullptr, nullptr, 0 },
    { 59, u"Ralt", 0, 0, nullptr, nullptr, 0 },
    { 60, u"無変換", 0, 0, nullptr, nullptr, 0 },
    { 61, u"変換", 0, 0, nullptr, nullptr, 0 },
    { 62, u"ひらがな", 0, 0, nullptr, nullptr, 0 },
};

// One expected entry after a kana fill. Rows 1 to 49 are typed without shift and have baseKey 0;
// rows 50 to 64 are typed with shift and share the code of the key they lie on, as ぁ in row 51 has
// code 51 like あ on key 3. In these rows marks is 0 where neither mark has a clip, 1 where only
// the dakuten has one (た, 230) and 3 where both have one (は, 240 and 235).
struct KanaRow {
    int key;
    const char16_t *kana;
    int vk;
    int hand; // 0: as read
    int baseKey; // shifted kana: the key it lies on
    int marks;
    int dakuten;
    int handakuten;
};

const KanaRow KanaRows[] = {
    { 1, u"ぬ", 49, 0, 0, 0, 0, 0 },
    { 2, u"ふ", 50, 0, 0, 3, 242, 237 },
    { 3, u"あ", 51, 0, 0, 0, 0, 0 },
    { 4, u"う", 52, 0, 0, 0, 0, 0 },
    { 5, u"え", 53, 0, 0, 0, 0, 0 },
    { 6, u"お", 54, 0, 0, 0, 0, 0 },
    { 7, u"や", 55, 0, 0, 0, 0, 0 },
    { 8, u"ゆ", 56, 0, 0, 0, 0, 0 },
    { 9, u"よ", 57, 0, 0, 0, 0, 0 },
    { 10, u"わ", 48, 0, 0, 0, 0, 0 },
    { 11, u"ほ", 189, 0, 0, 3, 245, 239 },
    { 12, u"へ", 222, 0, 0, 3, 243, 238 },
    { 13, u"ー", 220, 0, 0, 0, 0, 0 },
    { 14, u"た", 81, 0, 0, 1, 230, 0 },
    { 15, u"て", 87, 0, 0, 1, 233, 0 },
    { 16, u"い", 69, 0, 0, 0, 0, 0 },
    { 17, u"す", 82, 0, 0, 1, 227, 0 },
    { 18, u"か", 84, 0, 0, 1, 220, 0 },
    { 19, u"ん", 89, 0, 0, 0, 0, 0 },
    { 20, u"な", 85, 0, 0, 0, 0, 0 },
    { 21, u"に", 73, 0, 0, 0, 0, 0 },
    { 22, u"ら", 79, 0, 0, 0, 0, 0 },
    { 23, u"せ", 80, 0, 0, 1, 228, 0 },
    { 24, u"゛", 192, 0, 0, 0, 0, 0 },
    { 25, u"゜", 219, 0, 0, 0, 0, 0 },
    { 26, u"ち", 65, 0, 0, 1, 231, 0 },
    { 27, u"と", 83, 0, 0, 1, 234, 0 },
    { 28, u"し", 68, 0, 0, 1, 226, 0 },
    { 29, u"は", 70, 0, 0, 3, 240, 235 },
    { 30, u"き", 71, 0, 0, 1, 221, 0 },
    { 31, u"く", 72, 0, 0, 1, 222, 0 },
    { 32, u"ま", 74, 0, 0, 0, 0, 0 },
    { 33, u"の", 75, 0, 0, 0, 0, 0 },
    { 34, u"り", 76, 0, 0, 0, 0, 0 },
    { 35, u"れ", 187, 0, 0, 0, 0, 0 },
    { 36, u"け", 186, 0, 0, 1, 223, 0 },
    { 37, u"む", 221, 0, 0, 0, 0, 0 },
    { 38, u"つ", 90, 0, 0, 1, 232, 0 },
    { 39, u"さ", 88, 0, 0, 1, 225, 0 },
    { 40, u"そ", 67, 0, 0, 1, 229, 0 },
    { 41, u"ひ", 86, 0, 0, 3, 241, 236 },
    { 42, u"こ", 66, 0, 0, 1, 224, 0 },
    { 43, u"み", 78, 0, 0, 0, 0, 0 },
    { 44, u"も", 77, 0, 0, 0, 0, 0 },
    { 45, u"ね", 188, 0, 0, 0, 0, 0 },
    { 46, u"る", 190, 0, 0, 0, 0, 0 },
    { 47, u"め", 191, 0, 0, 0, 0, 0 },
    { 48, u"ろ", 226, 0, 0, 0, 0, 0 },
    { 49, u" ", 32, 0, 0, 0, 0, 0 },
    { 50, u"・", 191, 2, 47, 0, 0, 0 },
    { 51, u"ぁ", 51, 1, 3, 0, 0, 0 },
    { 52, u"ぅ", 52, 1, 4, 0, 0, 0 },
    { 53, u"ぇ", 53, 1, 5, 0, 0, 0 },
    { 54, u"ぉ", 54, 1, 6, 0, 0, 0 },
    { 55, u"ゃ", 55, 2, 7, 0, 0, 0 },
    { 56, u"ゅ", 56, 2, 8, 0, 0, 0 },
    { 57, u"ょ", 57, 2, 9, 0, 0, 0 },
    { 58, u"を", 48, 2, 10, 0, 0, 0 },
    { 59, u"ぃ", 69, 1, 16, 0, 0, 0 },
    { 60, u"「", 219, 2, 25, 0, 0, 0 },
    { 61, u"」", 221, 2, 37, 0, 0, 0 },
    { 62, u"っ", 90, 1, 38, 0, 0, 0 },
    { 63, u"、", 188, 2, 45, 0, 0, 0 },
    { 64, u"。", 190, 2, 46, 0, 0, 0 },
};

// Labels expected from entry 65 of the key table on, in the same order as keys 50 to 62 of the
// alphabet fill. The kana fill needs entries 50 to 64 for its shifted kana, so these keys move up
// by 15.
const char16_t *const KanaSpecialLabels[] = { u"BackSpace", u"tab", u"Enter", u"CapsLock",
    u"Lshift", u"Lctrl", u"Rshift", u"Rctrl", u"Lalt", u"Ralt", u"無変換", u"変換", u"ひらがな" };

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(AlphabetFill, EveryKey)
{
    // Stays as it was before the fill, to compare against the fields the fill must not touch.
    const KeyboardModel read = modelWithGeometry();
    KeyboardModel model = read;
    model.fillAlphabetKeyTable(CourseSet::Alphabet);
    for (const AlphabetRow &row : AlphabetRows) {
        SCOPED_TRACE(row.key);
        const KeyRecord &record = model.keyTable[row.key];
        EXPECT_EQ(record.label, q(row.label));
        EXPECT_EQ(model.keyVkCode[row.key], row.vk);
        // Keys 50 to 62 all have code 0, so a lookup from the code back to one key means nothing
        // for them.
        if (row.vk != 0) {
            EXPECT_EQ(model.keyForVirtualKey(row.vk), row.key);
        }
        EXPECT_EQ(record.hand, row.hand ? row.hand : read.keyTable[row.key].hand);
        EXPECT_EQ(record.frames, read.keyTable[row.key].frames); // geometry stays as read
        EXPECT_EQ(model.shiftedVoiceNo[row.key], row.shiftedVoice);
        // The null test has to come before q(), since null stands for a character that is not to
        // be looked up, not for an empty one.
        if (row.unshifted) {
            const KeyStroke plain = model.findKey(q(row.unshifted), CourseSet::Alphabet);
            EXPECT_EQ(plain.key, row.key);
            EXPECT_FALSE(plain.shift);
        }
        if (row.shifted) {
            const KeyStroke shifted = model.findKey(q(row.shifted), CourseSet::Alphabet);
            EXPECT_EQ(shifted.key, row.key);
            EXPECT_TRUE(shifted.shift);
        }
    }
    // 49 positions for the unshifted characters and 48 for the shifted ones, the last being "_" on
    // key 48.
    EXPECT_EQ(model.keyChars.size(), 97);
    EXPECT_EQ(model.keyboardKind, "alph");
    EXPECT_TRUE(model.alphabetInput);
    EXPECT_FALSE(model.romajiInput || model.kanaInput);
    EXPECT_EQ(model.keyTopFontPoints, 14);
    EXPECT_EQ(model.windowFontPoints, 14);
    // The row strings hold capital letters, although the key labels checked above are small ones.
    EXPECT_EQ(model.homeRowChars, "ASDFGHJKL;:]");
    EXPECT_EQ(model.upperRowChars, "QWERTYUIOP@[");
    EXPECT_EQ(model.numberRowChars, "1234567890-^\\");
    EXPECT_EQ(model.lowerRowChars, "ZXCVBNM,./");
}

TEST(AlphabetFill, RomajiSetsItsFlagsAndFonts)
{
    KeyboardModel model;
    // Filling for kana first proves that the later fill clears the kana flag and replaces the
    // labels: entry 26 goes from ち to a.
    model.fillKanaKeyTable(0);
    model.fillAlphabetKeyTable(CourseSet::Romaji);
    EXPECT_TRUE(model.romajiInput);
    EXPECT_FALSE(model.alphabetInput || model.kanaInput);
    EXPECT_EQ(model.keyTopFontPoints, 16);
    EXPECT_EQ(model.windowFontPoints, 13);
    EXPECT_EQ(model.keyboardKind, "alph");
    EXPECT_EQ(model.keyTable[26].label, "a");
}

TEST(KanaFill, EveryKey)
{
    const KeyboardModel read = modelWithGeometry();
    KeyboardModel model = read;
    model.fillKanaKeyTable(0);
    for (const KanaRow &row : KanaRows) {
        SCOPED_TRACE(row.key);
        const KeyRecord &record = model.keyTable[row.key];
        EXPECT_EQ(record.label, q(row.kana));
        EXPECT_EQ(model.keyVkCode[row.key], row.vk);
        EXPECT_EQ(model.voicedMarkClass[row.key], row.marks);
        EXPECT_EQ(model.dakutenVoiceNo[row.key], row.dakuten);
        EXPECT_EQ(model.handakutenVoiceNo[row.key], row.handakuten);
        const KeyStroke stroke = model.findKey(q(row.kana), CourseSet::Kana);
        EXPECT_EQ(stroke.key, row.key);
        // A kana with a base key can only be typed with shift, so the two must agree. The key
        // returned is still the kana's own entry, 51 for ぁ, and not the base key 3.
        EXPECT_EQ(stroke.shift, row.baseKey != 0);
        if (row.baseKey == 0) {
            EXPECT_EQ(model.keyForVirtualKey(row.vk), row.key);
            EXPECT_EQ(record.hand, read.keyTable[row.key].hand);
            EXPECT_EQ(record.frames, read.keyTable[row.key].frames);
        } else {
            // A shifted kana shows the finger images and key-top place of its base key.
            const KeyRecord &base = read.keyTable[row.baseKey];
            // The code alone cannot tell the shift state, so it leads to the base key: 55 gives
            // key 7 (や), never entry 55 (ゃ).
            EXPECT_EQ(model.keyForVirtualKey(row.vk), row.baseKey);
            // The hand comes from the fill and not from the base key. ぁ and ぅ expect the same
            // hand, though their base keys 3 and 4 were read with different ones.
            EXPECT_EQ(record.hand, row.hand);
            EXPECT_EQ(record.frames, base.frames);
            EXPECT_EQ(record.topX, base.topX);
            EXPECT_EQ(record.topY, base.topY);
        }
    }
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(model.keyTable[65 + i].label, q(KanaSpecialLabels[i]));
    // One character for each row of KanaRows; the labels from entry 65 on are not among them.
    EXPECT_EQ(model.keyChars.size(), 64);
    EXPECT_EQ(model.keyboardKind, "kana");
    EXPECT_TRUE(model.kanaInput);
    EXPECT_FALSE(model.alphabetInput || model.romajiInput);
    EXPECT_EQ(model.keyTopFontPoints, 11);
    EXPECT_EQ(model.windowFontPoints, 12);
    // 14 characters for 13 keys, because を, the shifted kana of key 10, follows わ.
    EXPECT_EQ(model.numberRowChars, "ぬふあうえおやゆよわをほへー");
}

TEST(KanaFill, RoKeyFollowsTheKeyboardSubtype)
{
    struct Case {
        int subtype;
        int roCode;
    };
    // The values lie on both sides of each edge: 3328 and 3333 keep the usual code 226, while 3329
    // and 3332 give 223.
    for (const Case c : { Case { 0, 226 }, Case { 3328, 226 }, Case { 3329, 223 },
             Case { 3330, 223 }, Case { 3332, 223 }, Case { 3333, 226 } }) {
        SCOPED_TRACE(c.subtype);
        KeyboardModel model;
        model.fillKanaKeyTable(c.subtype);
        EXPECT_EQ(model.keyVkCode[48], c.roCode);
        // With 223 in use, two codes lead to key 48, so either one is taken as ろ.
        EXPECT_EQ(model.keyForVirtualKey(c.roCode), 48);
        EXPECT_EQ(model.keyForVirtualKey(226), 48); // the usual code is kept in both cases
        EXPECT_EQ(model.findKey(QStringLiteral("ろ"), CourseSet::Kana).key, 48);
    }
}

TEST(FindKey, Cases)
{
    KeyboardModel alphabet;
    alphabet.fillAlphabetKeyTable(CourseSet::Alphabet);
    KeyboardModel kana;
    kana.fillKanaKeyTable(0);
    struct Case {
        const KeyboardModel *model;
        CourseSet courseSet;
        const char16_t *character;
        int key;
        bool shift;
    };
    // Key 0 without shift means that the character is not on the keyboard. The empty string has
    // its own case because QString::indexOf finds it at 0, which a plain search by position would
    // take for the first key.
    const Case cases[] = {
        { &alphabet, CourseSet::Alphabet, u"A", 26, true },
        { &alphabet, CourseSet::Alphabet, u"a", 26, false },
        { &alphabet, CourseSet::Romaji, u"k", 33, false },
        { &alphabet, CourseSet::Alphabet, u" ", 49, false },
        { &alphabet, CourseSet::Alphabet, u"\\", 13, false }, // first position wins
        { &alphabet, CourseSet::Alphabet, u"_", 48, true },
        { &alphabet, CourseSet::Alphabet, u"あ", 0, false },
        { &alphabet, CourseSet::Alphabet, u"", 0, false },
        { &kana, CourseSet::Kana, u" ", 49, false },
        { &kana, CourseSet::Kana, u"を", 58, true },
        { &kana, CourseSet::Kana, u"゛", 24, false },
        { &kana, CourseSet::Kana, u"゜", 25, false },
        { &kana, CourseSet::Kana, u"a", 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(q(c.character).toStdString());
        const KeyStroke stroke = c.model->findKey(q(c.character), c.courseSet);
        EXPECT_EQ(stroke.key, c.key);
        EXPECT_EQ(stroke.shift, c.shift);
    }
    // "A" sits at position 75 of the alphabet key characters.
    EXPECT_EQ(alphabet.keyChars.indexOf(QStringLiteral("A")) + 1, 75);
}

TEST(KeyboardModel, OutsideNumbersAreSafe)
{
    KeyboardModel model;
    model.fillAlphabetKeyTable(CourseSet::Alphabet);
    // Codes outside the table and codes no key uses both give 0, the same answer as for no key, so
    // callers need only one test.
    EXPECT_EQ(model.keyForVirtualKey(-1), 0);
    EXPECT_EQ(model.keyForVirtualKey(257), 0);
    EXPECT_EQ(model.keyForVirtualKey(100000), 0);
    EXPECT_EQ(model.keyForVirtualKey(256), 0);
    // A number outside the table gives a record with an empty label instead of reading past the
    // array.
    EXPECT_TRUE(model.key(79).label.isEmpty());
    EXPECT_TRUE(model.key(-3).label.isEmpty());
    const KeyboardModel before = model;
    // The first argument is the target and the second the source. One call has a target outside
    // the table, the other a source, and neither may change a record.
    model.copyKeyFrames(79, 1);
    model.copyKeyFrames(1, -1);
    EXPECT_EQ(model.keyTable, before.keyTable);
}

TEST(KeyboardModel, CopyKeyFramesKeepsLabelAndHand)
{
    KeyboardModel model = modelWithGeometry();
    model.keyTable[70].label = QStringLiteral("x");
    // Key 10 was read with the right hand, so a hand copied along with the frames would be
    // noticed.
    model.keyTable[70].hand = HandLeft;
    model.copyKeyFrames(70, 10);
    EXPECT_EQ(model.keyTable[70].frames, model.keyTable[10].frames);
    EXPECT_EQ(model.keyTable[70].topX, model.keyTable[10].topX);
    EXPECT_EQ(model.keyTable[70].topY, model.keyTable[10].topY);
    EXPECT_EQ(model.keyTable[70].label, "x");
    EXPECT_EQ(model.keyTable[70].hand, HandLeft);
}

namespace {

class FakeKeyboardType : public platform::KeyboardTypeSource {
public:
    FakeKeyboardType(int type, int subtype)
        : type_(type)
        , subtype_(subtype)
    {
    }
    // Index 0 asks for the type; every other index gets the subtype.
    int keyboardType(int which) const override { return which == 0 ? type_ : subtype_; }

private:
    int type_;
    int subtype_;
};

// Answers Ok at once, so no window opens and the test does not wait, and keeps a copy of each
// request for checking afterwards.
class RecordingMessages : public platform::MessageBoxes {
public:
    platform::Answer show(const platform::MessageRequest &request, QWidget *) override
    {
        shown.push_back(request);
        return platform::Answer::Ok;
    }
    std::vector<platform::MessageRequest> shown;
};

} // namespace

TEST(CheckKeyboardType, WarnsOnceForANonJapaneseKeyboard)
{
    KeyboardModel model;
    RecordingMessages messages;
    model.checkKeyboardType(FakeKeyboardType(4, 0), messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("このプログラムは、日本語対応のキーボード用に作成されております。\r\n"
                       "プログラムは日本語対応以外のキーボードを認識しました。\r\n"
                       "このキーボードでは練習に一部支障が出ます。"));
    EXPECT_EQ(messages.shown[0].icon, platform::Icon::Critical);
    EXPECT_EQ(messages.shown[0].buttons, platform::Buttons::Ok);
    // The type is stored even when the warning is shown.
    EXPECT_EQ(model.keyboardTypeCode, 4);
}

TEST(CheckKeyboardType, JapaneseKeyboardIsQuietAndGivesTheSubtype)
{
    KeyboardModel model;
    RecordingMessages messages;
    model.checkKeyboardType(FakeKeyboardType(7, 3330), messages);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(model.keyboardTypeCode, 7);
    EXPECT_EQ(model.keyboardSubtype, 3330);
    // No subtype is passed here: the fill uses the one checkKeyboardType() stored, and 3330 turns
    // the code of key 48 from 226 into 223.
    model.fillForCourseSet(CourseSet::Kana);
    EXPECT_EQ(model.keyVkCode[48], 223);
}

TEST(VoiceClips, ByCourseSet)
{
    // The clip is the key number plus 1000 for the alphabet and romaji courses and plus 2000 for
    // kana. The space key does not follow this sum and has clip 500.
    EXPECT_EQ(unshiftedVoiceClip(26, CourseSet::Alphabet), 1026);
    EXPECT_EQ(unshiftedVoiceClip(26, CourseSet::Romaji), 1026);
    EXPECT_EQ(unshiftedVoiceClip(58, CourseSet::Kana), 2058);
    EXPECT_EQ(unshiftedVoiceClip(SpaceKey, CourseSet::Kana), 500);
}
