#include "fcore/text-scroll/text-scroll.h"

#include <algorithm>

#include "fcore/cursor/cursor.h"
#include "lib/base/checked.h"

namespace quirn::TextScroll {

std::int32_t getStartLine(std::int32_t lineCount, std::int32_t height, std::int32_t cursorLine,
                          std::int32_t previousStart) {
  // Above the view or within its top margin: scroll up to keep the margin.
  if (checked::add(previousStart, margin) >= cursorLine) return std::max(checked::sub(cursorLine, margin), 0);
  const std::int32_t visible = checked::floorDiv(height, lineHeight);
  // Inside the view above its bottom margin: no scroll.
  if (checked::add(previousStart, checked::sub(visible, margin)) >= cursorLine) return previousStart;
  // Near the end of the text the view shows the last lines.
  if (cursorLine >= checked::sub(lineCount, margin)) return std::max(checked::sub(lineCount, visible), 0);
  return checked::add(checked::sub(cursorLine, visible), margin);
}

std::int32_t getLineCentre(std::int32_t cursorLine, std::int32_t height) {
  const std::int32_t half = checked::floorDiv(checked::floorDiv(height, lineHeight), 2);
  return std::max(checked::sub(cursorLine, half), 0);
}

std::int32_t calculateScrollColumn(std::int32_t column, std::int32_t previousColumn, std::int32_t width) {
  const std::int32_t span = width >= wideWindow ? widestSpan : checked::dec(checked::floorDiv(width, cellWidth));
  if (column < previousColumn) return column;
  if (column <= checked::add(previousColumn, span)) return previousColumn;
  return checked::sub(column, span);
}

std::int32_t getScrollColumn(const LineGap& buffer, std::int32_t cursorIdx, std::int32_t previousColumn,
                             std::int32_t width) {
  const std::int32_t lineStart = Cursor::vi0(buffer, cursorIdx);
  return calculateScrollColumn(checked::sub(cursorIdx, lineStart), previousColumn, width);
}

}  // namespace quirn::TextScroll
