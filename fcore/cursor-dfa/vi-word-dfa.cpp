#include "fcore/cursor-dfa/vi-word-dfa.h"

namespace quirn::ViWordDfa {

std::int32_t StartOfNextWord::next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakeNextDfaLoop<Folder>::next(buffer, cursor, count);
}

std::int32_t StartOfNextWordForDelete::next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakeNextDfaLoop<Folder>::next(buffer, cursor, count);
}

std::int32_t EndOfCurrentWordFolder::foldNext(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset,
                                              std::int32_t index, std::uint8_t state, std::int32_t count) {
  return MakeCharFolderNext<EndOfCurrentWordFolder>::foldNext(piece, rest, offset, index, state, count);
}

std::int32_t EndOfCurrentWord::next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakeNextDfaLoopPlus1<Folder>::next(buffer, cursor, count);
}

std::int32_t StartOfCurrentWordFolder::foldPrev(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset,
                                                std::int32_t index, std::uint8_t state, std::int32_t count) {
  return MakeCharFolderPrev<StartOfCurrentWordFolder>::foldPrev(piece, rest, offset, index, state, count);
}

std::int32_t StartOfCurrentWord::prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakePrevDfaLoopMinus1<Folder>::prev(buffer, cursor, count);
}

std::int32_t EndOfPrevWord::prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  // On an empty line the walk would stop at once on the LF before it, giving
  // the cursor back; starting on that LF instead reads on in the same state
  // (the start state's step on an LF) with the stop left uncounted.
  if (cursor >= 1 && cursor < buffer.textLength && LineGap::sub(buffer, cursor) == '\n' &&
      LineGap::sub(buffer, checked::dec(cursor)) == '\n')
    return MakePrevDfaLoop<Folder>::prev(buffer, checked::dec(cursor), count);
  return MakePrevDfaLoop<Folder>::prev(buffer, cursor, count);
}

}  // namespace quirn::ViWordDfa
