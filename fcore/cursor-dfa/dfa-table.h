// DfaTable: the shape of the motion automata. A state table gives, for each
// character code 0 to 254, the state entered on reading it; an automaton is
// the table that each state uses (several states share one table). The
// tables are compile-time constants, so they exist before any input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lib/base/checked.h"

namespace quirn::DfaTable {

using StateTable = std::array<std::uint8_t, 255>;

template <std::size_t N>
using Automaton = std::array<const StateTable*, N>;

// A table whose entry c is builder(c).
template <class Builder>
constexpr StateTable build(Builder builder) {
  StateTable t{};
  for (std::int32_t c = 0; c < 255; ++c) t[static_cast<std::size_t>(c)] = builder(c);
  return t;
}

// The entry that a byte reads. The tables stop at 254; a 255 (a Latin-1
// letter, binary data) is punctuation and a non-blank just like 254, so it
// reads 254's entry and every motion treats it as such instead of failing.
constexpr std::size_t entryOf(std::uint8_t c) { return c == 255 ? 254 : c; }

// The transition: entry c of the table that `state` uses. A state without a
// table raises Subscript.
template <std::size_t N>
std::uint8_t nextState(const Automaton<N>& dfa, std::uint8_t state, std::uint8_t c) {
  return (*checked::at(dfa, state))[entryOf(c)];
}

// Whether a state is one of a motion's listed states.
template <class... States>
constexpr bool oneOf(std::uint8_t s, States... states) {
  return ((s == states) || ...);
}

}  // namespace quirn::DfaTable
