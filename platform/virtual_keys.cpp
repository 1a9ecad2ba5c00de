/*
 * Translates key presses into Windows virtual-key codes and back, from constant tables and without
 * state. virtualKeyFor() looks up the scan code in Table when the event has one; otherwise
 * virtualKeyForQtKey() works from the Qt key code and, last, the text. physicalKeyFor() searches
 * the same Table the other way. Searches are linear and the first match wins, so row order matters
 * wherever a code appears twice. 0 stands for an unknown key.
 */
#include "platform/virtual_keys.h"

#include <QKeyEvent>

namespace keyrova::platform {
namespace {

// X keycode = evdev code + 8. A shifted code of 0 means "the same as unshifted".
constexpr KeycodeEntry Table[] = {
    // Number row
    { 9, vk::Escape, 0 },
    { 49, vk::OemEnlw, 0 }, // 半角/全角
    { 10, '1', 0 },
    { 11, '2', 0 },
    { 12, '3', 0 },
    { 13, '4', 0 },
    { 14, '5', 0 },
    { 15, '6', 0 },
    { 16, '7', 0 },
    { 17, '8', 0 },
    { 18, '9', 0 },
    { 19, '0', 0 },
    { 20, 189, 0 }, // - =
    { 21, 222, 0 }, // ^ ~
    { 132, 220, 0 }, // ￥ |
    { 22, vk::Back, 0 },
    // Q row
    { 23, vk::Tab, 0 },
    { 24, 'Q', 0 },
    { 25, 'W', 0 },
    { 26, 'E', 0 },
    { 27, 'R', 0 },
    { 28, 'T', 0 },
    { 29, 'Y', 0 },
    { 30, 'U', 0 },
    { 31, 'I', 0 },
    { 32, 'O', 0 },
    { 33, 'P', 0 },
    { 34, 192, 0 }, // @ `
    { 35, 219, 0 }, // [ {
    { 36, vk::Return, 0 },
    // Home row
    { 66, vk::OemAttn, vk::Capital }, // 英数 / Caps Lock
    { 38, 'A', 0 },
    { 39, 'S', 0 },
    { 40, 'D', 0 },
    { 41, 'F', 0 },
    { 42, 'G', 0 },
    { 43, 'H', 0 },
    { 44, 'J', 0 },
    { 45, 'K', 0 },
    { 46, 'L', 0 },
    { 47, 187, 0 }, // ; +
    { 48, 186, 0 }, // : *
    { 51, 221, 0 }, // ] }
    // Z row
    { 50, vk::Shift, 0 },
    { 52, 'Z', 0 },
    { 53, 'X', 0 },
    { 54, 'C', 0 },
    { 55, 'V', 0 },
    { 56, 'B', 0 },
    { 57, 'N', 0 },
    { 58, 'M', 0 },
    { 59, 188, 0 }, // , <
    { 60, 190, 0 }, // . >
    { 61, 191, 0 }, // / ?
    { 97, vk::Oem102, 0 }, // ろ \ _
    { 62, vk::Shift, 0 },
    // Bottom row
    { 37, vk::Control, 0 },
    { 133, vk::LWin, 0 },
    { 64, vk::Menu, 0 },
    { 102, vk::NonConvert, 0 }, // 無変換
    { 65, vk::Space, 0 },
    { 100, vk::Convert, 0 }, // 変換
    { 101, vk::OemCopy, 0 }, // ひらがな
    { 108, vk::Menu, 0 },
    { 134, vk::RWin, 0 },
    { 135, vk::Apps, 0 },
    { 105, vk::Control, 0 },
    // Function keys
    { 67, 112, 0 },
    { 68, 113, 0 },
    { 69, 114, 0 },
    { 70, 115, 0 },
    { 71, 116, 0 },
    { 72, 117, 0 },
    { 73, 118, 0 },
    { 74, 119, 0 },
    { 75, 120, 0 },
    { 76, 121, 0 },
    { 95, 122, 0 },
    { 96, 123, 0 },
    // Editing and arrows
    { 118, vk::Insert, 0 },
    { 119, vk::Delete, 0 },
    { 110, vk::Home, 0 },
    { 115, vk::End, 0 },
    { 112, vk::Prior, 0 },
    { 117, vk::Next, 0 },
    { 113, vk::Left, 0 },
    { 111, vk::Up, 0 },
    { 114, vk::Right, 0 },
    { 116, vk::Down, 0 },
    // Second places of keys above: keypad Enter, the separate 半角/全角 keycode
    { 104, vk::Return, 0 },
    { 93, vk::OemEnlw, 0 },
};

// The JIS layout's characters: each pair is (unshifted, shifted) on one key.
struct CharKey {
    char16_t character;
    int virtualKey;
};
// Letters are not listed, because virtualKeyForCharacter() answers them before it searches here.
// Several characters may share a key: the backslash, the bar and both yen signs give 220.
constexpr CharKey JisCharacters[] = {
    { u'1', '1' },
    { u'!', '1' },
    { u'2', '2' },
    { u'"', '2' },
    { u'3', '3' },
    { u'#', '3' },
    { u'4', '4' },
    { u'$', '4' },
    { u'5', '5' },
    { u'%', '5' },
    { u'6', '6' },
    { u'&', '6' },
    { u'7', '7' },
    { u'\'', '7' },
    { u'8', '8' },
    { u'(', '8' },
    { u'9', '9' },
    { u')', '9' },
    { u'0', '0' },
    { u'-', 189 },
    { u'=', 189 },
    { u'^', 222 },
    { u'~', 222 },
    { u'\\', 220 },
    { u'|', 220 },
    { u'\u00a5', 220 },
    { u'\uffe5', 220 },
    { u'@', 192 },
    { u'`', 192 },
    { u'[', 219 },
    { u'{', 219 },
    { u';', 187 },
    { u'+', 187 },
    { u':', 186 },
    { u'*', 186 },
    { u']', 221 },
    { u'}', 221 },
    { u',', 188 },
    { u'<', 188 },
    { u'.', 190 },
    { u'>', 190 },
    { u'/', 191 },
    { u'?', 191 },
    { u'_', vk::Oem102 },
    { u' ', vk::Space },
    { u'\r', vk::Return },
    { u'\n', vk::Return },
    { u'\t', vk::Tab },
    { u'\b', vk::Back },
    { u'\x1b', vk::Escape },
    { u'\x7f', vk::Delete },
    { u'\u3000', vk::Space },
};

struct QtKeyCode {
    int qtKey;
    int virtualKey;
};
// F1 to F12 are missing because virtualKeyForQtKey() computes them before it searches here. Space
// is listed because the character step there starts above 0x20.
constexpr QtKeyCode QtSpecialKeys[] = {
    { Qt::Key_Escape, vk::Escape },
    { Qt::Key_Tab, vk::Tab },
    { Qt::Key_Backtab, vk::Tab },
    { Qt::Key_Backspace, vk::Back },
    { Qt::Key_Return, vk::Return },
    { Qt::Key_Enter, vk::Return },
    { Qt::Key_Insert, vk::Insert },
    { Qt::Key_Delete, vk::Delete },
    { Qt::Key_Home, vk::Home },
    { Qt::Key_End, vk::End },
    { Qt::Key_Left, vk::Left },
    { Qt::Key_Up, vk::Up },
    { Qt::Key_Right, vk::Right },
    { Qt::Key_Down, vk::Down },
    { Qt::Key_PageUp, vk::Prior },
    { Qt::Key_PageDown, vk::Next },
    { Qt::Key_Shift, vk::Shift },
    { Qt::Key_Control, vk::Control },
    { Qt::Key_Alt, vk::Menu },
    { Qt::Key_AltGr, vk::Menu },
    { Qt::Key_Meta, vk::LWin },
    { Qt::Key_Super_L, vk::LWin },
    { Qt::Key_Super_R, vk::RWin },
    { Qt::Key_Menu, vk::Apps },
    { Qt::Key_CapsLock, vk::Capital },
    { Qt::Key_Eisu_toggle, vk::OemAttn },
    { Qt::Key_Eisu_Shift, vk::OemAttn },
    { Qt::Key_Zenkaku_Hankaku, vk::OemEnlw },
    { Qt::Key_Zenkaku, vk::OemEnlw },
    { Qt::Key_Hankaku, vk::OemEnlw },
    { Qt::Key_Muhenkan, vk::NonConvert },
    { Qt::Key_Henkan, vk::Convert },
    { Qt::Key_Hiragana_Katakana, vk::OemCopy },
    { Qt::Key_Hiragana, vk::OemCopy },
    { Qt::Key_Space, vk::Space },
    { Qt::Key_yen, 220 },
};

int virtualKeyForCharacter(QChar c)
{
    // The codes of letter keys equal the ASCII capitals, so 'a' becomes 'A' and is returned as 65.
    // Anything else must match an entry exactly, and 0 is returned when none does.
    const char16_t u = c.toUpper().unicode();
    if ((u >= u'A' && u <= u'Z'))
        return u;
    for (const CharKey &entry : JisCharacters) {
        if (entry.character == u)
            return entry.virtualKey;
    }
    return 0;
}

} // namespace

std::span<const KeycodeEntry> keycodeTable()
{
    return Table;
}

int virtualKeyForKeycode(int keycode, bool shift)
{
    for (const KeycodeEntry &entry : Table) {
        // Keycode 66 gives 240 alone and 20 with Shift; keycode 38 gives 65 both ways, since its
        // shifted code is 0.
        if (entry.keycode == keycode)
            return shift && entry.shiftedVirtualKey != 0 ? entry.shiftedVirtualKey
                                                         : entry.virtualKey;
    }
    return 0;
}

int virtualKeyForQtKey(int qtKey, const QString &text, bool shift)
{
    // QtSpecialKeys holds one code per key and knows nothing of Shift, so this key is settled
    // before the search.
    if (qtKey == Qt::Key_Eisu_toggle || qtKey == Qt::Key_Eisu_Shift)
        return shift ? vk::Capital : vk::OemAttn;
    // Both number ranges run without gaps, so the distance carries over: F5 is 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return vk::F1 + (qtKey - Qt::Key_F1);
    for (const QtKeyCode &entry : QtSpecialKeys) {
        if (entry.qtKey == qtKey)
            return entry.virtualKey;
    }
    // For printable ASCII Qt's key code is the character itself, so Key_Question (0x3f) finds '?'
    // and gives 191.
    if (qtKey > 0x20 && qtKey < 0x7f) {
        if (const int code = virtualKeyForCharacter(QChar(qtKey)))
            return code;
    }
    // Only the first character of the text counts. It serves key codes not matched above, such as
    // one whose text is an ideographic space, which gives 32.
    return text.isEmpty() ? 0 : virtualKeyForCharacter(text.front());
}

VirtualKeyPress virtualKeyFor(const QKeyEvent &event)
{
    VirtualKeyPress press;
    press.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    // A scan code outside the table gives 0 and does not fall back to key(), which would judge the
    // key by the desktop layout's character instead of its place.
    const int scanCode = int(event.nativeScanCode());
    press.virtualKey = scanCode != 0 ? virtualKeyForKeycode(scanCode, press.shift)
                                     : virtualKeyForQtKey(event.key(), event.text(), press.shift);
    return press;
}

std::optional<PhysicalKey> physicalKeyFor(int virtualKey)
{
    // 0 must be stopped here, because it fills the unused shifted column: the second search would
    // match the first row and answer Escape with Shift.
    if (virtualKey == 0)
        return std::nullopt;
    // Unshifted codes are searched first and in table order, so 13 gives keycode 36 rather than
    // the keypad's 104, and 16 gives 50 rather than 62. Code 20 is in no unshifted column, so the
    // second search finds it as keycode 66 with Shift. 243 is in neither column and gives nullopt.
    for (const KeycodeEntry &entry : Table) {
        if (entry.virtualKey == virtualKey)
            return PhysicalKey { entry.keycode, false };
    }
    for (const KeycodeEntry &entry : Table) {
        if (entry.shiftedVirtualKey == virtualKey)
            return PhysicalKey { entry.keycode, true };
    }
    return std::nullopt;
}

} // namespace keyrova::platform
