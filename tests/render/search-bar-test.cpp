#include "fcore/text-builder/search-bar.h"

#include <gtest/gtest.h>

#include <string>

#include "fcore/pipe-cursor/pipe-cursor.h"
#include "lib/base/failure.h"
#include "lib/glyphs/cozette-ascii.h"
#include "render/screen.h"
#include "support/buffers.h"

namespace quirn {
namespace {

using test::B;

VertexList bar(std::int32_t caseSensitive, std::int32_t scroll, std::int32_t cursor, std::int32_t width,
               std::int32_t height, const std::string& pattern) {
  return SearchBar::build(caseSensitive, scroll, cursor, static_cast<float>(width), static_cast<float>(height), width,
                          height - 30, B(pattern));
}

std::vector<float> glyph(char c, std::int32_t x, std::int32_t y, float depth, float grey) {
  return CozetteAscii::make(static_cast<std::uint8_t>(c), static_cast<float>(x), static_cast<float>(y), depth, grey,
                            1920.0f, 1080.0f);
}

TEST(SearchBar, VectorsComeNewestFirst) {
  // Width 1920: the bar runs from 437 to 1477; the line's top is at 1050.
  const auto list = bar(0, 0, 3, 1920, 1080, "ab c").toVector();
  const std::vector<std::vector<float>> expected{
      glyph('c', 437 + 4 * 13, 1050, 0.1f, 0.01f),
      glyph(' ', 437 + 3 * 13, 1050, 0.1f, 0.01f),  // a space is an empty vector, kept in its place
      glyph('b', 437 + 2 * 13, 1050, 0.1f, 0.01f),
      glyph('a', 437 + 13, 1050, 0.1f, 0.01f),
      PipeCursor::lerp(489, 1050, 1920.0f, 1080.0f, 0.01f, Colour::grey(0.1f)),
      glyph('/', 437, 1050, 0.1f, 0.1f),
  };
  EXPECT_EQ(list, expected);
  EXPECT_TRUE(list[1].empty());
}

TEST(SearchBar, PlacementByWindowWidth) {
  struct Case {
    std::int32_t width, left;
  } cases[] = {{1920, 437}, {1045, 0}, {1044, 5}, {1046, 0}, {1047, 1}, {640, 5}};
  for (const Case& c : cases) {
    const auto list = bar(1, 0, 0, c.width, 600, "").toVector();
    ASSERT_EQ(list.size(), 2u);
    const float w = static_cast<float>(c.width);
    EXPECT_EQ(list[1], CozetteAscii::make('?', static_cast<float>(c.left), 570.0f, 0.1f, 0.1f, w, 600.0f)) << c.width;
    // An empty pattern: the insertion cursor directly after the prefix.
    EXPECT_EQ(list[0], PipeCursor::lerp(c.left + 13, 570, w, 600.0f, 0.01f, Colour::grey(0.1f))) << c.width;
  }
}

TEST(SearchBar, EveryNonZeroCaseFlagDrawsTheQuestionMark) {
  for (std::int32_t flag : {1, -1, 7})
    EXPECT_EQ(bar(flag, 0, 0, 1920, 1080, "").toVector()[1], glyph('?', 437, 1050, 0.1f, 0.1f)) << flag;
  EXPECT_EQ(bar(0, 0, 0, 1920, 1080, "").toVector()[1], glyph('/', 437, 1050, 0.1f, 0.1f));
}

TEST(SearchBar, LongPatternsShowFromTheScrollColumnToTheRightEdge) {
  std::string pattern;
  for (int i = 0; i < 200; ++i) pattern += static_cast<char>('a' + i % 26);
  // 79 characters fit after the prefix of a wide bar: x from 450 to 1464.
  const VertexList list = bar(0, 100, 179, 1920, 1080, pattern);
  EXPECT_EQ(list.length(), 79 + 2);
  EXPECT_EQ(list.head(), glyph(pattern[178], 437 + 79 * 13, 1050, 0.1f, 0.01f));
  // The insertion cursor reaches the bar's right edge.
  EXPECT_EQ(list.toVector()[79], PipeCursor::lerp(1477, 1050, 1920.0f, 1080.0f, 0.01f, Colour::grey(0.1f)));

  // As seen: the prefix, then the pattern from column 100, nothing past the bar.
  const test::Raster img = test::drawn(list, 1920, 1080);
  const test::Screen s = test::readScreen(img, 437, 1050, 80, 1, test::cozettePatterns());
  EXPECT_EQ(s.text[0], "/" + pattern.substr(100, 79));
  EXPECT_EQ(test::inkedPixels(img, 0, 0, 1920, 1049), 0);
  EXPECT_EQ(test::inkedPixels(img, 0, 1050, 437, 1080), 0);
  EXPECT_EQ(test::inkedPixels(img, 1479, 1050, 1920, 1080), 0);
}

TEST(SearchBar, InsertionCursorIsClampedToANarrowWindowsEdge) {
  // Width 200: left 5, right 200; the cursor would be at 5 + 13 * 31.
  const auto list = bar(0, 0, 30, 200, 400, std::string(40, 'x')).toVector();
  const std::size_t shown = (200 - 18 + 12) / 13;  // x = 18, 31, ..., 187
  ASSERT_EQ(list.size(), shown + 2);
  EXPECT_EQ(list[shown], PipeCursor::lerp(200, 370, 200.0f, 400.0f, 0.01f, Colour::grey(0.1f)));
  const test::Raster img = test::drawn(list[shown], 200, 400);
  EXPECT_EQ(test::inkedPixels(img, 0, 0, 200, 400), 0);  // just outside the window
}

TEST(SearchBar, InsertionCursorInFrontOfTheCharacterItStandsOn) {
  const test::Raster img = test::drawn(bar(0, 0, 0, 1920, 1080, "H"), 1920, 1080);
  // The pipe covers the first column of the H's cell, in grey 0.1; the H's
  // right stroke is its own, in grey 0.01.
  EXPECT_EQ(img.at(450, 1060), (test::Rgb{0.1f, 0.1f, 0.1f}));
  EXPECT_EQ(img.at(451, 1075), (test::Rgb{0.1f, 0.1f, 0.1f}));
  EXPECT_EQ(img.at(458, 1060), (test::Rgb{0.01f, 0.01f, 0.01f}));
  EXPECT_EQ(test::inkedPixels(img, 450, 1050, 452, 1076), 52);
}

TEST(SearchBar, ReadsOutsideThePatternFail) {
  try {
    bar(0, -1, 0, 1920, 1080, "abc");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailKind::Subscript);
  }
  // A scroll column past the end is read only while x is left of the edge.
  EXPECT_EQ(SearchBar::build(0, 5, 5, 10.0f, 100.0f, 10, 70, B("abc")).length(), 2);
  try {
    bar(0, 0, INT32_MAX, 1920, 1080, "abc");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailKind::Overflow);
  }
}

}  // namespace
}  // namespace quirn
