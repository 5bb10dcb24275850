/*
 * Checks the glyph shapes, the vertex floats made from them and the pixels they leave. A glyph is
 * a list of rectangles in a box of 12 by 26 pixels, and each rectangle becomes six vertices of six
 * floats: x, y, depth and three grey values. The early tests compare floats exactly, so the order
 * of the arithmetic is part of what they fix. The later ones compare the rectangles with the
 * font's bitmaps and read drawn glyphs back from an image.
 */
#include "lib/glyphs/cozette-ascii.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "lib/glyphs/lower-case-g.h"
#include "lib/glyphs/unknown.h"
#include "lib/glyphs/upper-case-a.h"
#include "render/screen.h"

namespace quirn {
namespace {

using Rects = std::vector<std::tuple<int, int, int, int>>;

// Plain tuples can be compared as whole lists. The order of the rectangles counts too, since it
// sets the order of the vertices.
Rects rectsOf(std::uint8_t chr) {
  Rects out;
  for (const GlyphRect& r : CozetteAscii::rects(chr)) out.emplace_back(r.left, r.top, r.width, r.height);
  return out;
}

TEST(CozetteAscii, TheThreeGlyphsGivenInFull) {
  // Each entry is left, top, width, height. Rectangles may overlap, as the frame's corners do
  // here.
  const Rects unknown{{0, 0, 2, 26}, {0, 0, 12, 2}, {0, 24, 12, 2}, {10, 0, 2, 26}};
  const Rects a{{0, 6, 2, 14}, {0, 12, 10, 2}, {2, 4, 6, 2}, {8, 6, 2, 14}};
  const Rects g{{0, 10, 2, 8}, {2, 8, 8, 2}, {2, 18, 8, 2}, {2, 24, 6, 2}, {8, 8, 2, 16}};
  EXPECT_EQ(rectsOf(0), unknown);
  EXPECT_EQ(rectsOf('A'), a);
  EXPECT_EQ(rectsOf('g'), g);
  // The modules' own entry points draw the same.
  EXPECT_EQ(UpperCaseA::lerp(13.0f, 25.0f, 0.01f, 0.0f, 1920.0f, 1080.0f),
            CozetteAscii::make('A', 13.0f, 25.0f, 0.01f, 0.0f, 1920.0f, 1080.0f));
  EXPECT_EQ(LowerCaseG::lerp(1.0f, 2.0f, 0.01f, 0.89f, 800.0f, 600.0f),
            CozetteAscii::make('g', 1.0f, 2.0f, 0.01f, 0.89f, 800.0f, 600.0f));
  EXPECT_EQ(Unknown::lerp(0.0f, 0.0f, 0.01f, 0.0f, 1920.0f, 1080.0f),
            CozetteAscii::make(200, 0.0f, 0.0f, 0.01f, 0.0f, 1920.0f, 1080.0f));
}

TEST(CozetteAscii, UnknownAtTheWindowCornerIsBitExact) {
  const auto v = CozetteAscii::make(9, 0.0f, 0.0f, 0.01f, 0.0f, 1920.0f, 1080.0f);
  // Four rectangles of 36 floats each; asserted first because the checks below index into the
  // vector.
  ASSERT_EQ(v.size(), 144u);
  // First rectangle, vertices left-bottom, right-bottom, left-top, ..., right-top.
  const float left = -1.0f, right = (2.0f - 960.0f) / 960.0f;
  const float top = 1.0f, bottom = -((26.0f - 540.0f) / 540.0f);
  // Two triangles that share the diagonal from right-bottom to left-top.
  const float corners[6][2] = {{left, bottom}, {right, bottom}, {left, top}, {left, top}, {right, bottom}, {right, top}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(v[6 * k], corners[k][0]);
    EXPECT_EQ(v[6 * k + 1], corners[k][1]);
    EXPECT_EQ(v[6 * k + 2], 0.01f);
    EXPECT_EQ(v[6 * k + 3], 0.0f);
  }
  // The last rectangle's right edge is the box's: x + 12 as one constant.
  EXPECT_EQ(v[3 * 36 + 6], ((0.0f + 12.0f) - 960.0f) / 960.0f);
}

TEST(CozetteAscii, EdgesFollowTheFixedOrderOfFloatSteps) {
  // Every rectangle of every glyph, at positions and window sizes where a
  // different order of steps would round differently.
  struct Place {
    float x, y, w, h;
  } places[] = {{0, 0, 1920, 1080}, {72, 7, 1366, 768}, {3, 999, 1001, 1003}, {1480, 1075, 1920, 1080},
                {-13, 5e6f, 333, 77}};
  for (const Place& at : places) {
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      const auto v = CozetteAscii::make(c, at.x, at.y, 0.01f, 0.0f, at.w, at.h);
      const auto rects = CozetteAscii::rects(c);
      // For the space both sides are 0 and the loop below does not run.
      ASSERT_EQ(v.size(), 36 * rects.size());
      const float hw = at.w / 2.0f, hh = at.h / 2.0f;
      for (std::size_t k = 0; k < rects.size(); ++k) {
        const GlyphRect& r = rects[k];
        const float left = ((at.x + static_cast<float>(r.left)) - hw) / hw;
        // left + width is summed as integers, so x takes part in a single float addition.
        const float right = ((at.x + static_cast<float>(r.left + r.width)) - hw) / hw;
        const float top = -(((at.y + static_cast<float>(r.top)) - hh) / hh);
        const float bottom = -(((at.y + static_cast<float>(r.top + r.height)) - hh) / hh);
        const float* p = v.data() + 36 * k;
        const float want[6][2] = {{left, bottom}, {right, bottom}, {left, top}, {left, top}, {right, bottom}, {right, top}};
        for (int i = 0; i < 6; ++i) {
          ASSERT_EQ(p[6 * i], want[i][0]) << code << " rect " << k;
          ASSERT_EQ(p[6 * i + 1], want[i][1]) << code << " rect " << k;
        }
      }
    }
  }
}

TEST(CozetteAscii, EveryByteHasAnEntry) {
  EXPECT_TRUE(CozetteAscii::make(' ', 5.0f, 5.0f, 0.01f, 0.0f, 100.0f, 100.0f).empty());
  EXPECT_EQ(CozetteAscii::make('A', 0.0f, 0.0f, 0.01f, 0.0f, 100.0f, 100.0f).size(), 144u);
  // 468 floats are 13 rectangles, the upper limit checked for the printable characters below.
  EXPECT_EQ(CozetteAscii::make('%', 0.0f, 0.0f, 0.01f, 0.0f, 100.0f, 100.0f).size(), 468u);
  const Rects unknown = rectsOf(0);
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    // The space is the one code with no rectangles, so it fits neither branch.
    if (code == ' ') continue;
    if (code >= 33 && code <= 126) {
      EXPECT_NE(rectsOf(c), unknown) << code;
      EXPECT_GE(rectsOf(c).size(), 1u) << code;
      EXPECT_LE(rectsOf(c).size(), 13u) << code;
    } else {
      // Control characters, DEL and every byte above it, 248 to 255 too.
      EXPECT_EQ(rectsOf(c), unknown) << code;
      EXPECT_EQ(CozetteAscii::make(c, 0.0f, 0.0f, 0.01f, 0.0f, 100.0f, 100.0f).size(), 144u) << code;
    }
  }
}

TEST(CozetteAscii, RectanglesCoverExactlyTheFontPixels) {
  for (int code = 33; code <= 126; ++code) {
    // Sets of (column, row) font pixels, so a pixel covered by two overlapping rectangles counts
    // once.
    std::set<std::pair<int, int>> want, got;
    for (int r = 0; r < 13; ++r)
      for (int c = 0; c < 6; ++c)
        if (test::cozetteBitmaps[code - 33][r][c] == '#') want.insert({c, r});
    for (const GlyphRect& rect : CozetteAscii::rects(static_cast<std::uint8_t>(code))) {
      // One font pixel is 2 by 2 window pixels. An odd edge would be lost in the halving below, so
      // it must fail here.
      ASSERT_TRUE(rect.left % 2 == 0 && rect.top % 2 == 0 && rect.width % 2 == 0 && rect.height % 2 == 0) << code;
      ASSERT_TRUE(rect.width > 0 && rect.height > 0 && rect.left + rect.width <= 12 && rect.top + rect.height <= 26)
          << code;
      // For A's crossbar {0, 12, 10, 2} this inserts columns 0 to 4 of row 6.
      for (int c = rect.left / 2; c < (rect.left + rect.width) / 2; ++c)
        for (int r = rect.top / 2; r < (rect.top + rect.height) / 2; ++r) got.insert({c, r});
    }
    EXPECT_EQ(got, want) << "glyph " << code << " '" << static_cast<char>(code) << "'";
  }
}

TEST(CozetteAscii, FontBitmapsSitOnTheGrid) {
  // Where the font's pixels land on the 6 by 13 grid: capitals and digits in
  // rows 2 to 9 (Q's tail in row 10), x-height letters in rows 4 to 9, the
  // descenders of g, p, q and y down to row 12.
  auto rows = [](char ch) {
    // The start values lie outside the grid, so a blank bitmap gives (13, -1) and can match no
    // expected pair.
    int lo = 13, hi = -1;
    for (int r = 0; r < 13; ++r)
      for (int c = 0; c < 6; ++c)
        if (test::cozetteBitmaps[ch - 33][r][c] == '#') lo = std::min(lo, r), hi = std::max(hi, r);
    return std::make_pair(lo, hi);
  };
  for (char ch = 'A'; ch <= 'Z'; ++ch) EXPECT_EQ(rows(ch), std::make_pair(2, ch == 'Q' ? 10 : 9)) << ch;
  for (char ch = '0'; ch <= '9'; ++ch) EXPECT_EQ(rows(ch), std::make_pair(2, 9)) << ch;
  // Letters with ascenders and i, j and t are left out, as they don't fill just rows 4 to 9.
  for (char ch : std::string("acemnorsuvwxz")) EXPECT_EQ(rows(ch), std::make_pair(4, 9)) << ch;
  for (char ch : std::string("gpqy")) EXPECT_EQ(rows(ch), std::make_pair(4, 12)) << ch;
}

TEST(CozetteAscii, GreyAndDepthChangeOnlyTheirOwnFloats) {
  const auto a = CozetteAscii::make('&', 440.0f, 1075.0f, 0.01f, 0.0f, 1920.0f, 1080.0f);
  const auto b = CozetteAscii::make('&', 440.0f, 1075.0f, 0.1f, 0.89f, 1920.0f, 1080.0f);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The remainder is the float's place in its vertex: 0 and 1 are the position, 2 the depth, 3
    // to 5 the grey.
    switch (i % 6) {
      case 0:
      case 1:
        EXPECT_EQ(a[i], b[i]) << i;
        break;
      case 2:
        EXPECT_EQ(b[i], 0.1f) << i;
        break;
      default:
        EXPECT_EQ(b[i], 0.89f) << i;
    }
  }
}

TEST(CozetteAscii, EveryGlyphReadsBackFromItsPixels) {
  // All 95 shapes drawn in one row per 16 codes, then read cell by cell.
  test::Raster img(16 * 13 + 10, 16 * 25 + 10);
  std::string expected;
  // 224 codes fill 14 rows of 16 cells. Codes above 126 are expected to read back as the box.
  for (int code = 32; code < 256; ++code) {
    const int k = code - 32;
    // Cells are 13 by 25 pixels apart while a glyph box is 12 by 26: columns keep a gap of one
    // pixel, and each row's last pixel line falls on the first of the row below.
    const float x = static_cast<float>(5 + 13 * (k % 16)), y = static_cast<float>(5 + 25 * (k / 16));
    img.draw(CozetteAscii::make(static_cast<std::uint8_t>(code), x, y, 0.01f, 0.0f, static_cast<float>(img.width()),
                                static_cast<float>(img.height())));
    expected += code <= 126 ? static_cast<char>(code) : test::box;
  }
  const test::Screen s = test::readScreen(img, 5, 5, 16, 14, test::cozettePatterns());
  std::string read;
  for (const auto& row : s.text) read += row;
  EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace quirn
