// TextScroll: which part of the text a frame shows. The first visible line
// follows the cursor line with a margin of three lines; the first visible
// column follows the cursor column. Lines are 25 pixels high, character cells
// 13 pixels wide.
#pragma once

#include <cstdint>

#include "lib/line-gap/line-gap.h"

namespace quirn::TextScroll {

inline constexpr std::int32_t lineHeight = 25;
inline constexpr std::int32_t margin = 3;
inline constexpr std::int32_t cellWidth = 13;
inline constexpr std::int32_t wideWindow = 1040;
inline constexpr std::int32_t widestSpan = 79;

// The new first visible line for the cursor line, given the text's number of
// line breaks, the window height in pixels and the previous first line.
std::int32_t getStartLine(std::int32_t lineCount, std::int32_t height, std::int32_t cursorLine,
                          std::int32_t previousStart);

// The first visible line that puts the cursor line in the middle of the view.
std::int32_t getLineCentre(std::int32_t cursorLine, std::int32_t height);

// The new first visible column that keeps `column` in view.
std::int32_t calculateScrollColumn(std::int32_t column, std::int32_t previousColumn, std::int32_t width);

// calculateScrollColumn for the cursor's column: its distance from the first
// character of its line (the cell the frame draws it in; on the LF that ends
// a line, the cell after the line's last character). The buffer's editing
// point should stand at the cursor, which keeps the lookup short.
std::int32_t getScrollColumn(const LineGap& buffer, std::int32_t cursorIdx, std::int32_t previousColumn,
                             std::int32_t width);

}  // namespace quirn::TextScroll
