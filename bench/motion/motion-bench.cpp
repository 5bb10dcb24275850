// The motions over a large text: whole-text word scans (w, b, e, W, B and E
// with a count larger than the number of words, beside memchr over the same
// pieces) and single steps of w, b, e, $, 0 and % from random cursors with
// the editing point already at the cursor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "fcore/cursor/cursor.h"
#include "lib/line-gap/line-gap.h"
#include "support/texts.h"

namespace quirn {
namespace {

using bench::Rng;
using bench::text100MB;

// The text with its editing point at the last character, for backward scans.
const LineGap& text100MBAtEnd() {
  static const LineGap b = LineGap::goToIdx(text100MB(), text100MB().textLength - 1);
  return b;
}

// Seconds since t0.
double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One memchr pass over every piece of the text for a NUL (which the text
// does not hold; a NUL found is stepped over), as a yardstick of reading the
// same pieces at the memory's speed.
std::size_t memchrPass(const LineGap& b) {
  std::size_t found = 0;
  for (const List<Bytes>* side : {&b.leftStrings, &b.rightStrings}) {
    for (const Bytes& piece : *side) {
      const std::uint8_t* d = piece.data();
      std::size_t n = static_cast<std::size_t>(piece.size());
      while (const void* at = n > 0 ? std::memchr(d, 0, n) : nullptr) {
        std::size_t skip = static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - d) + 1;
        d += skip;
        n -= skip;
        ++found;
      }
    }
  }
  return found;
}

// Each scan is followed, untimed, by a memchr pass over the same pieces;
// vs_memchr is the scans' time over the passes'.
template <class Scan>
void wordScan(benchmark::State& state, const LineGap& b, Scan scan) {
  double scans = 0, passes = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(scan());
    scans += since(t0);
    state.PauseTiming();
    t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(memchrPass(b));
    passes += since(t0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * b.textLength);
  state.counters["vs_memchr"] = passes > 0 ? scans / passes : 0;
}

void WordScanW(benchmark::State& state) {
  wordScan(state, text100MB(), [] { return ViWordDfa::StartOfNextWord::next(text100MB(), 0, INT32_MAX); });
}
void WordScanE(benchmark::State& state) {
  wordScan(state, text100MB(),
           [] { return MakeNextDfaLoopPlus1<ViWordDfa::EndOfCurrentWordFolder>::next(text100MB(), 0, INT32_MAX); });
}
void WordScanB(benchmark::State& state) {
  const LineGap& end = text100MBAtEnd();
  wordScan(state, end, [&end] { return ViWordDfa::StartOfCurrentWord::prev(end, end.textLength - 1, INT32_MAX); });
}
void WordScanCapsW(benchmark::State& state) {
  wordScan(state, text100MB(), [] { return ViCapsWordDfa::StartOfNextWORD::next(text100MB(), 0, INT32_MAX); });
}
void WordScanCapsE(benchmark::State& state) {
  wordScan(state, text100MB(), [] {
    return MakeNextDfaLoopPlus1<ViCapsWordDfa::EndOfCurrentWORDFolder>::next(text100MB(), 0, INT32_MAX);
  });
}
void WordScanCapsB(benchmark::State& state) {
  const LineGap& end = text100MBAtEnd();
  wordScan(state, end, [&end] { return ViCapsWordDfa::StartOfCurrentWORD::prev(end, end.textLength - 1, INT32_MAX); });
}
BENCHMARK(WordScanW)->Name("Motion/WordScan100MB/w")->Unit(benchmark::kMillisecond);
BENCHMARK(WordScanB)->Name("Motion/WordScan100MB/b")->Unit(benchmark::kMillisecond);
BENCHMARK(WordScanE)->Name("Motion/WordScan100MB/e")->Unit(benchmark::kMillisecond);
BENCHMARK(WordScanCapsW)->Name("Motion/WordScan100MB/W")->Unit(benchmark::kMillisecond);
BENCHMARK(WordScanCapsB)->Name("Motion/WordScan100MB/B")->Unit(benchmark::kMillisecond);
BENCHMARK(WordScanCapsE)->Name("Motion/WordScan100MB/E")->Unit(benchmark::kMillisecond);

// Random cursors, each with a buffer whose editing point the caller has
// moved there (reached in ascending order, so the buffers share their lists).
const std::vector<std::pair<std::int32_t, LineGap>>& randomCursors() {
  static const std::vector<std::pair<std::int32_t, LineGap>> out = [] {
    const LineGap& b = text100MB();
    Rng rng{977};
    std::vector<std::int32_t> cursors;
    for (int i = 0; i < 4096; ++i) cursors.push_back(static_cast<std::int32_t>(rng.below(static_cast<std::uint32_t>(b.textLength))));
    std::sort(cursors.begin(), cursors.end());
    std::vector<std::pair<std::int32_t, LineGap>> all;
    LineGap at = b;
    for (std::int32_t c : cursors) {
      at = LineGap::goToIdx(at, c);
      all.emplace_back(c, at);
    }
    for (std::size_t i = all.size(); i > 1; --i) std::swap(all[i - 1], all[rng.below(static_cast<std::uint32_t>(i))]);
    return all;
  }();
  return out;
}

// Times every call on its own and reports the median as well as the mean.
template <class Motion>
void singleStep(benchmark::State& state, Motion motion) {
  const auto& cursors = randomCursors();
  std::vector<double> samples;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [cursor, buffer] = cursors[i];
    i = (i + 1) % cursors.size();
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(motion(buffer, cursor));
    auto t1 = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
  }
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
  state.counters["median_ns"] = samples[samples.size() / 2];
}

void StepW(benchmark::State& s) {
  singleStep(s, [](const LineGap& b, std::int32_t c) { return ViWordDfa::StartOfNextWord::next(b, c, 1); });
}
void StepB(benchmark::State& s) {
  singleStep(s, [](const LineGap& b, std::int32_t c) { return ViWordDfa::StartOfCurrentWord::prev(b, c, 1); });
}
void StepE(benchmark::State& s) {
  singleStep(s, [](const LineGap& b, std::int32_t c) {
    return MakeNextDfaLoopPlus1<ViWordDfa::EndOfCurrentWordFolder>::next(b, c, 1);
  });
}
void StepDollar(benchmark::State& s) {
  singleStep(s, [](const LineGap& b, std::int32_t c) { return ViDlrDfa::ViDlr::next(b, c); });
}
void StepZero(benchmark::State& s) { singleStep(s, Cursor::vi0); }
void StepPercent(benchmark::State& s) { singleStep(s, Cursor::matchPair); }

BENCHMARK(StepW)->Name("Motion/SingleStep/w");
BENCHMARK(StepB)->Name("Motion/SingleStep/b");
BENCHMARK(StepE)->Name("Motion/SingleStep/e");
BENCHMARK(StepDollar)->Name("Motion/SingleStep/$");
BENCHMARK(StepZero)->Name("Motion/SingleStep/0");
BENCHMARK(StepPercent)->Name("Motion/SingleStep/%");

}  // namespace
}  // namespace quirn
