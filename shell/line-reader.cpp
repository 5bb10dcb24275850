#include "shell/line-reader.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "shell/shell-io.h"

namespace quirn::LineReader {

LineGap ioToLineGap(std::FILE* stream, const std::string& name) {
  LineGap buffer = LineGap::empty();
  // Lines are cut out of large blocks; a line that runs past a block waits
  // in `carry` for its LF. The whole lines of a block go in together.
  std::vector<char> block(1 << 16);
  std::string carry;
  for (;;) {
    std::size_t got = std::fread(block.data(), 1, block.size(), stream);
    if (got == 0) {
      if (std::ferror(stream)) ShellIo::raise("inputLine", name, errno);
      break;
    }
    const char* at = block.data();
    const char* end = at + got;
    const char* lf = static_cast<const char*>(std::memchr(at, '\n', got));
    if (lf == nullptr) {
      carry.append(at, end);
      continue;
    }
    if (!carry.empty()) {
      carry.append(at, lf + 1);
      buffer = LineGap::appendLines(std::move(buffer), carry);
      carry.clear();
      at = lf + 1;
    }
    const char* lastLf = static_cast<const char*>(memrchr(at, '\n', static_cast<std::size_t>(end - at)));
    const char* whole = lastLf == nullptr ? at : lastLf + 1;
    if (whole > at) {
      buffer = LineGap::appendLines(std::move(buffer), std::string_view(at, static_cast<std::size_t>(whole - at)));
    }
    carry.append(whole, end);
  }
  // The last line without its LF gets one, as the line read does.
  if (!carry.empty()) {
    carry += '\n';
    buffer = LineGap::appendLines(std::move(buffer), carry);
  }
  // Every line ends in LF: only an empty file is left without one.
  if (buffer.textLength == 0) buffer = LineGap::append(buffer, bytesOf("\n"));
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
