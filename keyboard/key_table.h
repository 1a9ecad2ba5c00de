#pragma once
// The keyboard model: one record per key of the Japanese 106-key keyboard and the lookup
// tables that turn a question character into a key and Shift, a virtual-key code into a
// key, and a key into a voice clip.
//
// Design: the geometry of every record (key-top place, hand, finger frames) comes from the
// key layout file (layout_file.h); the two fills then write labels and lookup tables for
// the alphabet/romaji course sets or for kana input. Everything lives in one
// `KeyboardModel` value owned by the main window; the lesson engine only reads it. Arrays
// keep the program's 1-based key indices (index 0 stays unused) and every lookup by an
// outside number (a virtual-key code, a key index) is range-checked.
#include "platform/course_set.h"

#include <QString>
#include <array>
#include <cstdint>

namespace keyrova::platform {
class KeyboardTypeSource;
class MessageBoxes;
} // namespace keyrova::platform

namespace keyrova::keyboard {

// Which hand strikes a key; the other hand holds Shift.
constexpr std::int16_t HandLeft = 1;
constexpr std::int16_t HandRight = 2;

constexpr int KeyTableLast = 78; // KeyTable(0 To 78)
constexpr int VkTableLast = 256; // VkToKeyNo(0 To 256)
constexpr int LayoutKeyCount = 62; // records held by a layout file
constexpr int FramesPerKey = 10; // Frames(0 To 9)
constexpr int ShiftFrameCount = 10; // ShiftFingerFrames(1 To 10)
constexpr int SpaceKey = 49;
constexpr int MarkerIcon = 200; // the black frame around a pressed key
constexpr int JapaneseKeyboardType = 7;

// One finger image: icon 200 + picture at (left, top) in twips of the main window.
struct FingerFrame {
    std::int16_t picture = -1; // -1: no image
    float left = 0;
    float top = 0;
    bool hasImage() const { return picture >= 0; }
    int icon() const { return MarkerIcon + picture; }
    bool operator==(const FingerFrame &) const = default;
};

// Frame 0: the image under the key-top character; frame 1: the key-press marker (left 0 =
// none); frames 2..7 and 8..9: the finger and hand images of animation steps 4 and 5.
struct KeyRecord {
    QString label;
    std::int16_t topX = 0; // key-top character label, twips of the main window
    std::int16_t topY = 0;
    std::int16_t hand = 0; // HandLeft or HandRight
    std::array<FingerFrame, FramesPerKey> frames {};
    bool operator==(const KeyRecord &) const = default;
};

// The key that types a character, and whether Shift is needed. key 0: no key.
struct KeyStroke {
    int key = 0;
    bool shift = false;
    bool found() const { return key > 0; }
};

class KeyboardModel {
public:
    std::array<KeyRecord, KeyTableLast + 1> keyTable {};
    int keyRecordCount = LayoutKeyCount;
    std::array<FingerFrame, ShiftFrameCount + 1>
        shiftFingerFrames {}; // 1..5 right, 6..10 left hand
    std::array<std::int16_t, KeyTableLast + 1> keyVkCode {};
    std::array<std::int16_t, VkTableLast + 1> vkToKeyNo {};
    QString keyChars;
    QString homeRowChars;
    QString upperRowChars;
    QString numberRowChars;
    QString lowerRowChars;
    std::array<std::int16_t, KeyTableLast + 1> shiftedVoiceNo {};
    // Kept as large as the key table: the kana fill writes every kana key, 1 to 64.
    std::array<std::int16_t, KeyTableLast + 1> voicedMarkClass {}; // 0 none, 1 ゛, 3 ゛ and ゜
    std::array<std::int16_t, KeyTableLast + 1> dakutenVoiceNo {};
    std::array<std::int16_t, KeyTableLast + 1> handakutenVoiceNo {};
    QString keyboardKind; // "alph" or "kana"
    // Which kind of question the judge expects; exactly one is true. These are the only copy:
    // the lesson engine reads romajiInput from here.
    bool alphabetInput = false;
    bool romajiInput = false;
    bool kanaInput = false;
    std::int32_t keyboardTypeCode = 0;
    std::int32_t keyboardSubtype = 0;
    // Font sizes in points the window applies after a fill.
    int keyTopFontPoints = 14; // the `mondai` key-top label
    int windowFontPoints = 14; // the question lines

    // Alphabet and romaji courses.
    void fillAlphabetKeyTable(platform::CourseSet courseSet);
    // Kana input; the subtype moves the "ろ" key to virtual key 223 on subtypes 3329..3332.
    void fillKanaKeyTable(int keyboardSubtype);
    // A romaji course starts: the question is kana typed as romaji on the alphabet keys.
    void useRomajiInput()
    {
        romajiInput = true;
        alphabetInput = kanaInput = false;
    }
    // The fill for a course set (kana uses the stored keyboardSubtype).
    void fillForCourseSet(platform::CourseSet courseSet);
    // Frames, TopX and TopY of key `source` replace those of key `target`.
    void copyKeyFrames(int target, int source);

    // The key of a question character (exact comparison, first position in keyChars).
    KeyStroke findKey(const QString &character, platform::CourseSet courseSet) const;
    // Key index for a virtual-key code; 0 for codes outside 0..256 or not on the keyboard.
    int keyForVirtualKey(int vk) const;
    // A key record by index; an empty record for indices outside 0..78.
    const KeyRecord &key(int index) const;

    // Reads the keyboard type and subtype; warns once when the keyboard is not Japanese.
    void checkKeyboardType(
        const platform::KeyboardTypeSource &types, platform::MessageBoxes &messages);
};

// The voice clip of a key typed without Shift: 1000 + key (alphabet), 2000 + key (kana);
// the space bar clicks (500).
int unshiftedVoiceClip(int key, platform::CourseSet courseSet);
// The three lines of the warning shown for a keyboard that is not Japanese.
QString notJapaneseKeyboardMessage();

} // namespace keyrova::keyboard
