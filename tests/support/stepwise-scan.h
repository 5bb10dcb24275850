// The match scan done the slow way: one buffer move and one byte read per
// step, a failed attempt restarted one byte after its start. The reference
// for both the matches of SearchList and the buffer its build leaves.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "fcore/persistent-vector/persistent-vector.h"
#include "fcore/search-list/dfa-gen.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::test {

struct Stepwise {
  std::vector<MatchRange> list;
  LineGap buffer;
  bool complete = true;  // false: stopped at the step limit, list and buffer partial
};

// `whole`: the build, from the start of the text; otherwise the range scan
// from the editing point to finishIdx. At most maxSteps bytes are read.
inline Stepwise stepwise(LineGap buffer, const SearchDfa& dfa, bool whole,
                         std::int32_t finishIdx = std::numeric_limits<std::int32_t>::max(),
                         std::int64_t maxSteps = std::numeric_limits<std::int64_t>::max()) {
  Stepwise out{{}, buffer};
  if (SearchDfa::isEmpty(dfa)) return out;
  if (whole) buffer = LineGap::goToStart(buffer);
  std::int32_t start = buffer.idx, pos = buffer.idx, state = 0, lastFinal = -1;
  for (std::int64_t steps = 0;; ++steps) {
    if (steps == maxSteps) {
      out.complete = false;
      break;
    }
    buffer = LineGap::goToIdx(buffer, pos);
    if (pos == buffer.textLength || pos > finishIdx) {
      if (lastFinal == -1) break;
      out.list.push_back({start, lastFinal});
      start = pos = lastFinal + 1;
      state = 0;
      lastFinal = -1;
      continue;
    }
    // The rows hold the comparison: either instance reads them alike.
    std::int32_t next = CaseSensitiveDfa::nextState(dfa, state, LineGap::sub(buffer, pos));
    if (next == -1) {
      if (lastFinal != -1) {
        out.list.push_back({start, lastFinal});
        start = lastFinal + 1;
        lastFinal = -1;
      } else {
        start += 1;
      }
      pos = start;
      state = 0;
    } else {
      if (CaseSensitiveDfa::isFinal(dfa, next)) lastFinal = pos;
      state = next;
      pos += 1;
    }
  }
  out.buffer = buffer;
  return out;
}

}  // namespace quirn::test
