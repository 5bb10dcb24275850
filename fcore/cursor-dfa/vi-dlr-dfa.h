// ViDlrDfa: the end-of-line automaton, with ViDlr (the last character before
// the next newline: $, d $, the up and down moves) and StartOfNextLine (the
// index after the count-th newline: the line-wise yank).
#pragma once

#include <cstdint>

#include "fcore/cursor-dfa/chr-class.h"
#include "fcore/cursor-dfa/dfa-table.h"
#include "fcore/cursor-dfa/make-dfa-loop.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::ViDlrDfa {

constexpr std::uint8_t makeStart(std::int32_t c) { return ChrClass::isNewline(c) ? 1 : 2; }

inline constexpr DfaTable::StateTable startTable = DfaTable::build(makeStart);

inline constexpr DfaTable::Automaton<3> dfa = {&startTable, &startTable, &startTable};

struct ViDlr {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return s == 1; }
    static std::int32_t finish(std::int32_t index) { return checked::dec(index); }
  };
  // The cursor itself on a newline, else the last character before the next
  // newline, or the text length when none follows. Takes no count.
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor);
  static std::int32_t fStart(const WalkStart& start);
};

struct StartOfNextLine {
  struct Folder {
    static constexpr const auto& automaton = dfa;
    static constexpr bool isFinal(std::uint8_t s) { return s == 1; }
    static std::int32_t finish(std::int32_t index) { return checked::inc(index); }
  };
  // The index after the count-th newline at or after the cursor; the text
  // length when the text runs out first.
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
};

}  // namespace quirn::ViDlrDfa
