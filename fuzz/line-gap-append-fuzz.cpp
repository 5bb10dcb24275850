// Loading block by block against appending line by line: appendLines must
// give the very pieces, breaks and counts that appending each line of each
// block in turn gives, from any buffer, wherever the blocks are cut and
// wherever CRs and LFs fall around the 64-byte steps of its search.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/buffers.h"
#include "support/fuzz-input.h"

namespace {

using namespace quirn;
using namespace quirn::test;

// One byte of the input as text: mostly line ends and a few letters, or a
// run long enough to pass a piece's limits.
std::string textOf(std::uint8_t v) {
  static const char alphabet[] = {'a', '\n', '\r', 'b', '\n', '\n', '\r', 'x'};
  if (v & 0x80) return std::string(static_cast<std::size_t>(v & 0x3f) * 23, v & 0x40 ? '\n' : 'y');
  return std::string(1 + (v >> 3 & 7), alphabet[v & 7]);
}

[[noreturn]] void report(const std::string& what, const std::string& t) {
  std::fprintf(stderr, "%s for %s\n", what.c_str(), shown(t.substr(0, 200)).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in{data, size};
  std::uint8_t head = 0, cut = 0;
  in.next(head);
  in.next(cut);
  // The buffer before: empty, or one line of any length that may end in CR.
  LineGap start = LineGap::empty();
  if (head & 1) start = LineGap::append(start, B(std::string(head >> 2 & 0x1f, 'q') + (head & 2 ? "\r" : "")));
  if (head & 0x80) start = LineGap::append(start, B(std::string(1000, 'r')));
  std::string t;
  for (std::uint8_t v; in.next(v);) t += textOf(v);
  // Two blocks, the first cut anywhere in the text.
  const std::size_t split = t.empty() ? 0 : cut * 37 % (t.size() + 1);
  const std::string first = t.substr(0, split), second = t.substr(split);
  const LineGap perLine = appendEachLine(appendEachLine(start, first), second);
  const LineGap loaded = LineGap::appendLines(LineGap::appendLines(LineGap(start), first), second);
  if (std::string e = bufferDifference(loaded, perLine); !e.empty()) report(e, t);
  if (std::string e = invariantError(loaded); !e.empty()) report(e, t);
  return 0;
}
