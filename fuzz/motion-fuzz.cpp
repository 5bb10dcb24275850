// Every motion at every cursor of a fuzzed text in a fuzzed piece layout
// gives the answer it gives on the text as one piece, and none raises for a
// cursor on a character of the text; the word walks classify alike on every
// path the processor runs.
//
// The input is the text (any bytes) and, read from its end, the layout and
// the motions' inputs: piece lengths (0 for an empty piece), which side of the
// editing point the pieces start on, then a few edits and moves that keep the
// text (empty pieces left by real deletions, a range deleted and put back, a
// short insertion taken out again, the editing point moved to an index, a
// line, the start or the end), and a count, a character and a bracket pair.
// Each cursor is tried with the editing point moved to it, as the callers do,
// and with the editing point where the layout left it. The work grows with
// the square of the text's length, so the seeds are short.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/motions.h"

namespace {

using namespace quirn;
using namespace quirn::test;

struct Edit {
  std::uint8_t kind;
  std::uint16_t at;
  std::uint16_t size;
};

struct Description {
  std::vector<std::size_t> lengths;
  bool onTheLeft = false;
  std::vector<Edit> edits;
  MotionInputs inputs;
};

Description describe(FuzzedDataProvider& in) {
  Description d;
  d.lengths.resize(in.ConsumeIntegralInRange<std::size_t>(0, 24));
  for (std::size_t& len : d.lengths) len = in.ConsumeIntegralInRange<std::size_t>(0, 40);
  d.onTheLeft = in.ConsumeBool();
  d.edits.resize(in.ConsumeIntegralInRange<std::size_t>(0, 6));
  for (Edit& e : d.edits) {
    e.kind = in.ConsumeIntegral<std::uint8_t>();
    e.at = in.ConsumeIntegral<std::uint16_t>();
    e.size = in.ConsumeIntegral<std::uint16_t>();
  }
  // A count far below the 32-bit limits: no step of a walk can overflow.
  std::int32_t count = in.ConsumeIntegralInRange<std::int32_t>(-2, 300);
  d.inputs.counts.push_back(count);
  d.inputs.chrCounts.push_back(count);
  // Character search treats every byte alike: one searched byte, which the
  // fuzzer can match to the text, serves instead of the tests' few.
  d.inputs.chrs = {in.ConsumeIntegral<std::uint8_t>()};
  std::uint8_t open = in.ConsumeIntegral<std::uint8_t>();
  d.inputs.brackets.push_back({open, in.ConsumeIntegral<std::uint8_t>()});
  return d;
}

LineGap build(const Description& d, const std::string& t) {
  std::vector<std::string> pieces;
  std::size_t at = 0;
  for (std::size_t len : d.lengths) {
    std::size_t from = std::min(at, t.size());
    pieces.push_back(t.substr(from, len));
    at = from + pieces.back().size();
  }
  if (at < t.size()) pieces.push_back(t.substr(at));
  LineGap b = cutBuffer(t, pieces, d.onTheLeft);
  const std::int32_t n = b.textLength;
  for (const Edit& e : d.edits) {
    std::int32_t i = e.at % (n + 1);
    switch (e.kind % 7) {
      case 0:
        b = LineGap::goToIdx(b, i);
        break;
      case 1:
        b = emptyPiecesAt(b, i, 1 + e.size % 3, (e.size & 4) != 0);
        break;
      case 2: {
        std::int32_t len = std::min<std::int32_t>(e.size % 64, n - i);
        Bytes kept = LineGap::substring(b, i, len);
        b = LineGap::insert(LineGap::delete_(b, i, len), i, kept);
        break;
      }
      case 3: {
        // Short fillers are joined into their neighbours, long ones are not.
        std::int32_t len = 1 + e.size % 1200;
        b = LineGap::delete_(LineGap::insert(b, i, B(std::string(static_cast<std::size_t>(len), '~'))), i, len);
        break;
      }
      case 4:
        b = LineGap::goToLine(b, e.size % (b.lineLength + 2));
        break;
      case 5:
        b = LineGap::goToStart(b);
        break;
      default:
        b = LineGap::goToEnd(b);
        break;
    }
  }
  return b;
}

[[noreturn]] void report(const std::string& t, std::int32_t cursor, const LineGap& b, const std::string& what) {
  std::fprintf(stderr, "%s on %s [%d] in layout %s\n", what.c_str(), shown(t).c_str(), cursor,
               shown(layout(b)).c_str());
  std::abort();
}

// Every classifier the processor runs walks like the byte-by-byte one, from
// the cursor's character both ways.
template <class Folder>
void expectPathsAgree(const std::string& t, const LineGap& b, std::int32_t cursor, std::int32_t count) {
  using ChrClassScan::Path;
  const std::optional<WalkStart> next = startNext(b, cursor), prev = startPrevLoop(b, cursor);
  auto forwards = [&](Path p) {
    return next ? MakeCharFolderNext<Folder>::foldNextOn(p, next->piece, next->rest, next->offset, next->index, 0, count)
                : 0;
  };
  auto backwards = [&](Path p) {
    return prev ? MakeCharFolderPrev<Folder>::foldPrevOn(p, prev->piece, prev->rest, prev->offset, prev->index, 0, count)
                : 0;
  };
  const std::int32_t wantNext = forwards(Path::Bytewise), wantPrev = backwards(Path::Bytewise);
  for (Path path : ChrClassScan::paths()) {
    if (path != Path::Bytewise && (forwards(path) != wantNext || backwards(path) != wantPrev))
      report(t, cursor, b, "classifier path " + std::to_string(static_cast<int>(path)) + " walks differently");
  }
}

void expectAllPathsAgree(const std::string& t, const LineGap& b, std::int32_t cursor, std::int32_t count) {
  expectPathsAgree<ViWordDfa::StartOfNextWord::Folder>(t, b, cursor, count);
  expectPathsAgree<ViWordDfa::EndOfCurrentWordFolder>(t, b, cursor, count);
  expectPathsAgree<ViWordDfa::EndOfPrevWord::Folder>(t, b, cursor, count);
  expectPathsAgree<ViCapsWordDfa::StartOfNextWORD::Folder>(t, b, cursor, count);
  expectPathsAgree<ViCapsWordDfa::EndOfPrevWORD::Folder>(t, b, cursor, count);
  expectPathsAgree<ViDlrDfa::ViDlr::Folder>(t, b, cursor, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const Description d = describe(in);
  const std::string t = in.ConsumeRemainingBytesAsString();
  const std::int32_t n = static_cast<std::int32_t>(t.size());
  const LineGap cut = build(d, t);
  if (text(cut) != t) report(t, 0, cut, "the edits changed the text");
  if (std::string e = invariantError(cut); !e.empty()) report(t, 0, cut, e);

  const std::vector<NamedMotion> fns = motionFunctions(d.inputs);
  const LineGap one = LineGap::fromString(B(t));
  for (std::int32_t cursor = 0; cursor <= n; ++cursor) {
    std::string error;
    const LineGap atCursor = LineGap::goToIdx(one, cursor);
    const std::vector<std::int32_t> want = motionAnswers(fns, atCursor, cursor, error);
    if (cursor < n && !error.empty()) report(t, cursor, atCursor, error);
    for (const LineGap& b : {LineGap::goToIdx(cut, cursor), cut}) {
      error.clear();
      std::vector<std::int32_t> got = motionAnswers(fns, b, cursor, error);
      if (cursor < n && !error.empty()) report(t, cursor, b, error);
      for (std::size_t i = 0; i < fns.size(); ++i) {
        if (got[i] != want[i])
          report(t, cursor, b, fns[i].name + " gives " + std::to_string(got[i]) + ", " + std::to_string(want[i]) +
                                   " as one piece");
      }
      if (Cursor::vi0(b, cursor) != vi0FromBreaks(b, cursor)) report(t, cursor, b, "vi0 differs from the breaks");
    }
    expectAllPathsAgree(t, atCursor, cursor, d.inputs.counts.front());
    expectAllPathsAgree(t, LineGap::goToIdx(cut, cursor), cursor, d.inputs.counts.front());
  }
  return 0;
}
