// Practice texts: the encoding detection, the file dialog's preview, and the three converters
// from text to question lines (kana, alphabet, romaji), over the whole file and over a range.
#include "courses/file_preview.h"
#include "fuzz/fuzz_support.h"
#include "platform/fake_platform.h"
#include "romaji/question_store.h"
#include "romaji/text_conversion.h"

#include <memory>

using namespace keyrova;
using namespace keyrova::romaji;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::inputBytes(data, size);
    const QString path = fuzz::writeScratchFile(QStringLiteral("practice.txt"), bytes);
    (void)detectTextEncoding(bytes.left(4096));

    courses::PreviewMarking marking;
    marking.load(courses::LoadPreview(path));
    (void)marking.markedRange();

    // The table and the store are built once and outlive the call, so the store still holds the
    // previous input's lines when the next one arrives.
    static const RomajiTable table;
    static const auto store = std::make_unique<QuestionStore>();
    platform::FakeMessageBoxes messages;
    const QString folder = fuzz::scratchWindowsFolder();
    // One source gives a bare name beside its folder, the other a full path with the narrow range
    // 3 to 9.
    const TextSource sources[] = {
        { QStringLiteral("practice.txt"), folder, true, 1, 401 },
        { folder + QStringLiteral("\\practice.txt"), folder, false, 3, 9 },
    };
    for (const TextSource &source : sources) {
        // Cleared before each converter, or its lines would mix with those of the one before.
        store->clearMondai();
        (void)kanaFileToMondai(source, *store, messages);
        // Runs even when the conversion failed, since its result is dropped: counting has to cope
        // with an empty or partly filled store.
        store->countQuestionChars();
        store->clearMondai();
        (void)alphabetFileToMondai(source, *store, messages);
        store->countQuestionChars();
        store->clearMondai();
        (void)romajiFileToMondai(source, table, true, *store, messages);
        store->countQuestionChars();
    }
    return 0;
}
