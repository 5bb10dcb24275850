// The pattern parser: precedence climbing (postfix operators bind tightest,
// then concatenation, then alternation; both binary operators group to the
// right) over an explicit index. Groups are parsed as patterns of their own.
//
// The climb's pending right-hand operators and the enclosing groups live on
// explicit stacks, so a long or deeply nested pattern costs heap, never call
// depth.
#include <algorithm>

#include "fcore/search-list/dfa-gen.h"
#include "lib/base/checked.h"

namespace quirn {

const PatternTree::Node& PatternTree::node(const PatternTree& tree, std::int32_t index) {
  return checked::at(tree.nodes, index);
}

namespace ParseDfa {

namespace {

using Kind = PatternTree::Kind;
using Node = PatternTree::Node;

bool isPostfix(std::uint8_t c) { return c == '?' || c == '*' || c == '+'; }

// Bytes that cannot begin an operand.
bool cannotStartAtom(std::uint8_t c) {
  return c == ')' || c == '*' || c == '+' || c == '-' || c == '?' || c == ']' || c == '|' || c == 0;
}

// Bytes that cannot end a range inside brackets.
bool isBadRangeEnd(std::uint8_t c) {
  switch (c) {
    case '(': case ')': case '*': case '+': case '-': case '.': case '?': case '[': case ']': case '|':
      return true;
    default:
      return false;
  }
}

std::uint8_t escapedByte(std::uint8_t e) {
  switch (e) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return e;
  }
}

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s), len_(checked::length(s.size())) { matchParens(); }

  std::optional<Parsed> run(std::int32_t counter);

 private:
  // One pattern being parsed: the whole string or a group's content [.., hi).
  struct Context {
    std::int32_t hi;
    std::int32_t i;
    std::int32_t counter;
    bool started = false;  // its first operand has been read
    std::int32_t lhs = -1;
    std::int32_t level = 3;
    // Binary operators of the current climb still waiting for their right
    // operand, innermost last.
    struct Pending {
      Kind kind;
      std::int32_t leftLastPosition;
      std::int32_t left;
    };
    std::vector<Pending> pending = {};
    // Where the result of a group being parsed goes: the index after its
    // ")" and the level the climb continues at.
    std::int32_t resume = 0;
    std::int32_t resumeLevel = 3;
  };

  // What reading one operand gave.
  struct Atom {
    enum { ABSENT, DONE, GROUP } what;
    std::int32_t next = 0;     // DONE: index after it; GROUP: index of its ")"
    std::int32_t counter = 0;  // DONE
    std::int32_t node = -1;    // DONE
  };

  std::uint8_t at(std::int32_t i) const { return static_cast<std::uint8_t>(s_[static_cast<std::size_t>(i)]); }

  std::int32_t add(Node n) {
    nodes_.push_back(std::move(n));
    return checked::dec(checked::length(nodes_.size()));
  }
  std::int32_t leaf(Kind kind, std::int32_t position) {
    Node n{kind};
    n.position = position;
    return add(std::move(n));
  }

  void matchParens();
  Atom computeAtom(std::int32_t i, std::int32_t hi, std::int32_t counter);
  bool getCharsInBrackets(std::int32_t& k, std::int32_t hi, std::vector<std::uint8_t>& members) const;
  bool readMember(std::int32_t& k, std::int32_t hi, std::uint8_t& out) const;
  void fold(Context& c);

  std::string_view s_;
  std::int32_t len_;
  // The ")" that ends the group opened at each "(", -1 for none. Every "("
  // and ")" counts, also escaped ones and those inside brackets.
  std::vector<std::int32_t> closeOf_;
  std::vector<Node> nodes_;
};

void Parser::matchParens() {
  closeOf_.assign(s_.size(), -1);
  std::vector<std::int32_t> open;
  for (std::int32_t i = 0; i < len_; ++i) {
    if (at(i) == '(') {
      open.push_back(i);
    } else if (at(i) == ')' && !open.empty()) {
      closeOf_[static_cast<std::size_t>(open.back())] = i;
      open.pop_back();
    }
  }
}

// A byte of a bracket class at k, plain or escaped; k moves past it.
bool Parser::readMember(std::int32_t& k, std::int32_t hi, std::uint8_t& out) const {
  std::uint8_t c = at(k);
  if (c != '\\') {
    out = c;
    k = checked::inc(k);
    return true;
  }
  std::int32_t e = checked::inc(k);
  if (e == hi || !isValidEscapeSequence(at(e))) return false;
  out = escapedByte(at(e));
  k = checked::add(k, 2);
  return true;
}

// The members from k up to the closing "]", in order of appearance (ranges
// ascending); k moves past the "]".
bool Parser::getCharsInBrackets(std::int32_t& k, std::int32_t hi, std::vector<std::uint8_t>& members) const {
  for (;;) {
    if (k == hi) return false;
    if (at(k) == ']') {
      k = checked::inc(k);
      return true;
    }
    std::uint8_t b;
    if (!readMember(k, hi, b)) return false;
    if (k < hi && at(k) == '-') {
      std::int32_t e = checked::inc(k);
      if (e == hi || isBadRangeEnd(at(e))) return false;
      std::uint8_t end;
      if (!readMember(e, hi, end)) return false;
      k = e;
      std::uint8_t lo = std::min(b, end), top = std::max(b, end);
      for (std::int32_t x = lo; x <= top; ++x) members.push_back(static_cast<std::uint8_t>(x));
    } else {
      members.push_back(b);
    }
  }
}

Parser::Atom Parser::computeAtom(std::int32_t i, std::int32_t hi, std::int32_t counter) {
  if (i == hi) return {Atom::ABSENT};
  std::uint8_t c = at(i);
  if (cannotStartAtom(c)) return {Atom::ABSENT};
  std::int32_t position = checked::inc(counter);
  if (c == '.') return {Atom::DONE, checked::inc(i), position, leaf(Kind::WILDCARD, position)};
  if (c == '\\') {
    std::int32_t e = checked::inc(i);
    if (e == hi || !isValidEscapeSequence(at(e))) return {Atom::ABSENT};
    std::int32_t n = leaf(Kind::LITERAL, position);
    nodes_[static_cast<std::size_t>(n)].chr = escapedByte(at(e));
    return {Atom::DONE, checked::add(i, 2), position, n};
  }
  if (c == '[') {
    std::int32_t k = checked::inc(i);
    if (k == hi) return {Atom::ABSENT};
    Kind kind = Kind::CHAR_CLASS;
    if (at(k) == '^') {
      kind = Kind::NEGATED_CLASS;
      k = checked::inc(k);
    }
    std::vector<std::uint8_t> members;
    if (!getCharsInBrackets(k, hi, members)) return {Atom::ABSENT};
    // Stored last member first, a range from its highest byte down.
    std::reverse(members.begin(), members.end());
    std::int32_t n = leaf(kind, position);
    nodes_[static_cast<std::size_t>(n)].chars = std::move(members);
    return {Atom::DONE, k, position, n};
  }
  if (c == '(') {
    std::int32_t j = closeOf_[static_cast<std::size_t>(i)];
    if (j == -1 || j >= hi) return {Atom::ABSENT};
    return {Atom::GROUP, j};
  }
  std::int32_t n = leaf(Kind::LITERAL, position);
  nodes_[static_cast<std::size_t>(n)].chr = c;
  return {Atom::DONE, checked::inc(i), position, n};
}

// Ends the current climb: each waiting operator takes what follows it.
void Parser::fold(Context& c) {
  while (!c.pending.empty()) {
    Context::Pending p = c.pending.back();
    c.pending.pop_back();
    Node n{p.kind};
    n.leftLastPosition = p.leftLastPosition;
    n.left = p.left;
    n.right = c.lhs;
    c.lhs = add(std::move(n));
  }
  c.level = 3;
}

std::optional<Parsed> Parser::run(std::int32_t counter) {
  if (len_ == 0) return std::nullopt;
  // Every byte makes at most one leaf, postfix or alternation node, and at
  // most one CONCAT joins it; two more nodes augment the tree. Reserving
  // them spares a long pattern the copies of a growing vector.
  nodes_.reserve(static_cast<std::size_t>(len_) * 2 + 2);
  std::vector<Context> stack;
  stack.push_back({len_, 0, counter});

  // A finished operand becomes the current left-hand side.
  auto take = [](Context& c, const Atom& a, std::int32_t level) {
    c.lhs = a.node;
    c.i = a.next;
    c.counter = a.counter;
    c.level = level;
    c.started = true;
  };
  // A group's content starts a context of its own.
  auto enter = [&stack](Context& c, std::int32_t open, std::int32_t close, std::int32_t level) {
    c.resume = checked::inc(close);
    c.resumeLevel = level;
    Context inner{close, checked::inc(open), c.counter};
    stack.push_back(std::move(inner));
  };

  for (;;) {
    Context& c = stack.back();
    if (!c.started) {
      // An empty group content is absent here, like the empty pattern.
      std::int32_t at0 = c.i;
      Atom a = computeAtom(c.i, c.hi, c.counter);
      if (a.what == Atom::ABSENT) return std::nullopt;
      if (a.what == Atom::GROUP) {
        enter(c, at0, a.next, 3);
        continue;
      }
      take(c, a, 3);
      continue;
    }
    if (c.i == c.hi) {
      fold(c);
      std::int32_t tree = c.lhs, leaves = c.counter;
      stack.pop_back();
      if (stack.empty()) {
        PatternTree t;
        t.nodes = std::move(nodes_);
        t.root = tree;
        return Parsed{leaves, std::move(t)};
      }
      Context& outer = stack.back();
      take(outer, {Atom::DONE, outer.resume, leaves, tree}, outer.resumeLevel);
      continue;
    }
    std::uint8_t b = at(c.i);
    if (isPostfix(b)) {
      Node n{b == '?' ? Kind::ZERO_OR_ONE : b == '*' ? Kind::ZERO_OR_MORE : Kind::ONE_OR_MORE};
      n.child = c.lhs;
      c.lhs = add(std::move(n));
      c.level = 1;
      c.i = checked::inc(c.i);
    } else if (b == '|') {
      if (c.level < 3) {
        fold(c);
        continue;
      }
      std::int32_t next = checked::inc(c.i);
      if (next == c.hi) return std::nullopt;
      // The byte after the bar is always a literal.
      c.pending.push_back({Kind::ALTERNATION, c.counter, c.lhs});
      c.counter = checked::inc(c.counter);
      c.lhs = leaf(Kind::LITERAL, c.counter);
      nodes_[static_cast<std::size_t>(c.lhs)].chr = at(next);
      c.i = checked::add(c.i, 2);
      c.level = 3;
    } else {
      if (c.level < 2) {
        fold(c);
        continue;
      }
      c.pending.push_back({Kind::CONCAT, c.counter, c.lhs});
      std::int32_t at0 = c.i;
      Atom a = computeAtom(c.i, c.hi, c.counter);
      if (a.what == Atom::ABSENT) return std::nullopt;
      if (a.what == Atom::GROUP) {
        enter(c, at0, a.next, 2);
        continue;
      }
      take(c, a, 2);
    }
  }
}

}  // namespace

bool isValidEscapeSequence(std::uint8_t byte) {
  switch (byte) {
    case '(': case ')': case '*': case '+': case '-': case '.': case '?': case '[': case '\\': case ']':
    case '|': case 'a': case 'b': case 'f': case 'n': case 'r': case 't': case 'v':
      return true;
    default:
      return false;
  }
}

std::optional<Parsed> parse(std::string_view pattern, std::int32_t counter) {
  return Parser(pattern).run(counter);
}

}  // namespace ParseDfa

}  // namespace quirn
