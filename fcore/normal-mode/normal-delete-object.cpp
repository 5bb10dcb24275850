// The text-object deletions of MakeNormalDelete: words, WORDs and bracket
// pairs. The word objects are ranges for deleteAndFinish; the pair objects
// find their brackets and place the cursor themselves.
#include <algorithm>
#include <optional>
#include <utility>

#include "fcore/cursor/cursor.h"
#include "fcore/normal-mode/normal-delete.h"
#include "fcore/normal-mode/normal-mode-with.h"
#include "lib/base/checked.h"

namespace quirn {

namespace {

struct Run {
  std::int32_t first, last;
};

// The word, blank or punctuation run that holds the cursor's character.
Run wordRun(const LineGap& b, std::int32_t c) {
  const std::uint8_t chr = LineGap::sub(b, c);
  if (ChrClass::isWordChr(chr)) return {Cursor::firstContiguousAlpha(b, c), Cursor::lastContiguousAlpha(b, c)};
  if (ChrClass::isBlank(chr)) return {Cursor::firstContiguousSpace(b, c), Cursor::lastContiguousSpace(b, c)};
  return {Cursor::firstContiguousPunct(b, c), Cursor::lastContiguousPunct(b, c)};
}

Run wORDRun(const LineGap& b, std::int32_t c) {
  if (ChrClass::isBlank(LineGap::sub(b, c)))
    return {Cursor::firstContiguousSpace(b, c), Cursor::lastContiguousSpace(b, c)};
  return {Cursor::firstContiguousNonSpace(b, c), Cursor::lastContiguousNonSpace(b, c)};
}

// The brackets of the pair the cursor is on, encloses it or follows it: the
// open first. None when no open is found or its partner is missing.
std::optional<Run> findPair(const LineGap& b, std::int32_t c, std::uint8_t open, std::uint8_t close) {
  std::int32_t anchor = -1;
  if (c < b.textLength) {
    const std::uint8_t chr = LineGap::sub(b, c);
    if (chr == open || chr == close) anchor = c;
  }
  if (anchor < 0) anchor = Cursor::ToOpenChrPrev::foldPrev(b, c, open, close);
  if (anchor < 0) anchor = Cursor::ToNextChr::foldNext(b, c, 1, open);
  if (anchor < 0) return std::nullopt;
  const std::int32_t partner = Cursor::matchPair(b, anchor);
  if (partner < 0) return std::nullopt;
  return Run{std::min(anchor, partner), std::max(anchor, partner)};
}

// The inside objects: the run under the cursor, none on an LF.
template <class Delete, Run (*object)(const LineGap&, std::int32_t)>
AppState deleteRun(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  if (Cursor::isCursorAtStartOfLine(b, c)) return NormalModeWith::clear(app);
  const Run r = object(b, c);
  return Delete::deleteAndFinish(app, r.first, checked::inc(r.last) - r.first, b);
}

// The around objects, from `prev` through `next`; the text's end bounds an
// object that runs to it.
template <class Delete, std::int32_t (*prev)(const LineGap&, std::int32_t),
          std::int32_t (*next)(const LineGap&, std::int32_t)>
AppState deleteAround(const AppState& app) {
  const std::int32_t c = app.cursorIdx;
  LineGap b = LineGap::goToIdx(app.buffer, c);
  // Past the end there is no object; no state the editor reaches has its
  // cursor there.
  if (c >= b.textLength) return NormalModeWith::clear(app);
  const std::int32_t first = prev(b, c);
  const std::int32_t end = std::min(checked::inc(next(b, c)), b.textLength);
  return Delete::deleteAndFinish(app, first, end - first, b);
}

}  // namespace

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteInsideWord(const AppState& app) {
  return deleteRun<MakeNormalDelete, wordRun>(app);
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteInsideWORD(const AppState& app) {
  return deleteRun<MakeNormalDelete, wORDRun>(app);
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteAroundWord(const AppState& app) {
  return deleteAround<MakeNormalDelete, Cursor::aroundWordPrev, Cursor::aroundWordNext>(app);
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteAroundWORD(const AppState& app) {
  return deleteAround<MakeNormalDelete, Cursor::aroundWORDPrev, Cursor::aroundWORDNext>(app);
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteInsidePair(const AppState& app, std::uint8_t open, std::uint8_t close) {
  LineGap b = LineGap::goToIdx(app.buffer, app.cursorIdx);
  const std::optional<Run> pair = findPair(b, app.cursorIdx, open, close);
  if (!pair || pair->last == pair->first + 1) return NormalModeWith::clear(app);
  return finishDeletingInsidePair(app, b, pair->first, pair->last);
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::finishDeletingInsidePair(const AppState& app, const LineGap& buffer,
                                                              std::int32_t lo, std::int32_t hi) {
  const std::int32_t start = checked::inc(lo);
  const std::int32_t length = hi - start;
  List<DrawMsg> msgs = initMsgs(buffer, start, length);
  // Both brackets stay, so the cursor rests on the open one.
  return finishAfterDeletingBuffer(app, LineGap::delete_(buffer, start, length), {start, length, 0}, lo,
                                   std::move(msgs));
}

template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::deleteAroundPair(const AppState& app, std::uint8_t open, std::uint8_t close) {
  LineGap b = LineGap::goToIdx(app.buffer, app.cursorIdx);
  const std::optional<Run> pair = findPair(b, app.cursorIdx, open, close);
  if (!pair) return NormalModeWith::clear(app);
  return finishDeleteAroundPair(app, b, pair->first, pair->last);
}

// The usual rules settle the cursor: off the LF that ends a non-empty line,
// and also inside a text whose end the pair was, and a lone LF for a text the
// pair took whole.
template <class InitMsgs>
AppState MakeNormalDelete<InitMsgs>::finishDeleteAroundPair(const AppState& app, const LineGap& buffer,
                                                            std::int32_t lo, std::int32_t hi) {
  return deleteAndFinish(app, lo, checked::inc(hi) - lo, buffer);
}

#define QUIRN_TEXT_OBJECT_DELETIONS(Msgs)                                                                        \
  template AppState MakeNormalDelete<Msgs>::deleteInsideWord(const AppState&);                                 \
  template AppState MakeNormalDelete<Msgs>::deleteInsideWORD(const AppState&);                                 \
  template AppState MakeNormalDelete<Msgs>::deleteAroundWord(const AppState&);                                 \
  template AppState MakeNormalDelete<Msgs>::deleteAroundWORD(const AppState&);                                 \
  template AppState MakeNormalDelete<Msgs>::deleteInsidePair(const AppState&, std::uint8_t, std::uint8_t);     \
  template AppState MakeNormalDelete<Msgs>::finishDeletingInsidePair(const AppState&, const LineGap&,          \
                                                                     std::int32_t, std::int32_t);              \
  template AppState MakeNormalDelete<Msgs>::deleteAroundPair(const AppState&, std::uint8_t, std::uint8_t);     \
  template AppState MakeNormalDelete<Msgs>::finishDeleteAroundPair(const AppState&, const LineGap&,            \
                                                                   std::int32_t, std::int32_t);

// The members are defined here, apart from the rest of the module, so each
// is instantiated on its own for both instances.
QUIRN_TEXT_OBJECT_DELETIONS(NoDeleteMsgs)
QUIRN_TEXT_OBJECT_DELETIONS(YankDeleteMsgs)

#undef QUIRN_TEXT_OBJECT_DELETIONS

}  // namespace quirn
