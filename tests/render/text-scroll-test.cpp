#include "fcore/text-scroll/text-scroll.h"

#include <gtest/gtest.h>

#include <climits>

#include "lib/base/failure.h"
#include "support/buffers.h"

namespace quirn {
namespace {

TEST(TextScroll, StartLine) {
  struct Case {
    std::int32_t lineCount, height, cursorLine, previous, expected;
  } cases[] = {
      // 43 visible lines at 1080 pixels.
      {100, 1080, 50, 10, 10},  // cursor on row 40 = 43 - 3: no scroll
      {100, 1080, 51, 10, 11},  // one past the bottom margin
      {100, 1080, 12, 10, 9},   // inside the top margin
      {100, 1080, 14, 10, 10},  // below it
      {100, 1080, 98, 10, 57},  // one of the last four lines: the view shows the text's end
      {100, 1080, 97, 10, 57},  // the first of them
      {100, 1080, 96, 10, 56},  // one before: cursor line on row visible - 3
      {100, 1080, 100, 59, 57},  // the last lines can move the view up
      {100, 1080, 2, 0, 0},
      {100, 1080, 0, 30, 0},  // far above: never negative
      {20, 1080, 19, 0, 0},   // text shorter than the window
      // Windows lower than three lines apply the rules literally.
      {100, 0, 50, 10, 53},   // visible 0: cursorLine + 3
      {100, 74, 50, 10, 51},  // visible 2
      {100, 50, 14, 10, 15},  // visible 2: below the view at once
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextScroll::getStartLine(c.lineCount, c.height, c.cursorLine, c.previous), c.expected)
        << c.lineCount << " " << c.height << " " << c.cursorLine << " " << c.previous;
}

TEST(TextScroll, LineCentre) {
  EXPECT_EQ(TextScroll::getLineCentre(100, 1080), 79);
  EXPECT_EQ(TextScroll::getLineCentre(10, 1080), 0);
  EXPECT_EQ(TextScroll::getLineCentre(21, 1080), 0);
  EXPECT_EQ(TextScroll::getLineCentre(22, 1080), 1);
  EXPECT_EQ(TextScroll::getLineCentre(7, 0), 7);
}

TEST(TextScroll, ScrollColumn) {
  struct Case {
    std::int32_t column, previous, width, expected;
  } cases[] = {
      {79, 0, 1920, 0},  {80, 0, 1920, 1},   {100, 0, 1920, 21}, {5, 30, 1920, 5},   {30, 30, 1920, 30},
      {49, 0, 650, 0},   {50, 0, 650, 1},    // span 49
      {78, 0, 1039, 0},  {79, 0, 1039, 1},   // span 78
      {79, 0, 1040, 0},  {80, 0, 1040, 1},   // span 79
      {0, 0, 12, 1},     {7, 7, 12, 8},      {6, 7, 12, 6},      // span -1: column + 1
      {0, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextScroll::calculateScrollColumn(c.column, c.previous, c.width), c.expected)
        << c.column << " " << c.previous << " " << c.width;
}

TEST(TextScroll, ScrollColumnOfTheCursorsCell) {
  // Lines of 0 to 119 characters; LF, CR LF and lone CR line ends.
  std::string lf, crlf, boxed;
  for (int i = 0; i < 12; ++i) {
    const std::string line(static_cast<std::size_t>(i * 11 % 120), static_cast<char>('a' + i));
    lf += line + "\n";
    crlf += line + "\r\n";
    boxed += line + "\x01\n";  // the same cells: a box where the CR is, no break
  }
  const LineGap one = LineGap::fromString(test::B(lf));
  for (std::int32_t cursor = 0; cursor < one.textLength; ++cursor) {
    const LineGap at = LineGap::goToIdx(one, cursor);
    const std::int32_t line = LineGap::idxToLineNumber(at, cursor);
    const std::int32_t column = cursor - (line == 0 ? 0 : LineGap::lineNumberToIdx(at, line) + 1);
    // The LF ending a line counts from the line's first character too.
    EXPECT_EQ(TextScroll::getScrollColumn(at, cursor, 30, 1920), TextScroll::calculateScrollColumn(column, 30, 1920))
        << cursor;
  }
  // A CR LF line scrolls like the same cells without a break at the CR, also
  // with the line's start in an earlier piece.
  const LineGap box = LineGap::fromString(test::B(boxed));
  std::uint32_t seed = 3;
  for (std::int32_t cursor = 0; cursor < box.textLength; cursor += 3) {
    const std::int32_t expected = TextScroll::getScrollColumn(LineGap::goToIdx(box, cursor), cursor, 20, 129);
    for (const LineGap& b : test::layouts(crlf, cursor, seed++))
      ASSERT_EQ(TextScroll::getScrollColumn(b, cursor, 20, 129), expected) << test::layout(b) << " " << cursor;
  }
  // On the LF or CR LF ending a line of 100 cells the cursor is in column
  // 100 (or 101), right of the view: it scrolls to show it; an empty line's
  // LF is column 0.
  const std::string wide(100, 'w');
  struct OnBreak {
    std::string text;
    std::int32_t cursor, expected;
  } onBreak[] = {{wide + "\n", 100, 21}, {"a\n" + wide + "\nb", 102, 21}, {wide + "\r\n", 101, 22},
                 {wide + "\r\n", 100, 21}, {wide + "\n\n", 101, 0}, {"\n", 0, 0}};
  for (const OnBreak& c : onBreak)
    for (const LineGap& b : test::layouts(c.text, c.cursor, seed++))
      EXPECT_EQ(TextScroll::getScrollColumn(b, c.cursor, 0, 1920), c.expected) << test::shown(c.text) << c.cursor;
  // The first character of a line gives column 0, so scroll 0.
  const LineGap b = LineGap::fromString(test::B("abc\r\ndef\rghi\n"));
  for (std::int32_t start : {0, 5, 9}) EXPECT_EQ(TextScroll::getScrollColumn(b, start, 7, 13), 0) << start;
}

TEST(TextScroll, ArithmeticIsChecked) {
  auto overflows = [](auto f) {
    try {
      f();
    } catch (const Failure& e) {
      return e.kind() == FailKind::Overflow;
    }
    return false;
  };
  EXPECT_TRUE(overflows([] { TextScroll::getStartLine(10, 1080, 5, INT32_MAX); }));
  EXPECT_TRUE(overflows([] { TextScroll::getStartLine(INT32_MIN, 1080, INT32_MAX, 0); }));
  EXPECT_TRUE(overflows([] { TextScroll::calculateScrollColumn(INT32_MAX, INT32_MAX, 1920); }));
  EXPECT_TRUE(overflows([] { TextScroll::getLineCentre(INT32_MIN, 1080); }));
}

}  // namespace
}  // namespace quirn
