// Random edit sequences checked step by step against the plain string model,
// including that every step leaves its argument buffer as it was: its text,
// and, checked after the later steps too, the breaks and counts that go with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "lib/line-gap/line-gap.h"
#include "support/line-gap-model.h"

namespace quirn::test {
namespace {

std::string randomText(std::mt19937& rng) {
  // Rich in CR and LF, so that edits keep bringing the two together.
  static const char alphabet[] = {'a', '\n', '\r', 'b', '\r', '\n', ' ', 'x'};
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

// A few random indices, lengths and lines, inside the text and just outside.
Probes randomProbes(std::mt19937& rng, const Model& m) {
  Probes p;
  for (int k = 0; k < 8; ++k) p.indices.push_back(static_cast<std::int32_t>(rng() % (m.size() + 3)) - 1);
  for (int k = 0; k < 1; ++k) p.lengths.push_back(static_cast<std::int32_t>(rng() % 40));
  for (int k = 0; k < 4; ++k) p.lines.push_back(static_cast<std::int32_t>(rng() % (m.lines() + 2)));
  return p;
}

// An index around a CR or an LF of the text, when it has any: edits there
// split pairs, remove either half of one, or bring a CR next to an LF.
std::int32_t nearABreak(std::mt19937& rng, const Model& m) {
  std::vector<std::int32_t> at;
  for (std::int32_t k = 0; k < m.size(); ++k)
    if (m.text[static_cast<std::size_t>(k)] == '\r' || m.text[static_cast<std::size_t>(k)] == '\n') at.push_back(k);
  if (at.empty()) return static_cast<std::int32_t>(rng() % (m.size() + 1));
  return at[rng() % at.size()] + static_cast<std::int32_t>(rng() % 3) - 1;
}

Step randomStep(std::mt19937& rng, const Model& m) {
  Step s;
  s.kind = static_cast<Step::Kind>(rng() % Step::kinds);
  s.at = rng() % 2 ? nearABreak(rng, m) : static_cast<std::int32_t>(rng() % (m.size() + 5)) - 2;
  switch (s.kind) {
    case Step::Append:
    case Step::Insert: s.text = randomText(rng); break;
    case Step::Delete: s.length = static_cast<std::int32_t>(rng() % (rng() % 4 == 0 ? 3000 : rng() % 2 ? 3 : 20)) - 2; break;
    case Step::GoToLine: s.at = static_cast<std::int32_t>(rng() % (m.lines() + 3)) - 1; break;
    default: break;
  }
  return s;
}

void run(std::uint32_t seed, int steps) {
  std::mt19937 rng(seed);
  LineGap b = LineGap::empty();
  Model m;
  // Some earlier values, checked once all later steps have run: what a step
  // writes into storage it shares with them must leave them whole.
  struct Kept {
    LineGap b;
    std::string text, where;
  };
  std::vector<Kept> kept;
  for (int step = 0; step < steps; ++step) {
    const LineGap before = b;
    const std::string textBefore = m.text;
    const Step s = randomStep(rng, m);
    b = apply(b, m, s);
    const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + s.describe();
    ASSERT_EQ(mismatch(b, m, randomProbes(rng, m)), "") << where;
    ASSERT_EQ(text(before), textBefore) << where << ": the argument buffer changed";
    if (step % 10 == 0) kept.push_back({before, textBefore, where});
  }
  for (const Kept& k : kept) {
    ASSERT_EQ(text(k.b), k.text) << k.where << ": the argument buffer changed later";
    ASSERT_EQ(invariantError(k.b), "") << k.where << ": the argument buffer's counts changed later";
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
