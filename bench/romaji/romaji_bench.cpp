/*
 * Times the making of question lines from practice text: whole files through the romaji and the
 * kana conversion, the romaji line building on its own, and a huge file without kana. The file
 * benchmarks share one temporary folder, which is filled the first time files() is called. Each
 * benchmark keeps one QuestionStore for its whole run, and those that read files clear it before
 * every conversion. Message boxes are answered at once, so no run can stop to wait for a user.
 */
#include "platform/cp932.h"
#include "platform/platform.h"
#include "platform/winpath.h"
#include "romaji/text_conversion.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace keyrova::romaji;

namespace {

class SilentMessages : public keyrova::platform::MessageBoxes {
public:
    // Counts the boxes over a whole run, which lets a benchmark tell after its loop that some
    // conversion complained.
    int shown = 0;
    keyrova::platform::Answer show(const keyrova::platform::MessageRequest &, QWidget *) override
    {
        ++shown;
        return keyrova::platform::Answer::Ok;
    }
};

// A folder holding the practice files, written once.
struct Files {
    // Must be declared before folder, which is initialised from its path.
    QTemporaryDir dir;
    QString folder = keyrova::platform::toWindowsPath(dir.path());

    Files()
    {
        // 400 lines of 16 kana with combinations, doublings and voiced kana.
        const QString line = QStringLiteral("きょうはがっこうで、しゃしんをとる。");
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines << line;
        write(QStringLiteral("400.txt"), keyrova::platform::joinCp932Lines(lines));
        QByteArray kanji = keyrova::platform::toCp932(QStringLiteral("漢字"));
        // The two kanji take 4 bytes in CP932, so they are repeated 13,107,200 times to give
        // exactly 52,428,800 bytes.
        write(QStringLiteral("kanji.txt"), kanji.repeated(50 * 1024 * 1024 / kanji.size()));
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

Files &files()
{
    // Built on the first call and kept until the process ends. The callers ask for the folder
    // before their loops, so writing the files is not timed, but even a run of one small benchmark
    // writes the 50 MB file.
    static Files instance;
    return instance;
}

void BM_RomajiFile400Lines(benchmark::State &state)
{
    const RomajiTable table;
    SilentMessages messages;
    auto store = std::make_unique<QuestionStore>();
    const TextSource source { QStringLiteral("400.txt"), files().folder };
    for (auto _ : state) {
        store->clearQuestion();
        const ConversionResult result = romajiFileToQuestion(source, table, true, *store, messages);
        benchmark::DoNotOptimize(result.linesStored);
    }
    // Checked once after the loop, so a box shown in any iteration fails the whole run.
    if (messages.shown > 0)
        state.SkipWithError("the file did not convert");
}
BENCHMARK(BM_RomajiFile400Lines)->Unit(benchmark::kMillisecond);

void BM_KanaFile400Lines(benchmark::State &state)
{
    SilentMessages messages;
    auto store = std::make_unique<QuestionStore>();
    const TextSource source { QStringLiteral("400.txt"), files().folder };
    for (auto _ : state) {
        store->clearQuestion();
        const ConversionResult result = kanaFileToQuestion(source, *store, messages);
        benchmark::DoNotOptimize(result.linesStored);
    }
}
BENCHMARK(BM_KanaFile400Lines)->Unit(benchmark::kMillisecond);

void BM_BuildRomajiLines400(benchmark::State &state)
{
    const RomajiTable table;
    auto store = std::make_unique<QuestionStore>();
    for (int line = 1; line <= 400; ++line) {
        // Odd positions get 106 and even ones 211, so position 1 holds 106 and position 16 holds
        // 211. The count set below is 17, one more than the last position filled.
        for (int pos = 1; pos <= 16; ++pos)
            store->setKanaNo(line, pos, std::int16_t(pos % 2 ? 106 : 211));
        store->setKanaCount(line, 17);
    }
    // The kana are set once and every iteration builds from them, so the store is not cleared here
    // as it is in the file benchmarks.
    for (auto _ : state) {
        buildRomajiLines(table, true, *store, 400);
        benchmark::DoNotOptimize(store->lineLength(400));
    }
}
BENCHMARK(BM_BuildRomajiLines400)->Unit(benchmark::kMillisecond);

// The worst case: a 50 MB file of kanji without a line end must be read to its end.
void BM_Kanji50MegabytesNoText(benchmark::State &state)
{
    const RomajiTable table;
    SilentMessages messages;
    auto store = std::make_unique<QuestionStore>();
    const TextSource source { QStringLiteral("kanji.txt"), files().folder, false, 1, 401 };
    for (auto _ : state) {
        store->clearQuestion();
        const ConversionResult result = romajiFileToQuestion(source, table, true, *store, messages);
        benchmark::DoNotOptimize(result.startAborted);
    }
}
// The fixed count keeps the library from choosing its own number of passes over the 50 MB file.
BENCHMARK(BM_Kanji50MegabytesNoText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
