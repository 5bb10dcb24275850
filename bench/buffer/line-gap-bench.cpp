#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>
#include <thread>

#include "support/memory-use.h"
#include "support/texts.h"

namespace quirn::bench {
namespace {

// The peak resident memory that one load adds, per text byte. The load runs
// in a thread of its own: a fresh thread starts with empty node pools, as a
// freshly started program does, so the cells that earlier loads left for
// reuse (pools never shrink) do not hide what this one needs, and the
// allocator is trimmed afterwards. (The thread's pools stay allocated after
// it ends; one measurement per benchmark keeps that small.)
template <class Load>
double peakMemPerTextByte(Load load) {
  double ratio = 0;
  std::thread([&] {
    std::int64_t base = procStatusBytes("VmRSS:");
    resetPeakRss();
    LineGap b = load();
    ratio = static_cast<double>(procStatusBytes("VmHWM:") - base) / static_cast<double>(b.textLength);
  }).join();
  malloc_trim(0);
  return ratio;
}

void Load100MB(benchmark::State& state) {
  // The text is generated once, outside the timing: what is measured is
  // appending its lines and moving to the start.
  static const GeneratedText text = generateText(100LL << 20);
  static const double peak = peakMemPerTextByte([] { return appendLines(text); });
  for (auto _ : state) {
    LineGap b = appendLines(text);
    benchmark::DoNotOptimize(b.textLength);
    state.PauseTiming();
    b = LineGap::empty();
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["peak_mem_per_text_byte"] = peak;
  state.SetBytesProcessed(state.iterations() * text.size);
}
BENCHMARK(Load100MB)->Name("LineGap/Load100MB")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// 100 MB of one short line repeated, appended line by line from a block of
// about a megabyte, then the editing point moved to the start: the texts
// with the most pieces per byte. Timed with the memory, in its thread.
LineGap appendRepeatedLine(const std::string& line) {
  const std::int64_t total = 100LL << 20;
  const auto n = static_cast<std::int32_t>(line.size());
  const std::int32_t perBlock = (1 << 20) / n;
  std::string block;
  for (std::int32_t k = 0; k < perBlock; ++k) block += line;
  const Bytes bytes = bytesOf(block);
  LineGap b = LineGap::empty();
  for (std::int64_t done = 0; done < total;) {
    for (std::int32_t k = 0; k < perBlock && done < total; ++k, done += n) {
      b = LineGap::append(b, bytes.middle(k * n, n));
    }
  }
  return LineGap::goToStart(std::move(b));
}

void LoadShortLines(benchmark::State& state, const std::string& line) {
  for (auto _ : state) {
    state.counters["peak_mem_per_text_byte"] = peakMemPerTextByte([&] { return appendRepeatedLine(line); });
  }
  state.SetBytesProcessed(state.iterations() * (100LL << 20));
}
BENCHMARK_CAPTURE(LoadShortLines, LfOnly, std::string("\n"))
    ->Name("LineGap/Load100MB/ShortLines/LfOnly")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(LoadShortLines, CrLfOnly, std::string("\r\n"))
    ->Name("LineGap/Load100MB/ShortLines/CrLfOnly")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(LoadShortLines, EightByteLines, std::string("x = 42;\n"))
    ->Name("LineGap/Load100MB/ShortLines/EightByteLines")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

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
