/*
 * Lays out the search line in pixels and conses its vectors onto a list. build fixes the line's
 * left and right limits, makes the prefix and the cursor, and hands the list to loop, which adds
 * the pattern's glyphs. Both count cells from the same scroll column, which keeps the cursor
 * aligned with the characters.
 */
#include "fcore/text-builder/search-bar.h"

#include <algorithm>

#include "fcore/pipe-cursor/pipe-cursor.h"
#include "lib/base/checked.h"
#include "lib/glyphs/cozette-ascii.h"

namespace quirn::SearchBar {

namespace {
constexpr float prefixGrey = 0.1f;
constexpr float prefixDepth = 0.1f;
constexpr float chrGrey = 0.01f;
constexpr float chrDepth = 0.1f;
constexpr float cursorGrey = 0.1f;
constexpr float cursorDepth = 0.01f;
}  // namespace

// The end is found by equality, so index must not start beyond the pattern's length. Only a
// glyph's left edge is tested against right, so the last one may reach past it.
VertexList loop(const Bytes& searchString, std::int32_t index, std::int32_t x, VertexList list, std::int32_t right,
                std::int32_t y, float windowWidth, float windowHeight) {
  const float fy = static_cast<float>(y);
  for (;;) {
    if (index == searchString.size()) return list;
    if (x >= right) return list;
    list = VertexList::cons(CozetteAscii::make(searchString.at(index), static_cast<float>(x), fy, chrDepth, chrGrey,
                                               windowWidth, windowHeight),
                            std::move(list));
    index = checked::inc(index);
    x = checked::add(x, cellWidth);
  }
}

VertexList build(std::int32_t caseSensitive, std::int32_t searchScrollColumn, std::int32_t searchCursorIdx,
                 float windowWidth, float windowHeight, std::int32_t windowWidthPx, std::int32_t y,
                 const Bytes& searchString) {
  std::int32_t left = leftInset;
  std::int32_t right = windowWidthPx;
  const std::int32_t inner = checked::sub(windowWidthPx, leftInset);
  // With a width of 1245, inner is 1240, left becomes 100 and right 1140. Below 1045 the line
  // keeps the inset and runs to the window's edge.
  if (inner >= barWidth) {
    // Wide windows centre the bar (slightly left of the middle).
    left = checked::floorDiv(checked::sub(inner, barWidth), 2);
    right = checked::add(left, barWidth);
  }
  const std::uint8_t prefix = caseSensitive == 0 ? '/' : '?';
  std::vector<float> prefixGlyph = CozetteAscii::make(prefix, static_cast<float>(left), static_cast<float>(y),
                                                      prefixDepth, prefixGrey, windowWidth, windowHeight);
  // The added one is the prefix's cell. With cursor index 7 and scroll column 5 this is 3 cells,
  // so the cursor stands at left + 39, just where loop puts character 7.
  const std::int32_t cells = checked::sub(checked::inc(searchCursorIdx), searchScrollColumn);
  const std::int32_t cursorX = std::min(checked::add(left, checked::mul(cellWidth, cells)), right);
  std::vector<float> cursor =
      PipeCursor::lerp(cursorX, y, windowWidth, windowHeight, cursorDepth, Colour::grey(cursorGrey));
  VertexList list = VertexList::cons(std::move(cursor), VertexList::cons(std::move(prefixGlyph), {}));
  return loop(searchString, searchScrollColumn, checked::add(left, cellWidth), std::move(list), right, y,
              windowWidth, windowHeight);
}

}  // namespace quirn::SearchBar
