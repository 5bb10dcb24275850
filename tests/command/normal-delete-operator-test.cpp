// The delete operator over motions, searches, lines and the arrow keys, fed
// through the updater: each row as "d" and as "yd" on every piece layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command/command-check.h"
#include "fcore/search-list/search-list.h"
#include "lib/base/failure.h"
#include "support/buffers.h"

namespace quirn {
namespace {

struct OpCase {
  std::string text;
  std::int32_t cursor;
  std::string count;   // typed before the operator
  std::string motion;  // typed after it
  std::optional<std::string> removed;  // none: the command is dropped
  std::string after;
  std::int32_t cursorAfter = 0;
};

std::string describe(const OpCase& c, const std::string& op) {
  return c.count + op + c.motion + " at " + std::to_string(c.cursor) + " on " + shown(c.text);
}

// A state to start from, with an optional confirmed search typed first.
using Prepare = AppState (*)(AppState);
AppState asLoaded(AppState app) { return app; }

// "d" and "yd" with each row's keys, on every layout: the same text, cursor
// and frame bit for bit; "yd" yanks exactly the removed bytes; a dropped
// command sends nothing and keeps the state.
void runOperatorCases(const std::vector<OpCase>& cases, Prepare prepare = asLoaded) {
  for (const OpCase& c : cases) {
    std::vector<float> frame;
    for (const LineGap& layout : test::layouts(c.text, c.cursor, 5)) {
      AppState start = prepare(test::over(at(c.text, c.cursor), layout));
      start.cursorIdx = c.cursor;
      for (const std::string op : {"d", "yd"}) {
        const std::string what = describe(c, op);
        AppState app = typeKeys(start, c.count + op + c.motion);
        EXPECT_EQ(test::pending(app), "") << what;
        if (!c.removed) {
          EXPECT_EQ(kinds(app), "") << what;
          test::expectSameView(app, start);
          continue;
        }
        EXPECT_EQ(text(app), c.after) << what;
        EXPECT_EQ(app.cursorIdx, c.cursorAfter) << what;
        ASSERT_EQ(kinds(app), op == "d" ? "D" : "DY") << what;
        if (op == "yd") {
          EXPECT_EQ(yanked(app), c.removed) << what;
        }
        test::expectFrameOfState(app);
        if (frame.empty()) frame = *test::drawn(app);
        EXPECT_TRUE(frame == *test::drawn(app)) << "layouts or instances draw different frames: " << what;
        EXPECT_EQ(test::invariantError(app.buffer), "") << what;
      }
    }
  }
}

TEST(DeleteMotion, Words) {
  runOperatorCases({
      {"ab cd\n", 1, "", "w", "b ", "acd\n", 1},
      {"ab cd\n", 3, "", "w", "cd", "ab \n", 2},            // the last word keeps the final LF
      {"ab   \ncd\n", 2, "", "w", "   ", "ab\ncd\n", 1},     // trailing blanks stop at the LF
      {"ab\n\ncd ef\n", 3, "", "w", "\ncd ", "ab\nef\n", 3}, // an empty line takes the next word
      {"ab\n\ncd\n", 3, "", "w", "\ncd", "ab\n\n", 3},
      {"a b c d\n", 0, "3", "w", "a b c ", "d\n", 0},
      {"a.b c\n", 0, "", "W", "a.b ", "c\n", 0},
      {"\n", 0, "", "w", std::nullopt, ""},                 // a text of one character
      {"\n", 0, "", "W", std::nullopt, ""},
      {"foo bar\n", 2, "", "e", "o bar", "fo\n", 1},
      {"abc\nd\n", 4, "", "e", "\nd", "abc\n", 2},          // a lone last character takes its LF
      {"a\n", 0, "", "e", "a", "\n", 0},                    // at index 0 nothing before it goes
      {"a\n", 0, "", "E", "a", "\n", 0},
      {"ab", 0, "", "e", "ab", "\n", 0},                    // to the end of a text without an LF
      {"a.b c.d\n", 0, "", "E", "a.b", " c.d\n", 0},
      {"\n", 0, "", "e", std::nullopt, ""},
      {"foo bar\n", 4, "", "b", "foo ", "bar\n", 0},
      {"foo bar\n", 0, "", "b", std::nullopt, ""},
      {"ab cd\nef\n", 6, "", "b", "cd\n", "ab ef\n", 3},
      {"ab\n\ncd\n", 4, "", "b", "\n", "ab\ncd\n", 3},       // after an empty line only its LF
      {"a.b c\n", 4, "", "B", "a.b ", "c\n", 0},
      {"\n", 0, "", "B", std::nullopt, ""},
      {"foo bar\n", 4, "", "ge", "o b", "foar\n", 2},
      {"foo bar\n", 0, "", "ge", std::nullopt, ""},
      {"a.b c\n", 4, "", "gE", "b c", "a.\n", 1},
      {"a.b c\n", 0, "", "gE", std::nullopt, ""},
  });
}

TEST(DeleteMotion, LinePositions) {
  runOperatorCases({
      {"abc\n", 1, "", "$", "bc", "a\n", 0},
      {"abc\n", 0, "3", "$", "abc", "\n", 0},               // the count changes nothing
      {"a\n\nb\n", 2, "", "$", std::nullopt, ""},           // an empty line
      {"ab\ncd", 4, "", "$", "d", "ab\nc", 3},              // a last line without an LF
      {"ab\ncd", 3, "", "$", "cd", "ab\n", 1},
      {"ab", 0, "", "$", "ab", "\n", 0},                    // an emptied text is a lone LF
      {"ab\r\ncd\r\n", 0, "", "$", "ab", "\r\ncd\r\n", 0},  // the CR stays with its LF
      {"ab\r\ncd\r\n", 2, "", "$", std::nullopt, ""},       // on the CR nothing is left to delete
      {"abc\ndef\n", 6, "", "0", "de", "abc\nf\n", 4},
      {"abc\ndef\n", 4, "5", "0", "", "abc\ndef\n", 4},     // at the line start: nothing, but a frame
      {"abc", 2, "", "0", "a", "bc", 0},                    // kept two short of the text's end
      {"   abc\n", 1, "", "^", "  ", " abc\n", 1},
      {"   abc\n", 5, "", "^", "ab", "   c\n", 3},
      {"  \tab\n", 0, "", "^", "  ", "\tab\n", 0},          // a tab is no space here
      {"ab\ncd\nef\n", 4, "", "G", "cd\nef\n", "ab\n", 0},
      {"ab\ncd\n", 1, "3", "G", "ab\ncd\n", "\n", 0},
      {"ab\r\ncd\r\n", 5, "", "G", "cd\r\n", "ab\r\n", 0},
      {"ab\ncd\nef\n", 4, "", "gg", "ab\ncd\n", "ef\n", 0},
      {"ab\ncd\n", 3, "", "gg", "ab\ncd\n", "\n", 0},
      {"ab\ncd", 3, "", "gg", "ab\ncd", "\n", 0},
  });
}

TEST(DeleteMotion, CharacterSearchesAndPairs) {
  runOperatorCases({
      {"abcab\ncab\n", 4, "2", "tb", "b\nca", "abcab\n", 4},
      {"abcab\ncab\n", 8, "5", "Fa", "abcab\nca", "b\n", 0},
      {"abcab\ncab\n", 0, "", "fb", "ab", "cab\ncab\n", 0},
      {"abcab\ncab\n", 0, "", "tb", "a", "bcab\ncab\n", 0},
      {"abcab\ncab\n", 0, "", "fz", std::nullopt, ""},
      {"abcab\ncab\n", 4, "", "Ta", "", "abcab\ncab\n", 4},   // x right before the cursor
      {"abcab\ncab\n", 4, "", "Tc", "a", "abcb\ncab\n", 3},
      {"abcab\ncab\n", 0, "", "Fa", std::nullopt, ""},
      {"abc\n", 0, "", "ff", std::nullopt, ""},
      {"a1b\n", 0, "", "f1", "a1", "b\n", 0},                 // any byte is the character
      {"x(ab)\n", 0, "", "%", "x(ab)", "\n", 0},
      {"x(ab) y\n", 3, "3", "%", "(ab", "x) y\n", 1},          // back to a partner before the cursor
      {"x(a(b)\n", 0, "", "%", std::nullopt, ""},             // no partner
      {"xyz\n", 0, "", "%", std::nullopt, ""},                // no bracket
      {"a(b)", 0, "", "%", "a(b)", "\n", 0},                  // to the end of a text without an LF
      {"ab(c)", 1, "", "%", "b(c)", "a", 0},
  });
}

TEST(DeleteMotion, CharactersLeftAndRight) {
  runOperatorCases({
      {"abcdef\n", 3, "10", "h", "abc", "def\n", 0},
      {"ab\ncd\n", 3, "", "h", "", "ab\ncd\n", 3},            // the line start: an empty yank
      {"ab\ncd\n", 4, "", "h", "c", "ab\nd\n", 3},
      {"abc\n", 1, "", "l", "b", "ac\n", 1},
      {"abc\n", 1, "5", "l", "bc", "a\n", 0},
      {"a\n\nb\n", 2, "", "l", std::nullopt, ""},
  });
}

AppState searchForAb(AppState app) {
  app = typeKeys(app, "/ab");
  return test::send(app, InputMsg::ENTER());
}

TEST(DeleteMotion, Matches) {
  runOperatorCases({{"ab xx ab yy ab\n", 0, "", "n", "ab xx ", "ab yy ab\n", 0},
                    {"ab xx ab yy ab\n", 1, "", "n", "b xx ", "aab yy ab\n", 1},  // the match held is passed over
                    {"ab xx ab yy ab\n", 0, "2", "n", "ab xx ab yy ", "ab\n", 0},
                    {"ab xx ab yy ab\n", 12, "", "n", std::nullopt, ""},  // wrapped past the last match
                    {"ab xx ab yy ab\n", 10, "", "N", "ab y", "ab xx y ab\n", 6},
                    {"ab xx ab yy ab\n", 0, "", "N", std::nullopt, ""},
                    {"ab xx ab yy ab\n", 13, "", "N", "ab yy a", "ab xx b\n", 6}},
                   searchForAb);
  // Without a search the match list is empty.
  runOperatorCases({{"ab ab\n", 0, "", "n", std::nullopt, ""}, {"ab ab\n", 4, "", "N", std::nullopt, ""}});
}

// The matches follow a deletion: the list is rebuilt over the new text.
TEST(DeleteMotion, RebuildsTheMatchList) {
  AppState app = searchForAb(at("xab ab\nab\n", 0));
  app = typeKeys(app, "dw");
  ASSERT_EQ(text(app), "ab\nab\n");
  const auto matches = PersistentVector::toVector(app.searchList);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].start, 0);
  EXPECT_EQ(matches[1].start, 3);
}

TEST(DeleteLine, Lines) {
  runOperatorCases({
      {"ab\ncd\nef\ngh\n", 3, "", "d", "cd\n", "ab\nef\ngh\n", 3},
      {"ab\ncd\nef\n", 3, "2", "d", "cd\nef\n", "ab\n", 0},
      {"ab\ncd\nef\n", 4, "5", "d", "cd\nef\n", "ab\n", 0},      // the count is clipped
      {"ab\ncd\nef\n", 6, "", "d", "ef\n", "ab\ncd\n", 3},
      {"ab\ncd", 4, "", "d", "cd", "ab\n", 0},                   // a last line without an LF
      {"ab\n", 1, "", "d", "ab\n", "\n", 0},
      {"ab", 1, "", "d", "ab", "\n", 0},
      {"ab\n\ncd\n", 3, "", "d", "\n", "ab\ncd\n", 3},
      {"ab\ncd\nef\ngh\n", 3, "", "j", "cd\nef\n", "ab\ngh\n", 3},
      {"ab\ncd\n", 4, "", "j", std::nullopt, ""},                // the last line
      {"ab\ncd", 4, "", "j", std::nullopt, ""},
      {"ab\n\n", 3, "", "j", "\n", "ab\n", 0},      // the empty line of the last two LFs goes
      {"ab\ncd\n\n", 6, "", "j", "\n", "ab\ncd\n", 3},
      {"ab\n\n\n", 3, "", "j", "\n\n", "ab\n", 0},
      {"ab\ncd\nef\ngh\n", 0, "9", "j", "ab\ncd\nef\ngh\n", "\n", 0},
      {"ab\ncd\nef\ngh\n", 0, "", "k", std::nullopt, ""},
      {"ab\ncd\nef\ngh\n", 6, "", "k", "\ncd\nef", "ab\ngh\n", 3},
      {"ab\ncd\nef\ngh\n", 3, "", "k", "ab\ncd\n", "ef\ngh\n", 0},
      {"ab\ncd\nef\ngh\n", 9, "", "k", "\nef\ngh", "ab\ncd\n", 3},
      {"ab\ncd\nef", 7, "", "k", "\ncd\nef", "ab", 0},
      {"ab\ncd\nef\ngh\n", 6, "9", "k", "ab\ncd\nef\n", "gh\n", 0},
      {"ab\n\n\ncd\n", 4, "", "k", "\n\n", "ab\ncd\n", 3},
  });
}

// Line commands on CR LF text take whole lines, each CR with its line.
TEST(DeleteLine, CrLfLines) {
  const std::string t = "a\r\nb\r\nc\r\n";
  runOperatorCases({
      {t, 3, "", "d", "b\r\n", "a\r\nc\r\n", 3},
      {t, 0, "2", "d", "a\r\nb\r\n", "c\r\n", 0},
      {t, 6, "", "d", "c\r\n", "a\r\nb\r\n", 3},
      {t, 0, "", "j", "a\r\nb\r\n", "c\r\n", 0},
      {t, 3, "", "j", "b\r\nc\r\n", "a\r\n", 0},
      {t, 6, "", "j", std::nullopt, ""},
      {t, 6, "", "k", "\nb\r\nc\r", "a\r\n", 0},
      {t, 3, "", "k", "a\r\nb\r\n", "c\r\n", 0},
      {"a\r\n\r\nb\r\n", 3, "", "d", "\r\n", "a\r\nb\r\n", 3},  // an empty CR LF line
  });
  // Keys around the line commands: moves, joins, D, indent and dedent.
  struct Case {
    std::string text, keys, after;
    std::int32_t cursorAfter;
  } cases[] = {
      {t, "jdd", "a\r\nc\r\n", 3},         {t, "Gdd", "a\r\nb\r\n", 3},        {t, "jddk", "a\r\nc\r\n", 0},
      {t, "jdk", "c\r\n", 0},              {t, "Gdkj", "a\r\n", 0},            {t, "J", "a b\r\nc\r\n", 1},
      {t, "2J", "a b c\r\n", 3},           {t, "GJ", t, 7},                    {"ab\r\ncd\r\n", "D", "\r\ncd\r\n", 0},
      {"ab\r\ncd\r\n", "jlD", "ab\r\nc\r\n", 4}, {"ab\r\ncd\r\n", "j$D", "ab\r\ncd\r\n", 6},
      {t, "j>", "a\r\n  b\r\nc\r\n", 3},   {t, "j>0dd", "a\r\nc\r\n", 3},      {"  a\r\nb\r\n", "<jdd", "a\r\n", 0},
      {t, "j^dd", "a\r\nc\r\n", 3},        {"a\r\n\r\nb\r\n", "jJ", "a\r\nb\r\n", 3},
  };
  for (const Case& c : cases) {
    for (const LineGap& layout : test::layouts(c.text, 0, 3)) {
      AppState app = typeKeys(test::over(at(c.text, 0), layout), c.keys);
      EXPECT_EQ(text(app), c.after) << c.keys << " on " << shown(c.text);
      EXPECT_EQ(app.cursorIdx, c.cursorAfter) << c.keys << " on " << shown(c.text);
      EXPECT_EQ(test::recordedBreaks(app.buffer), test::recordedBreaks(LineGap::fromString(bytesOf(c.after))))
          << c.keys << " on " << shown(c.text);
    }
  }
}

TEST(DeleteGrammar, KeysThatClearOrWait) {
  const AppState start = at("ab (cd) ef\n  gh\n\nij\n", 4);
  struct Case {
    std::string keys, pending;
  } cases[] = {
      {"d", "d"},   {"3d", "3d"}, {"df", "df"},  {"dt", "dt"}, {"dF", "dF"}, {"dT", "dT"}, {"di", "di"},
      {"da", "da"}, {"dg", "dg"}, {"yd", "yd"},  {"ydg", "ydg"}, {"d3", ""},  {"dy", ""},   {"dc", ""},
      {"dx", ""},   {"d ", ""},   {"dgx", ""},   {"dix", ""},  {"daq", ""},  {"ydx", ""},  {"ydiq", ""},
  };
  for (const Case& c : cases) {
    AppState app = typeKeys(start, c.keys);
    EXPECT_EQ(test::pending(app), c.pending) << c.keys;
    EXPECT_EQ(kinds(app), "") << c.keys;
    test::expectSameView(app, start);
  }
  // "d3" clears at the digit: the "w" after it is a plain move.
  AppState moved = typeKeys(start, "d3w");
  EXPECT_EQ(text(moved), text(start));
  EXPECT_EQ(moved.cursorIdx, 6);
}

// The arrows act only on a count alone, "d", "yd" and a lone "y".
TEST(DeleteGrammar, ArrowKeys) {
  struct Case {
    std::string pending;
    bool left;
    std::string msgs, after;
    std::int32_t cursorAfter;
  } cases[] = {
      {"d", false, "D", "abde\n", 2},  {"2d", false, "D", "abe\n", 2},  {"d", true, "D", "acde\n", 1},
      {"3d", true, "D", "cde\n", 0},   {"yd", true, "DY", "acde\n", 1}, {"2yd", false, "DY", "abe\n", 2},
      {"df", true, "", "abcde\n", 2},  {"di", false, "", "abcde\n", 2}, {"ydf", false, "", "abcde\n", 2},
      {"dg", true, "", "abcde\n", 2},  {"ydi", true, "", "abcde\n", 2}, {"g", false, "", "abcde\n", 2},
  };
  const AppState start = at("abcde\n", 2);
  for (const Case& c : cases) {
    AppState app = test::send(typeKeys(start, c.pending), c.left ? InputMsg::ARROW_LEFT() : InputMsg::ARROW_RIGHT());
    EXPECT_EQ(kinds(app), c.msgs) << c.pending;
    EXPECT_EQ(text(app), c.after) << c.pending;
    EXPECT_EQ(app.cursorIdx, c.cursorAfter) << c.pending;
    EXPECT_EQ(test::pending(app), "") << c.pending;
  }
  EXPECT_EQ(yanked(test::send(typeKeys(start, "yd"), InputMsg::ARROW_LEFT())), "b");
  for (const std::string pending : {"y", "4y"}) {
    for (const bool left : {true, false}) {
      try {
        test::send(typeKeys(start, pending), left ? InputMsg::ARROW_LEFT() : InputMsg::ARROW_RIGHT());
        ADD_FAILURE() << pending << " and an arrow do not fail";
      } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), FailKind::Fail);
        EXPECT_EQ(f.message(), left ? "left-arrow-yank unimplemnted" : "right-arrow-yank unimplemnted");
      }
    }
  }
}

}  // namespace
}  // namespace quirn
