// Compiling typical patterns, scanning long runs of one byte, and scanning a
// generated 100 MB text beside `LC_ALL=C grep -c` and ripgrep's `rg -c` with
// the same pattern on the same text, both reported in bytes per second
// ("bytes_per_second" is the scan, "grep_bytes_per_second" grep's whole run,
// process start included; vs_grep and vs_rg the scan's throughput over theirs,
// from the best of runs of each side taken in turns).
// Every scan also reports what its match list costs per match (see storeCost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fcore/search-list/search-list.h"
#include "support/memory-use.h"
#include "support/texts.h"

namespace quirn {
namespace {

struct Pattern {
  const char* name;
  const char* pattern;
  bool caseSensitive;
};

const Pattern patterns[] = {
    {"Literal", "morning", true},
    {"Suffix", "[a-z]+ing", true},
    {"Alternatives", "foo|bar|baz", true},
    {"DotStar", "a.*b", true},
    {"CaseInsensitivePhrase", "the quick fox", false},
};

SearchDfa compile(const char* pattern, bool caseSensitive) {
  return caseSensitive ? CaseSensitiveDfa::fromString(pattern) : CaseInsensitiveDfa::fromString(pattern);
}

// (a|b)*a followed by k times (a|b): 2^(k+1) + 1 states.
std::string tailPattern(int k) {
  std::string p = "(a|b)*a";
  for (int i = 0; i < k; ++i) p += "(a|b)";
  return p;
}

void compileBench(benchmark::State& state, const std::string& pattern, bool caseSensitive) {
  std::int32_t states = 0;
  for (auto _ : state) {
    SearchDfa d = compile(pattern.c_str(), caseSensitive);
    states = SearchDfa::size(d);
    benchmark::DoNotOptimize(d);
  }
  state.counters["states"] = states;
}

// About 100 MB of lines of words, some of which the patterns look for.
struct Corpus {
  std::string text;
  LineGap buffer;
  std::string path;

  Corpus() {
    const char* words[] = {"the", "a", "of", "and", "to", "in", "is", "it", "that", "was", "for", "on", "are",
                           "with", "as", "his", "they", "be", "at", "one", "have", "this", "from", "or", "had",
                           "by", "word", "but", "what", "some", "we", "can", "out", "other", "were", "all",
                           "there", "when", "up", "use", "your", "how", "said", "an", "each", "she", "which",
                           "do", "their", "time", "if", "will", "way", "about", "many", "then", "them", "write",
                           "would", "like", "so", "these", "her", "long", "make", "thing", "see", "him", "two",
                           "has", "look", "more", "day", "could", "go", "come", "did", "number", "sound", "no",
                           "most", "people", "my", "over", "know", "water", "than", "call", "first", "who",
                           "may", "down", "side", "been", "now", "find", "going", "being", "nothing", "buffer",
                           "editor", "quick", "brown", "fox", "jumps", "lazy", "dog", "The", "Quick", "Fox"};
    const char* rare[] = {"morning", "foo", "bar", "baz", "the quick fox", "THE QUICK FOX", "evening"};
    std::mt19937 rng(42);
    const std::size_t target = 100u * 1000u * 1000u;
    text.reserve(target + 200);
    std::string line;
    while (text.size() < target) {
      line.clear();
      std::size_t width = 40 + rng() % 60;
      while (line.size() < width) {
        if (!line.empty()) line += ' ';
        line += rng() % 97 == 0 ? rare[rng() % std::size(rare)] : words[rng() % std::size(words)];
      }
      line += '\n';
      text += line;
    }
    text.resize(target);
    text.back() = '\n';
    // Loaded as the editor loads a file: blocks of whole lines, about 64 KiB
    // each, handed to appendLines, which lays the pieces out in text order;
    // then the editing point goes to the start, where the loader leaves it.
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = std::min(text.size(), at + (std::size_t{64} << 10));
      if (end < text.size()) end = text.rfind('\n', end - 1) + 1;
      buffer = LineGap::appendLines(std::move(buffer), std::string_view(text).substr(at, end - at));
      at = end;
    }
    buffer = LineGap::goToStart(std::move(buffer));
    char name[] = "/tmp/quirn-search-bench-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    path = name;
    for (std::size_t off = 0; off < text.size();) {
      ssize_t n = write(fd, text.data() + off, text.size() - off);
      if (n <= 0) std::abort();
      off += static_cast<std::size_t>(n);
    }
    close(fd);
  }
  ~Corpus() { unlink(path.c_str()); }
};

const Corpus& corpus() {
  static const Corpus c;
  return c;
}

// Wall time of one run of a line-counting command (process start
// included), in seconds, and the count it printed; -1 for both when the
// command is not installed.
double countSeconds(const std::string& cmd, long& count) {
  auto t0 = std::chrono::steady_clock::now();
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) std::abort();
  if (std::fscanf(f, "%ld", &count) != 1) count = -1;
  int status = pclose(f);
  // Exit status 127: the shell found no such command.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    count = -1;
    return -1;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string grepCommand(const Pattern& p, const std::string& path) {
  return std::string("LC_ALL=C grep -c -E ") + (p.caseSensitive ? "" : "-i ") + "'" + p.pattern + "' " + path;
}

// ripgrep, installed for the benchmarks only.
std::string rgCommand(const Pattern& p, const std::string& path) {
  return std::string("rg -c ") + (p.caseSensitive ? "" : "-i ") + "'" + p.pattern + "' " + path + " 2>/dev/null";
}

// A peer's best time and the scan's, from runs taken in turns: on a machine
// shared with other work a busy spell then slows both sides, not one.
struct Versus {
  double peer = -1;  // seconds; -1 when the peer is not installed
  double scan = 0;
  long count = -1;   // the lines the peer counted
  double ratio() const { return peer > 0 ? peer / scan : 0; }
};

Versus versus(const std::string& cmd, const LineGap& buffer, const SearchDfa& dfa) {
  constexpr int rounds = 5;
  Versus v;
  v.peer = v.scan = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const double peer = countSeconds(cmd, v.count);
    if (peer < 0) return {};
    v.peer = std::min(v.peer, peer);
    auto t0 = std::chrono::steady_clock::now();
    SearchList::Built r = SearchList::build(buffer, dfa);
    v.scan = std::min(v.scan, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(r);
  }
  return v;
}

// What make() gives for the benchmark `name`, made on the library's first
// call only: it calls each benchmark function several times to settle its
// iteration count, and the peers and the memory figures take runs and scans
// of their own.
template <class Make>
const auto& once(const std::string& name, Make make) {
  static std::map<std::string, decltype(make())> known;
  auto it = known.find(name);
  if (it == known.end()) it = known.emplace(name, make()).first;
  return it->second;
}

// One whole-text scan: how much it held at its high-water mark beyond what it
// left, and the heap that dropping its list gives back.
struct ScanMemory {
  std::int64_t transient;
  std::int64_t list;
  std::int32_t matches;
};

ScanMemory scanMemory(const LineGap& buffer, const SearchDfa& dfa) {
  malloc_trim(0);
  bench::resetPeakRss();
  SearchList::Built r = SearchList::build(buffer, dfa);
  std::int64_t high = bench::procStatusBytes("VmHWM:");
  malloc_trim(0);
  std::int64_t kept = bench::procStatusBytes("VmRSS:");
  std::int64_t withList = bench::heapInUse();
  std::int32_t matches = PersistentVector::size(r.list);
  r.list = PersistentVector::empty();
  return {high - kept, withList - bench::heapInUse(), matches};
}

// The memory of the match list per match: resident, and at its peak, which
// is the resident list plus what the scan held for a while beyond the
// working memory of a scan of the same text that finds nothing (byte 1 is
// in no generated text). Measured once per benchmark `name`; a scan before
// the two measured ones brings the node pools to the size they keep across
// scans.
void storeCost(benchmark::State& state, const std::string& name, const LineGap& buffer, const SearchDfa& dfa) {
  struct Cost {
    double store, peak, working;
  };
  const Cost& cost = once(name, [&] {
    benchmark::DoNotOptimize(SearchList::build(buffer, dfa));
    ScanMemory idle = scanMemory(buffer, CaseSensitiveDfa::fromString("\x01"));
    ScanMemory m = scanMemory(buffer, dfa);
    const double matches = std::max(1, m.matches);
    const double peak = static_cast<double>(m.list + std::max<std::int64_t>(0, m.transient - idle.transient));
    return Cost{static_cast<double>(m.list) / matches, peak / matches, static_cast<double>(idle.transient) / matches};
  });
  state.counters["store_bytes_per_match"] = cost.store;
  state.counters["store_peak_bytes_per_match"] = cost.peak;
  state.counters["scan_working_bytes_per_match"] = cost.working;
}

void scanBench(benchmark::State& state, const Pattern& p) {
  const Corpus& c = corpus();
  SearchDfa dfa = compile(p.pattern, p.caseSensitive);
  storeCost(state, p.name, c.buffer, dfa);
  std::int32_t matches = 0;
  for (auto _ : state) {
    SearchList::Built r = SearchList::build(c.buffer, dfa);
    matches = PersistentVector::size(r.list);
    benchmark::DoNotOptimize(r);
  }
  const auto& [grep, rg] = once(p.name, [&] {
    return std::pair{versus(grepCommand(p, c.path), c.buffer, dfa), versus(rgCommand(p, c.path), c.buffer, dfa)};
  });
  const double bytes = static_cast<double>(c.text.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c.text.size()));
  state.counters["grep_bytes_per_second"] =
      benchmark::Counter(bytes / grep.peer, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  // Scan throughput over grep's (above 1: faster than grep).
  state.counters["vs_grep"] = grep.ratio();
  // The same over ripgrep's; 0 when ripgrep is not installed.
  state.counters["vs_rg"] = rg.ratio();
  state.counters["matches"] = matches;
  state.counters["grep_lines"] = static_cast<double>(grep.count);
  state.counters["rg_lines"] = static_cast<double>(rg.count);
}

// About 100 MB of lines of 0 to 7 letters.
const LineGap& shortLines() {
  static const LineGap b = [] {
    bench::Rng rng{0x5eed};
    bench::GeneratedText t;
    const std::int64_t target = 100LL << 20;
    while (t.size < target) {
      std::string block;
      std::vector<std::int32_t> lengths;
      while (block.size() < (1u << 20) && t.size + static_cast<std::int64_t>(block.size()) < target) {
        std::uint32_t n = rng.below(8);
        for (std::uint32_t i = 0; i < n; ++i) block += static_cast<char>('a' + rng.below(26));
        block += '\n';
        lengths.push_back(static_cast<std::int32_t>(n + 1));
      }
      t.blocks.push_back(bytesOf(block));
      t.lineLengths.push_back(std::move(lengths));
      t.size += static_cast<std::int64_t>(block.size());
    }
    return bench::appendLines(t);
  }();
  return b;
}

// Every line break of a text of short lines: a match every few bytes.
void scanManyMatches(benchmark::State& state) {
  const LineGap& text = shortLines();
  SearchDfa dfa = CaseSensitiveDfa::fromString("\\n");
  storeCost(state, "ManyMatches", text, dfa);
  std::int32_t matches = 0;
  for (auto _ : state) {
    SearchList::Built r = SearchList::build(text, dfa);
    matches = PersistentVector::size(r.list);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.textLength);
  state.counters["matches"] = matches;
}

// Long and adversarial patterns: each is compiled, or refused, within the
// compiler's fixed allowance. "peak_MB" is the growth of a child process's
// peak resident set over one compile.
struct LongPattern {
  const char* name;
  std::string pattern;
};

std::string repeated(const std::string& unit, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

std::vector<LongPattern> longPatterns() {
  const std::size_t limit = static_cast<std::size_t>(CaseSensitiveDfa::maxPatternLength);
  std::string nestedStars = "a";
  for (int i = 0; i < 3000; ++i) nestedStars = "(a|" + nestedStars + ")*";
  return {
      {"StarsX20000", repeated("a*", 20000)},
      {"OptionalClassX10000", repeated("[ab]?", 10000)},
      {"PlusX3000", repeated(".+", 3000)},
      {"NestedStars", nestedStars},
      {"Alternatives", repeated("a|", limit / 2 - 1) + "b"},
      {"NestedGroups", std::string(limit / 2 - 1, '(') + "a" + std::string(limit / 2 - 1, ')')},
      {"Literal", repeated("x", limit)},
      {"NegatedClasses", repeated("[^a]", limit / 4)},
      {"PastTheLength", repeated("x", limit + 1)},
  };
}

double compilePeakMB(const std::string& pattern) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    // Free memory goes back first, so that the compile cannot reuse it
    // unseen; then the peak is reset to the resident set.
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
    std::int64_t before = bench::procStatusBytes("VmRSS:");
    SearchDfa d = CaseSensitiveDfa::fromString(pattern);
    benchmark::DoNotOptimize(d);
    double mb = static_cast<double>(bench::procStatusBytes("VmHWM:") - before) / (1024.0 * 1024.0);
    if (write(fds[1], &mb, sizeof mb) != sizeof mb) _exit(1);
    _exit(0);
  }
  double mb = -1;
  if (read(fds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
  close(fds[0]);
  close(fds[1]);
  waitpid(child, nullptr, 0);
  return mb;
}

void longCompileBench(benchmark::State& state, const std::string& pattern) {
  std::int32_t states = 0;
  for (auto _ : state) {
    SearchDfa d = CaseSensitiveDfa::fromString(pattern);
    states = SearchDfa::size(d);
    benchmark::DoNotOptimize(d);
  }
  state.counters["states"] = states;
  state.counters["bytes"] = static_cast<double>(pattern.size());
  state.counters["peak_MB"] = compilePeakMB(pattern);
}

int registerLong() {
  for (LongPattern& p : longPatterns()) {
    benchmark::RegisterBenchmark((std::string("Search/Compile/Long/") + p.name).c_str(), longCompileBench,
                                 std::move(p.pattern))
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}

// 1 MB of one byte in one piece (a line that long is one piece), with
// patterns whose attempts stop within a few bytes while the bytes that could
// complete a match, or stop every attempt, lie far ahead or nowhere. `then`
// follows the run: a match at its very end keeps the scan from finishing
// early because no byte left could complete one. The scan is linear: the
// same bytes per second at every length.
struct LongRun {
  const char* name;
  const char* pattern;
  bool caseSensitive;
  char run;
  const char* then;
};

const LongRun longRuns[] = {
    {"FoldedZeroA", "0a", false, '0', ""},
    {"FoldedZeroA/ThenMatch", "0a", false, '0', "A"},
    {"ControlAbgh", "\x14" "abgh", true, '\x14', ""},
    {"ControlAbgh/ThenMatch", "\x14" "abgh", true, '\x14', "abgh"},
    {"OptionalA/ThenMatch", "a?b", true, 'a', "b"},
    {"TwentyAsB/ThenMatch", "aaaaaaaaaaaaaaaaaaaab", true, 'a', "b"},
    {"XaOrAab/ThenMatch", "xa|aab", true, 'a', "b"},
};

void longRunBench(benchmark::State& state, const LongRun& r) {
  std::string text(static_cast<std::size_t>(state.range(0)), r.run);
  text += r.then;
  const LineGap buffer = LineGap::fromString(bytesOf(text));
  const SearchDfa dfa = compile(r.pattern, r.caseSensitive);
  std::int32_t matches = 0;
  for (auto _ : state) {
    SearchList::Built b = SearchList::build(buffer, dfa);
    matches = PersistentVector::size(b.list);
    benchmark::DoNotOptimize(b);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["matches"] = matches;
}

int registerAll() {
  for (const Pattern& p : patterns) {
    benchmark::RegisterBenchmark((std::string("Search/Compile/") + p.name).c_str(), compileBench, std::string(p.pattern),
                                 p.caseSensitive)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("Search/Compile/AtTheCap8193States", compileBench, tailPattern(12), true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Search/Compile/PastTheCap", compileBench, tailPattern(13), true)
      ->Unit(benchmark::kMillisecond);
  for (const LongRun& r : longRuns) {
    benchmark::RegisterBenchmark((std::string("Search/Scan/LongRun/") + r.name).c_str(), longRunBench, r)
        ->Arg(1 << 20)
        ->Arg(4 << 20)
        ->Unit(benchmark::kMillisecond);
  }
  for (const Pattern& p : patterns) {
    benchmark::RegisterBenchmark((std::string("Search/Scan100MB/") + p.name).c_str(), scanBench, p)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
  }
  benchmark::RegisterBenchmark("Search/Scan100MB/ManyMatches", scanManyMatches)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(1.0);
  return 0;
}

// Successive edits on a list of a million matches, as the search list makes
// them after each change under a confirmed search: keep the matches before
// the change, add the rescanned ones, move the rest behind them. Reports the
// worst and the 99th percentile edit of 5,000.
void successiveEdits(benchmark::State& state) {
  namespace PV = PersistentVector;
  std::vector<MatchRange> ranges;
  for (std::int32_t k = 0; k < 1000000; ++k) ranges.push_back({4 * k, 4 * k + 1});
  const MatchList start = PV::ofRanges(ranges);
  std::vector<double> times;
  std::int32_t height = 0;
  for (auto _ : state) {
    std::mt19937 rng(7);
    MatchList l = start;
    std::int32_t end = 4000000;
    for (int edit = 0; edit < 5000; ++edit) {
      const std::int32_t r = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(end));
      const auto t0 = std::chrono::steady_clock::now();
      // Two matches rescanned at the change, one byte inserted after it.
      const MatchRange after = PV::helpNextMatch(l, r + 8);
      const std::int32_t from = after.start < 0 ? end : after.start;
      MatchList fresh = PV::ofRanges({{r, r + 1}, {r + 4, r + 5}});
      l = PV::concat(PV::concat(PV::before(l, r), fresh), PV::from(l, from, 1));
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      end = PV::getLast(l, 0).finish + 1;
    }
    height = std::max(height, PV::height(l));
    benchmark::DoNotOptimize(l);
  }
  std::sort(times.begin(), times.end());
  state.counters["max_us"] = times.back();
  state.counters["p99_us"] = times[times.size() * 99 / 100];
  state.counters["median_us"] = times[times.size() / 2];
  state.counters["height"] = height;
}

int registerEdits() {
  benchmark::RegisterBenchmark("Search/Store/SuccessiveEdits1M", successiveEdits)->Unit(benchmark::kMillisecond);
  return 0;
}

const int registeredEdits = registerEdits();
const int registered = registerAll();
const int registeredLong = registerLong();

}  // namespace
}  // namespace quirn
