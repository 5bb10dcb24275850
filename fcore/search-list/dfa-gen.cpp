// The followpos construction. States are the sets of positions reachable
// from the first positions of the augmented pattern; they are numbered in the
// order they are found: breadth first over the states, and within one state
// from byte 255 down to byte 0.
//
// The work is organised for speed, with the same rows and numbering as the
// plain construction: each leaf's bytes are computed once, bytes that every
// leaf treats alike share one class (a state's successor is computed once per
// class), equal follow sets are stored once, and states are found by hashing.
//
// The follow pairs, the class splitting and the subset construction can grow
// with the square of the positions or faster. Each of these steps is paid for
// from a fixed allowance of work and memory before it is taken, and a pattern
// that runs out of it compiles to the empty automaton, like one past the
// state cap; everything else is linear in the pattern.
#include "fcore/search-list/dfa-gen.h"

#include <algorithm>
#include <bit>
#include <map>
#include <new>

#include "lib/base/checked.h"

namespace quirn {

namespace {

// How far attempts can read: the most transitions on a path from state 0,
// and the most of them on LF; -1 where a cycle makes that unbounded (any
// cycle for the first, one through an LF for the second). The strongly
// connected components come out of Tarjan's walk, run as a loop, successors
// first, so each one's longest paths are known when it closes.
struct Reach {
  std::int32_t steps;
  std::int32_t lineFeeds;
};

Reach reachOf(const std::vector<SearchDfa::Row>& rows) {
  const std::size_t n = rows.size();
  // Each state's targets, a run of bytes with the same target taken once;
  // `lf` marks the edge that LF takes.
  struct Edge {
    std::int32_t to;
    bool lf;
  };
  std::vector<Edge> edges;
  std::vector<std::size_t> first(n + 1, 0);
  for (std::size_t q = 0; q < n; ++q) {
    first[q] = edges.size();
    for (std::size_t c = 0; c < 256; ++c) {
      const std::int32_t t = rows[q][c];
      if (t < 0) continue;
      if (c == '\n' || edges.size() == first[q] || edges.back().to != t || edges.back().lf) {
        edges.push_back({t, c == '\n'});
      }
    }
  }
  first[n] = edges.size();

  constexpr std::int32_t unseen = -1, unbounded = -1;
  std::vector<std::int32_t> order(n, unseen), low(n, 0), component(n, -1), stack;
  std::vector<std::uint8_t> onStack(n, 0);
  std::vector<Reach> best;  // per component
  struct Frame {
    std::int32_t state;
    std::size_t edge;
  };
  std::vector<Frame> walk{{0, first[0]}};
  std::int32_t counter = 0;
  order[0] = low[0] = counter++;
  stack.push_back(0);
  onStack[0] = 1;
  auto longer = [](std::int32_t known, std::int32_t via, std::int32_t step) {
    return known == unbounded || via == unbounded ? unbounded : std::max(known, checked::add(via, step));
  };
  while (!walk.empty()) {
    Frame& f = walk.back();
    const std::int32_t state = f.state;
    const std::size_t v = static_cast<std::size_t>(state);
    if (f.edge < first[v + 1]) {
      const std::size_t w = static_cast<std::size_t>(edges[f.edge++].to);
      if (order[w] == unseen) {
        order[w] = low[w] = counter++;
        stack.push_back(static_cast<std::int32_t>(w));
        onStack[w] = 1;
        walk.push_back({static_cast<std::int32_t>(w), first[w]});
      } else if (onStack[w]) {
        low[v] = std::min(low[v], order[w]);
      }
      continue;
    }
    walk.pop_back();
    if (!walk.empty()) {
      const std::size_t u = static_cast<std::size_t>(walk.back().state);
      low[u] = std::min(low[u], low[v]);
    }
    if (low[v] != order[v]) continue;
    // v closes a component: its members are on the stack down to v.
    const std::int32_t id = static_cast<std::int32_t>(best.size());
    std::size_t bottom = stack.size();
    do {
      --bottom;
      component[static_cast<std::size_t>(stack[bottom])] = id;
      onStack[static_cast<std::size_t>(stack[bottom])] = 0;
    } while (stack[bottom] != state);
    Reach r{0, 0};
    for (std::size_t k = bottom; k < stack.size(); ++k) {
      const std::size_t q = static_cast<std::size_t>(stack[k]);
      for (std::size_t e = first[q]; e < first[q + 1]; ++e) {
        const std::int32_t to = component[static_cast<std::size_t>(edges[e].to)];
        if (to == id) {
          r.steps = unbounded;
          if (edges[e].lf) r.lineFeeds = unbounded;
          continue;
        }
        const Reach& next = best[static_cast<std::size_t>(to)];
        r.steps = longer(r.steps, next.steps, 1);
        r.lineFeeds = longer(r.lineFeeds, next.lineFeeds, edges[e].lf ? 1 : 0);
      }
    }
    best.push_back(r);
    stack.resize(bottom);
  }
  return best.back();
}

}  // namespace

SearchDfa SearchDfa::ofRows(std::vector<Row> rows) {
  if (rows.empty()) return empty();
  auto t = std::make_shared<Table>();
  t->accepting.reserve(rows.size());
  for (const Row& r : rows) t->accepting.push_back(r[0] != -1 ? 1 : 0);
  const Reach reach = reachOf(rows);
  t->maxSteps = reach.steps;
  t->maxLineFeeds = reach.lineFeeds;
  t->rows = std::move(rows);
  SearchDfa d;
  d.table = std::move(t);
  return d;
}

std::int32_t SearchDfa::size(const SearchDfa& dfa) {
  return dfa.table ? checked::length(dfa.table->rows.size()) : 0;
}

const std::vector<SearchDfa::Row>& SearchDfa::rows(const SearchDfa& dfa) {
  static const std::vector<Row> none;
  return dfa.table ? dfa.table->rows : none;
}

PatternTree augment(ParseDfa::Parsed parsed) {
  PatternTree t = std::move(parsed.tree);
  PatternTree::Node marker{PatternTree::Kind::LITERAL};
  marker.position = checked::inc(parsed.leafCount);
  marker.chr = 0;
  t.nodes.push_back(marker);
  PatternTree::Node root{PatternTree::Kind::CONCAT};
  root.leftLastPosition = parsed.leafCount;
  root.left = t.root;
  root.right = checked::dec(checked::length(t.nodes.size()));
  t.nodes.push_back(root);
  t.root = checked::dec(checked::length(t.nodes.size()));
  return t;
}

namespace {

using Kind = PatternTree::Kind;
using Positions = std::vector<std::int32_t>;

// What the construction may still spend. Every step whose cost can grow
// faster than the pattern is paid for before it is taken, so that a refused
// pattern costs no more than the allowance.
class Budget {
 public:
  Budget(std::int64_t work, std::int64_t bytes) : work_(work), bytes_(bytes) {}

  // Takes the steps and bytes; false once either allowance is spent.
  bool spend(std::int64_t work, std::int64_t bytes = 0) {
    work_ -= work;
    bytes_ -= bytes;
    return work_ >= 0 && bytes_ >= 0;
  }

 private:
  std::int64_t work_;
  std::int64_t bytes_;
};

// The cost of sorting n elements, in steps.
std::int64_t sortCost(std::size_t n) { return static_cast<std::int64_t>(n * std::bit_width(n)); }

// A set of positions while the tree is walked: an ascending chain linked
// through a successor array, so that the union of a left and a right
// operand's sets (whose elements all come before the right one's) is a join
// in constant time. A position is in at most one chain still in use, and a
// join writes only the link after a chain's tail, so a chain reads the same
// ever after: the walk keeps the follow pairs as pairs of chains.
struct Chain {
  std::int32_t head = -1;
  std::int32_t tail = -1;
  std::int32_t size = 0;
};

class Chains {
 public:
  explicit Chains(std::size_t slots) : next_(slots, -1) {}

  Chain single(std::int32_t p) const {
    checked::index(p, checked::length(next_.size()));
    return {p, p, 1};
  }
  Chain join(Chain a, Chain b) {
    if (a.size == 0) return b;
    if (b.size == 0) return a;
    next_[static_cast<std::size_t>(a.tail)] = b.head;
    return {a.head, b.tail, checked::add(a.size, b.size)};
  }
  template <class F>
  void forEach(Chain c, F f) const {
    std::int32_t p = c.head;
    for (std::int32_t k = 0; k < c.size; ++k) {
      // Only a tree that holds a position twice can break a chain.
      if (p < 0) checked::subscript();
      f(p);
      p = next_[static_cast<std::size_t>(p)];
    }
  }
  void list(Chain c, Positions& out) const {
    out.clear();
    forEach(c, [&out](std::int32_t p) { out.push_back(p); });
  }
  Positions list(Chain c) const {
    Positions out;
    list(c, out);
    return out;
  }

 private:
  std::vector<std::int32_t> next_;
};

struct NodeSets {
  bool nullable = false;
  Chain first;
  Chain last;
};

// One more than the highest leaf position.
std::size_t slotsOf(const PatternTree& tree) {
  std::int32_t last = 0;
  for (const auto& n : tree.nodes) {
    if (PatternTree::isLeaf(n.kind)) last = std::max(last, n.position);
  }
  return static_cast<std::size_t>(last) + 1;
}

// Walks the subtree under `top` children first, without recursion, and gives
// every CONCAT and repetition's follow pairs to `follow(lastSet, firstSet)`;
// nothing when `follow` refuses them. First sets are chained in `firsts`,
// last sets in `lasts`.
template <class Follow>
std::optional<NodeSets> walk(const PatternTree& tree, std::int32_t top, Chains& firsts, Chains& lasts,
                             Follow follow) {
  struct Frame {
    std::int32_t node;
    bool expanded;
  };
  std::vector<Frame> stack{{top, false}};
  // The sets of finished subtrees whose parent is not finished yet.
  std::vector<NodeSets> done;
  auto pop = [&done] {
    if (done.empty()) checked::subscript();
    NodeSets s = done.back();
    done.pop_back();
    return s;
  };
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    const PatternTree::Node& n = PatternTree::node(tree, f.node);
    bool binary = n.kind == Kind::CONCAT || n.kind == Kind::ALTERNATION;
    if (PatternTree::isLeaf(n.kind)) {
      done.push_back({false, firsts.single(n.position), lasts.single(n.position)});
      continue;
    }
    if (!f.expanded) {
      stack.push_back({f.node, true});
      if (binary) {
        stack.push_back({n.right, false});
        stack.push_back({n.left, false});
      } else {
        stack.push_back({n.child, false});
      }
      continue;
    }
    NodeSets out;
    if (binary) {
      NodeSets r = pop();
      NodeSets l = pop();
      if (n.kind == Kind::CONCAT) {
        if (!follow(l.last, r.first)) return std::nullopt;
        out.nullable = l.nullable && r.nullable;
        out.first = l.nullable ? firsts.join(l.first, r.first) : l.first;
        out.last = r.nullable ? lasts.join(l.last, r.last) : r.last;
      } else {
        out.nullable = l.nullable || r.nullable;
        out.first = firsts.join(l.first, r.first);
        out.last = lasts.join(l.last, r.last);
      }
    } else {
      NodeSets c = pop();
      if (n.kind != Kind::ZERO_OR_ONE && !follow(c.last, c.first)) return std::nullopt;
      out.nullable = n.kind == Kind::ONE_OR_MORE ? c.nullable : true;
      out.first = c.first;
      out.last = c.last;
    }
    done.push_back(out);
  }
  return pop();
}

struct Sets {
  bool nullable;
  Positions first;
  Positions last;
};

Sets setsOf(const PatternTree& tree, std::int32_t node) {
  std::size_t slots = slotsOf(tree);
  Chains firsts(slots), lasts(slots);
  NodeSets s = *walk(tree, node, firsts, lasts, [](Chain, Chain) { return true; });
  return {s.nullable, firsts.list(s.first), lasts.list(s.last)};
}

// Sets of positions are hashed as the sum of their elements' mixes, so that
// a set's hash grows with it as it is collected, in any order.
std::uint64_t mixOf(std::int32_t p) {
  std::uint64_t x = (static_cast<std::uint32_t>(p) + 1) * 0x9e3779b97f4a7c15ull;
  return x ^ (x >> 31);
}
std::uint64_t finish(std::uint64_t sum, std::size_t n) {
  std::uint64_t h = sum ^ (n * 0xc2b2ae3d27d4eb4full);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}
std::uint64_t hashOf(const std::int32_t* p, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += mixOf(p[i]);
  return finish(sum, n);
}

// Sets of positions stored once each, found again by content.
class SetStore {
 public:
  SetStore() = default;
  // A store over positions laid out beforehand, whose sets are ranges of
  // them registered with addRange.
  explicit SetStore(Positions items) : items_(std::move(items)) {}

  std::int32_t count() const { return checked::length(hashes_.size()); }
  const std::int32_t* data(std::int32_t id) const { return items_.data() + starts_[static_cast<std::size_t>(id)]; }
  std::size_t length(std::int32_t id) const { return lengths_[static_cast<std::size_t>(id)]; }
  std::int32_t* items(std::size_t offset) { return items_.data() + offset; }

  // The id of a set of n positions with hash h for which `equal(id)`, or -1.
  template <class Equal>
  std::int32_t find(std::uint64_t h, std::size_t n, Equal equal) const {
    if (slots_.empty()) return -1;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      std::int32_t id = slots_[i];
      if (id == -1) return -1;
      if (hashes_[static_cast<std::size_t>(id)] == h && length(id) == n && equal(id)) return id;
    }
  }

  // The id of the n values at s, added if new.
  std::int32_t intern(const std::int32_t* s, std::size_t n) {
    std::uint64_t h = hashOf(s, n);
    std::int32_t id = find(h, n, [&](std::int32_t e) { return std::equal(s, s + n, data(e)); });
    return id != -1 ? id : add(s, n, h);
  }

  // Adds a copy of the n values at s, with hash h.
  std::int32_t add(const std::int32_t* s, std::size_t n, std::uint64_t h) {
    std::size_t offset = items_.size();
    items_.insert(items_.end(), s, s + n);
    return addRange(offset, n, h);
  }
  // Adds the n values already held at `offset`, with hash h.
  std::int32_t addRange(std::size_t offset, std::size_t n, std::uint64_t h) {
    if ((hashes_.size() + 1) * 2 > slots_.size()) grow();
    std::int32_t id = count();
    starts_.push_back(offset);
    lengths_.push_back(n);
    hashes_.push_back(h);
    place(id);
    return id;
  }

 private:
  void place(std::int32_t id) {
    std::size_t mask = slots_.size() - 1;
    std::size_t i = hashes_[static_cast<std::size_t>(id)] & mask;
    while (slots_[i] != -1) i = (i + 1) & mask;
    slots_[i] = id;
  }
  void grow() {
    slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), -1);
    for (std::int32_t id = 0; id < count(); ++id) place(id);
  }

  Positions items_;
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> lengths_;
  std::vector<std::uint64_t> hashes_;
  std::vector<std::int32_t> slots_;
};

// A set of byte values (or of byte class numbers).
struct ByteSet {
  std::array<std::uint64_t, 4> words{};
  void set(unsigned c) { words[c >> 6] |= std::uint64_t{1} << (c & 63); }
  void reset(unsigned c) { words[c >> 6] &= ~(std::uint64_t{1} << (c & 63)); }
  bool test(unsigned c) const { return (words[c >> 6] >> (c & 63)) & 1; }
  bool any() const { return (words[0] | words[1] | words[2] | words[3]) != 0; }
  // Calls f with every member, ascending.
  template <class F>
  void forEach(F f) const {
    for (unsigned i = 0; i < 4; ++i) {
      for (std::uint64_t w = words[i]; w != 0; w &= w - 1) f(i * 64 + static_cast<unsigned>(std::countr_zero(w)));
    }
  }
  void flip() {
    for (auto& w : words) w = ~w;
  }
  ByteSet& operator|=(const ByteSet& o) {
    for (std::size_t i = 0; i < 4; ++i) words[i] |= o.words[i];
    return *this;
  }
};

// The bytes that each byte is equal to under the comparison, computed once
// per byte that a pattern uses.
template <class Compare>
class EqualBytes {
 public:
  const ByteSet& of(std::uint8_t x) {
    if (!done_[x]) {
      for (int c = 0; c < 256; ++c) {
        if (Compare::charIsEqual(x, static_cast<std::uint8_t>(c))) sets_[x].set(static_cast<unsigned>(c));
      }
      done_[x] = true;
    }
    return sets_[x];
  }

 private:
  std::array<ByteSet, 256> sets_{};
  std::array<bool, 256> done_{};
};

template <class Compare>
ByteSet bytesOfLeaf(const PatternTree::Node& n, EqualBytes<Compare>& equal) {
  ByteSet b;
  switch (n.kind) {
    case Kind::LITERAL:
      b = equal.of(n.chr);
      break;
    case Kind::WILDCARD:
      b.flip();
      break;
    case Kind::CHAR_CLASS:
    case Kind::NEGATED_CLASS: {
      ByteSet listed;
      for (std::uint8_t x : n.chars) {
        if (listed.test(x)) continue;
        listed.set(x);
        b |= equal.of(x);
      }
      if (n.kind == Kind::NEGATED_CLASS) b.flip();
      break;
    }
    default:
      break;
  }
  // Byte 0 is the end-marker symbol: only the end marker may match it, so
  // that a transition on 0 always means "accepts".
  b.reset(0);
  return b;
}

// The follow set of every position, laid out by position. A set is sorted
// and stored, once for all positions that share it, when the construction
// first meets its position: a long pattern's automaton may reach few of them.
class FollowSets {
 public:
  static constexpr std::int32_t unknown = -2;

  // The id of position p's set in `sets()`, -1 for the empty set; `unknown`
  // once sorting it would pass the budget.
  std::int32_t idOf(std::int32_t p, Budget& budget) {
    std::int32_t& id = ids_[static_cast<std::size_t>(p)];
    if (id != unknown) return id;
    std::size_t offset = begin_[static_cast<std::size_t>(p)];
    std::int32_t* row = sets_.items(offset);
    std::size_t n = end_[static_cast<std::size_t>(p)] - offset;
    if (n == 0) return id = -1;
    if (!std::is_sorted(row, row + n)) {
      if (!budget.spend(sortCost(n))) return unknown;
      std::sort(row, row + n);
    }
    n = static_cast<std::size_t>(std::unique(row, row + n) - row);
    std::uint64_t h = hashOf(row, n);
    id = sets_.find(h, n, [&](std::int32_t e) { return std::equal(row, row + n, sets_.data(e)); });
    if (id == -1) id = sets_.addRange(offset, n, h);
    return id;
  }
  const SetStore& sets() const { return sets_; }
  const Positions& start() const { return start_; }

  // The walk records each CONCAT and repetition's pair of chains, paying
  // for the follow pairs they stand for; nothing past the budget.
  static std::optional<FollowSets> of(const PatternTree& tree, std::size_t slots, Budget& budget);

 private:
  std::vector<std::size_t> begin_;  // per position, its set's range in sets_
  std::vector<std::size_t> end_;
  std::vector<std::int32_t> ids_;
  SetStore sets_;
  Positions start_;
};

std::optional<FollowSets> FollowSets::of(const PatternTree& tree, std::size_t slots, Budget& budget) {
  const std::int32_t last = checked::dec(checked::length(slots));
  Chains firsts(slots), lasts(slots);
  std::vector<std::pair<Chain, Chain>> products;
  std::optional<NodeSets> root = walk(tree, tree.root, firsts, lasts, [&](Chain from, Chain to) {
    std::int64_t pairs = std::int64_t{from.size} * to.size;
    if (!budget.spend(4 * std::int64_t{from.size} + to.size + 2 * pairs, 4 * pairs)) return false;
    products.emplace_back(from, to);
    return true;
  });
  if (!root) return std::nullopt;

  // The end marker's follow set is {0}, whatever the tree says.
  FollowSets out;
  std::vector<std::size_t>& begin = out.begin_;
  begin.assign(slots + 1, 0);
  for (const auto& [from, to] : products) {
    lasts.forEach(from, [&, n = to.size](std::int32_t p) {
      if (p != last) begin[static_cast<std::size_t>(p) + 1] += static_cast<std::size_t>(n);
    });
  }
  begin[slots] += 1;
  for (std::size_t p = 1; p <= slots; ++p) begin[p] += begin[p - 1];
  Positions items(begin[slots]);
  out.end_.assign(begin.begin(), begin.end() - 1);
  Positions to;
  for (const auto& product : products) {
    firsts.list(product.second, to);
    lasts.forEach(product.first, [&](std::int32_t p) {
      if (p == last) return;
      std::size_t& e = out.end_[static_cast<std::size_t>(p)];
      std::copy(to.begin(), to.end(), items.begin() + static_cast<std::ptrdiff_t>(e));
      e += to.size();
    });
  }
  items[out.end_[static_cast<std::size_t>(last)]++] = 0;
  out.sets_ = SetStore(std::move(items));
  out.ids_.assign(slots, unknown);
  out.start_ = firsts.list(root->first);
  std::sort(out.start_.begin(), out.start_.end());
  return out;
}

// The classes of bytes that no position tells apart, and for each position
// the classes it matches.
struct ByteClasses {
  std::int32_t count = 0;
  std::array<std::int32_t, 256> classOf{};
  std::vector<std::int32_t> setOf;  // per position: its entry in `matches`
  std::vector<ByteSet> matches;     // per distinct byte set: the classes it holds
};

template <class Compare>
std::optional<ByteClasses> byteClassesOf(const PatternTree& tree, std::size_t slots, Budget& budget) {
  const std::size_t last = slots - 1;
  std::vector<std::int32_t> leafOf(slots, -1);
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const auto& n = tree.nodes[i];
    if (!PatternTree::isLeaf(n.kind)) continue;
    checked::index(n.position, checked::length(slots));
    leafOf[static_cast<std::size_t>(n.position)] = static_cast<std::int32_t>(i);
  }
  ByteClasses out;
  out.setOf.assign(slots, -1);
  std::vector<ByteSet> distinct;
  {
    EqualBytes<Compare> equal;
    std::map<std::array<std::uint64_t, 4>, std::int32_t> ids;
    for (std::size_t p = 1; p < slots; ++p) {
      ByteSet b;
      if (p == last) {
        b.set(0);
      } else if (leafOf[p] != -1) {
        b = bytesOfLeaf<Compare>(tree.nodes[static_cast<std::size_t>(leafOf[p])], equal);
      }
      auto [it, fresh] = ids.emplace(b.words, checked::length(distinct.size()));
      if (fresh) distinct.push_back(b);
      out.setOf[p] = it->second;
    }
  }
  if (!budget.spend(std::int64_t{256} * checked::length(distinct.size()))) return std::nullopt;

  // Each byte's signature: the bytes that lie in the same distinct sets
  // share it, refined set by set into numbers below 256. Classes are
  // numbered in the order their first byte is met going from byte 255 down,
  // the order in which the construction meets them.
  std::array<std::int32_t, 256> signature{};
  std::int32_t refined = 1;
  for (const ByteSet& b : distinct) {
    std::vector<std::int32_t> split(static_cast<std::size_t>(refined) * 2, -1);
    std::int32_t next = 0;
    for (unsigned c = 0; c < 256; ++c) {
      std::size_t key = static_cast<std::size_t>(signature[c]) * 2 + b.test(c);
      if (split[key] == -1) split[key] = next++;
      signature[c] = split[key];
    }
    refined = next;
  }
  std::array<std::int32_t, 256> classOfSignature;
  classOfSignature.fill(-1);
  for (int c = 255; c >= 0; --c) {
    std::int32_t& k = classOfSignature[static_cast<std::size_t>(signature[static_cast<std::size_t>(c)])];
    if (k == -1) k = out.count++;
    out.classOf[static_cast<std::size_t>(c)] = k;
  }
  std::vector<unsigned> representative(static_cast<std::size_t>(out.count));
  for (int c = 255; c >= 0; --c) {
    representative[static_cast<std::size_t>(out.classOf[static_cast<std::size_t>(c)])] = static_cast<unsigned>(c);
  }
  if (!budget.spend(std::int64_t{out.count} * checked::length(distinct.size()))) return std::nullopt;
  out.matches.resize(distinct.size());
  for (std::size_t j = 0; j < distinct.size(); ++j) {
    for (std::int32_t k = 0; k < out.count; ++k) {
      if (distinct[j].test(representative[static_cast<std::size_t>(k)])) out.matches[j].set(static_cast<unsigned>(k));
    }
  }
  return out;
}

template <class Compare>
SearchDfa construct(const PatternTree& tree, std::int32_t maxStates, Budget& budget) {
  // Positions run from 1 to the end marker's, the highest. The arrays kept
  // per position take about 48 bytes, the walk about 40 per node.
  const std::size_t slots = slotsOf(tree);
  if (!budget.spend(0, static_cast<std::int64_t>(48 * slots + 40 * tree.nodes.size()))) return SearchDfa::empty();
  std::optional<FollowSets> follow = FollowSets::of(tree, slots, budget);
  if (!follow) return SearchDfa::empty();
  std::optional<ByteClasses> classes = byteClassesOf<Compare>(tree, slots, budget);
  if (!classes) return SearchDfa::empty();
  const std::int32_t classCount = classes->count;

  // A position's behaviour is the classes it matches and where it leads;
  // positions of one state that behave alike are looked at once. Each is
  // found when a state first holds its position.
  constexpr std::int32_t unknown = -2;
  std::vector<std::int32_t> behaviour(slots, unknown);
  behaviour[0] = -1;  // position 0 leads nowhere
  SetStore behaviours;  // pairs: the entry of `matches`, the follow set
  auto behaviourOf = [&](std::int32_t p) {
    std::int32_t set = classes->setOf[static_cast<std::size_t>(p)];
    if (!classes->matches[static_cast<std::size_t>(set)].any()) return -1;
    std::int32_t fid = follow->idOf(p, budget);
    if (fid < 0) return fid;
    const std::int32_t pair[] = {set, fid};
    return behaviours.intern(pair, 2);
  };

  // The subset construction. A state's targets are kept per class; the rows
  // are written once every state is known.
  const SetStore& followSets = follow->sets();
  SetStore states;
  states.add(follow->start().data(), follow->start().size(), hashOf(follow->start().data(), follow->start().size()));
  std::vector<std::int32_t> targets;
  std::vector<std::int32_t> seenBehaviour;
  std::vector<std::int32_t> seenFollow;
  std::vector<std::int32_t> seenPosition(slots, -1);
  std::vector<std::int32_t> present;
  std::vector<std::vector<std::int32_t>> byClass(static_cast<std::size_t>(classCount));
  Positions u(slots + 1);  // a set of positions, and room for one more write
  std::int32_t stamp = 0;
  for (std::int32_t s = 0; s < states.count(); ++s) {
    present.clear();
    const std::int32_t* ps = states.data(s);
    for (std::size_t i = 0, n = states.length(s); i < n; ++i) {
      std::int32_t& b = behaviour[static_cast<std::size_t>(ps[i])];
      if (b == unknown) {
        b = behaviourOf(ps[i]);
        if (b == unknown) return SearchDfa::empty();
        seenBehaviour.resize(static_cast<std::size_t>(behaviours.count()), -1);
        seenFollow.resize(static_cast<std::size_t>(followSets.count()), -1);
      }
      if (b == -1 || seenBehaviour[static_cast<std::size_t>(b)] == s) continue;
      seenBehaviour[static_cast<std::size_t>(b)] = s;
      present.push_back(b);
    }
    // The follow sets that each class leads to.
    if (!budget.spend(64 + std::int64_t{4} * classCount)) return SearchDfa::empty();
    for (auto& l : byClass) l.clear();
    for (std::int32_t b : present) {
      const std::int32_t* pair = behaviours.data(b);
      const ByteSet& m = classes->matches[static_cast<std::size_t>(pair[0])];
      std::int64_t pushed = 0;
      m.forEach([&, fid = pair[1]](unsigned k) {
        byClass[k].push_back(fid);
        ++pushed;
      });
      if (!budget.spend(pushed)) return SearchDfa::empty();
    }
    for (std::int32_t k = 0; k < classCount; ++k) {
      // The union U of the follow sets, marked with the stamp in
      // seenPosition. Each position is written unconditionally and kept
      // when new: this loop is most of the construction's work.
      stamp = checked::inc(stamp);
      std::size_t size = 0;
      std::uint64_t sum = 0;
      for (std::int32_t fid : byClass[static_cast<std::size_t>(k)]) {
        if (seenFollow[static_cast<std::size_t>(fid)] == stamp) continue;
        seenFollow[static_cast<std::size_t>(fid)] = stamp;
        const std::int32_t* f = followSets.data(fid);
        std::size_t n = followSets.length(fid);
        if (!budget.spend(static_cast<std::int64_t>(n))) return SearchDfa::empty();
        for (std::size_t i = 0; i < n; ++i) {
          std::int32_t& seen = seenPosition[static_cast<std::size_t>(f[i])];
          std::uint64_t fresh = seen != stamp;
          seen = stamp;
          u[size] = f[i];
          size += fresh;
          sum += mixOf(f[i]) & (0 - fresh);
        }
      }
      if (size == 0) {
        targets.push_back(-1);
        continue;
      }
      // U is found among the states by its hash and its marks, unsorted.
      if (!budget.spend(16 + static_cast<std::int64_t>(size))) return SearchDfa::empty();
      std::uint64_t h = finish(sum, size);
      std::int32_t t = states.find(h, size, [&](std::int32_t e) {
        const std::int32_t* d = states.data(e);
        return std::all_of(d, d + size,
                           [&](std::int32_t p) { return seenPosition[static_cast<std::size_t>(p)] == stamp; });
      });
      if (t == -1) {
        if (states.count() == maxStates) return SearchDfa::empty();
        // A new state holds its positions, its targets and, in the end, its row.
        std::int64_t bytes = static_cast<std::int64_t>(8 * size + 4 * static_cast<std::size_t>(classCount) +
                                                       sizeof(SearchDfa::Row) + 32);
        if (!budget.spend(sortCost(size), bytes)) return SearchDfa::empty();
        std::sort(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(size));
        t = states.add(u.data(), size, h);
      }
      targets.push_back(t);
    }
  }
  std::vector<SearchDfa::Row> rows(static_cast<std::size_t>(states.count()));
  for (std::size_t s = 0; s < rows.size(); ++s) {
    const std::int32_t* t = targets.data() + s * static_cast<std::size_t>(classCount);
    for (std::size_t c = 0; c < 256; ++c) rows[s][c] = t[classes->classOf[c]];
  }
  return SearchDfa::ofRows(std::move(rows));
}

}  // namespace

template <class Compare>
bool MakeDfaGen<Compare>::isNullable(const PatternTree& tree, std::int32_t node) {
  return setsOf(tree, node).nullable;
}

template <class Compare>
std::vector<std::int32_t> MakeDfaGen<Compare>::firstpos(const PatternTree& tree, std::int32_t node) {
  return setsOf(tree, node).first;
}

template <class Compare>
std::vector<std::int32_t> MakeDfaGen<Compare>::lastpos(const PatternTree& tree, std::int32_t node) {
  return setsOf(tree, node).last;
}

template <class Compare>
std::int32_t MakeDfaGen<Compare>::nextState(const SearchDfa& dfa, std::int32_t state, std::int32_t byte) {
  return checked::at(checked::at(SearchDfa::rows(dfa), state), byte);
}

template <class Compare>
bool MakeDfaGen<Compare>::isFinal(const SearchDfa& dfa, std::int32_t state) {
  return nextState(dfa, state, 0) != -1;
}

// Running out of memory is one more way to exceed the allowance: the
// pattern matches nothing, and no std exception leaves the compiler.
template <class Compare>
SearchDfa MakeDfaGen<Compare>::fromString(std::string_view pattern) {
  if (pattern.size() > static_cast<std::size_t>(maxPatternLength)) return SearchDfa::empty();
  try {
    std::optional<ParseDfa::Parsed> parsed = ParseDfa::parse(pattern, 0);
    if (!parsed) return SearchDfa::empty();
    return fromTree(augment(std::move(*parsed)));
  } catch (const std::bad_alloc&) {
    return SearchDfa::empty();
  }
}

template <class Compare>
SearchDfa MakeDfaGen<Compare>::fromTree(const PatternTree& augmented) {
  try {
    Budget budget(maxWork, maxMemory);
    return construct<Compare>(augmented, maxStates, budget);
  } catch (const std::bad_alloc&) {
    return SearchDfa::empty();
  }
}

template struct MakeDfaGen<FoldAsciiCase>;
template struct MakeDfaGen<ExactByte>;

}  // namespace quirn
