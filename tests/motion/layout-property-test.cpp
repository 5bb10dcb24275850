// Every motion, line test and text-object boundary gives the same answer
// whatever the piece layout of the text: one piece, a piece per character,
// random cuts, empty pieces left by real deletions, the editing point brought
// to the cursor from either side. And no call raises for a cursor in the text.
//
// QUIRN_MOTION_SEEDS=n runs n random texts instead of the default.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "motion/layout-check.h"
#include "support/motions.h"

namespace quirn::test {
namespace {

std::string randomText(std::mt19937& rng) {
  static const std::string alphabet = std::string("abZ09_. \t\r\n()[]{}<>") + '\xff';
  std::size_t n = rng() % 4 == 0 ? rng() % 40 : rng() % 14;
  std::string t;
  for (std::size_t i = 0; i < n; ++i) {
    // Newlines and blanks often come in runs: empty lines, indentation.
    char c = alphabet[rng() % alphabet.size()];
    std::size_t run = rng() % 5 == 0 ? 1 + rng() % 3 : 1;
    for (std::size_t k = 0; k < run && t.size() < n; ++k) t += c;
  }
  return t;
}

// A sample of the layouts: all of the shared ones, one per character, and
// empty pieces around the cursor.
std::vector<LineGap> sampleLayouts(const std::string& t, std::int32_t cursor, std::mt19937& rng) {
  std::vector<LineGap> out = layouts(t, cursor, rng());
  out.push_back(onePiecePerChar(t, cursor, false));
  out.push_back(onePiecePerChar(t, cursor, true));
  const std::int32_t n = static_cast<std::int32_t>(t.size());
  std::vector<std::string> cuts;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t len = 1 + rng() % 3;
    cuts.push_back(t.substr(i, len));
    i += len;
  }
  const LineGap bases[] = {LineGap::fromString(B(t)), onePiecePerChar(t, 0, true), cutBuffer(t, cuts, true)};
  for (std::int32_t at = std::max(0, cursor - 1); at <= std::min(n, cursor + 1); ++at) {
    for (bool spanning : {false, true}) {
      LineGap holes = emptyPiecesAt(bases[rng() % 3], at, 1 + static_cast<int>(rng() % 3), spanning);
      std::int32_t hop = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(n + 1));
      out.push_back(LineGap::goToIdx(holes, cursor));
      out.push_back(LineGap::goToIdx(LineGap::goToIdx(holes, 0), cursor));
      out.push_back(LineGap::goToIdx(LineGap::goToIdx(holes, n), cursor));
      out.push_back(LineGap::goToIdx(LineGap::goToIdx(holes, hop), cursor));
    }
  }
  return out;
}

int seeds() {
  const char* env = std::getenv("QUIRN_MOTION_SEEDS");
  return env ? std::atoi(env) : 150;
}

TEST(MotionLayouts, EveryFunctionIgnoresThePieceLayout) {
  const std::vector<NamedMotion> fns = motionFunctions();
  int mismatches = 0;
  for (int seed = 0; seed < seeds() && mismatches < 5; ++seed) {
    std::mt19937 rng(static_cast<std::uint32_t>(seed));
    const std::string t = randomText(rng);
    const std::int32_t n = static_cast<std::int32_t>(t.size());
    for (std::int32_t cursor = 0; cursor <= n && mismatches < 5; ++cursor) {
      std::string error;
      LineGap one = LineGap::goToIdx(LineGap::fromString(B(t)), cursor);
      const std::vector<std::int32_t> want = motionAnswers(fns, one, cursor, error);
      if (cursor < n) {
        EXPECT_EQ(error, "") << shown(t) << " [" << cursor << "]";
      }
      for (const LineGap& b : sampleLayouts(t, cursor, rng)) {
        ASSERT_EQ(text(b), t);
        std::string layoutError;
        std::vector<std::int32_t> got = motionAnswers(fns, b, cursor, layoutError);
        if (cursor < n) {
          EXPECT_EQ(layoutError, "") << shown(t) << " [" << cursor << "] " << layout(b);
        }
        for (std::size_t i = 0; i < fns.size(); ++i) {
          if (got[i] == want[i]) continue;
          ADD_FAILURE() << fns[i].name << " on " << shown(t) << " [" << cursor << "]: " << got[i] << " in layout "
                        << shown(layout(b)) << ", " << want[i] << " as one piece";
          ++mismatches;
          break;
        }
        EXPECT_EQ(Cursor::vi0(b, cursor), vi0FromBreaks(b, cursor)) << shown(t) << " [" << cursor << "] "
                                                                      << shown(layout(b));
      }
    }
  }
}

// What the results must be, whatever they are: within the text, on the right
// side of the cursor, and consistent with each other.
TEST(MotionLayouts, ResultsStayInTheirRange) {
  namespace W = ViWordDfa;
  namespace C = ViCapsWordDfa;
  for (int seed = 0; seed < seeds(); ++seed) {
    std::mt19937 rng(static_cast<std::uint32_t>(1000 + seed));
    const std::string t = randomText(rng);
    const std::int32_t n = static_cast<std::int32_t>(t.size());
    for (std::int32_t c = 0; c < n; ++c) {
      LineGap b = LineGap::goToIdx(LineGap::fromString(B(t)), c);
      for (std::int32_t r : {W::StartOfNextWord::next(b, c, 2), W::StartOfNextWordForDelete::next(b, c, 1),
                             W::EndOfCurrentWord::next(b, c, 1), C::StartOfNextWORD::next(b, c, 2),
                             C::EndOfCurrentWORD::next(b, c, 1), ViLDfa::ViL::next(b, c, 2),
                             ViDlrDfa::ViDlr::next(b, c), ViDlrDfa::StartOfNextLine::next(b, c, 1)}) {
        EXPECT_GE(r, c) << shown(t) << " [" << c << "]";
        EXPECT_LE(r, n) << shown(t) << " [" << c << "]";
      }
      for (std::int32_t r : {W::StartOfCurrentWord::prev(b, c, 2), W::EndOfPrevWord::prev(b, c, 1),
                             C::StartOfCurrentWORD::prev(b, c, 2), C::EndOfPrevWORD::prev(b, c, 1),
                             ViHDfa::ViH::prev(b, c, 2), Cursor::vi0(b, c)}) {
        EXPECT_GE(r, 0) << shown(t) << " [" << c << "]";
        EXPECT_LE(r, c) << shown(t) << " [" << c << "]";
      }
      EXPECT_LE(Cursor::aroundWordPrev(b, c), c);
      EXPECT_GE(Cursor::aroundWordNext(b, c), c);
      EXPECT_LE(Cursor::aroundWORDPrev(b, c), Cursor::aroundWordPrev(b, c));
      EXPECT_GE(Cursor::aroundWORDNext(b, c), Cursor::aroundWordNext(b, c)) << shown(t) << " [" << c << "]";
      std::int32_t m = Cursor::matchPair(b, c);
      if (m >= 0) {
        EXPECT_EQ(Cursor::matchPair(LineGap::goToIdx(b, m), m), c) << shown(t) << " [" << c << "]";
      }
    }
  }
}

// Empty pieces between the first right pieces: 1000 a's and "xy z" as
// [a * 1000] [] [xy z], the cursor on the x at the start of the third piece.
TEST(MotionLayouts, EmptyPieceBetweenTheFirstRightPieces) {
  LineGap b = LineGap::empty();
  for (char c : {'a', 'b', 'c'}) b = LineGap::append(b, B(std::string(1100, c)));
  b = LineGap::append(b, B("xy z"));
  b = LineGap::goToIdx(b, 3300);
  b = LineGap::delete_(b, 1000, 2300);  // from 1000 to the editing point
  b = LineGap::goToIdx(b, 500);
  b = LineGap::goToIdx(b, 1000);
  std::vector<std::int32_t> sizes;
  for (const Bytes& p : b.rightStrings) sizes.push_back(p.size());
  ASSERT_EQ(b.idx, 0);
  ASSERT_EQ(sizes, (std::vector<std::int32_t>{1000, 0, 4}));
  ASSERT_EQ(text(b), std::string(1000, 'a') + "xy z");

  EXPECT_EQ(MakeNextDfaLoopPlus1<ViWordDfa::EndOfCurrentWordFolder>::next(b, 1000, 1), 1001);  // e
  EXPECT_EQ(ViWordDfa::EndOfPrevWord::prev(b, 1000, 1), 0);  // ge: one word back to the start
  EXPECT_EQ(ViDlrDfa::ViDlr::next(b, 1000), 1004);                                            // $
  EXPECT_EQ(ViHDfa::ViH::prev(b, 1000, 1), 999);                                              // h
  EXPECT_EQ(Cursor::vi0(b, 1000), 0);                                                         // 0
  EXPECT_EQ(Cursor::matchPair(b, 1000), -1);                                                  // %
  EXPECT_EQ(Cursor::ToNextChr::foldNext(b, 1000, 1, 'z'), 1003);                              // f
  EXPECT_EQ(Cursor::ToPrevChr::foldPrev(b, 1000, 1, 'a'), 999);                               // F
  EXPECT_EQ(Cursor::aroundWordPrev(b, 1000), 0);
  EXPECT_EQ(Cursor::aroundWordNext(b, 1000), 1002);
  EXPECT_EQ(Cursor::firstContiguousAlpha(b, 1000), 0);
  EXPECT_EQ(Cursor::lastContiguousAlpha(b, 1000), 1001);
  // The same with the cursor's character in the first right piece's last place.
  EXPECT_EQ(MakeNextDfaLoopPlus1<ViWordDfa::EndOfCurrentWordFolder>::next(b, 999, 1), 1001);
  EXPECT_EQ(ViLDfa::ViL::next(b, 999, 1), 1000);
}

}  // namespace
}  // namespace quirn::test
