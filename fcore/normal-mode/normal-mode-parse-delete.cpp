// The delete grammar: the key after "d" (or "yd"), and after its prefixes
// "f" "t" "F" "T" (a character), "i" "a" (a text object) and "g".
#include <cstdint>
#include <optional>

#include "fcore/normal-mode/normal-delete.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "fcore/normal-mode/normal-mode.h"
#include "lib/base/checked.h"

namespace quirn::NormalMode {

namespace {

// The bracket pair a key names, by either of its characters.
struct Pair {
  std::uint8_t open, close;
};
// Either half gives the same pair, so "di(" and "di)" act alike. Any other key gives nullopt,
// which the callers turn into a dropped command.
std::optional<Pair> pairOf(std::uint8_t key) {
  switch (key) {
    case '(': case ')': return Pair{'(', ')'};
    case '[': case ']': return Pair{'[', ']'};
    case '<': case '>': return Pair{'<', '>'};
    case '{': case '}': return Pair{'{', '}'};
    default: return std::nullopt;
  }
}

// One grammar over the instance D, so both parsers accept the same keys.
template <class D>
struct DeleteGrammar {
  // `operatorIndex` is where the "d" stands in `pending`, and `key` is the new key, not yet part
  // of `pending`. With pending "d" and index 0, the prefix index 1 equals the size, so the key
  // itself picks the deletion. With pending "df" the byte at 1 is "f", and the key is its target.
  // After "yd" the index is 1, so the same test works one place further on.
  static AppState parseDelete(const AppState& app, std::int32_t count, std::int32_t operatorIndex,
                              const Bytes& pending, std::uint8_t key) {
    const std::int32_t prefixIndex = checked::inc(operatorIndex);
    if (prefixIndex == pending.size()) return parseDeleteTerminal(app, count, key, pending);
    switch (pending.at(prefixIndex)) {
      // The target goes on as typed, with no look at its meaning as a command: "dfd" deletes to a
      // "d" and not a line.
      case 'f': return D::deleteToNextChr(app, count, key);
      case 't': return D::deleteTillNextChr(app, count, key);
      case 'F': return D::deleteToPrevChr(app, count, key);
      case 'T': return D::deleteTillPrevChr(app, count, key);
      // The count is not handed on for text objects, so "3diw" does the same as "diw".
      case 'i': return parseDeleteInside(app, key);
      case 'a': return parseDeleteAround(app, key);
      case 'g': return parseDeleteGo(app, count, key);
      default: return NormalModeWith::clear(app);
    }
  }

  static AppState parseDeleteTerminal(const AppState& app, std::int32_t count, std::uint8_t key,
                                      const Bytes& pending) {
    switch (key) {
      case 'd': return D::deleteLine(app, count);
      case 'j': return D::deleteLineDown(app, count);
      case 'k': return D::deleteLineUp(app, count);
      case 'w': return D::deleteWord(app, count);
      case 'W': return D::deleteWORD(app, count);
      // `template` is required because D is a template parameter: without it the "<" after
      // deleteByDfa would be read as a comparison.
      case 'b': return D::template deleteByDfa<DeleteMotion::WordStart>(app, count);
      case 'B': return D::template deleteByDfa<DeleteMotion::WORDStart>(app, count);
      case 'e': return D::template deleteByDfa<DeleteMotion::WordEnd>(app, count);
      case 'E': return D::template deleteByDfa<DeleteMotion::WORDEnd>(app, count);
      case 'h': return D::deleteCharsLeft(app, count);
      // Shares its code with "x", so it stops before the LF that ends the line and does nothing on
      // an LF.
      case 'l': return D::removeChr(app, count);
      // From here to "G" the deletions take no count; one typed before them is dropped.
      case '0': return D::deleteToLineStart(app);
      case '^': return D::deleteToFirstNonSpaceChr(app);
      case '$': return D::deleteToEndOfLine(app);
      case '%': return D::deletePair(app);
      case 'G': return D::deleteToEnd(app);
      case 'n': return D::deleteToNextMatch(app, count);
      case 'N': return D::deleteToPrevMatch(app, count);
      // These keys do not finish a command. They must match the prefixes that parseDelete switches
      // on: one listed only here would be stored and then cleared by the next key.
      case 'f': case 't': case 'F': case 'T': case 'i': case 'a': case 'g':
        return appendChr(app, pending, key);
      default: return NormalModeWith::clear(app);
    }
  }

  static AppState parseDeleteInside(const AppState& app, std::uint8_t key) {
    if (key == 'w') return D::deleteInsideWord(app);
    if (key == 'W') return D::deleteInsideWORD(app);
    std::optional<Pair> pair = pairOf(key);
    // The word keys are tested first, since pairOf knows only brackets; what is left after both
    // tests cancels the command.
    if (!pair) return NormalModeWith::clear(app);
    return D::deleteInsidePair(app, pair->open, pair->close);
  }

  static AppState parseDeleteAround(const AppState& app, std::uint8_t key) {
    if (key == 'w') return D::deleteAroundWord(app);
    if (key == 'W') return D::deleteAroundWORD(app);
    std::optional<Pair> pair = pairOf(key);
    if (!pair) return NormalModeWith::clear(app);
    return D::deleteAroundPair(app, pair->open, pair->close);
  }

  // Reached with "g" already pending, so the "g" case here is the second one of "dgg". That one
  // ignores the count, while "dge" and "dgE" use it.
  static AppState parseDeleteGo(const AppState& app, std::int32_t count, std::uint8_t key) {
    switch (key) {
      case 'e': return D::deleteToEndOfPrevWord(app, count);
      case 'E': return D::deleteToEndOfPrevWORD(app, count);
      case 'g': return D::deleteToStart(app);
      default: return NormalModeWith::clear(app);
    }
  }
};

}  // namespace

// Plain "d": the NormalDelete instance sends its redraw and no YANK.
AppState ParseDelete::parseDelete(const AppState& app, std::int32_t count, std::int32_t operatorIndex,
                                  const Bytes& pending, std::uint8_t key) {
  return DeleteGrammar<NormalDelete>::parseDelete(app, count, operatorIndex, pending, key);
}

// "yd": the same keys through NormalYankDelete, which also sends the removed text as a YANK. The
// index passed in must be that of the "d", not of the "y".
AppState ParseYankDelete::parseDelete(const AppState& app, std::int32_t count, std::int32_t operatorIndex,
                                      const Bytes& pending, std::uint8_t key) {
  return DeleteGrammar<NormalYankDelete>::parseDelete(app, count, operatorIndex, pending, key);
}

}  // namespace quirn::NormalMode
