// ViHDfa: the one-character-left automaton and its counting loop ViH (h, and
// the deletes and yanks of characters to the left). A newline that ends a
// non-empty line is passed over; an empty line is one step, returned as the
// index of its newline.
#pragma once

#include <cstdint>

#include "fcore/cursor-dfa/chr-class.h"
#include "fcore/cursor-dfa/dfa-table.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::ViHDfa {

constexpr std::uint8_t makeStart(std::int32_t c) { return ChrClass::isNewline(c) ? 1 : 3; }
constexpr std::uint8_t makeOneNewline(std::int32_t c) { return ChrClass::isNewline(c) ? 2 : 4; }

inline constexpr DfaTable::StateTable startTable = DfaTable::build(makeStart);
inline constexpr DfaTable::StateTable oneNewlineTable = DfaTable::build(makeOneNewline);

inline constexpr DfaTable::Automaton<5> dfa = {&startTable, &oneNewlineTable, &oneNewlineTable, &startTable,
                                               &startTable};

inline std::uint8_t next(std::uint8_t state, std::uint8_t c) { return DfaTable::nextState(dfa, state, c); }

struct ViH {
  // The character `count` steps left of the cursor; 0 when the text runs out.
  static std::int32_t prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count);
  // The counting fold, reading from `offset` down, then the pieces of `rest`.
  static std::int32_t loop(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                           std::uint8_t state, std::int32_t count);
};

}  // namespace quirn::ViHDfa
