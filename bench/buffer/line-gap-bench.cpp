#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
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

// The loader's way in: each block's lines appended together.
LineGap appendBlocks(const GeneratedText& t) {
  LineGap b = LineGap::empty();
  for (const Bytes& block : t.blocks) b = LineGap::appendLines(std::move(b), view(block));
  return LineGap::goToStart(std::move(b));
}

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The text in a file of its own (in the page cache once written), for the
// plain read that the loads are compared with.
class TextFile {
 public:
  explicit TextFile(const GeneratedText& t) {
    char name[] = "/tmp/quirn-load-bench-XXXXXX";
    fd_ = mkstemp(name);
    if (fd_ < 0) return;
    unlink(name);
    for (const Bytes& block : t.blocks) {
      if (write(fd_, block.data(), static_cast<std::size_t>(block.size())) != block.size()) return;
    }
    size_ = t.size;
  }
  ~TextFile() {
    if (fd_ >= 0) close(fd_);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // The fastest of a few plain reads of the whole file into new memory.
  double readSeconds() const {
    double best = 1e30;
    for (int k = 0; k < 3; ++k) {
      const Clock::time_point start = Clock::now();
      std::unique_ptr<char[]> memory(new char[static_cast<std::size_t>(size_)]);
      std::int64_t done = 0;
      while (done < size_) {
        ssize_t got = pread(fd_, memory.get() + done, static_cast<std::size_t>(size_ - done), done);
        if (got <= 0) return 0;
        done += got;
      }
      benchmark::DoNotOptimize(memory[static_cast<std::size_t>(size_ - 1)]);
      best = std::min(best, secondsOf(Clock::now() - start));
    }
    return best;
  }

 private:
  int fd_ = -1;
  std::int64_t size_ = 0;
};

// The text is generated once, outside the timing: what is measured is
// appending its lines and moving to the start. vs_read is the load's time
// over a plain read of the same text from a file into memory.
template <class Load>
void loadText(benchmark::State& state, const GeneratedText& text, Load load) {
  static const TextFile file(text);
  const double peak = peakMemPerTextByte([&] { return load(text); });
  double loading = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    LineGap b = load(text);
    loading += secondsOf(Clock::now() - start);
    benchmark::DoNotOptimize(b.textLength);
    state.PauseTiming();
    b = LineGap::empty();
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["peak_mem_per_text_byte"] = peak;
  state.counters["vs_read"] = loading / static_cast<double>(state.iterations()) / file.readSeconds();
  state.SetBytesProcessed(state.iterations() * text.size);
}

const GeneratedText& text100MBLines() {
  static const GeneratedText text = generateText(100LL << 20);
  return text;
}

void Load100MB(benchmark::State& state) { loadText(state, text100MBLines(), appendBlocks); }
BENCHMARK(Load100MB)->Name("LineGap/Load100MB")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The same text appended one line at a time.
void Load100MBPerLine(benchmark::State& state) { loadText(state, text100MBLines(), appendLines); }
BENCHMARK(Load100MBPerLine)
    ->Name("LineGap/Load100MB/PerLine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

// 1 GiB against 10 loads of 100 MB in the same run (vs_10x100MB), and the
// far moves over both (goToStart after goToEnd; goToLine to the last line
// and back), each over its 100 MB figure. A far move steps over every piece
// it passes, and the large text is 10.24 times the small one, whose piece
// cells (about 7 MB) also stay in the processor's cache: a move that costs
// the same per piece comes out a little above 10, and only a figure well above
// that means the large text's pieces cost more each.
void Load1GB(benchmark::State& state) {
  const GeneratedText small = generateText(100LL << 20);
  double smallLoad = 0, smallStart = 0, smallLine = 0;
  auto farMoves = [](const LineGap& b, double& start, double& line) {
    const LineGap end = LineGap::goToEnd(b);
    Clock::time_point t = Clock::now();
    LineGap back = LineGap::goToStart(end);
    start = secondsOf(Clock::now() - t);
    t = Clock::now();
    LineGap last = LineGap::goToLine(back, back.lineLength);
    back = LineGap::goToLine(last, 0);
    line = secondsOf(Clock::now() - t);
    benchmark::DoNotOptimize(back.idx);
  };
  // Each small load alone, into memory handed back to the system before it
  // as the large load's is fresh (and as in Load100MB): otherwise the later
  // small loads refill pages the earlier ones left mapped, and the ratio
  // would weigh page faults against none.
  for (int k = 0; k < 10; ++k) {
    Clock::time_point t = Clock::now();
    LineGap b = appendBlocks(small);
    smallLoad += secondsOf(Clock::now() - t);
    benchmark::DoNotOptimize(b.textLength);
    if (k == 9) farMoves(b, smallStart, smallLine);
    b = LineGap::empty();
    malloc_trim(0);
  }
  const GeneratedText large = generateText(1LL << 30);
  double largeLoad = 0, largeStart = 0, largeLine = 0;
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    LineGap b = appendBlocks(large);
    largeLoad = secondsOf(Clock::now() - t);
    farMoves(b, largeStart, largeLine);
  }
  state.counters["vs_10x100MB"] = largeLoad / smallLoad;
  state.counters["goToStart_vs_100MB"] = largeStart / smallStart;
  state.counters["goToLine_vs_100MB"] = largeLine / smallLine;
  state.counters["goToStart_ms"] = largeStart * 1e3;
  state.counters["goToLine_ms"] = largeLine * 1e3;
}
[[maybe_unused]] const bool load1GBRegistered = [] {
  const char* wanted = std::getenv("QUIRN_BENCH_1GB");
  if (wanted == nullptr || std::string(wanted) != "1") return false;
  benchmark::RegisterBenchmark("LineGap/Load1GB", Load1GB)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
  return true;
}();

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
