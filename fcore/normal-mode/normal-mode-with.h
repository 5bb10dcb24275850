// NormalModeWith: the next state with the named fields replaced and every
// other field copied from the given state.
#pragma once

#include "fcore/app-type/app-type.h"

namespace quirn::NormalModeWith {

AppState bufferMsgsAndMode(const AppState& app, LineGap buffer, List<DrawMsg> msgs, Mode mode);
AppState bufferAndSize(const AppState& app, std::int32_t windowWidth, std::int32_t windowHeight, LineGap buffer,
                       std::int32_t visualScrollColumn, List<DrawMsg> msgs);
AppState bufferAndCursorIdx(const AppState& app, LineGap buffer, std::int32_t cursorIdx, std::int32_t startLine,
                            std::int32_t visualScrollColumn, MatchList searchList, List<DrawMsg> msgs, Mode mode);
AppState mode(const AppState& app, Mode mode, List<DrawMsg> msgs);

// The pending command cleared and nothing sent: a key that cannot continue
// the command, or a command that finds nothing to act on.
AppState clear(const AppState& app);

}  // namespace quirn::NormalModeWith
