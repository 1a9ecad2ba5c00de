// Practice texts: the encoding detection, the file dialog's preview, and the three converters
// from text to question lines (kana, alphabet, romaji), over the whole file and over a range;
// the kanji-reading rule (Aozora ruby and notes, numbers, the question lines with their
// original words) over a small fake dictionary, and the corrections side file's reader.
#include "courses/file_preview.h"
#include "fuzz/fuzz_support.h"
#include "platform/fake_platform.h"
#include "reading/fake_analyser.h"
#include "reading/kanji_text_conversion.h"
#include "reading/reading_corrections.h"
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
    marking.load(courses::loadPreview(path));
    (void)marking.markedRange();

    static const RomajiTable table;
    static const auto store = std::make_unique<QuestionStore>();
    platform::FakeMessageBoxes messages;
    static reading::FakeAnalyser analyser({ { QStringLiteral("日本"), QStringLiteral("ニホン") },
        { QStringLiteral("国民"), QStringLiteral("コクミン") },
        { QStringLiteral("行"), QStringLiteral("イ") } });
    reading::FakeAnalyserSource analysers(&analyser);
    const QString folder = fuzz::scratchWindowsFolder();
    const TextSource sources[] = {
        { QStringLiteral("practice.txt"), folder, true, 1, 401 },
        { folder + QStringLiteral("\\practice.txt"), folder, false, 3, 9 },
    };
    for (const TextSource &source : sources) {
        store->clearQuestion();
        (void)kanaFileToQuestion(source, *store, messages);
        store->countQuestionChars();
        store->clearQuestion();
        (void)alphabetFileToQuestion(source, *store, messages);
        store->countQuestionChars();
        store->clearQuestion();
        (void)romajiFileToQuestion(source, table, true, *store, messages);
        store->countQuestionChars();
        for (const platform::CourseSet set :
            { platform::CourseSet::Kana, platform::CourseSet::Romaji }) {
            store->clearQuestion();
            (void)reading::kanjiFileToQuestion(
                source, { set, &table, true }, analysers, *store, messages);
            store->countQuestionChars();
        }
    }
    (void)reading::decodeCorrections(bytes);
    return 0;
}
