// Every reader of the motion layer as one table of functions of (buffer,
// cursor), their counts and characters bound, so that a test or a fuzz target
// can run them all on one text in two layouts and compare the answers.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-h-dfa.h"
#include "fcore/cursor-dfa/vi-l-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "fcore/cursor/cursor.h"
#include "lib/base/failure.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::test {

using MotionFn = std::function<std::int32_t(const LineGap&, std::int32_t)>;

struct NamedMotion {
  std::string name;
  MotionFn fn;
};

// What the motions with inputs of their own are run with.
struct MotionInputs {
  std::vector<std::int32_t> counts{1, 2, 3};
  std::vector<std::uint8_t> chrs{'a', '\n', ' ', '(', 0xff};
  std::vector<std::int32_t> chrCounts{1, 2};
  std::vector<std::pair<std::uint8_t, std::uint8_t>> brackets{{'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}};
};

// Every reader of the layer except vi0, which answers from the recorded line
// breaks (see vi0FromBreaks).
inline std::vector<NamedMotion> motionFunctions(const MotionInputs& in = {}) {
  std::vector<NamedMotion> out;
  auto counted = [&](const std::string& name, auto loop) {
    for (std::int32_t count : in.counts) {
      out.push_back({name + " count " + std::to_string(count),
                     [loop, count](const LineGap& b, std::int32_t c) { return loop(b, c, count); }});
    }
  };
  namespace W = ViWordDfa;
  namespace C = ViCapsWordDfa;
  counted("StartOfNextWord", W::StartOfNextWord::next);
  counted("StartOfNextWordForDelete", W::StartOfNextWordForDelete::next);
  counted("EndOfCurrentWord", W::EndOfCurrentWord::next);
  counted("e", MakeNextDfaLoopPlus1<W::EndOfCurrentWordFolder>::next);
  counted("EndOfCurrentWordFolder from the cursor", MakeNextDfaLoop<W::EndOfCurrentWordFolder>::next);
  counted("StartOfCurrentWord", W::StartOfCurrentWord::prev);
  counted("StartOfCurrentWordFolder from the cursor", MakePrevDfaLoop<W::StartOfCurrentWordFolder>::prev);
  counted("EndOfPrevWord", W::EndOfPrevWord::prev);
  counted("StartOfNextWORD", C::StartOfNextWORD::next);
  counted("StartOfNextWORDForDelete", C::StartOfNextWORDForDelete::next);
  counted("EndOfCurrentWORD", C::EndOfCurrentWORD::next);
  counted("E", MakeNextDfaLoopPlus1<C::EndOfCurrentWORDFolder>::next);
  counted("EndOfCurrentWORDFolder from the cursor", MakeNextDfaLoop<C::EndOfCurrentWORDFolder>::next);
  counted("StartOfCurrentWORD", C::StartOfCurrentWORD::prev);
  counted("StartOfCurrentWORDFolder from the cursor", MakePrevDfaLoop<C::StartOfCurrentWORDFolder>::prev);
  counted("EndOfPrevWORD", C::EndOfPrevWORD::prev);
  counted("ViH", ViHDfa::ViH::prev);
  counted("ViL", ViLDfa::ViL::next);
  counted("StartOfNextLine", ViDlrDfa::StartOfNextLine::next);
  out.push_back({"ViH count 0", [](const LineGap& b, std::int32_t c) { return ViHDfa::ViH::prev(b, c, 0); }});
  out.push_back({"ViL count 0", [](const LineGap& b, std::int32_t c) { return ViLDfa::ViL::next(b, c, 0); }});
  out.push_back({"ViDlr", ViDlrDfa::ViDlr::next});
  out.push_back({"firstNonSpaceChr", Cursor::firstNonSpaceChr});
  out.push_back({"isCursorAtStartOfLine", Cursor::isCursorAtStartOfLine});
  out.push_back({"isPrevChrStartOfLine", Cursor::isPrevChrStartOfLine});
  out.push_back({"isNextChrEndOfLine", Cursor::isNextChrEndOfLine});
  out.push_back({"isOnNewlineAfterChr", Cursor::isOnNewlineAfterChr});
  for (std::uint8_t chr : in.chrs) {
    for (std::int32_t count : in.chrCounts) {
      std::string k = std::to_string(chr) + " count " + std::to_string(count);
      out.push_back({"ToNextChr " + k, [chr, count](const LineGap& b, std::int32_t c) {
                       return Cursor::ToNextChr::foldNext(b, c, count, chr);
                     }});
      out.push_back({"ToPrevChr " + k, [chr, count](const LineGap& b, std::int32_t c) {
                       return Cursor::ToPrevChr::foldPrev(b, c, count, chr);
                     }});
    }
  }
  for (std::pair<std::uint8_t, std::uint8_t> pair : in.brackets) {
    out.push_back({"ToOpenChrPrev " + std::to_string(pair.first) + " " + std::to_string(pair.second),
                   [pair](const LineGap& b, std::int32_t c) {
                     return Cursor::ToOpenChrPrev::foldPrev(b, c, pair.first, pair.second);
                   }});
  }
  out.push_back({"matchPair", Cursor::matchPair});
  out.push_back({"nextPairChr", Cursor::nextPairChr});
  out.push_back({"firstContiguousAlpha", Cursor::firstContiguousAlpha});
  out.push_back({"lastContiguousAlpha", Cursor::lastContiguousAlpha});
  out.push_back({"firstContiguousSpace", Cursor::firstContiguousSpace});
  out.push_back({"lastContiguousSpace", Cursor::lastContiguousSpace});
  out.push_back({"firstContiguousPunct", Cursor::firstContiguousPunct});
  out.push_back({"lastContiguousPunct", Cursor::lastContiguousPunct});
  out.push_back({"firstContiguousNonSpace", Cursor::firstContiguousNonSpace});
  out.push_back({"lastContiguousNonSpace", Cursor::lastContiguousNonSpace});
  out.push_back({"aroundWordPrev", Cursor::aroundWordPrev});
  out.push_back({"aroundWordNext", Cursor::aroundWordNext});
  out.push_back({"aroundWORDPrev", Cursor::aroundWORDPrev});
  out.push_back({"aroundWORDNext", Cursor::aroundWORDNext});
  return out;
}

// The answer of a function that raised.
inline constexpr std::int32_t raised = INT32_MIN;

// Runs every function; `raised` in the place of each that raises, and a
// message for the first of them in `error` (left as it is when none raises).
inline std::vector<std::int32_t> motionAnswers(const std::vector<NamedMotion>& fns, const LineGap& b,
                                               std::int32_t cursor, std::string& error) {
  std::vector<std::int32_t> out;
  out.reserve(fns.size());
  for (const NamedMotion& f : fns) {
    try {
      out.push_back(f.fn(b, cursor));
    } catch (const Failure& e) {
      if (error.empty()) error = f.name + " raised " + e.what();
      out.push_back(raised);
    }
  }
  return out;
}

// vi0 as the recorded line breaks define it: the cursor on an LF, else the
// index after the last recorded break before the cursor, else 0.
inline std::int32_t vi0FromBreaks(const LineGap& b, std::int32_t cursor) {
  if (cursor >= b.textLength) return cursor;
  if (LineGap::sub(b, cursor) == '\n') return cursor;
  std::int32_t last = -1, start = 0;
  LineGap s = LineGap::goToStart(b);
  auto v = s.rightLines.begin();
  for (const Bytes& p : s.rightStrings) {
    for (std::int32_t e : v->toVector())
      if (start + e < cursor) last = start + e;
    ++v;
    start += p.size();
  }
  return last + 1;
}

}  // namespace quirn::test
