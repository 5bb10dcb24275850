#include "fcore/text-builder/normal-mode-text-builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fcore/text-builder/search-bar.h"
#include "fcore/text-builder/text-builder-utils.h"
#include "fcore/text-scroll/text-scroll.h"
#include "lib/base/failure.h"
#include "lib/glyphs/cozette-ascii.h"
#include "render/screen.h"
#include "support/buffers.h"
#include "support/frame-reference.h"

namespace quirn {
namespace {

using test::B;

MatchList matches(const std::vector<MatchRange>& ranges) { return PersistentVector::ofRanges(ranges); }

// The frame as the callers build it: editing point placed on the start line.
VertexList frameList(const LineGap& b, std::int32_t start, std::int32_t cursor, std::int32_t scroll,
                     const MatchList& m, std::int32_t w, std::int32_t h) {
  return NormalModeTextBuilder::build(LineGap::goToLine(b, start), start, cursor, scroll, m, w, h);
}

// The joined list; the frame written directly must hold the same floats.
std::vector<float> frame(const LineGap& b, std::int32_t start, std::int32_t cursor, std::int32_t scroll,
                         const MatchList& m, std::int32_t w, std::int32_t h) {
  std::vector<float> joined = Rect::join(frameList(b, start, cursor, scroll, m, w, h));
  EXPECT_EQ(NormalModeTextBuilder::frame(LineGap::goToLine(b, start), start, cursor, scroll, m, w, h), joined)
      << "start " << start << " cursor " << cursor << " scroll " << scroll;
  return joined;
}

std::string rtrim(std::string s, const std::string& blanks) {
  while (!s.empty() && blanks.find(s.back()) != std::string::npos) s.pop_back();
  return s;
}

// The fully visible cells of a frame, as text rows and background rows with
// trailing blanks removed.
struct Look {
  std::vector<std::string> text, paper;
};

Look look(const std::vector<float>& v, std::int32_t w, std::int32_t h) {
  const std::int32_t startX = w >= 1040 ? (w - 1040) / 2 : 0;
  std::int32_t columns = w >= 1040 ? 81 : w / 13 + 1;
  while (columns > 0 && startX + 13 * (columns - 1) + 12 > w) --columns;
  const std::int32_t rows = h >= 26 ? (h - 26) / 25 + 1 : 0;
  const test::Screen s = test::readScreen(test::drawn(v, w, h), startX, 0, columns, rows, test::cozettePatterns());
  Look out;
  for (std::int32_t r = 0; r < rows; ++r) {
    out.text.push_back(rtrim(s.text[r], " "));
    out.paper.push_back(rtrim(s.paper[r], "."));
  }
  return out;
}

// A narrow window of exactly 10 whole columns (x 0 to 129) and 4 whole rows;
// a fifth row is cut by the bottom edge.
constexpr std::int32_t W = 129, H = 124;

TEST(NormalModeTextBuilder, Environment) {
  struct Case {
    std::int32_t width, textHeight, startLine, scroll;
    BuildEnv env;
  } cases[] = {
      {1920, 1080, 0, 0, {440, 0, 80, 43, 0, 0, {}}},
      {1920, 1030, 7, 5, {440, 5, 85, 48, 0, 0, {}}},  // search mode's text area
      {1000, 1080, 0, 0, {0, 0, 76, 43, 0, 0, {}}},
      {1040, 100, 0, 3, {0, 3, 83, 4, 0, 0, {}}},
      {1041, 24, 0, 0, {0, 0, 80, 0, 0, 0, {}}},
      {1042, 25, 2, 0, {1, 0, 80, 3, 0, 0, {}}},
      {12, 0, 0, 0, {0, 0, 0, 0, 0, 0, {}}},
  };
  for (const Case& c : cases) {
    const BuildEnv e = TextBuilderUtils::initEnv(c.width, c.textHeight, c.startLine, c.scroll, 1.0f, 2.0f,
                                                 PersistentVector::empty());
    EXPECT_EQ(e.startX, c.env.startX) << c.width;
    EXPECT_EQ(e.scrollColumn, c.env.scrollColumn) << c.width;
    EXPECT_EQ(e.lastColumn, c.env.lastColumn) << c.width;
    EXPECT_EQ(e.lastLine, c.env.lastLine) << c.width;
    EXPECT_EQ(e.windowWidth, 1.0f);
    EXPECT_EQ(e.windowHeight, 2.0f);
  }
}

TEST(NormalModeTextBuilder, VectorsComeNewestFirstInFrontOfTheInitialList) {
  // In text order: a and the space inside a match, b under the cursor, the
  // line feed, c plain, a space, d inside a match.
  const LineGap b = LineGap::fromString(B("a b\nc d"));
  const MatchList m = matches({{0, 1}, {6, 6}});
  const BuildEnv env = TextBuilderUtils::initEnv(1920, 1080, 0, 0, 1920.0f, 1080.0f, m);
  const std::vector<float> initial = Rect::lerp(1, 2, 3, 4, 1920.0f, 1080.0f, 0.5f, Colour::grey(0.5f));
  const VertexList list = NormalModeTextBuilder::startBuild(b, 0, 2, 0, m, 1920.0f, 1080.0f, 1920, 1080,
                                                            VertexList{initial});
  auto light = [&](char c, int x, int y) {
    return CozetteAscii::make(static_cast<std::uint8_t>(c), static_cast<float>(x), static_cast<float>(y), 0.01f,
                              0.89f, 1920.0f, 1080.0f);
  };
  const std::vector<std::vector<float>> want{
      light('d', 466, 25),
      TextBuilderUtils::makeSearchHighlight(env, 466, 25),
      TextBuilderUtils::makeChr(env, 'c', 440, 25),
      light('b', 466, 0),
      TextBuilderUtils::makeCursor(env, 466, 0),
      TextBuilderUtils::makeSearchHighlight(env, 453, 0),  // the space: a mark, no glyph
      light('a', 440, 0),
      TextBuilderUtils::makeSearchHighlight(env, 440, 0),
      initial,
  };
  EXPECT_EQ(list.toVector(), want);

  // The cursor on a space inside a match: the mark in front of the cursor.
  const VertexList onSpace = NormalModeTextBuilder::startBuild(b, 0, 1, 0, m, 1920.0f, 1080.0f, 1920, 1080, {});
  const auto v = onSpace.toVector();
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[4], TextBuilderUtils::makeSearchHighlight(env, 453, 0));
  EXPECT_EQ(v[5], TextBuilderUtils::makeCursor(env, 453, 0));
}

struct Scene {
  const char* name;
  std::string text;
  std::int32_t start, cursor, scroll;
  std::vector<MatchRange> marks;
  std::vector<std::string> text_, paper;  // rows 0 to 3, trailing blanks dropped
};

TEST(NormalModeTextBuilder, FramesAsSeen) {
  const std::string box(1, test::box);
  const Scene scenes[] = {
      {"plain text and the cursor", "ab\tc\n\nxyz\n", 0, 7, 0, {},
       {"ab" + box + "c", "", "xyz", ""}, {"", "", ".C", ""}},
      {"cursor on a line feed: the cell after the line", "ab\ncd\n", 0, 2, 0, {},
       {"ab", "cd", "", ""}, {"..C", "", "", ""}},
      {"cursor past the end: none", "ab\n", 0, 3, 0, {}, {"ab", "", "", ""}, {"", "", "", ""}},
      {"a long line is clipped after the last column", "0123456789ABCDEF\nnext\n", 0, 0, 0, {},
       {"0123456789", "next", "", ""}, {"C", "", "", ""}},
      {"the cursor in a clipped tail is not drawn", "0123456789ABCDEF\nnext\n", 0, 12, 0, {},
       {"0123456789", "next", "", ""}, {"", "", "", ""}},
      {"nor on a clipped line's line feed", "0123456789ABCDEF\nnext\n", 0, 16, 0, {},
       {"0123456789", "next", "", ""}, {"", "", "", ""}},
      {"scrolled right by three columns", "0123456789ABCDEF\nnext\n", 0, 9, 3, {},
       {"3456789ABC", "t", "", ""}, {"......C", "", "", ""}},
      {"a hidden character's cursor is not drawn", "0123456789\n", 0, 1, 3, {}, {"3456789", "", "", ""},
       {"", "", "", ""}},
      {"a hidden space's cursor is drawn at the left edge", "a b\nxyzw\n", 0, 1, 3, {}, {"", "w", "", ""},
       {"C", "", "", ""}},
      {"a hidden space's mark too", "a b\nxyzw\n", 0, 9, 3, {{1, 1}}, {"", "w", "", ""}, {"M", "", "", ""}},
      {"start line two", "L0\nL1\nL2\nL3\nL4\nL5\nL6\n", 2, 16, 0, {},
       {"L2", "L3", "L4", "L5"}, {"", "", "", ".C"}},
      {"matches: light glyphs on purple, none under the cursor", "foo ba foo\n", 0, 8, 0, {{0, 2}, {7, 9}},
       {"foo ba foo", "", "", ""}, {"MMM....MCM", "", "", ""}},
      {"a space inside a match shows the mark alone", "ab cd\n", 0, 0, 0, {{2, 2}}, {"ab cd", "", "", ""},
       {"C.M", "", "", ""}},
      {"a line feed is never marked", "ab\ncd\n", 0, 6, 0, {{1, 4}}, {"ab", "cd", "", ""}, {".M", "MM", "", ""}},
      {"a lone CR is one cell", "a\rb\nc\n", 0, 4, 0, {}, {"a" + box + "b", "c", "", ""}, {"", "C", "", ""}},
      {"bytes without a glyph draw the box", "a\x7f\x80\xf8\xff\n", 0, 9, 0, {},
       {"a" + box + box + box + box, "", "", ""}, {"", "", "", ""}},
      {"the text ends before the last row", "a\nb", 0, 1, 0, {}, {"a", "b", "", ""}, {".C", "", "", ""}},
  };
  for (const Scene& s : scenes) {
    const LineGap b = LineGap::fromString(B(s.text));
    const Look l = look(frame(b, s.start, s.cursor, s.scroll, matches(s.marks), W, H), W, H);
    EXPECT_EQ(l.text, s.text_) << s.name;
    EXPECT_EQ(l.paper, s.paper) << s.name;
  }
}

TEST(NormalModeTextBuilder, CursorAndMarkPixels) {
  // "AB A" at 1920 by 1080: the cursor on the first A (x 440), the second A
  // inside a match (x 479).
  const LineGap b = LineGap::fromString(B("AB A\n"));
  const test::Raster img = test::drawn(frame(b, 0, 0, 0, matches({{3, 3}}), 1920, 1080), 1920, 1080);
  const test::Rgb black{0, 0, 0}, paper{0.89f, 0.89f, 0.89f}, purple{0.41f, 0.05f, 0.67f};
  // The block cursor: 14 by 26 pixels from x - 2, black behind a light glyph.
  EXPECT_EQ(img.at(438, 0), black);
  EXPECT_EQ(img.at(451, 25), black);
  EXPECT_EQ(img.at(437, 10), paper);
  EXPECT_EQ(img.at(452, 10), paper);
  EXPECT_EQ(img.at(440, 26), paper);
  EXPECT_EQ(img.at(440, 10), paper);  // the A's left stroke, light on the cursor
  EXPECT_EQ(img.at(442, 10), black);
  // The match mark: the same box in purple, the glyph light on it.
  EXPECT_EQ(img.at(477, 0), purple);
  EXPECT_EQ(img.at(490, 25), purple);
  EXPECT_EQ(img.at(479, 10), paper);
  EXPECT_EQ(img.at(481, 10), purple);
  // B between them is plain black on the window's grey.
  EXPECT_EQ(img.at(453, 7), black);
  EXPECT_EQ(img.at(455, 7), paper);
}

TEST(NormalModeTextBuilder, MarksFollowTheMatchList) {
  // Random ranges over ten visible lines: every visible cell is marked
  // exactly when the match list holds its index, except under the cursor.
  std::string text;
  for (int line = 0; line < 12; ++line) text += "abcdefghij"[line % 10] + std::string("b d fgh j") + "\n";
  const LineGap b = LineGap::fromString(B(text));
  std::uint32_t state = 99;
  for (int round = 0; round < 20; ++round) {
    std::vector<MatchRange> ranges;
    for (std::int32_t i = 0; i < b.textLength;) {
      state = state * 1103515245u + 12345u;
      const std::int32_t gap = static_cast<std::int32_t>(state >> 16) % 9;
      const std::int32_t len = static_cast<std::int32_t>(state >> 8) % 4;
      if (i + gap + len >= b.textLength) break;
      ranges.push_back({i + gap, i + gap + len});
      i += gap + len + 1;
    }
    const MatchList m = matches(ranges);
    const std::int32_t cursor = round * 7;
    const std::int32_t start = round % 3;
    const Look l = look(frame(b, start, cursor, 0, m, W, H), W, H);
    for (std::int32_t row = 0; row < 4; ++row) {
      std::string want;
      for (std::int32_t col = 0; col < 10; ++col) {
        const std::int32_t idx = (start + row) * 11 + col;
        want += idx == cursor ? 'C' : PersistentVector::isInRange(m, idx) ? 'M' : '.';
      }
      EXPECT_EQ(l.paper[row], rtrim(want, ".")) << "round " << round << " row " << row;
    }
  }
}

TEST(NormalModeTextBuilder, LastRowAndColumnOfAFullHdWindow) {
  // 50 lines of 100 characters: columns 0 to 80 and lines 0 to 43 are drawn,
  // the last cell at (1480, 1075).
  std::string text;
  for (int line = 0; line < 50; ++line) text += std::string(100, static_cast<char>('A' + line % 26)) + "\n";
  const LineGap b = LineGap::fromString(B(text));
  const BuildEnv env = TextBuilderUtils::initEnv(1920, 1080, 3, 0, 1920.0f, 1080.0f, PersistentVector::empty());
  const VertexList list = frameList(b, 3, -1, 0, PersistentVector::empty(), 1920, 1080);
  EXPECT_EQ(list.length(), 81 * 44);
  EXPECT_EQ(list.head(), TextBuilderUtils::makeChr(env, static_cast<std::uint8_t>('A' + 46 % 26), 1480, 1075));

  const test::Raster img = test::drawn(list, 1920, 1080);
  EXPECT_GT(test::inkedPixels(img, 1480, 1075, 1492, 1080), 0);
  EXPECT_EQ(test::inkedPixels(img, 1492, 0, 1920, 1080), 0);
  EXPECT_EQ(test::inkedPixels(img, 0, 0, 440, 1080), 0);

  // 1000 pixels wide: from x = 0, columns 0 to 76, the last at x = 988.
  const BuildEnv narrow = TextBuilderUtils::initEnv(1000, 1080, 0, 0, 1000.0f, 1080.0f, PersistentVector::empty());
  const VertexList n = frameList(b, 0, -1, 0, PersistentVector::empty(), 1000, 1080);
  EXPECT_EQ(n.length(), 77 * 44);
  EXPECT_EQ(n.head(), TextBuilderUtils::makeChr(narrow, 'R', 988, 1075));
}

TEST(NormalModeTextBuilder, OneCharacterTexts) {
  const BuildEnv env = TextBuilderUtils::initEnv(1920, 1080, 0, 0, 1920.0f, 1080.0f, PersistentVector::empty());
  const std::vector<float> initial = Rect::lerp(0, 0, 2, 2, 1920.0f, 1080.0f, 0.5f, Colour::grey(0.5f));
  auto one = [&](const std::string& text) {
    return NormalModeTextBuilder::startBuild(LineGap::fromString(B(text)), 0, 0, 0, PersistentVector::empty(),
                                             1920.0f, 1080.0f, 1920, 1080, VertexList{initial})
        .toVector();
  };
  // The line feed of an empty file: the block cursor alone.
  EXPECT_EQ(one("\n"), (std::vector<std::vector<float>>{TextBuilderUtils::makeCursor(env, 440, 0), initial}));
  EXPECT_EQ(one(" "), (std::vector<std::vector<float>>{TextBuilderUtils::makeCursor(env, 440, 0), initial}));
  // Any other character stays visible, light on the cursor.
  const auto a = one("a");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0], CozetteAscii::make('a', 440.0f, 0.0f, 0.01f, 0.89f, 1920.0f, 1080.0f));
  EXPECT_EQ(a[1], TextBuilderUtils::makeCursor(env, 440, 0));
}

TEST(NormalModeTextBuilder, NothingToDrawLeavesTheInitialList) {
  const VertexList initial{Rect::lerp(0, 0, 2, 2, 100.0f, 100.0f, 0.5f, Colour::grey(0.5f))};
  struct Case {
    std::string text;
    std::int32_t start;
  } cases[] = {{"", 0}, {"ab\ncd\n", 2}, {"ab\ncd\n", 3}, {"ab\ncd\n", 40}};
  for (const Case& c : cases) {
    const LineGap b = LineGap::goToLine(LineGap::fromString(B(c.text)), c.start);
    const VertexList out = NormalModeTextBuilder::startBuild(b, c.start, 0, 0, matches({{0, 1}}), 100.0f, 100.0f,
                                                             100, 100, initial);
    EXPECT_TRUE(out.sameCells(initial)) << c.text << " " << c.start;
  }
}

TEST(NormalModeTextBuilder, SearchModeFrame) {
  // The search line's vectors are the initial list, behind the text's; the
  // text fills the window height minus 50: lines 1 to 1 + 130 div 25.
  const LineGap b = LineGap::goToLine(LineGap::fromString(B("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n")), 1);
  const VertexList bar = SearchBar::build(0, 0, 2, 1092.0f, 180.0f, 1092, 150, B("tw"));
  const MatchList m = matches({{4, 5}});
  const VertexList text = NormalModeTextBuilder::startBuild(b, 1, 4, 0, m, 1092.0f, 180.0f, 1092, 130, {});
  const VertexList list = NormalModeTextBuilder::startBuild(b, 1, 4, 0, m, 1092.0f, 180.0f, 1092, 130, bar);
  std::vector<std::vector<float>> joined = text.toVector();
  for (const auto& v : bar) joined.push_back(v);
  EXPECT_EQ(list.toVector(), joined);
  EXPECT_EQ(NormalModeTextBuilder::startFrame(b, 1, 4, 0, m, 1092.0f, 180.0f, 1092, 130, bar), Rect::join(list));
  EXPECT_EQ(test::inkedPixels(test::drawn(text, 1092, 180), 0, 151, 1092, 180), 0);

  const test::Raster img = test::drawn(list, 1092, 180);
  const test::Screen rows = test::readScreen(img, 26, 0, 6, 6, test::cozettePatterns());
  EXPECT_EQ(rows.text, (std::vector<std::string>{"two   ", "three ", "four  ", "five  ", "six   ", "seven "}));
  EXPECT_EQ(rows.paper[0], "CM....");
  EXPECT_EQ(test::readScreen(img, 23, 150, 3, 1, test::cozettePatterns()).text[0], "/tw");
}

// ---------------------------------------------------------------- layouts

// Texts whose frames must not depend on the piece layout: long and empty
// lines, spaces and tabs, CR LF pairs, lone CRs, high bytes.
const std::vector<std::string>& layoutTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    std::string mixed;
    for (int i = 0; i < 30; ++i) {
      mixed += std::string(static_cast<std::size_t>(i * 7 % 23), static_cast<char>('a' + i % 26));
      mixed += (i % 5 == 0) ? "  \t" : " x";
      mixed += (i % 4 == 0) ? "\r\n" : (i % 7 == 0) ? "\n\n" : "\n";
    }
    out.push_back(mixed);
    std::string crlf;
    for (int i = 0; i < 25; ++i) crlf += std::string(static_cast<std::size_t>(i % 17), 'k') + "\r\n";
    out.push_back(crlf);
    out.push_back("a\rb\rc\nlone\r\r\nend\xf9\xfe");
    std::string lf = mixed;
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    out.push_back(lf);
    return out;
  }();
  return texts;
}

TEST(NormalModeTextBuilder, FramesDoNotDependOnThePieceLayout) {
  std::uint32_t seed = 1;
  for (const std::string& text : layoutTexts()) {
    const LineGap one = LineGap::fromString(B(text));
    const std::int32_t n = one.textLength;
    const MatchList m = matches({{3, 5}, {20, 20}, {n / 2, n / 2 + 9}});
    for (std::int32_t point : {0, n / 3, n}) {
      for (const LineGap& b : test::layouts(text, point, seed++)) {
        for (std::int32_t start = 0; start <= one.lineLength + 1; start += 3) {
          for (std::int32_t scroll : {0, 2, 9}) {
            const std::int32_t cursor = (start * 37 + scroll) % (n + 1);
            for (const MatchList& marks : {PersistentVector::empty(), m}) {
              const auto expected = frame(one, start, cursor, scroll, marks, W, 5 * 25);
              // Placed on the start line as the callers do, and left wherever
              // the layout put the editing point.
              ASSERT_EQ(frame(b, start, cursor, scroll, marks, W, 5 * 25), expected)
                  << test::layout(b) << " start " << start << " scroll " << scroll;
              ASSERT_EQ(Rect::join(NormalModeTextBuilder::build(b, start, cursor, scroll, marks, W, 5 * 25)),
                        expected)
                  << test::layout(b) << " start " << start << " scroll " << scroll;
            }
          }
        }
      }
    }
  }
}

TEST(NormalModeTextBuilder, StartLineFoundWhateverTheFirstRightPieceHolds) {
  // The piece right of the editing point begins inside the start line.
  const LineGap midLine = test::buffer({"zero\none", "more"}, {"\ntwo\n"});
  // Exactly start line - 1 breaks before the editing point, none in the first
  // right piece: the start line's break lies two pieces on.
  const LineGap fewBreaks = test::buffer({"zero\n"}, {"one", "", " more", "\ntwo\n"});
  const LineGap one = LineGap::fromString(B("zero\nonemore\ntwo\n"));
  const LineGap one2 = LineGap::fromString(B("zero\none more\ntwo\n"));
  for (std::int32_t start : {0, 1, 2, 3}) {
    EXPECT_EQ(frame(midLine, start, 7, 0, PersistentVector::empty(), W, H),
              frame(one, start, 7, 0, PersistentVector::empty(), W, H))
        << start;
    EXPECT_EQ(frame(fewBreaks, start, 7, 0, PersistentVector::empty(), W, H),
              frame(one2, start, 7, 0, PersistentVector::empty(), W, H))
        << start;
  }
  EXPECT_EQ(look(frame(midLine, 1, -1, 0, PersistentVector::empty(), W, H), W, H).text[0], "onemore");
  EXPECT_EQ(look(frame(fewBreaks, 2, -1, 0, PersistentVector::empty(), W, H), W, H).text[0], "two");
}

// ---------------------------------------------------------------- clipping

// Texts of long and short runs: spaces, letters, tabs, line feeds, CR LF
// pairs, lone CRs (also many in a row).
std::string runsText(std::mt19937& rng) {
  std::string t;
  const int runs = 1 + static_cast<int>(rng() % 40);
  for (int r = 0; r < runs; ++r) {
    const std::size_t len = rng() % 4 == 0 ? rng() % 300 : rng() % 8;
    switch (rng() % 8) {
      case 0: case 1: case 2: t += std::string(len, ' '); break;
      case 3: case 4: t += std::string(len, static_cast<char>('a' + rng() % 3)); break;
      case 5: t += "\n"; break;
      case 6: t += rng() % 3 == 0 ? "\r\n" : std::string(rng() % 2 ? len : 1, '\r'); break;
      default: t += rng() % 2 ? " \t x" : "\x7f"; break;
    }
  }
  return t;
}

TEST(NormalModeTextBuilder, FramesEqualThePlainWalkInsideTheWindow) {
  // Window edges on and off the cell grid: 142 = 10 cells + 12 pixels puts
  // a mark's box one pixel into the window past the last column; 1040 puts
  // the last column's glyph just outside; a height of 100 puts the last
  // line just below the bottom edge.
  struct Window {
    std::int32_t w, h;
  } windows[] = {{W, H}, {142, 100}, {1040, 100}, {1041, 60}, {1920, 1080}, {12, 30}, {0, 0}};
  std::mt19937 rng(5);
  const VertexList initial{Rect::lerp(1, 2, 3, 4, 100.0f, 100.0f, 0.5f, Colour::grey(0.5f))};
  for (int round = 0; round < 60; ++round) {
    const std::string text = runsText(rng);
    const LineGap one = LineGap::fromString(B(text));
    const std::int32_t n = one.textLength;
    for (const Window& win : windows) {
      for (std::int32_t scroll : {0, 3, 90, 250}) {
        test::FrameArgs a;
        a.startLine = static_cast<std::int32_t>(rng() % (one.lineLength + 2));
        a.cursorIdx = static_cast<std::int32_t>(rng() % (n + 2)) - 1;
        a.scrollColumn = scroll;
        a.matches = test::someMatches(text, rng() % 3, rng, 40);
        a.windowWidthF = static_cast<float>(win.w), a.windowHeightF = static_cast<float>(win.h);
        a.windowWidth = win.w, a.textHeight = win.h;
        const std::vector<float> want = test::referenceFrame(one, a, initial);
        const LineGap placed = LineGap::goToLine(one, a.startLine);
        ASSERT_EQ(test::builtFrame(placed, a, initial), want)
            << "round " << round << " window " << win.w << "x" << win.h << " scroll " << scroll;
        ASSERT_EQ(test::builtListFrame(placed, a, initial), want) << "round " << round;
      }
    }
    // The same across piece layouts, the editing point anywhere.
    for (const LineGap& b : test::layouts(text, static_cast<std::int32_t>(rng() % (n + 1)), rng())) {
      const Window& win = windows[rng() % 4];
      test::FrameArgs a{static_cast<std::int32_t>(rng() % (one.lineLength + 1)),
                        static_cast<std::int32_t>(rng() % (n + 1)),
                        static_cast<std::int32_t>(rng() % 120),
                        test::someMatches(text, 1 + rng() % 2, rng, 40),
                        static_cast<float>(win.w),
                        static_cast<float>(win.h),
                        win.w,
                        win.h};
      ASSERT_EQ(test::builtFrame(b, a, {}), test::referenceFrame(one, a, {})) << test::layout(b);
    }
  }
}

TEST(NormalModeTextBuilder, AnyMarkedSpace) {
  // Ranges and queries relative to the text's first byte, which stands at
  // index 7.
  const std::string far = "a" + std::string(5000, 'x') + " ";
  std::string perChar(100, 'x');
  perChar += " ";
  std::vector<MatchRange> each;
  for (std::int32_t i = 0; i <= 100; ++i) each.push_back({i, i});
  struct Case {
    std::string text;
    std::vector<MatchRange> ranges;
    std::int32_t from, to;
    bool want;
  } cases[] = {
      {"ab cd", {{0, 1}}, 0, 5, false},
      {"ab cd", {{1, 2}}, 0, 5, true},
      {"aa xb ", {{0, 1}, {4, 5}}, 0, 6, true},  // the last byte of a match, past a match without one
      {"a b", {{0, 2}}, 0, 1, false},            // the space lies past the range
      {"a b", {{0, 2}}, 1, 3, true},
      {"a b", {{0, 2}}, 2, 2, false},
      {"    ", {{10, 12}}, 0, 4, false},
      {far, {{0, 0}, {5001, 5001}}, 0, 5002, true},   // far past the first match
      {far, {{0, 0}, {3000, 3000}}, 0, 5002, false},  // the space in no match
      {perChar, each, 0, 101, true},
      {perChar, each, 0, 100, false},
  };
  for (const Case& c : cases) {
    std::vector<MatchRange> shifted;
    for (const MatchRange& r : c.ranges) shifted.push_back({r.start + 7, r.finish + 7});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.text.data()) + c.from;
    EXPECT_EQ(TextBuilderUtils::anyMarkedSpace(matches(shifted), bytes, c.from + 7, c.to + 7), c.want)
        << c.text.substr(0, 12) << " " << c.from << " " << c.to;
  }
}

TEST(NormalModeTextBuilder, ALongLineDrawsOnlyWhatTheWindowShows) {
  // A million marked spaces, the cursor in the middle and scrolled into
  // view: the marks of the 114 cells whose boxes reach into a 1920-pixel
  // window (x 440 to 1909), the hidden ones left of the scroll column
  // merged into the first, and the cursor. The next line's two characters
  // lie left of the scroll column.
  const std::int32_t n = 1000000;
  const LineGap b = LineGap::fromString(B(std::string(n, ' ') + "\nab\n"));
  const std::int32_t cursor = n / 2;
  const std::int32_t scroll = TextScroll::calculateScrollColumn(cursor, 0, 1920);
  const MatchList m = matches({{0, n - 1}});
  const VertexList list = frameList(b, 0, cursor, scroll, m, 1920, 1080);
  const BuildEnv env = TextBuilderUtils::initEnv(1920, 1080, 0, scroll, 1920.0f, 1080.0f, m);
  std::vector<std::vector<float>> want;
  for (std::int32_t k = 0; k <= 113; ++k) {
    if (k == 79) want.push_back(TextBuilderUtils::makeCursor(env, 440 + 13 * k, 0));
    want.push_back(TextBuilderUtils::makeSearchHighlight(env, 440 + 13 * k, 0));
  }
  std::reverse(want.begin(), want.end());
  EXPECT_EQ(list.toVector(), want);
  EXPECT_EQ(frame(b, 0, cursor, scroll, m, 1920, 1080), Rect::join(list));

  // Without the marks only the cursor; scrolled back to the start, the first
  // 114 columns' marks and the next line's two glyphs.
  EXPECT_EQ(frameList(b, 0, cursor, scroll, PersistentVector::empty(), 1920, 1080).toVector(),
            (std::vector<std::vector<float>>{TextBuilderUtils::makeCursor(env, 440 + 13 * 79, 0)}));
  EXPECT_EQ(frameList(b, 0, -1, 0, m, 1920, 1080).length(), 116);
}

// ---------------------------------------------------------------- CR LF

// "\x01" draws the same box as a CR but ends no line: a CR LF text must draw
// exactly like the text with each CR replaced by it.
std::string crAsBox(std::string s) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '\r' && s[i + 1] == '\n') s[i] = '\x01';
  return s;
}

TEST(NormalModeTextBuilder, CrLfLinesDrawLikeLfLinesWithABoxForTheCr) {
  const std::string texts[] = {
      "ab\r\ncd\r\n\r\nefghijklmnopq\r\nr\r\n",
      "0123456789\r\n01234567890\r\n012345678901\r\nabc\r\n",  // CRs on, at and past the last column
      "x\r\n\r\n\r\nyy\r\nzzzzzzzzzzzzzzzzzzzzzzzzzz\r\nw\r\n\r\n",
  };
  std::uint32_t seed = 7;
  for (const std::string& text : texts) {
    const LineGap crlf = LineGap::fromString(B(text));
    const LineGap boxed = LineGap::fromString(B(crAsBox(text)));
    ASSERT_EQ(crlf.lineLength, boxed.lineLength);
    const std::int32_t n = crlf.textLength;
    for (std::int32_t start = 0; start <= crlf.lineLength + 1; ++start) {
      for (std::int32_t scroll = 0; scroll <= 13; ++scroll) {
        for (std::int32_t cursor : {0, 3, 4, 11, 12, 13, n - 1}) {
          for (const MatchList& marks : {PersistentVector::empty(), matches({{2, 4}, {12, 14}})}) {
            const auto expected = frame(boxed, start, cursor, scroll, marks, W, H);
            ASSERT_EQ(frame(crlf, start, cursor, scroll, marks, W, H), expected)
                << text << " start " << start << " scroll " << scroll << " cursor " << cursor;
          }
        }
      }
      for (const LineGap& b : test::layouts(text, n / 2, seed++)) {
        ASSERT_EQ(frame(b, start, 4, 1, PersistentVector::empty(), W, H),
                  frame(boxed, start, 4, 1, PersistentVector::empty(), W, H))
            << test::layout(b) << " start " << start;
      }
    }
  }
  // As seen: no blank rows, a box at the end of each line.
  const std::string box(1, test::box);
  const LineGap b = LineGap::fromString(B(texts[0]));
  EXPECT_EQ(look(frame(b, 0, -1, 0, PersistentVector::empty(), W, H), W, H).text,
            (std::vector<std::string>{"ab" + box, "cd" + box, box, "efghijklmn"}));
  EXPECT_EQ(look(frame(b, 2, -1, 0, PersistentVector::empty(), W, H), W, H).text,
            (std::vector<std::string>{box, "efghijklmn", "r" + box, ""}));
}

TEST(NormalModeTextBuilder, CrLfSplitAcrossPiecesEndsOneLine) {
  // A CR that ends one piece and an LF that starts the next are one break;
  // they end one drawn line, and the lines after them keep their places.
  const LineGap split = test::buffer({"ab\r"}, {"\ncd\n"});
  ASSERT_EQ(split.lineLength, 2);
  const std::string box(1, test::box);
  EXPECT_EQ(look(frame(split, 0, -1, 0, PersistentVector::empty(), W, H), W, H).text,
            (std::vector<std::string>{"ab" + box, "cd", "", ""}));
  EXPECT_EQ(look(frame(split, 1, -1, 0, PersistentVector::empty(), W, H), W, H).text,
            (std::vector<std::string>{"cd", "", "", ""}));
}

TEST(NormalModeTextBuilder, OverflowIsRaised) {
  const LineGap b = LineGap::fromString(B("ab\ncd\n"));
  try {
    NormalModeTextBuilder::build(b, INT32_MAX, 0, 0, PersistentVector::empty(), 1920, 1080);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailKind::Overflow);
  }
}

}  // namespace
}  // namespace quirn
