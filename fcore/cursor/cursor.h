// Cursor: the motions that are walks with character tests rather than an
// automaton: line positions and line tests, character search, brackets, runs
// of one character class and the around-word text objects. Each takes the
// buffer (its editing point moved to the cursor by the caller, though any
// editing point gives the same answer) and reads it without changing it.
//
// A cursor at or past the end of the text has no character: the searches
// then return the cursor itself (the backward ones 0 for a cursor before the
// text), and the line tests answer for the missing character as stated with
// each.
#pragma once

#include <cstdint>

#include "fcore/cursor-dfa/chr-class.h"
#include "fcore/cursor-dfa/make-dfa-loop.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::Cursor {

// ---------------------------------------------------------------- line positions

// The first character of the cursor's line, found through the pieces' line
// breaks (CR and CR LF included, so a CR LF line begins at its LF); the cursor
// itself when it rests on an LF.
std::int32_t vi0(const LineGap& buffer, std::int32_t cursor);
struct Vi0 {
  static std::int32_t fStart(const WalkStart& start);
};
// The index after the last line break in `pieces` (with their line breaks,
// nearest first), which end where index `start` begins; 0 when there is none.
std::int32_t helpVi0(const List<Bytes>& pieces, const List<LineBreaks>& lines, std::int32_t start);

// The first character at or after a line start that is not a space (32);
// the last character of the text when spaces run to its end.
std::int32_t firstNonSpaceChr(const LineGap& buffer, std::int32_t start);
struct FirstNonSpaceChr {
  static std::int32_t fStart(const WalkStart& start);
};

// The character at the cursor is LF, or there is none.
bool isCursorAtStartOfLine(const LineGap& buffer, std::int32_t cursor);
// The character before the cursor is LF, or there is none: at 0, and at or
// past the end of the text whatever the last character is.
bool isPrevChrStartOfLine(const LineGap& buffer, std::int32_t cursor);
// The character after the cursor is LF, or there is none.
bool isNextChrEndOfLine(const LineGap& buffer, std::int32_t cursor);
// The cursor rests on the LF that ends a non-empty line.
bool isOnNewlineAfterChr(const LineGap& buffer, std::int32_t cursor);

// ---------------------------------------------------------------- character search

// The count-th `chr` after the cursor; the last one found when there are
// fewer; -1 when there is none. Line breaks are ordinary characters here.
struct ToNextChr {
  static std::int32_t foldNext(const LineGap& buffer, std::int32_t cursor, std::int32_t count, std::uint8_t chr);
  static std::int32_t fStart(const WalkStart& start, std::int32_t count, std::uint8_t chr);
};

// The same towards the start of the text.
struct ToPrevChr {
  static std::int32_t foldPrev(const LineGap& buffer, std::int32_t cursor, std::int32_t count, std::uint8_t chr);
  static std::int32_t fStart(const WalkStart& start, std::int32_t count, std::uint8_t chr);
};

// The nearest opening bracket at or before the cursor that is not closed
// before the cursor; -1 when there is none.
struct ToOpenChrPrev {
  static std::int32_t foldPrev(const LineGap& buffer, std::int32_t cursor, std::uint8_t open, std::uint8_t close);
  static std::int32_t fStart(const WalkStart& start, std::uint8_t open, std::uint8_t close);
};

// ---------------------------------------------------------------- brackets

// The partner of the bracket under the cursor, counting only brackets of its
// own kind; -1 when the cursor is on no bracket or the partner is missing.
std::int32_t matchPair(const LineGap& buffer, std::int32_t cursor);

// The first bracket at or after the cursor; -1 when there is none.
std::int32_t nextPairChr(const LineGap& buffer, std::int32_t cursor);
struct NextPairChr {
  static bool isPairChr(std::uint8_t c);
  static std::int32_t fStart(const WalkStart& start);
};

// ---------------------------------------------------------------- runs of one class

// The first (towards the start) or last index of the run of one class that
// holds the cursor's character; the ends of the text bound the run. When the
// cursor's character is not of the class the run is empty: first gives the
// cursor + 1, last the cursor - 1.
template <bool (*inRun)(std::int32_t)>
struct FirstContiguous {
  static std::int32_t fStart(const WalkStart& start);
};
template <bool (*inRun)(std::int32_t)>
struct LastContiguous {
  static std::int32_t fStart(const WalkStart& start);
};

using FirstContiguousAlpha = FirstContiguous<ChrClass::isWordChr>;
using LastContiguousAlpha = LastContiguous<ChrClass::isWordChr>;
using FirstContiguousSpace = FirstContiguous<ChrClass::isBlank>;
using LastContiguousSpace = LastContiguous<ChrClass::isBlank>;
using FirstContiguousPunct = FirstContiguous<ChrClass::isPunct>;
using LastContiguousPunct = LastContiguous<ChrClass::isPunct>;
using FirstContiguousNonSpace = FirstContiguous<ChrClass::isNonBlank>;
using LastContiguousNonSpace = LastContiguous<ChrClass::isNonBlank>;

std::int32_t firstContiguousAlpha(const LineGap& buffer, std::int32_t cursor);
std::int32_t lastContiguousAlpha(const LineGap& buffer, std::int32_t cursor);
std::int32_t firstContiguousSpace(const LineGap& buffer, std::int32_t cursor);
std::int32_t lastContiguousSpace(const LineGap& buffer, std::int32_t cursor);
std::int32_t firstContiguousPunct(const LineGap& buffer, std::int32_t cursor);
std::int32_t lastContiguousPunct(const LineGap& buffer, std::int32_t cursor);
std::int32_t firstContiguousNonSpace(const LineGap& buffer, std::int32_t cursor);
std::int32_t lastContiguousNonSpace(const LineGap& buffer, std::int32_t cursor);

// ---------------------------------------------------------------- around-word text objects

// The first (Prev) and last (Next) index of the word or WORD under the cursor
// with the blanks that belong to it: the blanks after it, or, from a blank,
// the blanks, the next run and the blanks after that. Never across a newline;
// on a newline, the newline alone.
struct AroundWordPrev {
  static std::int32_t fStart(const WalkStart& start);
};
struct AroundWordNext {
  static std::int32_t fStart(const WalkStart& start);
};
struct AroundWORDPrev {
  static std::int32_t fStart(const WalkStart& start);
};
struct AroundWORDNext {
  static std::int32_t fStart(const WalkStart& start);
};

std::int32_t aroundWordPrev(const LineGap& buffer, std::int32_t cursor);
std::int32_t aroundWordNext(const LineGap& buffer, std::int32_t cursor);
std::int32_t aroundWORDPrev(const LineGap& buffer, std::int32_t cursor);
std::int32_t aroundWORDNext(const LineGap& buffer, std::int32_t cursor);

}  // namespace quirn::Cursor
