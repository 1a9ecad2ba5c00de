#pragma once
// GetKeyboardType on a Linux desktop. Windows knew the physical keyboard; here the desktop's
// keyboard layout stands for it: a layout whose first (default) group is "jp", or the model
// "jp106", counts as the Japanese 106-key keyboard (type 7, subtype 2); anything else as a
// 101/102-key keyboard (type 4, subtype 0). Both have 12 function keys.
//
// Where the layout is read, first found wins:
//   1. KEYROVA_KEYBOARD=jp|other, then `keyboard=jp|other` in keyrova-platform.conf
//      (platform/settings.h);
//   2. the X server's _XKB_RULES_NAMES root-window property, on X11;
//   3. XKBLAYOUT / XKBMODEL of /etc/default/keyboard.
// The parsing below is pure; reading the X property lives in the desktop library.
#include "platform/platform.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace keyrova::platform {

// _XKB_RULES_NAMES: "rules\0model\0layout\0variant\0options\0". nullopt when the value
// names no layout.
std::optional<bool> japaneseFromXkbRulesNames(const QByteArray &property);

// /etc/default/keyboard (shell assignments: XKBMODEL="jp106", XKBLAYOUT="jp").
std::optional<bool> japaneseFromDefaultKeyboard(const QString &fileText);

// The decision in the order above; every source may be missing.
bool resolveJapaneseKeyboard(std::optional<bool> setting,
    const std::optional<QByteArray> &xkbRulesNames,
    const std::optional<QString> &defaultKeyboardText);

class FixedKeyboardType : public KeyboardTypeSource {
public:
    explicit FixedKeyboardType(bool japanese)
        : japanese_(japanese)
    {
    }
    int keyboardType(int which) const override;
    bool isJapanese() const { return japanese_; }

private:
    bool japanese_;
};

} // namespace keyrova::platform
