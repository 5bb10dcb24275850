#include "fcore/persistent-vector/persistent-vector.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "fcore/bin-search/bin-search.h"

namespace quirn {

using detail::MatchNode;

// The layout of a node's block: the header, count finishes, then count
// starts (leaf) or, 8-aligned, count child pointers (branch). The empty list
// has no block (a null node).
struct MatchNodes {
  static_assert(sizeof(MatchNode) == 8);

  static std::size_t childrenOffset(std::int32_t n) {
    return (sizeof(MatchNode) + sizeof(std::int32_t) * static_cast<std::size_t>(n) + 7) & ~std::size_t{7};
  }
  static std::size_t bytes(bool branch, std::int32_t n) {
    return branch ? childrenOffset(n) + sizeof(MatchNode*) * static_cast<std::size_t>(n)
                  : sizeof(MatchNode) + 2 * sizeof(std::int32_t) * static_cast<std::size_t>(n);
  }

  // Nodes never change once made; the handle's pointer is not const so that
  // new nodes can share them.
  static MatchNode* of(const MatchList& l) { return l.node_; }
  static MatchList adopt(MatchNode* n) { return MatchList(n); }
  static MatchNode* disown(MatchList& l) { return std::exchange(l.node_, nullptr); }
  static void retain(MatchNode* n) { MatchList::retain(n); }

  static std::int32_t count(const MatchNode* n) { return n ? n->count : 0; }
  static bool isBranch(const MatchNode* n) { return n && n->branch; }
  // The arrays behind the header, as const as the node.
  template <class T, class Node>
  static auto field(Node* n, std::size_t offset) {
    using Byte = std::conditional_t<std::is_const_v<Node>, const unsigned char, unsigned char>;
    using Out = std::conditional_t<std::is_const_v<Node>, const T, T>;
    return reinterpret_cast<Out*>(reinterpret_cast<Byte*>(n) + offset);
  }
  template <class Node>
  static auto finishes(Node* n) {
    return field<std::int32_t>(n, sizeof(MatchNode));
  }
  template <class Node>
  static auto starts(Node* n) {
    return finishes(n) + n->count;
  }
  template <class Node>
  static auto children(Node* n) {
    return field<MatchNode*>(n, childrenOffset(n->count));
  }

  // Bounds-checked reads; a null node has no entries.
  static MatchList::Positions finishView(const MatchNode* n) {
    return {n ? finishes(n) : nullptr, count(n)};
  }
  static std::int32_t finish(const MatchNode* n, std::int32_t i) {
    checked::index(i, count(n));
    return finishes(n)[i];
  }
  static MatchRange item(const MatchNode* n, std::int32_t i) {
    checked::index(i, isBranch(n) ? 0 : count(n));
    return {starts(n)[i], finishes(n)[i]};
  }
  static MatchNode* child(const MatchNode* n, std::int32_t i) {
    checked::index(i, isBranch(n) ? count(n) : 0);
    return children(n)[i];
  }

  // A node of n entries holding copies of the given finishes and of either
  // the starts or the child pointers (whose counts the caller settles). Only
  // the allocation can fail, before anything is owned.
  static MatchNode* make(bool branch, std::int32_t n, const std::int32_t* fs, const std::int32_t* ss,
                         MatchNode* const* cs) {
    void* block = ::operator new(bytes(branch, n));
    MatchNode* node = new (block) MatchNode{1, static_cast<std::uint8_t>(branch), static_cast<std::uint8_t>(n)};
    std::size_t size = static_cast<std::size_t>(n);
    std::memcpy(finishes(node), fs, sizeof(std::int32_t) * size);
    if (branch) {
      std::memcpy(children(node), cs, sizeof(MatchNode*) * size);
    } else {
      std::memcpy(starts(node), ss, sizeof(std::int32_t) * size);
    }
    return node;
  }

  // The node of level k with positions relative to the level's base; the
  // level is left empty, its base moved behind the node.
  static MatchNode* make(PersistentVector::Builder& b, std::int32_t k) {
    PersistentVector::Builder::Level& l = b.levels_[k];
    std::int32_t fs[PersistentVector::nodeCapacity], ss[PersistentVector::nodeCapacity];
    for (std::int32_t i = 0; i < l.count; ++i) {
      fs[i] = checked::sub(l.finishes[i], l.before);
      if (k == 0) ss[i] = checked::sub(b.starts_[i], l.before);
    }
    MatchNode* node = make(k > 0, l.count, fs, ss, l.children);
    l.before = l.finishes[l.count - 1];
    l.count = 0;
    return node;
  }

  // The node of level k as the next entry of level k + 1, which has room.
  static void close(PersistentVector::Builder& b, std::int32_t k) {
    PersistentVector::Builder::Level& up = b.levels_[k + 1];
    if (up.count == 0) up.before = b.levels_[k].before;
    up.children[up.count] = make(b, k);
    up.finishes[up.count++] = b.levels_[k].before;  // now the node's last finish
  }
};

void MatchList::destroy(MatchNode* n) {
  // Recursion as deep as the tree: eight levels at most.
  if (n->branch) {
    for (std::int32_t i = 0; i < n->count; ++i) release(MatchNodes::children(n)[i]);
  }
  n->~MatchNode();
  ::operator delete(n);
}

MatchList::Positions MatchList::finishes() const { return MatchNodes::finishView(node_); }

MatchList::Positions MatchList::starts() const {
  if (kind() == Kind::BRANCH || !node_) return {nullptr, 0};
  return {MatchNodes::starts(node_), node_->count};
}

MatchList MatchList::child(std::int32_t i) const {
  MatchNode* c = MatchNodes::child(node_, i);
  retain(c);
  return MatchList(c);
}

namespace PersistentVector {

namespace {

using N = MatchNodes;

constexpr MatchRange none{-1, -1};

// The base of child i of a branch whose base is `base`.
std::int32_t childBase(const MatchNode* node, std::int32_t base, std::int32_t i) {
  return i == 0 ? base : checked::add(base, N::finish(node, checked::dec(i)));
}

MatchRange absolute(MatchRange r, std::int32_t base) {
  return {checked::add(r.start, base), checked::add(r.finish, base)};
}

std::int32_t firstAtOrAbove(const MatchNode* node, std::int32_t idx) {
  return BinSearch::equalOrMore(N::finishView(node), idx);
}

MatchRange lastOf(const MatchNode* n, std::int32_t base) {
  while (N::isBranch(n)) {
    std::int32_t last = checked::dec(N::count(n));
    base = childBase(n, base, last);
    n = N::child(n, last);
  }
  return absolute(N::item(n, checked::dec(N::count(n))), base);
}

}  // namespace

MatchList empty() { return {}; }

bool isEmpty(const MatchList& list) { return N::count(N::of(list)) == 0; }

bool isInRange(const MatchList& list, std::int32_t idx) {
  const MatchNode* node = N::of(list);
  for (;;) {
    std::int32_t i = firstAtOrAbove(node, idx);
    if (i == -1) return false;
    if (!N::isBranch(node)) {
      MatchRange r = N::item(node, i);
      return r.start <= idx && idx <= r.finish;
    }
    if (i > 0) idx = checked::sub(idx, N::finish(node, checked::dec(i)));
    node = N::child(node, i);
  }
}

MatchList append(const MatchList& list, std::int32_t start, std::int32_t finish) {
  // Down the rightmost path, with the new range relative to each node's base.
  struct Step {
    const MatchNode* node;
    std::int32_t finish;
  };
  Step path[maxHeight + 1];
  std::int32_t depth = 0;
  const MatchNode* node = N::of(list);
  for (;;) {
    checked::index(depth, maxHeight + 1);
    path[depth++] = {node, finish};
    if (!N::isBranch(node)) break;
    std::int32_t m = N::count(node);
    std::int32_t b = m > 1 ? N::finish(node, m - 2) : 0;
    start = checked::sub(start, b);
    finish = checked::sub(finish, b);
    node = N::child(node, m - 1);
  }

  // Back up: `carried` is the rebuilt node (UPDATE) or, when `spilled`, the
  // new next sibling of a full node, relative to that node's last finish.
  std::int32_t n = N::count(node);
  MatchList carried;
  bool spilled = n == nodeCapacity;
  if (!spilled) {
    std::int32_t fs[nodeCapacity], ss[nodeCapacity];
    if (n > 0) {
      std::copy_n(N::finishes(node), n, fs);
      std::copy_n(N::starts(node), n, ss);
    }
    fs[n] = finish;
    ss[n] = start;
    carried = N::adopt(N::make(false, n + 1, fs, ss, nullptr));
  } else {
    std::int32_t last = N::finish(node, n - 1);
    std::int32_t f = checked::sub(finish, last), s = checked::sub(start, last);
    carried = N::adopt(N::make(false, 1, &f, &s, nullptr));
  }
  for (std::int32_t k = depth - 1; k-- > 0;) {
    const MatchNode* branch = path[k].node;
    std::int32_t f = path[k].finish;
    std::int32_t m = N::count(branch);
    std::int32_t fs[nodeCapacity];
    MatchNode* cs[nodeCapacity];
    std::copy_n(N::finishes(branch), m, fs);
    std::copy_n(N::children(branch), m, cs);
    std::int32_t shared;  // the children kept from the old branch
    if (!spilled) {
      fs[m - 1] = f;
      shared = m - 1;
    } else if (m < nodeCapacity) {
      fs[m] = f;
      shared = m;
      ++m;
      spilled = false;
    } else {
      fs[0] = checked::sub(f, N::finish(branch, m - 1));
      shared = 0;
      m = 1;
    }
    // `carried` keeps its node until the new branch exists.
    cs[shared] = N::of(carried);
    MatchNode* made = N::make(true, m, fs, nullptr, cs);
    N::disown(carried);
    for (std::int32_t i = 0; i < shared; ++i) N::retain(cs[i]);
    carried = N::adopt(made);
  }
  if (!spilled) return carried;
  // The root was full: the tree grows one level.
  std::int32_t fs[2] = {getFinishIdx(list), path[0].finish};
  MatchNode* cs[2] = {N::of(list), N::of(carried)};
  MatchNode* made = N::make(true, 2, fs, nullptr, cs);
  N::retain(cs[0]);
  N::disown(carried);
  return N::adopt(made);
}

Builder::~Builder() {
  for (std::int32_t k = 1; k < maxHeight; ++k) {
    // Nodes not placed into a list yet: dropped with their handles.
    for (std::int32_t i = 0; i < levels_[k].count; ++i) MatchList dropped = N::adopt(levels_[k].children[i]);
  }
}

void Builder::carry(std::int32_t k) {
  // The full levels from k up are closed from the highest down.
  std::int32_t top = k;
  for (;;) {
    checked::index(top + 1, maxHeight);
    if (levels_[top + 1].count < nodeCapacity) break;
    ++top;
  }
  for (std::int32_t j = top; j >= k; --j) N::close(*this, j);
}

MatchList Builder::take() {
  for (std::int32_t k = 0;; ++k) {
    bool above = false;
    for (std::int32_t j = k + 1; j < maxHeight; ++j) above = above || levels_[j].count > 0;
    Level& l = levels_[k];
    if (above) {
      if (l.count > 0) carry(k);
      continue;
    }
    MatchList out;
    if (k > 0 && l.count == 1) {
      out = N::adopt(l.children[0]);
      l.count = 0;
    } else if (l.count > 0) {
      out = N::adopt(N::make(*this, k));
    }
    for (Level& each : levels_) each.before = 0;
    return out;
  }
}

MatchList ofRanges(const std::vector<MatchRange>& ranges) {
  Builder b;
  for (const MatchRange& r : ranges) b.add(r.start, r.finish);
  return b.take();
}

namespace {

// A new node from entries; every child given is retained, so the caller's
// handles stay its own.
MatchList leafOf(std::int32_t n, const std::int32_t* fs, const std::int32_t* ss) {
  return N::adopt(N::make(false, n, fs, ss, nullptr));
}
MatchList branchOf(std::int32_t n, const std::int32_t* fs, MatchNode* const* cs) {
  MatchNode* made = N::make(true, n, fs, nullptr, cs);
  for (std::int32_t i = 0; i < n; ++i) N::retain(cs[i]);
  return N::adopt(made);
}
MatchList share(const MatchNode* n) {
  MatchNode* m = const_cast<MatchNode*>(n);  // nodes never change: sharing is reading
  N::retain(m);
  return N::adopt(m);
}

// A root with one child is that child: both have the same base.
MatchList collapsed(MatchList root) {
  while (N::isBranch(N::of(root)) && N::count(N::of(root)) == 1) root = share(N::child(N::of(root), 0));
  return root;
}

std::int32_t height(const MatchNode* n) {
  std::int32_t h = 1;
  for (; N::isBranch(n); n = N::child(n, 0)) ++h;
  return h;
}

MatchList cutBefore(const MatchNode* node, std::int32_t idx) {
  const std::int32_t m = N::count(node);
  std::int32_t i = firstAtOrAbove(node, idx);
  if (i == -1) return share(node);
  std::int32_t fs[nodeCapacity];
  std::copy_n(N::finishes(node), m, fs);
  if (!N::isBranch(node)) return i == 0 ? MatchList() : leafOf(i, fs, N::starts(node));
  const std::int32_t shift = i > 0 ? N::finish(node, i - 1) : 0;
  MatchList part = cutBefore(N::child(node, i), checked::sub(idx, shift));
  MatchNode* cs[nodeCapacity];
  std::copy_n(N::children(node), m, cs);
  std::int32_t n = i;
  if (!isEmpty(part)) {
    cs[i] = N::of(part);
    fs[i] = checked::add(shift, getFinishIdx(part));
    n = i + 1;
  }
  return n == 0 ? MatchList() : branchOf(n, fs, cs);
}

// The part from idx of a node whose base is `base`, as a subtree on the
// left edge of the result: base 0, positions moved by shift.
MatchList cutFrom(const MatchNode* node, std::int32_t base, std::int32_t idx, std::int32_t shift) {
  const std::int32_t m = N::count(node);
  std::int32_t i = firstAtOrAbove(node, checked::sub(idx, base));
  if (i == -1) return {};
  std::int32_t fs[nodeCapacity];
  const std::int32_t moved = checked::add(base, shift);
  std::int32_t n = 0;
  if (!N::isBranch(node)) {
    std::int32_t ss[nodeCapacity];
    for (std::int32_t j = i; j < m; ++j, ++n) {
      fs[n] = checked::add(N::finishes(node)[j], moved);
      ss[n] = checked::add(N::starts(node)[j], moved);
    }
    return leafOf(n, fs, ss);
  }
  MatchList part = cutFrom(N::child(node, i), childBase(node, base, i), idx, shift);
  MatchNode* cs[nodeCapacity];
  cs[n] = N::of(part);
  fs[n++] = getFinishIdx(part);
  for (std::int32_t j = i + 1; j < m; ++j, ++n) {
    cs[n] = N::child(node, j);
    fs[n] = checked::add(N::finish(node, j), moved);
  }
  return branchOf(n, fs, cs);
}

// The entries along a seam, absolute: a range (start, finish) or a node and
// its last finish. A node keeps its base wherever it goes, since the base is
// the last finish in front of it; only the left edge of the right side moves,
// and the seam rewrites that whole edge.
struct Entry {
  std::int32_t finish;
  std::int32_t start;
  MatchNode* child;
};
constexpr std::int32_t seamCapacity = 2 * nodeCapacity;

// The seam's nodes at one level: one, or two when the entries do not fit in
// one node.
struct Seam {
  std::int32_t count = 0;
  Entry nodes[2];
  MatchList owned[2];  // the handles of the nodes made
};

// Packs n entries whose first base is `base` into one node, or into two of
// half the entries each, so that no node the seam makes is under half full
// unless all its entries fit into it.
Seam pack(bool branch, const Entry* es, std::int32_t n, std::int32_t base) {
  Seam out;
  const std::int32_t parts = n > nodeCapacity ? 2 : 1;
  std::int32_t from = 0;
  for (std::int32_t p = 0; p < parts; ++p) {
    const std::int32_t to = p + 1 == parts ? n : n / 2;
    std::int32_t fs[nodeCapacity], ss[nodeCapacity];
    MatchNode* cs[nodeCapacity];
    for (std::int32_t j = from; j < to; ++j) {
      fs[j - from] = checked::sub(es[j].finish, base);
      if (branch) {
        cs[j - from] = es[j].child;
      } else {
        ss[j - from] = checked::sub(es[j].start, base);
      }
    }
    out.owned[p] = branch ? branchOf(to - from, fs, cs) : leafOf(to - from, fs, ss);
    out.nodes[p] = {es[to - 1].finish, 0, N::of(out.owned[p])};
    base = es[to - 1].finish;
    from = to;
  }
  out.count = parts;
  return out;
}

// The entries of node x (base xb) from entry `first` to before `end`,
// absolute.
std::int32_t entriesOf(const MatchNode* x, std::int32_t xb, std::int32_t first, std::int32_t end, Entry* out) {
  for (std::int32_t j = first; j < end; ++j, ++out) {
    out->finish = checked::add(xb, N::finishes(x)[j]);
    if (N::isBranch(x)) {
      out->start = 0;
      out->child = N::children(x)[j];
    } else {
      out->start = checked::add(xb, N::starts(x)[j]);
      out->child = nullptr;
    }
  }
  return std::max(0, end - first);
}

// x (height hx, base xb) followed by y (height hy, stored against base 0 on
// its left edge): the nodes of height max(hx, hy) that hold both, every node
// on x's right edge and y's left edge merged with its neighbour across the
// seam.
Seam seam(const MatchNode* x, std::int32_t xb, std::int32_t hx, const MatchNode* y, std::int32_t hy) {
  Entry es[seamCapacity];
  std::int32_t n = 0;
  const std::int32_t mx = N::count(x), my = N::count(y);
  if (hx == 1 && hy == 1) {
    n += entriesOf(x, xb, 0, mx, es + n);
    n += entriesOf(y, 0, 0, my, es + n);
    return pack(false, es, n, xb);
  }
  Seam below;
  if (hx > hy) {
    n += entriesOf(x, xb, 0, mx - 1, es + n);
    below = seam(N::child(x, mx - 1), childBase(x, xb, mx - 1), hx - 1, y, hy);
  } else if (hy > hx) {
    below = seam(x, xb, hx, N::child(y, 0), hy - 1);
  } else {
    n += entriesOf(x, xb, 0, mx - 1, es + n);
    below = seam(N::child(x, mx - 1), childBase(x, xb, mx - 1), hx - 1, N::child(y, 0), hy - 1);
  }
  for (std::int32_t p = 0; p < below.count; ++p) es[n++] = below.nodes[p];
  if (hy >= hx) n += entriesOf(y, 0, 1, my, es + n);
  return pack(true, es, n, xb);
}

// The most levels concat lets a tree reach before it is built afresh.
constexpr std::int32_t maxJoinedHeight = maxHeight - 2;

}  // namespace

MatchList before(const MatchList& list, std::int32_t idx) {
  if (isEmpty(list)) return list;
  return collapsed(cutBefore(N::of(list), idx));
}

MatchList from(const MatchList& list, std::int32_t idx, std::int32_t shift) {
  if (isEmpty(list)) return list;
  return collapsed(cutFrom(N::of(list), 0, idx, shift));
}

MatchList concat(const MatchList& a, const MatchList& b) {
  if (isEmpty(a)) return b;
  if (isEmpty(b)) return a;
  Seam top = seam(N::of(a), 0, height(N::of(a)), N::of(b), height(N::of(b)));
  MatchList joined;
  if (top.count == 1) {
    joined = collapsed(top.owned[0]);
  } else {
    // The root split: the tree grows one level.
    std::int32_t fs[2] = {top.nodes[0].finish, top.nodes[1].finish};
    MatchNode* cs[2] = {top.nodes[0].child, top.nodes[1].child};
    joined = branchOf(2, fs, cs);
  }
  // A safety net: the seams keep the tree within a level of a packed one.
  if (height(N::of(joined)) <= maxJoinedHeight) return joined;
  return ofRanges(toVector(joined));
}

std::int32_t getFinishIdx(const MatchList& node) {
  const MatchNode* n = N::of(node);
  return N::finish(n, checked::dec(N::count(n)));
}

MatchRange getStart(const MatchList& list) {
  const MatchNode* node = N::of(list);
  while (N::isBranch(node)) node = N::child(node, 0);
  return N::item(node, 0);
}

MatchRange getLast(const MatchList& node, std::int32_t base) { return lastOf(N::of(node), base); }

MatchRange helpNextMatch(const MatchList& list, std::int32_t idx) {
  const MatchNode* node = N::of(list);
  std::int32_t base = 0;
  for (;;) {
    std::int32_t i = firstAtOrAbove(node, idx);
    if (i == -1) return none;
    if (!N::isBranch(node)) return absolute(N::item(node, i), base);
    if (i > 0) {
      std::int32_t shift = N::finish(node, checked::dec(i));
      base = checked::add(base, shift);
      idx = checked::sub(idx, shift);
    }
    node = N::child(node, i);
  }
}

MatchRange helpPrevMatch(const MatchList& node, std::int32_t base, std::int32_t idx) {
  // When the walk finds nothing, the answer is the last range of the child
  // just before the deepest child entered at an index above 0.
  const MatchNode* fallback = nullptr;
  std::int32_t fallbackBase = 0;
  const MatchNode* n = N::of(node);
  for (;;) {
    std::int32_t i = firstAtOrAbove(n, idx);
    if (i == -1) break;
    if (!N::isBranch(n)) {
      MatchRange r = N::item(n, i);
      if (r.start < idx) return absolute(r, base);
      if (i > 0) return absolute(N::item(n, checked::dec(i)), base);
      break;
    }
    if (i > 0) {
      fallback = N::child(n, checked::dec(i));
      fallbackBase = childBase(n, base, checked::dec(i));
      std::int32_t shift = N::finish(n, checked::dec(i));
      base = checked::add(base, shift);
      idx = checked::sub(idx, shift);
    }
    n = N::child(n, i);
  }
  return fallback ? lastOf(fallback, fallbackBase) : none;
}

std::int32_t size(const MatchList& list) {
  std::int32_t total = 0;
  std::vector<const MatchNode*> stack{N::of(list)};
  while (!stack.empty()) {
    const MatchNode* n = stack.back();
    stack.pop_back();
    if (N::isBranch(n)) {
      stack.insert(stack.end(), N::children(n), N::children(n) + n->count);
    } else {
      total = checked::add(total, N::count(n));
    }
  }
  return total;
}

namespace {

// Steps after the first match visit the matches in a cycle, so a count that
// goes round the list more than once is cut to its remainder: "999999999n"
// costs no more than one lap.
std::int32_t lapsCut(const MatchList& list, std::int32_t count) {
  if (count <= nodeCapacity) return count;
  return count % size(list);
}

}  // namespace

std::int32_t nextMatch(const MatchList& list, std::int32_t cursorIdx, std::int32_t count) {
  if (isEmpty(list)) return -1;
  if (count < 1) count = 1;
  MatchRange m = helpNextMatch(list, cursorIdx);
  if (m == none) {
    m = getStart(list);
    count = checked::dec(count);
  } else if (!(m.start <= cursorIdx && cursorIdx <= m.finish)) {
    count = checked::dec(count);
  }
  // loopNextMatch
  for (count = lapsCut(list, count); count != 0; count = checked::dec(count)) {
    MatchRange next = helpNextMatch(list, checked::inc(m.finish));
    m = next == none ? getStart(list) : next;
  }
  return m.start;
}

std::int32_t prevMatch(const MatchList& list, std::int32_t cursorIdx, std::int32_t count) {
  if (isEmpty(list)) return -1;
  if (count < 1) count = 1;
  MatchRange m = helpPrevMatch(list, 0, cursorIdx);
  if (m == none) {
    m = getLast(list, 0);
    count = checked::dec(count);
  } else if (cursorIdx > m.finish) {
    count = checked::dec(count);
  }
  // loopPrevMatch
  for (count = lapsCut(list, count); count != 0; count = checked::dec(count)) {
    MatchRange prev = helpPrevMatch(list, 0, m.start);
    m = prev == none ? getLast(list, 0) : prev;
  }
  return m.start;
}

std::int32_t height(const MatchList& list) { return height(N::of(list)); }

std::vector<MatchRange> toVector(const MatchList& list) {
  std::vector<MatchRange> out;
  struct Frame {
    const MatchNode* node;
    std::int32_t base;
  };
  std::vector<Frame> stack{{N::of(list), 0}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    if (!N::isBranch(f.node)) {
      for (std::int32_t i = 0; i < N::count(f.node); ++i) out.push_back(absolute(N::item(f.node, i), f.base));
      continue;
    }
    for (std::int32_t i = f.node->count; i-- > 0;) {
      stack.push_back({N::child(f.node, i), childBase(f.node, f.base, i)});
    }
  }
  return out;
}

}  // namespace PersistentVector

}  // namespace quirn
