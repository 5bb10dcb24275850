#include "fcore/cursor-dfa/make-dfa-loop.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "lib/base/failure.h"
#include "support/buffers.h"

namespace quirn::test {
namespace {

template <class F>
void expectFailure(F f, FailKind kind) {
  try {
    f();
    ADD_FAILURE() << "no failure raised";
  } catch (const Failure& e) {
    EXPECT_EQ(e.kind(), kind);
  }
}

// A motion that counts every character and returns its index times ten, so
// that the walk's indices and the use of `finish` show in the result.
struct EveryChar {
  static constexpr const auto& automaton = ViDlrDfa::dfa;
  static constexpr bool isFinal(std::uint8_t) { return true; }
  static std::int32_t finish(std::int32_t index) { return index * 10; }
};
// Counts newlines only.
struct Newlines {
  static constexpr const auto& automaton = ViDlrDfa::dfa;
  static constexpr bool isFinal(std::uint8_t s) { return s == 1; }
  static std::int32_t finish(std::int32_t index) { return index; }
};

LineGap at(const std::string& t, std::int32_t cursor) {
  return LineGap::goToIdx(LineGap::fromString(B(t)), cursor);
}

TEST(MakeDfaLoop, CountsFinalStates) {
  LineGap b = at("a\nb\nc\n", 0);
  EXPECT_EQ(MakeNextDfaLoop<EveryChar>::next(b, 0, 1), 0);  // the first character read is final
  EXPECT_EQ(MakeNextDfaLoop<EveryChar>::next(b, 0, 3), 20);
  EXPECT_EQ(MakeNextDfaLoopPlus1<EveryChar>::next(b, 0, 1), 10);
  EXPECT_EQ(MakeNextDfaLoop<Newlines>::next(b, 0, 2), 3);
  EXPECT_EQ(MakeNextDfaLoop<Newlines>::next(b, 0, 4), 6);  // fewer than the count: the text length
  EXPECT_EQ(MakeNextDfaLoop<Newlines>::next(b, 0, 0), 6);  // count 0 walks to the end
  EXPECT_EQ(MakeNextDfaLoop<Newlines>::next(b, 0, -3), 6);
  LineGap e = at("a\nb\nc\n", 5);
  EXPECT_EQ(MakePrevDfaLoop<EveryChar>::prev(e, 5, 2), 40);
  EXPECT_EQ(MakePrevDfaLoopMinus1<EveryChar>::prev(e, 5, 1), 40);
  EXPECT_EQ(MakePrevDfaLoop<Newlines>::prev(e, 5, 2), 3);  // the cursor's own newline counts
  EXPECT_EQ(MakePrevDfaLoop<Newlines>::prev(e, 4, 5), 0);  // runs out: 0, not finished
}

// The folds against the fold written out step by step, one byte and two
// table lookups at a time, on long random texts: every count from 1 to 40,
// count 0 and a count larger than the text, forwards and backwards.
template <class Folder>
std::int32_t stepByStepNext(const std::string& t, std::int32_t from, std::int32_t count) {
  std::uint8_t state = 0;
  for (std::int32_t i = from; i < static_cast<std::int32_t>(t.size()); ++i) {
    auto c = static_cast<std::uint8_t>(t[static_cast<std::size_t>(i)]);
    std::uint8_t s = DfaTable::nextState(Folder::automaton, state, c);
    if (Folder::isFinal(s)) {
      if (--count == 0) return detail::finishAt<Folder>(state, c, i);
      s = DfaTable::nextState(Folder::automaton, 0, c);
    }
    state = s;
  }
  return static_cast<std::int32_t>(t.size());
}

template <class Folder>
std::int32_t stepByStepPrev(const std::string& t, std::int32_t from, std::int32_t count) {
  std::uint8_t state = 0;
  for (std::int32_t i = from; i >= 0; --i) {
    auto c = static_cast<std::uint8_t>(t[static_cast<std::size_t>(i)]);
    std::uint8_t s = DfaTable::nextState(Folder::automaton, state, c);
    if (Folder::isFinal(s)) {
      if (--count == 0) return detail::finishAt<Folder>(state, c, i);
      s = DfaTable::nextState(Folder::automaton, 0, c);
    }
    state = s;
  }
  return 0;
}

std::vector<std::int32_t> countsToTry() {
  std::vector<std::int32_t> out;
  for (std::int32_t k = -1; k <= 40; ++k) out.push_back(k);
  for (std::int32_t k : {63, 64, 65, 200, 777, INT_MAX}) out.push_back(k);
  return out;
}

template <class Folder>
void expectFoldsStepByStep(std::uint32_t seed) {
  std::mt19937 rng(seed);
  static const std::string alphabet = std::string("ab_9.,( \t\r\n\n") + '\xff';
  for (int round = 0; round < 20; ++round) {
    std::string t;
    std::size_t n = 1 + rng() % 3000;
    while (t.size() < n) t += std::string(1 + rng() % 4, alphabet[rng() % alphabet.size()]);
    // Pieces of a few bytes, of about one 64-byte stretch and of many.
    std::vector<std::string> cuts;
    for (std::size_t i = 0; i < t.size();) {
      std::size_t len = rng() % 3 == 0 ? rng() % 5 : rng() % 3 == 0 ? 62 + rng() % 5 : rng() % 900;
      cuts.push_back(t.substr(i, len));
      i += len;
    }
    const LineGap pieces = buffer({}, cuts);
    const std::int32_t from = static_cast<std::int32_t>(rng() % t.size());
    const LineGap atFrom = LineGap::goToIdx(pieces, from);
    const std::optional<WalkStart> next = startNext(atFrom, from), prev = startPrevLoop(atFrom, from);
    ASSERT_TRUE(next && prev);
    // Every count up to 40, then a few that end deeper in the text.
    for (std::int32_t k : countsToTry()) {
      std::int32_t wantNext = stepByStepNext<Folder>(t, from, k);
      std::int32_t wantPrev = stepByStepPrev<Folder>(t, from, k);
      EXPECT_EQ(MakeCharFolderNext<Folder>::foldNext(B(t), {}, from, from, 0, k), wantNext) << from << " " << k;
      EXPECT_EQ(MakeCharFolderPrev<Folder>::foldPrev(B(t), {}, from, from, 0, k), wantPrev) << from << " " << k;
      EXPECT_EQ(MakeNextDfaLoop<Folder>::next(atFrom, from, k), wantNext) << from << " " << k;
      EXPECT_EQ(MakePrevDfaLoop<Folder>::prev(atFrom, from, k), wantPrev) << from << " " << k;
      // Each classifier this processor runs, on the text whole and in pieces.
      for (ChrClassScan::Path path : ChrClassScan::paths()) {
        const int p = static_cast<int>(path);
        EXPECT_EQ(MakeCharFolderNext<Folder>::foldNextOn(path, B(t), {}, from, from, 0, k), wantNext) << p << " " << k;
        EXPECT_EQ(MakeCharFolderPrev<Folder>::foldPrevOn(path, B(t), {}, from, from, 0, k), wantPrev) << p << " " << k;
        EXPECT_EQ(MakeCharFolderNext<Folder>::foldNextOn(path, next->piece, next->rest, next->offset, next->index, 0, k),
                  wantNext)
            << p << " " << k;
        EXPECT_EQ(MakeCharFolderPrev<Folder>::foldPrevOn(path, prev->piece, prev->rest, prev->offset, prev->index, 0, k),
                  wantPrev)
            << p << " " << k;
      }
    }
  }
}

TEST(MakeDfaLoop, FoldsAgreeWithTheAutomatonStepByStep) {
  expectFoldsStepByStep<ViWordDfa::StartOfNextWord::Folder>(1);
  expectFoldsStepByStep<ViWordDfa::StartOfNextWordForDelete::Folder>(2);
  expectFoldsStepByStep<ViWordDfa::EndOfCurrentWordFolder>(3);
  expectFoldsStepByStep<ViWordDfa::StartOfCurrentWordFolder>(4);
  expectFoldsStepByStep<ViWordDfa::EndOfPrevWord::Folder>(11);
  expectFoldsStepByStep<ViCapsWordDfa::StartOfNextWORD::Folder>(5);
  expectFoldsStepByStep<ViCapsWordDfa::EndOfCurrentWORDFolder>(6);
  expectFoldsStepByStep<ViCapsWordDfa::StartOfCurrentWORDFolder>(7);
  expectFoldsStepByStep<ViCapsWordDfa::EndOfPrevWORD::Folder>(8);
  expectFoldsStepByStep<ViDlrDfa::StartOfNextLine::Folder>(9);
  expectFoldsStepByStep<EveryChar>(10);
}

TEST(MakeDfaLoop, EndsOfTheText) {
  LineGap b = at("abc", 2);
  EXPECT_EQ(MakeNextDfaLoopPlus1<EveryChar>::next(b, 2, 1), 2);  // no character after the cursor
  EXPECT_EQ(MakePrevDfaLoopMinus1<EveryChar>::prev(at("abc", 0), 0, 1), 0);
  LineGap end = LineGap::goToEnd(b);
  EXPECT_EQ(MakeNextDfaLoop<EveryChar>::next(end, 3, 1), 3);
  EXPECT_EQ(MakeNextDfaLoopPlus1<EveryChar>::next(end, 3, 1), 3);
  // Past the end, a backward walk starts on the last character.
  EXPECT_EQ(MakePrevDfaLoop<EveryChar>::prev(end, 3, 1), 20);
  EXPECT_EQ(MakePrevDfaLoop<EveryChar>::prev(end, 9, 1), 20);
  EXPECT_EQ(MakePrevDfaLoopMinus1<EveryChar>::prev(end, 3, 1), 20);
  LineGap empty = LineGap::empty();
  EXPECT_EQ(MakeNextDfaLoop<EveryChar>::next(empty, 0, 1), 0);
  EXPECT_EQ(MakePrevDfaLoop<EveryChar>::prev(empty, 0, 1), 0);
  EXPECT_EQ(MakePrevDfaLoopMinus1<EveryChar>::prev(empty, 0, 1), 0);
}

// On the text's last character, a one-character last piece reached from the
// left leaves it at the start of the second right piece: the walk after the
// cursor must still find no character and give the cursor.
TEST(MakeDfaLoop, Plus1OnTheLastCharacterOfItsOwnPiece) {
  LineGap b = LineGap::goToIdx(buffer({}, {"abc", "d"}), 3);
  ASSERT_EQ(layout(b), "| [abc] [d]");
  EXPECT_EQ(MakeNextDfaLoopPlus1<EveryChar>::next(b, 3, 1), 3);
  EXPECT_EQ(ViWordDfa::EndOfCurrentWord::next(b, 3, 1), 3);
  EXPECT_EQ(MakeNextDfaLoopPlus1<ViWordDfa::EndOfCurrentWordFolder>::next(b, 3, 1), 3);
}

// Wherever the editing point is, the walk starts at the cursor's character.
TEST(MakeDfaLoop, AnyEditingPoint) {
  const std::string t = "ab cd.ef\n\ngh ij";
  LineGap one = LineGap::fromString(B(t));
  std::vector<LineGap> pieces = {one, LineGap::goToEnd(one), buffer({"ab ", "cd", ".e", "", "f\n", "\ng"}, {"h ij"}),
                                 buffer({"ab cd.ef\n\ngh ij"}, {}), buffer({}, {"a", "", "b c", "d.ef\n\n", "gh ij"})};
  for (std::int32_t c = 0; c <= static_cast<std::int32_t>(t.size()); ++c) {
    LineGap ref = LineGap::goToIdx(one, c);
    for (const LineGap& b : pieces) {
      EXPECT_EQ(ViWordDfa::StartOfNextWord::next(b, c, 1), ViWordDfa::StartOfNextWord::next(ref, c, 1)) << c;
      EXPECT_EQ(ViWordDfa::EndOfCurrentWord::next(b, c, 2), ViWordDfa::EndOfCurrentWord::next(ref, c, 2)) << c;
      EXPECT_EQ(ViWordDfa::StartOfCurrentWord::prev(b, c, 1), ViWordDfa::StartOfCurrentWord::prev(ref, c, 1)) << c;
      EXPECT_EQ(ViWordDfa::EndOfPrevWord::prev(b, c, 2), ViWordDfa::EndOfPrevWord::prev(ref, c, 2)) << c;
    }
  }
}

TEST(MakeDfaLoop, FoldsOverPieceLists) {
  Bytes p = B("ab");
  List<Bytes> rest = {B(""), B("\nc"), B(""), B("d\n")};
  using Next = MakeCharFolderNext<Newlines>;
  EXPECT_EQ(Next::foldNext(p, rest, 0, 10, 0, 1), 12);
  EXPECT_EQ(Next::foldNext(p, rest, 2, 12, 0, 2), 15);  // the offset at the piece's end goes on
  EXPECT_EQ(Next::foldNext(p, rest, 1, 11, 0, 3), 16);  // runs out: the index after the last
  EXPECT_EQ(Next::nextState(0, '\n'), 1);
  List<Bytes> left = {B(""), B("x\n"), B("")};
  using Prev = MakeCharFolderPrev<Newlines>;
  EXPECT_EQ(Prev::foldPrev(p, left, 1, 21, 0, 1), 19);
  EXPECT_EQ(Prev::foldPrev(p, left, -1, 19, 0, 1), 19);  // offset -1 starts in the next piece
  EXPECT_EQ(Prev::foldPrev(p, left, 1, 21, 0, 2), 0);
  // A given start state carries on: after "\n" in state 1, a newline is final.
  EXPECT_EQ(MakeCharFolderNext<ViWordDfa::StartOfNextWord::Folder>::foldNext(B("\nx"), {}, 0, 0, 8, 1), 0);
  EXPECT_EQ(ViWordDfa::EndOfCurrentWordFolder::foldNext(B("ab c"), {}, 0, 0, 0, 1), 1);
  EXPECT_EQ(ViWordDfa::StartOfCurrentWordFolder::foldPrev(B("ab cd"), {}, 4, 4, 0, 1), 3);
}

TEST(MakeDfaLoop, Failures) {
  using Fold = MakeCharFolderNext<ViWordDfa::StartOfNextWord::Folder>;
  expectFailure([] { Fold::foldNext(B("ab"), {}, 0, 0, 13, 1); }, FailKind::Subscript);  // no table
  expectFailure([] { Fold::foldNext(B("ab"), {}, 3, 0, 0, 1); }, FailKind::Subscript);
  expectFailure([] { Fold::foldNext(B("ab"), {}, -1, 0, 0, 1); }, FailKind::Subscript);
  expectFailure([] { MakeCharFolderPrev<Newlines>::foldPrev(B("ab"), {}, 2, 0, 0, 1); }, FailKind::Subscript);
  // The count's decrements are checked: a count of INT_MIN cannot go lower.
  expectFailure([] { ViWordDfa::StartOfNextWord::next(at("a b", 0), 0, INT_MIN); }, FailKind::Overflow);
  expectFailure([] { ViWordDfa::EndOfCurrentWord::next(at("a b", 0), INT_MAX, 1); }, FailKind::Overflow);
  EXPECT_EQ(ViWordDfa::StartOfNextWord::next(at("a b", 0), 0, INT_MIN + 1), 3);
}

TEST(MakeDfaLoop, StartOfAWalk) {
  LineGap b = LineGap::goToIdx(buffer({"ab", ""}, {"", "cd", "", "ef"}), 2);
  ASSERT_EQ(layout(b), "[ab] [] | [] [cd] [] [ef]");
  auto s = startNext(b, 4);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(S(s->piece), "ef");
  EXPECT_EQ(s->offset, 0);
  EXPECT_EQ(s->index, 4);
  EXPECT_TRUE(s->rest.isEmpty());
  auto p = startPrev(b, 4);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->rest.length(), 5);  // [] [cd] [] then the left side
  EXPECT_EQ(p->restLines.length(), 5);
  auto l = startNext(b, 1);
  ASSERT_TRUE(l.has_value());
  EXPECT_EQ(S(l->piece), "ab");
  EXPECT_EQ(l->rest.length(), 5);  // the empty left head, then the right side
  EXPECT_FALSE(startNext(b, 6).has_value());
  EXPECT_FALSE(startPrev(b, -1).has_value());
  EXPECT_EQ(startPrevLoop(b, 6)->index, 5);
}

}  // namespace
}  // namespace quirn::test
