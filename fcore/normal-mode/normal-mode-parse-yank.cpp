/*
 * Maps the keys typed after "y" to yanks, one key per call. parseYank looks at what already
 * follows the "y" in the pending bytes: if nothing does, parseYankTerminal either runs a yank or
 * stores the key as a prefix, and otherwise the stored prefix decides how the new key is read.
 * Keys that fit nowhere clear the command. Two routes also change the text, "yd" and "yx", and
 * both go through the yanking instance of the deletions.
 */
#include <cstdint>

#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "fcore/normal-mode/normal-delete.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "fcore/normal-mode/normal-mode.h"
#include "fcore/normal-mode/normal-yank.h"
#include "lib/base/checked.h"

namespace quirn::NormalMode::ParseYank {

namespace {

// The two tests share no key, so the order in which the callers try them does not matter.
bool isOpenBracket(std::uint8_t key) { return key == '(' || key == '[' || key == '{' || key == '<'; }
bool isCloseBracket(std::uint8_t key) { return key == ')' || key == ']' || key == '}' || key == '>'; }

}  // namespace

AppState parseYank(const AppState& app, std::int32_t count, std::int32_t yankIndex, const Bytes& pending,
                   std::uint8_t key) {
  // When "y" is the last pending byte, the key comes straight after it. With pending "2yi" the "y"
  // is at 1 and the last index is 2, so the byte at 2, "i", selects parseYankInside and a key "w"
  // yanks the inner word.
  if (yankIndex == checked::dec(pending.size())) return parseYankTerminal(app, count, key, pending);
  switch (pending.at(checked::inc(yankIndex))) {
    // The target is taken as it is, whatever byte it is.
    case 'f': return NormalYank::yankToNextChr(app, count, key);
    case 't': return NormalYank::yankTillNextChr(app, count, key);
    case 'F': return NormalYank::yankToPrevChr(app, count, key);
    case 'T': return NormalYank::yankTillPrevChr(app, count, key);
    case 'g': return parseYankGo(app, count, key);
    case 'i': return parseYankInside(app, key);
    case 'a': return parseYankAround(app, key);
    // The index moves on to the "d", which the delete grammar takes as its operator. With pending
    // "ydi" and "y" at 0 it gets 1, finds the "i" at 2 and reads the key as a text object.
    case 'd': return ParseYankDelete::parseDelete(app, count, checked::inc(yankIndex), pending, key);
    default: return NormalModeWith::clear(app);
  }
}

AppState parseYankTerminal(const AppState& app, std::int32_t count, std::uint8_t key, const Bytes& pending) {
  switch (key) {
    case 'y': return NormalYank::yankLine(app, count);
    case 'k': return NormalYank::yankLineUp(app, count);
    case 'h': return NormalYank::yankLeft(app, count);
    case 'l': return NormalYank::yankRight(app, count);
    case '0': return NormalYank::yankToStartOfLine(app);
    case '^': return NormalYank::yankToFirstNonSpaceChr(app);
    // The count is fixed at 1, so "3y$" yanks the same text as "y$".
    case '$': return NormalYank::yankWhenMovingForward(app, 1, NormalYank::toEndOfLine);
    case 'w': return NormalYank::yankWhenMovingForward(app, count, ViWordDfa::StartOfNextWord::next);
    case 'W': return NormalYank::yankWhenMovingForward(app, count, ViCapsWordDfa::StartOfNextWORD::next);
    case 'e': return NormalYank::yankWhenMovingForward(app, count, ViWordDfa::EndOfCurrentWord::next);
    case 'E': return NormalYank::yankWhenMovingForward(app, count, ViCapsWordDfa::EndOfCurrentWORD::next);
    case 'b': return NormalYank::yankWhenMovingBack(app, count, ViWordDfa::StartOfCurrentWord::prev);
    case 'B': return NormalYank::yankWhenMovingBack(app, count, ViCapsWordDfa::StartOfCurrentWORD::prev);
    case 'G': return NormalYank::yankToEndOfText(app);
    case '%': return NormalYank::yankToMatchingPair(app);
    case 'n': return NormalYank::yankToNextMatch(app, count);
    case 'N': return NormalYank::yankToPrevMatch(app, count);
    // Deletes as well as yanks: the characters "x" would remove are sent as a YANK, behind the
    // redraw. On an LF nothing is removed or sent.
    case 'x': return NormalYankDelete::removeChr(app, count);
    // Each prefix stored here needs its case in parseYank, or the following key would clear the
    // command.
    case 'f': case 't': case 'F': case 'T': case 'g': case 'i': case 'a': case 'd':
      return appendChr(app, pending, key);
    default: return NormalModeWith::clear(app);  // "j" and a count after "y" among them
  }
}

AppState parseYankGo(const AppState& app, std::int32_t count, std::uint8_t key) {
  switch (key) {
    case 'g': return NormalYank::yankToStart(app);
    case 'e': return NormalYank::yankWhenMovingBackPlusOne(app, count, ViWordDfa::EndOfPrevWord::prev);
    case 'E': return NormalYank::yankWhenMovingBackPlusOne(app, count, ViCapsWordDfa::EndOfPrevWORD::prev);
    default: return NormalModeWith::clear(app);
  }
}

// No count arrives here, so one typed earlier has no effect on a text object.
AppState parseYankInside(const AppState& app, std::uint8_t key) {
  if (key == 'w') return NormalYank::yankInsideWord(app);
  if (key == 'W') return NormalYank::yankInsideWORD(app);
  // Unlike the delete grammar, which turns either bracket into a pair, this passes on the typed
  // bracket alone and picks the function by which half it is.
  if (isOpenBracket(key)) return NormalYank::yankInsideChrOpen(app, key);
  if (isCloseBracket(key)) return NormalYank::yankInsideChrClose(app, key);
  return NormalModeWith::clear(app);
}

// There is no around-word yank.
AppState parseYankAround(const AppState& app, std::uint8_t key) {
  if (isOpenBracket(key)) return NormalYank::yankAroundChrOpen(app, key);
  if (isCloseBracket(key)) return NormalYank::yankAroundChrClose(app, key);
  return NormalModeWith::clear(app);
}

}  // namespace quirn::NormalMode::ParseYank
