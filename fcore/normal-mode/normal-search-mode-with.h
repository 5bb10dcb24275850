// NormalSearchModeWith: the next state of search mode with the named fields
// replaced and every other field copied from the given state.
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"

namespace quirn::NormalSearchModeWith {

// The confirmed search stored and normal mode, nothing pending.
AppState returnToNormalMode(const AppState& app, MatchList searchList, List<DrawMsg> msgs, SearchDfa dfa,
                            LineGap buffer);

// A new search record and its frame.
AppState changeTempSearchString(const AppState& app, std::int32_t startLine, List<DrawMsg> msgs, Mode mode,
                                LineGap buffer);

// A new window size in search mode.
AppState bufferAndSize(const AppState& app, std::int32_t windowWidth, std::int32_t windowHeight,
                       std::int32_t startLine, List<DrawMsg> msgs, Mode mode, LineGap buffer);

}  // namespace quirn::NormalSearchModeWith
