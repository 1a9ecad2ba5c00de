#pragma once
// Gives back the pages of the font files that the font engine has mapped into the program.
// The engine reads a font's file in memory for the outlines of glyphs it has not drawn yet and
// for the tables that lay out new text; the kernel maps whole blocks of the file's cache (up
// to 2 MB) around each byte read, and they stay for the whole run, although the glyphs once
// drawn are kept apart and the file is not read again for them. The pages given back come
// again from the file when the engine reads them.
//
// Plain POSIX, no toolkit.

namespace keyrova::platform {

// Releases every read-only, private mapping of a font file (.ttf, .otf, .ttc) in the process;
// mappings that can be written are left alone. Returns how many mappings were released.
int releaseFontFilePages();

} // namespace keyrova::platform
