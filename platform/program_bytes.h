#pragma once
// Copies of bytes that lie in the program's own read-only data (a built-in clip, a packed
// picture), read from the program's file rather than from memory. Bytes that are read once
// and never again reach the program through the page cache only: the pages they lie on are
// never mapped in. Read from memory, each of those pages would stay in the program's resident
// memory until it ends, with up to 64 KB of cached neighbours that the kernel maps in with
// every fault.
//
// Plain C++ and POSIX, no toolkit, so that the sound module and its tests can use it.
#include <cstddef>
#include <vector>

namespace keyrova::platform {

// A copy of [data, data + size). Read from the program's file when a read-only segment of the
// program holds the bytes whole; copied from memory otherwise (bytes on the heap, in a shared
// library, in writable data) or when the file cannot be read.
std::vector<unsigned char> copyOfProgramBytes(const void *data, std::size_t size);

// Lets the kernel take back the pages of the program's read-only data within 2 MB of
// [data, data + size). Reading a single byte of that data in memory (a resource's size, kept
// before its bytes) maps the whole block of the file's cache around it, up to 2 MB; pages
// given back come again from the file when something reads them. Does nothing when no
// read-only segment of the program holds the bytes.
void releaseProgramPagesAround(const void *data, std::size_t size);

} // namespace keyrova::platform
