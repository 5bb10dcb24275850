// A text with CR LF line ends against its twin, in which each CR before an LF
// is byte 1: an ordinary character that draws the same box and ends no line.
// The lines, the line starts, the scroll column and the frame must not tell
// the two apart, whatever the pieces of the CR LF text.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fcore/cursor/cursor.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "fcore/text-scroll/text-scroll.h"
#include "support/buffers.h"

namespace quirn {
namespace {

using test::B;

std::string twinOf(std::string s) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '\r' && s[i + 1] == '\n') s[i] = '\x01';
  return s;
}

// Short lines ended by CR LF, LF or a lone CR, some of them blank, some
// wider than the window, with spaces and CRs inside.
std::string randomText(std::mt19937& rng) {
  static const char* const ends[] = {"\r\n", "\r\n", "\n", "\r", "\r\n\r\n"};
  static const char chars[] = {'a', 'b', ' ', ' ', 'x', '\r'};
  std::string t;
  for (int line = static_cast<int>(rng() % 12); line >= 0; --line) {
    for (std::size_t k = rng() % 4 == 0 ? 0 : rng() % 16; k > 0; --k) t += chars[rng() % sizeof chars];
    t += ends[rng() % 5];
  }
  if (rng() % 2) t.pop_back();  // at times no break at the end, or a CR there
  return t;
}

std::vector<float> frame(const LineGap& b, std::int32_t start, std::int32_t cursor, std::int32_t scroll,
                         const MatchList& marks) {
  constexpr std::int32_t w = 140, h = 110;  // 10 columns, 4 rows
  return NormalModeTextBuilder::frame(LineGap::goToLine(b, start), start, cursor, scroll, marks, w, h);
}

TEST(CrLfTwin, LinesScrollAndFrameAsTheTwin) {
  const MatchList marks[] = {PersistentVector::empty(), PersistentVector::ofRanges({{1, 3}, {9, 12}, {20, 20}})};
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    std::mt19937 rng(seed);
    const std::string t = randomText(rng);
    const LineGap twin = LineGap::fromString(B(twinOf(t)));
    const std::int32_t n = twin.textLength, lines = twin.lineLength;
    const std::int32_t point = static_cast<std::int32_t>(rng() % (n + 1));
    // Also the text as loaded in chunks that split pairs, and as typed
    // backwards, each chunk inserted in front of the ones before it.
    std::vector<LineGap> all = test::layouts(t, point, seed);
    LineGap loaded = LineGap::empty(), typed = LineGap::empty();
    for (std::size_t i = 0; i < t.size();) {
      const std::size_t k = std::min<std::size_t>(t.size() - i, rng() % 4);
      loaded = LineGap::append(loaded, B(t.substr(i, k)));
      typed = LineGap::insert(typed, 0, B(t.substr(t.size() - i - k, k)));
      i += k;
    }
    all.push_back(LineGap::goToIdx(loaded, point));
    all.push_back(LineGap::goToIdx(typed, point));
    for (const LineGap& b : all) {
      const std::string where = test::shown(t) + " " + test::layout(b);
      ASSERT_EQ(b.lineLength, lines) << where;
      for (std::int32_t i = -1; i <= n + 1; ++i)
        ASSERT_EQ(LineGap::idxToLineNumber(b, i), LineGap::idxToLineNumber(twin, i)) << where << " at " << i;
      for (std::int32_t l = -1; l <= lines + 1; ++l) {
        ASSERT_EQ(LineGap::lineNumberToIdx(LineGap::goToLine(b, l), l),
                  LineGap::lineNumberToIdx(LineGap::goToLine(twin, l), l))
            << where << " line " << l;
        for (std::int32_t scroll : {0, 3})
          ASSERT_EQ(frame(b, l, -1, scroll, marks[1]), frame(twin, l, -1, scroll, marks[1]))
              << where << " start " << l << " scroll " << scroll;
      }
      for (std::int32_t cursor = 0; cursor <= n; ++cursor) {
        const LineGap at = LineGap::goToIdx(b, cursor), twinAt = LineGap::goToIdx(twin, cursor);
        ASSERT_EQ(Cursor::vi0(at, cursor), Cursor::vi0(twinAt, cursor)) << where << " at " << cursor;
        const std::int32_t scroll = TextScroll::getScrollColumn(at, cursor, 4, 140);
        ASSERT_EQ(scroll, TextScroll::getScrollColumn(twinAt, cursor, 4, 140)) << where << " at " << cursor;
        // The window as the editor shows it: the cursor's line on its second row.
        const std::int32_t start = std::max(0, LineGap::idxToLineNumber(twin, cursor) - 1);
        for (const MatchList& m : marks)
          ASSERT_EQ(frame(b, start, cursor, scroll, m), frame(twin, start, cursor, scroll, m))
              << where << " cursor " << cursor;
      }
    }
  }
}

}  // namespace
}  // namespace quirn
