// Table tests of the motions run each case on the text in many piece layouts
// (one piece, many pieces, empty pieces left by deletions, the editing point
// reached from both sides) and expect one answer from all of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "support/buffers.h"

namespace quirn::test {

// The text with empty pieces left by real deletions around `point`, and the
// editing point then brought to `point` from the left and from the right,
// directly and through a hop to the start, to the end or to a random index
// (so that empty pieces stand between the first right pieces, or head the
// left side).
inline std::vector<LineGap> layoutsWithEmptyPieces(const std::string& t, std::int32_t point, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<LineGap> out;
  const std::int32_t n = static_cast<std::int32_t>(t.size());
  std::vector<std::string> cuts;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t len = 1 + rng() % 4;
    cuts.push_back(t.substr(i, len));
    i += len;
  }
  const LineGap bases[] = {LineGap::fromString(B(t)), onePiecePerChar(t, 0, true), cutBuffer(t, cuts, true)};
  for (const LineGap& base : bases) {
    for (std::int32_t at = std::max(0, point - 2); at <= std::min(n, point + 2); ++at) {
      for (int count : {1, 3}) {
        for (bool spanning : {false, true}) {
          LineGap holes = emptyPiecesAt(base, at, count, spanning);
          std::int32_t hop = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(n + 1));
          out.push_back(LineGap::goToIdx(holes, point));
          out.push_back(LineGap::goToIdx(LineGap::goToIdx(holes, 0), point));
          out.push_back(LineGap::goToIdx(LineGap::goToIdx(holes, n), point));
          out.push_back(LineGap::goToIdx(LineGap::goToIdx(holes, hop), point));
        }
      }
    }
  }
  return out;
}

inline std::vector<LineGap> motionLayouts(const std::string& text, std::int32_t cursor) {
  std::vector<LineGap> out = layouts(text, cursor, 7);
  for (const LineGap& b : layoutsWithEmptyPieces(text, cursor, 11)) out.push_back(b);
  out.push_back(onePiecePerChar(text, cursor, false));
  out.push_back(onePiecePerChar(text, cursor, true));
  return out;
}

// The answer of f(buffer, cursor) on the text as one piece with the editing
// point at the cursor; a test failure for every layout that answers otherwise.
template <class F>
auto onLayouts(const std::string& text, std::int32_t cursor, F f) {
  const auto expected = f(LineGap::goToIdx(LineGap::fromString(B(text)), cursor), cursor);
  for (const LineGap& b : motionLayouts(text, cursor)) {
    auto got = f(b, cursor);
    EXPECT_EQ(got, expected) << "layout " << layout(b) << " cursor " << cursor;
    if (got != expected) break;
  }
  return expected;
}

// A counted motion's expected result on a text, from a cursor.
struct MotionCase {
  std::string text;
  std::int32_t cursor;
  std::int32_t count;
  std::int32_t want;
};

// Every case of a counted motion, each checked on all layouts of its text.
template <class Motion>
void expectCases(const char* name, std::initializer_list<MotionCase> cases, Motion motion) {
  for (const MotionCase& c : cases) {
    std::int32_t got = onLayouts(c.text, c.cursor, [&](const LineGap& b, std::int32_t cur) {
      return motion(b, cur, c.count);
    });
    EXPECT_EQ(got, c.want) << name << " " << shown(c.text) << " [" << c.cursor << "] count " << c.count;
  }
}

}  // namespace quirn::test
