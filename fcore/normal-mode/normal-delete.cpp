#include "fcore/normal-mode/normal-delete.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor/cursor.h"
#include "fcore/normal-mode/normal-finish.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "fcore/search-list/search-list.h"
#include "lib/base/checked.h"

namespace quirn {

namespace {

struct Settled {
  LineGap buffer;
  std::int32_t cursor;
};

// The edit of deleting `length` characters from `start`.
SearchList::Edit deletion(std::int32_t start, std::int32_t length) { return {start, length, 0}; }

// The end-of-deletion rules: the cursor clamped to the last index, moved off
// the LF that ends a non-empty line, and an emptied text replaced by a lone
// LF, so that the cursor always rests on a character.
Settled settle(LineGap buffer, std::int32_t cursor) {
  const std::int32_t last = checked::dec(buffer.textLength);
  if (cursor >= last) cursor = std::max(last, 0);
  buffer = LineGap::goToIdx(buffer, cursor);
  if (Cursor::isOnNewlineAfterChr(buffer, cursor)) cursor = checked::dec(cursor);
  if (buffer.textLength == 0) buffer = LineGap::fromString(bytesOf("\n"));
  return {std::move(buffer), cursor};
}

// The CR of a CR LF pair whose LF is at `lf`, or `lf` itself: where the line
// break that ends at `lf` begins, never before `from`.
std::int32_t breakStart(const LineGap& buffer, std::int32_t lf, std::int32_t from) {
  if (lf <= from) return lf;
  LineGap b = LineGap::goToIdx(buffer, checked::dec(lf));
  return LineGap::sub(b, checked::dec(lf)) == '\r' ? checked::dec(lf) : lf;
}

// One join of "J" at the cursor; none when the LF it would take is missing
// or among the text's last two characters. A CR LF pair is one line break:
// it goes whole.
struct Joined {
  Settled settled;
  SearchList::Edit edit;
};

std::optional<Joined> joinOnce(const LineGap& buffer, std::int32_t cursor) {
  LineGap b = LineGap::goToIdx(buffer, cursor);
  const std::int32_t limit = checked::sub(b.textLength, 2);
  const bool emptyLine = Cursor::isPrevChrStartOfLine(b, cursor);
  const std::int32_t lf = Cursor::isCursorAtStartOfLine(b, cursor)
                              ? cursor
                              : Cursor::ToNextChr::foldNext(b, cursor, 1, '\n');
  if (lf < 0 || lf >= limit) return std::nullopt;
  const std::int32_t start = breakStart(b, lf, cursor);
  const std::int32_t taken = checked::inc(checked::sub(lf, start));
  b = LineGap::goToIdx(b, checked::inc(lf));
  b = LineGap::delete_(b, start, taken);
  // A break under the cursor, or that of an empty line, goes without a space.
  if (lf == cursor || (start == cursor && emptyLine)) return Joined{{std::move(b), cursor}, deletion(start, taken)};
  static const Bytes space = bytesOf(" ");
  return Joined{{LineGap::insert(b, start, space), start}, {start, taken, 1}};
}

}  // namespace

List<DrawMsg> NoDeleteMsgs::initMsgs(const LineGap&, std::int32_t, std::int32_t) { return {}; }

List<DrawMsg> YankDeleteMsgs::initMsgs(const LineGap& buffer, std::int32_t start, std::int32_t length) {
  return {DrawMsg::YANK(LineGap::substring(buffer, start, std::max(length, 0)))};
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::finishAfterDeletingBuffer(const AppState& app, const LineGap& buffer,
                                                               const SearchList::Edit& edit, std::int32_t cursorIdx,
                                                               List<DrawMsg> msgs) {
  const std::int32_t before = app.buffer.textLength;
  const bool accounted = edit.start >= 0 && edit.oldLength >= 0 && edit.newLength >= 0 &&
                         std::int64_t{edit.start} + edit.oldLength <= before &&
                         std::int64_t{before} - edit.oldLength + edit.newLength == buffer.textLength;
  SearchList::Built rebuilt = accounted ? SearchList::rebuild(app.searchList, buffer, app.dfa, edit)
                                        : SearchList::build(buffer, app.dfa);
  return NormalFinish::buildTextAndClear(app, rebuilt.buffer, cursorIdx, std::move(rebuilt.list), std::move(msgs));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteAndFinish(const AppState& app, std::int32_t start, std::int32_t length,
                                                     const LineGap& buffer) {
  LineGap b = LineGap::goToIdx(buffer, checked::add(start, length));
  List<DrawMsg> msgs = initMsgs(b, start, length);
  Settled s = settle(LineGap::delete_(b, start, length), start);
  return finishAfterDeletingBuffer(app, s.buffer, deletion(start, length), s.cursor, std::move(msgs));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::removeChr(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  if (Cursor::isCursorAtStartOfLine(b, c)) return NormalModeWith::clear(app);
  const std::int32_t lineStart = Cursor::vi0(b, c);
  // One past the line's LF, or the text's end on a last line without one.
  const std::int32_t next = ViDlrDfa::StartOfNextLine::next(b, c, 1);
  const std::int32_t before = checked::dec(next);
  b = LineGap::goToIdx(b, before);
  const std::int32_t lineEnd = LineGap::sub(b, before) == '\n' ? before : next;
  const std::int32_t length = std::min(lineEnd, checked::add(c, count)) - c;
  List<DrawMsg> msgs = initMsgs(b, c, length);
  b = LineGap::goToIdx(LineGap::delete_(b, c, length), lineStart);
  // The cursor stays unless the line now ends before it.
  Settled s = settle(b, std::min(c, ViDlrDfa::ViDlr::next(b, lineStart)));
  return finishAfterDeletingBuffer(app, s.buffer, deletion(c, length), s.cursor, std::move(msgs));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToEndOfLine(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  if (Cursor::isCursorAtStartOfLine(b, c)) return NormalModeWith::clear(app);
  const std::int32_t lineStart = Cursor::vi0(b, c);
  // On a last line without an LF the line's end is the text's end.
  const std::int32_t lineEnd = std::min(checked::inc(ViDlrDfa::ViDlr::next(b, c)), b.textLength);
  // The CR of a CR LF pair stays with the LF.
  const std::int32_t end = lineEnd < b.textLength ? breakStart(b, lineEnd, c) : lineEnd;
  if (end == c) return NormalModeWith::clear(app);
  b = LineGap::goToIdx(b, end);
  List<DrawMsg> msgs = initMsgs(b, c, end - c);
  b = LineGap::delete_(b, c, end - c);
  // The cursor goes to the line's new last character. The usual rules settle
  // what is left: they change nothing on a line that keeps its break, and
  // keep the cursor inside a text whose end was deleted.
  Settled s = settle(b, std::max(checked::dec(c), lineStart));
  return finishAfterDeletingBuffer(app, s.buffer, deletion(c, end - c), s.cursor, std::move(msgs));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::removeLineBreaks(const AppState& app, std::int32_t count) {
  std::optional<Joined> first = joinOnce(app.buffer, app.cursorIdx);
  if (!first) return NormalModeWith::clear(app);
  return helpRemoveLineBreaks(app, std::move(first->settled.buffer), first->edit, first->settled.cursor,
                              checked::dec(count));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::helpRemoveLineBreaks(const AppState& app, LineGap buffer,
                                                          SearchList::Edit edit, std::int32_t cursorIdx,
                                                          std::int32_t count) {
  for (; count > 0; count = checked::dec(count)) {
    std::optional<Joined> next = joinOnce(buffer, cursorIdx);
    if (!next) break;
    edit = SearchList::Edit::then(edit, next->edit, app.buffer.textLength);
    buffer = std::move(next->settled.buffer);
    cursorIdx = next->settled.cursor;
  }
  return finishAfterDeletingBuffer(app, buffer, edit, cursorIdx, {});
}

template struct MakeNormalDelete<NoDeleteMsgs>;
template struct MakeNormalDelete<YankDeleteMsgs>;

}  // namespace quirn
