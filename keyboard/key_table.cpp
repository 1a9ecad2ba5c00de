/*
 * Two constant tables, one for alphabet keys and one for kana keys, are written into the keyboard
 * model together with the strings used for character lookup. A question character becomes a key
 * index through its position in keyChars, and a virtual-key code becomes one through vkToKeyNo, so
 * the order of the table rows and of keyChars must agree. The fills build on geometry already in
 * keyTable: a layout has to be in place before they run, and putting in a new one calls for
 * another fill. The kana fill also depends on the keyboard subtype, which checkKeyboardType
 * stores.
 */
#include "keyboard/key_table.h"

#include "platform/clip_numbers.h"
#include "platform/platform.h"

namespace keyrova::keyboard {

namespace {

// Row 0 is key 1, so inserting or moving a row shifts the index of the keys after it, and with it
// their geometry, keyChars position and voice clip. A vk of 0 leaves the key out of the
// virtual-key lookup. The shiftedVoice 63 of key 1 means clip 1063; without Shift the key has clip
// 1001.
struct AlphabetKey {
    const char16_t *label;
    std::int16_t vk;
    std::int16_t hand; // 0: as read from the layout file
    std::int16_t shiftedVoice; // clip 1000 + value; 0 = none
};

// Keys 1 to 62 of the alphabet fill, in key-index order.
constexpr AlphabetKey AlphabetKeys[LayoutKeyCount] = {
    { u"１", 49, HandLeft, 63 },
    { u"２", 50, HandLeft, 64 },
    { u"３", 51, HandLeft, 65 },
    { u"４", 52, HandLeft, 66 },
    { u"５", 53, HandLeft, 67 },
    { u"６", 54, HandLeft, 68 },
    { u"７", 55, HandRight, 69 },
    { u"８", 56, HandRight, 70 },
    { u"９", 57, HandRight, 71 },
    { u"０", 48, HandRight, 0 },
    { u"－", 189, HandRight, 73 },
    { u"＾", 222, HandRight, 74 },
    { u"￥", 220, HandRight, 75 },
    { u"q", 81, HandLeft, 0 },
    { u"w", 87, HandLeft, 0 },
    { u"e", 69, HandLeft, 0 },
    { u"r", 82, HandLeft, 0 },
    { u"t", 84, HandLeft, 0 },
    { u"y", 89, HandRight, 0 },
    { u"u", 85, HandRight, 0 },
    { u"i", 73, HandRight, 0 },
    { u"o", 79, HandRight, 0 },
    { u"p", 80, HandRight, 0 },
    { u"@", 192, HandRight, 76 },
    { u"[", 219, HandRight, 77 },
    { u"a", 65, HandLeft, 0 },
    { u"s", 83, HandLeft, 0 },
    { u"d", 68, HandLeft, 0 },
    { u"f", 70, HandLeft, 0 },
    { u"g", 71, HandLeft, 0 },
    { u"h", 72, HandRight, 0 },
    { u"j", 74, HandRight, 0 },
    { u"k", 75, HandRight, 0 },
    { u"l", 76, HandRight, 0 },
    { u";", 187, HandRight, 78 },
    { u":", 186, HandRight, 79 },
    { u"]", 221, HandRight, 80 },
    { u"z", 90, HandLeft, 0 },
    { u"x", 88, HandLeft, 0 },
    { u"c", 67, HandLeft, 0 },
    { u"v", 86, HandLeft, 0 },
    { u"b", 66, HandLeft, 0 },
    { u"n", 78, HandRight, 0 },
    { u"m", 77, HandRight, 0 },
    { u",", 188, HandRight, 81 },
    { u".", 190, HandRight, 82 },
    { u"/", 191, HandRight, 83 },
    { u"\\", 226, HandRight, 84 },
    { u" ", 32, 0, 0 },
    { u"BackSpace", 0, 0, 0 },
    { u"tab", 0, 0, 0 },
    { u"Enter", 0, 0, 0 },
    { u"CapsLock", 0, 0, 0 },
    { u"Lshift", 0, 0, 0 },
    { u"Lctrl", 0, 0, 0 },
    { u"Rshift", 0, 0, 0 },
    { u"Rctrl", 0, 0, 0 },
    { u"Lalt", 0, 0, 0 },
    { u"Ralt", 0, 0, 0 },
    { u"無変換", 0, 0, 0 },
    { u"変換", 0, 0, 0 },
    { u"ひらがな", 0, 0, 0 },
};

// A shifted kana has a row and an index of its own, unlike a shifted alphabet character, which
// shares the index of its key. "を" is key 58 with code 48 and baseKey 10, the index of "わ". Its
// hand is written out because copyKeyFrames does not bring the hand over from the base key.
struct KanaKey {
    const char16_t *label;
    std::int16_t vk;
    std::int16_t hand; // 0: as read from the layout file
    std::int16_t baseKey; // shifted kana: the key it lies on
    std::int16_t marks; // 0 none, 1 ゛, 3 ゛ and ゜
    std::int16_t dakutenVoice;
    std::int16_t handakutenVoice;
};

constexpr int KanaLastKey = 77;
constexpr int RoKey = 48;
constexpr std::int16_t VkOem102 = 226;
constexpr std::int16_t VkOem8 = 223;

// Keys 1 to 77 of the kana fill, in key-index order.
constexpr KanaKey KanaKeys[KanaLastKey] = {
    { u"ぬ", 49, 0, 0, 0, 0, 0 },
    { u"ふ", 50, 0, 0, 3, 242, 237 },
    { u"あ", 51, 0, 0, 0, 0, 0 },
    { u"う", 52, 0, 0, 0, 0, 0 },
    { u"え", 53, 0, 0, 0, 0, 0 },
    { u"お", 54, 0, 0, 0, 0, 0 },
    { u"や", 55, 0, 0, 0, 0, 0 },
    { u"ゆ", 56, 0, 0, 0, 0, 0 },
    { u"よ", 57, 0, 0, 0, 0, 0 },
    { u"わ", 48, 0, 0, 0, 0, 0 },
    { u"ほ", 189, 0, 0, 3, 245, 239 },
    { u"へ", 222, 0, 0, 3, 243, 238 },
    { u"ー", 220, 0, 0, 0, 0, 0 },
    { u"た", 81, 0, 0, 1, 230, 0 },
    { u"て", 87, 0, 0, 1, 233, 0 },
    { u"い", 69, 0, 0, 0, 0, 0 },
    { u"す", 82, 0, 0, 1, 227, 0 },
    { u"か", 84, 0, 0, 1, 220, 0 },
    { u"ん", 89, 0, 0, 0, 0, 0 },
    { u"な", 85, 0, 0, 0, 0, 0 },
    { u"に", 73, 0, 0, 0, 0, 0 },
    { u"ら", 79, 0, 0, 0, 0, 0 },
    { u"せ", 80, 0, 0, 1, 228, 0 },
    { u"゛", 192, 0, 0, 0, 0, 0 },
    { u"゜", 219, 0, 0, 0, 0, 0 },
    { u"ち", 65, 0, 0, 1, 231, 0 },
    { u"と", 83, 0, 0, 1, 234, 0 },
    { u"し", 68, 0, 0, 1, 226, 0 },
    { u"は", 70, 0, 0, 3, 240, 235 },
    { u"き", 71, 0, 0, 1, 221, 0 },
    { u"く", 72, 0, 0, 1, 222, 0 },
    { u"ま", 74, 0, 0, 0, 0, 0 },
    { u"の", 75, 0, 0, 0, 0, 0 },
    { u"り", 76, 0, 0, 0, 0, 0 },
    { u"れ", 187, 0, 0, 0, 0, 0 },
    { u"け", 186, 0, 0, 1, 223, 0 },
    { u"む", 221, 0, 0, 0, 0, 0 },
    { u"つ", 90, 0, 0, 1, 232, 0 },
    { u"さ", 88, 0, 0, 1, 225, 0 },
    { u"そ", 67, 0, 0, 1, 229, 0 },
    { u"ひ", 86, 0, 0, 3, 241, 236 },
    { u"こ", 66, 0, 0, 1, 224, 0 },
    { u"み", 78, 0, 0, 0, 0, 0 },
    { u"も", 77, 0, 0, 0, 0, 0 },
    { u"ね", 188, 0, 0, 0, 0, 0 },
    { u"る", 190, 0, 0, 0, 0, 0 },
    { u"め", 191, 0, 0, 0, 0, 0 },
    { u"ろ", VkOem102, 0, 0, 0, 0, 0 },
    { u" ", 32, 0, 0, 0, 0, 0 },
    { u"・", 191, HandRight, 47, 0, 0, 0 },
    { u"ぁ", 51, HandLeft, 3, 0, 0, 0 },
    { u"ぅ", 52, HandLeft, 4, 0, 0, 0 },
    { u"ぇ", 53, HandLeft, 5, 0, 0, 0 },
    { u"ぉ", 54, HandLeft, 6, 0, 0, 0 },
    { u"ゃ", 55, HandRight, 7, 0, 0, 0 },
    { u"ゅ", 56, HandRight, 8, 0, 0, 0 },
    { u"ょ", 57, HandRight, 9, 0, 0, 0 },
    { u"を", 48, HandRight, 10, 0, 0, 0 },
    { u"ぃ", 69, HandLeft, 16, 0, 0, 0 },
    { u"「", 219, HandRight, 25, 0, 0, 0 },
    { u"」", 221, HandRight, 37, 0, 0, 0 },
    { u"っ", 90, HandLeft, 38, 0, 0, 0 },
    { u"、", 188, HandRight, 45, 0, 0, 0 },
    { u"。", 190, HandRight, 46, 0, 0, 0 },
    { u"BackSpace", 0, 0, 0, 0, 0, 0 },
    { u"tab", 0, 0, 0, 0, 0, 0 },
    { u"Enter", 0, 0, 0, 0, 0, 0 },
    { u"CapsLock", 0, 0, 0, 0, 0, 0 },
    { u"Lshift", 0, 0, 0, 0, 0, 0 },
    { u"Lctrl", 0, 0, 0, 0, 0, 0 },
    { u"Rshift", 0, 0, 0, 0, 0, 0 },
    { u"Rctrl", 0, 0, 0, 0, 0, 0 },
    { u"Lalt", 0, 0, 0, 0, 0, 0 },
    { u"Ralt", 0, 0, 0, 0, 0, 0 },
    { u"無変換", 0, 0, 0, 0, 0, 0 },
    { u"変換", 0, 0, 0, 0, 0, 0 },
    { u"ひらがな", 0, 0, 0, 0, 0, 0 },
};

// Key indices of "・" and "。". They are also positions in the kana keyChars, so the table, the
// string and these bounds change together.
constexpr int FirstShiftedKana = 50;
constexpr int LastShiftedKana = 64;
// Positions 1 to 49 of the alphabet keyChars are the unshifted characters; position 50 is the
// shifted character of key 1.
constexpr int FirstShiftedAlphabetPosition = 50;

// Subtypes 3329..3332 send VK_OEM_8 from the "ろ" key.
bool roKeySendsOem8(std::int32_t subtype)
{
    return subtype > 3328 && subtype <= 3332;
}

void mapVirtualKey(std::array<std::int16_t, VkTableLast + 1> &table, int vk, int key)
{
    // Keys without a code carry 0 and are skipped; otherwise the last of them would claim entry 0
    // and keyForVirtualKey(0) would name a key. When two keys bring the same code, the later call
    // wins.
    if (vk > 0 && vk <= VkTableLast)
        table[vk] = std::int16_t(key);
}

} // namespace

void KeyboardModel::fillAlphabetKeyTable(platform::CourseSet courseSet)
{
    for (int key = 1; key <= LayoutKeyCount; ++key) {
        const AlphabetKey &entry = AlphabetKeys[key - 1];
        KeyRecord &record = keyTable[key];
        record.label = QString::fromUtf16(entry.label);
        keyVkCode[key] = entry.vk;
        mapVirtualKey(vkToKeyNo, entry.vk, key);
        // The space bar and the rows after it have 0 and keep the hand from the layout. A nonzero
        // entry overrides it, so "６" belongs to the left hand whatever the file says.
        if (entry.hand != 0)
            record.hand = entry.hand;
        shiftedVoiceNo[key] = entry.shiftedVoice;
    }
    // Positions 50 to 97 are the shifted characters of keys 1 to 48. The space between ")" and "="
    // fills position 59 for key 10, which has no shifted character; without it "=" and all that
    // follows would land one key too low. A search for a space still stops at 49, and the
    // backslash, present at 13 and 48, gives key 13.
    keyChars = QStringLiteral("1234567890-^\\qwertyuiop@[asdfghjkl;:]zxcvbnm,./\\ !\"#$%&'() "
                              "=~|QWERTYUIOP`{ASDFGHJKL+*}ZXCVBNM<>?_");
    homeRowChars = QStringLiteral("ASDFGHJKL;:]");
    upperRowChars = QStringLiteral("QWERTYUIOP@[");
    numberRowChars = QStringLiteral("1234567890-^\\");
    lowerRowChars = QStringLiteral("ZXCVBNM,./");
    kanaInput = false;
    romajiInput = courseSet == platform::CourseSet::Romaji;
    alphabetInput = !romajiInput;
    keyTopFontPoints = romajiInput ? 16 : 14;
    windowFontPoints = romajiInput ? 13 : 14;
    keyboardKind = QStringLiteral("alph");
}

void KeyboardModel::fillKanaKeyTable(int subtype)
{
    // Stored so that a later fillForCourseSet repeats the fill with the same subtype.
    keyboardSubtype = subtype;
    for (int key = 1; key <= KanaLastKey; ++key) {
        const KanaKey &entry = KanaKeys[key - 1];
        KeyRecord &record = keyTable[key];
        record.label = QString::fromUtf16(entry.label);
        std::int16_t vk = entry.vk;
        // On these subtypes keyVkCode holds 223 for the key, while both 223 and 226 lead to key 48
        // in vkToKeyNo.
        if (key == RoKey && roKeySendsOem8(subtype)) {
            vk = VkOem8;
            mapVirtualKey(vkToKeyNo, VkOem102, key); // the old code still names the key
        }
        keyVkCode[key] = vk;
        // "わ" and "を" both have code 48. Without this test the later row would win and
        // vkToKeyNo[48] would be 58 instead of 10.
        if (entry.baseKey == 0)
            mapVirtualKey(vkToKeyNo, vk, key); // shifted kana are reached through their base key
        if (entry.hand != 0)
            record.hand = entry.hand;
        voicedMarkClass[key] = entry.marks;
        dakutenVoiceNo[key] = entry.dakutenVoice;
        handakutenVoiceNo[key] = entry.handakutenVoice;
    }
    // The layout file knows no shifted kana: its records 50 to 62 belong to BackSpace and the keys
    // after it, and it has none for 63 and 64. The base keys all lie below 50, so no copied record
    // is itself a source and the order of the copies does not matter.
    for (int key = FirstShiftedKana; key <= LastShiftedKana; ++key)
        copyKeyFrames(key, KanaKeys[key - 1].baseKey);

    homeRowChars = QStringLiteral("ちとしはきくまのりれけむ");
    upperRowChars = QStringLiteral("たていすかんなにらせ゛゜");
    // Includes "を" beside "わ" although it needs Shift; the other three rows list unshifted kana
    // only.
    numberRowChars = QStringLiteral("ぬふあうえおやゆよわをほへー");
    lowerRowChars = QStringLiteral("つさそひこみもねるめろ");
    keyChars
        = QStringLiteral("ぬふあうえおやゆよわほへーたていすかんなにらせ゛゜ちとしはきくまのりれけ"
                         "むつさそひこみもねるめろ ・ぁぅぇぉゃゅょをぃ「」っ、。");
    kanaInput = true;
    alphabetInput = romajiInput = false;
    keyTopFontPoints = 11;
    windowFontPoints = 12;
    keyboardKind = QStringLiteral("kana");
}

void KeyboardModel::fillForCourseSet(platform::CourseSet courseSet)
{
    if (courseSet == platform::CourseSet::Kana)
        fillKanaKeyTable(keyboardSubtype);
    else
        fillAlphabetKeyTable(courseSet);
}

void KeyboardModel::copyKeyFrames(int target, int source)
{
    if (target < 0 || target > KeyTableLast || source < 0 || source > KeyTableLast)
        return;
    const KeyRecord &from = keyTable[source];
    KeyRecord &to = keyTable[target];
    // The label and the hand of the target stay its own.
    to.frames = from.frames;
    to.topX = from.topX;
    to.topY = from.topY;
}

// The course set must be the one the model was last filled for, because it decides how a position
// in keyChars is read.
KeyStroke KeyboardModel::findKey(const QString &character, platform::CourseSet courseSet) const
{
    // indexOf finds an empty string at position 0, which would come out as key 1.
    if (character.isEmpty())
        return {};
    const qsizetype position = keyChars.indexOf(character) + 1; // 1-based, 0 = not found
    if (position == 0)
        return {};
    // In the kana table the position is the key index itself, so "を" at 58 gives key 58 with
    // Shift.
    if (courseSet == platform::CourseSet::Kana)
        return { int(position), position >= FirstShiftedKana };
    // "A" stands at position 75 and gives 75 - 49 = 26 with Shift, the same key as "a".
    if (position >= FirstShiftedAlphabetPosition)
        return { int(position) - (FirstShiftedAlphabetPosition - 1), true };
    return { int(position), false };
}

// After a kana fill this gives the base key, not the shifted kana: code 48 returns 10, while
// findKey returns 58 for "を". The two results cannot be compared directly when Shift is involved.
int KeyboardModel::keyForVirtualKey(int vk) const
{
    if (vk < 0 || vk > VkTableLast)
        return 0;
    return vkToKeyNo[vk];
}

const KeyRecord &KeyboardModel::key(int index) const
{
    // Static because a reference to it is returned and must outlive the call.
    static const KeyRecord none;
    if (index < 0 || index > KeyTableLast)
        return none;
    return keyTable[index];
}

// Belongs before the first kana fill: until it has run the subtype is 0 and "ろ" gets code 226
// alone. It does not refill the tables itself. Another keyboard type brings only the message; the
// subtype is read all the same.
void KeyboardModel::checkKeyboardType(
    const platform::KeyboardTypeSource &types, platform::MessageBoxes &messages)
{
    keyboardTypeCode = types.keyboardType(0);
    if (keyboardTypeCode != JapaneseKeyboardType) {
        platform::MessageRequest request;
        request.text = notJapaneseKeyboardMessage();
        request.buttons = platform::Buttons::Ok;
        request.icon = platform::Icon::Critical;
        messages.show(request);
    }
    keyboardSubtype = types.keyboardType(1);
}

// Key 14 gives 1014 for "q" and 2014 for "た".
int unshiftedVoiceClip(int key, platform::CourseSet courseSet)
{
    if (key == SpaceKey)
        return platform::clip::Click;
    return (courseSet == platform::CourseSet::Kana ? platform::clip::KanaVoiceBase
                                                   : platform::clip::AlphabetVoiceBase)
        + key;
}

QString notJapaneseKeyboardMessage()
{
    return QStringLiteral("このプログラムは、日本語対応のキーボード用に作成されております。\r\n"
                          "プログラムは日本語対応以外のキーボードを認識しました。\r\n"
                          "このキーボードでは練習に一部支障が出ます。");
}

} // namespace keyrova::keyboard
