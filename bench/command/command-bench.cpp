#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "fcore/app-type/app-type.h"
#include "fcore/app-update/app-update.h"
#include "fcore/normal-mode/normal-finish.h"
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
// "dw", "dd", "x" and "J" in the middle of the 100 MB text, frame included:
// the pending "d" is typed once outside the loop, the completing key timed.
// With a confirmed search every deletion rescans the whole text.

const AppState& searchedMiddleOf100MB() {
  static const AppState app = [] {
    AppState s = middleOf100MB();
    for (char c : std::string("/ab")) s = AppUpdate::update(s, InputMsg::CHAR(static_cast<std::uint8_t>(c)));
    s = AppUpdate::update(s, InputMsg::ENTER());
    // Back to the middle, where the other benchmarks start.
    return NormalFinish::buildTextAndClear(s, s.buffer, s.buffer.textLength / 2, s.searchList, {});
  }();
  return app;
}

void deletions(benchmark::State& state, const AppState& app) {
  const AppState pendingDelete = AppUpdate::update(app, InputMsg::CHAR('d'));
  const char* keys[] = {"dw", "dd", "x", "J"};
  const char* key = keys[state.range(0)];
  const AppState& start = key[0] == 'd' ? pendingDelete : app;
  runKey(state, start, static_cast<std::uint8_t>(key[key[0] == 'd' ? 1 : 0]));
  state.SetLabel(key);
}

void DeleteNoSearch100MB(benchmark::State& state) { deletions(state, middleOf100MB()); }
BENCHMARK(DeleteNoSearch100MB)
    ->Name("Update/DeleteNoSearch100MB")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10);

void DeleteWithSearch100MB(benchmark::State& state) { deletions(state, searchedMiddleOf100MB()); }
BENCHMARK(DeleteWithSearch100MB)
    ->Name("Update/DeleteWithSearch100MB")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

}  // namespace
}  // namespace quirn
