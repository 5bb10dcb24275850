// NormalMove: the commands that move the cursor by lines, to the ends of the
// text, to a bracket's partner, to the first non-space of a line, to a search
// match or to a character. Each ends the pending command.
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"

namespace quirn::NormalMove {

AppState moveToStart(const AppState& app);                        // gg, 1G
AppState moveToEnd(const AppState& app);                          // G
AppState moveToLine(const AppState& app, std::int32_t line);      // count G, zero-based line
AppState moveToMatchingPair(const AppState& app);                 // %
AppState moveCursorUp(const AppState& app, std::int32_t count);   // k
AppState moveCursorDown(const AppState& app, std::int32_t count); // j
// The end of j and k: the cursor on the line that starts at lineStart, column
// cells in, never past that line's last character; the view follows the
// target line.
AppState finishMoveCursorUpDown(const AppState& app, const LineGap& buffer, std::int32_t lineStart,
                                std::int32_t column, std::int32_t targetLine);
AppState firstNonSpaceChr(const AppState& app);                   // ^
AppState moveToNextMatch(const AppState& app, std::int32_t count);  // n
AppState moveToPrevMatch(const AppState& app, std::int32_t count);  // N
AppState toNextChr(const AppState& app, std::int32_t count, std::uint8_t chr);    // f
AppState tillNextChr(const AppState& app, std::int32_t count, std::uint8_t chr);  // t
AppState toPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr);    // F
AppState tillPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr);  // T

}  // namespace quirn::NormalMove
