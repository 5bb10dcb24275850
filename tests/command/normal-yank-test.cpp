#include "fcore/normal-mode/normal-yank.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command/command-check.h"
#include "lib/base/failure.h"
#include "support/buffers.h"

namespace quirn {
namespace {

// The four lines "ab cd.ef", "  gh", "" and "xy", each with its LF: the
// blank at 2, the period at 5, LFs at 8, 13, 14 and 17, g at 11, x at 15.
const std::string T = "ab cd.ef\n  gh\n\nxy\n";

std::string R(const std::string& t, std::int32_t s, std::int32_t e) { return t.substr(s, e - s); }
std::string R(std::int32_t s, std::int32_t e) { return R(T, s, e); }

struct YankCase {
  std::string text;
  std::int32_t cursor;
  std::string keys;
  std::optional<std::string> yank;  // none: the command ends silently
  std::string before = "";          // keys typed first, their result not checked
  std::vector<MatchRange> matches = {};
};

// Each case in every piece layout: a yank sends exactly [YANK t] and keeps
// text, cursor, view and match list; a silent end sends nothing. Either way
// the pending command is empty.
void runYankCases(const std::vector<YankCase>& cases) {
  for (const YankCase& c : cases) {
    for (const LineGap& layout : test::layouts(c.text, c.cursor, 7)) {
      AppState start = test::over(at(c.text, c.cursor), layout);
      start.searchList = PersistentVector::ofRanges(c.matches);
      start = typeKeys(start, c.before);
      const AppState app = typeKeys(start, c.keys);
      const std::string what = c.before + c.keys + " at " + std::to_string(c.cursor) + " on " + shown(c.text);
      EXPECT_EQ(test::pending(app), "") << what;
      EXPECT_EQ(kinds(app), c.yank ? "Y" : "") << what;
      EXPECT_EQ(test::yanked(app), c.yank) << what;
      test::expectSameView(app, start);
      EXPECT_EQ(test::invariantError(app.buffer), "") << what;
    }
  }
}

TEST(NormalYank, Lines) {
  runYankCases({
      {T, 3, "yy", R(0, 9)},
      {T, 3, "2yy", R(0, 14)},
      {T, 3, "9yy", R(0, 18)},
      {T, 8, "yy", R(8, 9)},  // on an LF: that LF alone
      {T, 14, "yy", R(14, 15)},
      {"ab\ncd", 4, "yy", "cd"},  // a last line without LF
      // yk takes the cursor's line by the breaks before the cursor.
      {T, 0, "yk", std::nullopt},
      {T, 5, "yk", std::nullopt},
      {T, 8, "yk", std::nullopt},
      {T, 11, "yk", R(0, 14)},
      {T, 11, "5yk", R(0, 14)},
      {T, 13, "yk", R(0, 14)},
      {T, 14, "yk", R(9, 15)},
      {T, 16, "yk", R(14, 18)},
      {T, 16, "2yk", R(9, 18)},
      {"ab\ncd\n", 5, "yk", "ab\ncd\n"},
      {"ab\n", 2, "yk", std::nullopt},
      {"ab\ncd", 3, "yk", "ab\ncd"},
      // No downward line yank.
      {T, 3, "yj", std::nullopt},
  });
}

// Windows line ends: every line command takes whole lines, each CR with its
// line, wherever the cursor was brought by the usual moves.
TEST(NormalYank, LinesOnCrLfText) {
  const std::string W = "a\r\nb\r\nc\r\n";  // a 0, b 3, c 6; CRs at 1, 4, 7
  runYankCases({
      {W, 0, "yy", "a\r\n"},
      {W, 3, "yy", "b\r\n"},
      {W, 4, "yy", "b\r\n"},  // on the CR
      {W, 0, "2yy", "a\r\nb\r\n"},
      {W, 3, "5yy", "b\r\nc\r\n"},
      {W, 3, "yk", "a\r\nb\r\n"},
      {W, 4, "yk", "a\r\nb\r\n"},
      {W, 6, "2yk", W},
      {W, 0, "yk", std::nullopt},
      {W, 1, "yk", std::nullopt},
      {W, 0, "yy", "b\r\n", "j"},
      {W, 0, "yk", "b\r\nc\r\n", "G"},
      {W, 0, "yy", "c\r\n", "G"},
      {W, 6, "yy", "b\r\n", "k"},
      {W, 7, "yy", "c\r\n", "0"},
      {"  a\r\nb\r\n", 0, "yk", "  a\r\nb\r\n", "j^"},
      {"  a\r\nb\r\n", 0, "yy", "  a\r\n", "^"},
      {"a\r\n\r\nb\r\n", 0, "yy", "\r\n", "j"},  // a line holding only its CR
      {"a\r\n\r\nb\r\n", 0, "yk", "\r\nb\r\n", "jj"},
      {"a\r\n\r\nb\r\n", 0, "2yk", "a\r\n\r\nb\r\n", "jj"},
  });
}

TEST(NormalYank, Motions) {
  runYankCases({
      {T, 0, "y$", R(0, 8)},
      {T, 7, "y$", R(7, 8)},
      {T, 8, "y$", ""},  // on an LF: an empty YANK
      {T, 0, "3y$", R(0, 8)},
      {"ab\ncd", 3, "y$", "cd"},
      {T, 0, "yw", R(0, 3)},
      {T, 6, "yw", R(6, 11)},
      {T, 15, "yw", R(15, 18)},
      {T, 0, "2yw", R(0, 5)},
      {T, 0, "yW", R(0, 3)},
      {T, 3, "yW", R(3, 11)},
      {T, 0, "ye", R(0, 2)},
      {T, 1, "ye", R(1, 5)},
      {T, 17, "ye", ""},
      {T, 3, "yE", R(3, 8)},
      {T, 0, "2yE", R(0, 8)},
      {T, 0, "yb", ""},
      {T, 3, "yb", R(0, 3)},
      {T, 7, "2yb", R(5, 7)},
      {T, 7, "3yb", R(3, 7)},
      {T, 7, "yB", R(3, 7)},
      {T, 3, "yge", R(1, 4)},
      {T, 0, "yge", R(0, 1)},
      {T, 11, "ygE", R(7, 12)},
      {T, 9, "y0", ""},
      {T, 12, "y0", R(9, 12)},
      {T, 12, "3y0", R(9, 12)},
      {T, 0, "yh", ""},
      {T, 12, "2yh", R(10, 12)},
      {T, 10, "5yh", R(9, 10)},  // never before the line's start
      {T, 6, "2yl", R(6, 8)},
      {T, 6, "5yl", R(6, 8)},
      {T, 8, "yl", R(8, 9)},
      {T, 14, "3yl", R(14, 15)},
      {T, 11, "y^", std::nullopt},
      {T, 12, "y^", R(11, 13)},
      {T, 9, "y^", R(9, 11)},
      {T, 12, "3y^", R(11, 13)},
      {T, 1, "yG", R(1, 17)},
      {T, 17, "yG", ""},
      {T, 1, "3yG", R(1, 17)},
      {T, 11, "ygg", R(0, 14)},
      {T, 11, "3ygg", R(0, 14)},
      {T, 3, "ygg", R(0, 9)},
  });
}

TEST(NormalYank, MatchingPair) {
  const std::string P = "a(b[c]d)e\n";
  runYankCases({
      {T, 0, "y%", std::nullopt},
      {P, 1, "y%", R(P, 1, 8)},
      {P, 7, "y%", R(P, 1, 8)},
      {P, 3, "3y%", R(P, 3, 6)},
      {P, 0, "y%", std::nullopt},  // a bracket further on is not looked for
      {"a(b\n", 1, "y%", std::nullopt},
      // After yG the editing point is at the text's end; y% still reads at
      // the cursor.
      {P, 1, "y%", R(P, 1, 8), "yG"},
      {P, 5, "y%", R(P, 3, 6), "yG"},
  });
}

TEST(NormalYank, CharacterSearches) {
  const std::string F = "abcab\ncab\n";  // b at 1, 4 and 8; LFs at 5 and 9
  runYankCases({
      {F, 0, "yfb", R(F, 0, 2)},
      {F, 1, "yfb", R(F, 1, 5)},
      {F, 4, "2yfb", R(F, 4, 9)},  // only one follows: the last one found
      {F, 8, "yfb", std::nullopt},
      {F, 0, "ytb", R(F, 0, 1)},
      {F, 0, "ytc", R(F, 0, 2)},
      {F, 0, "2ytb", R(F, 0, 4)},
      {F, 0, "yf\n", R(F, 0, 6)},  // an LF is an ordinary target
      {F, 0, "yfz", std::nullopt},
      {F, 2, "yTb", ""},
      {F, 1, "yFb", std::nullopt},
      {F, 4, "yFb", R(F, 1, 4)},
      {F, 8, "2yFb", R(F, 1, 8)},
      {F, 8, "yTb", R(F, 5, 8)},
      {F, 8, "9yTa", R(F, 1, 8)},
      {F, 0, "yff", std::nullopt},  // the prefix letter itself is a target
      {"af1f\n", 0, "yff", "af"},
      {"a1b1\n", 0, "2yt1", "a1b"},
  });
}

TEST(NormalYank, Matches) {
  const std::vector<MatchRange> m = {{2, 3}, {8, 9}, {15, 16}};
  runYankCases({
      {T, 0, "yn", std::nullopt},
      {T, 5, "yN", std::nullopt},
      {T, 0, "yn", R(0, 2), "", m},
      {T, 2, "yn", R(2, 8), "", m},
      {T, 0, "2yn", R(0, 8), "", m},
      {T, 15, "yn", std::nullopt, "", m},  // wraps to index 2
      {T, 3, "yN", std::nullopt, "", m},
      {T, 9, "yN", R(2, 9), "", m},
      {T, 16, "yN", R(8, 16), "", m},
      {T, 16, "2yN", R(2, 16), "", m},
  });
}

// Keys after "y" that name no yank, and the count, which only comes first.
TEST(NormalYank, KeysThatEndSilently) {
  for (const char* keys : {"yj", "yc", "y2", "y1", "yD", "yJ", "yX", "yY", "y<", "y>", "yz", "y/", "y ", "yaw", "yaW",
                           "yix", "ygx", "yg0", "y\x7f", "y#", "y\xff", "yd"}) {
    // "yd" waits for the deletion that follows: nothing is sent either.
    const AppState app = typeKeys(at(T, 3), keys);
    EXPECT_EQ(kinds(app), "") << shown(keys);
    EXPECT_EQ(app.cursorIdx, 3);
    EXPECT_EQ(test::pending(app), std::string(keys) == "yd" ? "yd" : "") << shown(keys);
  }
  // The digit ends the yank; "w" is then the plain motion.
  const AppState moved = typeKeys(at(T, 0), "y2w");
  EXPECT_EQ(kinds(moved), "D");
  EXPECT_EQ(moved.cursorIdx, 3);
  // The prefixes wait for their next key.
  for (const char* keys : {"yf", "yt", "yF", "yT", "yg", "yi", "ya", "3yd"})
    EXPECT_EQ(test::pending(typeKeys(at(T, 0), keys)), keys);
  // After a yank the next key starts a new command.
  EXPECT_EQ(typeKeys(at(T, 0), "yyw").cursorIdx, 3);
}

// "yx" is the yank-delete of "x": the frame, then the removed text.
TEST(NormalYank, YankDeleteOfCharacters) {
  const AppState yx = typeKeys(at(T, 3), "2yx");
  EXPECT_EQ(kinds(yx), "DY");
  EXPECT_EQ(test::yanked(yx), "cd");
  EXPECT_EQ(text(yx), "ab .ef\n  gh\n\nxy\n");
}

TEST(NormalYank, BracketObjects) {
  const std::string X = "x(a(b)c)y (z) ()\n";  // ( at 1, 3, 10, 14; ) at 5, 7, 12, 15
  runYankCases({
      {X, 1, "yi(", R(X, 2, 7)},
      {X, 3, "yi(", R(X, 4, 5)},
      {X, 7, "yi(", R(X, 4, 5)},
      {X, 9, "yi(", R(X, 4, 5)},
      {X, 0, "yi)", R(X, 4, 5)},
      {X, 6, "yi)", R(X, 2, 7)},
      {X, 6, "ya)", R(X, 1, 8)},
      {X, 1, "ya(", R(X, 1, 8)},
      {X, 1, "3ya(", R(X, 1, 8)},
      {X, 11, "yi)", R(X, 11, 12)},
      {X, 14, "yi(", std::nullopt},  // an empty pair
      {X, 15, "yi)", std::nullopt},
      {X, 14, "ya(", R(X, 14, 16)},
      {X, 15, "ya)", R(X, 14, 16)},
      {X, 0, "yi(", std::nullopt},
      {X, 0, "ya(", std::nullopt},
      {X, 16, "yi)", std::nullopt},
      {X, 16, "ya)", std::nullopt},
      // On the text's last character the backward search starts past the
      // text: silent, though a "(" lies before the cursor.
      {X, 16, "yi(", std::nullopt},
      {X, 16, "ya(", std::nullopt},
      {"[a]\n", 3, "ya[", std::nullopt},
      {"{a}", 2, "ya{", std::nullopt},
      {"<a>", 2, "yi<", std::nullopt},
      {"((x))\n", 0, "yi(", "(x)"},
      {"((x))\n", 1, "yi(", "x"},
      {"((x))\n", 4, "yi)", "(x)"},
      {"((x))\n", 0, "ya(", "((x))"},
      {")(a)\n", 0, "yi)", "a"},
      {"x(ab\n", 3, "yi(", std::nullopt},
      {"ab)c\n", 0, "yi)", std::nullopt},
      {"x(ab)\n", 5, "yi(", std::nullopt},
      {"x(ab)\n", 4, "yi(", "ab"},
      {"a[b{c<d>e}f]g\n", 12, "yi[", "b{c<d>e}f"},
      {"a[b{c<d>e}f]g\n", 5, "yi<", "d"},
      {"a[b{c<d>e}f]g\n", 0, "yi}", "c<d>e"},
      {"a[b{c<d>e}f]g\n", 0, "ya]", "[b{c<d>e}f]"},
      {"a[b{c<d>e}f]g\n", 6, "ya>", "<d>"},
      {"(a\nb)\n", 3, "yi(", "a\nb"},  // across lines
  });
}

TEST(NormalYank, WordObjects) {
  runYankCases({
      {T, 0, "yiw", R(0, 2)},
      {T, 1, "yiw", R(0, 2)},
      {T, 5, "yiw", R(5, 6)},
      {T, 2, "yiw", R(0, 5)},  // from a blank the neighbouring words come along
      {T, 3, "yiW", R(3, 8)},
      {T, 3, "3yiW", R(3, 8)},
      {"\n\n\n", 2, "yiw", std::nullopt},
      {"\n\n\n", 0, "yiw", "\n\n\n"},
  });
}

// Bytes 128 to 255 are punctuation to the word automata and ordinary
// characters to every other lookup.
TEST(NormalYank, HighBytes) {
  const std::string H = "a\xe9\xe9 \xff\x80\n\xc3z\n";  // LFs at 6 and 9
  runYankCases({
      {H, 0, "yy", R(H, 0, 7)},
      {H, 8, "yk", H},
      {H, 1, "y$", R(H, 1, 6)},
      {H, 0, "yw", R(H, 0, 1)},
      {H, 1, "yiw", R(H, 1, 3)},
      {H, 4, "yiW", R(H, 4, 6)},
      {H, 0, "yf\xff", R(H, 0, 5)},
      {H, 8, "yF\x80", R(H, 5, 8)},
      {H, 5, "yl", R(H, 5, 6)},
      {H, 5, "yb", R(H, 4, 5)},
  });
}

}  // namespace
}  // namespace quirn
