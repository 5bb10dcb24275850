// NormalFinish: the common end of the normal-mode commands. Each rebuilds the
// whole frame, starting the walk at the first visible line so that building
// costs the window, not the text.
#pragma once

#include "fcore/app-type/app-type.h"

namespace quirn::NormalFinish {

// The cursor moved to cursorIdx, the view scrolled to keep it visible, the
// frame rebuilt with searchList, its DRAW put in front of msgs, the pending
// command cleared.
AppState buildTextAndClear(const AppState& app, const LineGap& buffer, std::int32_t cursorIdx, MatchList searchList,
                           List<DrawMsg> msgs);

// A new window size: the scroll column follows the width; the start line and
// the pending command stay.
AppState resizeText(const AppState& app, std::int32_t width, std::int32_t height);

// "z": the cursor's line in the middle of the view.
AppState centreToCursor(const AppState& app);

// The joined frame of the text area over the full window, the editing point
// of `atStart` on `startLine`.
std::vector<float> textFrame(const LineGap& atStart, std::int32_t startLine, std::int32_t cursorIdx,
                             std::int32_t scrollColumn, const MatchList& searchList, std::int32_t width,
                             std::int32_t height);

}  // namespace quirn::NormalFinish
