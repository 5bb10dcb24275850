// NormalMode: the normal-mode interpreter. The pending command (the keys of
// an unfinished command: a count that does not start with "0", then at most
// one prefix and what the prefix's grammar appended) is re-read from the
// start at every key; the key extends it, completes a command, or clears it.
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"

namespace quirn::NormalMode {

// One input message in normal mode. ESCAPE, ENTER, BACKSPACE and the up and
// down arrows clear the pending command; a resize keeps it.
AppState update(const AppState& app, const Bytes& pending, const InputMsg& msg);

// A typed key with the pending command. The count is scanned first, so a
// count past 2^31 - 1 raises Overflow at whatever key follows its digits.
AppState parseNormalModeCommand(const AppState& app, const Bytes& pending, std::uint8_t key);

// The index of the first byte at or after `i` that is not a digit, or the
// length of `pending`.
std::int32_t getNumLength(const Bytes& pending, std::int32_t i);

// The single-key table, with a pending command that is empty or a count.
AppState parseChr(const AppState& app, std::int32_t count, std::uint8_t key, const Bytes& pending);

// The key after a prefix: pending[numLength] is the prefix.
AppState parseAfterCount(const AppState& app, std::int32_t count, const Bytes& pending, std::uint8_t key,
                         std::int32_t numLength);

// The key after "g".
AppState parseGo(const AppState& app, std::int32_t count, std::uint8_t key);

// The pending command extended by the key; nothing is sent.
AppState appendChr(const AppState& app, const Bytes& pending, std::uint8_t key);

// ">": two spaces put before each of `count` lines from the cursor's line
// on, never past the last line. The cursor keeps its index.
AppState indnetLine(const AppState& app, std::int32_t count);

// "<": up to two leading spaces removed from each of `count` lines from the
// cursor's line on; the cursor is pulled back onto its shortened line.
AppState dedentLine(const AppState& app, std::int32_t count);

// The operator prefixes. `pending` holds the count, the operator letter at
// `operatorIndex` and what the operator's grammar appended.
namespace ParseDelete {
AppState parseDelete(const AppState& app, std::int32_t count, std::int32_t operatorIndex, const Bytes& pending,
                     std::uint8_t key);
}  // namespace ParseDelete

// The same grammar after "yd": every deletion also yanks what it removes, so
// "yd..." yanks exactly what "d..." deletes. `operatorIndex` is that of "d".
namespace ParseYankDelete {
AppState parseDelete(const AppState& app, std::int32_t count, std::int32_t operatorIndex, const Bytes& pending,
                     std::uint8_t key);
}  // namespace ParseYankDelete

// "y": the key after it, or after its prefix "f", "t", "F", "T", "g", "i",
// "a" or "d". The count is the one typed before "y".
namespace ParseYank {
AppState parseYank(const AppState& app, std::int32_t count, std::int32_t yankIndex, const Bytes& pending,
                   std::uint8_t key);
// The key right after "y"; the prefixes are appended to `pending`.
AppState parseYankTerminal(const AppState& app, std::int32_t count, std::uint8_t key, const Bytes& pending);
AppState parseYankGo(const AppState& app, std::int32_t count, std::uint8_t key);  // after "yg"
AppState parseYankInside(const AppState& app, std::uint8_t key);                  // after "yi"
AppState parseYankAround(const AppState& app, std::uint8_t key);                  // after "ya"
}  // namespace ParseYank

// The left and right arrows: with nothing pending or a count alone, the "h"
// and "l" moves with that count.
namespace LeftArrow {
AppState parse(const AppState& app, const Bytes& pending);
}  // namespace LeftArrow

namespace RightArrow {
AppState parse(const AppState& app, const Bytes& pending);
}  // namespace RightArrow

}  // namespace quirn::NormalMode
