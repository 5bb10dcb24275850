/*
 * Checks the cursor lookups that the motions and text objects build on: line starts, character and
 * bracket searches, runs of one character class and around-word ranges. Each takes a buffer and a
 * cursor and answers with an index or a truth value. For the searches, -1 means that nothing was
 * found, while the cursor itself comes back when no character lies under it. Most tables go
 * through onLayouts; a few cases build their buffer by hand, because where the text is split into
 * pieces matters there.
 */
#include "fcore/cursor/cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "motion/layout-check.h"

namespace quirn::test {
namespace {

using Cursor::ToNextChr;
using Cursor::ToOpenChrPrev;
using Cursor::ToPrevChr;

// Byte 255 is negative where char is signed, so it shows up any lookup that forgets to go through
// an unsigned value.
const std::string b255(1, '\xff');

// ---------------------------------------------------------------- line positions

TEST(CursorLine, Vi0) {
  // The LFs are at 2, 5 and 6. On an LF the expected answer is that LF's own index, not the start
  // of the line it ends: 2 gives 2, though its line starts at 0.
  const std::string t = "ab\ncd\n\nef";
  const std::int32_t want[] = {0, 0, 2, 3, 3, 5, 6, 7, 7};
  for (std::int32_t c = 0; c < 9; ++c) EXPECT_EQ(onLayouts(t, c, Cursor::vi0), want[c]) << c;
  EXPECT_EQ(Cursor::vi0(LineGap::goToIdx(LineGap::fromString(B(t)), 9), 9), 9);  // past the end
  EXPECT_EQ(Cursor::vi0(LineGap::empty(), 0), 0);
  // The cursor's line starts in an earlier piece.
  EXPECT_EQ(Cursor::vi0(buffer({"xy\n"}, {"ab"}), 4), 3);
  // No break lies between the pieces, so the line start is found across the border, at 0.
  EXPECT_EQ(Cursor::vi0(buffer({"ab"}, {"cd"}), 3), 0);
  // Through the recorded breaks: a CR LF line begins after its LF, a lone CR ends a line.
  EXPECT_EQ(Cursor::vi0(LineGap::fromString(B("ab\r\ncd")), 5), 4);
  EXPECT_EQ(Cursor::vi0(LineGap::fromString(B("ab\rcd")), 4), 3);
  // A cursor on the lone CR still gets the start of its line, unlike a cursor on an LF.
  EXPECT_EQ(Cursor::vi0(LineGap::fromString(B("ab\rcd")), 2), 0);
}

TEST(CursorLine, LineTests) {
  const std::string t = "ab\ncd\n\nef";
  // trueAt lists the cursors from 0 to 9 where the test holds; at all others it must be false.
  // isCursorAtStartOfLine holds on an LF or at the text's end, and isPrevChrStartOfLine at 0,
  // after an LF or at the end. isOnNewlineAfterChr leaves out 6, because the character before that
  // LF is itself an LF.
  struct Case {
    const char* name;
    bool (*test)(const LineGap&, std::int32_t);
    std::vector<std::int32_t> trueAt;
  } cases[] = {
      {"isCursorAtStartOfLine", Cursor::isCursorAtStartOfLine, {2, 5, 6, 9}},
      {"isPrevChrStartOfLine", Cursor::isPrevChrStartOfLine, {0, 3, 6, 7, 9}},
      {"isNextChrEndOfLine", Cursor::isNextChrEndOfLine, {1, 4, 5, 8, 9}},
      {"isOnNewlineAfterChr", Cursor::isOnNewlineAfterChr, {2, 5}},
  };
  for (const auto& k : cases) {
    for (std::int32_t c = 0; c <= 9; ++c) {
      bool want = std::find(k.trueAt.begin(), k.trueAt.end(), c) != k.trueAt.end();
      EXPECT_EQ(onLayouts(t, c, k.test), want) << k.name << " at " << c;
    }
  }
  // Only LF is a line break here; the empty text has no characters at all.
  EXPECT_FALSE(Cursor::isCursorAtStartOfLine(LineGap::fromString(B("a\rb")), 1));
  EXPECT_FALSE(Cursor::isPrevChrStartOfLine(LineGap::fromString(B("a\rb")), 2));
  EXPECT_TRUE(Cursor::isCursorAtStartOfLine(LineGap::empty(), 0));
  EXPECT_TRUE(Cursor::isPrevChrStartOfLine(LineGap::empty(), 0));
  EXPECT_FALSE(Cursor::isOnNewlineAfterChr(LineGap::empty(), 0));
  // At the end of the text the answer does not depend on the last character.
  EXPECT_TRUE(Cursor::isPrevChrStartOfLine(LineGap::fromString(B("ab")), 2));
  EXPECT_FALSE(Cursor::isOnNewlineAfterChr(LineGap::fromString(B("ab")), 2));
}

TEST(CursorLine, FirstNonSpaceChr) {
  // The result stays on a character whenever there is one: three spaces from 0 give 2, not 3. So
  // the character found may itself be a space.
  struct Case {
    std::string text;
    std::int32_t start, want;
  } cases[] = {
      {"  \tx\n", 0, 2},  // a tab stops the scan
      {"   \nx", 0, 3},   // a line of spaces: its LF
      {"ab  ", 2, 3},     // spaces to the end: the last character
      {"x\n   y", 2, 5},
      {"   ", 0, 2},
      {"", 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(onLayouts(c.text, c.start, Cursor::firstNonSpaceChr), c.want) << shown(c.text) << " " << c.start;
}

// ---------------------------------------------------------------- character search

TEST(CursorSearch, ToNextAndPrevChr) {
  // Each row asks both directions from the same cursor. When fewer than count matches exist, the
  // last one found is the answer: the third 'c' after 0 in "abcabc" gives 5. Only a search without
  // a single match gives -1.
  struct Case {
    std::string text;
    std::int32_t cursor, count;
    char chr;
    std::int32_t next, prev;
  } cases[] = {
      {"abcabc", 0, 1, 'c', 2, -1},  {"abcabc", 0, 2, 'c', 5, -1}, {"abcabc", 0, 3, 'c', 5, -1},
      {"abcabc", 0, 1, 'a', 3, -1},  // the cursor's own character does not count
      {"abcabc", 0, 1, 'z', -1, -1}, {"ab\ncd", 0, 1, 'd', 4, -1},  {"abcabc", 5, 1, 'a', -1, 3},
      {"abcabc", 5, 2, 'a', -1, 0},  {"abcabc", 5, 3, 'a', -1, 0},  {"ab\ncd", 4, 1, '\n', -1, 2},
      {"a\nb\nc", 0, 2, '\n', 3, -1}, {"x" + b255 + "y" + b255, 0, 2, '\xff', 3, -1},
      {"abcabc", 3, 1, 'c', 5, 2},
  };
  for (const auto& c : cases) {
    // Without the cast, '\xff' could reach the search as a negative number instead of 255.
    auto chr = static_cast<std::uint8_t>(c.chr);
    EXPECT_EQ(onLayouts(c.text, c.cursor,
                        [&](const LineGap& b, std::int32_t cur) { return ToNextChr::foldNext(b, cur, c.count, chr); }),
              c.next)
        << shown(c.text) << " [" << c.cursor << "] " << c.count << " " << c.chr;
    EXPECT_EQ(onLayouts(c.text, c.cursor,
                        [&](const LineGap& b, std::int32_t cur) { return ToPrevChr::foldPrev(b, cur, c.count, chr); }),
              c.prev)
        << shown(c.text) << " [" << c.cursor << "] " << c.count << " " << c.chr;
  }
  // On the last character nothing follows; from 0 nothing precedes.
  for (char chr : {'a', 'b', 'c'}) {
    // The loop includes the cursor's own character, 'c' here and 'a' below, which must not count
    // as a match.
    EXPECT_EQ(ToNextChr::foldNext(LineGap::goToIdx(LineGap::fromString(B("abc")), 2), 2, 1, chr), -1);
    EXPECT_EQ(ToPrevChr::foldPrev(LineGap::fromString(B("abc")), 0, 2, chr), -1);
  }
}

TEST(CursorSearch, ToOpenChrPrev) {
  // The scan begins with the character under the cursor and pairs off nested brackets on its way
  // back. From 5 in "(a(b)c)" the ")" at 4 cancels the "(" at 2, leaving 0. From 4 the answer is
  // also 0, since that ")" is counted too.
  struct Case {
    std::string text;
    std::int32_t cursor, want;
  } cases[] = {
      {"(a(b)c)", 5, 0}, {"(a(b)c)", 3, 2}, {"(a(b)c)", 2, 2},  // on an opening bracket
      {"(a(b)c)", 4, 0},                                       // on the inner closing bracket
      {"a)b", 2, -1},    {"x(y", 2, 1},     {"(\n(\n)\n", 5, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(onLayouts(c.text, c.cursor,
                        [](const LineGap& b, std::int32_t cur) { return ToOpenChrPrev::foldPrev(b, cur, '(', ')'); }),
              c.want)
        << shown(c.text) << " [" << c.cursor << "]";
  }
  // Only the pair passed in is counted, so the "<" on the way back has no effect.
  EXPECT_EQ(ToOpenChrPrev::foldPrev(LineGap::fromString(B("[a<b]")), 3, '[', ']'), 0);
}

// ---------------------------------------------------------------- brackets

TEST(CursorBrackets, MatchPair) {
  // Only brackets of the cursor's own kind are counted, so crossing pairs still match: in
  // "(a[b)c]" 0 pairs with 4 and 2 with 6. A cursor on a character that is no bracket gives -1, as
  // does a bracket without a partner, such as the outer one in "((a)".
  struct Case {
    std::string text;
    std::int32_t cursor, want;
  } cases[] = {
      {"(a[b)c]", 0, 4}, {"(a[b)c]", 4, 0}, {"(a[b)c]", 2, 6}, {"((a)", 0, -1},  {"((a)", 1, 3},
      {"a<b>", 3, 1},    {"a<b>", 0, -1},   {"{x\n{y}\n}", 0, 7}, {"{x\n{y}\n}", 7, 0}, {"a)", 1, -1},
      {"([{<>}])", 1, 6}, {"([{<>}])", 3, 4}, {"x" + b255 + "(" + b255 + ")", 2, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(onLayouts(c.text, c.cursor, Cursor::matchPair), c.want) << shown(c.text) << " [" << c.cursor << "]";
}

TEST(CursorBrackets, NextPairChr) {
  // The character under the cursor counts, the scan goes on across line ends, and quotes are not
  // pair characters.
  struct Case {
    std::string text;
    std::int32_t cursor, want;
  } cases[] = {
      {"ab(c", 0, 2}, {"ab(c", 2, 2}, {"abc", 0, -1}, {"a\n>", 0, 2}, {"a\"'b", 0, -1}, {"x]", 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(onLayouts(c.text, c.cursor, Cursor::nextPairChr), c.want) << shown(c.text) << " [" << c.cursor << "]";
}

// Past the text, or on the empty text, the searches return the cursor.
TEST(CursorSearch, NoCharacterUnderTheCursor) {
  // The text holds an 'a' and a bracket pair before the cursor, so returning 4 shows that the
  // backward searches do not even start.
  LineGap end = LineGap::goToEnd(LineGap::fromString(B("a(b)")));
  LineGap empty = LineGap::empty();
  for (const LineGap& b : {end, empty}) {
    std::int32_t c = b.textLength;
    EXPECT_EQ(ToNextChr::foldNext(b, c, 1, 'a'), c);
    EXPECT_EQ(ToPrevChr::foldPrev(b, c, 1, 'a'), c);
    EXPECT_EQ(ToOpenChrPrev::foldPrev(b, c, '(', ')'), c);
    EXPECT_EQ(Cursor::matchPair(b, c), c);
    EXPECT_EQ(Cursor::nextPairChr(b, c), c);
    EXPECT_EQ(Cursor::firstContiguousAlpha(b, c), c);
    EXPECT_EQ(Cursor::lastContiguousNonSpace(b, c), c);
    EXPECT_EQ(Cursor::aroundWordPrev(b, c), c);
    EXPECT_EQ(Cursor::aroundWORDNext(b, c), c);
  }
}

// ---------------------------------------------------------------- runs of one class

TEST(CursorRuns, FirstAndLast) {
  using Fn = std::int32_t (*)(const LineGap&, std::int32_t);
  // The first function walks back and the last one forward, both ends inclusive. If the cursor's
  // character is not of the class, the bounds cross over: on the period at 3 the alpha run is 4 to
  // 2, an empty range. CR belongs to a run of space, but LF ends it.
  struct Case {
    std::string text;
    std::int32_t cursor;
    Fn first, last;
    std::int32_t wantFirst, wantLast;
  } cases[] = {
      {"foo.bar baz", 1, Cursor::firstContiguousAlpha, Cursor::lastContiguousAlpha, 0, 2},
      {"foo.bar baz", 3, Cursor::firstContiguousPunct, Cursor::lastContiguousPunct, 3, 3},
      {"foo.bar baz", 7, Cursor::firstContiguousSpace, Cursor::lastContiguousSpace, 7, 7},
      {"foo.bar baz", 5, Cursor::firstContiguousNonSpace, Cursor::lastContiguousNonSpace, 0, 6},
      {"foo.bar baz", 9, Cursor::firstContiguousAlpha, Cursor::lastContiguousAlpha, 8, 10},
      {"foo.bar baz", 3, Cursor::firstContiguousAlpha, Cursor::lastContiguousAlpha, 4, 2},  // not of the class
      {"a \r\nb", 1, Cursor::firstContiguousSpace, Cursor::lastContiguousSpace, 1, 2},
      {"a \r\nb", 2, Cursor::firstContiguousSpace, Cursor::lastContiguousSpace, 1, 2},
      {"ab\nc", 0, Cursor::firstContiguousNonSpace, Cursor::lastContiguousNonSpace, 0, 1},
      {"a" + b255 + "b", 1, Cursor::firstContiguousPunct, Cursor::lastContiguousPunct, 1, 1},
      {"a" + b255 + "b", 1, Cursor::firstContiguousNonSpace, Cursor::lastContiguousNonSpace, 0, 2},
      {"..,;", 2, Cursor::firstContiguousPunct, Cursor::lastContiguousPunct, 0, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(onLayouts(c.text, c.cursor, c.first), c.wantFirst) << shown(c.text) << " [" << c.cursor << "]";
    EXPECT_EQ(onLayouts(c.text, c.cursor, c.last), c.wantLast) << shown(c.text) << " [" << c.cursor << "]";
  }
}

// ---------------------------------------------------------------- around-word text objects

TEST(CursorTextObjects, AroundWordAndWORD) {
  const std::string foo = "foo.bar  baz!!  x";
  // Both pairs hold inclusive first and last indexes. From a word the range takes in the blanks
  // after it: 5 in foo gives 4 to 8. From a blank it takes the blank run, the next word and any
  // blanks after that: 5 in "hello world  foo\n" gives 5 to 12. An LF under the cursor is a range
  // of its own.
  struct Case {
    std::string text;
    std::int32_t cursor;
    std::pair<std::int32_t, std::int32_t> word, WORD;
  } cases[] = {
      {foo, 1, {0, 2}, {0, 8}},
      {foo, 3, {3, 3}, {0, 8}},
      {foo, 5, {4, 8}, {0, 8}},
      {foo, 7, {7, 11}, {7, 15}},
      {foo, 12, {12, 15}, {9, 15}},
      {foo, 14, {14, 16}, {14, 16}},
      {foo, 16, {16, 16}, {16, 16}},
      {"hello world  foo\n", 5, {5, 12}, {5, 12}},
      {"a  \n  b", 0, {0, 2}, {0, 2}},
      {"a  \n  b", 1, {1, 2}, {1, 2}},
      {"a  \n  b", 3, {3, 3}, {3, 3}},
      {"a  \n  b", 4, {4, 6}, {4, 6}},
      {"ab\r\ncd", 0, {0, 2}, {0, 2}},
      {"ab\r\ncd", 2, {2, 2}, {2, 2}},
      {"ab\r\ncd", 3, {3, 3}, {3, 3}},
      {"a\n\nb", 2, {2, 2}, {2, 2}},
      {"  ab", 1, {0, 3}, {0, 3}},
      {"  ab", 2, {2, 3}, {2, 3}},
      {"x", 0, {0, 0}, {0, 0}},
      {"a" + b255 + "b", 1, {1, 1}, {0, 2}},
      {"a\t\v\f b", 0, {0, 4}, {0, 4}},
      {"hello world", 1, {0, 5}, {0, 5}},
      {"hello world", 3, {0, 5}, {0, 5}},
  };
  for (const auto& c : cases) {
    auto at = [&](auto fn) { return onLayouts(c.text, c.cursor, fn); };
    EXPECT_EQ(std::make_pair(at(Cursor::aroundWordPrev), at(Cursor::aroundWordNext)), c.word)
        << "word " << shown(c.text) << " [" << c.cursor << "]";
    EXPECT_EQ(std::make_pair(at(Cursor::aroundWORDPrev), at(Cursor::aroundWORDNext)), c.WORD)
        << "WORD " << shown(c.text) << " [" << c.cursor << "]";
  }
  // The pieces he, llo, " wor", ld, with the cursor in the second right piece.
  LineGap b = buffer({}, {"he", "llo", " wor", "ld"});
  // The same text with "he" to the left of the editing point, so the walk back from 3 must cross
  // from the right pieces to the left.
  LineGap mid = buffer({"he"}, {"llo", " wor", "ld"});
  for (auto [buf, cursor] : {std::pair{b, 1}, std::pair{b, 3}, std::pair{mid, 3}}) {
    EXPECT_EQ(Cursor::aroundWordPrev(buf, cursor), 0) << cursor;
    // Index 5 is the blank that opens the piece " wor"; the range must reach into that piece and
    // stop before the "w" at 6.
    EXPECT_EQ(Cursor::aroundWordNext(buf, cursor), 5) << cursor;
  }
}

}  // namespace
}  // namespace quirn::test
