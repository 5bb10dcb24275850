/*
 * Turns one normal-mode input message into the next AppState. A typed character goes through
 * update to parseNormalModeCommand, which splits the pending bytes into a count and a rest: with
 * no rest the single-key table decides, otherwise the prefix byte picks the grammar that gets the
 * key. The left and right arrows read the same bytes through parseArrow, while indent and dedent
 * walk the text line by line and merge their changes into one edit. Between keys the only parser
 * state is the pending bytes stored in the mode, and appendChr stores a longer copy of them.
 */
#include "fcore/normal-mode/normal-mode.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-l-dfa.h"
#include "fcore/cursor/cursor.h"
#include "fcore/move/make-dfa-move.h"
#include "fcore/move/make-move.h"
#include "fcore/normal-mode/normal-delete.h"
#include "fcore/normal-mode/normal-finish.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "fcore/normal-mode/normal-move.h"
#include "fcore/normal-mode/normal-search-finish.h"
#include "lib/base/checked.h"
#include "lib/base/failure.h"

namespace quirn::NormalMode {

namespace {

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The value of the first `numLength` bytes of `pending`, all digits; 1 for none.
std::int32_t scanCount(const Bytes& pending, std::int32_t numLength) {
  if (numLength == 0) return 1;
  std::int32_t count = 0;
  // For "12" the count goes 0, 1, 12. Both steps are checked, so a long run of digits raises
  // instead of wrapping to a negative count.
  for (std::int32_t i = 0; i < numLength; ++i) count = checked::add(checked::mul(count, 10), pending.at(i) - '0');
  return count;
}

// What an arrow completes: a move after a count alone (or nothing), a
// deletion after exactly "d" or "yd", the unfinished yank after a lone "y";
// anything else pending is cleared.
enum class ArrowCommand : std::uint8_t { Move, Delete, YankDelete, Yank, Clear };

struct ArrowParse {
  ArrowCommand command;
  std::int32_t count;
};

ArrowParse parseArrow(const Bytes& pending) {
  const std::int32_t numLength = getNumLength(pending, 0);
  const std::int32_t count = scanCount(pending, numLength);
  const std::int32_t rest = pending.size() - numLength;
  // "3" gives Move with 3, and empty pending bytes give Move with 1.
  if (rest == 0) return {ArrowCommand::Move, count};
  const std::uint8_t op = pending.at(numLength);
  if (op == 'd' && rest == 1) return {ArrowCommand::Delete, count};
  if (op == 'y' && rest == 1) return {ArrowCommand::Yank, count};
  // rest == 2 is tested first, which keeps the index numLength + 1 inside the bytes: in "3yd"
  // numLength is 1 and the "d" sits at 2.
  if (op == 'y' && rest == 2 && pending.at(checked::inc(numLength)) == 'd') return {ArrowCommand::YankDelete, count};
  return {ArrowCommand::Clear, count};
}

// Motion is the arrow's move; Deletion picks the arrow's deletion of an
// instance.
template <class Motion, class Deletion>
AppState arrow(const AppState& app, const Bytes& pending, const char* yankMessage) {
  const ArrowParse p = parseArrow(pending);
  switch (p.command) {
    case ArrowCommand::Move: return MakeDfaMove<Motion>::move(app, p.count);
    case ArrowCommand::Delete: return Deletion::template run<NormalDelete>(app, p.count);
    case ArrowCommand::YankDelete: return Deletion::template run<NormalYankDelete>(app, p.count);
    case ArrowCommand::Yank: fail(FailKind::Fail, yankMessage);
    case ArrowCommand::Clear: break;
  }
  return NormalModeWith::clear(app);
}

// The direction is fixed here and the class D is chosen by the caller, so one arrow function
// covers plain and yanking deletions. D needs a static deleteCharsLeft(app, count).
struct DeleteLeft {
  template <class D>
  static AppState run(const AppState& app, std::int32_t count) { return D::deleteCharsLeft(app, count); }
};
struct DeleteRight {
  template <class D>
  static AppState run(const AppState& app, std::int32_t count) { return D::removeChr(app, count); }
};

// Search starts with an empty string, no matches, and its cursor and scroll at 0; only the flag
// differs between "/" (0) and "?" (1).
AppState enterSearch(const AppState& app, std::int32_t caseSensitive) {
  return NormalSearchFinish::onSearchChanged(app, caseSensitive, 0, 0, PersistentVector::empty(), {});
}

// Indent and dedent finish as the deletions do: the match list follows the
// new text.
AppState finishLines(const AppState& app, const LineGap& buffer, const SearchList::Edit& edit,
                     std::int32_t cursorIdx) {
  return NormalDelete::finishAfterDeletingBuffer(app, buffer, edit, cursorIdx, {});
}

// The step from the line that starts at `lineStart` to the next one: `end`
// is the line's last character (lineStart on an empty line), `next` the
// first character of the following line, none on the last line.
struct LineStep {
  // Holds the text after the change, so `end` and `next` are indices into this text and not into
  // the one before it.
  LineGap buffer;
  std::int32_t end;
  std::optional<std::int32_t> next;
  SearchList::Edit edit = {};  // what the step changed
};

// In "ab\ncd" the line at 0 has end 1 and next 3. The line at 3 has no LF, so the motion's 5 is
// cut to 4 and no next line is reported.
LineStep nextLine(LineGap buffer, std::int32_t lineStart) {
  buffer = LineGap::goToIdx(buffer, lineStart);
  // On a last line without an LF the end-of-line motion gives the text's
  // length: the line's last character is the one before.
  const std::int32_t end =
      std::min(ViDlrDfa::ViDlr::next(buffer, lineStart), std::max(checked::dec(buffer.textLength), 0));
  buffer = LineGap::goToIdx(buffer, end);
  const std::int32_t next = ViLDfa::ViL::next(buffer, end, 1);
  // Past the text's final LF there is no line, though the character-right
  // motion lands there.
  const bool more = next != end && next < buffer.textLength;
  return {std::move(buffer), end, more ? std::optional<std::int32_t>(next) : std::nullopt};
}

const Bytes& indentUnit() {
  static const Bytes unit = bytesOf("  ");
  return unit;
}

// Dedents the line that holds `index`.
LineStep dedentOne(const LineGap& buffer, std::int32_t index) {
  LineGap b = LineGap::goToIdx(buffer, index);
  const std::int32_t lineStart = Cursor::vi0(b, index);
  b = LineGap::goToIdx(b, lineStart);
  // Five leading spaces give 2, one gives 1 and none gives 0, in which case the text and the edit
  // stay untouched.
  const std::int32_t spaces = std::min(checked::sub(Cursor::firstNonSpaceChr(b, lineStart), lineStart), 2);
  if (spaces >= 1) b = LineGap::delete_(b, lineStart, spaces);
  // Measured after the deletion, because dedentLine needs `end` and `next` in the shortened text.
  LineStep step = nextLine(std::move(b), lineStart);
  if (spaces >= 1) step.edit = {lineStart, spaces, 0};
  return step;
}

}  // namespace

AppState update(const AppState& app, const Bytes& pending, const InputMsg& msg) {
  switch (msg.kind) {
    case InputMsg::Kind::CHAR:
      return parseNormalModeCommand(app, pending, msg.chr);
    case InputMsg::Kind::ARROW_LEFT:
      return LeftArrow::parse(app, pending);
    case InputMsg::Kind::ARROW_RIGHT:
      return RightArrow::parse(app, pending);
    case InputMsg::Kind::RESIZE:
      return NormalFinish::resizeText(app, msg.width, msg.height);
    case InputMsg::Kind::ESCAPE:
    case InputMsg::Kind::ENTER:
    case InputMsg::Kind::BACKSPACE:
    case InputMsg::Kind::ARROW_UP:
    case InputMsg::Kind::ARROW_DOWN:
      break;
  }
  return NormalModeWith::clear(app);
}

AppState parseNormalModeCommand(const AppState& app, const Bytes& pending, std::uint8_t key) {
  const std::int32_t numLength = getNumLength(pending, 0);
  const std::int32_t count = scanCount(pending, numLength);
  // "12" then "j" reaches parseChr with 12; "2d" then "w" reaches parseAfterCount with numLength
  // 1, the index of "d".
  if (numLength == pending.size()) return parseChr(app, count, key, pending);
  return parseAfterCount(app, count, pending, key, numLength);
}

std::int32_t getNumLength(const Bytes& pending, std::int32_t i) {
  while (i < pending.size() && isDigit(pending.at(i))) i = checked::inc(i);
  return i;
}

// `pending` comes along with the count because a count of 1 is ambiguous: it stands for no digits
// as well as for "1", and "0" and "G" must tell these apart.
AppState parseChr(const AppState& app, std::int32_t count, std::uint8_t key, const Bytes& pending) {
  switch (key) {
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
    case 'c': case 'd': case 'f': case 'g': case 't': case 'y': case 'F': case 'T':
      return appendChr(app, pending, key);
    case '0':
      // After a digit, "0" is part of the count.
      if (!pending.empty()) return appendChr(app, pending, key);
      return MakeMove<StepMotion::LineStart>::move(app, 1);
    case 'h': return MakeDfaMove<DfaMotion::Left>::move(app, count);
    case 'l': return MakeDfaMove<DfaMotion::Right>::move(app, count);
    case 'w': return MakeDfaMove<DfaMotion::NextWord>::move(app, count);
    case 'W': return MakeDfaMove<DfaMotion::NextWORD>::move(app, count);
    case 'b': return MakeDfaMove<DfaMotion::WordStart>::move(app, count);
    case 'B': return MakeDfaMove<DfaMotion::WORDStart>::move(app, count);
    case 'e': return MakeDfaMove<DfaMotion::WordEnd>::move(app, count);
    case 'E': return MakeDfaMove<DfaMotion::WORDEnd>::move(app, count);
    // The count is not passed on: the motion runs once whatever was typed.
    case '$': return MakeDfaMove<DfaMotion::LineEnd>::move(app, 1);
    case 'j': return NormalMove::moveCursorDown(app, count);
    case 'k': return NormalMove::moveCursorUp(app, count);
    case '^': return NormalMove::firstNonSpaceChr(app);
    case '%': return NormalMove::moveToMatchingPair(app);
    case 'G':
      if (pending.empty()) return NormalMove::moveToEnd(app);
      if (count == 1) return NormalMove::moveToStart(app);
      return NormalMove::moveToLine(app, checked::dec(count));
    case 'n': return NormalMove::moveToNextMatch(app, count);
    case 'N': return NormalMove::moveToPrevMatch(app, count);
    case '>': return indnetLine(app, count);
    case '<': return dedentLine(app, count);
    case 'x': return NormalDelete::removeChr(app, count);
    case 'D': return NormalDelete::deleteToEndOfLine(app);
    case 'J': return NormalDelete::removeLineBreaks(app, count);
    case 'z': return NormalFinish::centreToCursor(app);
    case '/': return enterSearch(app, 0);
    case '?': return enterSearch(app, 1);
    default: return NormalModeWith::clear(app);
  }
}

AppState parseAfterCount(const AppState& app, std::int32_t count, const Bytes& pending, std::uint8_t key,
                         std::int32_t numLength) {
  switch (pending.at(numLength)) {
    // The character to find is taken as it is, whatever byte it is.
    case 'f': return NormalMove::toNextChr(app, count, key);
    case 't': return NormalMove::tillNextChr(app, count, key);
    case 'F': return NormalMove::toPrevChr(app, count, key);
    case 'T': return NormalMove::tillPrevChr(app, count, key);
    // Operators get the whole of `pending` and the operator's index, since their commands can run
    // over several keys; the finds above need just the key.
    case 'd': return ParseDelete::parseDelete(app, count, numLength, pending, key);
    case 'y': return ParseYank::parseYank(app, count, numLength, pending, key);
    case 'g': return parseGo(app, count, key);
    default: return NormalModeWith::clear(app);  // "c" and nothing else completes
  }
}

AppState parseGo(const AppState& app, std::int32_t count, std::uint8_t key) {
  switch (key) {
    case 'g': return NormalMove::moveToStart(app);
    case 'e': return MakeDfaMove<DfaMotion::PrevWordEnd>::move(app, count);
    case 'E': return MakeDfaMove<DfaMotion::PrevWORDEnd>::move(app, count);
    default: return NormalModeWith::clear(app);
  }
}

AppState appendChr(const AppState& app, const Bytes& pending, std::uint8_t key) {
  Bytes longer = Bytes::append(pending, 1, [key](std::uint8_t* out) { *out = key; }, 0);
  return NormalModeWith::mode(app, Mode::NORMAL_MODE(std::move(longer)), {});
}

// Walks down the text, inserting at one line start after another. Later indices come from the text
// that already holds the earlier insertions, so in "ab\ncd" the second line is found at 5, not 3.
AppState indnetLine(const AppState& app, std::int32_t count) {
  LineGap buffer = app.buffer;
  SearchList::Edit edit;
  std::int32_t index = app.cursorIdx;
  for (; count > 0; count = checked::dec(count)) {
    buffer = LineGap::goToIdx(buffer, index);
    const std::int32_t lineStart = Cursor::vi0(buffer, index);
    // The edit is merged with the ones before it, against the length of the text before the
    // command, which stays fixed through the loop.
    edit = SearchList::Edit::then(edit, {lineStart, 0, indentUnit().size()}, app.buffer.textLength);
    LineStep step = nextLine(LineGap::insert(buffer, lineStart, indentUnit()), lineStart);
    buffer = std::move(step.buffer);
    if (!step.next) break;
    index = *step.next;
  }
  // The text has only grown, so the old cursor index is still inside it.
  return finishLines(app, buffer, edit, app.cursorIdx);
}

AppState dedentLine(const AppState& app, std::int32_t count) {
  // The first line is handled apart from the loop, since its `end` also bounds the cursor. With "
  // ab" and the cursor at 3, two spaces go, `end` becomes 1 and so does the cursor.
  LineStep step = dedentOne(app.buffer, app.cursorIdx);
  SearchList::Edit edit = step.edit;
  // Only the cursor's own line can shorten under the cursor.
  const std::int32_t cursorIdx = std::min(app.cursorIdx, step.end);
  for (count = checked::dec(count); count > 0 && step.next; count = checked::dec(count)) {
    // dedentOne builds a full new step before the assignment, so it may read the old step's buffer
    // by reference.
    step = dedentOne(step.buffer, *step.next);
    edit = SearchList::Edit::then(edit, step.edit, app.buffer.textLength);
  }
  return finishLines(app, step.buffer, edit, cursorIdx);
}

namespace LeftArrow {

AppState parse(const AppState& app, const Bytes& pending) {
  return arrow<DfaMotion::Left, DeleteLeft>(app, pending, "left-arrow-yank unimplemnted");
}

}  // namespace LeftArrow

namespace RightArrow {

AppState parse(const AppState& app, const Bytes& pending) {
  return arrow<DfaMotion::Right, DeleteRight>(app, pending, "right-arrow-yank unimplemnted");
}

}  // namespace RightArrow

}  // namespace quirn::NormalMode
