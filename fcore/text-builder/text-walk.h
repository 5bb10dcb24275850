// The walk shared by TextBuilderWithCursor and TextBuilderWithHighlight: one
// cell at a time from the first character of the start line to the end of the
// last visible line or of the text, passing what lies outside the window.
// Only the walker with highlights asks the match list; without matches the
// plain walker never looks it up.
#pragma once

#include <algorithm>
#include <climits>

#include "fcore/text-builder/text-builder-utils.h"
#include "lib/base/checked.h"

namespace quirn::TextBuilderUtils {

// The cells' drawing operations in drawing order (the frame's list holds them
// the other way round: the last drawn first). Only what reaches into the
// window is kept, and a repeat of the operation just kept is dropped: the
// hidden cells left of the scroll column all stand at startX. The walk's
// work is bounded by the window: the hidden start of a line and the clipped
// rest of it are passed without reading them character by character.
template <bool withHighlight>
std::vector<DrawOp> walkText(const BuildEnv& env, TextWalk w, std::int32_t cursorIdx, std::int32_t line) {
  std::vector<DrawOp> ops;
  ops.reserve(4096);
  // The walk's cells never lie left of the window or above it (x from startX
  // on, y from 0 on) and it stops at the bottom edge, so only the right edge
  // is tested here: a glyph's cell reaches into the window when x lies left
  // of that edge, a box when x - 2 does.
  const std::int64_t glyphEdge = rightEdge(env), boxEdge = glyphEdge + 2;
  auto keep = [&](const DrawOp& op) {
    // Only the hidden cells at startX can repeat the operation before.
    if (op.x != env.startX || ops.empty() || !(ops.back() == op)) ops.push_back(op);
  };
  auto glyph = [&](std::uint8_t c, float grey, std::int32_t x, std::int32_t y) {
    if (x < glyphEdge) keep({DrawOp::Kind::Glyph, c, grey, x, y});
  };
  auto cursor = [&](std::int32_t x, std::int32_t y) {
    if (x < boxEdge) keep({DrawOp::Kind::Cursor, 0, 0.0f, x, y});
  };
  auto mark = [&](std::int32_t x, std::int32_t y) {
    if (x < boxEdge) keep({DrawOp::Kind::Mark, 0, 0.0f, x, y});
  };
  std::int32_t column = 0;
  std::int32_t x = env.startX;
  std::int32_t y = 0;
  auto rowInside = [&] { return static_cast<double>(y) < env.windowHeight; };
  // After the walk has passed a line's break: false when nothing more can be
  // drawn.
  auto nextLine = [&] {
    line = checked::inc(line);
    if (line > env.lastLine) return false;
    column = 0;
    x = env.startX;
    y = checked::add(y, lineHeight);
    return rowInside();
  };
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
  // Hidden cells from index `start` up to `end` (bytes from `bytes`), all at
  // startX: of a space's cursor and marks only their order can show.
  auto hidden = [&](const std::uint8_t* bytes, std::int32_t start, std::int32_t end) {
    const bool cursorOnSpace = start <= cursorIdx && cursorIdx < end && bytes[cursorIdx - start] == ' ';
    const std::int32_t beforeCursor = cursorOnSpace ? cursorIdx : end;
    if constexpr (withHighlight) {
      if (anyMarkedSpace(env.searchList, bytes, start, beforeCursor)) mark(x, y);
    }
    if (cursorOnSpace) {
      cursor(x, y);
      if constexpr (withHighlight) {
        if (anyMarkedSpace(env.searchList, bytes + (cursorIdx - start), cursorIdx, end)) mark(x, y);
      }
    }
  };
  if (!rowInside()) return ops;
  for (;;) {
    if (!w.more()) return ops;
    const std::uint8_t c = w.chr();
    const bool here = w.idx == cursorIdx;
    if (c == '\n') {
      if (checked::inc(line) > env.lastLine) return ops;
      if (here) cursor(x, y);
      w.step();
      if (!nextLine()) return ops;
    } else if (column < env.scrollColumn) {
      // Up to the scroll column or the line's end, in this piece.
      const std::int32_t limit = w.pos + std::min(w.leftInPiece(), env.scrollColumn - column);
      const std::int32_t n = w.lineFeedBefore(limit) - w.pos;
      x = env.startX;
      hidden(w.bytes(), w.idx, checked::add(w.idx, n));
      w.advance(n);
      column += n;
    } else if (c == ' ') {
      // A space draws no glyph and is never clipped by the column; once its
      // box lies right of the window, nothing more of the line can show.
      if (column > env.lastColumn && x >= boxEdge) {
        if (!w.skipClippedSpaces() || !nextLine()) return ops;
        continue;
      }
      if (here) cursor(x, y);
      if (marked(w.idx)) mark(x, y);
      w.step();
      x = checked::add(x, cellWidth);
      column = checked::inc(column);
    } else if (column > env.lastColumn) {
      if (!w.skipToNextLine() || !nextLine()) return ops;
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
