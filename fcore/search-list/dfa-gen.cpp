// The followpos construction. States are the sets of positions reachable
// from the first positions of the augmented pattern; they are numbered in the
// order they are found: breadth first over the states, and within one state
// from byte 255 down to byte 0.
//
// The work is organised for speed, with the same rows and numbering as the
// plain construction: each leaf's bytes are computed once, bytes that every
// leaf treats alike share one class (a state's successor is computed once per
// class), equal follow sets are stored once, and states are found by hashing.
#include "fcore/search-list/dfa-gen.h"

#include <algorithm>
#include <list>
#include <map>

#include "lib/base/checked.h"

namespace quirn {

SearchDfa SearchDfa::ofRows(std::vector<Row> rows) {
  if (rows.empty()) return empty();
  auto t = std::make_shared<Table>();
  t->accepting.reserve(rows.size());
  for (const Row& r : rows) t->accepting.push_back(r[0] != -1 ? 1 : 0);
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

// Sets of positions while the tree is walked: ascending lists, so that the
// union of a left and a right operand's set, whose elements all come before
// the right one's, is a splice in constant time.
using PositionList = std::list<std::int32_t>;

struct NodeSets {
  bool nullable = false;
  PositionList first;
  PositionList last;
};

PositionList joined(PositionList a, PositionList b) {
  a.splice(a.end(), b);
  return a;
}

// Walks the subtree under `top` children first, without recursion, and gives
// every CONCAT and repetition's follow pairs to `follow(lastSet, firstSet)`.
// A child's sets are dropped once its parent has used them.
template <class Follow>
NodeSets walk(const PatternTree& tree, std::int32_t top, Follow follow) {
  std::vector<NodeSets> sets(tree.nodes.size());
  // Takes a finished child's sets (checked::at would give a const view).
  auto take = [&sets](std::int32_t i) {
    checked::index(i, checked::length(sets.size()));
    return std::move(sets[static_cast<std::size_t>(i)]);
  };
  struct Frame {
    std::int32_t node;
    bool expanded;
  };
  std::vector<Frame> stack{{top, false}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    const PatternTree::Node& n = PatternTree::node(tree, f.node);
    bool binary = n.kind == Kind::CONCAT || n.kind == Kind::ALTERNATION;
    if (!f.expanded && !PatternTree::isLeaf(n.kind)) {
      stack.push_back({f.node, true});
      if (binary) {
        stack.push_back({n.right, false});
        stack.push_back({n.left, false});
      } else {
        stack.push_back({n.child, false});
      }
      continue;
    }
    NodeSets& out = sets[static_cast<std::size_t>(f.node)];
    if (PatternTree::isLeaf(n.kind)) {
      out.first = {n.position};
      out.last = {n.position};
      continue;
    }
    if (binary) {
      NodeSets l = take(n.left);
      NodeSets r = take(n.right);
      if (n.kind == Kind::CONCAT) {
        follow(l.last, r.first);
        out.nullable = l.nullable && r.nullable;
        out.first = l.nullable ? joined(std::move(l.first), std::move(r.first)) : std::move(l.first);
        out.last = r.nullable ? joined(std::move(l.last), std::move(r.last)) : std::move(r.last);
      } else {
        out.nullable = l.nullable || r.nullable;
        out.first = joined(std::move(l.first), std::move(r.first));
        out.last = joined(std::move(l.last), std::move(r.last));
      }
      continue;
    }
    NodeSets c = take(n.child);
    if (n.kind != Kind::ZERO_OR_ONE) follow(c.last, c.first);
    out.nullable = n.kind == Kind::ONE_OR_MORE ? c.nullable : true;
    out.first = std::move(c.first);
    out.last = std::move(c.last);
  }
  return std::move(sets[static_cast<std::size_t>(top)]);
}

std::uint64_t hashOf(const std::int32_t* p, std::size_t n) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= static_cast<std::uint32_t>(p[i]);
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  return h;
}

// Sets of positions stored once each, found again by content.
class SetStore {
 public:
  std::int32_t count() const { return checked::length(starts_.size()); }
  const std::int32_t* data(std::int32_t id) const { return items_.data() + starts_[static_cast<std::size_t>(id)]; }
  std::size_t length(std::int32_t id) const { return lengths_[static_cast<std::size_t>(id)]; }

  // The id of a set equal to `s`, or -1.
  std::int32_t find(const Positions& s) const {
    if (slots_.empty()) return -1;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(s.data(), s.size()) & mask;; i = (i + 1) & mask) {
      std::int32_t id = slots_[i];
      if (id == -1) return -1;
      if (length(id) == s.size() && std::equal(s.begin(), s.end(), data(id))) return id;
    }
  }

  std::int32_t add(const Positions& s) {
    if ((starts_.size() + 1) * 2 > slots_.size()) grow();
    std::int32_t id = count();
    starts_.push_back(items_.size());
    lengths_.push_back(s.size());
    items_.insert(items_.end(), s.begin(), s.end());
    place(id);
    return id;
  }

  std::int32_t intern(const Positions& s) {
    std::int32_t id = find(s);
    return id != -1 ? id : add(s);
  }

 private:
  void place(std::int32_t id) {
    std::size_t mask = slots_.size() - 1;
    std::size_t i = hashOf(data(id), length(id)) & mask;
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
  std::vector<std::int32_t> slots_;
};

// A set of byte values.
struct ByteSet {
  std::array<std::uint64_t, 4> words{};
  void set(unsigned c) { words[c >> 6] |= std::uint64_t{1} << (c & 63); }
  void reset(unsigned c) { words[c >> 6] &= ~(std::uint64_t{1} << (c & 63)); }
  bool test(unsigned c) const { return (words[c >> 6] >> (c & 63)) & 1; }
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

}  // namespace

template <class Compare>
bool MakeDfaGen<Compare>::isNullable(const PatternTree& tree, std::int32_t node) {
  return walk(tree, node, [](const PositionList&, const PositionList&) {}).nullable;
}

template <class Compare>
std::vector<std::int32_t> MakeDfaGen<Compare>::firstpos(const PatternTree& tree, std::int32_t node) {
  PositionList l = walk(tree, node, [](const PositionList&, const PositionList&) {}).first;
  return {l.begin(), l.end()};
}

template <class Compare>
std::vector<std::int32_t> MakeDfaGen<Compare>::lastpos(const PatternTree& tree, std::int32_t node) {
  PositionList l = walk(tree, node, [](const PositionList&, const PositionList&) {}).last;
  return {l.begin(), l.end()};
}

template <class Compare>
std::int32_t MakeDfaGen<Compare>::nextState(const SearchDfa& dfa, std::int32_t state, std::int32_t byte) {
  return checked::at(checked::at(SearchDfa::rows(dfa), state), byte);
}

template <class Compare>
bool MakeDfaGen<Compare>::isFinal(const SearchDfa& dfa, std::int32_t state) {
  return nextState(dfa, state, 0) != -1;
}

template <class Compare>
SearchDfa MakeDfaGen<Compare>::fromString(std::string_view pattern) {
  std::optional<ParseDfa::Parsed> parsed = ParseDfa::parse(pattern, 0);
  if (!parsed) return SearchDfa::empty();
  return fromTree(augment(std::move(*parsed)));
}

template <class Compare>
SearchDfa MakeDfaGen<Compare>::fromTree(const PatternTree& augmented) {
  // The leaves by position; the end marker holds the highest one.
  std::int32_t last = 0;
  for (const auto& n : augmented.nodes) {
    if (PatternTree::isLeaf(n.kind)) last = std::max(last, n.position);
  }
  const std::size_t slots = static_cast<std::size_t>(last) + 1;
  std::vector<std::int32_t> leafOf(slots, -1);
  for (std::size_t i = 0; i < augmented.nodes.size(); ++i) {
    const auto& n = augmented.nodes[i];
    if (!PatternTree::isLeaf(n.kind)) continue;
    checked::index(n.position, checked::length(slots));
    leafOf[static_cast<std::size_t>(n.position)] = static_cast<std::int32_t>(i);
  }

  // Follow sets.
  std::vector<Positions> follow(slots);
  NodeSets rootSets = walk(augmented, augmented.root, [&follow](const PositionList& from, const PositionList& to) {
    for (std::int32_t p : from) {
      Positions& f = follow[static_cast<std::size_t>(p)];
      f.insert(f.end(), to.begin(), to.end());
    }
  });
  follow[static_cast<std::size_t>(last)] = {0};
  SetStore followSets;
  std::vector<std::int32_t> followId(slots, -1);
  for (std::size_t p = 1; p < slots; ++p) {
    Positions& f = follow[p];
    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());
    if (!f.empty()) followId[p] = followSets.intern(f);
    Positions().swap(f);
  }

  // The bytes each position matches, and the classes of bytes that no
  // position tells apart.
  std::vector<ByteSet> bytes(slots);
  {
    EqualBytes<Compare> equal;
    for (std::size_t p = 1; p < slots; ++p) {
      if (leafOf[p] == -1) continue;
      bytes[p] = bytesOfLeaf<Compare>(augmented.nodes[static_cast<std::size_t>(leafOf[p])], equal);
    }
  }
  bytes[static_cast<std::size_t>(last)] = {};
  bytes[static_cast<std::size_t>(last)].set(0);
  // Classes are numbered in the order their first byte is met going from
  // byte 255 down, the order in which the construction meets them.
  std::array<std::int32_t, 256> classOf{};
  std::int32_t classes = 0;
  {
    std::map<std::array<std::uint64_t, 4>, ByteSet> unique;
    for (std::size_t p = 1; p < slots; ++p) unique.emplace(bytes[p].words, bytes[p]);
    std::vector<ByteSet> distinct;
    for (const auto& entry : unique) distinct.push_back(entry.second);
    // Each byte's signature: which of the distinct sets hold it (exact
    // while there are at most 64 of them; otherwise refined set by set).
    std::array<std::uint64_t, 256> signature{};
    if (distinct.size() <= 64) {
      for (std::size_t j = 0; j < distinct.size(); ++j) {
        for (unsigned c = 0; c < 256; ++c) signature[c] |= std::uint64_t{distinct[j].test(c)} << j;
      }
    } else {
      std::int32_t refined = 1;
      for (const ByteSet& b : distinct) {
        std::vector<std::int32_t> split(static_cast<std::size_t>(refined) * 2, -1);
        std::int32_t next = 0;
        for (unsigned c = 0; c < 256; ++c) {
          std::size_t key = static_cast<std::size_t>(signature[c]) * 2 + b.test(c);
          if (split[key] == -1) split[key] = next++;
          signature[c] = static_cast<std::uint64_t>(split[key]);
        }
        refined = next;
      }
    }
    std::array<std::uint64_t, 512> slotKey{};
    std::array<std::int32_t, 512> slotClass;
    slotClass.fill(-1);
    for (int c = 255; c >= 0; --c) {
      std::uint64_t key = signature[static_cast<std::size_t>(c)];
      std::size_t i = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 55);
      while (slotClass[i] != -1 && slotKey[i] != key) i = (i + 1) & 511;
      if (slotClass[i] == -1) {
        slotKey[i] = key;
        slotClass[i] = classes++;
      }
      classOf[static_cast<std::size_t>(c)] = slotClass[i];
    }
  }
  std::vector<int> representative(static_cast<std::size_t>(classes), -1);
  for (int c = 255; c >= 0; --c) representative[static_cast<std::size_t>(classOf[static_cast<std::size_t>(c)])] = c;

  // A position's behaviour is the classes it matches and where it leads;
  // positions of one state that behave alike are looked at once.
  std::vector<std::int32_t> behaviour(slots, -1);
  std::vector<std::pair<std::vector<bool>, std::int32_t>> behaviours;
  std::map<std::pair<std::vector<bool>, std::int32_t>, std::int32_t> behaviourIds;
  for (std::size_t p = 1; p < slots; ++p) {
    if (followId[p] == -1) continue;  // leads nowhere
    std::vector<bool> matches(static_cast<std::size_t>(classes));
    bool any = false;
    for (std::int32_t k = 0; k < classes; ++k) {
      bool m = bytes[p].test(static_cast<unsigned>(representative[static_cast<std::size_t>(k)]));
      matches[static_cast<std::size_t>(k)] = m;
      any = any || m;
    }
    if (!any) continue;
    auto key = std::make_pair(std::move(matches), followId[p]);
    auto [it, fresh] = behaviourIds.emplace(key, checked::length(behaviours.size()));
    if (fresh) behaviours.push_back(std::move(key));
    behaviour[p] = it->second;
  }

  // The subset construction.
  SetStore states;
  Positions start(rootSets.first.begin(), rootSets.first.end());
  std::sort(start.begin(), start.end());
  states.add(start);
  std::vector<SearchDfa::Row> rows;
  std::vector<std::int32_t> seenBehaviour(behaviours.size(), -1);
  std::vector<std::int32_t> seenFollow(static_cast<std::size_t>(followSets.count()), -1);
  std::vector<std::int32_t> seenPosition(slots, -1);
  std::vector<std::int32_t> present;
  std::vector<std::int32_t> target(static_cast<std::size_t>(classes));
  Positions u;
  std::int32_t stamp = 0;
  for (std::int32_t s = 0; s < states.count(); ++s) {
    present.clear();
    const std::int32_t* ps = states.data(s);
    for (std::size_t i = 0, n = states.length(s); i < n; ++i) {
      std::int32_t b = behaviour[static_cast<std::size_t>(ps[i])];
      if (b == -1 || seenBehaviour[static_cast<std::size_t>(b)] == s) continue;
      seenBehaviour[static_cast<std::size_t>(b)] = s;
      present.push_back(b);
    }
    for (std::int32_t k = 0; k < classes; ++k) {
      stamp = checked::inc(stamp);
      u.clear();
      for (std::int32_t b : present) {
        const auto& [matches, fid] = behaviours[static_cast<std::size_t>(b)];
        if (!matches[static_cast<std::size_t>(k)] || seenFollow[static_cast<std::size_t>(fid)] == stamp) continue;
        seenFollow[static_cast<std::size_t>(fid)] = stamp;
        const std::int32_t* f = followSets.data(fid);
        for (std::size_t i = 0, n = followSets.length(fid); i < n; ++i) {
          if (seenPosition[static_cast<std::size_t>(f[i])] == stamp) continue;
          seenPosition[static_cast<std::size_t>(f[i])] = stamp;
          u.push_back(f[i]);
        }
      }
      std::int32_t& t = target[static_cast<std::size_t>(k)];
      if (u.empty()) {
        t = -1;
        continue;
      }
      std::sort(u.begin(), u.end());
      t = states.find(u);
      if (t == -1) {
        if (states.count() == maxStates) return SearchDfa::empty();
        t = states.add(u);
      }
    }
    SearchDfa::Row row;
    for (std::size_t c = 0; c < 256; ++c) row[c] = target[static_cast<std::size_t>(classOf[c])];
    rows.push_back(row);
  }
  return SearchDfa::ofRows(std::move(rows));
}

template struct MakeDfaGen<FoldAsciiCase>;
template struct MakeDfaGen<ExactByte>;

}  // namespace quirn
