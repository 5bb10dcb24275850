// PersistentVector: the matches of one search as an immutable tree of nodes
// of at most 32 entries. Ranges are inclusive, ascending and non-overlapping.
// Positions in a node are stored relative to the node's base (0 for the root
// and along the leftmost path; the parent's base plus the parent's previous
// finish for every other child), so a subtree never needs rewriting when
// something is appended after it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quirn {

struct MatchRange {
  std::int32_t start;   // first matched index
  std::int32_t finish;  // last matched index, inclusive
  friend bool operator==(const MatchRange&, const MatchRange&) = default;
};

// One node of the tree; the list is its root.
struct MatchList {
  enum class Kind : std::uint8_t { LEAF, BRANCH };
  Kind kind = Kind::LEAF;
  std::vector<MatchRange> items;                          // LEAF: the ranges
  std::vector<std::shared_ptr<const MatchList>> children;  // BRANCH: the subtrees
  // finishes[i]: the last finish of entry i (a range or a whole child).
  std::vector<std::int32_t> finishes;
};

namespace PersistentVector {

constexpr std::int32_t nodeCapacity = 32;

// The list without matches: a leaf with no entries.
MatchList empty();
bool isEmpty(const MatchList& list);

// Whether idx lies inside some range.
bool isInRange(const MatchList& list, std::int32_t idx);

// The list with (start, finish) after its last range. The caller keeps
// start <= finish and start above the last finish.
MatchList append(const MatchList& list, std::int32_t start, std::int32_t finish);

// The list that appending the ranges one by one to the empty list gives,
// built in one pass (the scan's bulk path). Same preconditions as append.
MatchList ofRanges(const std::vector<MatchRange>& ranges);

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

// Every range in ascending order, absolute (for tests and tools).
std::vector<MatchRange> toVector(const MatchList& list);

}  // namespace PersistentVector

}  // namespace quirn
