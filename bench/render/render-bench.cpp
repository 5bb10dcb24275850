#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fcore/persistent-vector/persistent-vector.h"
#include "fcore/rect/rect.h"
#include "fcore/search-list/dfa-gen.h"
#include "fcore/search-list/search-list.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "fcore/text-builder/search-bar.h"
#include "fcore/text-scroll/text-scroll.h"
#include "lib/line-gap/line-gap.h"

namespace quirn {
namespace {

// 200 lines of 81 mixed printable characters (a few spaces among them),
// loaded line by line like a file; every ninth position starts a match of
// three characters.
struct Screenful {
  LineGap buffer;
  MatchList matches;
};

const Screenful& screenful() {
  static const Screenful s = [] {
    const std::string glyphs = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    LineGap b;
    std::uint32_t state = 12345;
    for (int line = 0; line < 200; ++line) {
      std::string text;
      for (int c = 0; c < 81; ++c) {
        state = state * 1103515245u + 12345u;
        const std::uint32_t r = (state >> 16) % 97;
        text += r < 3 ? ' ' : glyphs[r % glyphs.size()];
      }
      text += '\n';
      b = LineGap::append(b, bytesOf(text));
    }
    b = LineGap::goToStart(b);
    std::vector<MatchRange> ranges;
    for (std::int32_t i = 0; i + 2 < b.textLength; i += 9) ranges.push_back({i, i + 2});
    return Screenful{b, PersistentVector::ofRanges(ranges)};
  }();
  return s;
}

// As the finishing step builds it: the editing point on the start line, the
// cursor inside the view, the frame as one vertex vector.
struct View {
  LineGap placed;
  std::int32_t start, cursor;
};

View view() {
  const std::int32_t start = 20;
  const LineGap placed = LineGap::goToLine(screenful().buffer, start);
  return {placed, start, LineGap::lineNumberToIdx(placed, start + 10) + 40};
}

void FullScreen(benchmark::State& state) {
  const Screenful& s = screenful();
  const View v = view();
  std::size_t floats = 0;
  for (auto _ : state) {
    std::vector<float> frame = NormalModeTextBuilder::frame(v.placed, v.start, v.cursor, 0, s.matches, 1920, 1080);
    floats = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["floats"] = static_cast<double>(floats);
}
BENCHMARK(FullScreen)->Name("Render/FullScreen")->Unit(benchmark::kMicrosecond)->Repetitions(10);

// The same frame through the list of small vectors and one join.
void FullScreenList(benchmark::State& state) {
  const Screenful& s = screenful();
  const View v = view();
  std::size_t floats = 0;
  for (auto _ : state) {
    std::vector<float> frame =
        Rect::join(NormalModeTextBuilder::build(v.placed, v.start, v.cursor, 0, s.matches, 1920, 1080));
    floats = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["floats"] = static_cast<double>(floats);
}
BENCHMARK(FullScreenList)->Name("Render/FullScreenList")->Unit(benchmark::kMicrosecond)->Repetitions(10);

// One line of 200 MB of spaces, the cursor in its middle and scrolled into
// view, every space marked by the search " +": the frame draws the window's
// cells only, however long the line.
void LongLineOfSpaces(benchmark::State& state) {
  static const struct Long {
    LineGap buffer;
    MatchList matches;
  } l = [] {
    constexpr std::int32_t n = 200'000'000;
    const Bytes text = Bytes::build(n + 1, [](std::uint8_t* p) {
      std::memset(p, ' ', n);
      p[n] = '\n';
    });
    SearchList::Built found = SearchList::build(LineGap::fromString(text), CaseSensitiveDfa::fromString(" +"));
    return Long{LineGap::goToStart(found.buffer), found.list};
  }();
  const std::int32_t cursor = l.buffer.textLength / 2;
  const std::int32_t scroll = TextScroll::calculateScrollColumn(cursor, 0, 1920);
  std::size_t floats = 0;
  for (auto _ : state) {
    std::vector<float> frame = NormalModeTextBuilder::frame(l.buffer, 0, cursor, scroll, l.matches, 1920, 1080);
    floats = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["floats"] = static_cast<double>(floats);
  state.counters["matches"] = static_cast<double>(PersistentVector::size(l.matches));
}
BENCHMARK(LongLineOfSpaces)->Name("Render/LongLineOfSpaces")->Unit(benchmark::kMicrosecond)->Repetitions(10);

void SearchLine(benchmark::State& state) {
  std::string pattern;
  for (int i = 0; i < 120; ++i) pattern += static_cast<char>('!' + i % 94);
  const Bytes text = bytesOf(pattern);
  std::size_t floats = 0;
  for (auto _ : state) {
    std::vector<float> line = Rect::join(SearchBar::build(0, 41, 120, 1920.0f, 1080.0f, 1920, 1050, text));
    floats = line.size();
    benchmark::DoNotOptimize(line.data());
  }
  state.counters["floats"] = static_cast<double>(floats);
}
BENCHMARK(SearchLine)->Name("Render/SearchLine")->Unit(benchmark::kMicrosecond)->Repetitions(10);

}  // namespace
}  // namespace quirn
