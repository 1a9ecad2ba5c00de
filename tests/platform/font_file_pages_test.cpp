/*
 * Checks that releaseFontFilePages drops the in-memory pages of read-only mapped font files and
 * leaves other mappings as they are. MappedFile writes a patterned file, maps it and touches it
 * page by page; its residentPages then asks the kernel how many pages are present. The test maps
 * four files, releases once, and compares the counts and contents.
 */
#include "platform/font_file_pages.h"

#include <QTemporaryDir>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace keyrova::platform;

namespace {

constexpr std::size_t FileBytes = 1024 * 1024;

// A file of its own, mapped as the font engine maps a font (or writable), every page read.
struct MappedFile {
    MappedFile(const QString &path, int protection)
    {
        const int file = open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(file, 0);
        std::vector<unsigned char> bytes(FileBytes);
        // The i / 4096 term makes pages differ: page p starts with p modulo 256.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + i / 4096);
        EXPECT_EQ(write(file, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        data = static_cast<unsigned char *>(
            mmap(nullptr, FileBytes, protection, MAP_PRIVATE, file, 0));
        close(file);
        EXPECT_NE(data, MAP_FAILED);
        for (std::size_t i = 0; i < FileBytes; i += 4096)
            EXPECT_EQ(data[i], bytes[i]);
    }
    ~MappedFile() { munmap(data, FileBytes); }
    int residentPages() const
    {
        int resident = 0; // in the process, from its page map
        const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        for (std::size_t p = 0; p < FileBytes / 4096; ++p) {
            std::uint64_t entry = 0;
            const auto page = (reinterpret_cast<std::uintptr_t>(data) / 4096 + p);
            // The page map holds one 64-bit entry per virtual page, with bit 63 set while the page
            // is present.
            if (pread(pagemap, &entry, sizeof entry, off_t(page * sizeof entry)) == sizeof entry)
                resident += int(entry >> 63);
        }
        close(pagemap);
        return resident;
    }
    unsigned char *data = nullptr;
};

TEST(FontFilePages, ReadOnlyFontMappingsAreGivenBackAndReadAgainFromTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MappedFile font(dir.filePath(QStringLiteral("gothic.ttf")), PROT_READ);
    MappedFile collection(dir.filePath(QStringLiteral("mincho.TTC")), PROT_READ);
    MappedFile other(dir.filePath(QStringLiteral("gothic.dat")), PROT_READ);
    MappedFile writable(dir.filePath(QStringLiteral("changed.ttf")), PROT_READ | PROT_WRITE);
    // This write gives page 1 a private copy that the file lacks, so dropping it would lose 0xab.
    writable.data[5000] = 0xab;
    const int writableBefore = writable.residentPages();

    EXPECT_GE(releaseFontFilePages(), 2);
    EXPECT_EQ(font.residentPages(), 0);
    EXPECT_EQ(collection.residentPages(), 0);
    // All 256 pages; this also shows that the page map was readable, since failed reads count as
    // absent.
    EXPECT_EQ(other.residentPages(), int(FileBytes / 4096));
    EXPECT_EQ(writable.residentPages(), writableBefore);
    EXPECT_EQ(writable.data[5000], 0xab);
    // Reading faults page 3 in again: 12289 * 7 + 3 is 10 modulo 256.
    EXPECT_EQ(font.data[4096 * 3 + 1], static_cast<unsigned char>((4096 * 3 + 1) * 7 + 3));
}

} // namespace
