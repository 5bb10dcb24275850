// ViCapsWordDfa: the WORD automaton and the WORD motions built on it. A WORD
// is a run of non-blanks (word characters and punctuation alike); blanks and
// newlines separate WORDs.
#pragma once

#include <cstdint>

#include "fcore/cursor-dfa/chr-class.h"
#include "fcore/cursor-dfa/dfa-table.h"
#include "fcore/cursor-dfa/make-dfa-loop.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::ViCapsWordDfa {

constexpr std::uint8_t byClass(std::int32_t c, std::uint8_t nonBlank, std::uint8_t blank, std::uint8_t newline) {
  if (ChrClass::isBlank(c)) return blank;
  if (ChrClass::isNewline(c)) return newline;
  return nonBlank;
}
constexpr std::uint8_t makeStart(std::int32_t c) { return byClass(c, 1, 2, 5); }
constexpr std::uint8_t makeStartNonBlankState(std::int32_t c) { return byClass(c, 1, 4, 7); }
constexpr std::uint8_t makeStartSpace(std::int32_t c) { return byClass(c, 3, 2, 7); }
constexpr std::uint8_t makeNonBlankAfterSpace(std::int32_t c) { return byClass(c, 3, 4, 7); }
constexpr std::uint8_t makeStartNewline(std::int32_t c) { return byClass(c, 3, 2, 6); }

inline constexpr DfaTable::StateTable startTable = DfaTable::build(makeStart);
inline constexpr DfaTable::StateTable startNonBlankStateTable = DfaTable::build(makeStartNonBlankState);
inline constexpr DfaTable::StateTable startSpaceTable = DfaTable::build(makeStartSpace);
inline constexpr DfaTable::StateTable nonBlankAfterSpaceTable = DfaTable::build(makeNonBlankAfterSpace);
inline constexpr DfaTable::StateTable startNewlineTable = DfaTable::build(makeStartNewline);

inline constexpr DfaTable::Automaton<8> dfa = {
    &startTable,          &startNonBlankStateTable, &startSpaceTable,   &nonBlankAfterSpaceTable,
    &nonBlankAfterSpaceTable, &startNewlineTable,   &startNewlineTable, &startNewlineTable,
};

// The start of the next WORD (W, and the yank over it).
struct StartOfNextWORD {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return DfaTable::oneOf(s, 3, 6); }
    static std::int32_t finish(std::int32_t index) { return index; }
  };
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

// The end of the range that d W deletes: it stops at the end of the line.
struct StartOfNextWORDForDelete {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return DfaTable::oneOf(s, 3, 7); }
    static std::int32_t finish(std::int32_t index) { return index; }
  };
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

constexpr bool endOfCurrentWORDFolderIsFinal(std::uint8_t s) { return DfaTable::oneOf(s, 4, 7); }

// The last character of the WORD: E runs it with MakeNextDfaLoopPlus1, the
// inside-WORD yank with MakeNextDfaLoop and a count of 1.
struct EndOfCurrentWORDFolder {
  static constexpr const auto& automaton = dfa;
  static constexpr bool isFinal(std::uint8_t s) { return endOfCurrentWORDFolderIsFinal(s); }
  static std::int32_t finish(std::int32_t index) {
    std::int32_t i = checked::dec(index);
    return i < 0 ? 0 : i;
  }
  static std::int32_t foldNext(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                               std::uint8_t state, std::int32_t count);
};

// One past the end of the WORD (d E, y E), from the character after the cursor.
struct EndOfCurrentWORD {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return endOfCurrentWORDFolderIsFinal(s); }
    static std::int32_t finish(std::int32_t index) { return index; }
  };
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

// The first character of the WORD: B runs it from the character before the
// cursor, the inside-WORD yank with MakePrevDfaLoop and a count of 1.
struct StartOfCurrentWORDFolder {
  static constexpr const auto& automaton = dfa;
  static constexpr bool isFinal(std::uint8_t s) { return DfaTable::oneOf(s, 4, 6, 7); }
  static std::int32_t finish(std::int32_t index) { return checked::inc(index); }
  static std::int32_t foldPrev(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                               std::uint8_t state, std::int32_t count);
};

struct StartOfCurrentWORD {
  using Folder = StartOfCurrentWORDFolder;
  static std::int32_t prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

// The last character of the previous WORD (g E); empty lines do not stop it.
struct EndOfPrevWORD {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return s == 3; }
    static std::int32_t finish(std::int32_t index) { return index; }
  };
  static std::int32_t prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

}  // namespace quirn::ViCapsWordDfa
