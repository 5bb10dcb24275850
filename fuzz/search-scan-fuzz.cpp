// The match scan on fuzzed patterns over long runs equals the plain loop
// that moves the editing point to every byte it reads: the same matches of
// the whole text, the same buffer left behind, and the same matches of a
// range scan from a piece start.
//
// A few bytes describe a long text, so that runs far longer than a piece (and
// than the states the scan keeps of an attempt) come from short inputs:
//
//   [0] bit 0: case-insensitive
//   [1] the layout: 0 one piece, 1..127 pieces of that many bytes, 128..255
//       pieces of (v - 127) * 64 bytes
//   [2] [3] the editing point and the range's last index, as v / 255 of the text
//   [4] the number of runs (1 + v % 4), then for each run a byte u, the 1 + u % 3
//       bytes repeated, and the run's length in units (two bytes, low first)
//   the rest: the pattern
//
// The plain loop re-reads every failed attempt; inputs on which it would read
// more than a few million bytes are passed over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fcore/search-list/search-list.h"
#include "support/buffers.h"
#include "support/fuzz-input.h"
#include "support/stepwise-scan.h"

namespace {

using namespace quirn;
using namespace quirn::test;

constexpr std::size_t maxText = 1 << 17;
constexpr std::int64_t maxSteps = 3'000'000;

struct Input {
  bool fold = false;
  std::size_t piece = 0;  // 0: one piece
  std::uint8_t point = 0, finish = 0;
  std::string text, pattern;
};

bool parse(const std::uint8_t* data, std::size_t size, Input& in) {
  FuzzInput input{data, size};
  auto next = [&](std::uint8_t& v) { return input.next(v); };
  std::uint8_t flags, layout, runs;
  if (!next(flags) || !next(layout) || !next(in.point) || !next(in.finish) || !next(runs)) return false;
  in.fold = flags & 1;
  in.piece = layout < 128 ? layout : static_cast<std::size_t>(layout - 127) * 64;
  for (int r = 0; r < 1 + runs % 4; ++r) {
    std::uint8_t u, lo, hi;
    if (!next(u)) return false;
    std::string unit;
    for (int k = 0; k < 1 + u % 3; ++k) {
      std::uint8_t c;
      if (!next(c)) return false;
      unit += static_cast<char>(c);
    }
    if (!next(lo) || !next(hi)) return false;
    for (std::size_t n = lo | hi << 8; n > 0 && in.text.size() < maxText; --n) in.text += unit;
  }
  if (in.text.size() > maxText) in.text.resize(maxText);
  in.pattern = input.rest();
  return true;
}

LineGap layoutOf(const Input& in) {
  if (in.piece == 0) return LineGap::fromString(B(in.text));
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < in.text.size(); at += in.piece) pieces.push_back(in.text.substr(at, in.piece));
  return cutBuffer(in.text, pieces, false);
}

std::string show(const std::vector<MatchRange>& rs) {
  std::string out;
  for (const MatchRange& r : rs) out += "(" + std::to_string(r.start) + "," + std::to_string(r.finish) + ")";
  return out;
}

[[noreturn]] void report(const Input& in, const std::string& what, const std::string& got, const std::string& want) {
  std::fprintf(stderr, "%s for %s over %zu bytes in pieces of %zu:\n  got  %s\n  want %s\n", what.c_str(),
               shown(in.pattern).c_str(), in.text.size(), in.piece, got.substr(0, 2000).c_str(),
               want.substr(0, 2000).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in;
  if (!parse(data, size, in)) return 0;
  const SearchDfa dfa = in.fold ? CaseInsensitiveDfa::fromString(in.pattern) : CaseSensitiveDfa::fromString(in.pattern);
  const LineGap start = layoutOf(in);
  const std::int32_t n = start.textLength;

  const Stepwise want = stepwise(start, dfa, true, n, maxSteps);
  if (!want.complete) return 0;
  const SearchList::Built got = SearchList::build(start, dfa);
  if (show(PersistentVector::toVector(got.list)) != show(want.list))
    report(in, "matches", show(PersistentVector::toVector(got.list)), show(want.list));
  if (layout(got.buffer) != layout(want.buffer) || got.buffer.line != want.buffer.line)
    report(in, "buffer", shown(layout(got.buffer)), shown(layout(want.buffer)));

  // The range scan starts at the editing point, a piece start.
  const LineGap from = LineGap::goToIdx(start, static_cast<std::int32_t>(std::int64_t{n} * in.point / 255));
  const std::int32_t finish = static_cast<std::int32_t>(std::int64_t{n} * in.finish / 255) - 1;
  const Stepwise wantRange = stepwise(from, dfa, false, finish, maxSteps);
  if (!wantRange.complete) return 0;
  const std::string gotRange = show(PersistentVector::toVector(SearchList::buildRange(from, finish, dfa)));
  if (gotRange != show(wantRange.list)) report(in, "range matches", gotRange, show(wantRange.list));

  // The window from an exact start, inside a piece, as the step-by-step scan
  // of the text cut there; the editing point stays wherever it was.
  const std::int32_t s = static_cast<std::int32_t>(std::int64_t{n} * in.point / 255);
  const Stepwise wantWindow =
      stepwise(buffer({in.text.substr(0, static_cast<std::size_t>(s))}, {in.text.substr(static_cast<std::size_t>(s))}),
               dfa, false, finish, maxSteps);
  if (!wantWindow.complete) return 0;
  const std::string gotWindow = show(PersistentVector::toVector(SearchList::buildRange(start, s, finish, dfa)));
  if (gotWindow != show(wantWindow.list)) report(in, "window matches", gotWindow, show(wantWindow.list));
  return 0;
}
