// Tells the key-judge observer (the weak-key figures) of each judged key.
#include "lesson/lesson_engine.h"

namespace keyrova::lesson {

void LessonEngine::reportJudgedKey(bool correct)
{
    if (!c_.keyObserver || introduction_.GuidanceRunning)
        return;
    JudgedKey key;
    key.courseSet = run_.CourseSet;
    key.expectedKey = position_.NowKeyNo;
    key.correct = correct;
    key.secondsSinceMidnight = c_.clock ? c_.clock->secondsSinceMidnight() : 0.0;
    c_.keyObserver->keyJudged(key);
}

} // namespace keyrova::lesson
