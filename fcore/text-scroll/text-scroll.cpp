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

namespace {

// The first character of the cursor's line. vi0 gives an LF itself; the LF
// that ends a non-empty line belongs to that line, which starts where the
// character before it does (a CR before an LF is never a break of its own).
std::int32_t lineStartOf(const LineGap& buffer, std::int32_t cursorIdx) {
  if (cursorIdx >= 1 && cursorIdx < buffer.textLength && LineGap::sub(buffer, cursorIdx) == '\n' &&
      LineGap::sub(buffer, checked::dec(cursorIdx)) != '\n')
    return Cursor::vi0(buffer, checked::dec(cursorIdx));
  return Cursor::vi0(buffer, cursorIdx);
}

}  // namespace

std::int32_t getScrollColumn(const LineGap& buffer, std::int32_t cursorIdx, std::int32_t previousColumn,
                             std::int32_t width) {
  return calculateScrollColumn(checked::sub(cursorIdx, lineStartOf(buffer, cursorIdx)), previousColumn, width);
}

}  // namespace quirn::TextScroll
