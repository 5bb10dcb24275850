#include <gtest/gtest.h>

#include <climits>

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
