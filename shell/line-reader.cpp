#include "shell/line-reader.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "shell/shell-io.h"

namespace quirn::LineReader {

LineGap ioToLineGap(std::FILE* stream, const std::string& name) {
  LineGap buffer = LineGap::empty();
  bool lastLineEndsWithNewline = false;
  // Lines are cut out of large blocks; a line that runs past a block waits
  // in `carry` for its LF.
  std::vector<char> block(1 << 16);
  std::string carry;
  auto appendLine = [&](const char* data, std::size_t n) {
    buffer = LineGap::append(buffer, bytesOf(std::string_view(data, n)));
    lastLineEndsWithNewline = n > 0 && data[n - 1] == '\n';
  };
  for (;;) {
    std::size_t got = std::fread(block.data(), 1, block.size(), stream);
    if (got == 0) {
      if (std::ferror(stream)) ShellIo::raise("inputLine", name, errno);
      break;
    }
    const char* at = block.data();
    const char* end = at + got;
    while (at < end) {
      const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      if (lf == nullptr) {
        carry.append(at, end);
        break;
      }
      const char* next = lf + 1;
      if (carry.empty()) {
        appendLine(at, static_cast<std::size_t>(next - at));
      } else {
        carry.append(at, next);
        appendLine(carry.data(), carry.size());
        carry.clear();
      }
      at = next;
    }
  }
  // The last line without its LF gets one, as the line read does.
  if (!carry.empty()) {
    carry += '\n';
    appendLine(carry.data(), carry.size());
  }
  if (!lastLineEndsWithNewline) buffer = LineGap::append(buffer, bytesOf("\n"));
  return LineGap::goToStart(std::move(buffer));
}

LineGap load(const std::string& path) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) ShellIo::raise("openIn", path, errno);
  LineGap buffer;
  try {
    buffer = ioToLineGap(stream, path);
  } catch (const Failure&) {
    std::fclose(stream);
    throw;
  }
  if (std::fclose(stream) != 0) ShellIo::raise("closeIn", path, errno);
  return buffer;
}

}  // namespace quirn::LineReader
