// NormalSearchMode: typing a search pattern. Each change recompiles the
// pattern and scans only the typing window around the text cursor; ENTER
// scans the whole text once and confirms the pattern.
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"

namespace quirn::NormalSearchMode {

// Characters before and after the text cursor that the search while typing covers.
inline constexpr std::int32_t typingWindow = 1111;

AppState update(const AppState& app, const SearchRecord& record, const InputMsg& msg);
AppState addChr(const AppState& app, const SearchRecord& record, std::uint8_t chr);
AppState backspace(const AppState& app, const SearchRecord& record);
AppState moveLeft(const AppState& app, const SearchRecord& record);
AppState moveRight(const AppState& app, const SearchRecord& record);
AppState saveSearch(const AppState& app, const SearchRecord& record);
AppState exitToNormalMode(const AppState& app);

// The matches of `pattern` in the typing window around cursorIdx.
MatchList buildTempSearchList(std::int32_t caseSensitive, std::int32_t cursorIdx, const LineGap& buffer,
                              const Bytes& pattern);

}  // namespace quirn::NormalSearchMode
