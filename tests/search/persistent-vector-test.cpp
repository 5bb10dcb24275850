/*
 * Checks the list of match ranges kept as a shared tree against simpler models of the same data.
 * Lists are built by single appends, in bulk, or by cutting and joining, then compared with a
 * plain vector of ranges, with a text dump of the nodes, or with a second list built another way.
 * Ranges include both ends, ascend and don't overlap, and a node's positions are stored relative
 * to where that node begins. The random tests use fixed seeds and change list and vector in step,
 * so the first mismatch names the edit or cursor that caused it.
 */
#include "fcore/persistent-vector/persistent-vector.h"
#include "lib/base/failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quirn {
namespace {

namespace PV = PersistentVector;
using Kind = MatchList::Kind;

// Grows the list one append at a time, so its tree shape is the reference that the bulk builder is
// held to.
MatchList listOf(const std::vector<MatchRange>& ranges) {
  MatchList l = PV::empty();
  for (const MatchRange& r : ranges) l = PV::append(l, r.start, r.finish);
  return l;
}

// Ranges (10k, 10k + 2) for k = 0 .. n - 1.
std::vector<MatchRange> spaced(std::int32_t n) {
  std::vector<MatchRange> out;
  for (std::int32_t k = 0; k < n; ++k) out.push_back({10 * k, 10 * k + 2});
  return out;
}

// A node's stored fields: its finishes, and a leaf's ranges (relative).
std::vector<std::int32_t> finishes(const MatchList& n) { return {n.finishes().begin(), n.finishes().end()}; }
// The loop is bounded by the starts, so a node with finishes but no starts yields no ranges.
std::vector<MatchRange> items(const MatchList& n) {
  std::vector<MatchRange> out;
  for (std::int32_t i = 0; i < n.starts().size(); ++i) out.push_back({n.starts().at(i), n.finishes().at(i)});
  return out;
}
// In a leaf the finishes count ranges, not subtrees, so a leaf reports 0 and the walk in dump
// stops there.
std::int32_t children(const MatchList& n) { return n.kind() == Kind::BRANCH ? n.finishes().size() : 0; }

// The whole tree, stored fields and all, as text.
std::string dump(const MatchList& n) {
  // Walks the tree depth first with its own stack. A lone leaf with the range (4,6) comes out as
  // "L{6,(4,6)}".
  std::string out;
  struct Frame {
    MatchList node;
    std::int32_t next;
  };
  std::vector<Frame> stack{{n, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const MatchList& node = f.node;
    // A branch comes back to the top of the stack after each child; its header is written only on
    // the first visit, while next is still 0.
    if (f.next == 0) {
      out += node.kind() == Kind::LEAF ? "L{" : "B{";
      for (std::int32_t x : finishes(node)) out += std::to_string(x) + ",";
      for (const MatchRange& r : items(node)) out += "(" + std::to_string(r.start) + "," + std::to_string(r.finish) + ")";
    }
    if (f.next < children(node)) {
      // The child is taken and next advanced before the push, because push_back may move the
      // frames and leave f and node dangling.
      MatchList c = node.child(f.next++);
      stack.push_back({c, 0});
      continue;
    }
    out += "}";
    stack.pop_back();
  }
  return out;
}

TEST(PersistentVector, EmptyList) {
  MatchList e = PV::empty();
  EXPECT_TRUE(PV::isEmpty(e));
  for (std::int32_t i : {-1, 0, 5}) EXPECT_FALSE(PV::isInRange(e, i));
  // With no ranges there is no start to return, and -1 stands for that.
  EXPECT_EQ(PV::nextMatch(e, 0, 1), -1);
  EXPECT_EQ(PV::prevMatch(e, 0, 1), -1);
  EXPECT_FALSE(PV::isEmpty(listOf({{4, 6}})));
}

// A match that holds the cursor is not counted as a step. From cursor 3 the forward starts run 4,
// 8, 0, 4 and so on, so the 7th is 4 again and the 35th, two past eleven full rounds, is 8.
TEST(PersistentVector, NextAndPreviousMatch) {
  struct Case {
    std::vector<MatchRange> ranges;
    std::int32_t cursor, count, next, prev;
  } cases[] = {
      // One match holding the cursor: both directions wrap to it.
      {{{4, 6}}, 5, 1, 4, 4},
      {{{4, 6}}, 4, 1, 4, 4},
      {{{0, 2}, {4, 6}, {8, 10}}, 4, 1, 8, 0},
      {{{0, 2}, {4, 6}, {8, 10}}, 3, 1, 4, 0},
      {{{0, 2}, {4, 6}, {8, 10}}, 9, 1, 0, 4},
      {{{0, 2}, {4, 6}, {8, 10}}, 3, 2, 8, 8},
      {{{0, 2}, {4, 6}, {8, 10}}, 8, 1, 0, 4},
      {{{0, 2}, {4, 6}, {8, 10}}, 11, 1, 0, 8},
      {{{0, 2}, {4, 6}, {8, 10}}, 0, 1, 4, 8},
      {{{0, 2}, {4, 6}, {8, 10}}, 11, 2, 4, 4},
      // Going round more than once.
      {{{0, 2}, {4, 6}, {8, 10}}, 3, 7, 4, 0},
      {{{0, 2}, {4, 6}, {8, 10}}, 3, 35, 8, 8},
      // A count below 1 counts as 1.
      {{{0, 2}, {4, 6}, {8, 10}}, 3, 0, 4, 0},
  };
  for (const Case& c : cases) {
    MatchList l = listOf(c.ranges);
    EXPECT_EQ(PV::nextMatch(l, c.cursor, c.count), c.next) << c.cursor << " x" << c.count;
    EXPECT_EQ(PV::prevMatch(l, c.cursor, c.count), c.prev) << c.cursor << " x" << c.count;
  }
}

TEST(PersistentVector, IsInRangeAtTheEdges) {
  MatchList l = listOf({{2, 4}, {5, 5}, {9, 12}});
  // Indexed by text position. Position 5 is a range of one byte directly behind (2,4), and 8 and
  // 13 lie just outside (9,12).
  std::vector<bool> expected = {false, false, true, true, true, true, false, false, false, true, true, true, true, false};
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(expected.size()); ++i) {
    EXPECT_EQ(PV::isInRange(l, i), expected[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(PersistentVector, TreeShapeAfter33And1025Appends) {
  MatchList l32 = listOf(spaced(32));
  EXPECT_EQ(l32.kind(), Kind::LEAF);
  EXPECT_EQ(items(l32).size(), 32u);

  // A leaf holds 32 ranges, so the 33rd needs a second leaf and a branch above both.
  MatchList l33 = PV::append(l32, 320, 322);
  ASSERT_EQ(l33.kind(), Kind::BRANCH);
  // A branch stores the last finish under each child: 10 * 31 + 2 = 312 for the full leaf, then
  // 322.
  EXPECT_EQ(finishes(l33), (std::vector<std::int32_t>{312, 322}));
  ASSERT_EQ(children(l33), 2);
  EXPECT_EQ(items(l33.child(0)).size(), 32u);
  // The 33rd range relative to the 32nd's finish (312).
  EXPECT_EQ(items(l33.child(1)), (std::vector<MatchRange>{{8, 10}}));
  EXPECT_EQ(finishes(l33.child(1)), (std::vector<std::int32_t>{10}));
  // The old list is shared, not changed.
  EXPECT_EQ(items(l33.child(0)), items(l32));
  EXPECT_EQ(PV::toVector(l32), spaced(32));

  // 1025 is 32 * 32 + 1, one range more than two levels hold, so a third level appears.
  MatchList l1025 = listOf(spaced(1025));
  ASSERT_EQ(l1025.kind(), Kind::BRANCH);
  ASSERT_EQ(children(l1025), 2);
  const MatchList full = l1025.child(0);
  const MatchList rest = l1025.child(1);
  ASSERT_EQ(full.kind(), Kind::BRANCH);
  ASSERT_EQ(children(full), 32);
  for (std::int32_t i = 0; i < 32; ++i) EXPECT_EQ(items(full.child(i)).size(), 32u);
  ASSERT_EQ(rest.kind(), Kind::BRANCH);
  // The lone last range still sits under a branch of its own, which keeps all leaves at the same
  // depth.
  ASSERT_EQ(children(rest), 1);
  EXPECT_EQ(items(rest.child(0)).size(), 1u);
  EXPECT_EQ(finishes(l1025), (std::vector<std::int32_t>{10232, 10242}));
  EXPECT_EQ(PV::toVector(l1025), spaced(1025));
}

TEST(PersistentVector, AppendLeavesTheOldListIntact) {
  std::vector<MatchRange> ranges = spaced(1100);
  MatchList l = PV::empty();
  std::vector<MatchList> history;
  for (const MatchRange& r : ranges) {
    // Saved before the append, so history[n] holds exactly the first n ranges.
    history.push_back(l);
    l = PV::append(l, r.start, r.finish);
  }
  for (std::size_t n : {0u, 1u, 32u, 33u, 1024u, 1025u, 1099u}) {
    const MatchList& old = history[n];
    EXPECT_EQ(PV::toVector(old), std::vector<MatchRange>(ranges.begin(), ranges.begin() + static_cast<long>(n)));
    // Range n is the first one the old list lacks; finding its start there would mean a later
    // append had written into shared nodes.
    EXPECT_EQ(PV::isInRange(old, ranges[n].start), false) << n;
    EXPECT_EQ(PV::size(old), static_cast<std::int32_t>(n));
  }
}

TEST(PersistentVector, BulkBuildHasTheShapeOfAppends) {
  // The sizes lie on and around 32, 1024 and 32768, where a leaf or a whole level fills up and the
  // next append adds a level.
  for (std::int32_t n : {0, 1, 31, 32, 33, 64, 1023, 1024, 1025, 2049, 32768, 32769}) {
    std::vector<MatchRange> r = spaced(n);
    EXPECT_EQ(dump(PV::ofRanges(r)), dump(listOf(r))) << n;
  }
}

// A builder dropped halfway (a scan that raised) gives back its pending nodes
// (the sanitizer build checks for leaks); after take() it starts afresh.
TEST(PersistentVector, BuilderDroppedHalfwayOrReused) {
  {
    PV::Builder dropped;
    for (const MatchRange& r : spaced(2000)) dropped.add(r.start, r.finish);
  }
  PV::Builder b;
  for (const MatchRange& r : spaced(1100)) b.add(r.start, r.finish);
  MatchList first = b.take();
  std::vector<MatchRange> later = {{5, 6}, {9, 9}};
  for (const MatchRange& r : later) b.add(r.start, r.finish);
  // The first list ended at 10992. Comparing dumps shows that neither that finish nor any old node
  // carries over into the second list's relative positions.
  EXPECT_EQ(dump(b.take()), dump(listOf(later)));
  EXPECT_EQ(PV::toVector(first), spaced(1100));
  EXPECT_TRUE(PV::isEmpty(b.take()));
}

TEST(PersistentVector, ReadsPastTheEntriesRaiseSubscript) {
  MatchList leaf = listOf({{1, 2}});
  // Each read goes one step too far: an entry of an empty list, a child of a leaf, and index 1
  // where only index 0 exists.
  const std::function<void()> reads[] = {
      [] { PV::getStart(PV::empty()); },
      [] { PV::getLast(PV::empty(), 0); },
      [] { PV::getFinishIdx(PV::empty()); },
      [&] { leaf.child(0); },
      [&] { leaf.finishes().at(1); },
  };
  for (const auto& read : reads) {
    try {
      read();
      ADD_FAILURE();
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), FailKind::Subscript);
    }
  }
}

// Queries across a three-level tree against the plain vector of ranges.
TEST(PersistentVector, QueriesAgreeWithTheRangeVector) {
  std::mt19937 rng(7);
  std::vector<MatchRange> ranges;
  std::int32_t at = 0;
  for (int k = 0; k < 1500; ++k) {
    // The gap is 0 to 3, and at already stands one past the previous finish, so ranges can touch
    // but never overlap. 1500 of them need three levels.
    at += static_cast<std::int32_t>(rng() % 4);  // adjacent ranges too
    std::int32_t len = static_cast<std::int32_t>(rng() % 3);
    ranges.push_back({at, at + len});
    at += len + 1;
  }
  MatchList l = listOf(ranges);
  const std::int32_t n = static_cast<std::int32_t>(ranges.size());
  // Finds the first range that ends at or after the cursor. If it starts beyond the cursor, or the
  // search wrapped to range 0, reaching it uses up one of the count; if it holds the cursor, it is
  // free. With (0,2), (4,6), (8,10), cursor 3 and count 2, i is 1, count drops to 1, and the
  // answer is 8.
  auto modelNext = [&](std::int32_t cursor, std::int32_t count) {
    std::int32_t i = 0;
    while (i < n && ranges[static_cast<std::size_t>(i)].finish < cursor) ++i;
    if (i == n) {
      i = 0;
      --count;
    } else if (ranges[static_cast<std::size_t>(i)].start > cursor) {
      --count;
    }
    return ranges[static_cast<std::size_t>((i + count) % n)].start;
  };
  // The mirror image: the last range that starts before the cursor. A range starting exactly at
  // the cursor is passed over, so cursor 4 goes back to 0 in the example above.
  auto modelPrev = [&](std::int32_t cursor, std::int32_t count) {
    std::int32_t i = n - 1;
    while (i >= 0 && ranges[static_cast<std::size_t>(i)].start >= cursor) --i;
    if (i < 0) {
      i = n - 1;
      --count;
    } else if (ranges[static_cast<std::size_t>(i)].finish < cursor) {
      --count;
    }
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // (0 - 1) % 3 is -1, which becomes 2.
    return ranges[static_cast<std::size_t>(((i - count) % n + n) % n)].start;
  };
  std::vector<bool> inside(static_cast<std::size_t>(at + 2), false);
  for (const MatchRange& r : ranges)
    for (std::int32_t i = r.start; i <= r.finish; ++i) inside[static_cast<std::size_t>(i)] = true;
  for (std::int32_t cursor = -1; cursor <= at; ++cursor) {
    // The test for a negative cursor comes first, since -1 would index outside the vector.
    ASSERT_EQ(PV::isInRange(l, cursor), cursor >= 0 && inside[static_cast<std::size_t>(cursor)]) << cursor;
    std::int32_t count = 1 + static_cast<std::int32_t>(rng() % 5);
    // Now and then the count is about a billion, which is answered quickly only if whole rounds
    // are dropped rather than walked.
    if (cursor % 97 == 0) count = 1000000000 + cursor;
    ASSERT_EQ(PV::nextMatch(l, cursor, count), modelNext(cursor, count)) << cursor << " x" << count;
    ASSERT_EQ(PV::prevMatch(l, cursor, count), modelPrev(cursor, count)) << cursor << " x" << count;
  }
}

// Where a tree's stored finishes disagree with its children's own: "" when
// nowhere.
std::string shapeError(const MatchList& n, std::int32_t base = 0) {
  if (n.kind() == Kind::LEAF) return "";
  for (std::int32_t j = 0; j < n.finishes().size(); ++j) {
    // Stored finishes count from the node's own base, so a child begins where its left sibling
    // finishes. In the tree of 33 ranges, child 1 has base 312 and own finish 10, which must add
    // up to the stored 322.
    const std::int32_t childBase = j == 0 ? base : base + n.finishes().at(j - 1);
    const MatchList c = n.child(j);
    // Tested before getFinishIdx, which raises on an empty list.
    if (c.finishes().size() == 0) return "empty child";
    if (childBase + PV::getFinishIdx(c) != base + n.finishes().at(j)) return "finish of child " + std::to_string(j);
    if (std::string e = shapeError(c, childBase); !e.empty()) return e;
  }
  return "";
}

// Edits as the search makes them: keep the ranges before one index, add new
// ones, and move the ranges from another index on behind them. The list is
// cut and joined over and over, so its seams pile up; every step is checked
// against the range vector, and the queries on the final shapes too.
TEST(PersistentVector, CutShiftAndJoinAgreeWithTheRangeVector) {
  std::mt19937 rng(21);
  // These starting sizes give an empty list, a single leaf, two levels and three levels.
  for (std::int32_t start : {0, 5, 40, 3000}) {
    std::vector<MatchRange> model;
    for (std::int32_t k = 0; k < start; ++k) model.push_back({3 * k, 3 * k + static_cast<std::int32_t>(rng() % 2)});
    MatchList l = PV::ofRanges(model);
    for (int step = 0; step < 300; ++step) {
      const std::int32_t end = model.empty() ? 0 : model.back().finish + 1;
      std::int32_t r = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(end + 2));
      std::int32_t q = r + static_cast<std::int32_t>(rng() % 40);
      // Ranges that start from r up to q are replaced by a few new ones.
      std::vector<MatchRange> kept, fresh, moved;
      for (const MatchRange& m : model) {
        // A range that reaches r is dropped even if it starts earlier, and PV::before must cut the
        // same way.
        if (m.finish < r) kept.push_back(m);
      }
      std::int32_t at = r;
      const std::int32_t added = static_cast<std::int32_t>(rng() % 4);
      for (std::int32_t k = 0; k < added; ++k, at += 3) fresh.push_back({at, at + 1});
      std::int32_t from = std::max(q, at);
      // Never from inside a range: the search cuts only between its attempts.
      for (const MatchRange& m : model) {
        if (m.start < from && from <= m.finish) from = m.finish + 1;
      }
      // The shift carries position from to somewhere in at .. at + 4, so the moved ranges land
      // behind the fresh ones and the order holds. It is often negative.
      const std::int32_t shift = at + static_cast<std::int32_t>(rng() % 5) - from;
      for (const MatchRange& m : model) {
        if (m.start >= from) moved.push_back({m.start + shift, m.finish + shift});
      }
      MatchList a = PV::before(l, r), b = PV::from(l, from, shift);
      ASSERT_EQ(shapeError(a), "") << step;
      ASSERT_EQ(shapeError(b), "") << step;
      ASSERT_EQ(PV::toVector(a), kept) << step;
      ASSERT_EQ(PV::toVector(b), moved) << step;
      MatchList joined = PV::concat(PV::concat(a, PV::ofRanges(fresh)), b);
      // An empty joined list takes its new range at 0, because getLast would raise on it.
      if (rng() % 3 == 0) {
        // Appends go on from a joined tree.
        const std::int32_t after = joined.finishes().size() ? PV::getLast(joined, 0).finish + 2 : 0;
        joined = PV::append(joined, after, after + 1);
        // Added unshifted at the end of moved, which goes into the model last, just as the append
        // goes last into the list.
        moved.push_back({after, after + 1});
      }
      model = kept;
      model.insert(model.end(), fresh.begin(), fresh.end());
      model.insert(model.end(), moved.begin(), moved.end());
      ASSERT_EQ(shapeError(joined), "") << step << " " << dump(a) << " + " << dump(b);
      ASSERT_EQ(PV::toVector(joined), model) << step;
      ASSERT_EQ(PV::size(joined), static_cast<std::int32_t>(model.size()));
      // The next step cuts this joined tree, not a rebuilt one, so irregular nodes from earlier
      // joins stay in play.
      l = joined;
    }
    // The queries read the joined tree as they read a built one.
    MatchList built = PV::ofRanges(model);
    const std::int32_t end = model.empty() ? 0 : model.back().finish + 2;
    for (std::int32_t cursor = -1; cursor <= end; ++cursor) {
      // The joined and the built tree may differ in shape, so their answers are compared and not
      // their dumps.
      ASSERT_EQ(PV::isInRange(l, cursor), PV::isInRange(built, cursor)) << cursor;
      ASSERT_EQ(PV::helpNextMatch(l, cursor), PV::helpNextMatch(built, cursor)) << cursor;
      ASSERT_EQ(PV::helpPrevMatch(l, 0, cursor), PV::helpPrevMatch(built, 0, cursor)) << cursor;
      const std::int32_t count = 1 + static_cast<std::int32_t>(rng() % 40);
      ASSERT_EQ(PV::nextMatch(l, cursor, count), PV::nextMatch(built, cursor, count)) << cursor;
      ASSERT_EQ(PV::prevMatch(l, cursor, count), PV::prevMatch(built, cursor, count)) << cursor;
    }
  }
}

// Many edits on a long list: the seams are merged as they are joined, so the
// tree stays within a level of a packed one instead of growing with each.
TEST(PersistentVector, RepeatedEditsKeepTheTreeShallow) {
  std::mt19937 rng(5);
  std::vector<MatchRange> model;
  for (std::int32_t k = 0; k < 100000; ++k) model.push_back({3 * k, 3 * k + static_cast<std::int32_t>(rng() % 2)});
  MatchList l = PV::ofRanges(model);
  const std::int32_t packed = PV::height(l);
  // Three levels hold 32768 ranges and four hold 1048576, so 100000 packed ranges need four.
  ASSERT_EQ(packed, 4);
  for (int step = 1; step <= 5000; ++step) {
    // The model can't run empty here: the replaced stretch spans at most ten positions, so 5000
    // steps remove at most 50000 of the 100000 ranges.
    const std::int32_t end = model.back().finish + 1;
    const std::int32_t r = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(end + 2));
    auto cut = [&](std::int32_t idx) {
      // A binary search for the first range ending at or after idx; it relies on the finishes
      // ascending.
      return std::partition_point(model.begin(), model.end(), [&](const MatchRange& m) { return m.finish < idx; });
    };
    std::vector<MatchRange> fresh;
    std::int32_t at = r;
    for (std::int32_t k = static_cast<std::int32_t>(rng() % 4); k > 0; --k, at += 3) fresh.push_back({at, at + 1});
    // From the first range that starts at or after the replaced stretch.
    std::int32_t from = std::max(r + static_cast<std::int32_t>(rng() % 8), at);
    const auto tail = cut(from);
    // The first range not wholly before from may begin ahead of it. Then from moves past that
    // range, so the tail never starts inside one.
    if (tail != model.end() && tail->start < from) from = tail->finish + 1;
    const std::int32_t shift = at + static_cast<std::int32_t>(rng() % 5) - from;
    MatchList joined = PV::concat(PV::concat(PV::before(l, r), PV::ofRanges(fresh)), PV::from(l, from, shift));
    // Both cuts are found before anything is erased, and the result points at the first range of
    // the tail.
    const auto moved = model.erase(cut(r), cut(from));
    // The tail is shifted before the fresh ranges go in: they already have their final positions,
    // and the insertion invalidates the iterator.
    for (auto m = moved; m != model.end(); ++m) *m = {m->start + shift, m->finish + shift};
    model.insert(moved, fresh.begin(), fresh.end());
    l = joined;
    ASSERT_LE(PV::height(l), packed + 1) << step;
    // Comparing every range takes time in proportion to the list, so it is done every 500 steps,
    // while the height is checked at each one.
    if (step % 500 == 0) {
      ASSERT_EQ(PV::toVector(l), model) << step;
      ASSERT_EQ(shapeError(l), "") << step;
    }
  }
}

}  // namespace
}  // namespace quirn
