/*
 * Checks the float buffers built for rectangles, cursors and search marks, first as exact numbers
 * and then as pixels. The geometry tests pass a buffer to cornersOf, which verifies the vertex
 * layout and reduces it to four edges that are compared without tolerance. The drawing tests feed
 * buffers to a raster image instead, to show which pixels get ink and which rectangle wins where
 * two overlap.
 */
#include "fcore/rect/rect.h"

#include <gtest/gtest.h>

#include "fcore/pipe-cursor/pipe-cursor.h"
#include "fcore/text-builder/text-builder-utils.h"
#include "lib/base/failure.h"
#include "support/raster.h"

namespace quirn {
namespace {

// Edges in window-relative units with y pointing up: the window's top-left corner is left -1, top
// 1, so bottom is smaller than top.
struct Corners {
  float left, right, top, bottom;
};

// The corners of a 36-float rectangle, after checking that its six vertices
// come in the order left-bottom, right-bottom, left-top, left-top,
// right-bottom, right-top and share one depth and colour.
Corners cornersOf(const std::vector<float>& v, std::size_t at = 0) {
  // Nothing here checks the length, so the caller must supply at least 36 floats from `at` on.
  const float* p = v.data() + at;
  // Vertex k starts at float 6k, x first and then y, so p[13] is the y of vertex 2 (6 * 2 + 1), a
  // top corner.
  Corners c{p[0], p[6], p[13], p[1]};
  const float expected[6][2] = {{c.left, c.bottom}, {c.right, c.bottom}, {c.left, c.top},
                                {c.left, c.top},    {c.right, c.bottom}, {c.right, c.top}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(p[6 * k], expected[k][0]) << "vertex " << k;
    EXPECT_EQ(p[6 * k + 1], expected[k][1]) << "vertex " << k;
    for (int f = 2; f < 6; ++f) EXPECT_EQ(p[6 * k + f], p[f]) << "vertex " << k << " field " << f;
  }
  return c;
}

TEST(Rect, CornersOfTheTopLeftCellInAFullHdWindow) {
  const auto v = Rect::lerp(0, 0, 14, 26, 1920.0f, 1080.0f, 0.03f, Colour::grey(0.0f));
  ASSERT_EQ(v.size(), 36u);
  const Corners c = cornersOf(v);
  EXPECT_EQ(c.left, -1.0f);
  EXPECT_EQ(c.right, (14.0f - 960.0f) / 960.0f);
  EXPECT_EQ(c.top, 1.0f);
  // Pixel y grows downwards, hence the negation: row 26 of 1080 gives -((26 - 540) / 540), about
  // 0.952.
  EXPECT_EQ(c.bottom, -((26.0f - 540.0f) / 540.0f));
  EXPECT_EQ(v[2], 0.03f);
}

TEST(Rect, EdgesFollowTheFixedOrderOfFloatSteps) {
  // Add the offset to the position, subtract the half size, divide by it;
  // other orders (or a multiplication by the reciprocal) round differently
  // for some of these inputs.
  struct Case {
    std::int32_t x, y, w, h;
    // Odd window sizes give fractional halves such as 500.5. The last case lies far outside its
    // window (left is about 740.5), so it also shows that edges are not clamped.
    float ww, wh;
  } cases[] = {{0, 0, 14, 26, 1920.0f, 1080.0f},   {72, 7, 14, 26, 1366.0f, 768.0f},
               {3, 999, 14, 26, 1001.0f, 1003.0f}, {-2, 7, 14, 26, 1366.0f, 768.0f},
               {988, 999, 2, 26, 1001.0f, 1003.0f}, {123457, -98765, 14, 26, 333.0f, 77.0f}};
  for (const Case& k : cases) {
    const Colour colour{0.41f, 0.05f, 0.67f};
    const auto v = Rect::lerp(k.x, k.y, k.w, k.h, k.ww, k.wh, 0.05f, colour);
    const float hw = k.ww / 2.0f, hh = k.wh / 2.0f;
    const float fx = static_cast<float>(k.x), fy = static_cast<float>(k.y);
    // The comparisons below are exact, so these expressions must keep their grouping; an
    // algebraically equal rewrite could differ in the last bit.
    const float left = ((fx + 0.0f) - hw) / hw;
    const float right = ((fx + static_cast<float>(k.w)) - hw) / hw;
    const float top = -(((fy + 0.0f) - hh) / hh);
    const float bottom = -(((fy + static_cast<float>(k.h)) - hh) / hh);
    const Corners c = cornersOf(v);
    EXPECT_EQ(c.left, left) << k.x;
    EXPECT_EQ(c.right, right) << k.x;
    EXPECT_EQ(c.top, top) << k.y;
    EXPECT_EQ(c.bottom, bottom) << k.y;
    EXPECT_EQ(v[3], 0.41f);
    EXPECT_EQ(v[4], 0.05f);
    EXPECT_EQ(v[5], 0.67f);
  }
}

TEST(Rect, PipeCursorIsTwoByTwentySix) {
  const auto pipe = PipeCursor::lerp(489, 1050, 1920.0f, 1080.0f, 0.01f, Colour::grey(0.1f));
  EXPECT_EQ(pipe, Rect::lerp(489, 1050, 2, 26, 1920.0f, 1080.0f, 0.01f, Colour::grey(0.1f)));
  test::Raster img(1920, 1080);
  img.draw(pipe);
  // Both counts are needed: the same 52 pixels in the whole image and in the cursor's box mean
  // that no ink falls outside it.
  EXPECT_EQ(test::inkedPixels(img, 0, 0, 1920, 1080), 2 * 26);
  EXPECT_EQ(test::inkedPixels(img, 489, 1050, 491, 1076), 2 * 26);
}

TEST(Rect, BlockCursorReachesTwoPixelsLeftOfItsCell) {
  const BuildEnv env = TextBuilderUtils::initEnv(1000, 1000, 0, 0, 1000.0f, 1000.0f, PersistentVector::empty());
  const auto v = TextBuilderUtils::makeCursor(env, 0, 0);
  // The box covers x from -2 to 12, so at column 0 its left edge is -502 / 500 = -1.004, just
  // outside the window.
  EXPECT_EQ(cornersOf(v).left, ((-2.0f + 0.0f) - 500.0f) / 500.0f);
  EXPECT_EQ(cornersOf(v).right, ((-2.0f + 14.0f) - 500.0f) / 500.0f);
  // The mark is the same box, behind the cursor.
  const auto mark = TextBuilderUtils::makeSearchHighlight(env, 0, 0);
  EXPECT_EQ(cornersOf(mark).left, cornersOf(v).left);
  EXPECT_EQ(cornersOf(mark).bottom, cornersOf(v).bottom);
  EXPECT_EQ(mark[2], 0.05f);
  EXPECT_EQ(v[2], 0.03f);
  // The offset x - 2 is checked.
  try {
    // INT32_MIN - 2 does not fit in 32 bits, so a Failure is expected rather than a wrapped
    // position.
    TextBuilderUtils::makeCursor(env, INT32_MIN, 0);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailKind::Overflow);
  }
}

TEST(Rect, TheNearerOfTwoRectanglesIsSeenInEitherOrder) {
  const auto front = Rect::lerp(10, 10, 14, 26, 100.0f, 100.0f, 0.01f, Colour::grey(0.5f));
  const auto back = Rect::lerp(10, 10, 14, 26, 100.0f, 100.0f, 0.03f, Colour::grey(0.0f));
  // With front drawn first, back would overwrite it unless depth decided; the smaller depth, 0.01,
  // must win both times.
  for (bool frontFirst : {true, false}) {
    VertexList list = frontFirst ? VertexList{front, back} : VertexList{back, front};
    const auto joined = Rect::join(list);
    EXPECT_EQ(joined.size() % 36, 0u);
    test::Raster img(100, 100);
    img.draw(joined);
    EXPECT_EQ(img.at(15, 20), (test::Rgb{0.5f, 0.5f, 0.5f})) << frontFirst;
    // x = 9 is one pixel left of both rectangles, so the background shows.
    EXPECT_EQ(img.at(9, 20), (test::Rgb{0.89f, 0.89f, 0.89f}));
  }
}

TEST(Rect, JoinKeepsListOrder) {
  const auto a = Rect::lerp(0, 0, 2, 2, 10.0f, 10.0f, 0.1f, Colour::grey(0.1f));
  const auto b = Rect::lerp(4, 4, 2, 2, 10.0f, 10.0f, 0.2f, Colour::grey(0.2f));
  std::vector<float> ab = a;
  ab.insert(ab.end(), b.begin(), b.end());
  // The empty element in the middle must add no floats and leave the order of its neighbours
  // alone.
  EXPECT_EQ(Rect::join(VertexList{a, {}, b}), ab);
  EXPECT_TRUE(Rect::join({}).empty());
}

}  // namespace
}  // namespace quirn
