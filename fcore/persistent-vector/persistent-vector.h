// PersistentVector: the matches of one search as an immutable tree of nodes
// of at most 32 entries. Ranges are inclusive, ascending and non-overlapping.
// Positions in a node are stored relative to the node's base (0 for the root
// and along the leftmost path; the parent's base plus the parent's previous
// finish for every other child), so a subtree never needs rewriting when
// something is appended after it.
//
// A search can find a match every other byte, so a node is one block sized
// to its entries: a header, then its finishes, then the starts of a leaf's
// ranges or the pointers to a branch's children: a full leaf is 264 bytes
// for 32 ranges, and the branches above add under half a byte per range.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "lib/base/checked.h"

namespace quirn {

struct MatchRange {
  std::int32_t start;   // first matched index
  std::int32_t finish;  // last matched index, inclusive
  friend bool operator==(const MatchRange&, const MatchRange&) = default;
};

struct MatchNodes;  // the node layout, private to the implementation

namespace detail {
// The header of a node's block; the entries follow it.
struct MatchNode {
  std::int32_t refs;  // one thread owns every value: a plain count
  std::uint8_t branch;
  std::uint8_t count;  // entries: 1 to 32
};
}  // namespace detail

// A node of the tree, shared by every list that holds it; the list is its
// root. Copies share the nodes.
class MatchList {
 public:
  enum class Kind : std::uint8_t { LEAF, BRANCH };

  // Read-only positions of a node, bounds-checked.
  class Positions {
   public:
    Positions(const std::int32_t* data, std::int32_t size) : data_(data), size_(size) {}
    std::int32_t size() const { return size_; }
    std::int32_t at(std::int32_t i) const {
      checked::index(i, size_);
      return data_[i];
    }
    const std::int32_t* begin() const { return data_; }
    const std::int32_t* end() const { return data_ + size_; }

   private:
    const std::int32_t* data_;
    std::int32_t size_;
  };

  // The empty list: a leaf without entries.
  MatchList() = default;
  MatchList(const MatchList& o) : node_(o.node_) { retain(node_); }
  MatchList(MatchList&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
  MatchList& operator=(MatchList o) noexcept {
    std::swap(node_, o.node_);
    return *this;
  }
  ~MatchList() { release(node_); }

  Kind kind() const { return node_ && node_->branch ? Kind::BRANCH : Kind::LEAF; }
  // finishes[i]: the last finish of entry i (a range or a whole child),
  // relative to the node's base.
  Positions finishes() const;
  // LEAF: the starts of its ranges, relative to the node's base; empty for a
  // branch.
  Positions starts() const;
  // BRANCH: child i (Subscript outside the children).
  MatchList child(std::int32_t i) const;

 private:
  friend struct MatchNodes;
  explicit MatchList(detail::MatchNode* adopted) : node_(adopted) {}
  static void retain(detail::MatchNode* n) {
    if (n) ++n->refs;
  }
  static void release(detail::MatchNode* n) {
    if (n && --n->refs == 0) destroy(n);
  }
  static void destroy(detail::MatchNode* n);

  detail::MatchNode* node_ = nullptr;
};

namespace PersistentVector {

constexpr std::int32_t nodeCapacity = 32;
// The most levels a tree can have, with room to spare: 2^31 ranges make
// 2^26 leaves, seven levels of nodes.
constexpr std::int32_t maxHeight = 8;

// The list without matches: a leaf with no entries.
MatchList empty();
bool isEmpty(const MatchList& list);

// Whether idx lies inside some range.
bool isInRange(const MatchList& list, std::int32_t idx);

// The list with (start, finish) after its last range. The caller keeps
// start <= finish and start above the last finish.
MatchList append(const MatchList& list, std::int32_t start, std::int32_t finish);

// Builds, range by range, the list that appending the ranges one by one to
// the empty list gives, making each node once when it is complete: the
// scan's path, which holds no more than the finished nodes and one pending
// node per level. Same preconditions as append.
class Builder {
 public:
  Builder() = default;
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  ~Builder();

  void add(std::int32_t start, std::int32_t finish) {
    Level& leaves = levels_[0];
    if (leaves.count == nodeCapacity) carry(0);
    starts_[leaves.count] = start;
    leaves.finishes[leaves.count++] = finish;
  }

  // The list; the builder is left empty.
  MatchList take();

 private:
  friend struct ::quirn::MatchNodes;
  // The entries of a node not made yet, absolute: level 0 holds ranges
  // (their starts in starts_), level k > 0 nodes of level k - 1.
  struct Level {
    std::int32_t count = 0;
    std::int32_t before = 0;  // the last finish in front of the entries: the node's base
    std::int32_t finishes[nodeCapacity];
    detail::MatchNode* children[nodeCapacity];
  };
  // Makes the node of level k and puts it into level k + 1, closing first
  // the full levels above it, the highest first.
  void carry(std::int32_t k);

  std::int32_t starts_[nodeCapacity];
  Level levels_[maxHeight];
};

// The list of the ranges, built in one pass. Same preconditions as append.
MatchList ofRanges(const std::vector<MatchRange>& ranges);

// The ranges whose finish lies below idx. Shares every node off the path to
// idx, so it costs the tree's height.
MatchList before(const MatchList& list, std::int32_t idx);
// The ranges whose finish is at least idx, each moved by shift (which keeps
// them at or above 0). Positions below a node are relative to it, so only
// the path to idx is rewritten.
MatchList from(const MatchList& list, std::int32_t idx, std::int32_t shift);
// The ranges of a followed by those of b; b's first start lies above a's
// last finish. The nodes along the seam, on a's right edge and b's left
// edge, are merged level by level with their neighbours across it, so that
// cutting and joining over and over keeps the tree about as shallow as a
// packed one; it rewrites one path per side.
MatchList concat(const MatchList& a, const MatchList& b);

// The node's last finish, relative to its base.
std::int32_t getFinishIdx(const MatchList& node);
// The first range of a non-empty list.
MatchRange getStart(const MatchList& list);
// The last range of a non-empty node whose base is `base`, absolute.
MatchRange getLast(const MatchList& node, std::int32_t base);
// The first range whose finish is at least idx; (-1, -1) when none.
MatchRange helpNextMatch(const MatchList& list, std::int32_t idx);
// The range with the greatest start below idx; (-1, -1) when none starts
// below idx, and also when idx lies beyond the node's last finish.
MatchRange helpPrevMatch(const MatchList& node, std::int32_t base, std::int32_t idx);

// The number of ranges in the list.
std::int32_t size(const MatchList& list);

// The start of the count-th match after (before) the cursor, wrapping around
// the ends of the list; a match that holds the cursor is passed over (for
// prevMatch only when the cursor is after its start). -1 for the empty list.
// A count below 1 counts as 1.
std::int32_t nextMatch(const MatchList& list, std::int32_t cursorIdx, std::int32_t count);
std::int32_t prevMatch(const MatchList& list, std::int32_t cursorIdx, std::int32_t count);

// The levels of nodes in the tree: 1 for a lone leaf (for tests and tools).
std::int32_t height(const MatchList& list);

// Every range in ascending order, absolute (for tests and tools).
std::vector<MatchRange> toVector(const MatchList& list);

}  // namespace PersistentVector

}  // namespace quirn
