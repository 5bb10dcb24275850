#include "fcore/cursor-dfa/make-dfa-loop.h"

namespace quirn {

// With the editing point at the index, the character is the first of the
// first right piece, or of a later one when empty pieces lie in between; the
// walks below find it wherever it is and cost nothing more in the usual case.
// Pieces crossed on the way to the character are put in front of the other
// side's lists (the walk reads them after the start piece); only those cells
// are allocated.

namespace {

// The piece of one side of the editing point (at `edge`) that holds i: the
// right side runs forwards from the edge, the left side backwards. With
// `others` null the walk reads on in the side's own direction, with the
// side's remaining pieces; otherwise it turns round, and reads on with the
// pieces it passed, nearest first, in front of `others` (the other side).
std::optional<WalkStart> findStart(const List<Bytes>& strings, const List<LineBreaks>& lines, bool right,
                                   std::int32_t edge, std::int32_t i, const List<Bytes>* others,
                                   const List<LineBreaks>* othersLines) {
  List<Bytes> passed = others ? *others : List<Bytes>();
  List<LineBreaks> passedLines = othersLines ? *othersLines : List<LineBreaks>();
  std::int32_t bound = edge;
  auto v = lines.begin();
  for (auto it = strings.begin(); it != strings.end(); ++it, ++v) {
    std::int32_t s = right ? bound : checked::sub(bound, it->size());
    std::int32_t e = right ? checked::add(bound, it->size()) : bound;
    if (s <= i && i < e) {  // an empty piece never holds i
      if (!others) return WalkStart{*it, *v, checked::sub(i, s), i, it.rest().tail(), v.rest().tail()};
      return WalkStart{*it, *v, checked::sub(i, s), i, std::move(passed), std::move(passedLines)};
    }
    if (others) {
      passed = List<Bytes>::cons(*it, std::move(passed));
      passedLines = List<LineBreaks>::cons(*v, std::move(passedLines));
    }
    bound = right ? e : s;
  }
  return std::nullopt;
}

}  // namespace

std::optional<WalkStart> startNext(const LineGap& b, std::int32_t i) {
  if (i < 0 || i >= b.textLength) return std::nullopt;
  if (i >= b.idx) return findStart(b.rightStrings, b.rightLines, true, b.idx, i, nullptr, nullptr);
  return findStart(b.leftStrings, b.leftLines, false, b.idx, i, &b.rightStrings, &b.rightLines);
}

std::optional<WalkStart> startPrev(const LineGap& b, std::int32_t i) {
  if (i < 0 || i >= b.textLength) return std::nullopt;
  if (i < b.idx) return findStart(b.leftStrings, b.leftLines, false, b.idx, i, nullptr, nullptr);
  return findStart(b.rightStrings, b.rightLines, true, b.idx, i, &b.leftStrings, &b.leftLines);
}

std::optional<WalkStart> startPrevLoop(const LineGap& b, std::int32_t i) {
  if (i < 0) return std::nullopt;
  if (i >= b.textLength) return startPrev(b, checked::dec(b.textLength));
  return startPrev(b, i);
}

}  // namespace quirn
