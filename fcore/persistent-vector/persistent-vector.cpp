#include "fcore/persistent-vector/persistent-vector.h"

#include <utility>

#include "fcore/bin-search/bin-search.h"
#include "lib/base/checked.h"

namespace quirn::PersistentVector {

namespace {

using Kind = MatchList::Kind;

constexpr MatchRange none{-1, -1};

std::int32_t count(const std::vector<std::int32_t>& v) { return checked::length(v.size()); }

const MatchList& child(const MatchList& node, std::int32_t i) { return *checked::at(node.children, i); }

// The base of child i of a branch whose base is `base`.
std::int32_t childBase(const MatchList& node, std::int32_t base, std::int32_t i) {
  return i == 0 ? base : checked::add(base, checked::at(node.finishes, checked::dec(i)));
}

MatchRange absolute(MatchRange r, std::int32_t base) {
  return {checked::add(r.start, base), checked::add(r.finish, base)};
}

std::shared_ptr<const MatchList> share(MatchList node) {
  return std::make_shared<const MatchList>(std::move(node));
}

}  // namespace

MatchList empty() { return {}; }

bool isEmpty(const MatchList& list) { return list.finishes.empty(); }

bool isInRange(const MatchList& list, std::int32_t idx) {
  const MatchList* node = &list;
  for (;;) {
    std::int32_t i = BinSearch::equalOrMore(node->finishes, idx);
    if (i == -1) return false;
    if (node->kind == Kind::LEAF) {
      const MatchRange& r = checked::at(node->items, i);
      return r.start <= idx && idx <= r.finish;
    }
    if (i > 0) idx = checked::sub(idx, checked::at(node->finishes, checked::dec(i)));
    node = &child(*node, i);
  }
}

MatchList append(const MatchList& list, std::int32_t start, std::int32_t finish) {
  // Down the rightmost path, with the new range relative to each node's base.
  struct Step {
    const MatchList* node;
    std::int32_t finish;
  };
  std::vector<Step> path;
  const MatchList* node = &list;
  for (;;) {
    path.push_back({node, finish});
    if (node->kind == Kind::LEAF) break;
    std::int32_t m = count(node->finishes);
    std::int32_t b = m > 1 ? checked::at(node->finishes, checked::sub(m, 2)) : 0;
    start = checked::sub(start, b);
    finish = checked::sub(finish, b);
    node = &child(*node, checked::dec(m));
  }

  // Back up: `carried` is the rebuilt node (UPDATE) or, when `spilled`, the
  // new next sibling of a full node, relative to that node's last finish.
  const MatchList& leaf = *node;
  std::int32_t n = count(leaf.finishes);
  MatchList carried;
  bool spilled;
  if (n < nodeCapacity) {
    carried = leaf;
    carried.items.push_back({start, finish});
    carried.finishes.push_back(finish);
    spilled = false;
  } else {
    std::int32_t last = checked::at(leaf.finishes, checked::dec(n));
    std::int32_t f = checked::sub(finish, last);
    carried.items.push_back({checked::sub(start, last), f});
    carried.finishes.push_back(f);
    spilled = true;
  }
  for (std::size_t k = path.size() - 1; k-- > 0;) {
    const MatchList& branch = *path[k].node;
    std::int32_t f = path[k].finish;
    std::int32_t m = count(branch.finishes);
    if (!spilled) {
      MatchList c = branch;
      c.children.back() = share(std::move(carried));
      c.finishes.back() = f;
      carried = std::move(c);
    } else if (m < nodeCapacity) {
      MatchList c = branch;
      c.children.push_back(share(std::move(carried)));
      c.finishes.push_back(f);
      carried = std::move(c);
      spilled = false;
    } else {
      std::int32_t last = checked::at(branch.finishes, checked::dec(m));
      MatchList c;
      c.kind = Kind::BRANCH;
      c.children.push_back(share(std::move(carried)));
      c.finishes.push_back(checked::sub(f, last));
      carried = std::move(c);
    }
  }
  if (!spilled) return carried;
  // The root was full: the tree grows one level.
  MatchList root;
  root.kind = Kind::BRANCH;
  root.finishes = {getFinishIdx(list), path.front().finish};
  root.children.push_back(share(list));
  root.children.push_back(share(std::move(carried)));
  return root;
}

MatchList ofRanges(const std::vector<MatchRange>& ranges) {
  if (ranges.empty()) return empty();
  // One level at a time: each node with its base and its absolute last finish.
  struct Built {
    std::shared_ptr<const MatchList> node;
    std::int32_t base;
    std::int32_t last;
  };
  std::vector<Built> level;
  std::int32_t before = 0;  // the absolute finish in front of the next node
  for (std::size_t i = 0; i < ranges.size(); i += nodeCapacity) {
    MatchList leaf;
    std::size_t end = std::min(ranges.size(), i + nodeCapacity);
    for (std::size_t k = i; k < end; ++k) {
      MatchRange r{checked::sub(ranges[k].start, before), checked::sub(ranges[k].finish, before)};
      leaf.items.push_back(r);
      leaf.finishes.push_back(r.finish);
    }
    std::int32_t last = ranges[end - 1].finish;
    level.push_back({share(std::move(leaf)), before, last});
    before = last;
  }
  while (level.size() > 1) {
    std::vector<Built> up;
    for (std::size_t i = 0; i < level.size(); i += nodeCapacity) {
      MatchList branch;
      branch.kind = Kind::BRANCH;
      std::size_t end = std::min(level.size(), i + nodeCapacity);
      std::int32_t base = level[i].base;
      for (std::size_t k = i; k < end; ++k) {
        branch.children.push_back(level[k].node);
        branch.finishes.push_back(checked::sub(level[k].last, base));
      }
      up.push_back({share(std::move(branch)), base, level[end - 1].last});
    }
    level = std::move(up);
  }
  return *level.front().node;
}

std::int32_t getFinishIdx(const MatchList& node) {
  return checked::at(node.finishes, checked::dec(count(node.finishes)));
}

MatchRange getStart(const MatchList& list) {
  const MatchList* node = &list;
  while (node->kind == Kind::BRANCH) node = &child(*node, 0);
  return checked::at(node->items, 0);
}

MatchRange getLast(const MatchList& node, std::int32_t base) {
  const MatchList* n = &node;
  while (n->kind == Kind::BRANCH) {
    std::int32_t last = checked::dec(count(n->finishes));
    base = childBase(*n, base, last);
    n = &child(*n, last);
  }
  return absolute(checked::at(n->items, checked::dec(checked::length(n->items.size()))), base);
}

MatchRange helpNextMatch(const MatchList& list, std::int32_t idx) {
  const MatchList* node = &list;
  std::int32_t base = 0;
  for (;;) {
    std::int32_t i = BinSearch::equalOrMore(node->finishes, idx);
    if (i == -1) return none;
    if (node->kind == Kind::LEAF) return absolute(checked::at(node->items, i), base);
    if (i > 0) {
      std::int32_t shift = checked::at(node->finishes, checked::dec(i));
      base = checked::add(base, shift);
      idx = checked::sub(idx, shift);
    }
    node = &child(*node, i);
  }
}

MatchRange helpPrevMatch(const MatchList& node, std::int32_t base, std::int32_t idx) {
  // When the walk finds nothing, the answer is the last range of the child
  // just before the deepest child entered at an index above 0.
  const MatchList* fallback = nullptr;
  std::int32_t fallbackBase = 0;
  const MatchList* n = &node;
  for (;;) {
    std::int32_t i = BinSearch::equalOrMore(n->finishes, idx);
    if (i == -1) break;
    if (n->kind == Kind::LEAF) {
      const MatchRange& r = checked::at(n->items, i);
      if (r.start < idx) return absolute(r, base);
      if (i > 0) return absolute(checked::at(n->items, checked::dec(i)), base);
      break;
    }
    if (i > 0) {
      fallback = &child(*n, checked::dec(i));
      fallbackBase = childBase(*n, base, checked::dec(i));
      std::int32_t shift = checked::at(n->finishes, checked::dec(i));
      base = checked::add(base, shift);
      idx = checked::sub(idx, shift);
    }
    n = &child(*n, i);
  }
  return fallback ? getLast(*fallback, fallbackBase) : none;
}

std::int32_t size(const MatchList& list) {
  std::int32_t total = 0;
  std::vector<const MatchList*> stack{&list};
  while (!stack.empty()) {
    const MatchList* n = stack.back();
    stack.pop_back();
    if (n->kind == Kind::LEAF) {
      total = checked::add(total, checked::length(n->items.size()));
    } else {
      for (const auto& c : n->children) stack.push_back(c.get());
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

std::vector<MatchRange> toVector(const MatchList& list) {
  std::vector<MatchRange> out;
  struct Frame {
    const MatchList* node;
    std::int32_t base;
  };
  std::vector<Frame> stack{{&list, 0}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    if (f.node->kind == Kind::LEAF) {
      for (const MatchRange& r : f.node->items) out.push_back(absolute(r, f.base));
      continue;
    }
    for (std::int32_t i = checked::length(f.node->children.size()); i-- > 0;) {
      stack.push_back({&child(*f.node, i), childBase(*f.node, f.base, i)});
    }
  }
  return out;
}

}  // namespace quirn::PersistentVector
