#include "fcore/search-list/search-list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lib/base/failure.h"
#include "support/buffers.h"
#include "support/stepwise-scan.h"

namespace quirn {
namespace {

using namespace std::string_literals;
using test::B;
using test::layout;
using test::layouts;
using test::Stepwise;
using test::stepwise;

using Ranges = std::vector<MatchRange>;

std::string show(const Ranges& rs) {
  std::string out;
  for (const MatchRange& r : rs) out += "(" + std::to_string(r.start) + "," + std::to_string(r.finish) + ")";
  return out;
}

// How build's matches and returned buffer differ from the step-by-step
// scan's over b; empty when they agree.
std::string differsFromStepwise(const LineGap& b, const SearchDfa& dfa) {
  Stepwise want = stepwise(b, dfa, true);
  SearchList::Built got = SearchList::build(b, dfa);
  const std::string gotList = show(PersistentVector::toVector(got.list)), wantList = show(want.list);
  if (gotList != wantList) return "matches " + gotList + " instead of " + wantList;
  if (std::string e = test::bufferDifference(got.buffer, want.buffer); !e.empty()) return "buffer: " + e;
  return test::invariantError(got.buffer);
}

// Random words, each followed by one of the separators, to at least `size`
// bytes.
template <std::size_t N>
std::string wordText(std::mt19937& rng, const char* (&words)[N], const char* separators, std::size_t size) {
  std::string text;
  const std::size_t kinds = std::char_traits<char>::length(separators);
  while (text.size() < size) {
    text += words[rng() % N];
    text += separators[rng() % kinds];
  }
  return text;
}

TEST(SearchList, MatchesOfTheWholeText) {
  struct Case {
    std::string pattern, text, matches;
  } cases[] = {
      {"ab", "", ""},
      {"ab", "xxabyyab", "(2,3)(6,7)"},
      {"a|ab", "ab", "(0,1)"},
      {"aab", "aaab", "(1,3)"},
      {"aa", "aaaa", "(0,1)(2,3)"},
      {"aa", "aaa", "(0,1)"},
      {"a*", "baab", "(1,2)"},
      // The attempt at 0 reads to the end after its match at 0.
      {"a|aab", "aa", "(0,0)(1,1)"},
      {"a.b", "ay", ""},
      {"ab", "ab\0"s, "(0,1)"},
      {"a.", "a\0a\nab"s, "(2,3)(4,5)"},
      // An attempt that reaches the end without accepting ends the scan,
      // even where a later start would match.
      {"ab", "xa", ""},
      {"a.*b|c", "xa c", ""},
      {"a.*b|c", "c a c", "(0,0)"},
      {"[^a]+", "aa\nbba", "(2,4)"},
      {"a+", "aaa\naa", "(0,2)(4,5)"},
  };
  for (const Case& c : cases) {
    SearchDfa dfa = CaseSensitiveDfa::fromString(c.pattern);
    ASSERT_FALSE(SearchDfa::isEmpty(dfa)) << c.pattern;
    for (const LineGap& b : layouts(c.text, static_cast<std::int32_t>(c.text.size() / 2), 3)) {
      SearchList::Built r = SearchList::build(b, dfa);
      EXPECT_EQ(show(PersistentVector::toVector(r.list)), c.matches) << c.pattern << " in " << layout(b);
      EXPECT_EQ(test::text(r.buffer), c.text);
    }
  }
}

TEST(SearchList, CaseInsensitiveScan) {
  SearchDfa dfa = CaseInsensitiveDfa::fromString("aB");
  SearchList::Built r = SearchList::build(LineGap::fromString(B("ab AB Ab aB xb")), dfa);
  EXPECT_EQ(show(PersistentVector::toVector(r.list)), "(0,1)(3,4)(6,7)(9,10)");
}

TEST(SearchList, EmptyAutomatonFindsNothingAndMovesNothing) {
  LineGap b = LineGap::goToIdx(test::buffer({"abc", "def"}, {"ghi"}), 4);
  for (const std::string& p : {""s, "("s, "a|"s}) {
    SearchList::Built r = SearchList::build(b, CaseSensitiveDfa::fromString(p));
    EXPECT_TRUE(PersistentVector::isEmpty(r.list));
    EXPECT_TRUE(r.buffer.leftStrings.sameCells(b.leftStrings));
    EXPECT_TRUE(r.buffer.rightStrings.sameCells(b.rightStrings));
    EXPECT_EQ(r.buffer.idx, b.idx);
    EXPECT_TRUE(PersistentVector::isEmpty(SearchList::buildRange(b, 100, CaseSensitiveDfa::fromString(p))));
  }
}

TEST(SearchList, RangeScanStaysInsideItsWindow) {
  struct Case {
    std::string pattern, text;
    std::int32_t point, finishIdx;
    std::string matches;
  } cases[] = {
      {"ab", "xxxab", 0, 3, ""},
      {"ab", "xxxab", 0, 4, "(3,4)"},
      {"ab", "xxxab", 0, 100, "(3,4)"},
      {"ab", "abxab", 2, 4, "(3,4)"},
      {"ab", "abxab", 1, 4, "(3,4)"},
      // The longest match inside the window.
      {"a+", "aaaaa", 1, 3, "(1,3)"},
      {"ab|abcd", "abcd", 0, 2, "(0,1)"},
      // A window that ends before its start, or at the end of the text.
      {"a", "aaa", 2, 1, ""},
      {"a", "aaa", 3, 5, ""},
      {"a", "aaa", 0, std::numeric_limits<std::int32_t>::max(), "(0,0)(1,1)(2,2)"},
  };
  for (const Case& c : cases) {
    SearchDfa dfa = CaseSensitiveDfa::fromString(c.pattern);
    // The scan starts at the editing point itself: the point must be a piece
    // start, in one piece per side or one piece per byte.
    std::string before = c.text.substr(0, static_cast<std::size_t>(c.point)), after = c.text.substr(before.size());
    std::vector<std::string> left, right;
    for (char ch : before) left.push_back(std::string(1, ch));
    for (char ch : after) right.push_back(std::string(1, ch));
    for (const LineGap& b : {test::buffer({before}, {after}), test::buffer(left, right)}) {
      ASSERT_EQ(b.idx, c.point);
      MatchList l = SearchList::buildRange(b, c.finishIdx, dfa);
      EXPECT_EQ(show(PersistentVector::toVector(l)), c.matches) << c.pattern << " in " << layout(b);
    }
  }
}

// A window given by its start scans exactly that window, whatever piece the
// start falls in and wherever the editing point stands: an attempt that would
// begin before the start is not made.
TEST(SearchList, WindowFromAStartIndex) {
  struct Case {
    std::string pattern, text;
    std::int32_t startIdx, finishIdx;
    std::string matches;
  } cases[] = {
      {"ab", "xab", 2, 10, ""},
      {"ab", "xabab", 2, 10, "(3,4)"},
      {"a+", "aaaa", 2, 10, "(2,3)"},
      {"a+", "aaaa", 1, 2, "(1,2)"},
      {"ab", "abab", 4, 10, ""},
      {"ab", "abab", 0, -1, ""},
      {"a", "aaa", 3, 2, ""},
      {"", "aaa", 0, 2, ""},
  };
  for (const Case& c : cases) {
    SearchDfa dfa = CaseSensitiveDfa::fromString(c.pattern);
    for (std::int32_t point : {0, c.startIdx, static_cast<std::int32_t>(c.text.size())}) {
      for (const LineGap& b : layouts(c.text, point, 5)) {
        EXPECT_EQ(show(PersistentVector::toVector(SearchList::buildRange(b, c.startIdx, c.finishIdx, dfa))),
                  c.matches)
            << c.pattern << " in " << layout(b);
      }
    }
  }
  LineGap b = LineGap::fromString(B("abc"));
  SearchDfa dfa = CaseSensitiveDfa::fromString("a");
  for (std::int32_t bad : {-1, 4}) {
    try {
      SearchList::buildRange(b, bad, 2, dfa);
      ADD_FAILURE() << bad;
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), FailKind::Subscript);
    }
  }
}

// Against the step-by-step scan of the same text cut at the window's start,
// for random windows over every layout.
TEST(SearchList, WindowFromAStartIndexAsTheStepwiseScan) {
  const std::string patterns[] = {"a+b", "(a|b)*abb", "b.*a", "[ab]+\n", "ab|ba", "a|aab", "\n", "a[^\n]*b", "."};
  std::mt19937 rng(23);
  for (int round = 0; round < 30; ++round) {
    std::string text;
    std::size_t n = rng() % 300;
    for (std::size_t i = 0; i < n; ++i) text += "aab\nb"[rng() % 5];
    for (const std::string& p : patterns) {
      SearchDfa dfa = CaseSensitiveDfa::fromString(p);
      std::int32_t start = static_cast<std::int32_t>(rng() % (n + 1));
      std::int32_t finish = static_cast<std::int32_t>(rng() % (n + 2)) - 1;
      std::int32_t point = static_cast<std::int32_t>(rng() % (n + 1));
      Stepwise want = stepwise(test::buffer({text.substr(0, static_cast<std::size_t>(start))},
                                            {text.substr(static_cast<std::size_t>(start))}),
                               dfa, false, finish);
      for (const LineGap& b : layouts(text, point, static_cast<std::uint32_t>(round))) {
        ASSERT_EQ(show(PersistentVector::toVector(SearchList::buildRange(b, start, finish, dfa))), show(want.list))
            << p << " from " << start << " to " << finish << " in " << layout(b);
      }
    }
  }
}

TEST(SearchList, ManyMatchesFillTheTree) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "ab ";
  SearchList::Built r = SearchList::build(LineGap::fromString(B(text)), CaseSensitiveDfa::fromString("ab"));
  EXPECT_EQ(PersistentVector::size(r.list), 3000);
  EXPECT_EQ(PersistentVector::nextMatch(r.list, 4000, 1), 4002);
  EXPECT_EQ(PersistentVector::prevMatch(r.list, 0, 1), 8997);
  EXPECT_TRUE(PersistentVector::isInRange(r.list, 8998));
  EXPECT_FALSE(PersistentVector::isInRange(r.list, 8999));
}

// A failed attempt is not read again by the restarts behind it: a text whose
// every attempt runs to the far end would otherwise take quadratic time.
TEST(SearchList, LongFailedAttempts) {
  const std::int32_t n = 300000;
  std::string text = std::string(static_cast<std::size_t>(n), 'a') + "cab";
  SearchList::Built r = SearchList::build(LineGap::fromString(B(text)), CaseSensitiveDfa::fromString("a+b"));
  EXPECT_EQ(show(PersistentVector::toVector(r.list)), "(" + std::to_string(n + 1) + "," + std::to_string(n + 2) + ")");
  std::string words;
  for (int i = 0; i < 20000; ++i) words += "abcdefghijklmnopqrstuvwxyz ";
  words += "going";
  r = SearchList::build(LineGap::fromString(B(words)), CaseInsensitiveDfa::fromString("[a-z]+ing"));
  EXPECT_EQ(PersistentVector::size(r.list), 1);
}

// Attempts far longer than the states the scan keeps, through states that
// stay put on most bytes, accepting or not.
TEST(SearchList, LongAttemptsThroughLoopingStates) {
  std::string y(100000, 'y');
  struct Case {
    std::string pattern, text;
  } cases[] = {
      {"a.*b", "xa" + y + "b" + y + "b" + "yy"},
      {"a.*b", "xa" + y + y},
      {"a.*", "xa" + y + std::string(1, '\0') + y},
      {"a[^q]*q?", "a" + y + "q" + y},
      {"(a|y)*ab", y + "a" + y},
  };
  for (const Case& c : cases) {
    LineGap b;
    for (std::size_t at = 0; at < c.text.size(); at += 1000) b = LineGap::append(b, B(c.text.substr(at, 1000)));
    SearchDfa dfa = CaseSensitiveDfa::fromString(c.pattern);
    EXPECT_EQ(differsFromStepwise(b, dfa), "") << c.pattern;
  }
}

std::string repeat(const std::string& unit, std::size_t n) {
  std::string out;
  while (out.size() < n) out += unit;
  out.resize(n);
  return out;
}

LineGap loaded(const std::string& text, std::size_t piece) {
  if (piece == 0) return LineGap::fromString(B(text));
  LineGap b;
  for (std::size_t at = 0; at < text.size(); at += piece) b = LineGap::append(b, B(text.substr(at, piece)));
  return b;
}

// Long runs where every attempt is short but the bytes that could end a
// match, or end all attempts, lie far ahead: what one skip found is kept for
// the next, so each of these takes milliseconds (the rest of the run looked
// through again at every start took seconds).
TEST(SearchList, LongRunsAreScannedOnce) {
  const std::size_t n = 320000;
  auto at = [](std::size_t s, std::size_t f) { return "(" + std::to_string(s) + "," + std::to_string(f) + ")"; };
  struct Case {
    std::string pattern;
    bool fold;
    std::string text;
    std::size_t piece;  // 0: one piece
    std::string matches;
  } cases[] = {
      {"0a", true, repeat("0", n), 0, ""},
      {"0a", true, repeat("0", n) + "A", 0, at(n - 1, n)},
      {"0a", true, repeat("0", n) + "A", 1000, at(n - 1, n)},
      {"\x14" "abgh", false, repeat("\x14", n), 0, ""},
      {"\x14" "abgh", false, repeat("\x14", n) + "abgh", 0, at(n - 1, n + 3)},
      {"a?b", false, repeat("a", n) + "b", 0, at(n - 1, n)},
      // Attempts that read 21 bytes each, over a run of the byte they die on.
      {"aaaaaaaaaaaaaaaaaaaab", false, repeat("a", n) + "b", 0, at(n - 20, n)},
      {"aaaaaaaaaaaaaaaaaaaab", false, repeat("a", n) + "b", 1000, at(n - 20, n)},
      {"xa|aab", false, repeat("a", n) + "b", 0, at(n - 2, n)},
      {"abc", true, repeat("ab", n) + "C", 0, at(n - 2, n)},
      // Restarts that read to the far end of a text of many pieces: the
      // buffer goes there and back for each, which changes nothing after
      // the first few.
      {"a+b", false, repeat("a", n) + "cb", 1000, ""},
  };
  for (const Case& c : cases) {
    SearchDfa dfa = c.fold ? CaseInsensitiveDfa::fromString(c.pattern) : CaseSensitiveDfa::fromString(c.pattern);
    LineGap b = loaded(c.text, c.piece);
    SearchList::Built got = SearchList::build(b, dfa);
    EXPECT_EQ(show(PersistentVector::toVector(got.list)), c.matches) << c.pattern << " in pieces of " << c.piece;
    EXPECT_EQ(test::invariantError(got.buffer), "");
    EXPECT_EQ(got.buffer.textLength, b.textLength);
  }
}

// The same skips over runs of one or two bytes, against the step-by-step
// scan in every layout.
TEST(SearchList, RunsAsTheStepwiseScanInEveryLayout) {
  struct Case {
    std::string pattern;
    bool fold;
    std::vector<std::string> texts;
  } cases[] = {
      {"0a", true, {repeat("0", 700), repeat("0", 700) + "a", repeat("0", 300) + "x" + repeat("0", 300) + "A"}},
      {"\x14" "abgh", false, {repeat("\x14", 700) + "abgh", repeat("\x14", 300) + "ab" + repeat("\x14", 300) + "h"}},
      {"a?b", false, {repeat("a", 700) + "b", repeat("a", 300) + "c" + repeat("a", 300)}},
      {"aaaaab", true, {repeat("a", 700) + "b", repeat("a", 300) + "ba" + repeat("A", 300) + "b"}},
      {"xa|aab", false, {repeat("a", 700) + "b", repeat("a", 300) + "xa" + repeat("a", 300)}},
      {"a|aaab", false, {repeat("a", 600) + "b"}},
      {"abc", false, {repeat("ab", 700) + "c", repeat("ab", 300) + "a" + repeat("ab", 300) + "c"}},
      {"a+b", false, {repeat("a", 500) + "cb", repeat("a", 500) + "b"}},
      {"(aa)+b", false, {repeat("a", 300) + "cb", repeat("a", 301) + "b"}},
  };
  std::uint32_t seed = 0;
  for (const Case& c : cases) {
    SearchDfa dfa = c.fold ? CaseInsensitiveDfa::fromString(c.pattern) : CaseSensitiveDfa::fromString(c.pattern);
    for (const std::string& text : c.texts) {
      std::int32_t point = static_cast<std::int32_t>(text.size() / 3);
      std::vector<LineGap> all = layouts(text, point, ++seed);
      all.push_back(LineGap::goToIdx(loaded(text, 100), point));
      for (const LineGap& b : all) {
        ASSERT_EQ(differsFromStepwise(b, dfa), "") << c.pattern << " in " << layout(b);
        std::int32_t finish = static_cast<std::int32_t>(text.size()) - 2;
        ASSERT_EQ(show(PersistentVector::toVector(SearchList::buildRange(b, finish, dfa))),
                  show(stepwise(b, dfa, false, finish).list))
            << c.pattern << " in " << layout(b);
      }
    }
  }
}

// Matches and the returned buffer are those of the step-by-step scan, for
// every piece layout, including attempts that cross pieces and restart in
// an earlier one.
TEST(SearchList, SameAsTheStepwiseScanInEveryLayout) {
  const std::string patterns[] = {"a+b", "(a|b)*abb", "b.*a", "[ab]+\n", "ab|ba", "a|aab", "\n", "a[^\n]*b",
                                  "(ab)+", ".", "b?a?b", "a\nb", "bab", "[ab]b\na", "(a|b)*abb",
                                  "aab\n", "b\naa", "[ab]*\nb"};
  std::mt19937 rng(11);
  for (int round = 0; round < 40; ++round) {
    std::string text;
    std::size_t n = rng() % 300;
    for (std::size_t i = 0; i < n; ++i) text += "aab\nb"[rng() % 5];
    for (const std::string& p : patterns) {
      SearchDfa dfa = CaseSensitiveDfa::fromString(p);
      std::int32_t point = static_cast<std::int32_t>(rng() % (n + 1));
      std::int32_t finish = static_cast<std::int32_t>(rng() % (n + 2)) - 1;
      for (const LineGap& b : layouts(text, point, static_cast<std::uint32_t>(round))) {
        ASSERT_EQ(differsFromStepwise(b, dfa), "") << p << " in " << layout(b);

        Stepwise wantRange = stepwise(b, dfa, false, finish);
        MatchList gotRange = SearchList::buildRange(b, finish, dfa);
        ASSERT_EQ(show(PersistentVector::toVector(gotRange)), show(wantRange.list))
            << p << " from " << point << " to " << finish << " in " << layout(b);
      }
    }
  }
}

// Words where the patterns' required bytes stand together now and then:
// the skips that search for several byte sets at their offsets at once, and
// for the next byte that can complete a match, agree with the step-by-step
// scan whether a piece ends inside a candidate, before it or after it.
TEST(SearchList, VectorSkipsAsTheStepwiseScan) {
  struct Case {
    std::string pattern;
    bool fold;
  } cases[] = {
      {"morning", false}, {"foo|bar|baz", false}, {"[a-z]+ing", false}, {"a.*b", false},
      {"the quick fox", true}, {"ing\n", false}, {"o[a-z]n", false}, {"(ba|fo)o?r", false},
      {"[a-z]+i[a-z]g", false}, {"(fo|ba)[a-z]*o[a-z]", false},
      // Few tuples of the first bytes, fewer than their sets' combinations
      // (eight in both cases for "fo|ba"); too many for "foo|baz" in both.
      {"fo|ba", true}, {"foo|baz", true},
  };
  const char* words[] = {"morning", "mornin", "orning", "foo", "fo", "bar", "baz", "ba", "the", "quick", "fox",
                         "THE QUICK FOX", "thing", "in", "ing", "going", "a", "b", "\n", "FoO", "bA", "bo"};
  std::mt19937 rng(23);
  for (int round = 0; round < 6; ++round) {
    const std::string text = wordText(rng, words, "  \n", 600);
    for (const Case& c : cases) {
      SearchDfa dfa = c.fold ? CaseInsensitiveDfa::fromString(c.pattern) : CaseSensitiveDfa::fromString(c.pattern);
      std::int32_t point = static_cast<std::int32_t>(rng() % text.size());
      std::vector<LineGap> all = layouts(text, point, static_cast<std::uint32_t>(round));
      for (std::size_t piece : {7, 33, 100}) all.push_back(LineGap::goToIdx(loaded(text, piece), point));
      for (const LineGap& b : all) {
        ASSERT_EQ(differsFromStepwise(b, dfa), "") << c.pattern << " in " << layout(b);
        std::int32_t finish = static_cast<std::int32_t>(rng() % text.size());
        ASSERT_EQ(show(PersistentVector::toVector(SearchList::buildRange(b, finish, dfa))),
                  show(stepwise(b, dfa, false, finish).list))
            << c.pattern << " to " << finish << " in " << layout(b);
      }
    }
  }
}

// Pieces no two neighbours of which fit together (over the line-break limit
// together, or over the size limit alone with empty ones between them) stay
// as they are whatever the moves: the scan follows the editing point over
// them without moving the buffer, and must still leave it, from any
// starting point, where the step-by-step scan does.
TEST(SearchList, UnjoinablePiecesLeftAsTheStepwiseScanLeavesThem) {
  const char* patterns[] = {"morning", "foo|bar|baz", "a.*b", "(fo|ba)[a-z]*o[a-z]", "ing\n", "o[^q]*q", "\n\n"};
  const char* words[] = {"morning", "foo", "bar", "baz", "a", "b", "going", "q", "\n", "\n\n"};
  std::mt19937 rng(41);
  for (int round = 0; round < 4; ++round) {
    const std::string text = wordText(rng, words, " \n", 2600);
    // Each piece through its 17th line break; then pieces of 1100 bytes.
    std::vector<std::string> breaks{""}, big{"", text.substr(0, 1100), "", text.substr(1100, 1100), ""};
    for (char c : text) {
      breaks.back() += c;
      if (c == '\n' && std::count(breaks.back().begin(), breaks.back().end(), '\n') == 17) breaks.emplace_back();
    }
    big.push_back(text.substr(2200));
    big.emplace_back();
    for (const auto& pieces : {breaks, big}) {
      for (std::size_t left : {std::size_t{0}, std::size_t{1}, pieces.size() / 2, pieces.size() - 1, pieces.size()}) {
        const LineGap b = test::piecesBuffer(pieces, left);
        for (const char* pattern : patterns) {
          ASSERT_EQ(differsFromStepwise(b, CaseSensitiveDfa::fromString(pattern)), "") << pattern << " in " << layout(b);
        }
      }
    }
  }
}

// A list kept up to date through a chain of edits is the list of the new
// text, whatever the pattern's reach: bounded in bytes, in lines, or not at
// all, with attempts that run to the end of the text and stop the scan.
TEST(SearchList, RebuildAfterEditsIsTheFullScan) {
  const std::string patterns[] = {"a\nb", "bab", "ab|ba", "a|aab", "\n", "a[^\n]*b", "ab*c", "(a|b)*abb",
                                  "[ab]+\n", "[ab]*\nb", "b.*a", "(a\n)*b", "[^c]*c", "b\naa", "a(b|\n)?a"};
  std::mt19937 rng(17);
  // Now and then a c, or a NUL: the accepting states' transition on the end
  // marker is a real one in the scan.
  const char alphabet[] = {'a', 'a', 'b', '\n', 'b', 'c', '\0'};
  auto randomText = [&](std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += alphabet[rng() % (rng() % 4 == 0 ? 7 : 5)];
    return t;
  };
  for (int round = 0; round < 16; ++round) {
    const std::string start = randomText(rng() % 200);
    for (const std::string& p : patterns) {
      SearchDfa dfa = CaseSensitiveDfa::fromString(p);
      ASSERT_FALSE(SearchDfa::isEmpty(dfa)) << p;
      const std::int32_t point = static_cast<std::int32_t>(rng() % (start.size() + 1));
      for (const LineGap& layoutBuffer : layouts(start, point, static_cast<std::uint32_t>(round))) {
        LineGap b = layoutBuffer;
        MatchList list = SearchList::build(b, dfa).list;
        // One change, or two told as the one that covers both.
        auto change = [&](LineGap& text) {
          const std::int32_t n = text.textLength;
          const std::int32_t c = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(n + 1));
          const std::int32_t oldLength = std::min(static_cast<std::int32_t>(rng() % 6), n - c);
          const std::string added = randomText(rng() % 4);
          text = LineGap::delete_(LineGap::goToIdx(text, c + oldLength), c, oldLength);
          if (!added.empty()) text = LineGap::insert(LineGap::goToIdx(text, c), c, B(added));
          return SearchList::Edit{c, oldLength, static_cast<std::int32_t>(added.size())};
        };
        for (int edit = 0; edit < 6; ++edit) {
          const std::string before = test::text(b);
          SearchList::Edit e = change(b);
          if (edit % 2) e = SearchList::Edit::then(e, change(b), static_cast<std::int32_t>(before.size()));
          SearchList::Built got = SearchList::rebuild(list, b, dfa, e);
          ASSERT_EQ(show(PersistentVector::toVector(got.list)), show(PersistentVector::toVector(SearchList::build(b, dfa).list)))
              << p << " after [" << e.start << ", +" << e.oldLength << ") -> +" << e.newLength << " in " << layout(b)
              << " from " << before;
          ASSERT_EQ(test::text(got.buffer), test::text(b));
          list = got.list;
          b = got.buffer;
        }
      }
    }
  }
}

TEST(SearchList, RebuildChecksItsRange) {
  SearchDfa dfa = CaseSensitiveDfa::fromString("a");
  LineGap b = LineGap::fromString(B("aaa"));
  MatchList list = SearchList::build(b, dfa).list;
  EXPECT_THROW(SearchList::rebuild(list, b, dfa, {2, 0, 2}), Failure);
  EXPECT_THROW(SearchList::rebuild(list, b, dfa, {-1, 0, 0}), Failure);
  EXPECT_EQ(PersistentVector::size(SearchList::rebuild(list, b, SearchDfa::empty(), {0, 3, 3}).list), 0);
}

}  // namespace
}  // namespace quirn
