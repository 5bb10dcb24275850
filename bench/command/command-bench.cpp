#include <benchmark/benchmark.h>

#include <cstdint>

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

}  // namespace
}  // namespace quirn
