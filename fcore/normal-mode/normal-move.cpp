/*
 * Works out the cursor index a motion leads to, then hands it to one of two endings. ownFrame
 * draws the frame itself for commands that choose the line the view follows; commonFinish passes
 * buffer and cursor on to NormalFinish. A command that finds no target only clears the pending
 * command. The text is not changed: a command works on a local LineGap and, before reading around
 * an index, moves the editing point there with goToIdx, an order to keep in new code.
 */
#include "fcore/normal-mode/normal-move.h"

#include <algorithm>

#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor/cursor.h"
#include "fcore/normal-mode/normal-finish.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "fcore/text-scroll/text-scroll.h"
#include "lib/base/checked.h"

namespace quirn::NormalMove {

namespace {

// An empty text gives 0 and not -1.
std::int32_t lastIndex(const LineGap& buffer) { return std::max(checked::dec(buffer.textLength), 0); }

// The frame a command builds itself: the editing point at the cursor, the
// view following `cursorLine` (which the command chooses).
AppState ownFrame(const AppState& app, const LineGap& atCursor, std::int32_t cursor, std::int32_t cursorLine) {
  std::int32_t scroll = TextScroll::getScrollColumn(atCursor, cursor, app.visualScrollColumn, app.windowWidth);
  std::int32_t start = TextScroll::getStartLine(atCursor.lineLength, app.windowHeight, cursorLine, app.startLine);
  // The scroll is measured with the editing point at the cursor, so the move to the start line
  // comes after it; the new state then keeps the buffer at that line, not at the cursor.
  LineGap atStart = LineGap::goToLine(atCursor, start);
  std::vector<float> v =
      NormalFinish::textFrame(atStart, start, cursor, scroll, app.searchList, app.windowWidth, app.windowHeight);
  return NormalModeWith::bufferAndCursorIdx(app, std::move(atStart), cursor, start, scroll, app.searchList,
                                            {DrawMsg::DRAW(std::move(v))}, Mode::NORMAL_MODE());
}

AppState commonFinish(const AppState& app, const LineGap& buffer, std::int32_t cursor) {
  return NormalFinish::buildTextAndClear(app, buffer, cursor, app.searchList, {});
}

}  // namespace

AppState moveToStart(const AppState& app) {
  LineGap atStart = LineGap::goToStart(app.buffer);
  std::vector<float> v = NormalFinish::textFrame(atStart, 0, 0, 0, app.searchList, app.windowWidth, app.windowHeight);
  return NormalModeWith::bufferAndCursorIdx(app, std::move(atStart), 0, 0, 0, app.searchList,
                                            {DrawMsg::DRAW(std::move(v))}, Mode::NORMAL_MODE());
}

AppState moveToEnd(const AppState& app) {
  LineGap b = LineGap::goToEnd(app.buffer);
  // The line of the text's final line break.
  const std::int32_t cursorLine = checked::dec(b.line);
  // "ab\n" gives 2, its LF, and the step below moves to 1, the "b". In "ab\n\n" the last LF is an
  // empty line's own, so the cursor stays at 3.
  std::int32_t cursor = lastIndex(b);
  b = LineGap::goToIdx(b, cursor);
  // Off the final LF of a non-empty last line.
  if (Cursor::isOnNewlineAfterChr(b, cursor)) {
    cursor = checked::dec(cursor);
    b = LineGap::goToIdx(b, cursor);
  }
  return ownFrame(app, b, cursor, cursorLine);
}

AppState moveToLine(const AppState& app, std::int32_t line) {
  if (line <= 0) return ownFrame(app, LineGap::goToStart(app.buffer), 0, 0);
  LineGap b = LineGap::goToLine(app.buffer, line);
  // The line starts after the break that ends the line above, empty or not.
  const std::int32_t cursor = checked::inc(LineGap::lineNumberToIdx(b, line));
  // Past the last line: where G goes.
  if (cursor >= b.textLength) return moveToEnd(app);
  b = LineGap::goToIdx(b, cursor);
  return ownFrame(app, b, cursor, LineGap::idxToLineNumber(b, cursor));
}

AppState moveCursorUp(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t column = checked::sub(c, Cursor::vi0(b, c));
  const bool onBreak = Cursor::isCursorAtStartOfLine(b, c);
  // When onBreak holds, the number is taken one index on, so it belongs to the line below the
  // cursor's and `target` ends one line below the wanted one; the onBreak branch makes up for it.
  const std::int32_t cursorLine = LineGap::idxToLineNumber(b, onBreak ? checked::inc(c) : c);
  const std::int32_t target = std::max(checked::sub(cursorLine, count), 0);
  b = LineGap::goToLine(b, target);
  std::int32_t br = LineGap::lineNumberToIdx(b, target);
  if (onBreak) {
    // Counted from the line after the break, so the line of the break
    // before is the wanted one: its first character.
    if (!Cursor::isPrevChrStartOfLine(b, br)) br = checked::dec(br);
    b = LineGap::goToIdx(b, br);
    return finishMoveCursorUpDown(app, b, Cursor::vi0(b, br), 0, target);
  }
  // From the "e" of "abc\nde" the column is 1 and the target 0, so the cursor lands on 1, the "b".
  return finishMoveCursorUpDown(app, b, target == 0 ? 0 : checked::inc(br), column, target);
}

AppState moveCursorDown(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  const std::int32_t length = app.buffer.textLength;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t column = checked::sub(c, Cursor::vi0(b, c));
  const bool onBreak = Cursor::isCursorAtStartOfLine(b, c);
  const std::int32_t cursorLine = LineGap::idxToLineNumber(b, onBreak ? checked::inc(c) : c);
  // Not limited to the last line: a target too far down is recognised below by its break index.
  const std::int32_t target = checked::add(cursorLine, count);
  b = LineGap::goToLine(b, target);
  std::int32_t br = LineGap::lineNumberToIdx(b, target);
  if (onBreak) {
    if (!Cursor::isPrevChrStartOfLine(b, br)) br = checked::dec(br);
    b = LineGap::goToIdx(b, br);
    std::int32_t lineStart = Cursor::vi0(b, br);
    if (lineStart >= checked::dec(length)) lineStart = lastIndex(b);
    return finishMoveCursorUpDown(app, b, lineStart, 0, target);
  }
  b = LineGap::goToIdx(b, br);
  // In "ab\ncd\n" a cursor at 0 and a count of 2 give break 5, so the last line's start, 3, is
  // used. From 3 or beyond, the cursor stays where it is.
  if (br >= checked::dec(length)) {
    // The target is at or past the last line: the last line, if the cursor
    // is above it.
    std::int32_t e = lastIndex(b);
    b = LineGap::goToIdx(b, e);
    if (e >= 1 && Cursor::isOnNewlineAfterChr(b, e)) e = checked::dec(e);
    const std::int32_t lastLine = Cursor::vi0(b, e);
    if (c < lastLine) return finishMoveCursorUpDown(app, b, lastLine, column, target);
    return commonFinish(app, b, c);
  }
  if (br >= checked::sub(length, 2)) br = std::max(checked::sub(length, 2), 0);
  b = LineGap::goToIdx(b, br);
  return finishMoveCursorUpDown(app, b, checked::inc(br), column, target);
}

AppState finishMoveCursorUpDown(const AppState& app, const LineGap& buffer, std::int32_t lineStart,
                                std::int32_t column, std::int32_t targetLine) {
  LineGap b = LineGap::goToIdx(buffer, lineStart);
  std::int32_t end = ViDlrDfa::ViDlr::next(b, lineStart);
  // On a last line without an LF the motion answers with the text's length, which is no character.
  if (end >= checked::dec(b.textLength)) end = lastIndex(b);
  // With a line from 3 to 4 and a column of 5 the cursor stops at 4. The next j or k measures its
  // column from there.
  const std::int32_t cursor = std::min(end, checked::add(lineStart, column));
  return ownFrame(app, LineGap::goToIdx(b, cursor), cursor, targetLine);
}

AppState moveToMatchingPair(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t open = Cursor::nextPairChr(b, c);
  // Both lookups can fail; an index outside the text counts as no bracket, and the command ends
  // with a clear.
  if (open < 0 || open >= b.textLength) return NormalModeWith::clear(app);
  b = LineGap::goToIdx(b, open);
  const std::int32_t partner = Cursor::matchPair(b, open);
  if (partner < 0 || partner >= b.textLength) return NormalModeWith::clear(app);
  b = LineGap::goToIdx(b, partner);
  return ownFrame(app, b, partner, LineGap::idxToLineNumber(b, partner));
}

AppState firstNonSpaceChr(const AppState& app) {
  LineGap b = LineGap::goToIdx(app.buffer, app.cursorIdx);
  const std::int32_t start = Cursor::vi0(b, app.cursorIdx);
  b = LineGap::goToIdx(b, start);
  return commonFinish(app, b, Cursor::firstNonSpaceChr(b, start));
}

AppState moveToNextMatch(const AppState& app, std::int32_t count) {
  // Only the stored match list is searched, so its indices must have followed every edit of the
  // text.
  const std::int32_t m = PersistentVector::nextMatch(app.searchList, app.cursorIdx, count);
  if (m < 0) return NormalModeWith::clear(app);
  return commonFinish(app, app.buffer, m);
}

AppState moveToPrevMatch(const AppState& app, std::int32_t count) {
  const std::int32_t m = PersistentVector::prevMatch(app.searchList, app.cursorIdx, count);
  if (m < 0) return NormalModeWith::clear(app);
  return commonFinish(app, app.buffer, m);
}

namespace {

using ChrSearch = std::int32_t (*)(const LineGap&, std::int32_t, std::int32_t, std::uint8_t);

// The cursor to the found character, `shift` short of it for t and T. An
// empty text has nothing to find (the walks answer with the cursor there).
AppState toChr(const AppState& app, std::int32_t count, std::uint8_t chr, ChrSearch search, std::int32_t shift) {
  if (app.buffer.textLength == 0) return NormalModeWith::clear(app);
  LineGap b = LineGap::goToIdx(app.buffer, app.cursorIdx);
  const std::int32_t found = search(b, app.cursorIdx, count, chr);
  if (found < 0) return NormalModeWith::clear(app);
  return commonFinish(app, b, checked::add(found, shift));
}

}  // namespace

AppState toNextChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  return toChr(app, count, chr, Cursor::ToNextChr::foldNext, 0);
}

AppState tillNextChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  // "td" from 0 in "abcd" finds 3 and goes to 2.
  return toChr(app, count, chr, Cursor::ToNextChr::foldNext, -1);
}

AppState toPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  return toChr(app, count, chr, Cursor::ToPrevChr::foldPrev, 0);
}

AppState tillPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  // Backwards the near side is one higher: "Ta" from 3 in "abcd" finds 0 and goes to 1.
  return toChr(app, count, chr, Cursor::ToPrevChr::foldPrev, 1);
}

}  // namespace quirn::NormalMove
