#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

#include "support/texts.h"

namespace quirn::bench {
namespace {

std::int64_t procStatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string k;
  while (in >> k) {
    if (k == key) {
      std::int64_t v;
      in >> v;
      return v;
    }
  }
  return 0;
}

// Resets the process's peak resident size, so one iteration's peak is measured.
void resetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Load100MB(benchmark::State& state) {
  // The text is generated once, outside the timing: what is measured is
  // appending its lines and moving to the start.
  static const GeneratedText text = generateText(100LL << 20);
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::int64_t base = procStatusKb("VmRSS:");
    resetPeakRss();
    state.ResumeTiming();
    LineGap b = appendLines(text);
    benchmark::DoNotOptimize(b.textLength);
    state.PauseTiming();
    double ratio = static_cast<double>(procStatusKb("VmHWM:") - base) * 1024.0 / static_cast<double>(b.textLength);
    worst = std::max(worst, ratio);
    b = LineGap::empty();
    malloc_trim(0);  // so the next iteration's peak starts from a low base
    state.ResumeTiming();
  }
  state.counters["peak_mem_per_text_byte"] = worst;
  state.SetBytesProcessed(state.iterations() * text.size);
}
BENCHMARK(Load100MB)->Name("LineGap/Load100MB")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void GoToFarLine(benchmark::State& state) {
  const LineGap& b = text100MB();
  for (auto _ : state) {
    LineGap end = LineGap::goToLine(b, b.lineLength);
    LineGap back = LineGap::goToLine(end, 0);
    benchmark::DoNotOptimize(back.idx);
  }
}
BENCHMARK(GoToFarLine)->Name("LineGap/GoToFar/Line")->Unit(benchmark::kMillisecond)->Repetitions(3);

void GoToFarIdx(benchmark::State& state) {
  const LineGap& b = text100MB();
  for (auto _ : state) {
    LineGap end = LineGap::goToIdx(b, b.textLength);
    LineGap back = LineGap::goToIdx(end, 0);
    benchmark::DoNotOptimize(back.idx);
  }
}
BENCHMARK(GoToFarIdx)->Name("LineGap/GoToFar/Idx")->Unit(benchmark::kMillisecond)->Repetitions(3);

// goToIdx to a random index near the previous edit, then an insert or a
// delete of three bytes there.
void editNearPoint(benchmark::State& state, LineGap b) {
  Rng rng{12345};
  std::int32_t point = b.textLength / 2;
  const Bytes insertion = bytesOf("abc");
  bool insert = true;
  for (auto _ : state) {
    std::int32_t i = point + static_cast<std::int32_t>(rng.below(4097)) - 2048;
    i = std::clamp(i, 0, b.textLength - 3);
    b = LineGap::goToIdx(b, i);
    b = insert ? LineGap::insert(b, i, insertion) : LineGap::delete_(b, i, 3);
    insert = !insert;
    point = i;
  }
  benchmark::DoNotOptimize(b.textLength);
}

void EditNearPointLines(benchmark::State& state) { editNearPoint(state, LineGap::goToIdx(text100MB(), 50 << 20)); }
BENCHMARK(EditNearPointLines)->Name("LineGap/EditNearPoint/Lines100MB")->Repetitions(5);

void EditNearPointLongLine(benchmark::State& state) {
  static const LineGap line = LineGap::append(LineGap::empty(), bytesOf(std::string(10 << 20, 'x')));
  editNearPoint(state, line);
}
BENCHMARK(EditNearPointLongLine)->Name("LineGap/EditNearPoint/SingleLine10MB")->Repetitions(5);

}  // namespace
}  // namespace quirn::bench
