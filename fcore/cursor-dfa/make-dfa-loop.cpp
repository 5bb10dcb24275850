#include "fcore/cursor-dfa/make-dfa-loop.h"

namespace quirn {

// With the editing point at the index, the character is the first of the
// first right piece, or of a later one when empty pieces lie in between; the
// walks below find it wherever it is and cost nothing more in the usual case.
// Pieces crossed on the way to the character are put in front of the other
// side's lists (the walk reads them after the start piece); only those cells
// are allocated.

std::optional<WalkStart> startNext(const LineGap& b, std::int32_t i) {
  if (i < 0 || i >= b.textLength) return std::nullopt;
  if (i >= b.idx) {
    std::int32_t s = b.idx;
    auto lines = b.rightLines.begin();
    for (auto it = b.rightStrings.begin(); it != b.rightStrings.end(); ++it, ++lines) {
      std::int32_t e = checked::add(s, it->size());
      if (i < e) return WalkStart{*it, *lines, checked::sub(i, s), i, it.rest().tail(), lines.rest().tail()};
      s = e;
    }
    return std::nullopt;
  }
  List<Bytes> after = b.rightStrings;
  List<LineBreaks> afterLines = b.rightLines;
  std::int32_t e = b.idx;
  auto lines = b.leftLines.begin();
  for (const Bytes& p : b.leftStrings) {
    const LineBreaks& v = *lines;
    ++lines;
    std::int32_t s = checked::sub(e, p.size());
    if (i >= s) return WalkStart{p, v, checked::sub(i, s), i, std::move(after), std::move(afterLines)};
    after = List<Bytes>::cons(p, std::move(after));
    afterLines = List<LineBreaks>::cons(v, std::move(afterLines));
    e = s;
  }
  return std::nullopt;
}

std::optional<WalkStart> startPrev(const LineGap& b, std::int32_t i) {
  if (i < 0 || i >= b.textLength) return std::nullopt;
  if (i < b.idx) {
    std::int32_t e = b.idx;
    auto lines = b.leftLines.begin();
    for (auto it = b.leftStrings.begin(); it != b.leftStrings.end(); ++it, ++lines) {
      std::int32_t s = checked::sub(e, it->size());
      if (i >= s) return WalkStart{*it, *lines, checked::sub(i, s), i, it.rest().tail(), lines.rest().tail()};
      e = s;
    }
    return std::nullopt;
  }
  List<Bytes> before = b.leftStrings;
  List<LineBreaks> beforeLines = b.leftLines;
  std::int32_t s = b.idx;
  auto lines = b.rightLines.begin();
  for (const Bytes& p : b.rightStrings) {
    const LineBreaks& v = *lines;
    ++lines;
    std::int32_t e = checked::add(s, p.size());
    if (i < e) return WalkStart{p, v, checked::sub(i, s), i, std::move(before), std::move(beforeLines)};
    before = List<Bytes>::cons(p, std::move(before));
    beforeLines = List<LineBreaks>::cons(v, std::move(beforeLines));
    s = e;
  }
  return std::nullopt;
}

std::optional<WalkStart> startPrevLoop(const LineGap& b, std::int32_t i) {
  if (i < 0) return std::nullopt;
  if (i >= b.textLength) return startPrev(b, checked::dec(b.textLength));
  return startPrev(b, i);
}

}  // namespace quirn
