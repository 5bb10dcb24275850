// MakeMove: a one-step motion repeated count times, made into a finished
// command ("0" with the start of the cursor's line).
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"
#include "fcore/cursor/cursor.h"
#include "fcore/normal-mode/normal-finish.h"
#include "lib/base/checked.h"

namespace quirn {

// Step: a struct with static step(buffer at the index, index) -> index.
template <class Step>
struct MakeMove {
  static AppState move(const AppState& app, std::int32_t count) { return helpMove(count, app.cursorIdx, app.buffer, app); }

  static AppState helpMove(std::int32_t count, std::int32_t index, LineGap buffer, const AppState& app) {
    const std::int32_t last = checked::dec(buffer.textLength);
    for (; count > 0; count = checked::dec(count)) {
      buffer = LineGap::goToIdx(buffer, index);
      index = Step::step(buffer, index);
      if (index >= last) return finish(app, buffer, last > 0 ? last : 0);
    }
    return finish(app, buffer, index);
  }

  static AppState finish(const AppState& app, const LineGap& buffer, std::int32_t index) {
    return NormalFinish::buildTextAndClear(app, buffer, index, app.searchList, {});
  }
};

namespace StepMotion {
struct LineStart {
  static std::int32_t step(const LineGap& b, std::int32_t i) { return Cursor::vi0(b, i); }
};
}  // namespace StepMotion

}  // namespace quirn
