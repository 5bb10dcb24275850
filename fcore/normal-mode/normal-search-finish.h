// NormalSearchFinish: the frame of search mode (the text and the search line)
// after any change of the search record, and after a resize.
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"

namespace quirn::NormalSearchFinish {

AppState onSearchChanged(const AppState& app, std::int32_t caseSensitive, std::int32_t previousScrollColumn,
                         std::int32_t searchCursorIdx, MatchList tempSearchList, Bytes searchString);

AppState resize(const AppState& app, const SearchRecord& record, std::int32_t width, std::int32_t height);

}  // namespace quirn::NormalSearchFinish
