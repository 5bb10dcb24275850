// The walk shared by TextBuilderWithCursor and TextBuilderWithHighlight: one
// cell at a time from the first character of the start line to the end of the
// last visible line or of the text. Only the walker with highlights asks the
// match list; without matches the plain walker never looks it up.
#pragma once

#include <climits>

#include "fcore/text-builder/text-builder-utils.h"
#include "lib/base/checked.h"

namespace quirn::TextBuilderUtils {

template <bool withHighlight>
VertexList walkText(const BuildEnv& env, TextWalk w, std::int32_t cursorIdx, std::int32_t line, VertexList list) {
  std::int32_t column = 0;
  std::int32_t x = env.startX;
  std::int32_t y = 0;
  // The walk's index only grows, so the first match that finishes at or after
  // it answers every test until the index passes that finish: one lookup per
  // match instead of one per character.
  MatchRange nextMatch{-1, -1};
  bool looked = false;
  auto marked = [&](std::int32_t idx) {
    if constexpr (withHighlight) {
      if (!looked || idx > nextMatch.finish) {
        nextMatch = PersistentVector::helpNextMatch(env.searchList, idx);
        if (nextMatch.start < 0) nextMatch = {INT32_MAX, INT32_MAX};  // none left
        looked = true;
      }
      return nextMatch.start <= idx;
    } else {
      (void)idx;
      return false;
    }
  };
  for (;;) {
    if (!w.more()) return list;
    const std::uint8_t c = w.chr();
    const bool here = w.idx == cursorIdx;
    if (c == '\n') {
      const std::int32_t next = checked::inc(line);
      if (next > env.lastLine) return list;
      if (here) list = VertexList::cons(makeCursor(env, x, y), std::move(list));
      w.step();
      line = next;
      column = 0;
      x = env.startX;
      y = checked::add(y, lineHeight);
    } else if (c == ' ') {
      // A space draws no glyph and is never clipped; hidden ones keep x.
      if (here) list = VertexList::cons(makeCursor(env, x, y), std::move(list));
      if (marked(w.idx)) list = VertexList::cons(makeSearchHighlight(env, x, y), std::move(list));
      w.step();
      x = column < env.scrollColumn ? env.startX : checked::add(x, cellWidth);
      column = checked::inc(column);
    } else if (column < env.scrollColumn) {
      w.step();
      column = checked::inc(column);
      x = env.startX;
    } else if (column > env.lastColumn) {
      if (!w.skipToNextLine()) return list;
      line = checked::inc(line);
      if (line > env.lastLine) return list;
      column = 0;
      x = env.startX;
      y = checked::add(y, lineHeight);
    } else {
      if (here) {
        // No mark under the cursor, even inside a match.
        list = makeCursorHighlightedChr(env, c, x, y, std::move(list));
      } else if (marked(w.idx)) {
        list = makeSearchHighlightedChr(env, c, x, y, std::move(list));
      } else {
        list = VertexList::cons(makeChr(env, c, x, y), std::move(list));
      }
      w.step();
      column = checked::inc(column);
      x = checked::add(x, cellWidth);
    }
  }
}

}  // namespace quirn::TextBuilderUtils
