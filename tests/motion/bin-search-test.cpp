/*
 * Checks binary search over ascending integers, given both as plain vectors and as LineBreaks.
 * equalOrMore yields an index whose value is at or above x, or -1, while equalOrLess yields one at
 * or below x and raises a Subscript failure when there is none. Small tables fix the edge cases,
 * and a sweep then compares both searches with a linear scan.
 */
#include "fcore/bin-search/bin-search.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/base/failure.h"
#include "lib/base/line-breaks.h"

namespace quirn {
namespace {

using V = std::vector<std::int32_t>;

// A Failure of another kind gives false, and an exception of another type passes through and fails
// the test.
template <class F>
bool raisesSubscript(F f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.kind() == FailKind::Subscript;
  }
  return false;
}

TEST(BinSearch, EqualOrMore) {
  // With duplicates the index is not simply the first match: {5, 5, 5} gives 1 for 5.
  struct Case {
    V v;
    std::int32_t x, want;
  } cases[] = {
      {{2, 5, 9}, 5, 1}, {{2, 5, 9}, 6, 2},  {{2, 5, 9}, 0, 0},   {{2, 5, 9}, 9, 2},    {{2, 5, 9}, 10, -1},
      {{}, 0, -1},       {{}, -7, -1},       {{5, 5, 5}, 5, 1},   {{1, 5, 5, 5}, 5, 1}, {{7}, 7, 0},
      {{7}, 8, -1},      {{7}, 6, 0},        {{1, 3}, 2, 1},      {{1, 3}, 4, -1},      {{-4, -1}, -2, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(BinSearch::equalOrMore(c.v, c.x), c.want) << c.x;
}

TEST(BinSearch, EqualOrLess) {
  struct Case {
    V v;
    std::int32_t x, want;
  } cases[] = {
      {{2, 5, 9}, 5, 1},    {{2, 5, 9}, 6, 1}, {{2, 5, 9}, 2, 0}, {{2, 5, 9}, 100, 2}, {{5, 5, 5}, 5, 1},
      {{1, 5, 5, 5}, 5, 1}, {{7}, 7, 0},       {{7}, 9, 0},       {{1, 3}, 2, 0},      {{1, 3, 8, 20}, 19, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(BinSearch::equalOrLess(c.v, c.x), c.want) << c.x;
}

// Outside the precondition (nothing at or below the value) the reverse walk
// reads index -1.
TEST(BinSearch, EqualOrLessOutsideItsPreconditionRaisesSubscript) {
  for (const auto& c : {std::pair<V, std::int32_t>{{}, 3}, {{4, 6}, 3}, {{4}, -5}}) {
    EXPECT_TRUE(raisesSubscript([&] { BinSearch::equalOrLess(c.first, c.second); })) << c.second;
    EXPECT_TRUE(raisesSubscript([&] { BinSearch::equalOrLess(LineBreaks::of(c.first), c.second); })) << c.second;
  }
  // The reverse walk accepts only a value strictly below the one sought: 6 stops at index 0, while
  // 5 finds nothing and runs off the front.
  EXPECT_TRUE(raisesSubscript([] { BinSearch::reverseLinearSearch(V{5, 6}, 5, 1); }));
  EXPECT_EQ(BinSearch::reverseLinearSearch(V{5, 6}, 6, 1), 0);
}

// Against a plain scan on every ascending vector of a small range.
TEST(BinSearch, MatchesLinearScan) {
  for (std::uint32_t mask = 0; mask < (1u << 9); ++mask) {
    V v;
    // Bit i contributes 3 * i, so mask 5 gives {0, 6}; the gaps let x fall between elements.
    for (std::int32_t i = 0; i < 9; ++i)
      if (mask & (1u << i)) v.push_back(3 * i);
    LineBreaks lb = LineBreaks::of(v);
    for (std::int32_t x = -2; x < 28; ++x) {
      std::int32_t more = -1, less = -1;
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] >= x && more < 0) more = static_cast<std::int32_t>(i);
        if (v[i] <= x) less = static_cast<std::int32_t>(i);
      }
      EXPECT_EQ(BinSearch::equalOrMore(v, x), more) << mask << " " << x;
      EXPECT_EQ(BinSearch::equalOrMore(lb, x), more) << mask << " " << x;
      // This includes the empty vector of mask 0, for which every x must raise.
      if (less == -1) {
        EXPECT_TRUE(raisesSubscript([&] { BinSearch::equalOrLess(v, x); })) << mask << " " << x;
        EXPECT_TRUE(raisesSubscript([&] { BinSearch::equalOrLess(lb, x); })) << mask << " " << x;
        continue;
      }
      EXPECT_EQ(BinSearch::equalOrLess(v, x), less) << mask << " " << x;
      EXPECT_EQ(BinSearch::equalOrLess(lb, x), less) << mask << " " << x;
    }
  }
}

}  // namespace
}  // namespace quirn
