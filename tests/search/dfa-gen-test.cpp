#include "fcore/search-list/dfa-gen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quirn {
namespace {

using Kind = PatternTree::Kind;
using namespace std::string_literals;

std::string byteText(std::uint8_t c) {
  if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02x", c);
  return buf;
}

// A tree as text: leaves "a:1", ".:1", "[cba]:1", "[^x]:1"; CONCAT "C{1,l,r}",
// ALTERNATION "A{1,l,r}"; "?(x)", "*(x)", "+(x)".
std::string show(const PatternTree& t, std::int32_t i) {
  const PatternTree::Node& n = PatternTree::node(t, i);
  auto pos = ":" + std::to_string(n.position);
  auto members = [&n] {
    std::string s;
    for (std::uint8_t c : n.chars) s += byteText(c);
    return s;
  };
  switch (n.kind) {
    case Kind::LITERAL: return byteText(n.chr) + pos;
    case Kind::WILDCARD: return "." + pos;
    case Kind::CHAR_CLASS: return "[" + members() + "]" + pos;
    case Kind::NEGATED_CLASS: return "[^" + members() + "]" + pos;
    case Kind::CONCAT:
    case Kind::ALTERNATION:
      return (n.kind == Kind::CONCAT ? "C{" : "A{") + std::to_string(n.leftLastPosition) + "," + show(t, n.left) +
             "," + show(t, n.right) + "}";
    case Kind::ZERO_OR_ONE: return "?(" + show(t, n.child) + ")";
    case Kind::ZERO_OR_MORE: return "*(" + show(t, n.child) + ")";
    case Kind::ONE_OR_MORE: return "+(" + show(t, n.child) + ")";
  }
  return "?";
}

std::string parsed(const std::string& pattern) {
  auto p = ParseDfa::parse(pattern);
  return p ? show(p->tree, p->tree.root) : "invalid";
}

// Rows as text: per state its transitions, runs of bytes with one target
// written "lo-hi:t".
std::string rows(const SearchDfa& dfa) {
  std::string out;
  const auto& rs = SearchDfa::rows(dfa);
  for (std::size_t s = 0; s < rs.size(); ++s) {
    out += (s ? " " : "") + std::to_string(s) + "{";
    bool firstRun = true;
    for (int c = 0; c < 256;) {
      std::int32_t t = rs[s][static_cast<std::size_t>(c)];
      int e = c;
      while (e + 1 < 256 && rs[s][static_cast<std::size_t>(e + 1)] == t) ++e;
      if (t != -1) {
        out += (firstRun ? "" : " ") + byteText(static_cast<std::uint8_t>(c));
        if (e > c) out += "-" + byteText(static_cast<std::uint8_t>(e));
        out += ":" + std::to_string(t);
        firstRun = false;
      }
      c = e + 1;
    }
    out += "}";
  }
  return out;
}

TEST(ParseDfa, InvalidPatterns) {
  const std::string invalid[] = {
      "", "(", ")", "*", "+", "?", "-", "]", "|", "\\", "\0"s, "a-b", "a)", "a]", "a(b", "a[b", "()", "a()",
      "(a|)", "(|a)", "a|", "a|b|", "[a", "[^a", "[a-]", "[ab-]", "[---]", "[a-(]", "[\\^]", "\\x", "\\0", "a\\",
      "[]a]", "a|(b)", "(\\))", "(a[)]b)", "(\\()", "[", "[^", "a\0"s, "(*a)", "a(?)",
  };
  for (const std::string& p : invalid) {
    EXPECT_EQ(parsed(p), "invalid") << p;
    EXPECT_TRUE(SearchDfa::isEmpty(CaseSensitiveDfa::fromString(p))) << p;
    EXPECT_TRUE(SearchDfa::isEmpty(CaseInsensitiveDfa::fromString(p))) << p;
  }
}

TEST(ParseDfa, TreeShapesAndPositions) {
  struct Case {
    std::string pattern, tree;
  } cases[] = {
      {"a", "a:1"},
      {"abc", "C{1,a:1,C{2,b:2,c:3}}"},
      {"ab*c", "C{2,C{1,a:1,*(b:2)},c:3}"},
      {"a*b", "C{1,*(a:1),b:2}"},
      {"a|b|c", "A{1,a:1,A{2,b:2,c:3}}"},
      {"ab|cd", "A{2,C{1,a:1,b:2},C{3,c:3,d:4}}"},
      {"a|b*c", "C{2,A{1,a:1,*(b:2)},c:3}"},
      {"a|bc", "A{1,a:1,C{2,b:2,c:3}}"},
      {"x(ab)y", "C{1,x:1,C{3,C{2,a:2,b:3},y:4}}"},
      {"((a))", "a:1"},
      {"(\\(\\))", "C{1,(:1,):2}"},
      // The byte after a bar is always a literal.
      {"a|.", "A{1,a:1,.:2}"},
      {"a|*", "A{1,a:1,*:2}"},
      {"a|\\n", "A{1,a:1,C{2,\\:2,n:3}}"},
      {"a||b", "A{1,a:1,C{2,|:2,b:3}}"},
      {"a|(b", "A{1,a:1,C{2,(:2,b:3}}"},
      {"a|\0"s, "A{1,a:1,\\x00:2}"},
      {".", ".:1"},
      {"\\.", ".:1"},
      {"[.]", "[.]:1"},
      {"^${}/", "C{1,^:1,C{2,$:2,C{3,{:3,C{4,}:4,/:5}}}}"},
      {"\\t\\v\\a\\b\\f\\r\\|", "C{1,\\x09:1,C{2,\\x0b:2,C{3,\\x07:3,C{4,\\x08:4,C{5,\\x0c:5,C{6,\\x0d:6,|:7}}}}}}"},
      {"[^^]", "[^^]:1"},
      {"[c-a]", "[cba]:1"},
      {"[a-c]", "[cba]:1"},
      {"[xa-c]", "[cbax]:1"},
      {"[a-c-e]", "[e-cba]:1"},
      {"[-a]", "[a-]:1"},
      {"[a-\\]]", "[a`_^]]:1"},
      {"[\\]]", "[]]:1"},
      {"[\\-]", "[-]:1"},
      {"[[]", "[[]:1"},
      {"[(*+.?|]", "[|?.+*(]:1"},
      {"[]", "[]:1"},
      {"[^]", "[^]:1"},
      {"[aa]", "[aa]:1"},
      {"[a\0]"s, "[\\x00a]:1"},
      {"a**", "*(*(a:1))"},
      {"a+?", "?(+(a:1))"},
      {"Ab", "C{1,A:1,b:2}"},
  };
  for (const Case& c : cases) EXPECT_EQ(parsed(c.pattern), c.tree) << c.pattern;

  // Ranges hold every byte between their ends.
  auto p = ParseDfa::parse("[\\n-a]");
  ASSERT_TRUE(p);
  const auto& chars = p->tree.nodes[static_cast<std::size_t>(p->tree.root)].chars;
  ASSERT_EQ(chars.size(), 88u);
  EXPECT_EQ(chars.front(), 'a');
  EXPECT_EQ(chars.back(), '\n');
  p = ParseDfa::parse("[--a]");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->tree.nodes[static_cast<std::size_t>(p->tree.root)].chars.size(), 53u);
}

TEST(ParseDfa, AugmentedTreeAndLeafCount) {
  auto p = ParseDfa::parse("a");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->leafCount, 1);
  PatternTree t = augment(*p);
  EXPECT_EQ(show(t, t.root), "C{1,a:1,\\x00:2}");
  // Numbering continues from the counter it is given.
  p = ParseDfa::parse("a(b|c)", 4);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->leafCount, 7);
  EXPECT_EQ(show(p->tree, p->tree.root), "C{5,a:5,A{6,b:6,c:7}}");
}

TEST(ParseDfa, FollowposSets) {
  PatternTree t = augment(*ParseDfa::parse("(a|b)*c?d+"));
  using D = CaseSensitiveDfa;
  const PatternTree::Node& root = PatternTree::node(t, t.root);
  EXPECT_EQ(D::firstpos(t, root.left), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(D::lastpos(t, root.left), (std::vector<std::int32_t>{4}));
  EXPECT_FALSE(D::isNullable(t, root.left));
  EXPECT_EQ(D::firstpos(t, t.root), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(D::lastpos(t, t.root), (std::vector<std::int32_t>{5}));
  PatternTree u = augment(*ParseDfa::parse("a?b*"));
  EXPECT_TRUE(D::isNullable(u, PatternTree::node(u, u.root).left));
  EXPECT_EQ(D::lastpos(u, PatternTree::node(u, u.root).left), (std::vector<std::int32_t>{1, 2}));
}

// The automaton of a pattern's tree, whatever the pattern's length.
SearchDfa compiled(const std::string& pattern) {
  return CaseSensitiveDfa::fromTree(augment(*ParseDfa::parse(pattern)));
}

// Long and deeply nested patterns cost no call depth, in parsing, in building
// the automaton, or in dropping the tree. (These patterns are longer than
// fromString takes: their trees are compiled directly.)
TEST(ParseDfa, LongAndDeepPatterns) {
  const int n = 200000;
  std::string deep = std::string(n, '(') + "a" + std::string(n, ')');
  EXPECT_EQ(parsed(deep), "a:1");
  EXPECT_EQ(rows(compiled(deep)), "0{a:1} 1{\\x00:2} 2{}");
  std::string unclosed = std::string(n, '(') + "a" + std::string(n - 1, ')');
  EXPECT_EQ(parsed(unclosed), "invalid");

  std::string alternatives;
  for (int i = 0; i < n; ++i) alternatives += "a|";
  alternatives += "b";
  auto p = ParseDfa::parse(alternatives);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->leafCount, n + 1);
  // Every alternative leads to the accepting state: three rows.
  EXPECT_EQ(rows(compiled(alternatives)), "0{a-b:1} 1{\\x00:2} 2{}");

  std::string stars = "(a*)";
  for (int i = 0; i < 2000; ++i) stars = "(" + stars + "*)";
  EXPECT_EQ(rows(CaseSensitiveDfa::fromString(stars + "b")), "0{a:0 b:1} 1{\\x00:2} 2{}");

  // A literal of 20000 bytes needs more states than allowed.
  EXPECT_TRUE(SearchDfa::isEmpty(CaseSensitiveDfa::fromString(std::string(20000, 'a'))));
  EXPECT_EQ(SearchDfa::size(CaseSensitiveDfa::fromString(std::string(9998, 'a'))), 10000);
}

TEST(MakeDfaGen, RowsAndStateNumbering) {
  struct Case {
    std::string pattern;
    bool caseSensitive;
    std::string rows;
  } cases[] = {
      {"a", true, "0{a:1} 1{\\x00:2} 2{}"},
      {"a*", true, "0{\\x00:1 a:0} 1{}"},
      {"(a|b)*abb", true, "0{a:1 b:0} 1{a:1 b:2} 2{a:1 b:3} 3{\\x00:4 a:1 b:0} 4{}"},
      // The transition on c is found before the one on a.
      {"ab|cd", true, "0{a:2 c:1} 1{d:3} 2{b:3} 3{\\x00:4} 4{}"},
      {"a.b", true, "0{a:1} 1{\\x01-\\xff:2} 2{b:3} 3{\\x00:4} 4{}"},
      {"[^x]", false, "0{\\x01-W:1 Y-w:1 y-\\xff:1} 1{\\x00:2} 2{}"},
      {"aB", false, "0{A:1 a:1} 1{B:2 b:2} 2{\\x00:3} 3{}"},
      {"aB", true, "0{a:1} 1{B:2} 2{\\x00:3} 3{}"},
      {"[a-c]", false, "0{A-C:1 a-c:1} 1{\\x00:2} 2{}"},
      // Only letters fold.
      {"\\[", false, "0{[:1} 1{\\x00:2} 2{}"},
      {"a[]", true, "0{a:1} 1{}"},
  };
  for (const Case& c : cases) {
    SearchDfa d = c.caseSensitive ? CaseSensitiveDfa::fromString(c.pattern) : CaseInsensitiveDfa::fromString(c.pattern);
    EXPECT_EQ(rows(d), c.rows) << c.pattern;
  }
}

// More than 64 leaves that tell bytes apart: a chain of 70 distinct bytes.
TEST(MakeDfaGen, ManyDistinctByteSets) {
  std::string chain = "!#$%&',/0123456789:;<=>@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopq";
  ASSERT_EQ(chain.size(), 70u);
  std::string want;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    want += std::to_string(i) + "{" + byteText(static_cast<std::uint8_t>(chain[i])) + ":" + std::to_string(i + 1) + "} ";
  }
  want += "70{\\x00:71} 71{}";
  EXPECT_EQ(rows(CaseSensitiveDfa::fromString(chain)), want);
}

TEST(MakeDfaGen, NextStateAndIsFinal) {
  SearchDfa d = CaseSensitiveDfa::fromString("ab");
  EXPECT_EQ(CaseSensitiveDfa::nextState(d, 0, 'a'), 1);
  EXPECT_EQ(CaseSensitiveDfa::nextState(d, 0, 'b'), -1);
  EXPECT_FALSE(CaseSensitiveDfa::isFinal(d, 1));
  EXPECT_TRUE(CaseSensitiveDfa::isFinal(d, 2));
  for (auto [state, byte] : {std::pair{4, 0}, {-1, 0}, {0, 256}, {0, -1}}) {
    try {
      CaseSensitiveDfa::nextState(d, state, byte);
      ADD_FAILURE() << state << " " << byte;
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), FailKind::Subscript);
    }
  }
  EXPECT_THROW(CaseSensitiveDfa::isFinal(SearchDfa::empty(), 0), Failure);
}

// Byte 0 marks acceptance, so no leaf but the end marker may match it: a
// class or alternative that lists byte 0 must not make a state accept early.
TEST(MakeDfaGen, ByteZeroOnlyMarksAcceptance) {
  SearchDfa d = CaseSensitiveDfa::fromString("b[a\0]c"s);
  EXPECT_EQ(rows(d), "0{b:1} 1{a:2} 2{c:3} 3{\\x00:4} 4{}");
  EXPECT_EQ(rows(CaseSensitiveDfa::fromString("x(a|\0)y"s)), "0{x:1} 1{a:2} 2{y:3} 3{\\x00:4} 4{}");
}

TEST(MakeDfaGen, StateCap) {
  auto withTail = [](int k) {
    std::string p = "(a|b)*a";
    for (int i = 0; i < k; ++i) p += "(a|b)";
    return p;
  };
  // 2^(k+1) + 1 states: 8193 fit, 16385 do not.
  EXPECT_EQ(SearchDfa::size(CaseSensitiveDfa::fromString(withTail(12))), 8193);
  EXPECT_EQ(SearchDfa::size(CaseInsensitiveDfa::fromString(withTail(12))), 8193);
  EXPECT_TRUE(SearchDfa::isEmpty(CaseSensitiveDfa::fromString(withTail(13))));
  EXPECT_TRUE(SearchDfa::isEmpty(CaseSensitiveDfa::fromString(withTail(34))));
}

std::string repeated(const std::string& unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

// Patterns whose construction would pass the compiler's allowance of work or
// memory match nothing, like those past the state cap, and so do patterns
// longer than maxPatternLength; moderately long ones compile exactly.
TEST(MakeDfaGen, WorkAndMemoryLimits) {
  using D = CaseSensitiveDfa;
  // Follow pairs growing with the square of the positions (the first
  // three), states growing with them (the last).
  const std::string refused[] = {repeated("a*", 20000), repeated("[ab]?", 10000), repeated("(a|b)*", 3000),
                                 repeated(".+", 3000)};
  for (const std::string& p : refused) {
    EXPECT_TRUE(SearchDfa::isEmpty(D::fromString(p))) << p.substr(0, 12);
  }
  EXPECT_TRUE(SearchDfa::isEmpty(CaseInsensitiveDfa::fromString(refused[0])));

  EXPECT_EQ(rows(D::fromString(repeated("a*", 500))), "0{\\x00:1 a:0} 1{}");
  // "[ab]?" n times: state k (k >= 2 numbered k + 1) has read k bytes; the
  // state after byte 0 is found third.
  const int n = 300;
  std::string want = "0{\\x00:2 a-b:1}";
  for (int k = 1; k <= n; ++k) {
    std::string next = k < n ? " a-b:" + std::to_string(k + 2) : "";
    want += " " + std::to_string(k == 1 ? 1 : k + 1) + "{\\x00:2" + next + "}";
    if (k == 1) want += " 2{}";
  }
  EXPECT_EQ(rows(D::fromString(repeated("[ab]?", n))), want);

  // The length limit holds for cheap patterns too.
  static_assert(D::maxPatternLength % 2 == 0);
  std::string atLimit = repeated("a|", D::maxPatternLength / 2 - 1) + "ab";
  ASSERT_EQ(atLimit.size(), static_cast<std::size_t>(D::maxPatternLength));
  EXPECT_EQ(rows(D::fromString(atLimit)), rows(D::fromString("a|ab")));
  EXPECT_TRUE(SearchDfa::isEmpty(D::fromString(atLimit + "?")));

  // A tree whose positions would need gigabytes of tables is refused before
  // any is made.
  PatternTree far = augment(*ParseDfa::parse("ab"));
  for (PatternTree::Node& node : far.nodes) {
    if (PatternTree::isLeaf(node.kind)) node.position += 1 << 30;
  }
  EXPECT_TRUE(SearchDfa::isEmpty(D::fromTree(far)));
}

TEST(MakeDfaGen, CopiesShareTheRows) {
  SearchDfa d = CaseSensitiveDfa::fromString("abc");
  SearchDfa e = d;
  EXPECT_EQ(&SearchDfa::rows(d), &SearchDfa::rows(e));
  EXPECT_TRUE(SearchDfa::rows(SearchDfa::empty()).empty());
}

// How far an attempt can read, from the automaton's shape: every transition
// counts, the end marker's after a match too (a NUL in the text takes it).
TEST(SearchDfa, ReachOfAttempts) {
  struct Case {
    std::string pattern;
    std::int32_t steps, lineFeeds;
  };
  const Case cases[] = {
      {"a", 2, 0},           {"a|bc", 3, 0},         {"a\nb", 4, 1},       {"a?\n?\n", 4, 2},
      {"[a-z]+ing", -1, 0},  {"a[^\n]*b", -1, 0},    {"[ab]+\n", -1, 1},   {"x*\ny*\nz", -1, 2},
      {"a.*b", -1, -1},      {"(a\n)*b", -1, -1},    {"(\n|a)+", -1, -1},
  };
  for (const Case& c : cases) {
    const SearchDfa dfa = CaseSensitiveDfa::fromString(c.pattern);
    ASSERT_FALSE(SearchDfa::isEmpty(dfa)) << c.pattern;
    EXPECT_EQ(dfa.table->maxSteps, c.steps) << c.pattern;
    EXPECT_EQ(dfa.table->maxLineFeeds, c.lineFeeds) << c.pattern;
  }
  // A table given whole: 0 -a-> 1 -LF-> 2 -b-> 1, a cycle through an LF.
  std::vector<SearchDfa::Row> rows(3);
  for (SearchDfa::Row& r : rows) r.fill(-1);
  rows[0]['a'] = 1;
  rows[1]['\n'] = 2;
  rows[2]['b'] = 1;
  const SearchDfa looped = SearchDfa::ofRows(rows);
  EXPECT_EQ(looped.table->maxSteps, -1);
  EXPECT_EQ(looped.table->maxLineFeeds, -1);
  rows[2]['b'] = -1;
  EXPECT_EQ(SearchDfa::ofRows(rows).table->maxSteps, 2);
}

}  // namespace
}  // namespace quirn
