#pragma once
// The rows of the romaji table as typed data (read only by RomajiTable).
#include <array>
#include <cstdint>
#include <span>

namespace keyrova::romaji::detail {

struct RomajiRowData {
    std::int16_t kanaNo;
    const char *kana; // UTF-8
    std::int16_t voice; // clip 2000 + voice; 0: none
    std::array<const char *, 4> choices; // choice 1 first; unused slots are null
    const char *shownWithoutChoices = nullptr; // rows 211..213 show a fixed mark
};

// Rows 1..213, each once, in row order.
std::span<const RomajiRowData> romajiRows();

// The fixed text of the combination rows 77..210 (see RomajiTable::kanaPairList).
const char *kanaPairListText();

} // namespace keyrova::romaji::detail
