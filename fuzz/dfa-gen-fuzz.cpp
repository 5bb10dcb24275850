// The pattern compiler on arbitrary bytes: no crash, no undefined behaviour,
// and a well-formed automaton of at most maxStates rows, or the empty one.
// The automaton is also run over the input itself, whole and in a window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fcore/search-list/search-list.h"

namespace {

using namespace quirn;

template <class Dfa>
void check(std::string_view pattern, const LineGap& text) {
  SearchDfa dfa = Dfa::fromString(pattern);
  std::int32_t n = SearchDfa::size(dfa);
  if (n > Dfa::maxStates) std::abort();
  for (const SearchDfa::Row& row : SearchDfa::rows(dfa)) {
    for (std::int32_t t : row) {
      if (t < -1 || t >= n) std::abort();
    }
  }
  SearchList::Built whole = SearchList::build(text, dfa);
  if (whole.buffer.textLength != text.textLength) std::abort();
  // Ranges ascending, non-empty, inside the text.
  std::int32_t after = 0;
  for (const MatchRange& r : PersistentVector::toVector(whole.list)) {
    if (r.start < after || r.finish < r.start || r.finish >= text.textLength) std::abort();
    after = r.finish + 1;
  }
  std::int32_t from = text.textLength / 3;
  SearchList::buildRange(LineGap::goToIdx(text, from), from + 40, dfa);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view pattern(reinterpret_cast<const char*>(data), size);
  LineGap text = LineGap::fromString(Bytes::copyOf(data, static_cast<std::int32_t>(size)));
  check<CaseSensitiveDfa>(pattern, text);
  check<CaseInsensitiveDfa>(pattern, text);
  return 0;
}
