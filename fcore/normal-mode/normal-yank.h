// NormalYank: the yanks of normal mode. Each copies one range of the text
// into a single YANK and changes nothing the user sees: text, cursor, view
// and match list stay, no frame is built, the pending command is emptied. A
// yank that finds nothing to copy is dropped and sends nothing; an empty
// range that was found still sends an empty YANK.
//
// c is the cursor, n the count. Every lookup starts with the buffer's
// editing point moved to where the lookup begins, and the result keeps that
// buffer (same text).
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"

namespace quirn::NormalYank {

// A counted motion: (buffer at the start, start, count) -> index.
using Motion = std::int32_t (*)(const LineGap&, std::int32_t, std::int32_t);

// The common end: [YANK text], the pending command cleared, `buffer` kept.
AppState finish(const AppState& app, const LineGap& buffer, const Bytes& text);

AppState yankLine(const AppState& app, std::int32_t count);    // yy: n lines from the cursor's line
AppState yankLineUp(const AppState& app, std::int32_t count);  // yk: the cursor's line and n above
AppState yankLeft(const AppState& app, std::int32_t count);    // yh: within the line
AppState yankRight(const AppState& app, std::int32_t count);   // yl: within the line
AppState yankToStartOfLine(const AppState& app);               // y0
AppState yankToFirstNonSpaceChr(const AppState& app);          // y^

// [c, motion(c)): y$ yw yW ye yE.
AppState yankWhenMovingForward(const AppState& app, std::int32_t count, Motion motion);
// [motion(c), c): yb yB.
AppState yankWhenMovingBack(const AppState& app, std::int32_t count, Motion motion);
// [motion(c), c + 1): yge ygE.
AppState yankWhenMovingBackPlusOne(const AppState& app, std::int32_t count, Motion motion);

// The motion of y$: through the line's last character, nothing on an LF.
std::int32_t toEndOfLine(const LineGap& buffer, std::int32_t cursor, std::int32_t count);

AppState yankToEndOfText(const AppState& app);     // yG: the text's last character excluded
AppState yankToStart(const AppState& app);         // ygg: through the cursor line's LF
AppState yankToMatchingPair(const AppState& app);  // y%: both brackets included
AppState yankToNextMatch(const AppState& app, std::int32_t count);  // yn
AppState yankToPrevMatch(const AppState& app, std::int32_t count);  // yN

AppState yankToNextChr(const AppState& app, std::int32_t count, std::uint8_t chr);    // yf
AppState yankTillNextChr(const AppState& app, std::int32_t count, std::uint8_t chr);  // yt
AppState yankToPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr);    // yF
AppState yankTillPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr);  // yT

// Text objects. The word objects take the word (WORD) under the cursor as
// the word automata find it, so from blanks or an LF the neighbouring words
// come along; a lone LF is dropped.
AppState yankInsideWord(const AppState& app);  // yiw
AppState yankInsideWORD(const AppState& app);  // yiW

// The bracket objects: an opening bracket takes the nearest one at or
// before the cursor, a closing bracket the nearest at or after it (after it
// at index 0), and the partner is found by matching; the pair need not
// enclose the cursor. Inside excludes the brackets, around includes them.
AppState yankInsideChrOpen(const AppState& app, std::uint8_t open);
AppState yankInsideChrClose(const AppState& app, std::uint8_t close);
AppState yankAroundChrOpen(const AppState& app, std::uint8_t open);
AppState yankAroundChrClose(const AppState& app, std::uint8_t close);

// The end of the bracket objects: dropped for a length of 0 or less.
AppState finishAfterYankInside(const AppState& app, const LineGap& buffer, std::int32_t start, std::int32_t length);

}  // namespace quirn::NormalYank
