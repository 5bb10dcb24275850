// The whole pipeline (parse, compile, scan) against a small reference
// matcher written here from the pattern language's rules: a recursive-descent
// parser into a plain syntax tree, and a matcher that computes, for a start
// index, every end index a pattern can reach and whether it can still be
// waiting for input when the text runs out.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fcore/search-list/search-list.h"
#include "support/buffers.h"

namespace quirn {
namespace {

// Checks the search pipeline against a slow matcher that can be followed by hand. RefParser turns
// a pattern into a vector of nodes linked by index, RefMatcher walks them over one text, and
// referenceScan moves the start along and gathers ranges. A fixed test checks this reference; the
// random test then demands that it and the compiled automata accept the same patterns and find the
// same ranges, in whole buffers and in windows. Positions are bits of a 64-bit word, so a text may
// hold at most 63 bytes.
struct Ref {
  enum Kind { LIT, ANY, SET, NOTSET, CAT, ALT, OPT, STAR, PLUS } kind;
  std::bitset<256> bytes;  // LIT: one byte; SET, NOTSET: the listed bytes
  int a = -1, b = -1;
};

// The parsing methods share one cursor, i_, each reading on from where the last stopped; hi is the
// exclusive end of the pattern or group. An error sets ok to false, but nodes may still be built
// around a child of -1, so they are usable only when parseAll returns a root. The pattern is held
// by reference and must outlive the parser.
class RefParser {
 public:
  explicit RefParser(const std::string& s) : s_(s) {}

  std::optional<int> parseAll() {
    bool ok = true;
    int t = pattern(0, static_cast<int>(s_.size()), ok);
    return ok ? std::optional<int>(t) : std::nullopt;
  }
  std::vector<Ref> nodes;

 private:
  // Children are arguments of this call and so are made first: in a valid tree they have lower
  // indices than their parent, and the matcher's recursion ends.
  int make(Ref::Kind k, int a = -1, int b = -1) {
    nodes.push_back({k, {}, a, b});
    return static_cast<int>(nodes.size()) - 1;
  }
  int lit(unsigned char c) {
    int n = make(Ref::LIT);
    nodes[static_cast<std::size_t>(n)].bytes.set(c);
    return n;
  }
  static bool postfix(char c) { return c == '*' || c == '+' || c == '?'; }
  static int escape(unsigned char e) {
    const std::string plain = "()*+-.?[\\]|";
    if (plain.find(static_cast<char>(e)) != std::string::npos && e != 0) return e;
    switch (e) {
      case 'a': return 7;
      case 'b': return 8;
      case 'f': return 12;
      case 'n': return 10;
      case 'r': return 13;
      case 't': return 9;
      case 'v': return 11;
    }
    return -1;
  }

  int postfixes(int t, int hi) {
    while (i_ < hi && postfix(s_[static_cast<std::size_t>(i_)])) {
      char c = s_[static_cast<std::size_t>(i_++)];
      t = make(c == '*' ? Ref::STAR : c == '+' ? Ref::PLUS : Ref::OPT, t);
    }
    return t;
  }

  // A whole pattern, or a group's content.
  int pattern(int lo, int hi, bool& ok) {
    i_ = lo;
    int t = atom(hi, ok);
    if (!ok) return -1;
    t = postfixes(t, hi);
    // What has been read so far becomes the left side of the next node. In "a|b*c" the star ends
    // the alternative, so ALT(a, b*) is built first and then joined to c by CAT.
    while (ok && i_ < hi) {
      if (s_[static_cast<std::size_t>(i_)] == '|') {
        t = make(Ref::ALT, t, afterBar(hi, ok));
      } else {
        t = make(Ref::CAT, t, run(hi, ok));
      }
    }
    return t;
  }

  // What follows "|": the next byte as a literal, then its postfix operators,
  // or another alternative, or the operands up to the next operator.
  int afterBar(int hi, bool& ok) {
    if (i_ + 1 >= hi) return ok = false, -1;
    // Taken raw, even if it is an operator: in "a|(" the parenthesis is an ordinary byte.
    int x = lit(static_cast<unsigned char>(s_[static_cast<std::size_t>(i_ + 1)]));
    i_ += 2;
    if (i_ < hi && postfix(s_[static_cast<std::size_t>(i_)])) return postfixes(x, hi);
    if (i_ == hi) return x;
    if (s_[static_cast<std::size_t>(i_)] == '|') return make(Ref::ALT, x, afterBar(hi, ok));
    return make(Ref::CAT, x, run(hi, ok));
  }

  // Operands side by side; a postfix operator ends the run.
  int run(int hi, bool& ok) {
    int a = atom(hi, ok);
    if (!ok) return -1;
    // The operator binds to the last atom only: the run "bc*" is CAT(b, c*). Anything after it is
    // left to the loop in pattern.
    if (i_ < hi && postfix(s_[static_cast<std::size_t>(i_)])) return postfixes(a, hi);
    if (i_ == hi || s_[static_cast<std::size_t>(i_)] == '|') return a;
    return make(Ref::CAT, a, run(hi, ok));
  }

  int atom(int hi, bool& ok) {
    if (i_ >= hi) return ok = false, -1;
    unsigned char c = static_cast<unsigned char>(s_[static_cast<std::size_t>(i_)]);
    if (std::string(")*+-?]|").find(static_cast<char>(c)) != std::string::npos || c == 0) return ok = false, -1;
    if (c == '.') return ++i_, make(Ref::ANY);
    if (c == '\\') {
      int e = i_ + 1 < hi ? escape(static_cast<unsigned char>(s_[static_cast<std::size_t>(i_ + 1)])) : -1;
      if (e < 0) return ok = false, -1;
      i_ += 2;
      return lit(static_cast<unsigned char>(e));
    }
    if (c == '[') return bracket(hi, ok);
    if (c == '(') {
      // Parentheses are counted raw, escaped ones included. In "(\))" the group closes at the
      // first ")", leaving a lone backslash as content, and the pattern is rejected.
      int depth = 0, j = i_;
      for (; j < hi; ++j) {
        if (s_[static_cast<std::size_t>(j)] == '(') ++depth;
        if (s_[static_cast<std::size_t>(j)] == ')' && --depth == 0) break;
      }
      if (j >= hi) return ok = false, -1;
      int t = pattern(i_ + 1, j, ok);
      i_ = j + 1;
      return t;
    }
    ++i_;
    return lit(c);
  }

  // "[]" is valid and matches no byte; "[^]" matches every byte but 0. Operators such as "*" are
  // plain members, but cannot end a range unless escaped.
  int bracket(int hi, bool& ok) {
    ++i_;
    if (i_ >= hi) return ok = false, -1;
    Ref::Kind kind = Ref::SET;
    if (s_[static_cast<std::size_t>(i_)] == '^') kind = Ref::NOTSET, ++i_;
    std::bitset<256> set;
    auto member = [&](int& out) {
      unsigned char c = static_cast<unsigned char>(s_[static_cast<std::size_t>(i_)]);
      if (c != '\\') return out = c, ++i_, true;
      int e = i_ + 1 < hi ? escape(static_cast<unsigned char>(s_[static_cast<std::size_t>(i_ + 1)])) : -1;
      if (e < 0) return false;
      out = e;
      i_ += 2;
      return true;
    };
    for (;;) {
      if (i_ >= hi) return ok = false, -1;
      if (s_[static_cast<std::size_t>(i_)] == ']') break;
      int x;
      if (!member(x)) return ok = false, -1;
      if (i_ < hi && s_[static_cast<std::size_t>(i_)] == '-') {
        ++i_;
        if (i_ >= hi || std::string("()*+-.?[]|").find(s_[static_cast<std::size_t>(i_)]) != std::string::npos)
          return ok = false, -1;
        int y;
        if (!member(y)) return ok = false, -1;
        // The ends may come in either order: "[c-a]" lists the same three bytes as "[a-c]".
        for (int k = std::min(x, y); k <= std::max(x, y); ++k) set.set(static_cast<std::size_t>(k));
      } else {
        set.set(static_cast<std::size_t>(x));
      }
    }
    ++i_;
    int n = make(kind);
    nodes[static_cast<std::size_t>(n)].bytes = set;
    return n;
  }

  const std::string& s_;
  int i_ = 0;
};

// Ends reachable from a position (bit e: the node can match text[p, e)),
// and whether some way through stands before an unread byte at the end.
class RefMatcher {
 public:
  RefMatcher(const std::vector<Ref>& nodes, const std::string& text, bool fold)
      : nodes_(nodes), text_(text), fold_(fold) {}

  using Ends = std::uint64_t;

  // Results are kept per node and position, so they hold only while the nodes and text referred to
  // stay unchanged. At the end of the text a leaf reaches nothing, while OPT and STAR still give
  // p.
  Ends ends(int n, int p) {
    auto key = std::make_pair(n, p);
    if (auto it = ends_.find(key); it != ends_.end()) return it->second;
    const Ref& r = nodes_[static_cast<std::size_t>(n)];
    Ends out = 0;
    switch (r.kind) {
      case Ref::CAT:
        // The right side is tried from each end of the left: for "a*b" on "aab", a* reaches 0, 1
        // and 2, and only 2 leads on, to 3.
        for (int e : bits(ends(r.a, p))) out |= ends(r.b, e);
        break;
      case Ref::ALT: out = ends(r.a, p) | ends(r.b, p); break;
      case Ref::OPT: out = bit(p) | ends(r.a, p); break;
      case Ref::STAR: out = closure(r.a, bit(p)); break;
      case Ref::PLUS: out = closure(r.a, ends(r.a, p)); break;
      default:
        if (p < len() && leafMatches(r, static_cast<unsigned char>(text_[static_cast<std::size_t>(p)]))) out = bit(p + 1);
    }
    return ends_[key] = out;
  }

  // Asks whether some path arrives at a leaf with no byte left. A skipped OPT needs no case here:
  // p is among its ends, so CAT carries on from there.
  bool waiting(int n, int p) {
    const Ref& r = nodes_[static_cast<std::size_t>(n)];
    switch (r.kind) {
      case Ref::CAT: {
        if (waiting(r.a, p)) return true;
        for (int e : bits(ends(r.a, p)))
          if (waiting(r.b, e)) return true;
        return false;
      }
      case Ref::ALT: return waiting(r.a, p) || waiting(r.b, p);
      case Ref::OPT: return waiting(r.a, p);
      case Ref::STAR:
      case Ref::PLUS:
        for (int e : bits(bit(p) | closure(r.a, ends(r.a, p))))
          if (waiting(r.a, e)) return true;
        return false;
      // The leaf's bytes are not consulted, so even "[]" waits at the end of the text.
      default: return p == len();
    }
  }

 private:
  int len() const { return static_cast<int>(text_.size()); }
  static Ends bit(int p) { return Ends{1} << p; }
  static std::vector<int> bits(Ends e) {
    std::vector<int> out;
    for (int i = 0; i < 64; ++i)
      if (e >> i & 1) out.push_back(i);
    return out;
  }
  Ends closure(int child, Ends from) {
    Ends all = from, todo = from;
    // Only positions not seen before are expanded, so the loop ends even when the child can match
    // nothing, as in "(a?)*".
    while (todo) {
      Ends next = 0;
      for (int e : bits(todo)) next |= ends(child, e);
      todo = next & ~all;
      all |= next;
    }
    return all;
  }
  bool eq(unsigned char x, unsigned char y) const {
    auto f = [this](unsigned char c) { return fold_ && c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return f(x) == f(y);
  }
  // Byte 0 is refused before the kind is looked at, or "." and "[^a]" would take it. Negation
  // follows folding, so with fold "[^a]" refuses 'A' too.
  bool leafMatches(const Ref& r, unsigned char c) const {
    if (c == 0) return false;  // byte 0 only ever ends a pattern
    if (r.kind == Ref::ANY) return true;
    bool listed = false;
    for (int x = 0; x < 256; ++x)
      if (r.bytes.test(static_cast<std::size_t>(x)) && eq(static_cast<unsigned char>(x), c)) listed = true;
    return r.kind == Ref::NOTSET ? !listed : listed;
  }

  const std::vector<Ref>& nodes_;
  const std::string& text_;
  bool fold_;
  std::map<std::pair<int, int>, Ends> ends_;
};

// Leftmost-longest, non-empty, non-overlapping; an attempt still waiting at
// the end of the text ends the scan.
std::vector<MatchRange> referenceScan(const std::vector<Ref>& nodes, int root, const std::string& text, int from,
                                      bool fold) {
  std::vector<MatchRange> out;
  RefMatcher m(nodes, text, fold);
  int n = static_cast<int>(text.size());
  for (int s = from; s < n;) {
    // The mask clears bits 0 to s, for s = 2 the value 8 - 1 = 7, which drops an empty match.
    RefMatcher::Ends e = m.ends(root, s) & ~((RefMatcher::Ends{2} << s) - 1);  // ends beyond s only
    if (e) {
      // The highest bit is the longest end, exclusive, while finish is inclusive. "a*" on "baab"
      // at s = 1 keeps ends 2 and 3 and gives (1,2).
      int last = 63 - __builtin_clzll(e);
      out.push_back({s, last - 1});
      s = last;
    } else if (m.waiting(root, s)) {
      // Later starts are given up even if they would match: for "abc|b" on "ab" the attempt at 0
      // waits for c, so the b at 1 is not reported.
      break;
    } else {
      ++s;
    }
  }
  return out;
}

std::string show(const std::vector<MatchRange>& rs) {
  std::string out;
  for (const MatchRange& r : rs) out += "(" + std::to_string(r.start) + "," + std::to_string(r.finish) + ")";
  return out;
}

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "\\" + std::to_string(c);
  return out;
}

// In the first case the longer alternative still waits for b, but a match already found wins. The
// "a[]|b" cases differ in whether a is the last byte: only then does its attempt wait and end the
// scan.
TEST(SearchReference, ReferenceAgreesWithKnownScans) {
  struct Case {
    std::string pattern, text, matches;
  } cases[] = {
      {"a|aab", "aa", "(0,0)(1,1)"},
      {"a|b*c", "bbc", "(0,2)"},
      {"ab", "xa", ""},
      {"a[]|b", "bxab", "(0,0)(3,3)"},
      {"a[]|b", "bxa", "(0,0)"},
      {"a*", "baab", "(1,2)"},
  };
  for (const Case& c : cases) {
    RefParser p(c.pattern);
    auto root = p.parseAll();
    ASSERT_TRUE(root) << c.pattern;
    EXPECT_EQ(show(referenceScan(p.nodes, *root, c.text, 0, false)), c.matches) << c.pattern;
  }
}

TEST(SearchReference, RandomPatternsAndTexts) {
  std::mt19937 rng(2024);
  const std::string patternBytes = "aaabbbAB()||**++??..[[]]^--\\n";
  const std::string textBytes = std::string("aaabbbAB\n-(") + '\0';
  int valid = 0;
  for (int round = 0; round < 30000; ++round) {
    std::string pattern;
    std::size_t plen = 1 + rng() % 8;
    for (std::size_t i = 0; i < plen; ++i) pattern += patternBytes[rng() % patternBytes.size()];
    RefParser parser(pattern);
    std::optional<int> root = parser.parseAll();
    SearchDfa sensitive = CaseSensitiveDfa::fromString(pattern);
    SearchDfa insensitive = CaseInsensitiveDfa::fromString(pattern);
    // A pattern the reference rejects must compile to an empty automaton, and a valid one must
    // not.
    ASSERT_EQ(root.has_value(), !SearchDfa::isEmpty(sensitive)) << printable(pattern);
    ASSERT_EQ(root.has_value(), !SearchDfa::isEmpty(insensitive)) << printable(pattern);
    if (!root) continue;
    ++valid;
    for (int t = 0; t < 4; ++t) {
      std::string text;
      std::size_t tlen = rng() % 16;
      for (std::size_t i = 0; i < tlen; ++i) text += textBytes[rng() % textBytes.size()];
      LineGap buffer = LineGap::fromString(test::B(text));
      for (bool fold : {false, true}) {
        const SearchDfa& dfa = fold ? insensitive : sensitive;
        std::string want = show(referenceScan(parser.nodes, *root, text, 0, fold));
        std::string got = show(PersistentVector::toVector(SearchList::build(buffer, dfa).list));
        ASSERT_EQ(got, want) << "pattern " << printable(pattern) << " text " << printable(text) << " fold " << fold;

        // A window: the text cut after finishIdx, scanned from a piece start.
        std::int32_t from = static_cast<std::int32_t>(rng() % (tlen + 1));
        std::int32_t finish = static_cast<std::int32_t>(rng() % (tlen + 1));
        // buildRange is given no start index; from enters only through the split between the two
        // pieces.
        LineGap split = test::buffer({text.substr(0, static_cast<std::size_t>(from))}, {text.substr(static_cast<std::size_t>(from))});
        // Bytes before from are kept so that indices agree with the buffer's. If finish lies
        // before from, as with 2 and 5, the cut ends at from and no match is expected.
        std::string cut = text.substr(0, static_cast<std::size_t>(std::max(finish + 1, from)));
        std::string wantRange = show(referenceScan(parser.nodes, *root, cut, from, fold));
        std::string gotRange = show(PersistentVector::toVector(SearchList::buildRange(split, finish, dfa)));
        ASSERT_EQ(gotRange, wantRange) << "pattern " << printable(pattern) << " text " << printable(text) << " from "
                                       << from << " to " << finish << " fold " << fold;
      }
    }
  }
  // Keeps the test from passing when nearly every pattern was rejected and little was compared.
  EXPECT_GT(valid, 5000);
}

}  // namespace
}  // namespace quirn
