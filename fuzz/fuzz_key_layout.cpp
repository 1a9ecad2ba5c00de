// Key layout files (nomal.dat, RightOne.dat): parsing and putting the geometry into the
// keyboard model for each course set, and the key guidance drawn from it.
#include "fuzz/fuzz_support.h"
#include "keyboard/key_guidance.h"
#include "keyboard/layout_file.h"

using namespace keyrova::keyboard;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const LayoutReadResult read = parseKeyLayout(keyrova::fuzz::inputBytes(data, size));
    if (!read.ok())
        return 0;
    (void)serializeKeyLayout(read.layout);
    static KeyboardModel model;
    for (const keyrova::platform::CourseSet courseSet : keyrova::platform::AllCourseSets) {
        applyKeyLayout(model, read.layout, courseSet);
        // The guidance draws from the file's frames and picture numbers.
        for (int key = 0; key <= KeyTableLast; ++key) {
            (void)guidanceForKey(model, key, false);
            (void)guidanceForKey(model, key, true);
        }
    }
    return 0;
}
