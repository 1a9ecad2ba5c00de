/*
 * Checks the translation between X keycodes and Windows virtual-key codes in both directions, then
 * the reading of whole Qt key events. One list of expected keys drives the first two tests: the
 * forward lookup is compared with it row by row, and the reverse lookup is checked by feeding its
 * answer back into the forward one. The other tests build QKeyEvent objects by hand. With a native
 * scan code, that code decides the key; without one, the Qt key, the modifiers and the text have
 * to be enough.
 */
#include "platform/virtual_keys.h"

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <set>

using namespace keyrova::platform;

namespace {

// The two codes are what the key sends without and with Shift. They differ in one row only,
// keycode 66, which gives 240 plain and 20 shifted.
struct ExpectedKey {
    int keycode;
    int plain;
    int shifted;
    // Used only in failure messages, where it tells apart keys that send the same code, such as
    // the two Enter keys.
    const char *name;
};

// The JIS 106 keyboard as Windows reports it, by X keycode (evdev + 8).
const ExpectedKey JisKeys[] = {
    { 9, 27, 27, "Esc" },
    { 49, 244, 244, "半角/全角" },
    { 93, 244, 244, "半角/全角 (alt)" },
    { 10, 49, 49, "1" },
    { 11, 50, 50, "2" },
    { 12, 51, 51, "3" },
    { 13, 52, 52, "4" },
    { 14, 53, 53, "5" },
    { 15, 54, 54, "6" },
    { 16, 55, 55, "7" },
    { 17, 56, 56, "8" },
    { 18, 57, 57, "9" },
    { 19, 48, 48, "0" },
    { 20, 189, 189, "-" },
    { 21, 222, 222, "^" },
    { 132, 220, 220, "￥" },
    { 22, 8, 8, "Backspace" },
    { 23, 9, 9, "Tab" },
    { 24, 81, 81, "q" },
    { 25, 87, 87, "w" },
    { 26, 69, 69, "e" },
    { 27, 82, 82, "r" },
    { 28, 84, 84, "t" },
    { 29, 89, 89, "y" },
    { 30, 85, 85, "u" },
    { 31, 73, 73, "i" },
    { 32, 79, 79, "o" },
    { 33, 80, 80, "p" },
    { 34, 192, 192, "@" },
    { 35, 219, 219, "[" },
    { 36, 13, 13, "Enter" },
    { 104, 13, 13, "keypad Enter" },
    { 66, 240, 20, "英数" },
    { 38, 65, 65, "a" },
    { 39, 83, 83, "s" },
    { 40, 68, 68, "d" },
    { 41, 70, 70, "f" },
    { 42, 71, 71, "g" },
    { 43, 72, 72, "h" },
    { 44, 74, 74, "j" },
    { 45, 75, 75, "k" },
    { 46, 76, 76, "l" },
    { 47, 187, 187, ";" },
    { 48, 186, 186, ":" },
    { 51, 221, 221, "]" },
    { 50, 16, 16, "left Shift" },
    { 52, 90, 90, "z" },
    { 53, 88, 88, "x" },
    { 54, 67, 67, "c" },
    { 55, 86, 86, "v" },
    { 56, 66, 66, "b" },
    { 57, 78, 78, "n" },
    { 58, 77, 77, "m" },
    { 59, 188, 188, "," },
    { 60, 190, 190, "." },
    { 61, 191, 191, "/" },
    { 97, 226, 226, "ろ" },
    { 62, 16, 16, "right Shift" },
    { 37, 17, 17, "left Ctrl" },
    { 105, 17, 17, "right Ctrl" },
    { 64, 18, 18, "left Alt" },
    { 108, 18, 18, "right Alt" },
    { 133, 91, 91, "left Windows" },
    { 134, 92, 92, "right Windows" },
    { 135, 93, 93, "menu" },
    { 102, 29, 29, "無変換" },
    { 65, 32, 32, "space" },
    { 100, 28, 28, "変換" },
    { 101, 242, 242, "ひらがな" },
    { 67, 112, 112, "F1" },
    { 68, 113, 113, "F2" },
    { 69, 114, 114, "F3" },
    { 70, 115, 115, "F4" },
    { 71, 116, 116, "F5" },
    { 72, 117, 117, "F6" },
    { 73, 118, 118, "F7" },
    { 74, 119, 119, "F8" },
    { 75, 120, 120, "F9" },
    { 76, 121, 121, "F10" },
    { 95, 122, 122, "F11" },
    { 96, 123, 123, "F12" },
    { 113, 37, 37, "Left" },
    { 111, 38, 38, "Up" },
    { 114, 39, 39, "Right" },
    { 116, 40, 40, "Down" },
    { 110, 36, 36, "Home" },
    { 115, 35, 35, "End" },
    { 112, 33, 33, "PgUp" },
    { 117, 34, 34, "PgDn" },
    { 118, 45, 45, "Insert" },
    { 119, 46, 46, "Delete" },
};

} // namespace

// A key added to the program's table needs a row in JisKeys too, and the other way round, or the
// count comparison below fails.
TEST(VirtualKeys, EveryPhysicalKeyInBothShiftStates)
{
    for (const ExpectedKey &key : JisKeys) {
        EXPECT_EQ(virtualKeyForKeycode(key.keycode, false), key.plain) << key.name;
        EXPECT_EQ(virtualKeyForKeycode(key.keycode, true), key.shifted) << key.name;
    }
    // The table holds exactly these keys, each once.
    std::set<int> keycodes;
    // A set drops repeats silently, so the insert result is checked for each entry; the message
    // then names the repeated keycode.
    for (const KeycodeEntry &entry : keycodeTable())
        EXPECT_TRUE(keycodes.insert(entry.keycode).second) << "keycode twice: " << entry.keycode;
    // The first loop showed that each expected key is known, so with no repeats on either side
    // equal counts leave no room for an extra entry.
    EXPECT_EQ(keycodes.size(), std::size(JisKeys));
    // Keys outside the table: the keypad's 1, Print Screen, nothing.
    EXPECT_EQ(virtualKeyForKeycode(87, false), 0);
    EXPECT_EQ(virtualKeyForKeycode(107, false), 0);
    // An event built without a scan code reports 0 as its native scan code, so 0 must not match a
    // key.
    EXPECT_EQ(virtualKeyForKeycode(0, false), 0);
}

// The check goes round: code to key, then key back to code. It compares codes and not keycodes
// because several keys can send the same one; 16 comes from keycodes 50 and 62, and either would
// do here.
TEST(VirtualKeys, ReverseFindsAKeyThatSendsTheCode)
{
    for (const ExpectedKey &key : JisKeys) {
        for (int code : { key.plain, key.shifted }) {
            const auto physical = physicalKeyFor(code);
            // The next line dereferences the optional, so an empty answer has to end the test
            // here.
            ASSERT_TRUE(physical.has_value()) << key.name;
            EXPECT_EQ(virtualKeyForKeycode(physical->keycode, physical->shift), code) << key.name;
        }
    }
    // Left modifiers and the main Enter come first; Caps Lock needs Shift on 英数.
    EXPECT_EQ(physicalKeyFor(16)->keycode, 50);
    // Codes 18 and 13 each have two keys, 64 and 108, and 36 and 104. The answer has to be the
    // first of each pair.
    EXPECT_EQ(physicalKeyFor(18)->keycode, 64);
    EXPECT_EQ(physicalKeyFor(13)->keycode, 36);
    EXPECT_EQ(physicalKeyFor(20)->keycode, 66);
    EXPECT_TRUE(physicalKeyFor(20)->shift);
    // Same key as for 20, but without Shift: the shift flag is all that separates the two answers.
    EXPECT_FALSE(physicalKeyFor(240)->shift);
    // Zero is the forward lookup's answer for "no key" and no row sends 223, so neither may lead
    // to a key.
    EXPECT_FALSE(physicalKeyFor(0).has_value());
    EXPECT_FALSE(physicalKeyFor(223).has_value());
}

// The events use the long QKeyEvent constructor, whose fourth argument is the native scan code
// (the X keycode here) and whose fifth is the native virtual key, an X keysym.
TEST(VirtualKeys, ScanCodeDecidesWhateverTheDesktopLayoutSays)
{
    // A US layout calls the key right of "l" a semicolon and Shift+2 "@"; the place counts.
    const QKeyEvent usColon(
        QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier, 48, 0x27, 0, QStringLiteral("'"));
    // Keycode 48 is the ":" row, so 186. Read by its text as JIS, the apostrophe would be Shift+7
    // and give 55.
    EXPECT_EQ(virtualKeyFor(usColon).virtualKey, 186);
    const QKeyEvent shiftedTwo(
        QEvent::KeyPress, Qt::Key_At, Qt::ShiftModifier, 11, 0x40, 0, QStringLiteral("@"));
    const VirtualKeyPress press = virtualKeyFor(shiftedTwo);
    // Keycode 11 gives 50, the "2" key; going by the text "@" would give 192.
    EXPECT_EQ(press.virtualKey, 50);
    EXPECT_TRUE(press.shift);
    const QKeyEvent capsWithShift(QEvent::KeyPress, Qt::Key_CapsLock, Qt::ShiftModifier, 66, 0, 0);
    // The Shift modifier of the event picks the shifted code of keycode 66: 20 and not 240.
    EXPECT_EQ(virtualKeyFor(capsWithShift).virtualKey, 20);
}

// The short QKeyEvent constructor leaves the scan code at 0, so these events can't be resolved by
// place.
TEST(VirtualKeys, EventsWithoutScanCodeReadKeyAndTextAsJis)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int virtualKey;
    };
    // A shifted sign has to lead to the key that carries it on a JIS keyboard: "+" sits on the ";"
    // key, so 187, and "=" on the "-" key, so 189. In the last three rows the Qt key says nothing:
    // the text ":" alone still gives 186, while a kana or no text gives 0.
    const Case cases[] = {
        { Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 65 },
        { Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 65 },
        { Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"), 49 },
        { Qt::Key_QuoteDbl, Qt::ShiftModifier, QStringLiteral("\""), 50 },
        { Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"), 187 },
        { Qt::Key_Asterisk, Qt::ShiftModifier, QStringLiteral("*"), 186 },
        { Qt::Key_Equal, Qt::ShiftModifier, QStringLiteral("="), 189 },
        { Qt::Key_AsciiTilde, Qt::ShiftModifier, QStringLiteral("~"), 222 },
        { Qt::Key_QuoteLeft, Qt::ShiftModifier, QStringLiteral("`"), 192 },
        { Qt::Key_Backslash, Qt::NoModifier, QStringLiteral("\\"), 220 },
        { Qt::Key_yen, Qt::NoModifier, QStringLiteral("¥"), 220 },
        { Qt::Key_Underscore, Qt::ShiftModifier, QStringLiteral("_"), 226 },
        { Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"), 191 },
        { Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 32 },
        { Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 13 },
        { Qt::Key_Backtab, Qt::ShiftModifier, QString(), 9 },
        { Qt::Key_Eisu_toggle, Qt::NoModifier, QString(), 240 },
        { Qt::Key_Eisu_toggle, Qt::ShiftModifier, QString(), 20 },
        { Qt::Key_Zenkaku_Hankaku, Qt::NoModifier, QString(), 244 },
        { Qt::Key_Muhenkan, Qt::NoModifier, QString(), 29 },
        { Qt::Key_Henkan, Qt::NoModifier, QString(), 28 },
        { Qt::Key_Hiragana_Katakana, Qt::NoModifier, QString(), 242 },
        { Qt::Key_F1, Qt::NoModifier, QString(), 112 },
        { Qt::Key_F12, Qt::NoModifier, QString(), 123 },
        { Qt::Key_Down, Qt::NoModifier, QString(), 40 },
        { Qt::Key_Alt, Qt::AltModifier, QString(), 18 },
        { Qt::Key_unknown, Qt::NoModifier, QStringLiteral(":"), 186 },
        { Qt::Key_unknown, Qt::NoModifier, QStringLiteral("あ"), 0 },
        { Qt::Key_unknown, Qt::NoModifier, QString(), 0 },
    };
    for (const Case &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.text);
        const VirtualKeyPress press = virtualKeyFor(event);
        EXPECT_EQ(press.virtualKey, c.virtualKey) << qPrintable(c.text) << " key " << c.qtKey;
        // The shift flag follows the event's modifiers, not the sign that was typed.
        EXPECT_EQ(press.shift, c.modifiers.testFlag(Qt::ShiftModifier)) << c.qtKey;
    }
}
