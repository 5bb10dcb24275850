/*
 * Pins down how a text buffer, held as pieces on either side of an editing point, behaves when it
 * is moved, read, edited and scanned for line breaks. Test buffers are built from literal left and
 * right pieces, one operation runs, and the result is compared as a drawing such as "[abc] |
 * [def]", where the bar is the editing point. The exact cutting and joining of pieces is therefore
 * part of what is tested, not only the text. Operations hand back a new buffer and leave their
 * argument usable, so one buffer can serve several checks. Two limits recur in the numbers: pieces
 * join only up to 1024 bytes and 32 line breaks together.
 */
#include "lib/line-gap/line-gap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/buffers.h"

namespace quirn::test {
namespace {

using V = std::vector<std::int32_t>;

// n must not be negative: the cast to size_t would turn it into a huge length.
std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

V vec(const LineBreaks& v) { return v.toVector(); }
// Keeps the list's own order, head first. On the right side the head is the first piece after the
// editing point; on the left it is the piece nearest the point, so left lists read backwards
// compared with the text.
std::vector<V> vectors(const List<LineBreaks>& l) {
  std::vector<V> out;
  for (const auto& v : l) out.push_back(vec(v));
  return out;
}

template <class F>
void expectFailure(F f, FailKind kind, const std::string& message = "") {
  // Only a Failure is caught here; an exception of another type leaves the helper and fails the
  // test. As the message defaults to "", the overflow checks also require that the failure carries
  // no text.
  try {
    f();
    ADD_FAILURE() << "no failure raised";
  } catch (const Failure& e) {
    EXPECT_EQ(e.kind(), kind);
    EXPECT_EQ(e.message(), message);
  }
}

// ------------------------------------------------------------ record and breaks

TEST(LineGapBreaks, CountLineBreaks) {
  // The breaks are byte offsets into the text. In "\r\r\n" the first CR has no LF behind it and
  // counts at 0, while the second belongs to the LF at 2, which gives {0, 2}.
  struct Case {
    std::string text;
    V breaks;
  } cases[] = {
      // A CR LF pair is one break at its LF; a CR is a break when no LF follows.
      {"", {}},          {"\n", {0}},        {"\r", {0}},       {"a\r\nb", {2}},      {"\r\r\n", {0, 2}},
      {"\n\r", {0, 1}},   {"ab\n", {2}},      {"\r\n\r\n", {1, 3}}, {"a\rb\n\n", {1, 3, 4}}, {"a\r", {1}},
      {"\r\r", {0, 1}},   {"\n\r\n", {0, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(vec(LineGap::countLineBreaks(B(c.text))), c.breaks) << c.text;
}

TEST(LineGapBreaks, FromStringAndEmpty) {
  // The whole text becomes one piece to the right of the point. So idx and line, which count what
  // lies before the point, stay 0, while textLength and lineLength already cover the full text.
  LineGap b = LineGap::fromString(B("\n"));
  EXPECT_EQ(b.textLength, 1);
  EXPECT_EQ(b.lineLength, 1);
  EXPECT_EQ(b.line, 0);
  EXPECT_EQ(b.idx, 0);
  EXPECT_EQ(layout(b), "| [\n]");
  EXPECT_EQ(vectors(b.rightLines), (std::vector<V>{{0}}));
  EXPECT_TRUE(b.leftStrings.isEmpty() && b.leftLines.isEmpty());

  LineGap e = LineGap::empty();
  EXPECT_EQ(e.textLength + e.lineLength + e.line + e.idx, 0);
  EXPECT_TRUE(e.rightStrings.isEmpty() && e.leftStrings.isEmpty());
  EXPECT_EQ(text(e), "");
}

TEST(LineGapBreaks, JoinLimits) {
  // Sizes are chosen to sit on the limits: 1000 + 24 bytes is exactly 1024 and 20 + 12 breaks
  // exactly 32. Each failing case goes over by one in a single quantity, so a check that tests
  // only bytes or only breaks is caught. The break positions are all 0 because the cases differ
  // only in their number.
  Bytes a1000 = B(rep('a', 1000)), a24 = B(rep('b', 24)), a25 = B(rep('b', 25)), a1001 = B(rep('a', 1001));
  LineBreaks v20 = LineBreaks::of(V(20, 0)), v12 = LineBreaks::of(V(12, 0)), v13 = LineBreaks::of(V(13, 0));
  LineBreaks v21 = LineBreaks::of(V(21, 0));
  EXPECT_TRUE(LineGap::isInLimit(a1000, a24, v20, v12));
  EXPECT_FALSE(LineGap::isInLimit(a1000, a25, v20, v12));
  EXPECT_FALSE(LineGap::isInLimit(a1001, a24, v20, v12));
  EXPECT_FALSE(LineGap::isInLimit(a1000, a24, v21, v12));
  EXPECT_FALSE(LineGap::isInLimit(a1000, a24, v20, v13));
  EXPECT_FALSE(LineGap::isInLimit(B(rep('a', 600)), B(rep('a', 600)), {}, {}));
  // The byte limit covers all three parts, 500 + 24 + 500 = 1024. In the last case the bytes are
  // few, 5 + 24 + 5, but 20 + 13 = 33 breaks still forbid the join.
  EXPECT_TRUE(LineGap::isThreeInLimit(B(rep('a', 500)), a24, B(rep('a', 500)), v20, v12));
  EXPECT_FALSE(LineGap::isThreeInLimit(B(rep('a', 501)), a24, B(rep('a', 500)), v20, v12));
  EXPECT_FALSE(LineGap::isThreeInLimit(B(rep('a', 5)), a24, B(rep('a', 5)), v20, v13));
}

// ------------------------------------------------------------ moving

TEST(LineGapMove, EmptyBufferStaysEmpty) {
  LineGap e = LineGap::empty();
  // Targets beyond either end are included, since with no pieces on either side a move has nothing
  // to take and must leave all counters at 0.
  for (const LineGap& b : {LineGap::goToStart(e), LineGap::goToEnd(e), LineGap::moveLeft(e), LineGap::moveRight(e),
                           LineGap::goToIdx(e, 5), LineGap::goToIdx(e, -3), LineGap::goToLine(e, 2),
                           LineGap::goToLine(e, -1)}) {
    EXPECT_EQ(layout(b), "|");
    EXPECT_EQ(b.idx + b.line + b.textLength + b.lineLength, 0);
  }
}

TEST(LineGapMove, GoToIdxBoundaries) {
  // The point moves by whole pieces, so it can stop short of the target. With "abc", "def", "ghi"
  // on the right, target 6 is still the end of "def" and the point rests at 3; target 7 lies
  // beyond it, so "def" moves over, joins "abc", and the point rests at 6.
  struct Case {
    std::vector<std::string> left, right;
    std::int32_t target;
    std::string expected;
  } cases[] = {
      // The start of a left piece: exactly at that piece, no join.
      {{"abc", "def", "ghi"}, {}, 3, "[abc] | [def] [ghi]"},
      {{"abc", "def", "ghi"}, {}, 4, "[abc] | [def] [ghi]"},
      // The end of a right piece leaves the earlier piece as the right head.
      {{}, {"abc", "def", "ghi"}, 6, "[abc] | [def] [ghi]"},
      {{}, {"abc", "def", "ghi"}, 7, "[abcdef] | [ghi]"},
      {{}, {"abc", "def", "ghi"}, 9, "[abcdef] | [ghi]"},
      {{}, {"abc", "def", "ghi"}, 10, "[abcdefghi] |"},
      {{"abc", "def"}, {"ghi"}, -1, "| [abcdefghi]"},
      {{"abc", "def"}, {"ghi"}, 6, "[abc] [def] | [ghi]"},
  };
  for (const auto& c : cases) {
    // The result's idx may differ from the target, so code that needs the exact character must
    // still look inside the neighbouring piece.
    LineGap b = LineGap::goToIdx(buffer(c.left, c.right), c.target);
    EXPECT_EQ(layout(b), c.expected) << c.target;
    EXPECT_EQ(invariantError(b), "");
  }
  // A target before the text is not an error; it ends in the same layout as goToStart, joins
  // included.
  LineGap b = buffer({"abc", "def"}, {"ghi"});
  LineGap viaIdx = LineGap::goToIdx(b, -1), viaStart = LineGap::goToStart(b);
  EXPECT_EQ(layout(viaIdx), layout(viaStart));
  EXPECT_EQ(viaIdx.idx, 0);
  EXPECT_EQ(viaIdx.line, 0);
}

TEST(LineGapMove, JoinsDependOnLimits) {
  // A small left piece moving onto a right piece of 1000 characters and 20 breaks.
  std::string big = rep('\n', 20) + rep('x', 980);
  // The first piece meets both limits exactly, 24 + 1000 = 1024 bytes and 12 + 20 = 32 breaks. The
  // second is one byte over with the same breaks, the third one break over with the same bytes.
  struct Case {
    std::string small;
    bool joined;
  } cases[] = {
      {rep('a', 12) + rep('\n', 12), true},
      {rep('a', 13) + rep('\n', 12), false},
      {rep('a', 11) + rep('\n', 13), false},
  };
  for (const auto& c : cases) {
    LineGap b = LineGap::moveLeft(buffer({c.small}, {big}));
    EXPECT_EQ(b.rightStrings.length(), c.joined ? 1 : 2);
    EXPECT_EQ(invariantError(b), "");
    EXPECT_EQ(text(b), c.small + big);
  }
}

TEST(LineGapMove, JoinKeepsACrLfPairOneBreak) {
  LineGap b = LineGap::moveLeft(buffer({"a\r"}, {"\nb"}));
  EXPECT_EQ(layout(b), "| [a\r\nb]");
  // Scanned alone, "a\r" has a break at 1 and "\nb" one at 0. Shifting and chaining those entries
  // would give {1, 2}, two breaks for one pair, so a join has to drop the CR's entry when an LF
  // follows.
  EXPECT_EQ(vectors(b.rightLines), (std::vector<V>{{2}}));
  EXPECT_EQ(b.lineLength, 1);
}

TEST(LineGapMove, GoToStartJoinsFromTheEnd) {
  // Each piece is 10 bytes with one break, so the break limit is reached long before the byte
  // limit. Pieces are taken from the end of the text and gathered 32 at a time, which leaves the
  // odd 4 of the 100 lines in the first piece.
  std::vector<std::string> pieces(100, "123456789\n");
  LineGap b = LineGap::goToStart(buffer(pieces, {}));
  std::vector<std::int32_t> lines;
  for (const auto& v : b.rightLines) lines.push_back(v.size());
  EXPECT_EQ(lines, (V{4, 32, 32, 32}));
  EXPECT_EQ(b.idx, 0);
  EXPECT_EQ(b.line, 0);
  LineGap end = LineGap::goToEnd(b);
  EXPECT_EQ(end.idx, 1000);
  EXPECT_EQ(end.line, 100);
  EXPECT_TRUE(end.rightStrings.isEmpty());
}

TEST(LineGapMove, GoToLine) {
  // Each piece holds one line break.
  std::vector<std::string> pieces = {"aa\n", "bb\n", "cc\n", "dd\n"};
  LineGap start = LineGap::goToStart(buffer(pieces, {}));
  LineGap spread = buffer({"aa\n", "bb\n"}, {"cc\n", "dd\n"});  // line 2
  struct Case {
    LineGap b;
    std::int32_t lineNumber;
    std::string expected;
  } cases[] = {
      {spread, 0, "| [aa\nbb\ncc\n] [dd\n]"},
      {spread, -4, "| [aa\nbb\ncc\n] [dd\n]"},
      {spread, 3, "[aa\n] [bb\n] | [cc\n] [dd\n]"},  // L - 1 = line: unchanged
      {spread, 4, "[aa\n] [bb\ncc\n] | [dd\n]"},
      {spread, 5, "[aa\n] [bb\ncc\ndd\n] |"},
      {spread, 2, "[aa\n] | [bb\n] [cc\n] [dd\n]"},
      {spread, 1, "[aa\n] | [bb\n] [cc\n] [dd\n]"},
      {start, 1, "| [aa\nbb\ncc\ndd\n]"},
  };
  for (const auto& c : cases) {
    LineGap b = LineGap::goToLine(c.b, c.lineNumber);
    EXPECT_EQ(layout(b), c.expected) << c.lineNumber;
    EXPECT_EQ(invariantError(b), "");
  }
  // Unchanged even when the right head holds no break.
  LineGap noBreak = buffer({"a\n"}, {"bcd", "e\n"});
  EXPECT_EQ(layout(LineGap::goToLine(noBreak, 2)), layout(noBreak));
}

// ------------------------------------------------------------ line numbers

TEST(LineGapLines, Conversions) {
  for (const LineGap& b : layouts("a\nb\nc", 2, 1)) {
    std::int32_t expectLine[] = {0, 0, 1, 1, 2, 2};
    for (std::int32_t i = 0; i <= 5; ++i) EXPECT_EQ(LineGap::idxToLineNumber(b, i), expectLine[i]) << i;
    EXPECT_EQ(LineGap::idxToLineNumber(b, -3), 0);
    EXPECT_EQ(LineGap::idxToLineNumber(b, 40), 2);
    std::int32_t expectIdx[] = {0, 1, 3, 5};
    for (std::int32_t l = 0; l <= 3; ++l) EXPECT_EQ(LineGap::lineNumberToIdx(LineGap::goToLine(b, l), l), expectIdx[l]);
    EXPECT_EQ(LineGap::lineNumberToIdx(b, -2), 0);
  }
  LineGap crlf = LineGap::fromString(B("a\r\nb"));
  EXPECT_EQ(LineGap::idxToLineNumber(crlf, 2), 0);
  EXPECT_EQ(LineGap::idxToLineNumber(crlf, 3), 1);
  EXPECT_EQ(LineGap::lineNumberToIdx(crlf, 1), 2);
  // Arithmetic on the line number is checked: the lowest value raises a failure instead of
  // wrapping round, whereas a small negative such as -2 above is simply taken as the start.
  expectFailure([&] { LineGap::lineNumberToIdx(crlf, INT32_MIN); }, FailKind::Overflow);
}

TEST(LineGapLines, PointAfterPieceWithoutBreaks) {
  // Exactly two breaks before the editing point, the left head holds none.
  LineGap b = buffer({"a\n", "b\n", "ccc"}, {"dd\n"});
  EXPECT_EQ(LineGap::lineNumberToIdx(b, 2), 3);
  EXPECT_EQ(LineGap::idxToLineNumber(b, b.idx), b.line);
}

TEST(LineGapLines, Searches) {
  // For 5 in {3, 8, 20}, binSearch gives 0, the last entry not above it, and forwardBinSearch
  // gives 1, the first entry not below it. On an exact hit such as 8 both give the same index.
  // Below the first entry binSearch gives -1; above the last, forwardBinSearch gives the size, 3.
  LineBreaks v = LineBreaks::of({3, 8, 20});
  struct Case {
    std::int32_t x, bin, forward;
  } cases[] = {{5, 0, 1}, {8, 1, 1}, {2, -1, 0}, {25, 2, 3}, {3, 0, 0}, {20, 2, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(LineGap::binSearch(v, c.x), c.bin) << c.x;
    EXPECT_EQ(LineGap::forwardBinSearch(v, c.x), c.forward) << c.x;
  }
  // An empty list gives 0 from both searches, also from binSearch, where -1 might be expected; a
  // caller can't use the result as an index without checking the size.
  EXPECT_EQ(LineGap::binSearch({}, 4), 0);
  EXPECT_EQ(LineGap::forwardBinSearch({}, 4), 0);
  // The linear searches are strict. Forward from 1 skips the equal 8 and stops at 20, index 2;
  // backward from 2 skips 20 and 8 and stops at 3, index 0. Running off either end gives the size
  // or -1.
  EXPECT_EQ(LineGap::forwardLinearSearch(v, 8, 1), 2);
  EXPECT_EQ(LineGap::forwardLinearSearch(v, 8, 3), 3);
  EXPECT_EQ(LineGap::reverseLinearSearch(v, 8, 2), 0);
  EXPECT_EQ(LineGap::reverseLinearSearch(v, 3, 2), -1);
}

// ------------------------------------------------------------ access

TEST(LineGapAccess, Sub) {
  // The point is at 6, so 5 and 6 read from the two sides of it, and 14 is the last valid index.
  LineGap b = buffer({"abc", "def"}, {"ghi", "jkl", "mno"});
  EXPECT_EQ(LineGap::sub(b, 0), 'a');
  EXPECT_EQ(LineGap::sub(b, 5), 'f');
  EXPECT_EQ(LineGap::sub(b, 6), 'g');
  EXPECT_EQ(LineGap::sub(b, 14), 'o');
  // The text length itself, 15, is already outside: unlike substring, sub does not clip its index
  // but raises a failure.
  for (std::int32_t i : {15, -1, 100}) expectFailure([&] { LineGap::sub(b, i); }, FailKind::Fail, "not found");
  expectFailure([] { LineGap::sub(LineGap::empty(), 0); }, FailKind::Fail, "not found");
}

TEST(LineGapAccess, Substring) {
  LineGap b = buffer({"abc", "def"}, {"ghi", "jkl", "mno"});
  // The range is clipped at both of its ends after the end has been worked out. Start -2 with
  // length 4 ends at 2 and gives "ab", not four characters from 0; start -5 with length 2 ends
  // before the text and gives nothing.
  struct Case {
    std::int32_t start, length;
    std::string expected;
  } cases[] = {
      {6, 5, "ghijk"}, {7, 7, "hijklmn"}, {9, 3, "jkl"},   {4, 4, "efgh"},  {1, 4, "bcde"},
      {3, 1, "d"},     {0, 3, "abc"},     {0, 15, "abcdefghijklmno"},       {6, 0, ""},
      {15, 2, ""},     {13, 5, "no"},     {-2, 4, "ab"},   {-5, 2, ""},     {2, 20, "cdefghijklmno"},
      {5, -3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(S(LineGap::substring(b, c.start, c.length)), c.expected) << c.start;
  // Reading must not move the point or join pieces, even when the range spans several of them.
  EXPECT_EQ(layout(b), "[abc] [def] | [ghi] [jkl] [mno]");
  EXPECT_EQ(b.idx, 6);
  // The end, start + length, is computed before clipping, so it overflows here although the start
  // is far outside the text.
  expectFailure([&] { LineGap::substring(b, INT32_MAX, 1); }, FailKind::Overflow);
}

TEST(LineGapAccess, ReadersIgnoreTheLayout) {
  // Empty pieces left by deletions, many small pieces, one piece: same answers.
  const std::string t = "ab\ncd\r\nef gh\r\rij\n\nk";
  const std::int32_t n = static_cast<std::int32_t>(t.size());
  // Counts the empty pieces met, so that the test fails if the layouts stop containing them and
  // the checks below lose that case.
  int emptyPieces = 0;
  for (std::int32_t point : {0, 5, n}) {
    for (const LineGap& b : layouts(t, point, static_cast<std::uint32_t>(point) + 7)) {
      ASSERT_EQ(invariantError(b), "");
      for (const auto* side : {&b.leftStrings, &b.rightStrings})
        for (const Bytes& p : *side) emptyPieces += p.empty() ? 1 : 0;
      for (std::int32_t i = 0; i < n; ++i) ASSERT_EQ(LineGap::sub(b, i), static_cast<std::uint8_t>(t[i])) << i;
      for (std::int32_t i = -1; i <= n + 1; ++i) {
        // The expected text clips start and end separately, as substring does: at i = -1 it is the
        // range 0 to 3, three characters.
        EXPECT_EQ(S(LineGap::substring(b, i, 4)), t.substr(std::clamp(i, 0, n), std::clamp(i + 4, 0, n) - std::clamp(i, 0, n)));
        EXPECT_EQ(LineGap::idxToLineNumber(b, i), LineGap::idxToLineNumber(LineGap::fromString(B(t)), i)) << i;
      }
      // The text has six breaks, the CR LF counting once, so its lines run from 0 to 6; -1 and 7
      // to 9 ask for lines outside it.
      for (std::int32_t l = -1; l <= 9; ++l)
        EXPECT_EQ(LineGap::lineNumberToIdx(LineGap::goToLine(b, l), l),
                  LineGap::lineNumberToIdx(LineGap::goToLine(LineGap::fromString(B(t)), l), l))
            << l;
    }
  }
  EXPECT_GT(emptyPieces, 0);  // the layouts do exercise empty pieces
}

// ------------------------------------------------------------ insertion

struct EditCase {
  // `at` may lie outside the text. idx and line describe the point after the insertion, which need
  // not be next to the inserted text.
  std::vector<std::string> left, right;
  std::int32_t at;
  std::string text;
  std::string expected;
  std::int32_t idx, line;
};

void checkInsert(const EditCase& c) {
  LineGap before = buffer(c.left, c.right);
  LineGap b = LineGap::insert(before, c.at, B(c.text));
  EXPECT_EQ(layout(b), c.expected) << c.at;
  EXPECT_EQ(b.idx, c.idx) << c.at;
  EXPECT_EQ(b.line, c.line) << c.at;
  EXPECT_EQ(invariantError(b), "");
  // Holds for an `at` outside the text too: the position is clipped but the inserted text is kept
  // whole.
  EXPECT_EQ(b.textLength, before.textLength + static_cast<std::int32_t>(c.text.size()));
}

TEST(LineGapInsert, PiecesAndPoint) {
  // At 1100 bytes this is over the limit by itself, so it can't join a neighbour and shows where
  // an insertion places a new piece. Short texts show the joins instead: "XY" at 3 between left
  // pieces "abc" and "def" joins the front of "def", and the point moves from 6 to 8 because the
  // text went in before it.
  std::string s1100 = rep('S', 1100);
  EditCase cases[] = {
      {{}, {}, 0, "ab", "[ab] |", 2, 0},
      {{}, {}, 5, "ab", "| [ab]", 0, 0},
      {{}, {}, -1, "ab", "[ab] |", 2, 0},
      {{}, {"abc"}, 0, "XY", "[XY] | [abc]", 2, 0},
      {{"abc"}, {}, 3, "XY", "[abcXY] |", 5, 0},
      {{"abc"}, {"def"}, 3, s1100, "[abc] [" + s1100 + "] | [def]", 1103, 0},
      {{"abc", "def"}, {}, 3, "XY", "[abc] [XYdef] |", 8, 0},
      {{"abc", "def"}, {}, 3, s1100, "[abc] [" + s1100 + "] [def] |", 1106, 0},
      {{}, {"abc", "def"}, 6, "XY", "[abc] | [defXY]", 3, 0},
      {{}, {"abc", "def"}, 9, "XY", "[abcdef] | [XY]", 6, 0},
      {{}, {"abc", "def"}, 3, s1100, "| [abc] [" + s1100 + "] [def]", 0, 0},
      {{"abc", "def"}, {}, -5, "XY", "[XY] | [abcdef]", 2, 0},
      {{"a\nbc\nd"}, {"ef"}, 3, "XY", "[a\nbXYc\nd] | [ef]", 8, 2},
      {{"a\nbc\nd"}, {"ef"}, 0, "XY", "[XYa\nbc\nd] | [ef]", 8, 2},
      {{"a\nbc\nd", "x\ny"}, {}, 3, "XY", "[a\nbXYc\nd] | [x\ny]", 8, 2},
      {{}, {"abc"}, 3, "XY", "| [abcXY]", 0, 0},
  };
  for (const auto& c : cases) checkInsert(c);
}

// When the piece and the new text fit together, the point stays. Otherwise the piece is cut at the
// position and the point moves to the cut; the text joins the left part if that fits, else the
// right part, else it stands alone on the left. So 25 b's join the first 500 a's, while 13 breaks
// can't join a left part that already has 20 and go to the right.
TEST(LineGapInsert, JoinLimitsInsideAPiece) {
  EditCase cases[] = {
      {{}, {rep('a', 1100)}, 1099, "XY", "[" + rep('a', 1099) + "] | [XYa]", 1099, 0},
      {{}, {rep('a', 1000)}, 500, rep('b', 24), "| [" + rep('a', 500) + rep('b', 24) + rep('a', 500) + "]", 0, 0},
      {{}, {rep('a', 1000)}, 500, rep('b', 25), "[" + rep('a', 500) + rep('b', 25) + "] | [" + rep('a', 500) + "]",
       525, 0},
      {{}, {rep('\n', 20) + rep('a', 10)}, 25, rep('\n', 12),
       "| [" + rep('\n', 20) + rep('a', 5) + rep('\n', 12) + rep('a', 5) + "]", 0, 0},
      {{}, {rep('\n', 20) + rep('a', 10)}, 25, rep('\n', 13),
       "[" + rep('\n', 20) + rep('a', 5) + "] | [" + rep('\n', 13) + rep('a', 5) + "]", 25, 20},
      {{}, {rep('a', 10) + rep('\n', 20)}, 5, rep('\n', 13),
       "[" + rep('a', 5) + rep('\n', 13) + "] | [" + rep('a', 5) + rep('\n', 20) + "]", 18, 13},
      {{rep('a', 600) + "\n" + rep('b', 600)}, {}, 1100, rep('X', 10),
       "[" + rep('a', 600) + "\n" + rep('b', 499) + "] | [" + rep('X', 10) + rep('b', 101) + "]", 1100, 1},
      {{rep('a', 600) + "\n" + rep('b', 600)}, {}, 700, rep('X', 1000),
       "[" + rep('a', 600) + "\n" + rep('b', 99) + "] [" + rep('X', 1000) + "] | [" + rep('b', 501) + "]", 1700, 1},
  };
  for (const auto& c : cases) checkInsert(c);
  // The three-way join of 32 breaks: one piece holding exactly the limit.
  LineGap b = LineGap::insert(buffer({}, {rep('\n', 20) + rep('a', 10)}), 25, B(rep('\n', 12)));
  EXPECT_EQ(b.rightLines.head().size(), 32);
}

TEST(LineGapInsert, ACrMeetingAnLfIsSettled) {
  // Splitting a pair makes its CR a break of its own; a text that brings a
  // CR and an LF together (at either of its ends) leaves one break, at the LF.
  LineGap split = LineGap::insert(buffer({}, {"a\r\nb"}), 2, B("X"));
  EXPECT_EQ(layout(split), "| [a\rX\nb]");
  // The pair's single break at 2 becomes two: the CR at 1 now stands alone, and the LF has been
  // pushed to 3.
  EXPECT_EQ(vectors(split.rightLines), (std::vector<V>{{1, 3}}));
  EXPECT_EQ(split.lineLength, 2);

  // The CR was a break of its own before this insertion. Once the LF follows it the entry moves
  // from 1 to 2, and the count stays 1 instead of growing with the new LF.
  LineGap meet = LineGap::insert(buffer({"a\r"}, {}), 2, B("\nb"));
  EXPECT_EQ(layout(meet), "[a\r\nb] |");
  EXPECT_EQ(vectors(meet.leftLines), (std::vector<V>{{2}}));
  EXPECT_EQ(meet.lineLength, 1);
  EXPECT_EQ(meet.line, 1);

  struct Case {
    std::vector<std::string> left, right;
    std::int32_t at;
    std::string text;
    std::int32_t lineLength;
  } cases[] = {
      {{}, {"ab\n"}, 2, "\r", 1},                          // CR before the LF
      {{}, {"a", "\nb"}, 1, "x\r", 1},                     // at a piece boundary
      {{"a\r", ""}, {"", "b"}, 2, "\n", 1},                // across empty pieces
      {{rep('a', 1100) + "\r"}, {}, 1101, "\nb", 1},       // no join
      {{}, {rep('a', 1100) + "\r\n"}, 1101, "\r", 2},     // the pair's CR becomes a lone one
  };
  for (const auto& c : cases) {
    // With 1100 a's the CR and the LF stay in separate pieces, so the pair must be recognised
    // across a piece boundary and not only when a join rescans the text.
    LineGap b = LineGap::insert(buffer(c.left, c.right), c.at, B(c.text));
    EXPECT_EQ(b.lineLength, c.lineLength) << layout(b);
    EXPECT_EQ(invariantError(b), "") << layout(b);
  }
}

// An empty text takes the same path as any other, so it can still change the layout: at the point
// it may leave an empty piece, and in a piece over the limit it cuts, 1100 bytes becoming 500 and
// 600. Code walking the pieces has to accept empty ones.
TEST(LineGapInsert, EmptyString) {
  EditCase cases[] = {
      {{"abc"}, {"def"}, 3, "", "[abc] | [def]", 3, 0},
      {{}, {"abc"}, 1, "", "| [abc]", 0, 0},
      {{}, {"abc"}, 0, "", "[] | [abc]", 0, 0},
      {{rep('a', 1100)}, {}, 500, "", "[" + rep('a', 500) + "] | [" + rep('a', 600) + "]", 500, 0},
  };
  for (const auto& c : cases) checkInsert(c);
}

TEST(LineGapInsert, Overflow) {
  LineGap huge = buffer({"ab"}, {"c"});
  // Only the recorded length is set, which reaches the overflow check without allocating a text of
  // that size.
  huge.textLength = INT32_MAX;
  expectFailure([&] { LineGap::insert(huge, 1, B("x")); }, FailKind::Overflow);
  expectFailure([&] { LineGap::append(huge, B("x")); }, FailKind::Overflow);
}

// ------------------------------------------------------------ appending

TEST(LineGapAppend, JoinsOntoTheLastPiece) {
  LineGap b = LineGap::append(LineGap::empty(), B("ab\n"));
  EXPECT_EQ(layout(b), "[ab\n] |");
  EXPECT_EQ(vectors(b.leftLines), (std::vector<V>{{2}}));
  EXPECT_EQ(b.textLength, 3);
  EXPECT_EQ(b.idx, 3);
  EXPECT_EQ(b.lineLength, 1);
  EXPECT_EQ(b.line, 1);
  b = LineGap::append(b, B("cd"));
  EXPECT_EQ(layout(b), "[ab\ncd] |");
  EXPECT_EQ(b.idx, 5);

  // append does not cut a long text: 2000 bytes stay one piece, and the next byte opens a new one
  // since 2001 is over the limit.
  std::string t2000 = rep('t', 2000);
  LineGap longText = LineGap::append(LineGap::append(LineGap::empty(), B(t2000)), B("x"));
  EXPECT_EQ(layout(longText), "[" + t2000 + "] [x] |");

  // Holds 1000 bytes and 20 breaks. Adding 24 bytes with 12 breaks fills both limits exactly; the
  // next two texts go over by one byte and by one break.
  LineGap full = buffer({rep('\n', 20) + rep('a', 980)}, {});
  EXPECT_EQ(LineGap::append(full, B(rep('\n', 12) + rep('b', 12))).leftStrings.length(), 1);
  EXPECT_EQ(LineGap::append(full, B(rep('\n', 12) + rep('b', 13))).leftStrings.length(), 2);
  EXPECT_EQ(LineGap::append(full, B(rep('\n', 13) + rep('b', 11))).leftStrings.length(), 2);
}

// Loading line by line builds whole lines into pieces closed by either limit,
// for every line length; each piece's breaks are those of its own lines.
TEST(LineGapAppend, LoadingShortAndLongLines) {
  struct Case {
    std::string line;
    std::int32_t breakAt;  // where the line's break is recorded
    // Whichever limit comes first closes the piece: 61-byte lines stop at 16 since 17 would take
    // 1037 bytes, and 302-byte lines at 3 since 4 would take 1208.
    std::size_t linesPerPiece;
  } cases[] = {{"\n", 0, 32},           {"\r\n", 1, 32}, {"\r", 0, 32}, {"x = 42;\n", 7, 32},
               {rep('y', 60) + "\n", 60, 16}, {rep('z', 300) + "\r\n", 301, 3}};
  for (const Case& c : cases) {
    LineGap b = LineGap::empty();
    for (int k = 0; k < 100; ++k) b = LineGap::append(b, B(c.line));
    // Puts the pieces in reading order for the loop below. The cuts made by append survive,
    // because for these line lengths even the short last piece is too much to join the full one
    // before it.
    b = LineGap::goToStart(std::move(b));
    std::size_t lines = 0;
    auto v = b.rightLines.begin();
    for (const Bytes& piece : b.rightStrings) {
      std::string want;
      V breaks;
      // The bound at 100 shortens the last piece: with 32 lines per piece it holds the remaining
      // 4.
      for (std::size_t k = 0; k < c.linesPerPiece && lines + k < 100; ++k) {
        // Must come before the line is added, as want.size() is then the offset at which the line
        // starts in its piece.
        breaks.push_back(static_cast<std::int32_t>(want.size()) + c.breakAt);
        want += c.line;
      }
      ASSERT_EQ(S(piece), want) << c.line.size() << "-byte lines, piece at line " << lines;
      ASSERT_EQ(vec(*v++), breaks) << c.line.size() << "-byte lines, piece at line " << lines;
      lines += breaks.size();
    }
    EXPECT_EQ(lines, 100u);
    EXPECT_EQ(b.lineLength, 100);
  }
}

// appendLines gives the very buffer that appending its lines one by one
// gives: the same pieces with the same breaks, on both sides, from any
// starting buffer (a CR left at its end included).
TEST(LineGapAppend, AppendLinesIsAppendPerLine) {
  // Lines whose number is a multiple of five get no LF and run on into the next, so the line
  // lengths vary from a few bytes to well over a piece.
  std::string mixed;
  for (int i = 0; mixed.size() < 20000; ++i) mixed += rep('a' + i % 26, i * 37 % 1500) + (i % 5 ? "\n" : "");
  std::string crlf;  // CR LF lines, some with a lone CR inside
  for (int i = 0; crlf.size() < 20000; ++i) crlf += rep('a' + i % 26, i * 53 % 700) + (i % 7 ? "\r\n" : "\r-\n");
  const std::string texts[] = {"",
                               "\n",
                               "\n\nab\n\n",
                               "no final lf",
                               "a\rb\r\nc\r",
                               "\r\n\r\r\n",
                               mixed,
                               mixed + "\r\n" + mixed,
                               rep('x', 2000) + "\n" + rep('\n', 40) + "y",
                               // CRs on both sides of a 64-byte boundary, paired or lone
                               "x\n" + rep('a', 61) + "\r\nb\n" + rep('c', 60) + "\rd\n",
                               "x\n" + rep('a', 62) + "\r",
                               // pieces of exactly 1024 bytes: after 1020 q's, and a new one
                               "x\ny\nz\n",
                               "a\n" + rep('b', 1022) + "\n\nc\n",
                               crlf};
  // These starts cover a CR that may pair with the first LF of the text, a point that is not at
  // the end, and a piece with only 4 bytes left before the limit.
  const LineGap starts[] = {LineGap::empty(), buffer({"abc\r"}, {}), buffer({"ab"}, {"c\n", "de\r"}),
                            buffer({rep('q', 1020)}, {})};
  for (const LineGap& start : starts) {
    for (const std::string& t : texts) {
      // A copy is passed in, so that the line-by-line run below starts from the same buffer.
      const LineGap together = LineGap::appendLines(LineGap(start), t);
      const std::string what = shown(t.substr(0, 40)) + " after " + layout(start);
      EXPECT_EQ(bufferDifference(together, appendEachLine(start, t)), "") << what;
      EXPECT_EQ(invariantError(together), "") << what;
    }
  }
}

TEST(LineGapAppend, FromAnyPointAndEdgeTexts) {
  // Appending moves the point to the end first, whatever its position, so the right side ends up
  // empty.
  LineGap b = LineGap::append(buffer({}, {"abc", "def"}), B("gh"));
  EXPECT_EQ(text(b), "abcdefgh");
  EXPECT_EQ(b.idx, b.textLength);
  EXPECT_TRUE(b.rightStrings.isEmpty());

  // An LF appended after a CR makes the pair one break, whether it joins the
  // last piece or not, also behind an empty piece.
  for (const LineGap& before : {buffer({rep('a', 1100) + "\r"}, {}), buffer({"a\r"}, {}), buffer({"a\r", ""}, {})}) {
    LineGap cr = LineGap::append(before, B("\n"));
    EXPECT_EQ(cr.lineLength, 1) << layout(cr);
    EXPECT_EQ(cr.line, 1) << layout(cr);
    EXPECT_EQ(invariantError(cr), "") << layout(cr);
  }

  // An empty text joins the last piece where it fits, and otherwise becomes an empty piece of its
  // own, as after 1100 bytes.
  LineGap same = LineGap::append(buffer({"abc"}, {}), B(""));
  EXPECT_EQ(layout(same), "[abc] |");
  EXPECT_EQ(layout(LineGap::append(LineGap::empty(), B(""))), "[] |");
  EXPECT_EQ(layout(LineGap::append(buffer({rep('a', 1100)}, {}), B(""))), "[" + rep('a', 1100) + "] [] |");
}

// ------------------------------------------------------------ deletion

struct DeleteCase {
  std::vector<std::string> left, right;
  std::int32_t start, length;
  std::string expected;
  std::int32_t idx;
};

TEST(LineGapDelete, Layouts) {
  // The point starts at 3, between the two pieces, and a deletion moves it to the cut. The range
  // is clipped to the text: start -1 with length 2 removes only the "a". A range wholly outside
  // removes nothing but still moves the point, so -5 ends at the start and 9 at the end, with the
  // joins of such a move.
  std::vector<std::string> L = {"abc"}, R = {"defgh"};
  DeleteCase cases[] = {
      {L, R, 3, 0, "[abc] | [defgh]", 3},
      {L, R, 3, -2, "[abc] | [defgh]", 3},
      {L, R, 3, 2, "[abc] | [fgh]", 3},
      {L, R, 4, 2, "[abc] [d] | [gh]", 4},
      {L, R, 4, 4, "[abc] [d] |", 4},
      {L, R, 4, 10, "[abcd] |", 4},
      {L, R, 8, 1, "[abc] [defgh] |", 8},
      {L, R, 9, 1, "[abcdefgh] |", 8},
      {L, R, 1, 1, "[a] | [c] [defgh]", 1},
      {L, R, 1, 4, "[a] | [fgh]", 1},
      {L, R, 0, 3, "[] | [defgh]", 0},
      {L, R, 0, 8, "|", 0},
      {L, R, -1, 2, "| [bc] [defgh]", 0},
      {L, R, -5, 2, "| [abcdefgh]", 0},
      {{"abc"}, {"def", "ghi", "jkl"}, 5, 4, "[abcde] | [jkl]", 5},
      {{"abc"}, {"def", "ghi", "jkl"}, 6, 1, "[abc] [def] | [hi] [jkl]", 6},
      {{"def", "ghi", "jkl"}, {"abc"}, 4, 5, "[def] [g] | [] [abc]", 4},
      {{"def", "ghi", "jkl"}, {"abc"}, 6, 3, "[def] [ghi] [] | [abc]", 6},
      {{"abc"}, {}, 0, 3, "[] |", 0},
      {{}, {"abc"}, 0, 3, "|", 0},
  };
  for (const auto& c : cases) {
    LineGap before = buffer(c.left, c.right);
    LineGap b = LineGap::delete_(before, c.start, c.length);
    EXPECT_EQ(layout(b), c.expected) << c.start << "," << c.length;
    EXPECT_EQ(b.idx, c.idx) << c.start << "," << c.length;
    EXPECT_EQ(invariantError(b), "") << c.start << "," << c.length;
  }
  expectFailure([&] { LineGap::delete_(buffer(L, R), INT32_MAX, 1); }, FailKind::Overflow);
  LineGap e = LineGap::delete_(LineGap::empty(), 0, 4);
  EXPECT_EQ(layout(e), "|");
  EXPECT_EQ(e.textLength + e.lineLength + e.idx + e.line, 0);
}

TEST(LineGapDelete, BreakEntriesTravelWithTheirCharacters) {
  // Index 4 is the "g", in a piece left of the point. "jkl" crosses to the right and joins "abc",
  // and the point ends after "\nhi" at 4 + 3 = 7.
  LineGap b = LineGap::delete_(buffer({"d\nef", "g\nhi", "jkl"}, {"abc"}), 4, 1);
  EXPECT_EQ(layout(b), "[d\nef] [\nhi] | [jklabc]");
  EXPECT_EQ(b.idx, 7);
  EXPECT_EQ(b.line, 2);
  EXPECT_EQ(b.lineLength, 2);
  // The head is "\nhi", whose break moved from 1 to 0 when the "g" before it went; the entry of
  // "d\nef" is unchanged.
  EXPECT_EQ(vectors(b.leftLines), (std::vector<V>{{0}, {1}}));

  struct Case {
    std::string text;
    std::int32_t start;
    std::string expected;
    std::vector<V> right;
    std::int32_t lineLength;
  } cases[] = {
      // Either half of a pair removed leaves one break; so does removing
      // what stood between a CR and an LF.
      {"a\r\nb", 1, "[a] | [\nb]", {{0}}, 1},
      {"a\r\nb", 2, "[a\r] | [b]", {{}}, 1},
      {"a\rx\nb", 2, "[a\r] | [\nb]", {{0}}, 1},
  };
  for (const auto& c : cases) {
    LineGap d = LineGap::delete_(buffer({}, {c.text}), c.start, 1);
    EXPECT_EQ(layout(d), c.expected);
    // In the last case the CR ends the left piece and the LF opens the right one; the pair's one
    // break is recorded at the LF, 0 in the right piece.
    EXPECT_EQ(vectors(d.rightLines), c.right);
    EXPECT_EQ(d.lineLength, c.lineLength);
    EXPECT_EQ(invariantError(d), "");
  }
  // The CR and the LF in pieces apart, empty ones between them, also with
  // the range spanning the editing point.
  for (std::int32_t length : {1, 2}) {
    LineGap apart = LineGap::delete_(buffer({"a\r", "", "x"}, {"y", "", "\nb"}), 2, length);
    // Removing only "x" leaves "y" between the CR and the LF, so both count. Removing both letters
    // makes them neighbours across the empty pieces, and they become one break.
    EXPECT_EQ(apart.lineLength, length == 2 ? 1 : 2) << layout(apart);
    EXPECT_EQ(invariantError(apart), "") << layout(apart);
  }
}

TEST(LineGapDelete, LongPieceIsSlicedNotCopied) {
  std::string line(5000, 'q');
  LineGap b = LineGap::fromString(B(line));
  // The address of the text's bytes; b stays alive through the test, so comparing pointers against
  // it is meaningful.
  const std::uint8_t* storage = b.rightStrings.head().data();
  LineGap d = LineGap::delete_(LineGap::goToIdx(b, 2000), 2000, 3);
  // Both kept parts still point into the original storage.
  EXPECT_EQ(d.leftStrings.head().data(), storage);
  // The right part starts behind the three deleted bytes, 2000 + 3.
  EXPECT_EQ(d.rightStrings.head().data(), storage + 2003);
  LineGap i = LineGap::insert(b, 2500, B("xyz"));
  EXPECT_EQ(text(i), line.substr(0, 2500) + "xyz" + line.substr(2500));
  // The size test passes over the inserted text, which forms a 3-byte piece of its own because
  // neither half has room for it.
  for (const Bytes& p : i.leftStrings)
    if (p.size() > 1024) {
      EXPECT_EQ(p.data(), storage);
    }
}

TEST(LineGapDelete, ArgumentStaysValid) {
  LineGap before = buffer({"abc"}, {"def", "ghi"});
  // Taken before the edits, so the check below compares with the layout as it was and not with a
  // later reading of the same buffer.
  std::string layoutBefore = layout(before);
  LineGap after = LineGap::delete_(before, 2, 5);
  after = LineGap::insert(after, 1, B("zz"));
  EXPECT_EQ(layout(before), layoutBefore);
  EXPECT_EQ(text(before), "abcdefghi");
  // The untouched tail is shared, not copied.
  LineGap tailEdit = LineGap::delete_(before, 3, 1);
  // The edit is confined to the right head, "def", so the list behind it can be reused; sameCells
  // checks identity, where equal contents would also be true of a copy.
  EXPECT_TRUE(tailEdit.rightStrings.tail().sameCells(before.rightStrings.tail()));
}

}  // namespace
}  // namespace quirn::test
