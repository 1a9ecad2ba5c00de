/*
 * Turns a key number into the images of each animation step, taking their places from the key
 * table and the step plan from GuidanceSteps. guidanceForKey fills one list per step, and upToStep
 * joins them so that later steps are drawn over earlier ones.
 */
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
    // A step of 0 or less gives an empty list, one above 5 the whole picture.
    for (int s = 1; s <= std::min(step, AnimationSteps); ++s)
        visible += steps[s];
    return visible;
}

bool getsPressMarker(const KeyboardModel &model, int key)
{
    return key > 0 && key != SpaceKey && model.key(key).frames[1].left > 0;
}

KeyGuidance guidanceForKey(const KeyboardModel &model, int key, bool shiftNeeded)
{
    KeyGuidance guidance;
    if (key < 1 || key > KeyTableLast)
        return guidance;
    const KeyRecord &record = model.keyTable[key];
    guidance.labelTwips = QPoint(record.topX, record.topY);
    const int firstShift = firstShiftHandFrame(record.hand);
    for (int step = 1; step <= AnimationSteps; ++step) {
        const GuidanceStep &plan = GuidanceSteps[std::size_t(step)];
        // A range ending at -1 adds nothing. Frame 1 is in no step's range; it gives the press
        // marker its place below.
        for (int i = plan.firstFrame; i <= plan.lastFrame; ++i)
            addFrame(guidance.steps[step], record.frames[std::size_t(i)]);
        // A left-hand key takes Shift frames 1 to 5, a right-hand key 6 to 10.
        if (plan.shiftHand && shiftNeeded && firstShift > 0) {
            for (int i = firstShift; i < firstShift + 5; ++i)
                addFrame(guidance.steps[step], model.shiftFingerFrames[std::size_t(i)]);
        }
        if (plan.pressMarker && getsPressMarker(model, key)) {
            const FingerFrame &marker = record.frames[1];
            guidance.steps[step].append({ MarkerIcon, QPointF(marker.left, marker.top) });
        }
    }
    return guidance;
}

} // namespace keyrova::keyboard
