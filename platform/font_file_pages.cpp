/*
 * Walks the process's own memory map, picks the read-only private mappings whose path ends in a
 * font extension, and has the kernel drop their resident pages. The mappings stay in place, so
 * addresses inside them remain valid.
 */
#include "platform/font_file_pages.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sys/mman.h>

namespace keyrova::platform {
namespace {

bool isFontFile(const char *path)
{
    const std::size_t length = std::strlen(path);
    for (const char *extension : { ".ttf", ".otf", ".ttc", ".TTF", ".OTF", ".TTC" }) {
        if (length > 4 && std::strcmp(path + length - 4, extension) == 0)
            return true;
    }
    return false;
}

} // namespace

int releaseFontFilePages()
{
    std::FILE *maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr)
        return 0;
    int released = 0;
    char line[4096 + 128];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long begin = 0, end = 0, offset = 0, inode = 0;
        char permissions[5] = {}, device[16] = {};
        int pathAt = 0;
        // %n is not counted in the result, so 6 means that every field was read. The space before
        // it skips the padding, which leaves pathAt on the first character of the path. Inode 0
        // marks memory with no file behind it.
        if (std::sscanf(line, "%lx-%lx %4s %lx %15s %lu %n", &begin, &end, permissions, &offset,
                device, &inode, &pathAt)
                < 6
            || inode == 0 || pathAt == 0)
            continue;
        char *path = line + pathAt;
        path[std::strcspn(path, "\n")] = '\0';
        // r--p: never written, so every page is the file's own and comes back from it.
        if (std::strcmp(permissions, "r--p") != 0 || !isFontFile(path))
            continue;
        if (madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED) == 0)
            ++released;
    }
    std::fclose(maps);
    return released;
}

} // namespace keyrova::platform
