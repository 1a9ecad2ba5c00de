// Romajiset.dat: the learner's spellings and the っ setting, then the spelling of a kana grid
// with whatever was taken.
#include "fuzz/fuzz_support.h"
#include "romaji/question_store.h"
#include "romaji/romaji_settings.h"
#include "romaji/text_conversion.h"

#include <memory>

using namespace keyrova::romaji;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static RomajiTable table;
    static const auto store = std::make_unique<QuestionStore>();
    table.makeRomajiTable();

    RomajiSettings settings(table);
    const int member = size > 0 ? int(data[0] % 7) - 1 : 0; // -1..5: out-of-range members too
    (void)settings.applyRomajiSetBytes(keyrova::fuzz::inputBytes(data, size), member);
    (void)settings.romajiSetBytes(member);

    // Every kana row once, 39 to a line, spelled with the loaded spellings.
    store->clearQuestion();
    constexpr int perLine = QuestionStore::LastKanaPosition - 1;
    int lines = 0;
    for (int kana = 1; kana < RomajiTable::ArraySize - 1; ++kana) {
        lines = (kana - 1) / perLine + 1;
        const int position = (kana - 1) % perLine + 1;
        store->setKanaNo(lines, position, std::int16_t(kana));
        store->setKanaCount(lines, std::int16_t(position + 1));
    }
    buildRomajiLines(table, settings.tsuDoubleConsonant(member), *store, lines);
    return 0;
}
