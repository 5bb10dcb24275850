#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "lib/base/checked.h"
#include "lib/base/line-breaks.h"
#include "lib/base/plist.h"
#include "lib/base/slice.h"

namespace quirn {
namespace {

template <class F>
FailKind failureOf(F f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no failure raised";
  return FailKind::Match;
}

TEST(Checked, ArithmeticRaisesOverflow) {
  EXPECT_EQ(checked::add(INT32_MAX - 1, 1), INT32_MAX);
  EXPECT_EQ(checked::sub(INT32_MIN + 1, 1), INT32_MIN);
  EXPECT_EQ(failureOf([] { checked::add(INT32_MAX, 1); }), FailKind::Overflow);
  EXPECT_EQ(failureOf([] { checked::sub(INT32_MIN, 1); }), FailKind::Overflow);
  EXPECT_EQ(failureOf([] { checked::mul(65536, 32768); }), FailKind::Overflow);
  EXPECT_EQ(failureOf([] { checked::floorDiv(INT32_MIN, -1); }), FailKind::Overflow);
  EXPECT_EQ(failureOf([] { checked::floorDiv(1, 0); }), FailKind::Div);
}

TEST(Checked, FloorDivisionRoundsDown) {
  struct Case {
    std::int32_t a, b, q;
  } cases[] = {{7, 2, 3}, {-7, 2, -4}, {7, -2, -4}, {-7, -2, 3}, {-1, 2, -1}, {0, 5, 0}, {-4, 2, -2}};
  for (const auto& c : cases) EXPECT_EQ(checked::floorDiv(c.a, c.b), c.q) << c.a << "/" << c.b;
}

TEST(Checked, BoundsRaiseSubscript) {
  std::vector<int> v{1, 2, 3};
  EXPECT_EQ(checked::at(v, 2), 3);
  EXPECT_EQ(failureOf([&] { checked::at(v, 3); }), FailKind::Subscript);
  EXPECT_EQ(failureOf([&] { checked::at(v, -1); }), FailKind::Subscript);
  EXPECT_EQ(failureOf([] { bytesOf("ab").at(2); }), FailKind::Subscript);
  EXPECT_EQ(failureOf([] { bytesOf("ab").prefix(3); }), FailKind::Subscript);
  EXPECT_EQ(failureOf([] { List<int>().head(); }), FailKind::Subscript);
}

[[gnu::noinline]] void raiseFromHere() { fail(FailKind::Fail, "not found"); }

TEST(FailureTest, TraceIsRecordedAtFirstRaiseOnly) {
  Failure fresh(FailKind::Fail, "intentionally caused exception");
  EXPECT_FALSE(fresh.hasTrace());
  EXPECT_TRUE(fresh.trace().empty());
  EXPECT_STREQ(fresh.what(), "Fail: intentionally caused exception");
  EXPECT_STREQ(kindName(FailKind::Overflow), "Overflow");
  try {
    raiseFromHere();
  } catch (const Failure& first) {
    EXPECT_EQ(first.message(), "not found");
    ASSERT_FALSE(first.trace().empty());
    std::string trace;
    for (const auto& l : first.trace()) trace += l + "\n";
    EXPECT_NE(trace.find("raiseFromHere"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("failure.cpp"), std::string::npos) << "the machinery's own frames: " << trace;
    try {
      first.raise();
    } catch (const Failure& again) {
      EXPECT_EQ(again.trace(), first.trace());
    }
  }
}

TEST(SliceTest, SlicesShareAndJoinsExtendInPlace) {
  Bytes text = bytesOf("hello world");
  Bytes hello = text.prefix(5), world = text.suffix(6);
  EXPECT_EQ(view(hello), "hello");
  EXPECT_EQ(view(world), "world");
  EXPECT_EQ(hello.data(), text.data());
  EXPECT_EQ(view(text.middle(4, 3)), "o w");
  EXPECT_TRUE(text.middle(3, 0).empty());

  Bytes a = Bytes::concat(hello, bytesOf("!"), 64);  // fresh storage with room
  Bytes ab = Bytes::concat(a, bytesOf("?"), 64);
  EXPECT_EQ(ab.data(), a.data());  // written into the spare room
  Bytes other = Bytes::concat(a, bytesOf("#"), 64);
  EXPECT_NE(other.data(), a.data());  // room already taken: copied
  EXPECT_EQ(view(a), "hello!");
  EXPECT_EQ(view(ab), "hello!?");
  EXPECT_EQ(view(other), "hello!#");
  // High bytes read as unsigned.
  EXPECT_EQ(bytesOf("\xff").at(0), 255);
}

TEST(SliceTest, PlacedSlicesShareTheSpareRoomOfANeighbour) {
  Bytes first = Bytes::copyOf(reinterpret_cast<const std::uint8_t*>("abc"), 3, 16);
  auto write = [](const char* s) {
    return [s](std::uint8_t* dst) { std::memcpy(dst, s, std::strlen(s)); };
  };
  Bytes second = Bytes::place(4, write("defg"), 64, first);
  EXPECT_EQ(second.data(), first.data() + 3);  // behind the neighbour, same storage
  EXPECT_EQ(second.storageCapacity(), 16);
  Bytes grown = Bytes::append(second, 1, write("h"), 64, first);
  EXPECT_EQ(grown.data(), second.data());  // second ends where the written part ends: grown in place
  // The neighbour can no longer grow in place, so joining onto it copies it
  // into the room that is left.
  Bytes joined = Bytes::append(first, 2, write("!?"), 64, first);
  EXPECT_EQ(joined.data(), first.data() + 8);
  // Past the room: a new storage of the capacity asked for.
  Bytes fresh = Bytes::place(9, write("123456789"), 64, first);
  EXPECT_EQ(fresh.storageCapacity(), 64);
  EXPECT_EQ(view(first), "abc");
  EXPECT_EQ(view(second), "defg");
  EXPECT_EQ(view(grown), "defgh");
  EXPECT_EQ(view(joined), "abc!?");
  EXPECT_EQ(view(fresh), "123456789");
}

// Every operation on random vectors in each of the representations (in the
// value, 1, 2 and 4 bytes per entry), and on the views and joins made from
// them, gives what a plain vector gives.
TEST(LineBreaksTest, OperationsAgreeWithAPlainVector) {
  using V = std::vector<std::int32_t>;
  std::mt19937 rng(11);
  auto randomVector = [&rng](std::int32_t span) {
    static const std::uint32_t gaps[] = {1, 2, 3, 8, 40};  // 1: a run of empty lines
    const std::uint32_t gap = gaps[rng() % std::size(gaps)];
    V v;
    for (std::int32_t p = 0; p < span; ++p)
      if (rng() % gap == 0) v.push_back(p);
    return v;
  };
  auto expectEntries = [](const LineBreaks& x, const V& want, const std::string& what) {
    ASSERT_EQ(x.toVector(), want) << what;
    ASSERT_EQ(x.size(), static_cast<std::int32_t>(want.size())) << what;
    ASSERT_TRUE(x == LineBreaks::of(want)) << what;
    ASSERT_EQ(failureOf([&] { x.at(x.size()); }), FailKind::Subscript) << what;
  };
  const std::int32_t spans[] = {1, 63, 64, 65, 127, 128, 129, 200, 256, 257, 1024, 70000};
  for (int round = 0; round < 600 && !HasFatalFailure(); ++round) {
    const std::int32_t spanA = spans[rng() % std::size(spans)], spanB = spans[rng() % std::size(spans)];
    const V a = randomVector(spanA), b = randomVector(spanB);
    const LineBreaks la = LineBreaks::of(a), lb = LineBreaks::of(b);
    const std::string what = "round " + std::to_string(round);
    expectEntries(la, a, what);
    // A cut piece: its prefix of c characters and its suffix from c.
    // Cuts at a break or right after it are the usual ones.
    std::int32_t c = static_cast<std::int32_t>(rng() % (spanA + 1));
    if (!a.empty() && rng() % 2) c = std::min(a[rng() % a.size()] + static_cast<std::int32_t>(rng() % 2), spanA);
    const auto below = static_cast<std::int32_t>(std::lower_bound(a.begin(), a.end(), c) - a.begin());
    const V front(a.begin(), a.begin() + below);
    V back;
    for (std::size_t i = static_cast<std::size_t>(below); i < a.size(); ++i) back.push_back(a[i] - c);
    const LineBreaks lf = la.prefix(below), lk = la.suffixShifted(below, c);
    expectEntries(lf, front, what + " prefix");
    expectEntries(lk, back, what + " suffix");
    // Joins of each with b, as pieces that follow each other.
    auto joined = [](V x, const V& y, std::int32_t shift) {
      for (std::int32_t e : y) x.push_back(e + shift);
      return x;
    };
    const std::int32_t room = static_cast<std::int32_t>(rng() % 40);
    expectEntries(LineBreaks::join(lf, lb, c, room), joined(front, b, c), what + " prefix joined");
    expectEntries(LineBreaks::join(lk, lb, spanA - c, room, la), joined(back, b, spanA - c),
                  what + " suffix joined");
    expectEntries(LineBreaks::joinRaw(lb, a.data(), static_cast<std::int32_t>(a.size()), spanB, room, lk),
                  joined(b, a, spanB), what + " raw join");
    // A join does not disturb its operands, which may share storage with it.
    expectEntries(la, a, what + " after the joins");
    expectEntries(lf, front, what + " prefix after the joins");
  }
}

TEST(LineBreaksTest, SuffixAndJoinShift) {
  LineBreaks v = LineBreaks::of({1, 5, 9});
  EXPECT_EQ(v.suffixShifted(1, 4).toVector(), (std::vector<std::int32_t>{1, 5}));
  EXPECT_EQ(v.prefix(2).toVector(), (std::vector<std::int32_t>{1, 5}));
  LineBreaks j = LineBreaks::join(v.suffixShifted(1, 4), LineBreaks::of({0, 2}), 10, 32);
  EXPECT_EQ(j.toVector(), (std::vector<std::int32_t>{1, 5, 10, 12}));
  EXPECT_EQ(failureOf([&] { v.at(3); }), FailKind::Subscript);
}

TEST(ListTest, SharedTailsAndIterativeDrop) {
  List<int> tail = {2, 3};
  List<int> a = List<int>::cons(1, tail), b = List<int>::cons(9, tail);
  EXPECT_TRUE(a.tail().sameCells(b.tail()));
  EXPECT_EQ(a.toVector(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.reverse().toVector(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(a.length(), 3);

  List<int> big;
  for (int i = 0; i < 1000000; ++i) big = List<int>::cons(i, std::move(big));
  List<int> shared = big.tail();
  EXPECT_EQ(big.length(), 1000000);
  big = List<int>();  // drops only the head cell
  EXPECT_EQ(shared.length(), 999999);
  shared = List<int>();  // a million cells freed without recursion
}

}  // namespace
}  // namespace quirn
