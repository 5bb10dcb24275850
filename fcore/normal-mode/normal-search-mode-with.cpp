/*
 * Builds the next AppState for search mode by copying `app` whole and replacing the fields a step
 * changes; what is not named in a function passes over unaltered.
 */
#include "fcore/normal-mode/normal-search-mode-with.h"

namespace quirn::NormalSearchModeWith {

// Leaves search: the match list and dfa are replaced together, while cursor and start line stay.
AppState returnToNormalMode(const AppState& app, MatchList searchList, List<DrawMsg> msgs, SearchDfa dfa,
                            LineGap buffer) {
  AppState next = app;
  next.searchList = std::move(searchList);
  next.msgs = std::move(msgs);
  next.mode = Mode::NORMAL_MODE();
  next.dfa = std::move(dfa);
  next.buffer = std::move(buffer);
  return next;
}

// searchList is not touched, so the matches of an unfinished search live in the mode alone.
AppState changeTempSearchString(const AppState& app, std::int32_t startLine, List<DrawMsg> msgs, Mode mode,
                                LineGap buffer) {
  AppState next = app;
  next.startLine = startLine;
  next.msgs = std::move(msgs);
  next.mode = std::move(mode);
  next.buffer = std::move(buffer);
  return next;
}

AppState bufferAndSize(const AppState& app, std::int32_t windowWidth, std::int32_t windowHeight,
                       std::int32_t startLine, List<DrawMsg> msgs, Mode mode, LineGap buffer) {
  AppState next = app;
  next.windowWidth = windowWidth;
  next.windowHeight = windowHeight;
  next.startLine = startLine;
  next.msgs = std::move(msgs);
  next.mode = std::move(mode);
  next.buffer = std::move(buffer);
  return next;
}

}  // namespace quirn::NormalSearchModeWith
