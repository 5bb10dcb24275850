// Compiling typical patterns, scanning long runs of one byte, and scanning a
// generated 100 MB text beside `LC_ALL=C grep -c` with the same pattern on the
// same text, both reported in bytes per second ("bytes_per_second" is the
// scan, "grep_bytes_per_second" grep's whole run, process start included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "fcore/search-list/search-list.h"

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
    // Loaded line by line, as the editor loads a file.
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      end = end == std::string::npos ? text.size() : end + 1;
      buffer = LineGap::append(buffer, bytesOf(std::string_view(text).substr(at, end - at)));
      at = end;
    }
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

// Median wall time of three `grep -c` runs, in seconds.
double grepSeconds(const Pattern& p, const std::string& path, long& count) {
  std::string cmd = std::string("LC_ALL=C grep -c -E ") + (p.caseSensitive ? "" : "-i ") + "'" + p.pattern + "' " + path;
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) std::abort();
    if (std::fscanf(f, "%ld", &count) != 1) count = -1;
    pclose(f);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  return times[1];
}

void scanBench(benchmark::State& state, const Pattern& p) {
  const Corpus& c = corpus();
  SearchDfa dfa = compile(p.pattern, p.caseSensitive);
  long grepCount = 0;
  double grep = grepSeconds(p, c.path, grepCount);
  std::int32_t matches = 0;
  double scanning = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    SearchList::Built r = SearchList::build(c.buffer, dfa);
    scanning += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    matches = PersistentVector::size(r.list);
    benchmark::DoNotOptimize(r);
  }
  const double bytes = static_cast<double>(c.text.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c.text.size()));
  state.counters["grep_bytes_per_second"] =
      benchmark::Counter(bytes / grep, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  // Scan throughput over grep's (above 1: faster than grep).
  state.counters["vs_grep"] = grep * static_cast<double>(state.iterations()) / scanning;
  state.counters["matches"] = matches;
  state.counters["grep_lines"] = static_cast<double>(grepCount);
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
  return 0;
}

const int registered = registerAll();

}  // namespace
}  // namespace quirn
