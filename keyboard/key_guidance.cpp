#include "keyboard/key_guidance.h"

namespace keyrova::keyboard {

namespace {

void addFrame(QList<Overlay> &into, const FingerFrame &frame)
{
    if (frame.hasImage())
        into.append({ frame.icon(), QPointF(frame.left, frame.top) });
}

} // namespace

QList<Overlay> KeyGuidance::upToStep(int step) const
{
    QList<Overlay> visible;
    for (int s = 1; s <= std::min(step, AnimationSteps); ++s)
        visible += steps[s];
    return visible;
}

KeyGuidance guidanceForKey(const KeyboardModel &model, int key, bool shiftNeeded)
{
    KeyGuidance guidance;
    if (key < 1 || key > KeyTableLast)
        return guidance;
    const KeyRecord &record = model.keyTable[key];
    guidance.labelTwips = QPoint(record.topX, record.topY);
    addFrame(guidance.steps[2], record.frames[0]);
    if (shiftNeeded && (record.hand == HandLeft || record.hand == HandRight)) {
        const int first = record.hand == HandLeft ? 1 : 6; // the other hand holds Shift
        for (int i = first; i < first + 5; ++i)
            addFrame(guidance.steps[3], model.shiftFingerFrames[i]);
    }
    for (int i = 2; i <= 7; ++i)
        addFrame(guidance.steps[4], record.frames[i]);
    for (int i = 8; i <= 9; ++i)
        addFrame(guidance.steps[5], record.frames[i]);
    const FingerFrame &marker = record.frames[1];
    if (key != SpaceKey && marker.left > 0)
        guidance.steps[5].append({ MarkerIcon, QPointF(marker.left, marker.top) });
    return guidance;
}

} // namespace keyrova::keyboard
