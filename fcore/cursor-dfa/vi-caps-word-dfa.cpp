/*
 * Runs one shared WORD automaton forwards or backwards over the buffer; the motions differ in
 * which states their folder calls final, how it adjusts the index found there, and which loop
 * drives them.
 */
#include "fcore/cursor-dfa/vi-caps-word-dfa.h"

namespace quirn::ViCapsWordDfa {

std::int32_t StartOfNextWORD::next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakeNextDfaLoop<Folder>::next(buffer, cursor, count);
}

// State 7 is final here, so "ab\ncd" from 0 stops at the newline, index 2, where StartOfNextWORD
// reads on to 3.
std::int32_t StartOfNextWORDForDelete::next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakeNextDfaLoop<Folder>::next(buffer, cursor, count);
}

std::int32_t EndOfCurrentWORDFolder::foldNext(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset,
                                              std::int32_t index, std::uint8_t state, std::int32_t count) {
  return MakeCharFolderNext<EndOfCurrentWORDFolder>::foldNext(piece, rest, offset, index, state, count);
}

std::int32_t EndOfCurrentWORD::next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakeNextDfaLoopPlus1<Folder>::next(buffer, cursor, count);
}

std::int32_t StartOfCurrentWORDFolder::foldPrev(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset,
                                                std::int32_t index, std::uint8_t state, std::int32_t count) {
  return MakeCharFolderPrev<StartOfCurrentWORDFolder>::foldPrev(piece, rest, offset, index, state, count);
}

// From 4 in "ab cd" with count 1, the blank at 2 gives state 4, and finish adds one to return 3.
std::int32_t StartOfCurrentWORD::prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakePrevDfaLoopMinus1<Folder>::prev(buffer, cursor, count);
}

std::int32_t EndOfPrevWORD::prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakePrevDfaLoop<Folder>::prev(buffer, cursor, count);
}

}  // namespace quirn::ViCapsWordDfa
