// SearchBar: the search line shown while a pattern is typed: a prefix glyph
// ("/" for the case-insensitive search, "?" for the case-sensitive one), the
// visible part of the pattern on one line, and the thin insertion cursor.
#pragma once

#include <cstdint>

#include "fcore/rect/rect.h"
#include "lib/base/slice.h"

namespace quirn::SearchBar {

inline constexpr std::int32_t barWidth = 1040;
inline constexpr std::int32_t leftInset = 5;
inline constexpr std::int32_t cellWidth = 13;

// The search line's vectors, most recently drawn first: the shown pattern
// characters from the last to the first, the insertion cursor, the prefix.
// `y` is the line's top pixel (the callers pass window height - 30).
VertexList build(std::int32_t caseSensitive, std::int32_t searchScrollColumn, std::int32_t searchCursorIdx,
                 float windowWidth, float windowHeight, std::int32_t windowWidthPx, std::int32_t y,
                 const Bytes& searchString);

// Puts the glyphs of the pattern from `index` on, at x and every 13 pixels
// after it, in front of `list`, while x stays left of `right`.
VertexList loop(const Bytes& searchString, std::int32_t index, std::int32_t x, VertexList list, std::int32_t right,
                std::int32_t y, float windowWidth, float windowHeight);

}  // namespace quirn::SearchBar
