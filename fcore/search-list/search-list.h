// SearchList: the matches of a compiled pattern over the text. Matches are
// leftmost-longest, ascending, never overlapping and never empty: attempts
// start at increasing indices, each runs until the automaton has no
// transition and keeps its last accepting position; after a match the next
// attempt starts behind it, after a failed attempt one byte after its start.
// An attempt that reaches the end of the scanned text without having accepted
// ends the scan.
#pragma once

#include <cstdint>

#include "fcore/persistent-vector/persistent-vector.h"
#include "fcore/search-list/dfa-gen.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::SearchList {

// A change of the text: its [start, start + oldLength) became
// [start, start + newLength). Nothing changed when both lengths are 0.
struct Edit {
  std::int32_t start = 0;
  std::int32_t oldLength = 0;
  std::int32_t newLength = 0;

  // One change that covers `first`, made on a text of lengthBefore
  // characters, and then `second`.
  static Edit then(const Edit& first, const Edit& second, std::int32_t lengthBefore);
};

struct Built {
  MatchList list;
  LineGap buffer;  // the same text, its editing point where the scan left it
};

// The matches of the whole text. The buffer comes back with its editing
// point moved along by the scan (unchanged for the empty automaton); callers
// go on with it.
Built build(const LineGap& buffer, const SearchDfa& dfa);

// What build(buffer, dfa) gives, match for match, computed from `old`, the
// list build gave for a text that differs from buffer's only in that its
// `edit` made into buffer's text. The scan is redone only where its attempts
// can have read the change, as far as the automaton's shape bounds their
// reach; the rest of `old` is kept, shifted behind the change. The buffer
// comes back with its editing point near the change. Subscript when the
// edit does not fit in the text.
Built rebuild(const MatchList& old, const LineGap& buffer, const SearchDfa& dfa, const Edit& edit);

// The matches of a scan that starts at the buffer's editing point and reads
// no byte after finishIdx or after the end of the text.
MatchList buildRange(const LineGap& buffer, std::int32_t finishIdx, const SearchDfa& dfa);

// The matches of the window [startIdx, finishIdx] exactly, wherever the
// editing point stands and however the text is cut into pieces: attempts
// start at startIdx and after it, and read no byte after finishIdx or after
// the end of the text. startIdx lies from 0 to the text's length (Subscript
// otherwise).
MatchList buildRange(const LineGap& buffer, std::int32_t startIdx, std::int32_t finishIdx, const SearchDfa& dfa);

}  // namespace quirn::SearchList
