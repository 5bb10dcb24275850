// A match list kept up to date through fuzzed edits equals the whole-text
// scan of every new text, for fuzzed patterns and piece layouts.
//
//   [0] bit 0: case-insensitive; the rest: the piece size (0: one piece)
//   [1] the text's length in units of 4 bytes, the text read from the
//       following bytes (repeated when they run out)
//   [2] the number of edits (1 + v % 8), then for each: its start (v / 255
//       of the text), the length it removes (v % 16) and the bytes it puts
//       in (length v % 4, then the bytes)
//   the rest: the pattern
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fcore/search-list/search-list.h"
#include "support/buffers.h"
#include "support/fuzz-input.h"

namespace {

using namespace quirn;
using namespace quirn::test;

struct Change {
  std::uint8_t where, removed;
  std::string added;
};

struct Input {
  bool fold = false;
  std::size_t piece = 0;
  std::string text, pattern;
  std::vector<Change> changes;
};

bool parse(const std::uint8_t* data, std::size_t size, Input& in) {
  FuzzInput input{data, size};
  auto next = [&](std::uint8_t& v) { return input.next(v); };
  std::uint8_t flags, units, edits;
  if (!next(flags) || !next(units)) return false;
  in.fold = flags & 1;
  in.piece = flags >> 1;
  const std::size_t length = std::size_t{units} * 4, from = input.at;
  for (std::size_t k = 0; k < length && from < size; ++k) in.text += static_cast<char>(data[from + k % (size - from)]);
  input.at = std::min(size, from + length);
  if (!next(edits)) return false;
  for (int e = 0; e < 1 + edits % 8; ++e) {
    Change c;
    std::uint8_t n, b;
    if (!next(c.where) || !next(c.removed) || !next(n)) return false;
    for (int k = 0; k < n % 4; ++k) {
      if (!next(b)) return false;
      c.added += static_cast<char>(b);
    }
    c.removed %= 16;
    in.changes.push_back(c);
  }
  in.pattern = input.rest();
  return true;
}

std::string show(const MatchList& list) {
  std::string out;
  for (const MatchRange& r : PersistentVector::toVector(list))
    out += "(" + std::to_string(r.start) + "," + std::to_string(r.finish) + ")";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in;
  if (!parse(data, size, in)) return 0;
  const SearchDfa dfa = in.fold ? CaseInsensitiveDfa::fromString(in.pattern) : CaseSensitiveDfa::fromString(in.pattern);
  LineGap b = LineGap::fromString(B(in.text));
  if (in.piece > 0) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < in.text.size(); at += in.piece) pieces.push_back(in.text.substr(at, in.piece));
    b = cutBuffer(in.text, pieces, false);
  }
  MatchList list = SearchList::build(b, dfa).list;
  for (const Change& c : in.changes) {
    const std::int32_t n = b.textLength;
    const std::int32_t start = static_cast<std::int32_t>(std::int64_t{n} * c.where / 255);
    const std::int32_t removed = std::min<std::int32_t>(c.removed, n - start);
    b = LineGap::delete_(LineGap::goToIdx(b, start + removed), start, removed);
    if (!c.added.empty()) b = LineGap::insert(LineGap::goToIdx(b, start), start, B(c.added));
    const SearchList::Edit edit{start, removed, static_cast<std::int32_t>(c.added.size())};
    SearchList::Built got = SearchList::rebuild(list, b, dfa, edit);
    const std::string want = show(SearchList::build(b, dfa).list), have = show(got.list);
    if (have != want) {
      std::fprintf(stderr, "%s after [%d, +%d) -> %s over %s:\n  got  %s\n  want %s\n", shown(in.pattern).c_str(),
                   start, removed, shown(c.added).c_str(), shown(text(b)).c_str(), have.substr(0, 2000).c_str(),
                   want.substr(0, 2000).c_str());
      std::abort();
    }
    list = got.list;
    b = got.buffer;
  }
  return 0;
}
