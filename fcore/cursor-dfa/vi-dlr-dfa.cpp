/*
 * Finds line ends by folding forward until the automaton reads a newline.
 */
#include "fcore/cursor-dfa/vi-dlr-dfa.h"

namespace quirn::ViDlrDfa {

std::int32_t ViDlr::next(const LineGap& buffer, std::int32_t cursor) {
  std::optional<WalkStart> s = startNext(buffer, cursor);
  if (!s) return cursor;
  return fStart(*s);
}

std::int32_t ViDlr::fStart(const WalkStart& s) {
  // Must precede the fold: a newline read first is already final, and finish would return the
  // index before it.
  if (ChrClass::isNewline(s.piece.at(s.offset))) return s.index;
  return MakeCharFolderNext<Folder>::foldNext(s.piece, s.rest, s.offset, s.index, 0, 1);
}

std::int32_t StartOfNextLine::next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
  return MakeNextDfaLoop<Folder>::next(buffer, cursor, count);
}

}  // namespace quirn::ViDlrDfa
