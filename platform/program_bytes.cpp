#include "platform/program_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace keyrova::platform {
namespace {

// Where the bytes lie in the program's file: found among the loaded segments.
struct Search {
    std::uintptr_t start = 0;
    std::size_t size = 0;
    bool found = false;
    off_t fileOffset = 0;
    std::uintptr_t segmentBegin = 0, segmentEnd = 0; // in memory, as the file fills it
    const ElfW(Phdr) *headers = nullptr; // the program's own, as loaded
    ElfW(Half) headerCount = 0;
};

int findSegment(dl_phdr_info *info, size_t, void *data)
{
    auto *search = static_cast<Search *>(data);
    // The first object is the program itself; every other one is a library, whose file may
    // have been replaced since it was loaded.
    search->headers = info->dlpi_phdr;
    search->headerCount = info->dlpi_phnum;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0)
            continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        if (search->start >= begin && search->start - begin <= segment.p_filesz
            && search->size <= segment.p_filesz - (search->start - begin)) {
            search->found = true;
            search->fileOffset = off_t(segment.p_offset + (search->start - begin));
            search->segmentBegin = begin;
            search->segmentEnd = begin + segment.p_filesz;
        }
    }
    return 1; // the program only
}

bool readWhole(int file, void *into, std::size_t size, off_t at)
{
    auto *bytes = static_cast<unsigned char *>(into);
    while (size > 0) {
        const ssize_t got = pread(file, bytes, size, at);
        if (got <= 0)
            return false;
        bytes += got;
        size -= std::size_t(got);
        at += got;
    }
    return true;
}

// True when the file is the one the program was loaded from: its program headers are those in
// memory (a program started through the dynamic loader has the loader as its executable).
bool isLoadedProgram(int file, const Search &search)
{
    ElfW(Ehdr) header;
    if (!readWhole(file, &header, sizeof header, 0)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_phnum != search.headerCount
        || header.e_phentsize != sizeof(ElfW(Phdr)))
        return false;
    std::vector<ElfW(Phdr)> headers(header.e_phnum);
    return readWhole(
               file, headers.data(), headers.size() * sizeof(ElfW(Phdr)), off_t(header.e_phoff))
        && std::memcmp(headers.data(), search.headers, headers.size() * sizeof(ElfW(Phdr))) == 0;
}

} // namespace

std::vector<unsigned char> copyOfProgramBytes(const void *data, std::size_t size)
{
    std::vector<unsigned char> copy(size);
    if (size == 0)
        return copy;
    Search search;
    search.start = reinterpret_cast<std::uintptr_t>(data);
    search.size = size;
    dl_iterate_phdr(findSegment, &search);
    if (search.found) {
        const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (file >= 0) {
            const bool read = isLoadedProgram(file, search)
                && readWhole(file, copy.data(), size, search.fileOffset);
            close(file);
            if (read)
                return copy;
        }
    }
    std::memcpy(copy.data(), data, size);
    return copy;
}

void releaseProgramPagesAround(const void *data, std::size_t size)
{
    constexpr std::uintptr_t Around = 2 * 1024 * 1024; // the largest block the kernel maps
    Search search;
    search.start = reinterpret_cast<std::uintptr_t>(data);
    search.size = size;
    dl_iterate_phdr(findSegment, &search);
    if (!search.found)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Only whole pages of the segment: its first and last ones may hold other segments' data
    // (a page of writable data, changed since it was loaded, would lose its changes).
    const std::uintptr_t first = (search.segmentBegin + page - 1) / page * page;
    const std::uintptr_t last = search.segmentEnd / page * page;
    const std::uintptr_t from = search.start - first > Around ? search.start - Around : first;
    const std::uintptr_t to
        = last - (search.start + size) > Around ? search.start + size + Around : last;
    const std::uintptr_t begin = std::max(first, from / page * page);
    const std::uintptr_t end = std::min(last, (to + page - 1) / page * page);
    if (begin < end)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
}

} // namespace keyrova::platform
