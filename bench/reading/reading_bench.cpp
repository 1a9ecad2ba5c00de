// The kanji-reading rule on a 400-line text: MeCab's start (library and dictionary) and the
// reading of every line into romaji question lines. Target: under 200 ms in all.
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "reading/kanji_text_conversion.h"
#include "reading/mecab_analyser.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace keyrova;

namespace {

const char *const Sentences[] = {
    "今日は東京都へ行きました。",
    "山田太郎さんの本を３冊読んだ。",
    "吾輩《わがはい》は猫である。名前はまだ無い。",
    "コンピューターで文書を作り、2027年の計画を立てる。",
    "美しい花が咲いた公園を、子供たちが元気に走り回っている。",
    "［＃ここから２字下げ］春は曙。やうやう白くなりゆく山際、少し明かりて。",
    "日本国民は、正当に選挙された国会における代表者を通じて行動し、",
    "駅前の喫茶店でコーヒーを飲みながら、友達と夏休みの旅行について話した。",
};

struct Fixture {
    // Removes the folder and the text in it when the fixture goes, so the fixture has to outlive
    // every conversion that reads the path.
    QTemporaryDir dir;
    QString path;
    Fixture()
    {
        QByteArray text;
        for (int i = 0; i < 400; ++i)
            text += QByteArray(Sentences[i % std::size(Sentences)]) + "\r\n";
        path = dir.filePath(QStringLiteral("long.txt"));
        // A local object: its destructor closes the file at the end of the constructor, so the
        // whole text is written out before anything reads it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
};

void convert(benchmark::State &state, bool startAnalyser)
{
    Fixture fixture;
    romaji::RomajiTable table;
    platform::FakeMessageBoxes messages;
    auto store = std::make_unique<romaji::QuestionStore>();
    const romaji::TextSource source { platform::toWindowsPath(fixture.path), {}, false, 1, 401 };
    {
        reading::MecabAnalyserSource probe;
        if (!probe.analyser()) {
            state.SkipWithError(
                ("MeCab is not installed: " + probe.unavailableReason().toStdString()).c_str());
            return;
        }
    } // closed again: each start below opens the library and the dictionary anew
    std::unique_ptr<reading::MecabAnalyserSource> warm;
    // Asking for the analyser here, ahead of the timed loop, keeps its start out of the first
    // iteration's time.
    if (!startAnalyser) {
        warm = std::make_unique<reading::MecabAnalyserSource>();
        warm->analyser();
    }
    for (auto _ : state) {
        // Declared inside the loop, so the analyser is also destroyed within each iteration and
        // its closing counts in the time. When the start is measured, warm is null, and the
        // pointer taken from it is replaced before it is used.
        std::unique_ptr<reading::MecabAnalyserSource> fresh;
        reading::AnalyserSource *analysers = warm.get();
        if (startAnalyser) {
            fresh = std::make_unique<reading::MecabAnalyserSource>();
            analysers = fresh.get();
        }
        store->clearQuestion();
        const romaji::ConversionResult result = reading::kanjiFileToQuestion(
            source, { platform::CourseSet::Romaji, &table, true }, *analysers, *store, messages);
        benchmark::DoNotOptimize(result.linesStored);
        // A conversion that stopped early would look fast, so anything short of the full 400 lines
        // is reported as an error instead of a time.
        if (result.startAborted || result.linesStored < 400)
            state.SkipWithError("the text did not convert");
    }
}

void BM_KanjiText400LinesWithAnalyserStart(benchmark::State &state)
{
    convert(state, true);
}
BENCHMARK(BM_KanjiText400LinesWithAnalyserStart)->Unit(benchmark::kMillisecond);

void BM_KanjiText400LinesAnalyserLoaded(benchmark::State &state)
{
    convert(state, false);
}
BENCHMARK(BM_KanjiText400LinesAnalyserLoaded)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
