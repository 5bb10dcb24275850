// The line deletions of MakeNormalDelete: dd, dj and dk. Lines are counted
// as the buffer counts them, so a CR LF pair ends a line as one break and a
// deleted line takes its CR with it.
#include <algorithm>
#include <utility>

#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor/cursor.h"
#include "fcore/normal-mode/normal-delete.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "lib/base/checked.h"

namespace quirn {

namespace {

struct LineRange {
  LineGap buffer;
  std::int32_t start;  // the first character of the cursor's line
  std::int32_t startLine;
};

LineRange cursorLine(const LineGap& buffer, std::int32_t cursor) {
  LineGap b = LineGap::goToIdx(buffer, cursor);
  const std::int32_t s = Cursor::vi0(b, cursor);
  b = LineGap::goToIdx(b, s);
  // On a line's own LF the LF belongs to the line before the index after it.
  const std::int32_t at = Cursor::isCursorAtStartOfLine(b, s) ? s : checked::inc(s);
  const std::int32_t line = LineGap::idxToLineNumber(LineGap::goToIdx(b, std::min(at, b.textLength)), at);
  return {std::move(b), s, line};
}

// The index of the break that ends line k - 1, or the text's length.
std::int32_t breakAt(LineGap& buffer, std::int32_t k) {
  buffer = LineGap::goToLine(buffer, k);
  return LineGap::lineNumberToIdx(buffer, k);
}

}  // namespace

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteLine(const AppState& app, std::int32_t count) {
  LineRange r = cursorLine(app.buffer, app.cursorIdx);
  const std::int32_t e = breakAt(r.buffer, checked::add(r.startLine, count));
  // A break found is taken with its line; past the last one the range ends
  // at the text's end.
  const std::int32_t end = e < r.buffer.textLength ? checked::inc(e) : e;
  const std::int32_t length = checked::sub(end, r.start);
  LineGap b = LineGap::goToIdx(r.buffer, end);
  List<DrawMsg> msgs = initMsgs(b, r.start, length);
  return moveCursorAfterDeletingLines(app, LineGap::delete_(b, r.start, length), {r.start, length, 0}, r.start,
                                      std::move(msgs));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::moveCursorAfterDeletingLines(const AppState& app, LineGap buffer,
                                                                  const SearchList::Edit& edit, std::int32_t start,
                                                                  List<DrawMsg> msgs) {
  const std::int32_t last = checked::dec(buffer.textLength);
  std::int32_t cursor = 0;
  if (last < 0) {
    buffer = LineGap::append(buffer, bytesOf("\n"));
  } else if (last > start) {
    cursor = start;
  } else if (last > 0) {
    // The deleted lines were the last: the cursor goes to the start of the
    // last line left, the final LF of a non-empty line being no line.
    buffer = LineGap::goToIdx(buffer, last);
    const std::int32_t p = Cursor::isOnNewlineAfterChr(buffer, last) ? checked::dec(last) : last;
    buffer = LineGap::goToIdx(buffer, p);
    cursor = Cursor::vi0(buffer, p);
  }
  return finishAfterDeletingBuffer(app, buffer, edit, cursor, std::move(msgs));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteLineDown(const AppState& app, std::int32_t count) {
  LineRange r = cursorLine(app.buffer, app.cursorIdx);
  LineGap b = std::move(r.buffer);
  const std::int32_t s = r.start;
  const std::int32_t L = b.textLength;
  const std::int32_t e = breakAt(b, checked::add(checked::add(r.startLine, count), 1));
  if (e == L) {
    // No line below the cursor's: nothing to take with it.
    const std::int32_t beforeEnd = checked::dec(e);
    b = LineGap::goToIdx(b, std::max(beforeEnd, 0));
    const bool finalBreak = beforeEnd > 0 && Cursor::isOnNewlineAfterChr(b, beforeEnd);
    const std::int32_t at = finalBreak ? beforeEnd : e;
    if (LineGap::idxToLineNumber(b, at) == r.startLine) return NormalModeWith::clear(app);
  }
  std::int32_t end = e;
  if (e < L) {
    b = LineGap::goToIdx(b, s);
    // Taking the text's final break from index 0 would leave no text: it stays.
    const bool keepFinal = e == checked::dec(L) && !(s > 0 && Cursor::isPrevChrStartOfLine(b, s));
    if (!keepFinal) end = checked::inc(e);
  }
  const std::int32_t length = checked::sub(end, s);
  b = LineGap::goToIdx(b, end);
  List<DrawMsg> msgs = initMsgs(b, s, length);
  return moveCursorAfterDeletingLines(app, LineGap::delete_(b, s, length), {s, length, 0}, s, std::move(msgs));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteLineUp(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t lc = LineGap::idxToLineNumber(b, c);
  if (lc == 0) return NormalModeWith::clear(app);
  const std::int32_t top = std::max(checked::sub(lc, count), 0);
  const std::int32_t p = ViDlrDfa::ViDlr::next(b, c);
  b = LineGap::goToIdx(b, std::min(p, b.textLength));
  const bool onLf = Cursor::isCursorAtStartOfLine(b, p);
  // The cursor's line ends at its LF; on a CR LF line the CR before the LF
  // is the line's last character and goes with the lines.
  if (top == 0) {
    const std::int32_t end = std::min(onLf ? checked::inc(p) : checked::add(p, 2), b.textLength);
    return finishDeleteLineUp(app, b, 0, end);
  }
  const std::int32_t end = std::min(onLf ? p : checked::inc(p), b.textLength);
  const std::int32_t start = breakAt(b, top);
  return finishDeleteLineUp(app, b, start, end);
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::finishDeleteLineUp(const AppState& app, const LineGap& buffer,
                                                        std::int32_t start, std::int32_t end) {
  const std::int32_t length = checked::sub(end, start);
  LineGap b = LineGap::goToIdx(buffer, end);
  List<DrawMsg> msgs = initMsgs(b, start, length);
  std::int32_t cursor = start;
  if (end >= checked::sub(b.textLength, 2)) {
    // The range reached the last lines: the cursor goes as after deleting
    // the text's last lines.
    b = LineGap::delete_(b, start, length);
    const std::int32_t pastEnd = b.textLength;
    return moveCursorAfterDeletingLines(app, std::move(b), {start, length, 0}, pastEnd, std::move(msgs));
  }
  // The line above the range is not empty: the cursor goes to the first
  // character of the line that followed the range.
  b = LineGap::goToIdx(b, start);
  if (start > 0 && Cursor::isOnNewlineAfterChr(b, start)) cursor = checked::inc(start);
  b = LineGap::goToIdx(b, end);
  return finishAfterDeletingBuffer(app, LineGap::delete_(b, start, length), {start, length, 0}, cursor,
                                   std::move(msgs));
}

template AppState MakeNormalDelete<NoDeleteMsgs>::deleteLine(const AppState&, std::int32_t);
template AppState MakeNormalDelete<NoDeleteMsgs>::deleteLineDown(const AppState&, std::int32_t);
template AppState MakeNormalDelete<NoDeleteMsgs>::deleteLineUp(const AppState&, std::int32_t);
template AppState MakeNormalDelete<NoDeleteMsgs>::moveCursorAfterDeletingLines(const AppState&, LineGap,
                                                                               const SearchList::Edit&, std::int32_t,
                                                                               List<DrawMsg>);
template AppState MakeNormalDelete<NoDeleteMsgs>::finishDeleteLineUp(const AppState&, const LineGap&, std::int32_t, std::int32_t);
template AppState MakeNormalDelete<YankDeleteMsgs>::deleteLine(const AppState&, std::int32_t);
template AppState MakeNormalDelete<YankDeleteMsgs>::deleteLineDown(const AppState&, std::int32_t);
template AppState MakeNormalDelete<YankDeleteMsgs>::deleteLineUp(const AppState&, std::int32_t);
template AppState MakeNormalDelete<YankDeleteMsgs>::moveCursorAfterDeletingLines(const AppState&, LineGap,
                                                                                 const SearchList::Edit&, std::int32_t,
                                                                                 List<DrawMsg>);
template AppState MakeNormalDelete<YankDeleteMsgs>::finishDeleteLineUp(const AppState&, const LineGap&, std::int32_t, std::int32_t);

}  // namespace quirn
