#include "fcore/normal-mode/normal-search-mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fcore/normal-mode/normal-search-finish.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "fcore/text-builder/search-bar.h"
#include "fcore/text-scroll/text-scroll.h"
#include "render/screen.h"
#include "support/app-driver.h"
#include "support/buffers.h"
#include "support/stepwise-scan.h"

namespace quirn {
namespace {

using test::layout;
using test::load;
using test::shown;

std::string show(const std::vector<MatchRange>& rs) {
  std::string out;
  for (const MatchRange& r : rs) out += "(" + std::to_string(r.start) + "," + std::to_string(r.finish) + ")";
  return out;
}
std::string show(const MatchList& list) { return show(PersistentVector::toVector(list)); }

SearchDfa compile(std::int32_t caseSensitive, const std::string& pattern) {
  return caseSensitive == 0 ? CaseInsensitiveDfa::fromString(pattern) : CaseSensitiveDfa::fromString(pattern);
}

// Search mode as "/" (0) or "?" (1) opens it.
AppState searching(const AppState& app, std::int32_t caseSensitive = 0) {
  return NormalSearchFinish::onSearchChanged(app, caseSensitive, 0, 0, PersistentVector::empty(), Bytes{});
}

AppState key(const AppState& app, const InputMsg& msg) {
  EXPECT_FALSE(app.mode.isNormal());
  return NormalSearchMode::update(app, app.mode.search, msg);
}

// Keys for the tables: '<' and '>' are the left and right arrows and '~'
// BACKSPACE ('~' never reaches the core as a character); every other byte a
// CHAR.
AppState keys(AppState app, const std::string& ks) {
  for (char c : ks) {
    InputMsg msg = c == '<'   ? InputMsg::ARROW_LEFT()
                   : c == '>' ? InputMsg::ARROW_RIGHT()
                   : c == '~' ? InputMsg::BACKSPACE()
                              : InputMsg::CHAR(static_cast<std::uint8_t>(c));
    app = key(app, msg);
  }
  return app;
}

const SearchRecord& record(const AppState& app) { return app.mode.search; }
std::string pattern(const AppState& app) { return toString(record(app).searchString); }

const std::vector<float>& frameOf(const AppState& app) {
  EXPECT_EQ(app.msgs.length(), 1);
  EXPECT_EQ(app.msgs.head().kind, DrawMsg::Kind::DRAW);
  return *app.msgs.head().vertices;
}

// The matches of the typing window held as one piece: from exactly
// max(cursor - 1111, 0) to cursor + 1111.
std::string windowMatches(const std::string& text, std::int32_t cursor, const std::string& p,
                          std::int32_t caseSensitive) {
  std::size_t start = static_cast<std::size_t>(std::max(cursor - 1111, 0));
  LineGap cut = test::buffer({text.substr(0, start)}, {text.substr(start)});
  return show(test::stepwise(cut, compile(caseSensitive, p), false, cursor + 1111).list);
}

std::string wholeMatches(const std::string& text, const std::string& p, std::int32_t caseSensitive) {
  return show(test::stepwise(LineGap::fromString(bytesOf(text)), compile(caseSensitive, p), true).list);
}

// What a search-mode update keeps of the state it was given.
void expectKept(const AppState& before, const AppState& after) {
  EXPECT_EQ(after.windowWidth, before.windowWidth);
  EXPECT_EQ(after.windowHeight, before.windowHeight);
  EXPECT_EQ(after.visualScrollColumn, before.visualScrollColumn);
  EXPECT_EQ(after.cursorIdx, before.cursorIdx);
  EXPECT_EQ(show(after.searchList), show(before.searchList));
  EXPECT_EQ(after.dfa.table, before.dfa.table);
  EXPECT_EQ(test::text(after.buffer), test::text(before.buffer));
}

// The very state: the same shared values, not only equal ones.
void expectSameState(const AppState& a, const AppState& b) {
  EXPECT_EQ(a.windowWidth, b.windowWidth);
  EXPECT_EQ(a.windowHeight, b.windowHeight);
  EXPECT_EQ(a.visualScrollColumn, b.visualScrollColumn);
  EXPECT_EQ(a.startLine, b.startLine);
  EXPECT_EQ(a.cursorIdx, b.cursorIdx);
  EXPECT_EQ(show(a.searchList), show(b.searchList));
  EXPECT_TRUE(a.msgs.sameCells(b.msgs));
  EXPECT_EQ(a.dfa.table, b.dfa.table);
  EXPECT_TRUE(a.buffer.leftStrings.sameCells(b.buffer.leftStrings));
  EXPECT_TRUE(a.buffer.rightStrings.sameCells(b.buffer.rightStrings));
  EXPECT_EQ(a.buffer.idx, b.buffer.idx);
  ASSERT_EQ(a.mode.kind, b.mode.kind);
  EXPECT_EQ(record(a).caseSensitive, record(b).caseSensitive);
  EXPECT_EQ(record(a).searchCursorIdx, record(b).searchCursorIdx);
  EXPECT_EQ(record(a).searchScrollColumn, record(b).searchScrollColumn);
  EXPECT_EQ(record(a).searchString.data(), record(b).searchString.data());
  EXPECT_EQ(record(a).searchString.size(), record(b).searchString.size());
  EXPECT_EQ(show(record(a).tempSearchList), show(record(b).tempSearchList));
}

// The screen of a frame: the text rows from the text area's left edge (440
// in a 1920-pixel window) and the search line from the bar's left edge (437).
test::Screen textRows(const test::Raster& img, int rows, int columns = 20) {
  return test::readScreen(img, 440, 0, columns, rows, test::cozettePatterns());
}
std::string searchLine(const test::Raster& img, int left, int top, int columns) {
  return test::readScreen(img, left, top, columns, 1, test::cozettePatterns()).text[0];
}

// ---------------------------------------------------------------- editing

TEST(NormalSearchMode, EditingThePatternAndItsCursor) {
  const std::string text = "abc axbc xabc ac AXBC ab\nabc\n";
  struct Case {
    std::string keys, pattern;
    std::int32_t cursor;
  } cases[] = {
      {"abc", "abc", 3},
      {"abc<<x", "axbc", 2},
      {"abc<<x~", "abc", 1},
      {"abc<<<x", "xabc", 1},
      {"ab<>c", "abc", 3},
      {"abc<~", "ac", 1},
      {"abc~~~", "", 0},
      {"abc<<~", "bc", 0},
      {"a<<<>>>b", "ab", 2},
  };
  for (std::int32_t cs : {0, 1}) {
    for (const Case& c : cases) {
      const AppState start = searching(load(text), cs);
      AppState app = start;
      for (char k : c.keys) {
        app = keys(app, std::string(1, k));
        ASSERT_FALSE(app.mode.isNormal()) << c.keys;
        expectKept(start, app);
        // Every change of the search line redraws; the temporary matches are
        // those of the pattern on the screen, recompiled or kept.
        EXPECT_EQ(app.msgs.length(), 1);
        EXPECT_EQ(show(record(app).tempSearchList), windowMatches(text, 0, pattern(app), cs)) << c.keys;
        EXPECT_EQ(record(app).caseSensitive, cs);
      }
      EXPECT_EQ(pattern(app), c.pattern) << c.keys;
      EXPECT_EQ(record(app).searchCursorIdx, c.cursor) << c.keys;
      EXPECT_EQ(record(app).searchScrollColumn, 0);
    }
  }
}

TEST(NormalSearchMode, KeysThatChangeNothingReturnTheVeryState) {
  const AppState fresh = searching(load("one two\nthree\n"));
  const AppState typed = keys(fresh, "tw");
  const AppState atStart = keys(typed, "<<");
  struct Case {
    const AppState* app;
    InputMsg msg;
  } cases[] = {
      {&fresh, InputMsg::BACKSPACE()},  {&fresh, InputMsg::ARROW_LEFT()}, {&fresh, InputMsg::ARROW_RIGHT()},
      {&fresh, InputMsg::ARROW_UP()},   {&fresh, InputMsg::ARROW_DOWN()}, {&typed, InputMsg::ARROW_RIGHT()},
      {&typed, InputMsg::ARROW_UP()},   {&typed, InputMsg::ARROW_DOWN()}, {&atStart, InputMsg::BACKSPACE()},
      {&atStart, InputMsg::ARROW_LEFT()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.msg.kind));
    // The previous update's DRAW goes out once more.
    expectSameState(key(*c.app, c.msg), *c.app);
  }
}

// ---------------------------------------------------------------- the window

// With the cursor at 50 the window runs from 0 (50 - 1111 is negative) to
// 1161: a match that needs byte 1162 is not shown while typing; ENTER finds
// every match of the text.
TEST(NormalSearchMode, TypingWindowAroundTheTextCursor) {
  struct Case {
    std::vector<std::int32_t> at;  // where "ab" stands in a line of x
    std::string typing;
  } cases[] = {
      {{0, 600, 1160, 2000}, "(0,1)(600,601)(1160,1161)"},
      {{3, 1161, 1500}, "(3,4)"},
  };
  for (const Case& c : cases) {
    std::string text(2500, 'x');
    std::string all;
    for (std::int32_t i : c.at) {
      text.replace(static_cast<std::size_t>(i), 2, "ab");
      all += "(" + std::to_string(i) + "," + std::to_string(i + 1) + ")";
    }
    AppState app = load(text + "\n");
    app.cursorIdx = 50;
    app = keys(searching(app), "ab");
    EXPECT_EQ(show(record(app).tempSearchList), c.typing);

    const AppState confirmed = key(app, InputMsg::ENTER());
    ASSERT_TRUE(confirmed.mode.isNormal());
    EXPECT_TRUE(confirmed.mode.pending.empty());
    EXPECT_EQ(show(confirmed.searchList), all);
    EXPECT_FALSE(SearchDfa::isEmpty(confirmed.dfa));
    EXPECT_EQ(confirmed.cursorIdx, 50);
    EXPECT_EQ(confirmed.startLine, app.startLine);
    EXPECT_EQ(confirmed.visualScrollColumn, app.visualScrollColumn);
    // The first line shows its first match marked, the cursor at column 50.
    const test::Screen s = textRows(test::drawn(frameOf(confirmed), 1920, 1080), 1, 80);
    EXPECT_EQ(s.paper[0].substr(0, 6), c.at[0] == 0 ? "MM...." : "...MM.");
    EXPECT_EQ(s.paper[0][50], 'C');
  }
}

// The window starts at exactly cursor - 1111 whatever the pieces: a run of a
// that begins before the window is matched from the window's start.
TEST(NormalSearchMode, TypingWindowStartsInsideAPiece) {
  std::string text(5000, 'x');
  text.replace(880, 20, std::string(20, 'a'));
  text.replace(3100, 5, "aaaaa");
  text.replace(3105, 10, "aaaaaaaaaa");  // 3100 .. 3114, past 2000 + 1111
  // Loaded as the shells load it, the one long line is one piece.
  AppState app = load(text);
  app.cursorIdx = 2000;
  app = keys(searching(app), "a+");
  EXPECT_EQ(show(record(app).tempSearchList), "(889,899)(3100,3111)");
}

// Texts in every piece layout give the matches of the one-piece window and
// bit-identical frames.
TEST(NormalSearchMode, TypingWindowIsTheSameInEveryLayout) {
  std::mt19937 rng(7);
  const std::string patterns[] = {"a", "ab|b", "[ab]+", "b\n", "\r\na", "a.*b", "x"};
  for (int round = 0; round < 6; ++round) {
    std::string text;
    const std::size_t n = 1500 + rng() % 2500;
    while (text.size() < n) {
      switch (rng() % 6) {
        case 0: text += "\r\n"; break;
        case 1: text += "\n"; break;
        case 2: text += std::string(rng() % 1300, "ab"[rng() % 2]); break;
        case 3: text += static_cast<char>(rng() % 256); break;
        default: text += "ab ba x"; break;
      }
    }
    const std::int32_t cursor = static_cast<std::int32_t>(rng() % text.size());
    const std::string& p = patterns[static_cast<std::size_t>(round) % std::size(patterns)];
    const std::int32_t cs = round % 2;
    const std::string want = windowMatches(text, cursor, p, cs);

    std::vector<LineGap> all = test::layouts(text, static_cast<std::int32_t>(rng() % text.size()), round);
    all.push_back(test::loadLines(text));
    std::vector<float> first;
    for (const LineGap& b : all) {
      AppState app = AppType::init(b);
      app.cursorIdx = cursor;
      app = searching(app, cs);
      for (char c : p) app = key(app, InputMsg::CHAR(static_cast<std::uint8_t>(c)));
      ASSERT_EQ(show(record(app).tempSearchList), want) << p << " at " << cursor << " in " << shown(text);
      if (first.empty()) first = frameOf(app);
      ASSERT_TRUE(frameOf(app) == first) << layout(b);
      const AppState confirmed = key(app, InputMsg::ENTER());
      ASSERT_EQ(show(confirmed.searchList), wholeMatches(text, p, cs));
    }
  }
}

// ---------------------------------------------------------------- ENTER, ESCAPE

AppState withConfirmedSearch(const std::string& text, const std::string& p) {
  AppState app = key(keys(searching(load(text)), p), InputMsg::ENTER());
  EXPECT_TRUE(app.mode.isNormal());
  return app;
}

TEST(NormalSearchMode, EnterOnTheEmptyPatternForgetsTheSearch) {
  AppState before = withConfirmedSearch("a b a\nb a\n", "a");
  before.cursorIdx = 2;
  ASSERT_EQ(show(before.searchList), "(0,0)(4,4)(8,8)");
  const AppState app = key(searching(before), InputMsg::ENTER());
  ASSERT_TRUE(app.mode.isNormal());
  EXPECT_TRUE(app.mode.pending.empty());
  EXPECT_TRUE(PersistentVector::isEmpty(app.searchList));
  EXPECT_TRUE(SearchDfa::isEmpty(app.dfa));
  EXPECT_EQ(app.cursorIdx, 2);
  EXPECT_EQ(app.startLine, before.startLine);
  EXPECT_EQ(app.visualScrollColumn, before.visualScrollColumn);
  // No marks and no search line: the full window of text.
  const test::Raster img = test::drawn(frameOf(app), 1920, 1080);
  const test::Screen s = textRows(img, 2);
  EXPECT_EQ(s.text[0].substr(0, 5), "a b a");
  EXPECT_EQ(s.paper[0].substr(0, 5), "..C..");
  EXPECT_EQ(s.paper[1].substr(0, 3), "...");
  EXPECT_EQ(test::inkedPixels(img, 0, 1050, 1920, 1080), 0);
}

TEST(NormalSearchMode, EscapeBringsBackTheConfirmedSearch) {
  const AppState before = withConfirmedSearch("ab ba\nbab\n", "b");
  const AppState typing = keys(searching(before), "a");
  // While typing, the pattern's matches are marked, not the confirmed ones.
  const test::Screen during = textRows(test::drawn(frameOf(typing), 1920, 1080), 2);
  EXPECT_EQ(during.paper[0].substr(0, 5), "C...M");
  EXPECT_EQ(during.paper[1].substr(0, 3), ".M.");
  EXPECT_EQ(searchLine(test::drawn(frameOf(typing), 1920, 1080), 437, 1050, 2), "/a");

  const AppState app = key(typing, InputMsg::ESCAPE());
  ASSERT_TRUE(app.mode.isNormal());
  EXPECT_TRUE(app.mode.pending.empty());
  EXPECT_EQ(show(app.searchList), show(before.searchList));
  EXPECT_EQ(app.dfa.table, before.dfa.table);
  EXPECT_EQ(app.cursorIdx, before.cursorIdx);
  const test::Raster img = test::drawn(frameOf(app), 1920, 1080);
  const test::Screen s = textRows(img, 2);
  EXPECT_EQ(s.paper[0].substr(0, 5), "CM.M.");
  EXPECT_EQ(s.paper[1].substr(0, 3), "M.M");
  EXPECT_EQ(test::inkedPixels(img, 0, 1050, 1920, 1080), 0);
}

// ---------------------------------------------------------------- the frame

TEST(NormalSearchMode, SearchLineShowsPrefixPatternAndMarks) {
  std::string text = "Ab ab AB\n";
  for (int i = 1; i < 60; ++i) text += "line " + std::to_string(i) + "\n";
  for (std::int32_t cs : {0, 1}) {
    const AppState app = keys(searching(load(text), cs), "ab");
    const std::vector<float>& v = frameOf(app);
    const test::Raster img = test::drawn(v, 1920, 1080);
    // The text stops short of the search line, which reads cleanly.
    EXPECT_EQ(searchLine(img, 437, 1050, 3), std::string(cs == 0 ? "/" : "?") + "ab");
    EXPECT_EQ(test::readScreen(img, 437, 1050, 3, 1, test::cozettePatterns()).paper[0], "...");
    // The insertion cursor after the b, in the cell of the third column.
    EXPECT_EQ(img.at(437 + 13 * 3, 1060), (test::Rgb{0.1f, 0.1f, 0.1f}));
    const test::Screen s = textRows(img, 2);
    EXPECT_EQ(s.text[0].substr(0, 8), "Ab ab AB");
    EXPECT_EQ(s.paper[0].substr(0, 8), cs == 0 ? "CM.MM.MM" : "C..MM...");
    EXPECT_EQ(s.text[1].substr(0, 6), "line 1");

    // The frame is the builder's, over the text area above the search line.
    const SearchRecord& r = record(app);
    VertexList bar = SearchBar::build(r.caseSensitive, r.searchScrollColumn, r.searchCursorIdx, 1920.0f, 1080.0f,
                                      1920, 1050, r.searchString);
    EXPECT_TRUE(v == Rect::join(NormalModeTextBuilder::startBuild(LineGap::goToLine(app.buffer, app.startLine),
                                                                  app.startLine, app.cursorIdx, 0, r.tempSearchList,
                                                                  1920.0f, 1080.0f, 1920, 1030, bar)));
  }
}

std::string hundred() {
  std::string p;
  for (int i = 0; i < 100; ++i) p += static_cast<char>('a' + i % 26);
  return p;
}

TEST(NormalSearchMode, LongPatternScrollsTheSearchLine) {
  const std::string p = hundred();
  const AppState app = keys(searching(load("text\n")), p);
  EXPECT_EQ(record(app).searchCursorIdx, 100);
  EXPECT_EQ(record(app).searchScrollColumn, 21);
  const test::Raster img = test::drawn(frameOf(app), 1920, 1080);
  EXPECT_EQ(searchLine(img, 437, 1050, 80), "/" + p.substr(21, 79));
  // The insertion cursor at the bar's right end, 1477.
  EXPECT_EQ(test::inkedPixels(img, 1477, 1050, 1479, 1076), 52);
  EXPECT_EQ(test::inkedPixels(img, 1479, 1040, 1920, 1080), 0);
}

// ---------------------------------------------------------------- resize

std::string numberedLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST(NormalSearchMode, ResizeKeepsThePatternAndItsMatches) {
  const std::string text = numberedLines(100);
  AppState app = load(text);
  // On the 4 of "line 40"; the text shows from its column 3, and keeps it.
  app.cursorIdx = static_cast<std::int32_t>(text.find("line 40") + 5);
  app.visualScrollColumn = 3;
  app = keys(searching(app), hundred().substr(0, 98) + "<<");
  ASSERT_EQ(app.startLine, 0);  // line 40 lies in the first 43 lines
  const std::string tempBefore = show(record(app).tempSearchList);

  const AppState resized = key(app, InputMsg::RESIZE(800, 600));
  ASSERT_FALSE(resized.mode.isNormal());
  EXPECT_EQ(pattern(resized), pattern(app));
  EXPECT_EQ(record(resized).searchCursorIdx, 96);
  EXPECT_EQ(show(record(resized).tempSearchList), tempBefore);
  EXPECT_EQ(record(resized).searchScrollColumn,
            TextScroll::calculateScrollColumn(96, record(app).searchScrollColumn, 800));
  EXPECT_EQ(resized.windowWidth, 800);
  EXPECT_EQ(resized.windowHeight, 600);
  EXPECT_EQ(resized.visualScrollColumn, 3);
  EXPECT_EQ(resized.cursorIdx, app.cursorIdx);
  // The view follows the cursor's line into the smaller window.
  const std::int32_t start = resized.startLine;
  ASSERT_GT(start, 0);
  ASSERT_LT(40 - start, 22);
  const test::Raster img = test::drawn(frameOf(resized), 800, 600);
  const auto firstRow = [start](const test::Raster& i) {
    EXPECT_EQ(test::readScreen(i, 0, 0, 4, 1, test::cozettePatterns()).text[0],
              ("e " + std::to_string(start) + "  ").substr(0, 4));
  };
  firstRow(img);
  EXPECT_EQ(test::readScreen(img, 0, 25 * (40 - start), 4, 1, test::cozettePatterns()).paper[0], "..C.");
  // The search line at the bottom of the smaller window, from the left inset.
  const std::int32_t scroll = record(resized).searchScrollColumn;
  EXPECT_EQ(searchLine(img, 5, 570, 10), "/" + pattern(app).substr(static_cast<std::size_t>(scroll), 9));

  // ENTER then keeps the start line the resize computed.
  const AppState confirmed = key(resized, InputMsg::ENTER());
  ASSERT_TRUE(confirmed.mode.isNormal());
  EXPECT_EQ(confirmed.startLine, resized.startLine);
  firstRow(test::drawn(frameOf(confirmed), 800, 600));

  // The search line's place is window height - 25 - 5, checked.
  try {
    key(app, InputMsg::RESIZE(800, INT32_MIN + 20));
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailKind::Overflow);
  }
}

// ---------------------------------------------------------------- bytes

// Every byte goes into the pattern, the window scan and the search line
// without a failure; one-byte patterns find what the plain scan finds.
TEST(NormalSearchMode, EveryByteIsTyped) {
  std::string text;
  for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
  text += "\r\n" + text + "\n";
  for (std::int32_t cs : {0, 1}) {
    AppState app = searching(load(text), cs);
    std::string typed;
    for (int c = 0; c < 256; ++c) {
      typed += static_cast<char>(c);
      app = key(app, InputMsg::CHAR(static_cast<std::uint8_t>(c)));
      ASSERT_EQ(pattern(app), typed);
      ASSERT_EQ(show(record(app).tempSearchList), windowMatches(text, 0, typed, cs)) << c;
    }
    EXPECT_EQ(show(key(app, InputMsg::ENTER()).searchList), wholeMatches(text, typed, cs));
    for (int c = 0; c < 256; ++c) {
      const std::string one(1, static_cast<char>(c));
      const AppState a = key(searching(load(text), cs), InputMsg::CHAR(static_cast<std::uint8_t>(c)));
      ASSERT_EQ(show(record(a).tempSearchList), windowMatches(text, 0, one, cs)) << c;
      ASSERT_EQ(show(key(a, InputMsg::ENTER()).searchList), wholeMatches(text, one, cs)) << c;
    }
  }
}

}  // namespace
}  // namespace quirn
