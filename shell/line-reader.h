// LineReader: the start-up file's loader, shared by both programs. The text
// is read line by line into a new buffer, bytes as they are (CR, NUL and
// 128..255 included); a text that does not end in LF gets one, so an empty
// file loads as "\n".
#pragma once

#include <cstdio>
#include <string>

#include "lib/line-gap/line-gap.h"

namespace quirn::LineReader {

// Reads the open stream to its end; the editing point ends at index 0. A
// read error raises "Io" naming "inputLine" and `name`.
LineGap ioToLineGap(std::FILE* stream, const std::string& name);

// Opens `path`, reads it with ioToLineGap and closes it; failures name
// "openIn", "inputLine" or "closeIn" and the path.
LineGap load(const std::string& path);

}  // namespace quirn::LineReader
