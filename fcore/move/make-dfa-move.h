// MakeDfaMove: an automaton motion of the cursor applied with a count, made
// into a finished command. The target is clamped to the text, and never left
// on the final line break after a non-empty last line.
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"
#include "fcore/cursor-dfa/make-dfa-loop.h"
#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-h-dfa.h"
#include "fcore/cursor-dfa/vi-l-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "fcore/cursor/cursor.h"
#include "fcore/normal-mode/normal-finish.h"
#include "lib/base/checked.h"

namespace quirn {

// Motion: a struct with static run(buffer at the cursor, cursor, count) -> target.
template <class Motion>
struct MakeDfaMove {
  static AppState move(const AppState& app, std::int32_t count) {
    const std::int32_t cursor = app.cursorIdx;
    LineGap buffer = LineGap::goToIdx(app.buffer, cursor);
    std::int32_t target = Motion::run(buffer, cursor, count);
    const std::int32_t last = checked::dec(buffer.textLength);
    if (target >= last) {
      target = last > 0 ? last : 0;
      buffer = LineGap::goToIdx(buffer, target);
      if (target > 0 && Cursor::isOnNewlineAfterChr(buffer, target)) target = checked::dec(target);
    }
    return NormalFinish::buildTextAndClear(app, buffer, target, app.searchList, {});
  }
};

// The motions of the counted-move keys.
namespace DfaMotion {
struct Left {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) { return ViHDfa::ViH::prev(b, c, n); }
};
struct Right {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) { return ViLDfa::ViL::next(b, c, n); }
};
struct NextWord {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return ViWordDfa::StartOfNextWord::next(b, c, n);
  }
};
struct NextWORD {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return ViCapsWordDfa::StartOfNextWORD::next(b, c, n);
  }
};
struct WordStart {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return ViWordDfa::StartOfCurrentWord::prev(b, c, n);
  }
};
struct WORDStart {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return ViCapsWordDfa::StartOfCurrentWORD::prev(b, c, n);
  }
};
// The last character of the word (EndOfCurrentWord is one past it: d e).
struct WordEnd {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return MakeNextDfaLoopPlus1<ViWordDfa::EndOfCurrentWordFolder>::next(b, c, n);
  }
};
struct WORDEnd {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return MakeNextDfaLoopPlus1<ViCapsWordDfa::EndOfCurrentWORDFolder>::next(b, c, n);
  }
};
struct LineEnd {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t) { return ViDlrDfa::ViDlr::next(b, c); }
};
struct PrevWordEnd {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return ViWordDfa::EndOfPrevWord::prev(b, c, n);
  }
};
struct PrevWORDEnd {
  static std::int32_t run(const LineGap& b, std::int32_t c, std::int32_t n) {
    return ViCapsWordDfa::EndOfPrevWORD::prev(b, c, n);
  }
};
}  // namespace DfaMotion

}  // namespace quirn
