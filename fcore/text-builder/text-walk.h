// The walk shared by TextBuilderWithCursor and TextBuilderWithHighlight: one
// cell at a time from the first character of the start line to the end of the
// last visible line or of the text. Only the walker with highlights asks the
// match list; without matches the plain walker never looks it up.
#pragma once

#include <climits>

#include "fcore/text-builder/text-builder-utils.h"
#include "lib/base/checked.h"

namespace quirn::TextBuilderUtils {

// The cells' drawing operations in drawing order (the frame's list holds them
// the other way round: the last drawn first).
template <bool withHighlight>
std::vector<DrawOp> walkText(const BuildEnv& env, TextWalk w, std::int32_t cursorIdx, std::int32_t line) {
  std::vector<DrawOp> ops;
  ops.reserve(4096);
  auto glyph = [&ops](std::uint8_t c, float grey, std::int32_t x, std::int32_t y) {
    ops.push_back({DrawOp::Kind::Glyph, c, grey, x, y});
  };
  auto cursor = [&ops](std::int32_t x, std::int32_t y) { ops.push_back({DrawOp::Kind::Cursor, 0, 0.0f, x, y}); };
  auto mark = [&ops](std::int32_t x, std::int32_t y) { ops.push_back({DrawOp::Kind::Mark, 0, 0.0f, x, y}); };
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
    if (!w.more()) return ops;
    const std::uint8_t c = w.chr();
    const bool here = w.idx == cursorIdx;
    if (c == '\n') {
      const std::int32_t next = checked::inc(line);
      if (next > env.lastLine) return ops;
      if (here) cursor(x, y);
      w.step();
      line = next;
      column = 0;
      x = env.startX;
      y = checked::add(y, lineHeight);
    } else if (c == ' ') {
      // A space draws no glyph and is never clipped; hidden ones keep x.
      if (here) cursor(x, y);
      if (marked(w.idx)) mark(x, y);
      w.step();
      x = column < env.scrollColumn ? env.startX : checked::add(x, cellWidth);
      column = checked::inc(column);
    } else if (column < env.scrollColumn) {
      w.step();
      column = checked::inc(column);
      x = env.startX;
    } else if (column > env.lastColumn) {
      if (!w.skipToNextLine()) return ops;
      line = checked::inc(line);
      if (line > env.lastLine) return ops;
      column = 0;
      x = env.startX;
      y = checked::add(y, lineHeight);
    } else {
      if (here) {
        // No mark under the cursor, even inside a match.
        cursor(x, y);
        glyph(c, lightGrey, x, y);
      } else if (marked(w.idx)) {
        mark(x, y);
        glyph(c, lightGrey, x, y);
      } else {
        glyph(c, plainGrey, x, y);
      }
      w.step();
      column = checked::inc(column);
      x = checked::add(x, cellWidth);
    }
  }
}

}  // namespace quirn::TextBuilderUtils
