#include "platform/program_bytes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace keyrova::platform;

namespace {

constexpr std::uint32_t patternWord(std::size_t i)
{
    return std::uint32_t(i * 2654435761u + 12345u);
}

// 2 MB of the program's read-only data, as the built-in clips are: more than the kernel maps
// in around the faults on the test's other read-only data.
constexpr std::size_t DataWords = 512 * 1024;
constexpr std::array<std::uint32_t, DataWords> makeData()
{
    std::array<std::uint32_t, DataWords> words {};
    for (std::size_t i = 0; i < DataWords; i += 4) // within the compiler's loop limit
        for (std::size_t j = i; j < i + 4; ++j)
            words[j] = patternWord(j);
    return words;
}
constexpr std::array<std::uint32_t, DataWords> readOnlyData = makeData();

// How many pages of [data, data + size) are in the process's memory, from its page map.
int residentPages(int pagemap, const void *data, std::size_t size)
{
    const long page = sysconf(_SC_PAGESIZE);
    const auto first = reinterpret_cast<std::uintptr_t>(data) / std::uintptr_t(page);
    const auto last = (reinterpret_cast<std::uintptr_t>(data) + size - 1) / std::uintptr_t(page);
    int resident = 0;
    for (auto p = first; p <= last; ++p) {
        std::uint64_t entry = 0;
        if (pread(pagemap, &entry, sizeof entry, off_t(p * sizeof entry)) != sizeof entry)
            return -1;
        resident += int(entry >> 63);
    }
    return resident;
}

class ProgramBytes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(pagemap_, 0); }
    void TearDown() override { close(pagemap_); }
    // Opened ahead: opening it would read its name among the test's read-only data.
    int resident(const void *data, std::size_t size) const
    {
        return residentPages(pagemap_, data, size);
    }

private:
    int pagemap_ = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
};

void expectPattern(const std::vector<unsigned char> &copy, std::size_t firstWord, std::size_t words)
{
    ASSERT_EQ(copy.size(), words * 4);
    for (std::size_t i = 0; i < words; ++i) {
        std::uint32_t word;
        std::memcpy(&word, copy.data() + 4 * i, 4);
        ASSERT_EQ(word, patternWord(firstWord + i)) << "word " << i;
    }
}

TEST_F(ProgramBytes, ReadOnlyDataIsCopiedFromTheFileWithoutComingIntoMemory)
{
    // Some pages may be in already: with each fault the kernel maps cached neighbours too.
    const int residentBefore = resident(readOnlyData.data(), sizeof readOnlyData);
    ASSERT_GE(residentBefore, 0);
    ASSERT_LT(residentBefore, int(sizeof readOnlyData / 4096)) << "the test's data was read before";

    expectPattern(copyOfProgramBytes(readOnlyData.data(), sizeof readOnlyData), 0, DataWords);
    // Not page-aligned, a few bytes.
    const auto *bytes = reinterpret_cast<const unsigned char *>(readOnlyData.data()) + 4 * 40001;
    expectPattern(copyOfProgramBytes(bytes, 12), 40001, 3);
    EXPECT_EQ(resident(readOnlyData.data(), sizeof readOnlyData), residentBefore);
}

TEST_F(ProgramBytes, OtherBytesAreCopiedFromMemory)
{
    std::vector<std::uint32_t> heap(1000);
    for (std::size_t i = 0; i < heap.size(); ++i)
        heap[i] = patternWord(i);
    expectPattern(copyOfProgramBytes(heap.data(), heap.size() * 4), 0, heap.size());
    static std::uint32_t writable[3] = { patternWord(7), patternWord(8), patternWord(9) };
    expectPattern(copyOfProgramBytes(writable, sizeof writable), 7, 3);
    EXPECT_TRUE(copyOfProgramBytes(heap.data(), 0).empty());
}

TEST_F(ProgramBytes, PagesMappedAroundReadOnlyDataReadInMemoryAreGivenBack)
{
    volatile std::size_t middle = DataWords / 2;
    EXPECT_EQ(readOnlyData.data()[middle], patternWord(middle)); // maps the block around it
    // Away from the data's ends, which share pages with the test's other read-only data.
    const std::uint32_t *inside = readOnlyData.data() + DataWords / 32;
    const std::size_t insideBytes = sizeof readOnlyData * 15 / 16;
    ASSERT_GT(resident(inside, insideBytes), 0);

    releaseProgramPagesAround(readOnlyData.data() + middle, 4);
    EXPECT_EQ(resident(inside, insideBytes), 0);
    EXPECT_EQ(readOnlyData.data()[middle + 1], patternWord(middle + 1)); // read from the file again

    // Writable data is left alone.
    static std::uint32_t changed[2048] = { 1 };
    changed[1024] = 7;
    releaseProgramPagesAround(&changed[1024], 4);
    EXPECT_EQ(changed[1024], 7u);
}

} // namespace
