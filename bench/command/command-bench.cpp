#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fcore/app-type/app-type.h"
#include "fcore/app-update/app-update.h"
#include "fcore/normal-mode/normal-finish.h"
#include "fcore/persistent-vector/persistent-vector.h"
#include "support/texts.h"

namespace quirn {
namespace {

// The state after a command that left the cursor in the middle of the 100 MB
// text: the view scrolled to it, the editing point on its first line, as the
// finishing step leaves it.
const AppState& middleOf100MB() {
  static const AppState app = [] {
    AppState start = AppType::init(bench::text100MB());
    return NormalFinish::buildTextAndClear(start, start.buffer, start.buffer.textLength / 2, start.searchList, {});
  }();
  return app;
}

// One key applied to the same state each time: the command, the frame and
// the new state, as the updater runs it.
void runKey(benchmark::State& state, const AppState& app, std::uint8_t key) {
  std::size_t floats = 0;
  for (auto _ : state) {
    AppState next = AppUpdate::update(app, InputMsg::CHAR(key));
    floats = next.msgs.isEmpty() ? 0 : next.msgs.head().vertices->size();
    benchmark::DoNotOptimize(next.cursorIdx);
  }
  state.counters["floats"] = static_cast<double>(floats);
}

// ">" with no confirmed search: the insertion, the frame, no scan.
void Indent100MB(benchmark::State& state) { runKey(state, middleOf100MB(), '>'); }
BENCHMARK(Indent100MB)->Name("Update/Indent100MB")->Unit(benchmark::kMicrosecond)->Repetitions(10);

// ---------------------------------------------------------------- deletions
// "x", "dw", "dd", ">" and "J" in the middle of the 100 MB text, frame
// included: the pending "d" is typed once outside the loop, the completing
// key timed. With a confirmed search the match list follows every change.

// The middle of the 100 MB text with `pattern` confirmed.
AppState searchedMiddleOf100MB(const std::string& pattern) {
  AppState s = middleOf100MB();
  for (char c : "/" + pattern) s = AppUpdate::update(s, InputMsg::CHAR(static_cast<std::uint8_t>(c)));
  s = AppUpdate::update(s, InputMsg::ENTER());
  // Back to the middle, where the other benchmarks start.
  return NormalFinish::buildTextAndClear(s, s.buffer, s.buffer.textLength / 2, s.searchList, {});
}

constexpr const char* deletionKeys[] = {"x", "dw", "dd", ">", "J"};

void deletions(benchmark::State& state, const AppState& app, std::int64_t keyIndex) {
  const char* key = deletionKeys[keyIndex];
  const AppState start = key[1] ? AppUpdate::update(app, InputMsg::CHAR(static_cast<std::uint8_t>(key[0]))) : app;
  runKey(state, start, static_cast<std::uint8_t>(key[key[1] ? 1 : 0]));
}

void DeleteNoSearch100MB(benchmark::State& state) {
  deletions(state, middleOf100MB(), state.range(0));
  state.SetLabel(deletionKeys[state.range(0)]);
}
BENCHMARK(DeleteNoSearch100MB)
    ->Name("Update/DeleteNoSearch100MB")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10);

// A rare literal, a class pattern with many matches, and one whose attempts
// can run to the end of the text.
const char* const searchPatterns[] = {"morning", "[a-z]+ing", "a.*b"};

void DeleteWithSearch100MB(benchmark::State& state) {
  static std::vector<AppState> searched;
  if (searched.empty()) {
    for (const char* p : searchPatterns) searched.push_back(searchedMiddleOf100MB(p));
  }
  const AppState& app = searched[static_cast<std::size_t>(state.range(0))];
  deletions(state, app, state.range(1));
  state.counters["matches"] = static_cast<double>(PersistentVector::size(app.searchList));
  state.SetLabel(std::string(searchPatterns[state.range(0)]) + " " + deletionKeys[state.range(1)]);
}
BENCHMARK(DeleteWithSearch100MB)
    ->Name("Update/DeleteWithSearch100MB")
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);

}  // namespace
}  // namespace quirn

// ---- Moves and search mode on the 100 MB text -------------------------------

namespace quirn {
namespace {

// The pattern of the confirmed search and of the typed one: a word of the
// generated text, frequent enough that "n" finds a match nearby.
constexpr const char* movePattern = "buffer";

AppState typed(AppState app, std::string_view keys) {
  for (char c : keys) app = AppUpdate::update(app, InputMsg::CHAR(static_cast<std::uint8_t>(c)));
  return app;
}

// The middle of the 100 MB text with `movePattern` confirmed: its matches
// marked in every frame, "n" and "N" have somewhere to go.
const AppState& searchedMiddleOf100MB() {
  static const AppState app = AppUpdate::update(typed(middleOf100MB(), std::string("/") + movePattern), InputMsg::ENTER());
  return app;
}

// The searched state with the cursor put on `index` by a finished command.
AppState placedAt(const AppState& app, std::int32_t index) {
  return NormalFinish::buildTextAndClear(app, app.buffer, index, app.searchList, {});
}

// One key on the same state each time; the DRAW counted when there is one.
void runMsg(benchmark::State& state, const AppState& app, const InputMsg& msg) {
  std::size_t floats = 0;
  std::int64_t moved = 0;
  for (auto _ : state) {
    AppState next = AppUpdate::update(app, msg);
    floats = next.msgs.isEmpty() ? 0 : next.msgs.head().vertices->size();
    moved = static_cast<std::int64_t>(next.cursorIdx) - app.cursorIdx;
    benchmark::DoNotOptimize(next.cursorIdx);
  }
  state.counters["floats"] = static_cast<double>(floats);
  state.counters["moved"] = static_cast<double>(moved);
}

// "w", "j", "5G", "%" and "n" from the middle, the frame included. "5G"
// times the "G" with "5" pending; "%" starts on the first opening bracket
// after the middle.
void Move100MB(benchmark::State& state, char key) {
  const AppState& app = searchedMiddleOf100MB();
  if (key == 'G') return runMsg(state, typed(app, "5"), InputMsg::CHAR('G'));
  if (key == '%') {
    std::int32_t i = app.cursorIdx;
    while (LineGap::sub(LineGap::goToIdx(app.buffer, i), i) != '(') ++i;
    return runMsg(state, placedAt(app, i), InputMsg::CHAR('%'));
  }
  runMsg(state, app, InputMsg::CHAR(static_cast<std::uint8_t>(key)));
}
BENCHMARK_CAPTURE(Move100MB, w, 'w')->Name("Update/Move100MB/w")->Unit(benchmark::kMicrosecond)->Repetitions(10);
BENCHMARK_CAPTURE(Move100MB, j, 'j')->Name("Update/Move100MB/j")->Unit(benchmark::kMicrosecond)->Repetitions(10);
BENCHMARK_CAPTURE(Move100MB, 5G, 'G')->Name("Update/Move100MB/5G")->Unit(benchmark::kMicrosecond)->Repetitions(10);
BENCHMARK_CAPTURE(Move100MB, pair, '%')->Name("Update/Move100MB/%")->Unit(benchmark::kMicrosecond)->Repetitions(10);
BENCHMARK_CAPTURE(Move100MB, n, 'n')->Name("Update/Move100MB/n")->Unit(benchmark::kMicrosecond)->Repetitions(10);

// The generated 100 MB text as one line: its LFs turned into spaces, held as
// one piece.
const AppState& singleLine100MB() {
  static const AppState app = [] {
    bench::GeneratedText t = bench::generateText(100LL << 20);
    std::int64_t size = t.size;
    Bytes line = Bytes::build(static_cast<std::int32_t>(size), [&t](std::uint8_t* out) {
      for (const Bytes& block : t.blocks)
        for (std::int32_t k = 0; k < block.size(); ++k) *out++ = block.at(k) == '\n' ? ' ' : block.at(k);
    });
    AppState start = AppType::init(LineGap::goToStart(LineGap::append(LineGap::empty(), line)));
    return NormalFinish::buildTextAndClear(start, start.buffer, start.buffer.textLength / 2, start.searchList, {});
  }();
  return app;
}

// One key typed at the end of the search line ("buffe" then "r"): the
// pattern compiled, the typing window scanned, the frame with the search
// line built.
void SearchTyping100MB(benchmark::State& state, const AppState& (*text)()) {
  runMsg(state, typed(text(), "/buffe"), InputMsg::CHAR('r'));
}
BENCHMARK_CAPTURE(SearchTyping100MB, lines, middleOf100MB)
    ->Name("Update/SearchTyping100MB/Lines")->Unit(benchmark::kMicrosecond)->Repetitions(10);
BENCHMARK_CAPTURE(SearchTyping100MB, single, singleLine100MB)
    ->Name("Update/SearchTyping100MB/SingleLine")->Unit(benchmark::kMicrosecond)->Repetitions(10);

// The 100 MB text written to a file, for grep to read.
struct TextFile {
  std::string path;
  TextFile() {
    char name[] = "/tmp/quirn-command-bench-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    path = name;
    const LineGap& b = bench::text100MB();
    for (const Bytes& piece : b.rightStrings) {
      for (std::int32_t off = 0; off < piece.size();) {
        ssize_t n = write(fd, piece.data() + off, static_cast<std::size_t>(piece.size() - off));
        if (n <= 0) std::abort();
        off += static_cast<std::int32_t>(n);
      }
    }
    close(fd);
  }
  ~TextFile() { unlink(path.c_str()); }
};

// Median wall time of three `LC_ALL=C grep -c -i` runs over the text, in seconds.
double grepSeconds(const char* pattern) {
  static const TextFile file;
  const std::string cmd = std::string("LC_ALL=C grep -c -i '") + pattern + "' " + file.path;
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) std::abort();
    long count = 0;
    if (std::fscanf(f, "%ld", &count) != 1) count = -1;
    pclose(f);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  return times[1];
}

// ENTER on the typed pattern: the whole-text scan, the match list and the
// frame. vs_grep is grep's time over this update's (above 1: faster than
// grep, whose run includes its process start and reading the file).
void SearchConfirm100MB(benchmark::State& state) {
  const AppState app = typed(middleOf100MB(), std::string("/") + movePattern);
  std::int32_t matches = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    AppState next = AppUpdate::update(app, InputMsg::ENTER());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    matches = PersistentVector::size(next.searchList);
    benchmark::DoNotOptimize(next.cursorIdx);
  }
  state.counters["matches"] = matches;
  state.counters["vs_grep"] = grepSeconds(movePattern) * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(SearchConfirm100MB)->Name("Update/SearchConfirm100MB")->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
}  // namespace quirn
