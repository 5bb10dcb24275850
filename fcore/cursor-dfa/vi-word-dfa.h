// ViWordDfa: the word automaton and the word motions built on it. A word is a
// run of word characters or a run of punctuation; blanks and newlines
// separate words, and so does a change between the two kinds.
//
// Each motion is named after the position it reaches and holds its Folder;
// the motion's `next` / `prev` runs that Folder in its generic loop.
#pragma once

#include <cstdint>

#include "fcore/cursor-dfa/chr-class.h"
#include "fcore/cursor-dfa/dfa-table.h"
#include "fcore/cursor-dfa/make-dfa-loop.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::ViWordDfa {

// Builders: the state entered on a character, by its class.
constexpr std::uint8_t byClass(std::int32_t c, std::uint8_t word, std::uint8_t blank, std::uint8_t punct,
                               std::uint8_t newline) {
  if (ChrClass::isWordChr(c)) return word;
  if (ChrClass::isBlank(c)) return blank;
  if (ChrClass::isNewline(c)) return newline;
  return punct;
}
constexpr std::uint8_t makeStart(std::int32_t c) { return byClass(c, 1, 2, 3, 8); }
constexpr std::uint8_t makeStartAlpha(std::int32_t c) { return byClass(c, 1, 4, 13, 10); }
constexpr std::uint8_t makeStartSpace(std::int32_t c) { return byClass(c, 6, 2, 7, 10); }
constexpr std::uint8_t makeStartPunct(std::int32_t c) { return byClass(c, 14, 5, 3, 10); }
constexpr std::uint8_t makeStartNewline(std::int32_t c) { return byClass(c, 11, 2, 12, 9); }

inline constexpr DfaTable::StateTable startTable = DfaTable::build(makeStart);
inline constexpr DfaTable::StateTable startAlphaTable = DfaTable::build(makeStartAlpha);
inline constexpr DfaTable::StateTable startSpaceTable = DfaTable::build(makeStartSpace);
inline constexpr DfaTable::StateTable startPunctTable = DfaTable::build(makeStartPunct);
inline constexpr DfaTable::StateTable startNewlineTable = DfaTable::build(makeStartNewline);

// States 0 to 12; 13 (punctuation after a word character) and 14 (a word
// character after punctuation) have no table: every word motion counts both
// as final, so no walk goes on from them.
inline constexpr DfaTable::Automaton<13> dfa = {
    &startTable,        &startAlphaTable,   &startSpaceTable,   &startPunctTable, &startSpaceTable,
    &startSpaceTable,   &startAlphaTable,   &startPunctTable,   &startNewlineTable, &startNewlineTable,
    &startNewlineTable, &startAlphaTable,   &startPunctTable,
};

// The start of the next word (w, and the yank over it).
struct StartOfNextWord {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return DfaTable::oneOf(s, 6, 7, 9, 11, 12, 13, 14); }
    static std::int32_t finish(std::int32_t index) { return index; }
  };
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

// The end of the range that d w deletes: it stops at the end of the line.
struct StartOfNextWordForDelete {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return DfaTable::oneOf(s, 6, 7, 10, 13, 14); }
    static std::int32_t finish(std::int32_t index) { return index; }
  };
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

// The first blank or newline after a word, or a change of kind.
constexpr bool isFinalForEndOfCurrentWord(std::uint8_t s) { return DfaTable::oneOf(s, 4, 5, 10, 13, 14); }

// The last character of the word: e runs it with MakeNextDfaLoopPlus1, the
// inside-word yank with MakeNextDfaLoop and a count of 1.
struct EndOfCurrentWordFolder {
  static constexpr const auto& automaton = dfa;
  static constexpr bool isFinal(std::uint8_t s) { return isFinalForEndOfCurrentWord(s); }
  static std::int32_t finish(std::int32_t index) { return checked::dec(index); }
  static std::int32_t foldNext(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                               std::uint8_t state, std::int32_t count);
};

// One past the end of the word (d e, y e), from the character after the cursor.
struct EndOfCurrentWord {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return isFinalForEndOfCurrentWord(s); }
    static std::int32_t finish(std::int32_t index) { return index; }
  };
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

// The first character of the word: b runs it from the character before the
// cursor, the inside-word yank with MakePrevDfaLoop and a count of 1.
struct StartOfCurrentWordFolder {
  static constexpr const auto& automaton = dfa;
  static constexpr bool isFinal(std::uint8_t s) { return DfaTable::oneOf(s, 4, 5, 9, 10, 13, 14); }
  static std::int32_t finish(std::int32_t index) { return checked::inc(index); }
  static std::int32_t foldPrev(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                               std::uint8_t state, std::int32_t count);
};

struct StartOfCurrentWord {
  using Folder = StartOfCurrentWordFolder;
  static std::int32_t prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

// The last character of the previous word (g e), or the previous empty line.
// State 9 is an LF read left of another LF: the stop is the right one, the
// empty line's own LF, where a cursor may rest. From a cursor on an empty
// line that first stop is the cursor itself and does not count.
struct EndOfPrevWord {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return DfaTable::oneOf(s, 6, 7, 9, 11, 12, 13, 14); }
    static std::int32_t finish(std::uint8_t state, std::int32_t index) {
      return state == 9 ? checked::inc(index) : index;
    }
  };
  static std::int32_t prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

}  // namespace quirn::ViWordDfa
