/*
 * Works out which range a yank covers, then copies it into one YANK message. A typical yank moves
 * the editing point, looks up its bounds with the cursor automata or the match list, and passes
 * them to yankRange, which ends in finish; a failed lookup returns through NormalModeWith::clear
 * instead. Ranges are half open, so a bound that names the last character wanted is raised by one
 * first. The bracket objects collect both brackets in a Pair, which pairObject turns into a start
 * and a length.
 */
#include "fcore/normal-mode/normal-yank.h"

#include <algorithm>
#include <utility>

#include "fcore/cursor-dfa/make-dfa-loop.h"
#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-h-dfa.h"
#include "fcore/cursor-dfa/vi-l-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "fcore/cursor/cursor.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "fcore/persistent-vector/persistent-vector.h"
#include "lib/base/checked.h"

namespace quirn::NormalYank {

namespace {

// Copies [start, end), read from a buffer whose editing point is already
// next to the range.
AppState yankRange(const AppState& app, const LineGap& buffer, std::int32_t start, std::int32_t end) {
  return finish(app, buffer, LineGap::substring(buffer, start, checked::sub(end, start)));
}

LineGap atCursor(const AppState& app) { return LineGap::goToIdx(app.buffer, app.cursorIdx); }

using ChrSearch = std::int32_t (*)(const LineGap&, std::int32_t, std::int32_t, std::uint8_t);

// The found character for yf yt yF yT, or -1. Only an empty text puts the
// cursor at its end, where the searches answer with the cursor itself.
std::int32_t findChr(const LineGap& atC, std::int32_t c, std::int32_t count, std::uint8_t chr, ChrSearch search) {
  if (c >= atC.textLength) return -1;
  return search(atC, c, count, chr);
}

// Both lookups run from the cursor, so the editing point moves to s only after them. e is the
// word's last character: in "foo bar" with the cursor at 5, s is 4, e is 6 and three bytes are
// copied.
template <class Start, class End>
AppState insideWord(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = atCursor(app);
  const std::int32_t s = MakePrevDfaLoop<Start>::prev(b, c, 1);
  const std::int32_t e = MakeNextDfaLoop<End>::next(b, c, 1);
  b = LineGap::goToIdx(b, s);
  Bytes text = LineGap::substring(b, s, checked::sub(checked::inc(e), s));
  // The copied byte is tested, not just the length, so that a word of one letter is still yanked.
  if (text.size() == 1 && text.at(0) == '\n') return NormalModeWith::clear(app);
  return finish(app, b, text);
}

// The pair whose opening bracket is the nearest `open` at or before the
// cursor: [open, close], or none.
struct Pair {
  // An index below 0 means that bracket was not found. A failed search fills in the buffer alone
  // and leaves both at -1.
  LineGap buffer;
  std::int32_t open = -1;
  std::int32_t close = -1;
};

Pair pairBefore(const AppState& app, std::uint8_t open) {
  // The backward search looks only before its start, so starting one past the cursor lets a
  // bracket under the cursor count.
  const std::int32_t from = checked::inc(app.cursorIdx);
  LineGap b = LineGap::goToIdx(app.buffer, from);
  const std::int32_t p = Cursor::ToPrevChr::foldPrev(b, from, 1, open);
  // From the text's last character the search starts at the text's end,
  // where it answers with its start unexamined: no bracket there.
  if (p < 0 || p >= b.textLength) return {std::move(b)};
  b = LineGap::goToIdx(b, p);
  // b is copied, not moved: the members are filled from left to right, and matchPair still reads b
  // after the first one.
  return {b, p, Cursor::matchPair(b, p)};
}

Pair pairAfter(const AppState& app, std::uint8_t close) {
  // Starting one before the cursor makes the cursor's own character the first one examined. At
  // index 0 there is no such place, hence the clamp.
  const std::int32_t from = std::max(checked::dec(app.cursorIdx), 0);
  LineGap b = LineGap::goToIdx(app.buffer, from);
  const std::int32_t p = Cursor::ToNextChr::foldNext(b, from, 1, close);
  if (p < 0 || p >= b.textLength) return {std::move(b)};
  b = LineGap::goToIdx(b, p);
  return {b, Cursor::matchPair(b, p), p};
}

// Inside leaves the brackets out, around takes them.
AppState pairObject(const AppState& app, const Pair& pair, bool around) {
  if (pair.open < 0 || pair.close < 0) return NormalModeWith::clear(app);
  // With brackets at 3 and 8 the length is 5: around copies 6 bytes from 3, inside copies 4 bytes
  // from 4.
  const std::int32_t length = checked::sub(pair.close, pair.open);
  if (around) return finishAfterYankInside(app, pair.buffer, pair.open, checked::inc(length));
  return finishAfterYankInside(app, pair.buffer, checked::inc(pair.open), checked::dec(length));
}

}  // namespace

AppState finish(const AppState& app, const LineGap& buffer, const Bytes& text) {
  return NormalModeWith::bufferMsgsAndMode(app, buffer, {DrawMsg::YANK(text)}, Mode::NORMAL_MODE());
}

AppState yankLine(const AppState& app, std::int32_t count) {
  LineGap b = atCursor(app);
  const std::int32_t s = Cursor::vi0(b, app.cursorIdx);
  b = LineGap::goToIdx(b, s);
  return yankRange(app, b, s, ViDlrDfa::StartOfNextLine::next(b, s, count));
}

AppState yankLineUp(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = atCursor(app);
  const std::int32_t k = LineGap::idxToLineNumber(b, c);
  if (k == 0) return NormalModeWith::clear(app);
  const std::int32_t d = ViDlrDfa::ViDlr::next(b, c);
  b = LineGap::goToIdx(b, std::min(d, b.textLength));
  // Just after the LF that ends the cursor's line, or the text's end.
  const std::int32_t step = Cursor::isCursorAtStartOfLine(b, d) ? 1 : 2;
  // d is normally the line's last character: with d at 11 and the LF at 12, a step of 2 ends the
  // range at 13. The cut to textLength covers a last line without an LF.
  const std::int32_t end = std::min(checked::add(d, step), b.textLength);
  std::int32_t start = 0;
  if (k > count) {
    const std::int32_t j = checked::sub(k, count);
    b = LineGap::goToLine(b, j);
    start = checked::inc(LineGap::lineNumberToIdx(b, j));
  }
  return yankRange(app, b, start, end);
}

AppState yankLeft(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = atCursor(app);
  // The later start wins, so a large count stops at the line's start: with the line at 10 and the
  // cursor at 12, at most two characters are copied.
  const std::int32_t s = std::max(Cursor::vi0(b, c), ViHDfa::ViH::prev(b, c, count));
  return yankRange(app, b, s, c);
}

AppState yankRight(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = atCursor(app);
  const std::int32_t e = std::min(ViLDfa::ViL::next(b, c, count), checked::inc(ViDlrDfa::ViDlr::next(b, c)));
  return yankRange(app, b, c, e);
}

AppState yankToStartOfLine(const AppState& app) {
  LineGap b = atCursor(app);
  return yankRange(app, b, Cursor::vi0(b, app.cursorIdx), app.cursorIdx);
}

AppState yankToFirstNonSpaceChr(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = atCursor(app);
  const std::int32_t lineStart = Cursor::vi0(b, c);
  b = LineGap::goToIdx(b, lineStart);
  const std::int32_t f = Cursor::firstNonSpaceChr(b, lineStart);
  if (f == c) return NormalModeWith::clear(app);
  // Back to the first non-space the cursor's own character comes along.
  if (f < c) return yankRange(app, b, f, checked::inc(c));
  // The cursor is in the indent here: with the first non-space at 4 and the cursor at 1, the
  // blanks 1 to 3 are copied.
  return yankRange(app, b, c, f);
}

AppState yankWhenMovingForward(const AppState& app, std::int32_t count, Motion motion) {
  LineGap b = atCursor(app);
  return yankRange(app, b, app.cursorIdx, motion(b, app.cursorIdx, count));
}

AppState yankWhenMovingBack(const AppState& app, std::int32_t count, Motion motion) {
  LineGap b = atCursor(app);
  return yankRange(app, b, motion(b, app.cursorIdx, count), app.cursorIdx);
}

// With the motion's answer at 6 and the cursor at 10 this copies 6 to 10, where yankWhenMovingBack
// stops at 9.
AppState yankWhenMovingBackPlusOne(const AppState& app, std::int32_t count, Motion motion) {
  LineGap b = atCursor(app);
  return yankRange(app, b, motion(b, app.cursorIdx, count), checked::inc(app.cursorIdx));
}

// The unnamed count is there to fit Motion and has no effect.
std::int32_t toEndOfLine(const LineGap& buffer, std::int32_t cursor, std::int32_t) {
  const std::int32_t d = ViDlrDfa::ViDlr::next(buffer, cursor);
  // On an LF, or with no LF to follow, the motion's answer is the end.
  if (d >= buffer.textLength || Cursor::isCursorAtStartOfLine(buffer, cursor)) return d;
  return checked::inc(d);
}

AppState yankToEndOfText(const AppState& app) {
  LineGap b = LineGap::goToEnd(app.buffer);
  // end is exclusive, which leaves the last character out. On that character the range is empty,
  // and for an empty text the clamp keeps end at 0.
  const std::int32_t end = std::max(checked::dec(b.textLength), 0);
  return yankRange(app, b, std::min(app.cursorIdx, end), end);
}

AppState yankToStart(const AppState& app) {
  LineGap b = atCursor(app);
  const std::int32_t e = ViDlrDfa::StartOfNextLine::next(b, app.cursorIdx, 1);
  return yankRange(app, b, 0, e);
}

AppState yankToMatchingPair(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = atCursor(app);
  const std::int32_t p = Cursor::matchPair(b, c);
  if (p < 0 || p >= b.textLength) return NormalModeWith::clear(app);
  // The partner may lie on either side of the cursor, so the two are put in order first.
  return yankRange(app, b, std::min(c, p), checked::inc(std::max(c, p)));
}

AppState yankToNextMatch(const AppState& app, std::int32_t count) {
  // With a single match starting at 4 and the cursor at 9, the search wraps to 4, which lies
  // behind the cursor.
  const std::int32_t m = PersistentVector::nextMatch(app.searchList, app.cursorIdx, count);
  if (m <= app.cursorIdx) return NormalModeWith::clear(app);  // none, or wrapped round
  return yankRange(app, atCursor(app), app.cursorIdx, m);
}

AppState yankToPrevMatch(const AppState& app, std::int32_t count) {
  // A match the cursor is inside does not use up the count: with matches 4 to 6 and 12 to 15 and
  // the cursor at 13, a count of 1 gives 4.
  const std::int32_t m = PersistentVector::prevMatch(app.searchList, app.cursorIdx, count);
  if (m < 0 || m >= app.cursorIdx) return NormalModeWith::clear(app);
  return yankRange(app, atCursor(app), m, app.cursorIdx);
}

AppState yankToNextChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  LineGap b = atCursor(app);
  const std::int32_t p = findChr(b, app.cursorIdx, count, chr, Cursor::ToNextChr::foldNext);
  if (p < 0) return NormalModeWith::clear(app);
  return yankRange(app, b, app.cursorIdx, checked::inc(p));
}

AppState yankTillNextChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  LineGap b = atCursor(app);
  const std::int32_t p = findChr(b, app.cursorIdx, count, chr, Cursor::ToNextChr::foldNext);
  if (p < 0) return NormalModeWith::clear(app);
  return yankRange(app, b, app.cursorIdx, p);
}

AppState yankToPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  LineGap b = atCursor(app);
  const std::int32_t p = findChr(b, app.cursorIdx, count, chr, Cursor::ToPrevChr::foldPrev);
  if (p < 0) return NormalModeWith::clear(app);
  return yankRange(app, b, p, app.cursorIdx);
}

AppState yankTillPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  LineGap b = atCursor(app);
  const std::int32_t p = findChr(b, app.cursorIdx, count, chr, Cursor::ToPrevChr::foldPrev);
  if (p < 0) return NormalModeWith::clear(app);
  // If the character found is right before the cursor, the range is empty and an empty YANK is
  // sent.
  return yankRange(app, b, checked::inc(p), app.cursorIdx);
}

AppState yankInsideWord(const AppState& app) {
  return insideWord<ViWordDfa::StartOfCurrentWordFolder, ViWordDfa::EndOfCurrentWordFolder>(app);
}

AppState yankInsideWORD(const AppState& app) {
  return insideWord<ViCapsWordDfa::StartOfCurrentWORDFolder, ViCapsWordDfa::EndOfCurrentWORDFolder>(app);
}

// In "f(a) b" with the cursor on b, the search back finds the bracket at 1, its partner is at 3,
// and "a" is copied.
AppState yankInsideChrOpen(const AppState& app, std::uint8_t open) {
  return pairObject(app, pairBefore(app, open), false);
}

AppState yankInsideChrClose(const AppState& app, std::uint8_t close) {
  return pairObject(app, pairAfter(app, close), false);
}

AppState yankAroundChrOpen(const AppState& app, std::uint8_t open) {
  return pairObject(app, pairBefore(app, open), true);
}

AppState yankAroundChrClose(const AppState& app, std::uint8_t close) {
  return pairObject(app, pairAfter(app, close), true);
}

AppState finishAfterYankInside(const AppState& app, const LineGap& buffer, std::int32_t start, std::int32_t length) {
  // A pair with nothing inside, "()", arrives with length 0 and ends here, whereas yankRange would
  // send its empty text.
  if (length <= 0) return NormalModeWith::clear(app);
  return finish(app, buffer, LineGap::substring(buffer, start, length));
}

}  // namespace quirn::NormalYank
