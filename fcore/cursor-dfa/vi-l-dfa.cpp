/*
 * Moves a cursor right by feeding the characters from the cursor on through the automaton and
 * spending the count on those that are steps.
 */
#include "fcore/cursor-dfa/vi-l-dfa.h"

#include "fcore/cursor-dfa/make-dfa-loop.h"

namespace quirn::ViLDfa {

std::int32_t ViL::next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  std::optional<WalkStart> s = startNext(buffer, cursor);
  if (!s) return cursor;
  return loop(s->piece, s->rest, s->offset, s->index, 0, count);
}

std::int32_t ViL::loop(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                       std::uint8_t state, std::int32_t count) {
  NextChars r(piece, rest, offset, index);
  for (; r.more(); r.step()) {
    std::uint8_t s = ViLDfa::next(state, r.chr());
    if (s == 3) {
      // The newline that ends a non-empty line: not a step.
      state = 3;
      continue;
    }
    // In "ab\ncd" from 1 with count 1, b spends it, the newline passes, c returns 3.
    if (count == 0) return r.index();
    count = checked::dec(count);
    state = s;
  }
  return r.index();
}

}  // namespace quirn::ViLDfa
