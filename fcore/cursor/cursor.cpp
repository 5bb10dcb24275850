/*
 * Finds positions by walking the text away from the cursor, character by character or, for a line
 * start, by line breaks. The line tests read single characters through chrAt. The folder wrappers
 * answer for a cursor without a character and otherwise hand an fStart its WalkStart, so an fStart
 * may read its first character unchecked; matchPair makes its own starts instead. Results are
 * indices into the whole text, with -1 for not found in the character and bracket searches. An
 * around-word walk finds one end of a range, so a whole range takes a Prev and a Next call from
 * the same cursor.
 */
#include "fcore/cursor/cursor.h"

#include <optional>

#include "fcore/bin-search/bin-search.h"

namespace quirn::Cursor {

namespace {

constexpr std::uint8_t lf = '\n';

// The character at an index, or none outside the text. The buffer's own
// reader finds it from the editing point, passing over empty pieces.
std::optional<std::uint8_t> chrAt(const LineGap& b, std::int32_t i) {
  if (i < 0 || i >= b.textLength) return std::nullopt;
  return LineGap::sub(b, i);
}

// A missing character counts as a line feed, so the line tests treat both ends of the text as line
// boundaries.
bool isLfOrNone(const LineGap& b, std::int32_t i) {
  std::optional<std::uint8_t> c = chrAt(b, i);
  return !c || *c == lf;
}

}  // namespace

// ---------------------------------------------------------------- line positions

std::int32_t vi0(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderPrev<Vi0>::foldPrev(buffer, cursor);
}

std::int32_t Vi0::fStart(const WalkStart& w) {
  if (w.piece.at(w.offset) == lf) return w.index;
  // Line breaks are stored as offsets within their piece, so the index of the piece's first
  // character is needed to turn one into a text index.
  std::int32_t start = checked::sub(w.index, w.offset);
  // Only the line breaks are read: the last one before the cursor in its own
  // piece, else the last one of the nearest piece before it that has any.
  if (!w.lines.empty() && w.lines.at(0) < w.offset) {
    // The test above ensures that a break lies before the cursor, so the search has an answer.
    // With a piece starting at 10, breaks 2 and 5 and offset 4, it finds break 2 and the line
    // starts at 10 + 2 + 1 = 13.
    std::int32_t i = BinSearch::equalOrLess(w.lines, checked::dec(w.offset));
    return checked::inc(checked::add(start, w.lines.at(i)));
  }
  return helpVi0(w.rest, w.restLines, start);
}

// The two lists run in step, so `lines` must have an entry, possibly an empty one, for every piece
// visited.
std::int32_t helpVi0(const List<Bytes>& pieces, const List<LineBreaks>& lines, std::int32_t start) {
  auto v = lines.begin();
  for (const Bytes& q : pieces) {
    const LineBreaks& breaks = *v;
    ++v;
    // `start` was the index just after this piece; taking off its size gives the piece's own first
    // index. This must also happen for pieces without breaks, or the indices of those further left
    // would be wrong.
    start = checked::sub(start, q.size());
    // Breaks are in ascending order, so the last one is nearest to the cursor.
    if (!breaks.empty()) return checked::inc(checked::add(start, breaks.at(checked::dec(breaks.size()))));
  }
  return 0;
}

std::int32_t firstNonSpaceChr(const LineGap& buffer, std::int32_t start) {
  return MakeIfCharFolderNext<FirstNonSpaceChr>::foldNext(buffer, start);
}

std::int32_t FirstNonSpaceChr::fStart(const WalkStart& w) {
  NextChars r(w);
  for (; r.more(); r.step())
    if (r.chr() != ' ') return r.index();
  // When the spaces reach the end, the reader's index is the text length, one past the last
  // character.
  return checked::dec(r.index());
}

bool isCursorAtStartOfLine(const LineGap& buffer, std::int32_t cursor) { return isLfOrNone(buffer, cursor); }

bool isPrevChrStartOfLine(const LineGap& buffer, std::int32_t cursor) {
  // This must come before the look at the previous character: in "ab" with the cursor at 2 that
  // character is b, and the answer would become false.
  if (cursor >= buffer.textLength) return true;
  return isLfOrNone(buffer, checked::dec(cursor));
}

bool isNextChrEndOfLine(const LineGap& buffer, std::int32_t cursor) {
  return isLfOrNone(buffer, checked::inc(cursor));
}

bool isOnNewlineAfterChr(const LineGap& buffer, std::int32_t cursor) {
  if (cursor <= 0) return false;
  // This also turns away a cursor at or past the end, so the test below can only be true for a
  // real line feed. In "a\n\n" index 1 passes and index 2, an empty line, does not.
  if (isPrevChrStartOfLine(buffer, cursor)) return false;
  return isCursorAtStartOfLine(buffer, cursor);
}

// ---------------------------------------------------------------- character search

std::int32_t ToNextChr::foldNext(const LineGap& buffer, std::int32_t cursor, std::int32_t count, std::uint8_t chr) {
  return MakeIfCharFolderNext<ToNextChr>::foldNext(buffer, cursor, count, chr);
}

std::int32_t ToNextChr::fStart(const WalkStart& w, std::int32_t count, std::uint8_t chr) {
  // Remembers the latest match in case the text runs out first: in "a,b,c" from 0, the third comma
  // is missing and the result is 3, the second one. A count below 1 never comes down to zero, so
  // it too ends on the last match.
  std::int32_t last = -1;
  NextChars r(w);
  r.step();  // the cursor's own character is not a match
  for (; r.more(); r.step()) {
    if (r.chr() != chr) continue;
    count = checked::dec(count);
    if (count == 0) return r.index();
    last = r.index();
  }
  return last;
}

std::int32_t ToPrevChr::foldPrev(const LineGap& buffer, std::int32_t cursor, std::int32_t count, std::uint8_t chr) {
  return MakeIfCharFolderPrev<ToPrevChr>::foldPrev(buffer, cursor, count, chr);
}

std::int32_t ToPrevChr::fStart(const WalkStart& w, std::int32_t count, std::uint8_t chr) {
  std::int32_t last = -1;
  PrevChars r(w);
  // Passes over the cursor's own character, so repeating the search from a match moves on to the
  // next one.
  r.step();
  for (; r.more(); r.step()) {
    if (r.chr() != chr) continue;
    count = checked::dec(count);
    if (count == 0) return r.index();
    last = r.index();
  }
  return last;
}

std::int32_t ToOpenChrPrev::foldPrev(const LineGap& buffer, std::int32_t cursor, std::uint8_t open,
                                     std::uint8_t close) {
  return MakeIfCharFolderPrev<ToOpenChrPrev>::foldPrev(buffer, cursor, open, close);
}

std::int32_t ToOpenChrPrev::fStart(const WalkStart& w, std::uint8_t open, std::uint8_t close) {
  std::int32_t depth = 0;  // closing brackets not yet matched
  // In "(a(b)c" from 5, the bracket at 4 raises the depth to 1, the one at 2 brings it back to 0,
  // and the one at 0 is returned.
  for (PrevChars r(w); r.more(); r.step()) {
    std::uint8_t c = r.chr();
    if (c == open) {
      if (depth == 0) return r.index();
      depth = checked::dec(depth);
    } else if (c == close) {
      depth = checked::inc(depth);
    }
  }
  return -1;
}

// ---------------------------------------------------------------- brackets

namespace {

struct Pair {
  std::uint8_t open;
  std::uint8_t close;
};
// Both matchPair and nextPairChr read this table, so a pair added here changes both.
constexpr Pair pairs[] = {{'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}};

// Counts the two brackets of one pair from the reader on; the index at which
// the counts meet, or -1 when the text runs out first.
template <class Reader>
std::int32_t countToBalance(Reader r, Pair pair, std::int32_t opens, std::int32_t closes) {
  for (; r.more(); r.step()) {
    std::uint8_t c = r.chr();
    if (c == pair.open) {
      opens = checked::inc(opens);
    } else if (c == pair.close) {
      closes = checked::inc(closes);
    }
    // The counts must start unequal, or the first character read would end the walk. In "(a(b))"
    // from 0 they start at 1 and 0, stand at 2 and 1 after index 4, and meet at 2 on index 5.
    if (opens == closes) return r.index();
  }
  return -1;
}

}  // namespace

std::int32_t matchPair(const LineGap& buffer, std::int32_t cursor) {
  std::optional<WalkStart> w = startNext(buffer, cursor);
  if (!w) return cursor;
  std::uint8_t c = w->piece.at(w->offset);
  for (Pair pair : pairs) {
    if (c == pair.open) {
      NextChars r(*w);
      // The bracket under the cursor is already in the starting counts, so the reader steps past
      // it to avoid counting it twice.
      r.step();
      return countToBalance(r, pair, 1, 0);
    }
    if (c == pair.close) {
      // A backward walk needs its own start, as `w` holds the pieces to the right. The unchecked
      // use of `back` relies on startNext having found a character at this same cursor.
      std::optional<WalkStart> back = startPrev(buffer, cursor);
      PrevChars r(*back);
      r.step();
      return countToBalance(r, pair, 0, 1);
    }
  }
  return -1;
}

std::int32_t nextPairChr(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderNext<NextPairChr>::foldNext(buffer, cursor);
}

bool NextPairChr::isPairChr(std::uint8_t c) {
  for (Pair pair : pairs)
    if (c == pair.open || c == pair.close) return true;
  return false;
}

std::int32_t NextPairChr::fStart(const WalkStart& w) {
  for (NextChars r(w); r.more(); r.step())
    if (isPairChr(r.chr())) return r.index();
  return -1;
}

// ---------------------------------------------------------------- runs of one class

template <bool (*inRun)(std::int32_t)>
std::int32_t FirstContiguous<inRun>::fStart(const WalkStart& w) {
  for (PrevChars r(w); r.more(); r.step())
    if (!inRun(r.chr())) return checked::inc(r.index());
  // The run reaches the start of the text, so its first index is 0.
  return 0;
}

template <bool (*inRun)(std::int32_t)>
std::int32_t LastContiguous<inRun>::fStart(const WalkStart& w) {
  NextChars r(w);
  for (; r.more(); r.step())
    if (!inRun(r.chr())) return checked::dec(r.index());
  // Reached only when the run goes on to the end of the text. The lower bound of 0 applies to this
  // exit alone; a mismatch at index 0 leaves through the loop with -1.
  std::int32_t last = checked::dec(r.index());
  return last < 0 ? 0 : last;
}

// The template bodies are in this source file, so other units can link only to the instantiations
// listed here. A new character class needs its own two lines.
template struct FirstContiguous<ChrClass::isWordChr>;
template struct LastContiguous<ChrClass::isWordChr>;
template struct FirstContiguous<ChrClass::isBlank>;
template struct LastContiguous<ChrClass::isBlank>;
template struct FirstContiguous<ChrClass::isPunct>;
template struct LastContiguous<ChrClass::isPunct>;
template struct FirstContiguous<ChrClass::isNonBlank>;
template struct LastContiguous<ChrClass::isNonBlank>;

std::int32_t firstContiguousAlpha(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderPrev<FirstContiguousAlpha>::foldPrev(buffer, cursor);
}
std::int32_t lastContiguousAlpha(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderNext<LastContiguousAlpha>::foldNext(buffer, cursor);
}
std::int32_t firstContiguousSpace(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderPrev<FirstContiguousSpace>::foldPrev(buffer, cursor);
}
std::int32_t lastContiguousSpace(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderNext<LastContiguousSpace>::foldNext(buffer, cursor);
}
std::int32_t firstContiguousPunct(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderPrev<FirstContiguousPunct>::foldPrev(buffer, cursor);
}
std::int32_t lastContiguousPunct(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderNext<LastContiguousPunct>::foldNext(buffer, cursor);
}
std::int32_t firstContiguousNonSpace(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderPrev<FirstContiguousNonSpace>::foldPrev(buffer, cursor);
}
std::int32_t lastContiguousNonSpace(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderNext<LastContiguousNonSpace>::foldNext(buffer, cursor);
}

// ---------------------------------------------------------------- around-word text objects

namespace {

// Walks left from the character before the cursor over the cursor's class;
// the first index of the run.
template <class InClass>
std::int32_t runStart(const WalkStart& w, InClass inClass) {
  PrevChars r(w);
  // The caller chose `inClass` from the cursor's character, which therefore belongs to the run
  // already.
  r.step();
  for (; r.more(); r.step())
    if (!inClass(r.chr())) return checked::inc(r.index());
  return 0;
}

// The forward loops of the text objects, as one walk that knows which loop
// runs. Every loop takes or refuses the character under it: taking it either
// continues the same loop or hands over to another for the next character;
// refusing it (or running out of text) ends the range before it.
enum class Loop { AlphaNum, Punct, Space, NonSpace, StopAtFirstNonSpace, Stop };

// The loop that judges the next character after `loop` took a character of
// class `c`, or Stop.
Loop afterWord(Loop loop, std::uint8_t c) {
  bool blank = ChrClass::isBlank(c);
  switch (loop) {
    case Loop::AlphaNum:
      // The blanks after a word belong to the range, but nothing after them does. From 0 in "foo
      // bar" the walk takes both blanks, stops at b and ends the range at 4.
      if (blank) return Loop::StopAtFirstNonSpace;
      return ChrClass::isWordChr(c) ? Loop::AlphaNum : Loop::Stop;
    case Loop::Punct:
      if (blank) return Loop::StopAtFirstNonSpace;
      return ChrClass::isPunct(c) ? Loop::Punct : Loop::Stop;
    // A walk that begins on a blank takes the next run as well, and that run's loop then adds its
    // trailing blanks. From 3 in "foo  bar" it goes through bar to 7.
    case Loop::Space:
      if (blank) return Loop::Space;
      if (ChrClass::isWordChr(c)) return Loop::AlphaNum;
      return ChrClass::isPunct(c) ? Loop::Punct : Loop::Stop;
    case Loop::StopAtFirstNonSpace:
      return blank ? Loop::StopAtFirstNonSpace : Loop::Stop;
    default:
      return Loop::Stop;
  }
}

// Here word characters and punctuation form one run, NonSpace. Start it only in NonSpace or Space:
// AlphaNum and Punct fall to the default and end the range at the cursor.
Loop afterWORD(Loop loop, std::uint8_t c) {
  bool blank = ChrClass::isBlank(c);
  bool nonBlank = ChrClass::isNonBlank(c);
  switch (loop) {
    case Loop::NonSpace:
      if (blank) return Loop::StopAtFirstNonSpace;
      return nonBlank ? Loop::NonSpace : Loop::Stop;
    case Loop::Space:
      if (blank) return Loop::Space;
      return nonBlank ? Loop::NonSpace : Loop::Stop;
    case Loop::StopAtFirstNonSpace:
      return blank ? Loop::StopAtFirstNonSpace : Loop::Stop;
    default:
      return Loop::Stop;
  }
}

template <class After>
std::int32_t rangeEnd(const WalkStart& w, Loop loop, After after) {
  NextChars r(w);
  r.step();
  for (; r.more(); r.step()) {
    loop = after(loop, r.chr());
    if (loop == Loop::Stop) break;
  }
  // Both ways out of the loop leave the reader one past the last character taken. If the very
  // first one is refused, this gives the cursor itself.
  return checked::dec(r.index());
}

}  // namespace

std::int32_t AroundWordPrev::fStart(const WalkStart& w) {
  std::uint8_t c = w.piece.at(w.offset);
  if (ChrClass::isNewline(c)) return w.index;
  if (ChrClass::isWordChr(c)) return runStart(w, ChrClass::isWordChr);
  if (ChrClass::isPunct(c)) return runStart(w, ChrClass::isPunct);
  // Newline, word and punctuation are ruled out by now, so the cursor is treated as on a blank.
  // Going left only the cursor's own run is taken, so blanks before a word stay outside the range.
  return runStart(w, ChrClass::isBlank);
}

std::int32_t AroundWordNext::fStart(const WalkStart& w) {
  std::uint8_t c = w.piece.at(w.offset);
  if (ChrClass::isNewline(c)) return w.index;
  // The cursor's character only picks the first loop; rangeEnd starts judging at the character
  // after it.
  Loop loop = ChrClass::isWordChr(c) ? Loop::AlphaNum : ChrClass::isPunct(c) ? Loop::Punct : Loop::Space;
  return rangeEnd(w, loop, afterWord);
}

std::int32_t AroundWORDPrev::fStart(const WalkStart& w) {
  std::uint8_t c = w.piece.at(w.offset);
  if (ChrClass::isNewline(c)) return w.index;
  if (ChrClass::isNonBlank(c)) return runStart(w, ChrClass::isNonBlank);
  return runStart(w, ChrClass::isBlank);
}

std::int32_t AroundWORDNext::fStart(const WalkStart& w) {
  std::uint8_t c = w.piece.at(w.offset);
  // Must come before the class test, since any character that is not NonSpace would start the
  // Space loop and could take in the next line.
  if (ChrClass::isNewline(c)) return w.index;
  return rangeEnd(w, ChrClass::isNonBlank(c) ? Loop::NonSpace : Loop::Space, afterWORD);
}

std::int32_t aroundWordPrev(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderPrev<AroundWordPrev>::foldPrev(buffer, cursor);
}
std::int32_t aroundWordNext(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderNext<AroundWordNext>::foldNext(buffer, cursor);
}
std::int32_t aroundWORDPrev(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderPrev<AroundWORDPrev>::foldPrev(buffer, cursor);
}
std::int32_t aroundWORDNext(const LineGap& buffer, std::int32_t cursor) {
  return MakeIfCharFolderNext<AroundWORDNext>::foldNext(buffer, cursor);
}

}  // namespace quirn::Cursor
