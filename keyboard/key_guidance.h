#pragma once
// What the window draws over the keyboard picture for one expected key: the key-top label
// place and, per step of the five-step finger animation, the images that appear then.
// The window only paints what it is given; all positions are twips of the main window.
//
// Step 2: the key-top highlight (frame 0) under the character. Step 3: the other hand
// holding Shift, when Shift is needed. Step 4: frames 2..7 (the striking hand with its
// finger lit). Step 5: frames 8..9 (the reach to the key) and the key-press marker (frame
// 1), which the space bar and keys whose frame 1 has left 0 do not get.
#include "keyboard/key_table.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <array>

namespace keyrova::keyboard {

constexpr int AnimationSteps = 5;

struct Overlay {
    int icon = 0; // image number for fingerIcon()
    QPointF twips; // top-left corner
    bool operator==(const Overlay &) const = default;
};

struct KeyGuidance {
    QPoint labelTwips; // left, top of the key-top character
    std::array<QList<Overlay>, AnimationSteps + 1> steps; // [1..5]; [0] unused

    // Everything visible once the animation has reached `step` (1..5), in drawing order.
    QList<Overlay> upToStep(int step) const;
    // The whole picture at once (the space-bar advice).
    QList<Overlay> whole() const { return upToStep(AnimationSteps); }
};

// For key `key` of the model (0 or an outside number gives an empty guidance).
KeyGuidance guidanceForKey(const KeyboardModel &model, int key, bool shiftNeeded);

} // namespace keyrova::keyboard
