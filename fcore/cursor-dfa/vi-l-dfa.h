// ViLDfa: the one-character-right automaton and its counting loop ViL (the
// yank of characters to the right, dedent). The newline that ends a
// non-empty line is not a step; a newline under the cursor or of an empty
// line is.
#pragma once

#include <cstdint>

#include "fcore/cursor-dfa/chr-class.h"
#include "fcore/cursor-dfa/dfa-table.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::ViLDfa {

constexpr std::uint8_t makeStart(std::int32_t c) { return ChrClass::isNewline(c) ? 1 : 2; }
constexpr std::uint8_t makeChr(std::int32_t c) { return ChrClass::isNewline(c) ? 3 : 2; }

inline constexpr DfaTable::StateTable startTable = DfaTable::build(makeStart);
inline constexpr DfaTable::StateTable chrTable = DfaTable::build(makeChr);

inline constexpr DfaTable::Automaton<4> dfa = {&startTable, &startTable, &chrTable, &startTable};

inline std::uint8_t next(std::uint8_t state, std::uint8_t c) { return DfaTable::nextState(dfa, state, c); }

struct ViL {
  // The character `count` steps right of the cursor; the text length when
  // the text runs out.
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
  static std::int32_t loop(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                           std::uint8_t state, std::int32_t count);
};

}  // namespace quirn::ViLDfa
