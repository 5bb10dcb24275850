#include "fcore/normal-mode/normal-mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command-check.h"
#include "fcore/search-list/search-list.h"
#include "lib/base/failure.h"
#include "support/buffers.h"

namespace quirn {
namespace {

using test::load;
using test::pending;
using test::send;

// Keys that only extend or clear the pending command change nothing else and
// send nothing.
TEST(NormalModeGrammar, PendingCommand) {
  struct Case {
    std::string keys, pending;
  };
  const Case cases[] = {
      {"1", "1"},    {"12", "12"}, {"10", "10"}, {"3d", "3d"}, {"d", "d"},   {"y", "y"},   {"4y", "4y"},
      {"c", "c"},    {"g", "g"},   {"5f", "5f"}, {"t", "t"},   {"F", "F"},   {"T", "T"},   {"cx", ""},
      {"c5", ""},    {"3cw", ""},  {"gx", ""},   {"2g1", ""},  {")", ""},    {"A", ""},    {" ", ""},
      {"\x01", ""},  {"\xff", ""}, {"\x80", ""}, {"12#", ""},  {"d3", ""},   {"dy", ""},   {"y1", ""},
  };
  const AppState start = at("abc def\nghi\n", 2);
  for (const Case& c : cases) {
    AppState app = typeKeys(start, c.keys);
    EXPECT_EQ(pending(app), c.pending) << c.keys;
    EXPECT_EQ(kinds(app), "") << c.keys;
    EXPECT_TRUE(app.mode.isNormal()) << c.keys;
    test::expectSameView(app, start);
  }
}

// Every byte after each kind of pending command goes through: it is appended
// exactly where the grammar appends, and otherwise leaves nothing pending.
TEST(NormalModeGrammar, EveryByteAfterEveryPrefix) {
  const std::string prefixes[] = {"", "7", "25", "c", "g", "3g", "f", "4T"};
  const AppState start = at("ab (cd) ef\n  gh\n\nij\n", 4);
  for (const std::string& prefix : prefixes) {
    const AppState before = typeKeys(start, prefix);
    ASSERT_EQ(pending(before), prefix);
    const bool countOnly = prefix.find_first_not_of("0123456789") == std::string::npos;
    for (int b = 0; b < 256; ++b) {
      const char key = static_cast<char>(b);
      const bool appends = countOnly && ((key >= '1' && key <= '9') || (key == '0' && !prefix.empty()) ||
                                         std::string("cdfgtyFT").find(key) != std::string::npos);
      AppState app = send(before, InputMsg::CHAR(static_cast<std::uint8_t>(b)));
      EXPECT_EQ(pending(app), appends ? prefix + key : "") << "prefix '" << prefix << "' byte " << b;
      if (appends) {
        EXPECT_EQ(kinds(app), "");
        test::expectSameView(app, before);
      }
    }
  }
}

TEST(NormalModeGrammar, ClearingKeys) {
  const InputMsg keys[] = {InputMsg::ESCAPE(), InputMsg::ENTER(), InputMsg::BACKSPACE(), InputMsg::ARROW_UP(),
                           InputMsg::ARROW_DOWN()};
  const AppState start = at("abc def\nghi\n", 5);
  for (const std::string prefix : {"", "3d", "2f", "12"}) {
    for (const InputMsg& key : keys) {
      AppState app = send(typeKeys(start, prefix), key);
      EXPECT_EQ(pending(app), "") << prefix;
      EXPECT_EQ(kinds(app), "") << prefix;
      test::expectSameView(app, start);
    }
  }
}

// The count, scanned again before every key, reaches the command.
TEST(NormalModeGrammar, Counts) {
  struct Case {
    std::string text;
    std::int32_t cursor;
    std::string keys;
    std::int32_t cursorAfter;
  };
  const Case cases[] = {
      {"abcdefghijklmnop\n", 0, "10l", 10},   // "0" after a digit is part of the count
      {"abcdefghijklmnop\n", 0, "l", 1},
      {"abcdefghijklmnop\n", 0, "2147483647l", 15},  // the largest count, clamped off the final LF
      {"abc\ndef\n", 6, "0", 4},               // "0" alone: the start of the line
      {"abc def ghi\n", 9, "5$", 10},          // "$" ignores its count
      {"abc def ghi\n", 0, "2w", 8},
      {"abc def ghi\n", 10, "2b", 4},
      {"abc def ghi\n", 0, "3e", 10},
      {"abc def ghi\n", 10, "2ge", 2},
      {"a.b c.d\n", 6, "gE", 2},
      {"a.b c.d e\n", 0, "2W", 8},
      {"a.b c.d e\n", 8, "B", 4},
      {"abc\ndef\n", 2, "h", 1},
  };
  for (const Case& c : cases) {
    AppState app = typeKeys(at(c.text, c.cursor), c.keys);
    EXPECT_EQ(app.cursorIdx, c.cursorAfter) << c.keys;
    EXPECT_EQ(kinds(app), "D") << c.keys;
    EXPECT_EQ(pending(app), "") << c.keys;
    test::expectFrameOfState(app);
  }
}

// A count past 2^31 - 1 raises Overflow at the next key, whatever it is; a
// clearing key drops it unread.
TEST(NormalModeGrammar, CountOverflow) {
  const AppState typed = typeKeys(load("abc\ndef\n"), "2147483648");
  EXPECT_EQ(pending(typed), "2147483648");
  for (const std::string key : {"l", "x", "5", "0", "d", "G", "z", ")"}) {
    try {
      typeKeys(typed, key);
      ADD_FAILURE() << "no failure after " << key;
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), FailKind::Overflow) << key;
    }
  }
  try {
    send(typed, InputMsg::ARROW_RIGHT());
    ADD_FAILURE() << "no failure after the arrow";
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailKind::Overflow);
  }
  EXPECT_EQ(pending(send(typed, InputMsg::ESCAPE())), "");
}

// "z" puts the cursor's line in the middle of the view; a count changes nothing.
TEST(NormalModeGrammar, Centre) {
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "a\n";
  struct Case {
    std::int32_t line, startLine;
  };
  for (const Case c : {Case{100, 79}, Case{3, 0}}) {
    const AppState start = at(lines, 2 * c.line);
    AppState z = typeKeys(start, "z");
    AppState fiveZ = typeKeys(start, "5z");
    EXPECT_EQ(z.startLine, c.startLine);
    EXPECT_EQ(z.cursorIdx, 2 * c.line);
    EXPECT_EQ(kinds(z), "D");
    EXPECT_EQ(fiveZ.startLine, c.startLine);
    EXPECT_TRUE(*test::drawn(z) == *test::drawn(fiveZ));
    test::expectFrameOfState(z);
  }
}

TEST(NormalModeGrammar, ResizeKeepsThePendingCommand) {
  AppState app = send(typeKeys(at("abc def\nghi\n", 1), "3d"), InputMsg::RESIZE(800, 600));
  EXPECT_EQ(pending(app), "3d");
  EXPECT_EQ(app.windowWidth, 800);
  EXPECT_EQ(app.windowHeight, 600);
  EXPECT_EQ(kinds(app), "D");
  test::expectFrameOfState(app);
}

// "/" and "?" open the search line; a count before them is dropped.
TEST(NormalModeGrammar, EnterSearch) {
  struct Case {
    std::string keys;
    std::int32_t caseSensitive;
  };
  for (const Case& c : {Case{"/", 0}, Case{"5/", 0}, Case{"?", 1}, Case{"12?", 1}}) {
    AppState app = typeKeys(at("abc\ndef\n", 5), c.keys);
    ASSERT_FALSE(app.mode.isNormal()) << c.keys;
    EXPECT_EQ(app.mode.search.caseSensitive, c.caseSensitive);
    EXPECT_EQ(app.mode.search.searchCursorIdx, 0);
    EXPECT_EQ(app.mode.search.searchString.size(), 0);
    EXPECT_TRUE(PersistentVector::isEmpty(app.mode.search.tempSearchList));
    EXPECT_EQ(app.cursorIdx, 5);
    EXPECT_EQ(kinds(app), "D");
  }
}

// The side arrows move with a pending count alone and clear anything else:
// after "f" the arrow is not taken as the character to find.
TEST(NormalModeGrammar, SideArrows) {
  struct Case {
    std::string keys;
    InputMsg arrow;
    std::int32_t cursorAfter;
    std::string kinds;
  };
  const std::string line = "abcdefghijklmnopq\nrs\n";
  const Case cases[] = {
      {"", InputMsg::ARROW_RIGHT(), 6, "D"},  {"3", InputMsg::ARROW_RIGHT(), 8, "D"},
      {"12", InputMsg::ARROW_RIGHT(), 18, "D"}, {"12", InputMsg::ARROW_LEFT(), 0, "D"},
      {"", InputMsg::ARROW_LEFT(), 4, "D"},   {"g", InputMsg::ARROW_RIGHT(), 5, ""},
      {"f", InputMsg::ARROW_LEFT(), 5, ""},   {"c", InputMsg::ARROW_LEFT(), 5, ""},
  };
  for (const Case& c : cases) {
    AppState app = send(typeKeys(at(line, 5), c.keys), c.arrow);
    EXPECT_EQ(app.cursorIdx, c.cursorAfter) << c.keys;
    EXPECT_EQ(kinds(app), c.kinds) << c.keys;
    EXPECT_EQ(pending(app), "") << c.keys;
  }
}

// ">" and "<" on the same text in every piece layout: the text, the cursor
// and the frame, bit for bit.
TEST(IndentDedent, Lines) {
  struct Case {
    std::string text;
    std::int32_t cursor;
    std::string keys;
    std::string after;
    std::int32_t cursorAfter;
  };
  const Case cases[] = {
      {"abc\n", 1, ">", "  abc\n", 1},
      {"a\nb\nc\nd\ne\n", 0, "3>", "  a\n  b\n  c\nd\ne\n", 0},
      {"A\n", 0, "2>", "  A\n", 0},  // never past the last line
      {"a\nb\n", 2, "5>", "a\n  b\n", 2},
      {"a\n\nb\n", 2, ">", "a\n  \nb\n", 2},
      {"a\n\n", 2, "3>", "a\n  \n", 2},
      {"\n", 0, "3>", "  \n", 0},
      {"a\nb", 2, "3>", "a\n  b", 2},
      {"a\r\nb\r\n", 0, "2>", "  a\r\n  b\r\n", 0},
      {"     x\n", 0, "<", "   x\n", 0},
      {" x\n", 0, "<", "x\n", 0},
      {"\tx\n", 1, "<", "\tx\n", 1},
      {"x\n", 0, "<", "x\n", 0},
      {"  abc\n", 4, "<", "abc\n", 2},  // pulled back onto the shortened line
      {"    \n", 2, "<", "  \n", 1},
      {"  a\n  b\n", 4, "2<", "  a\nb\n", 4},
      {"  a\n   b\n c\nd\n", 0, "3<", "a\n b\nc\nd\n", 0},
      {"  a\r\n  b\r\n", 0, "2<", "a\r\nb\r\n", 0},
      {"x\n  a\n  b\n", 4, "9<", "x\na\nb\n", 2},
      {"  ab", 3, "<", "ab", 1},  // a last line without an LF ends at its last character
  };
  for (const Case& c : cases) {
    std::vector<float> frame;
    for (const LineGap& layout : test::layouts(c.text, c.cursor, 7)) {
      AppState app = typeKeys(test::over(at(c.text, c.cursor), layout), c.keys);
      EXPECT_EQ(text(app), c.after) << c.keys << " on " << test::shown(c.text);
      EXPECT_EQ(app.cursorIdx, c.cursorAfter) << c.keys << " on " << test::shown(c.text);
      EXPECT_EQ(kinds(app), "D");
      test::expectFrameOfState(app);
      if (frame.empty()) frame = *test::drawn(app);
      EXPECT_TRUE(frame == *test::drawn(app)) << "layouts draw different frames";
    }
  }
}

// The match list follows the new text, and so do the marks in the frame.
TEST(IndentDedent, MatchesFollowTheText) {
  AppState start = at("x a\nb a\n", 0);
  start.dfa = CaseInsensitiveDfa::fromString(std::string_view("a"));
  start.searchList = SearchList::build(start.buffer, start.dfa).list;
  for (const std::string keys : {">", "2>", "2>2<"}) {
    AppState app = typeKeys(start, keys);
    EXPECT_EQ(PersistentVector::toVector(app.searchList),
              PersistentVector::toVector(SearchList::build(app.buffer, app.dfa).list))
        << keys;
  }
  AppState app = typeKeys(start, ">");
  const test::Screen s = test::cells(app, 6, 2);
  EXPECT_EQ(s.text[0], "  x a ");
  EXPECT_EQ(s.paper[0], "C...M.");
  EXPECT_EQ(s.paper[1], "..M...");
}

}  // namespace
}  // namespace quirn
