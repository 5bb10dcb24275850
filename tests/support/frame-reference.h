// A reference for the frame builder: the plainest walk, every byte of the
// text one at a time by the drawing rules, with no clipping, followed by a
// filter that keeps what reaches into the window. The builder must give the
// same frame bit for bit however it gets there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fcore/persistent-vector/persistent-vector.h"
#include "fcore/rect/rect.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "fcore/text-builder/text-builder-utils.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::test {

struct FrameArgs {
  std::int32_t startLine = 0, cursorIdx = 0, scrollColumn = 0;
  std::vector<MatchRange> matches;  // ascending, disjoint
  float windowWidthF = 0, windowHeightF = 0;
  std::int32_t windowWidth = 0, textHeight = 0;
};

// Matches to mark: none (kind 0), random ranges with gaps and lengths below
// `spread` (kind 1), or each run of spaces as one, as a search for " +"
// finds them (kind 2).
inline std::vector<MatchRange> someMatches(const std::string& t, std::uint32_t kind, std::mt19937& rng,
                                           std::uint32_t spread) {
  std::vector<MatchRange> out;
  const auto n = static_cast<std::int32_t>(t.size());
  auto space = [&](std::int32_t i) { return t[static_cast<std::size_t>(i)] == ' '; };
  for (std::int32_t i = 0; kind == 1 && i < n;) {
    const std::int32_t start = i + static_cast<std::int32_t>(rng() % spread);
    const std::int32_t finish = start + static_cast<std::int32_t>(rng() % spread);
    if (finish >= n) break;
    out.push_back({start, finish});
    i = finish + 1;
  }
  for (std::int32_t i = 0; kind == 2 && i < n; ++i) {
    if (!space(i)) continue;
    const std::int32_t start = i;
    while (i + 1 < n && space(i + 1)) ++i;
    out.push_back({start, i});
  }
  return out;
}

// Every drawing operation of the text from the start line, in drawing order,
// outside the window too.
inline std::vector<DrawOp> unclippedOps(const LineGap& buffer, const FrameArgs& a, const BuildEnv& env) {
  const std::string s = toString(LineGap::substring(buffer, 0, buffer.textLength));
  const std::int64_t n = static_cast<std::int64_t>(s.size());
  auto at = [&](std::int64_t i) { return static_cast<std::uint8_t>(s[static_cast<std::size_t>(i)]); };
  const std::int64_t cursor = a.cursorIdx;
  std::vector<DrawOp> ops;
  auto put = [&](DrawOp::Kind kind, std::uint8_t c, float grey, std::int64_t x, std::int64_t y) {
    ops.push_back({kind, c, grey, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
  };
  if (n == 1) {
    put(DrawOp::Kind::Cursor, 0, 0.0f, env.startX, 0);
    if (at(0) != '\n' && at(0) != ' ') put(DrawOp::Kind::Glyph, at(0), 0.89f, env.startX, 0);
    return ops;
  }
  auto marked = [&](std::int64_t i) {
    auto m = std::partition_point(a.matches.begin(), a.matches.end(),
                                  [i](const MatchRange& r) { return r.finish < i; });
    return m != a.matches.end() && m->start <= i;
  };
  // The clipped rest of a line from the character at r: a CR LF pair there
  // ends the line; otherwise the next CR or LF does (both of a CR LF pair).
  auto skip = [&](std::int64_t r) -> std::int64_t {
    if (at(r) == '\r' && r + 1 < n && at(r + 1) == '\n') return r + 2;
    for (std::int64_t q = r + 1; q < n; ++q) {
      if (at(q) == '\n') return q + 1;
      if (at(q) == '\r') return q + 1 < n && at(q + 1) == '\n' ? q + 2 : q + 1;
    }
    return -1;
  };
  std::int64_t line = a.startLine, column = 0, x = env.startX, y = 0;
  for (std::int64_t i = TextBuilderUtils::getAbsoluteLineStartFromRightHead(buffer, a.startLine); i < n;) {
    const std::uint8_t c = at(i);
    const bool here = i == cursor;
    if (c == '\n') {
      if (line + 1 > env.lastLine) break;
      if (here) put(DrawOp::Kind::Cursor, 0, 0.0f, x, y);
      ++i, ++line, column = 0, x = env.startX, y += 25;
    } else if (c == ' ') {
      if (here) put(DrawOp::Kind::Cursor, 0, 0.0f, x, y);
      if (marked(i)) put(DrawOp::Kind::Mark, 0, 0.0f, x, y);
      ++i;
      x = column < env.scrollColumn ? env.startX : x + 13;
      ++column;
    } else if (column < env.scrollColumn) {
      ++i, ++column, x = env.startX;
    } else if (column > env.lastColumn) {
      i = skip(i);
      if (i < 0 || ++line > env.lastLine) break;
      column = 0, x = env.startX, y += 25;
    } else {
      if (here) {
        put(DrawOp::Kind::Cursor, 0, 0.0f, x, y);
        put(DrawOp::Kind::Glyph, c, 0.89f, x, y);
      } else if (marked(i)) {
        put(DrawOp::Kind::Mark, 0, 0.0f, x, y);
        put(DrawOp::Kind::Glyph, c, 0.89f, x, y);
      } else {
        put(DrawOp::Kind::Glyph, c, 0.0f, x, y);
      }
      ++i, ++column, x += 13;
    }
  }
  return ops;
}

// Those that reach into the window (a glyph's cell x to x + 12, a box x - 2
// to x + 12, both 26 pixels tall), a repeat of the one just kept dropped.
inline std::vector<DrawOp> referenceOps(const LineGap& buffer, const FrameArgs& a) {
  const BuildEnv env = TextBuilderUtils::initEnv(a.windowWidth, a.textHeight, a.startLine, a.scrollColumn,
                                                 a.windowWidthF, a.windowHeightF, PersistentVector::empty());
  std::vector<DrawOp> out;
  for (const DrawOp& op : unclippedOps(buffer, a, env)) {
    const double left = op.kind == DrawOp::Kind::Glyph ? op.x : op.x - 2.0;
    const bool inside = left < a.windowWidthF && op.x + 12.0 > 0 && op.y < a.windowHeightF && op.y + 26.0 > 0;
    const bool repeat = !out.empty() && out.back().kind == op.kind && out.back().chr == op.chr &&
                        out.back().grey == op.grey && out.back().x == op.x && out.back().y == op.y;
    if (inside && !repeat) out.push_back(op);
  }
  return out;
}

// The reference frame as one vertex vector in front of `initial`.
inline std::vector<float> referenceFrame(const LineGap& buffer, const FrameArgs& a, const VertexList& initial) {
  const BuildEnv env = TextBuilderUtils::initEnv(a.windowWidth, a.textHeight, a.startLine, a.scrollColumn,
                                                 a.windowWidthF, a.windowHeightF, PersistentVector::empty());
  return TextBuilderUtils::opsToFrame(env, referenceOps(buffer, a), initial);
}

// The builder's two forms of the same frame, with the editing point as given.
inline std::vector<float> builtFrame(const LineGap& buffer, const FrameArgs& a, const VertexList& initial) {
  const MatchList m = PersistentVector::ofRanges(a.matches);
  return NormalModeTextBuilder::startFrame(buffer, a.startLine, a.cursorIdx, a.scrollColumn, m, a.windowWidthF,
                                           a.windowHeightF, a.windowWidth, a.textHeight, initial);
}
inline std::vector<float> builtListFrame(const LineGap& buffer, const FrameArgs& a, const VertexList& initial) {
  const MatchList m = PersistentVector::ofRanges(a.matches);
  return Rect::join(NormalModeTextBuilder::startBuild(buffer, a.startLine, a.cursorIdx, a.scrollColumn, m,
                                                      a.windowWidthF, a.windowHeightF, a.windowWidth, a.textHeight,
                                                      initial));
}

}  // namespace quirn::test
