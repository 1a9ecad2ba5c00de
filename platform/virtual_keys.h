#pragma once
// Physical keys to Windows virtual-key codes of the Japanese 106-key layout.
//
// The judge compares virtual-key codes as a Japanese Windows reports them, so the code must
// follow the key's place on the keyboard, not the character the desktop layout puts there:
// a learner whose desktop runs a US layout still presses the key right of "l" and gets 187
// (";" on the JIS keyboard). Under X11 (and XWayland) QKeyEvent::nativeScanCode() is the X
// keycode, the evdev code + 8, which names the place. Events without one (synthesised in
// tests, other platforms) fall back to key() and the text, read as the JIS layout would.
//
// 英数 (Caps Lock) sends 240 alone and 20 (Caps Lock) with Shift, as on Japanese Windows.
#include <QString>
#include <optional>
#include <span>

class QKeyEvent;

namespace keyrova::platform {

namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18;
constexpr int Capital = 20, Convert = 28, NonConvert = 29, Escape = 27, Space = 32;
constexpr int Prior = 33, Next = 34, End = 35, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int LWin = 91, RWin = 92, Apps = 93, F1 = 112, F12 = 123;
constexpr int OemAttn = 240; // 英数
constexpr int OemCopy = 242; // ひらがな
constexpr int OemAuto = 243; // 半角/全角 (alternating with 244)
constexpr int OemEnlw = 244; // 半角/全角
constexpr int Oem102 = 226; // ろ
} // namespace vk

// One physical key: its X keycode and what it sends without and with Shift.
struct KeycodeEntry {
    int keycode;
    int virtualKey;
    int shiftedVirtualKey;
};

// Every key the program knows, in keycode order within each row.
std::span<const KeycodeEntry> keycodeTable();

// A key press as the judge receives it: the code and the Shift state that came with it.
struct VirtualKeyPress {
    int virtualKey = 0; // 0: a key the program does not know
    bool shift = false;
};

// The virtual-key code of an X keycode; 0 for a key outside the table.
int virtualKeyForKeycode(int keycode, bool shift);

// Fallback without a scan code: a Qt key code and its text, read as the JIS layout.
int virtualKeyForQtKey(int qtKey, const QString &text, bool shift);

// The event's virtual key: by scan code when there is one, else by key() and text.
VirtualKeyPress virtualKeyFor(const QKeyEvent &event);

// The physical key that sends a virtual-key code (left-hand modifiers first), and whether
// Shift must be held for it (Caps Lock 20 is Shift + 英数). nullopt for an unknown code.
struct PhysicalKey {
    int keycode;
    bool shift;
};
std::optional<PhysicalKey> physicalKeyFor(int virtualKey);

} // namespace keyrova::platform
