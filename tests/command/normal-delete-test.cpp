#include "fcore/normal-mode/normal-delete.h"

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

struct KeyCase {
  std::string text;
  std::int32_t cursor;
  std::string keys;
  std::string after;  // unused when nothing happens
  std::int32_t cursorAfter;
  bool changes = true;
};

// Each case on the text in every piece layout: the same text, cursor and
// frame, bit for bit; a command that finds nothing sends nothing and keeps
// the state.
void runKeyCases(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    std::vector<float> frame;
    for (const LineGap& layout : test::layouts(c.text, c.cursor, 11)) {
      const AppState start = test::over(at(c.text, c.cursor), layout);
      AppState app = typeKeys(start, c.keys);
      EXPECT_EQ(test::pending(app), "");
      if (!c.changes) {
        EXPECT_EQ(kinds(app), "") << c.keys << " on " << shown(c.text);
        test::expectSameView(app, start);
        continue;
      }
      EXPECT_EQ(text(app), c.after) << c.keys << " on " << shown(c.text);
      EXPECT_EQ(app.cursorIdx, c.cursorAfter) << c.keys << " on " << shown(c.text);
      ASSERT_EQ(kinds(app), "D") << c.keys << " on " << shown(c.text);
      test::expectFrameOfState(app);
      if (frame.empty()) frame = *test::drawn(app);
      EXPECT_TRUE(frame == *test::drawn(app)) << "layouts draw different frames";
    }
  }
}

TEST(NormalDelete, RemoveChr) {
  runKeyCases({
      {"\n\nab\n", 0, "x", "", 0, false},     // on an LF nothing happens
      {"a\n\nb\n", 2, "3x", "", 0, false},
      {"ab\n", 1, "x", "a\n", 0},              // the line's new last character
      {"abcdef\n", 1, "5x", "a\n", 0},         // never the LF
      {"abcdef\n", 0, "3x", "def\n", 0},
      {"abc", 1, "x", "ac", 1},                // a text without an LF
      {"abc", 1, "9x", "a", 0},
      {"a", 0, "x", "\n", 0},                  // an emptied text is a lone LF
      {"a\n", 0, "x", "\n", 0},
      {"abc\ndef\n", 5, "9x", "abc\nd\n", 4},
      {"abc\ndef\n", 4, "x", "abc\nef\n", 4},
      {"ab\r\ncd\r\n", 1, "x", "a\r\ncd\r\n", 1},  // a CR is an ordinary character here
      {"ab\xff\n", 1, "x", "a\xff\n", 1},
  });
  // A second "x" on the lone LF left by the first changes nothing.
  AppState app = typeKeys(at("a\n", 0), "xx");
  EXPECT_EQ(text(app), "\n");
  EXPECT_EQ(kinds(app), "");
}

TEST(NormalDelete, DeleteToEndOfLine) {
  runKeyCases({
      {"abc\n", 1, "D", "a\n", 0},
      {"abc\n", 1, "5D", "a\n", 0},  // the count is ignored
      {"abc\n", 0, "D", "\n", 0},
      {"ab\n\ncd\n", 3, "D", "", 0, false},
      {"ab\ncde\nf\n", 4, "D", "ab\nc\nf\n", 3},
      {"ab\ncde\nf\n", 3, "D", "ab\n\nf\n", 3},  // the cursor rests on the emptied line
      // A last line without an LF: the text's end bounds the range and the
      // cursor stays inside what is left.
      {"ab\ncd", 4, "D", "ab\nc", 3},
      {"ab\ncd", 3, "D", "ab\n", 1},
      {"abc", 0, "D", "\n", 0},
  });
}

TEST(NormalDelete, RemoveLineBreaks) {
  runKeyCases({
      {"ab\ncd\nef\n", 0, "J", "ab cd\nef\n", 2},  // the cursor on the inserted space
      {"ab\ncd\nef\n", 1, "2J", "ab cd ef\n", 5},
      {"ab\ncd\nef\n", 0, "3J", "ab cd ef\n", 5},  // the final LF is never joined
      {"ab\n  cd\n", 0, "J", "ab   cd\n", 2},     // blanks around the break stay
      {"ab\ncd\n", 3, "J", "", 0, false},          // the last line
      {"ab", 0, "J", "", 0, false},                // no LF after the cursor
      {"ab\nc", 0, "J", "", 0, false},             // the LF at the text's length - 2
      {"ab\n\ncd\n", 3, "J", "ab\ncd\n", 3},       // an empty line's LF goes without a space
      {"a\n\n\nb\nc\n", 0, "3J", "a   b\nc\n", 3},
      {"ab\r\ncd\r\n", 0, "J", "ab cd\r\n", 2},  // a CR LF pair is one break: it goes whole
  });
}

// What the yank-delete instance sends: the frame, then the removed text,
// exactly what the plain instance deletes.
TEST(NormalDelete, YankDeleteSendsTheRemovedText) {
  struct Case {
    std::string text;
    std::int32_t cursor;
    bool toEnd;  // "D" rather than "x"
    std::int32_t count;
    std::string yank;
  };
  const Case cases[] = {
      {"ab\n", 0, false, 1, "a"},
      {"abcdef\n", 2, false, 3, "cde"},
      {"abc\ndef\n", 5, false, 9, "ef"},
      {"abc\n", 1, true, 1, "bc"},
      {"ab\ncd", 3, true, 1, "cd"},
  };
  for (const Case& c : cases) {
    const AppState start = at(c.text, c.cursor);
    AppState yanked = c.toEnd ? NormalYankDelete::deleteToEndOfLine(start) : NormalYankDelete::removeChr(start, c.count);
    AppState plain = c.toEnd ? NormalDelete::deleteToEndOfLine(start) : NormalDelete::removeChr(start, c.count);
    EXPECT_EQ(kinds(yanked), "DY") << shown(c.text);
    EXPECT_EQ(test::yanked(yanked), c.yank) << shown(c.text);
    EXPECT_EQ(kinds(plain), "D");
    EXPECT_EQ(text(yanked), text(plain));
    EXPECT_EQ(yanked.cursorIdx, plain.cursorIdx);
    EXPECT_TRUE(*test::drawn(yanked) == *test::drawn(plain));
  }
  // Nothing to remove: no message at all, not even an empty YANK.
  EXPECT_EQ(kinds(NormalYankDelete::removeChr(at("a\n\n", 2), 1)), "");
  EXPECT_EQ(kinds(NormalYankDelete::deleteToEndOfLine(at("a\n\n", 2))), "");
}

// The end-of-deletion rules of a range deletion.
TEST(NormalDelete, DeleteAndFinish) {
  struct Case {
    std::string text;
    std::int32_t start, length;
    std::string after;
    std::int32_t cursorAfter;
  };
  const Case cases[] = {
      {"abc\n", 0, 4, "\n", 0},          // the whole text: a lone LF
      {"abc\n", 1, 0, "abc\n", 1},       // nothing deleted, the frame still built
      {"abc\ndef\n", 2, 1, "ab\ndef\n", 1},  // the start left on a line's LF steps back
      {"ab\n\ncd\n", 3, 1, "ab\ncd\n", 3},
      {"abc\ndef\n", 5, 3, "abc\nd", 4},      // at the new last index
      {"abc\nd\n", 4, 2, "abc\n", 2},         // past it, then off the final LF
      {"ab\n\n", 3, 1, "ab\n", 1},
  };
  for (const Case& c : cases) {
    for (const LineGap& layout : test::layouts(c.text, 0, 5)) {
      const AppState start = test::over(test::load(c.text), layout);
      AppState app = NormalYankDelete::deleteAndFinish(start, c.start, c.length, start.buffer);
      EXPECT_EQ(text(app), c.after) << shown(c.text) << " " << c.start;
      EXPECT_EQ(app.cursorIdx, c.cursorAfter) << shown(c.text) << " " << c.start;
      EXPECT_EQ(kinds(app), "DY");
      EXPECT_EQ(test::yanked(app), c.text.substr(c.start, c.length));
      test::expectFrameOfState(app);
    }
  }
}

// Every deletion rebuilds the confirmed search's matches over the new text,
// and the frame marks them.
TEST(NormalDelete, MatchesFollowTheText) {
  AppState start = at("abab\nbb\n", 1);
  start.dfa = CaseInsensitiveDfa::fromString(std::string_view("b"));
  start.searchList = SearchList::build(start.buffer, start.dfa).list;
  for (const std::string keys : {"x", "2x", "D", "J", "2J", "xJ"}) {
    AppState app = typeKeys(start, keys);
    EXPECT_EQ(PersistentVector::toVector(app.searchList),
              PersistentVector::toVector(SearchList::build(app.buffer, app.dfa).list))
        << keys;
  }
  AppState app = typeKeys(start, "x");
  ASSERT_EQ(text(app), "aab\nbb\n");
  const test::Screen s = test::cells(app, 4, 2);
  EXPECT_EQ(s.text[0], "aab ");
  EXPECT_EQ(s.paper[0], ".CM.");
  EXPECT_EQ(s.paper[1], "MM..");
}

// The view follows the cursor a deletion leaves: at the view's left edge, a
// "D" scrolls one column back and the cursor stays in the first cell.
TEST(NormalDelete, ScrollFollowsTheCursor) {
  AppState start = at(std::string(120, 'a') + "\nb\n", 100);
  start.visualScrollColumn = 100;
  AppState app = typeKeys(start, "D");
  EXPECT_EQ(app.cursorIdx, 99);
  EXPECT_EQ(app.visualScrollColumn, 99);
  EXPECT_EQ(app.startLine, 0);
  const test::Screen s = test::cells(app, 3, 2);
  EXPECT_EQ(s.text[0], "a  ");
  EXPECT_EQ(s.paper[0], "C..");
  EXPECT_EQ(s.text[1], "   ");  // the short line lies left of the view
}

TEST(NormalDelete, CountOverflow) {
  try {
    typeKeys(at("abc\n", 1), "2147483647x");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailKind::Overflow);
  }
  // From index 0 the sum still fits: the line is removed up to its LF.
  EXPECT_EQ(text(typeKeys(at("abc\n", 0), "2147483647x")), "\n");
}

// With a confirmed search, the match list after every change of the text is
// the fresh scan of the new text: every delete operator, "J", ">" and "<",
// with counts, on texts in several layouts, for patterns whose attempts read
// a few bytes, a few lines, or up to the end of the text (where an attempt
// that finds nothing stops the scan).
TEST(NormalDelete, MatchListFollowsEveryChange) {
  const std::string patterns[] = {"a",          "ab",         "a b",       "[ab]+",     "a[^\n]*b", "(a|b)*abb",
                                  "b\n",        "a.*b",       "\n\n",      " +",        "ab*c",     "[ab]+\n",
                                  "(a\n)*b",    "b[^x]*\na", "[a-z]+ing", "(ab|\n)+x"};
  const std::vector<std::string> commands = {
      "x",   "3x",  "dh",  "D",   "dw",  "2dw", "dW",  "de",  "dE",  "db",  "dB",  "dge", "dgE", "d0",  "d^",
      "d$",  "dd",  "2dd", "dj",  "dk",  "dG",  "dgg", "dfa", "dtb", "dFa", "dTb", "dn",  "dN",  "diw", "daw",
      "diW", "daW", "di(", "da(", "di{", "J",   "3J",  ">",   "3>",  "<",   "2<",  "w",   "j",   "k",   "G",
      "gg",  "l",   "5l",  "n"};
  std::mt19937 rng(5);
  const std::string pieces[] = {"a", "b", "ab", " ", "\n", "ing", "(", ")", "{a}", "x", "\r\n", "  ", "c"};
  for (int round = 0; round < 8; ++round) {
    std::string t;
    const std::size_t n = 20 + rng() % 80;
    while (t.size() < n) t += pieces[rng() % std::size(pieces)];
    t += "\n";
    for (const std::string& pattern : patterns) {
      const std::vector<LineGap> all = test::layouts(t, static_cast<std::int32_t>(rng() % t.size()), rng());
      for (std::size_t k : {std::size_t{0}, 1 + rng() % (all.size() - 1)}) {
        AppState app = test::over(at(t, static_cast<std::int32_t>(rng() % (t.size() - 1))), all[k]);
        app = test::send(typeKeys(app, "/" + pattern), InputMsg::ENTER());
        ASSERT_FALSE(SearchDfa::isEmpty(app.dfa)) << pattern;
        std::string keys;
        for (int step = 0; step < 25; ++step) {
          const std::string& command = commands[rng() % commands.size()];
          keys += command + " ";
          app = typeKeys(app, command);
          ASSERT_EQ(PersistentVector::toVector(app.searchList),
                    PersistentVector::toVector(SearchList::build(app.buffer, app.dfa).list))
              << pattern << " after " << keys << "on " << shown(t) << " in " << test::layout(all[k]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quirn
