// Random edit sequences checked step by step against a plain string model.
// The model keeps a flag per character for "a line break is recorded here",
// since the buffer counts breaks when text enters and never recounts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "lib/line-gap/line-gap.h"
#include "support/buffers.h"

namespace quirn::test {
namespace {

struct Model {
  std::string text;
  std::vector<bool> isBreak;

  void put(std::size_t at, const std::string& s) {
    std::vector<bool> flags(s.size(), false);
    for (std::int32_t p : LineGap::countLineBreaks(B(s)).toVector()) flags[static_cast<std::size_t>(p)] = true;
    text.insert(at, s);
    isBreak.insert(isBreak.begin() + static_cast<std::ptrdiff_t>(at), flags.begin(), flags.end());
  }
  void erase(std::int64_t start, std::int64_t length) {
    std::int64_t from = std::max<std::int64_t>(start, 0);
    std::int64_t to = std::min<std::int64_t>(start + length, static_cast<std::int64_t>(text.size()));
    if (to <= from) return;
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    isBreak.erase(isBreak.begin() + from, isBreak.begin() + to);
  }
  std::int32_t lines() const { return static_cast<std::int32_t>(std::count(isBreak.begin(), isBreak.end(), true)); }
};

// Answers of the model for one state, computed once per check.
struct Answers {
  std::vector<std::int32_t> breaksBefore;  // [i]: recorded breaks at indices below i
  std::vector<std::int32_t> breakAt;       // positions of the breaks, in order

  explicit Answers(const Model& m) {
    breaksBefore.push_back(0);
    for (std::size_t k = 0; k < m.text.size(); ++k) {
      if (m.isBreak[k]) breakAt.push_back(static_cast<std::int32_t>(k));
      breaksBefore.push_back(static_cast<std::int32_t>(breakAt.size()));
    }
  }
  std::int32_t lineOf(std::int32_t i) const {
    std::int32_t n = static_cast<std::int32_t>(breaksBefore.size()) - 1;
    return breaksBefore[static_cast<std::size_t>(std::clamp(i, 0, n))];
  }
  std::int32_t breakIdx(std::int32_t l) const {
    if (l <= 0) return 0;
    if (l > static_cast<std::int32_t>(breakAt.size())) return static_cast<std::int32_t>(breaksBefore.size()) - 1;
    return breakAt[static_cast<std::size_t>(l - 1)];
  }
};

std::string randomText(std::mt19937& rng) {
  static const char alphabet[] = {'a', 'b', ' ', '\n', '\r', 'x'};
  std::size_t n;
  switch (rng() % 6) {
    case 0: n = 0; break;
    case 1: n = 1100 + rng() % 1500; break;  // longer than a piece may grow
    default: n = rng() % 12;
  }
  std::string s;
  bool longLine = rng() % 2 == 0;
  for (std::size_t i = 0; i < n; ++i) s += longLine && n > 100 ? 'l' : alphabet[rng() % sizeof alphabet];
  return s;
}

void checkAgainst(const LineGap& b, const Model& m, std::mt19937& rng, const std::string& step) {
  std::int32_t n = static_cast<std::int32_t>(m.text.size());
  const Answers a(m);
  ASSERT_EQ(invariantError(b), "") << step;
  ASSERT_EQ(b.textLength, n) << step;
  ASSERT_EQ(b.lineLength, static_cast<std::int32_t>(a.breakAt.size())) << step;
  ASSERT_EQ(text(b), m.text) << step;
  for (int k = 0; k < 8; ++k) {
    std::int32_t i = static_cast<std::int32_t>(rng() % (n + 3)) - 1;
    if (i >= 0 && i < n) {
      ASSERT_EQ(LineGap::sub(b, i), static_cast<std::uint8_t>(m.text[static_cast<std::size_t>(i)])) << step;
    }
    std::int32_t len = static_cast<std::int32_t>(rng() % 40);
    std::int64_t from = std::clamp<std::int64_t>(i, 0, n), to = std::clamp<std::int64_t>(std::int64_t{i} + len, 0, n);
    std::string expect = to > from ? m.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)) : "";
    ASSERT_EQ(S(LineGap::substring(b, i, len)), expect) << step << " substring " << i << "," << len;
    ASSERT_EQ(LineGap::idxToLineNumber(b, i), a.lineOf(i)) << step << " line of " << i;
    std::int32_t l = static_cast<std::int32_t>(rng() % (static_cast<std::int32_t>(a.breakAt.size()) + 2));
    ASSERT_EQ(LineGap::lineNumberToIdx(LineGap::goToLine(b, l), l), a.breakIdx(l)) << step << " line " << l;
  }
}

void run(std::uint32_t seed, int steps) {
  std::mt19937 rng(seed);
  LineGap b = LineGap::empty();
  Model m;
  for (int step = 0; step < steps; ++step) {
    std::int32_t n = static_cast<std::int32_t>(m.text.size());
    std::int32_t at = static_cast<std::int32_t>(rng() % (n + 5)) - 2;
    std::string what;
    switch (rng() % 7) {
      case 0: {
        std::string s = randomText(rng);
        b = LineGap::append(b, B(s));
        m.put(m.text.size(), s);
        what = "append";
        break;
      }
      case 1: {
        std::string s = randomText(rng);
        b = LineGap::insert(b, at, B(s));
        m.put(static_cast<std::size_t>(std::clamp(at, 0, n)), s);
        what = "insert " + std::to_string(at);
        break;
      }
      case 2: {
        std::int32_t len = static_cast<std::int32_t>(rng() % (rng() % 4 == 0 ? 3000 : 20)) - 2;
        b = LineGap::delete_(b, at, len);
        if (len > 0) m.erase(at, len);
        what = "delete " + std::to_string(at) + "," + std::to_string(len);
        break;
      }
      case 3: b = LineGap::goToIdx(b, at); what = "goToIdx"; break;
      case 4: b = LineGap::goToLine(b, static_cast<std::int32_t>(rng() % (m.lines() + 3)) - 1); what = "goToLine"; break;
      case 5: b = LineGap::goToStart(b); what = "goToStart"; break;
      case 6: b = LineGap::goToEnd(b); what = "goToEnd"; break;
    }
    checkAgainst(b, m, rng, "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(LineGapModel, RandomEditSequences) {
  // QUIRN_MODEL_SEEDS raises the number of seeds for a longer run.
  const char* env = std::getenv("QUIRN_MODEL_SEEDS");
  int seeds = env ? std::atoi(env) : 40;
  for (int s = 1; s <= seeds && !HasFatalFailure(); ++s) run(static_cast<std::uint32_t>(s), 300);
}

}  // namespace
}  // namespace quirn::test
