// KeyFigures<n>.txt: the weak-key figures as a member's file loads them (a file that does not
// read as figures is set aside), the figures written back and read again, and the weakest keys
// and the per-key rates drawn from them.
#include "fuzz/fuzz_support.h"
#include "lesson/weak_keys.h"
#include "records/key_figures.h"

using namespace keyrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = keyrova::fuzz::inputBytes(data, size);
    records::KeyFigures figures;
    const bool read = records::decodeKeyFigures(bytes, figures);

    // What is read is written back whole: the written file reads as the same figures.
    if (read) {
        records::KeyFigures again;
        if (!records::decodeKeyFigures(records::encodeKeyFigures(figures), again)
            || again != figures)
            __builtin_trap();
    }
    for (const platform::CourseSet set : platform::AllCourseSets) {
        (void)lesson::weakestKeys(figures, set);
        for (int key = 0; key <= records::KeyFigures::KeySlots; ++key) {
            const records::KeyFigure &figure = figures.figure(set, key);
            (void)figure.missRate();
            (void)figure.meanSeconds();
        }
    }

    // The file as the program loads it at a member's first trial.
    keyrova::fuzz::writeScratchFile(QStringLiteral("KeyFigures0.txt"), bytes);
    records::KeyFigures loaded;
    (void)records::loadKeyFigures(keyrova::fuzz::scratchWindowsFolder(), 0, loaded);
    return 0;
}
