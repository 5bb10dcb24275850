// Frames on fuzzed texts, start lines, scroll columns and window sizes: both
// forms of the frame equal, bit for bit, the plain byte-by-byte walk's
// frame cut to the window, whatever the piece layout and wherever the
// editing point stands. Nothing is raised on any of them.
//
// Input: a 12-byte header (window width and height, start line, scroll
// column, cursor, match kind and layout, a seed), then the text. In the text
// byte 0 stands for a run of 200 spaces, byte 1 for 200 letters and byte 2
// for 100 lone CRs, so that short inputs reach long lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "lib/base/failure.h"
#include "support/buffers.h"
#include "support/frame-reference.h"

namespace {

using namespace quirn;

std::int32_t u16(const std::uint8_t* d) { return d[0] | (d[1] << 8); }

std::string expand(const std::uint8_t* data, std::size_t size) {
  std::string t;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) t += std::string(200, ' ');
    else if (data[i] == 1) t += std::string(200, 'a');
    else if (data[i] == 2) t += std::string(100, '\r');
    else t += static_cast<char>(data[i]);
  }
  return t;
}

[[noreturn]] void mismatch(const char* what, const test::FrameArgs& a, const std::string& layout) {
  std::fprintf(stderr, "%s: start %d cursor %d scroll %d window %dx%d text height %d matches %zu\n%s\n", what,
               a.startLine, a.cursorIdx, a.scrollColumn, a.windowWidth, static_cast<int>(a.windowHeightF),
               a.textHeight, a.matches.size(), layout.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t header = 12;
  if (size < header) return 0;
  const std::string text = expand(data + header, size - header);
  const LineGap one = LineGap::fromString(test::B(text));
  const std::int32_t n = one.textLength;
  std::mt19937 rng(static_cast<std::uint32_t>(u16(data + 10)));

  test::FrameArgs a;
  a.windowWidth = u16(data) % 2200;
  const std::int32_t height = u16(data + 2) % 1200;
  a.windowWidthF = static_cast<float>(a.windowWidth);
  a.windowHeightF = static_cast<float>(height);
  a.textHeight = data[9] & 8 ? std::max(0, height - 50) : height;  // search mode leaves room for its line
  a.startLine = data[4] % (one.lineLength + 2);
  a.scrollColumn = u16(data + 5) % (n + 100);
  a.cursorIdx = u16(data + 7) % (n + 2) - 1;
  a.matches = test::someMatches(text, data[9] % 3, rng, 300);

  // Pieces of random lengths, some empty, some long, on either side of the
  // editing point; their breaks counted in the whole text, and also piece by
  // piece as edits leave them (a CR and an LF on two sides of a cut are then
  // two breaks).
  std::vector<std::string> cuts;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = rng() % 4 == 0 ? rng() % 1500 : rng() % 8;
    cuts.push_back(text.substr(i, len));
    i += len;
  }
  const LineGap cut = test::cutBuffer(text, cuts, (data[9] & 4) != 0);
  const std::int32_t point = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(n + 1));

  try {
    const VertexList initial{Rect::lerp(1, 2, 3, 4, a.windowWidthF, a.windowHeightF, 0.5f, Colour::grey(0.5f))};
    const std::vector<float> want = test::referenceFrame(one, a, initial);
    for (const LineGap& b : {LineGap::goToLine(one, a.startLine), LineGap::goToLine(cut, a.startLine),
                             LineGap::goToIdx(cut, point)}) {
      if (test::builtFrame(b, a, initial) != want) mismatch("frame", a, test::layout(b));
      if (test::builtListFrame(b, a, initial) != want) mismatch("list frame", a, test::layout(b));
    }
    // Where a cut parts a CR LF pair, line numbers count both; the start line
    // is found in that buffer's own numbering.
    const LineGap edited = test::buffer({}, cuts);
    if (test::builtFrame(edited, a, initial) != test::referenceFrame(edited, a, initial))
      mismatch("frame", a, test::layout(edited));
  } catch (const Failure& f) {
    std::fprintf(stderr, "raised %d\n", static_cast<int>(f.kind()));
    std::abort();
  }
  return 0;
}
