#include "fcore/cursor-dfa/vi-h-dfa.h"

#include "fcore/cursor-dfa/make-dfa-loop.h"

namespace quirn::ViHDfa {

std::int32_t ViH::prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  std::optional<WalkStart> s = startPrevLoop(buffer, cursor);
  if (!s) return 0;
  return loop(s->piece, s->rest, s->offset, s->index, 0, count);
}

std::int32_t ViH::loop(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                       std::uint8_t state, std::int32_t count) {
  for (PrevChars r(piece, rest, offset, index); r.more(); r.step()) {
    std::uint8_t s = next(state, r.chr());
    if (s == 1) {
      // A newline read first or after a counted character: not a step.
      state = 1;
    } else if (s == 2) {
      // A newline after a newline: the empty line to its right is a step.
      if (count == 0) return checked::inc(r.index());
      count = checked::dec(count);
      state = 1;
    } else {
      if (count == 0) return r.index();
      count = checked::dec(count);
      state = 0;
    }
  }
  return 0;
}

}  // namespace quirn::ViHDfa
