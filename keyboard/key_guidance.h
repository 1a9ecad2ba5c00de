#pragma once
// What the window draws over the keyboard picture for one expected key: the key-top label
// place and, per step of the five-step finger animation, the images that appear then.
// The window only paints what it is given; all positions are twips of the main window.
//
// GuidanceSteps says which images each step brings; the lesson engine's animation and the
// overlays below both follow it.
#include "keyboard/key_table.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <array>

namespace keyrova::keyboard {

constexpr int AnimationSteps = 5;

// Which of a key's images each animation step brings: frames firstFrame..lastFrame of the
// key record (none when lastFrame < firstFrame), the other hand on Shift, the press marker.
// Step 1 shows no image (the kana of a romaji course comes then).
struct GuidanceStep {
    int firstFrame = 0;
    int lastFrame = -1;
    bool shiftHand = false;
    bool pressMarker = false;
};
constexpr std::array<GuidanceStep, AnimationSteps + 1> GuidanceSteps { {
    {}, // unused
    {}, // 1
    { 0, 0, false, false }, // 2: the key-top highlight under the character
    { 0, -1, true, false }, // 3: the other hand holding Shift
    { 2, 7, false, false }, // 4: the striking hand with its finger lit
    { 8, 9, false, true }, // 5: the reach to the key and the press marker
} };

// The first of the five Shift-hand frames (ShiftFingerFrames) for a key struck by `hand`:
// the other hand holds Shift. 0 for a key without a hand.
constexpr int firstShiftHandFrame(int hand)
{
    return hand == HandLeft ? 1 : hand == HandRight ? 6 : 0;
}
// The press marker shows on every key but the space bar, when the key's frame 1 has a place.
bool getsPressMarker(const KeyboardModel &model, int key);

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
