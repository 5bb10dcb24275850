/*
 * Turns the outcome of a command, or a new window size, into the next state together with a full
 * redraw. The buffer is first moved to the cursor, where line number and scroll column are read
 * off as needed, and then to the first visible line, where textFrame starts drawing. That same
 * repositioned buffer is stored in the new state.
 */
#include "fcore/normal-mode/normal-finish.h"

#include "fcore/normal-mode/normal-mode-with.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "fcore/text-scroll/text-scroll.h"

namespace quirn::NormalFinish {

// Width and height are parameters rather than read from a state, because resizeText draws for a
// size that its `app` does not hold yet.
std::vector<float> textFrame(const LineGap& atStart, std::int32_t startLine, std::int32_t cursorIdx,
                             std::int32_t scrollColumn, const MatchList& searchList, std::int32_t width,
                             std::int32_t height) {
  return NormalModeTextBuilder::startFrame(atStart, startLine, cursorIdx, scrollColumn, searchList,
                                           static_cast<float>(width), static_cast<float>(height), width, height, {});
}

AppState buildTextAndClear(const AppState& app, const LineGap& buffer, std::int32_t cursorIdx, MatchList searchList,
                           List<DrawMsg> msgs) {
  LineGap atCursor = LineGap::goToIdx(buffer, cursorIdx);
  std::int32_t scroll = TextScroll::getScrollColumn(atCursor, cursorIdx, app.visualScrollColumn, app.windowWidth);
  std::int32_t cursorLine = LineGap::idxToLineNumber(atCursor, cursorIdx);
  std::int32_t start = TextScroll::getStartLine(atCursor.lineLength, app.windowHeight, cursorLine, app.startLine);
  LineGap atStart = LineGap::goToLine(atCursor, start);
  // The frame has to be built before the return below, which moves both atStart and searchList
  // into the new state.
  std::vector<float> v = textFrame(atStart, start, cursorIdx, scroll, searchList, app.windowWidth, app.windowHeight);
  return NormalModeWith::bufferAndCursorIdx(app, std::move(atStart), cursorIdx, start, scroll, std::move(searchList),
                                            List<DrawMsg>::cons(DrawMsg::DRAW(std::move(v)), std::move(msgs)),
                                            Mode::NORMAL_MODE());
}

AppState resizeText(const AppState& app, std::int32_t width, std::int32_t height) {
  LineGap atCursor = LineGap::goToIdx(app.buffer, app.cursorIdx);
  std::int32_t scroll = TextScroll::getScrollColumn(atCursor, app.cursorIdx, app.visualScrollColumn, width);
  LineGap atStart = LineGap::goToLine(atCursor, app.startLine);
  std::vector<float> v = textFrame(atStart, app.startLine, app.cursorIdx, scroll, app.searchList, width, height);
  // The mode is carried over here, unlike in buildTextAndClear, so a half-typed command survives a
  // resize.
  return NormalModeWith::bufferAndSize(app, width, height, std::move(atStart), scroll,
                                       {DrawMsg::DRAW(std::move(v))});
}

AppState centreToCursor(const AppState& app) {
  LineGap atCursor = LineGap::goToIdx(app.buffer, app.cursorIdx);
  std::int32_t cursorLine = LineGap::idxToLineNumber(atCursor, app.cursorIdx);
  std::int32_t start = TextScroll::getLineCentre(cursorLine, app.windowHeight);
  LineGap atStart = LineGap::goToLine(atCursor, start);
  std::vector<float> v = textFrame(atStart, start, app.cursorIdx, app.visualScrollColumn, app.searchList,
                                   app.windowWidth, app.windowHeight);
  AppState next = NormalModeWith::mode(app, Mode::NORMAL_MODE(), {DrawMsg::DRAW(std::move(v))});
  // NormalModeWith::mode copies the old start line and buffer, so both are replaced here;
  // otherwise the state would disagree with the frame just drawn. The scroll column stays as it
  // was.
  next.startLine = start;
  next.buffer = std::move(atStart);
  return next;
}

}  // namespace quirn::NormalFinish
