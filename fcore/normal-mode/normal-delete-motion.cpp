// The motion deletions of MakeNormalDelete and "dh".
#include <algorithm>
#include <utility>

#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-h-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "fcore/cursor/cursor.h"
#include "fcore/normal-mode/normal-delete.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "fcore/persistent-vector/persistent-vector.h"
#include "lib/base/checked.h"

namespace quirn {

namespace DeleteMotion {
// Deletes the text between the cursor and the place a motion lands, in one member per motion. A
// member takes the cursor from app, moves a local copy of the buffer to it, asks the motion for a
// target index and turns the two into a start and a length. Members differ in whether the
// character at the far end goes too, so that one step more or less in the length is the heart of
// each. The range goes to deleteAndFinish, or, where a member sets the cursor itself, through
// initMsgs, LineGap::delete_ and finishAfterDeletingBuffer in that order. Where a motion finds no
// target, the command ends in NormalModeWith::clear with the text as it was.
struct WordEnd {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return ViWordDfa::EndOfCurrentWord::next(b, c, n);
  }
};
// Has the same static run(buffer, cursor, count) as WordEnd, which is the shape deleteByDfa calls
// as Motion::run.
struct WORDEnd {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return ViCapsWordDfa::EndOfCurrentWORD::next(b, c, n);
  }
};
}  // namespace DeleteMotion

namespace {

// The word motions have nothing to act on in a text of one character.
bool tooShortForWords(const AppState& app) { return app.buffer.textLength == 1; }

}  // namespace

// Removes up to count characters before the cursor; the cursor's own character stays, since the
// range ends just before c.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteCharsLeft(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  // The later of the two indices wins, so the range cannot cross into the line above. With the
  // cursor at 7 on a line that starts at 5, a motion result of 3 is raised to 5 and two characters
  // go. At the line's start the length is 0.
  const std::int32_t start = std::max(ViHDfa::ViH::prev(b, c, count), Cursor::vi0(b, c));
  return deleteAndFinish(app, start, checked::sub(c, start), b);
}

// The target is the first index kept: from 4 to a target of 9 the length is 5 and character 9
// stays. The motion is a variant made for deletion, not the plain start-of-word motion, so the two
// are not interchangeable here.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteWord(const AppState& app, std::int32_t count) {
  if (tooShortForWords(app)) return NormalModeWith::clear(app);
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = ViWordDfa::StartOfNextWordForDelete::next(b, c, count);
  return deleteAndFinish(app, c, checked::sub(t, c), b);
}

// Works as deleteWord does, with the target taken from the WORD automaton.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteWORD(const AppState& app, std::int32_t count) {
  if (tooShortForWords(app)) return NormalModeWith::clear(app);
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = ViCapsWordDfa::StartOfNextWORDForDelete::next(b, c, count);
  return deleteAndFinish(app, c, checked::sub(t, c), b);
}

// Shared by the motions passed as a type. The target may lie on either side of the cursor: the
// range runs from the lower index up to, but without, the higher one. A target at the cursor
// deletes nothing, and one at or past the text's length goes to the tail case at the end.
template <class InitMsgs>
template <class Motion>
AppState MakeNormalDelete<InitMsgs>::deleteByDfa(const AppState& app, std::int32_t count) {
  if (tooShortForWords(app)) return NormalModeWith::clear(app);
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = Motion::run(b, c, count);
  if (t == c) return NormalModeWith::clear(app);
  if (t < c) return deleteAndFinish(app, t, checked::sub(c, t), b);
  if (t < b.textLength) return deleteAndFinish(app, c, checked::sub(t, c), b);
  // Run off the end: the text's last character goes, and with a character
  // alone on its line the LF before it, so that no empty line is left.
  std::int32_t high = checked::dec(b.textLength);
  // Found while the buffer still stands at c, before it moves to high. In "ab\nc\n" with c = 3,
  // low becomes 2, the LF before "c".
  const std::int32_t low = c > 0 && Cursor::isPrevChrStartOfLine(b, c) ? checked::dec(c) : c;
  b = LineGap::goToIdx(b, high);
  // A final LF is kept by leaving high on it; otherwise high moves one past the last character so
  // that this one is taken. In "ab\nc\n" high stays 4, the length is 4 - 2 = 2 and "ab\n" is left;
  // in "ab\nc" high goes from 3 to 4 and "ab" is left.
  if (!Cursor::isCursorAtStartOfLine(b, high)) high = b.textLength;
  return deleteAndFinish(app, low, checked::sub(high, low), b);
}

// Both ends are taken, the target's character and the cursor's, hence the added one: with c = 6
// and a target of 3 the length is 4, for indices 3 to 6. At index 0 there is nothing before the
// cursor, so the command is dropped before the motion runs.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToEndOfPrevWord(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  if (c == 0) return NormalModeWith::clear(app);
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = ViWordDfa::EndOfPrevWord::prev(b, c, count);
  return deleteAndFinish(app, t, checked::inc(checked::sub(c, t)), b);
}

// Takes both ends as deleteToEndOfPrevWord does, with the WORD automaton's target.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToEndOfPrevWORD(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  if (c == 0) return NormalModeWith::clear(app);
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = ViCapsWordDfa::EndOfPrevWORD::prev(b, c, count);
  return deleteAndFinish(app, t, checked::inc(checked::sub(c, t)), b);
}

// Passes the cursor as both ends; helpDelete then moves the high one back to the line's start in a
// single turn.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToLineStart(const AppState& app) {
  return helpDelete(app, app.cursorIdx, app.cursorIdx, 1);
}

// Repeats the line-start motion on high while low stays, then deletes between the two and puts the
// cursor at the lower index. It calls the finish itself, so deleteAndFinish has no part in where
// the cursor goes.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::helpDelete(const AppState& app, std::int32_t low, std::int32_t high,
                                                std::int32_t count) {
  LineGap b = app.buffer;
  while (count > 0) {
    b = LineGap::goToIdx(b, high);
    const std::int32_t v = Cursor::vi0(b, high);
    // A turn that does not move high ends the loop, whatever count is left, as further turns would
    // give the same index.
    count = v == high ? 0 : checked::dec(count);
    high = v;
  }
  // The motion goes backwards, so high usually ends below low and the two must be put in order
  // again. With a cursor of 9, a line start of 4 and a text of 20 characters, lower is 4, upper is
  // 9 and five characters go.
  const std::int32_t lower = std::min(low, high);
  const std::int32_t upper = std::min(std::max(low, high), std::max(checked::sub(b.textLength, 2), 0));
  // The bound on upper can bring it below lower, as with lower = 4 and upper = 3 in a text of five
  // characters; the length is then 0, not -1.
  const std::int32_t length = std::max(checked::sub(upper, lower), 0);
  b = LineGap::goToIdx(b, checked::add(lower, length));
  List<DrawMsg> msgs = initMsgs(b, lower, length);
  return finishAfterDeletingBuffer(app, LineGap::delete_(b, lower, length), {lower, length, 0}, lower,
                                   std::move(msgs));
}

// The cursor may stand on either side of the first non-blank character, and the higher index is
// left out of the range. With that character at 14, a cursor at 11 deletes 11 to 13 and a cursor
// at 17 deletes 14 to 16.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToFirstNonSpaceChr(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t s = Cursor::vi0(b, c);
  // The search for the non-blank character starts from the line's start, so the buffer is moved
  // there first.
  b = LineGap::goToIdx(b, s);
  const std::int32_t f = Cursor::firstNonSpaceChr(b, s);
  const std::int32_t low = std::min(c, f);
  return deleteAndFinish(app, low, checked::sub(std::max(c, f), low), b);
}

// The found character goes too: from 3 to a hit at 8 the length is 6. A negative result means no
// hit, and the text stays.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToNextChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = Cursor::ToNextChr::foldNext(b, c, count, chr);
  if (t < 0) return NormalModeWith::clear(app);
  return deleteAndFinish(app, c, checked::inc(checked::sub(t, c)), b);
}

// Uses the same search as deleteToNextChr but stops before the hit: from 3 to 8 the length is 5. A
// hit right after the cursor still deletes the cursor's character.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteTillNextChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = Cursor::ToNextChr::foldNext(b, c, count, chr);
  if (t < 0) return NormalModeWith::clear(app);
  return deleteAndFinish(app, c, checked::sub(t, c), b);
}

// The hit is deleted and the cursor's character is not: with c = 8 and a hit at 3 the range is 3
// to 7, five characters.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = Cursor::ToPrevChr::foldPrev(b, c, count, chr);
  if (t < 0) return NormalModeWith::clear(app);
  return deleteAndFinish(app, t, checked::sub(c, t), b);
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteTillPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t t = Cursor::ToPrevChr::foldPrev(b, c, count, chr);
  if (t < 0) return NormalModeWith::clear(app);
  // Starting one past the hit keeps it: with c = 8 and a hit at 3 the range is 4 to 7. A hit right
  // before the cursor gives a length of 0.
  const std::int32_t start = checked::inc(t);
  return deleteAndFinish(app, start, checked::sub(c, start), b);
}

// Deletes from the cursor up to, but without, the match's first index. The match comes from
// app.searchList, so the buffer is not searched here.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToNextMatch(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  const std::int32_t m = PersistentVector::nextMatch(app.searchList, c, count);
  // A search that wrapped past the last match would delete backwards.
  if (m < 0 || m <= c) return NormalModeWith::clear(app);
  return helpDeleteToMatch(app, c, m, app.buffer);
}

// The mirror of deleteToNextMatch: the match goes and the cursor's character stays. A result at or
// after the cursor is refused, which keeps low below high for helpDeleteToMatch.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToPrevMatch(const AppState& app, std::int32_t count) {
  const std::int32_t c = app.cursorIdx;
  const std::int32_t m = PersistentVector::prevMatch(app.searchList, c, count);
  if (m < 0 || m >= c) return NormalModeWith::clear(app);
  return helpDeleteToMatch(app, m, c, app.buffer);
}

// Needs low < high, which both callers check first. The cursor goes to low, the index where the
// text after the range now begins.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::helpDeleteToMatch(const AppState& app, std::int32_t low, std::int32_t high,
                                                       const LineGap& buffer) {
  LineGap b = LineGap::goToIdx(buffer, high);
  const std::int32_t length = checked::sub(high, low);
  // Made before the deletion, while the buffer still holds the range.
  List<DrawMsg> msgs = initMsgs(b, low, length);
  return finishAfterDeletingBuffer(app, LineGap::delete_(b, low, length), {low, length, 0}, low, std::move(msgs));
}

// Deletes whole lines, from the start of the cursor's line to the text's end, wherever in the line
// the cursor is.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToEnd(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t s = Cursor::vi0(b, c);
  const std::int32_t length = checked::sub(b.textLength, s);
  b = LineGap::goToEnd(b);
  List<DrawMsg> msgs = initMsgs(b, s, length);
  b = LineGap::delete_(b, s, length);
  // With the cursor on the first line nothing is left, and a single LF stands in for the empty
  // text. The edit passed on still has the length that was deleted.
  if (b.textLength == 0) b = LineGap::fromString(bytesOf("\n"));
  // The cursor goes to the start of the last line left.
  std::int32_t cursor = std::max(checked::dec(s), 0);
  b = LineGap::goToIdx(b, cursor);
  // The index s - 1 is the LF that ended the line above; on a non-empty line the cursor steps off
  // it before going to the line's start. Deleting from line two of "ab\ncd\n" leaves "ab\n", and
  // the cursor goes 2, 1, 0.
  if (Cursor::isOnNewlineAfterChr(b, cursor)) cursor = checked::dec(cursor);
  cursor = Cursor::vi0(b, cursor);
  return finishAfterDeletingBuffer(app, b, {s, length, 0}, cursor, std::move(msgs));
}

// Deletes from index 0 up to, but without, the target e, so e is also the length: a target of 6
// removes indices 0 to 5. The cursor's line goes with those above it.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteToStart(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t e = ViDlrDfa::StartOfNextLine::next(b, c, 1);
  b = LineGap::goToIdx(b, e);
  List<DrawMsg> msgs = initMsgs(b, 0, e);
  b = LineGap::delete_(b, 0, e);
  if (b.textLength == 0) b = LineGap::fromString(bytesOf("\n"));
  // The view starts over at the text's first line and column.
  AppState atTop = app;
  // The state passed in is const, so the zeros go into a copy, and the finish gets that copy
  // instead of app.
  atTop.startLine = 0;
  atTop.visualScrollColumn = 0;
  return finishAfterDeletingBuffer(atTop, b, {0, e, 0}, 0, std::move(msgs));
}

// Two searches, each of which can fail and leave the text alone: first for a bracket from the
// cursor, then for its partner.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deletePair(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  const std::int32_t p = Cursor::nextPairChr(b, c);
  if (p < 0) return NormalModeWith::clear(app);
  b = LineGap::goToIdx(b, p);
  const std::int32_t q = Cursor::matchPair(b, p);
  if (q < 0) return NormalModeWith::clear(app);
  // The usual end of a deletion also covers a text without a final LF,
  // whose last character the range can take.
  const std::int32_t low = std::min(c, q);
  // The range joins the cursor and the partner, both included; the bracket found first only leads
  // to the partner. With c = 2, p = 4 and q = 9 the length is 8. In "(ab)" with c = 1, p = 3 and q
  // = 0, only "(a" goes.
  return deleteAndFinish(app, low, checked::inc(checked::sub(std::max(c, q), low)), b);
}

// Each member's two instances, and the four word motions of deleteByDfa.
#define QUIRN_MOTION_DELETIONS(D)                                                                         \
  template AppState D::deleteCharsLeft(const AppState&, std::int32_t);                                    \
  template AppState D::deleteWord(const AppState&, std::int32_t);                                         \
  template AppState D::deleteWORD(const AppState&, std::int32_t);                                         \
  template AppState D::deleteByDfa<DeleteMotion::WordEnd>(const AppState&, std::int32_t);                 \
  template AppState D::deleteByDfa<DeleteMotion::WORDEnd>(const AppState&, std::int32_t);                 \
  template AppState D::deleteByDfa<DeleteMotion::WordStart>(const AppState&, std::int32_t);               \
  template AppState D::deleteByDfa<DeleteMotion::WORDStart>(const AppState&, std::int32_t);               \
  template AppState D::deleteToEndOfPrevWord(const AppState&, std::int32_t);                              \
  template AppState D::deleteToEndOfPrevWORD(const AppState&, std::int32_t);                              \
  template AppState D::deleteToLineStart(const AppState&);                                                \
  template AppState D::helpDelete(const AppState&, std::int32_t, std::int32_t, std::int32_t);             \
  template AppState D::deleteToFirstNonSpaceChr(const AppState&);                                         \
  template AppState D::deleteToNextChr(const AppState&, std::int32_t, std::uint8_t);                      \
  template AppState D::deleteTillNextChr(const AppState&, std::int32_t, std::uint8_t);                    \
  template AppState D::deleteToPrevChr(const AppState&, std::int32_t, std::uint8_t);                      \
  template AppState D::deleteTillPrevChr(const AppState&, std::int32_t, std::uint8_t);                    \
  template AppState D::deleteToNextMatch(const AppState&, std::int32_t);                                  \
  template AppState D::deleteToPrevMatch(const AppState&, std::int32_t);                                  \
  template AppState D::helpDeleteToMatch(const AppState&, std::int32_t, std::int32_t, const LineGap&);    \
  template AppState D::deleteToEnd(const AppState&);                                                      \
  template AppState D::deleteToStart(const AppState&);                                                    \
  template AppState D::deletePair(const AppState&);

// The template bodies are in a .cpp file, so other sources can link only to the instances made
// here. A new member, a new motion for deleteByDfa or a new message type needs its own entry.
QUIRN_MOTION_DELETIONS(MakeNormalDelete<NoDeleteMsgs>)
QUIRN_MOTION_DELETIONS(MakeNormalDelete<YankDeleteMsgs>)
#undef QUIRN_MOTION_DELETIONS

}  // namespace quirn
