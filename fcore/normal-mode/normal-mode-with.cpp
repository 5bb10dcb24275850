/*
 * Builds each next state by copying the given one and overwriting some fields, leaving the
 * original untouched. Messages are replaced in every case, so those of the previous state are not
 * sent along again.
 */
#include "fcore/normal-mode/normal-mode-with.h"

namespace quirn::NormalModeWith {

// The cursor, start line and match list are kept, so they must still fit the buffer passed in.
AppState bufferMsgsAndMode(const AppState& app, LineGap buffer, List<DrawMsg> msgs, Mode mode) {
  AppState next = app;
  next.buffer = std::move(buffer);
  next.msgs = std::move(msgs);
  next.mode = std::move(mode);
  return next;
}

// Mode, cursor and start line stay as they were.
AppState bufferAndSize(const AppState& app, std::int32_t windowWidth, std::int32_t windowHeight, LineGap buffer,
                       std::int32_t visualScrollColumn, List<DrawMsg> msgs) {
  AppState next = app;
  next.windowWidth = windowWidth;
  next.windowHeight = windowHeight;
  next.buffer = std::move(buffer);
  next.visualScrollColumn = visualScrollColumn;
  next.msgs = std::move(msgs);
  return next;
}

AppState bufferAndCursorIdx(const AppState& app, LineGap buffer, std::int32_t cursorIdx, std::int32_t startLine,
                            std::int32_t visualScrollColumn, MatchList searchList, List<DrawMsg> msgs, Mode mode) {
  AppState next = app;
  next.buffer = std::move(buffer);
  next.cursorIdx = cursorIdx;
  next.startLine = startLine;
  next.visualScrollColumn = visualScrollColumn;
  next.searchList = std::move(searchList);
  next.msgs = std::move(msgs);
  next.mode = std::move(mode);
  return next;
}

AppState mode(const AppState& app, Mode mode, List<DrawMsg> msgs) {
  AppState next = app;
  next.mode = std::move(mode);
  next.msgs = std::move(msgs);
  return next;
}

// Only mode and messages change; text, cursor and view remain.
AppState clear(const AppState& app) { return mode(app, Mode::NORMAL_MODE(), {}); }

}  // namespace quirn::NormalModeWith
