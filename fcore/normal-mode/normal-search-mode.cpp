/*
 * Turns one input message into the next state while a search pattern is typed. Edits splice a new
 * pattern and go through changePattern, which scans around the text cursor and hands the matches
 * to NormalSearchFinish; cursor moves reuse the matches already in the record, as the pattern
 * stays the same. Saving compiles that pattern again for a scan of the whole buffer, while leaving
 * falls back on the list app already holds. States come in const, so returning app means no
 * change.
 */
#include "fcore/normal-mode/normal-search-mode.h"

#include <algorithm>
#include <cstring>

#include "fcore/normal-mode/normal-finish.h"
#include "fcore/normal-mode/normal-search-finish.h"
#include "fcore/normal-mode/normal-search-mode-with.h"
#include "fcore/search-list/search-list.h"
#include "lib/base/checked.h"

namespace quirn::NormalSearchMode {

namespace {

// Zero picks the case-insensitive automaton, any other value the sensitive one. Typing and saving
// both compile here, so a confirmed pattern keeps the case rule of its preview.
SearchDfa compile(std::int32_t caseSensitive, const Bytes& pattern) {
  return caseSensitive == 0 ? CaseInsensitiveDfa::fromString(pattern) : CaseSensitiveDfa::fromString(pattern);
}

// The pattern `before` then `inserted` (zero or one byte) then `after`.
Bytes splice(const Bytes& before, const std::uint8_t* inserted, std::int32_t n, const Bytes& after) {
  std::int32_t total = checked::add(checked::add(before.size(), n), after.size());
  return Bytes::build(total, [&](std::uint8_t* out) {
    if (before.size() > 0) std::memcpy(out, before.data(), static_cast<std::size_t>(before.size()));
    // backspace passes a null pointer with n of 0, and memcpy must not be given null even for zero
    // bytes.
    if (n > 0) std::memcpy(out + before.size(), inserted, static_cast<std::size_t>(n));
    if (after.size() > 0) std::memcpy(out + before.size() + n, after.data(), static_cast<std::size_t>(after.size()));
  });
}

// A changed pattern: recompiled, the typing window scanned, the frame rebuilt.
AppState changePattern(const AppState& app, const SearchRecord& record, std::int32_t cursor, Bytes pattern) {
  // With the cursor at 5000 the editing point goes to 3889, where the scan begins. atWindow serves
  // this scan alone: app goes on with its own buffer.
  LineGap atWindow = LineGap::goToIdx(app.buffer, checked::sub(app.cursorIdx, typingWindow));
  MatchList temp = buildTempSearchList(record.caseSensitive, app.cursorIdx, atWindow, pattern);
  return NormalSearchFinish::onSearchChanged(app, record.caseSensitive, record.searchScrollColumn, cursor,
                                             std::move(temp), std::move(pattern));
}

}  // namespace

AppState update(const AppState& app, const SearchRecord& record, const InputMsg& msg) {
  switch (msg.kind) {
    case InputMsg::Kind::CHAR:
      return addChr(app, record, msg.chr);
    case InputMsg::Kind::BACKSPACE:
      // At 0 no byte stands before the search cursor, and backspace would ask for a prefix of -1.
      return record.searchCursorIdx == 0 ? app : backspace(app, record);
    case InputMsg::Kind::ARROW_LEFT:
      return record.searchCursorIdx == 0 ? app : moveLeft(app, record);
    case InputMsg::Kind::ARROW_RIGHT:
      return moveRight(app, record);
    case InputMsg::Kind::ARROW_UP:
    case InputMsg::Kind::ARROW_DOWN:
      return app;
    case InputMsg::Kind::ENTER:
      return saveSearch(app, record);
    case InputMsg::Kind::ESCAPE:
      return exitToNormalMode(app);
    case InputMsg::Kind::RESIZE:
      return NormalSearchFinish::resize(app, record, msg.width, msg.height);
  }
  return app;
}

AppState addChr(const AppState& app, const SearchRecord& record, std::uint8_t chr) {
  const Bytes& s = record.searchString;
  std::int32_t i = record.searchCursorIdx;
  // With "abd" and i at 2, typing c joins "ab", "c" and "d", and the cursor goes to 3.
  Bytes pattern = splice(s.prefix(i), &chr, 1, s.suffix(i));
  return changePattern(app, record, checked::inc(i), std::move(pattern));
}

AppState backspace(const AppState& app, const SearchRecord& record) {
  const Bytes& s = record.searchString;
  std::int32_t i = record.searchCursorIdx;
  std::int32_t before = checked::dec(i);
  // The erased byte is in neither part: from "abcd" with i at 3, prefix(2) and suffix(3) leave
  // "abd" and the cursor at 2.
  Bytes pattern = splice(s.prefix(before), nullptr, 0, s.suffix(i));
  return changePattern(app, record, before, std::move(pattern));
}

AppState moveLeft(const AppState& app, const SearchRecord& record) {
  return NormalSearchFinish::onSearchChanged(app, record.caseSensitive, record.searchScrollColumn,
                                             std::max(checked::dec(record.searchCursorIdx), 0),
                                             record.tempSearchList, record.searchString);
}

AppState moveRight(const AppState& app, const SearchRecord& record) {
  std::int32_t length = record.searchString.size();
  if (record.searchCursorIdx == length) return app;
  return NormalSearchFinish::onSearchChanged(app, record.caseSensitive, record.searchScrollColumn,
                                             std::min(checked::inc(record.searchCursorIdx), length),
                                             record.tempSearchList, record.searchString);
}

AppState saveSearch(const AppState& app, const SearchRecord& record) {
  SearchDfa dfa = compile(record.caseSensitive, record.searchString);
  SearchList::Built found = SearchList::build(app.buffer, dfa);
  LineGap atStart = LineGap::goToLine(found.buffer, app.startLine);
  // Built before the return, which moves found.list and atStart away.
  std::vector<float> v = NormalFinish::textFrame(atStart, app.startLine, app.cursorIdx, app.visualScrollColumn,
                                                 found.list, app.windowWidth, app.windowHeight);
  return NormalSearchModeWith::returnToNormalMode(app, std::move(found.list), {DrawMsg::DRAW(std::move(v))},
                                                  std::move(dfa), std::move(atStart));
}

AppState exitToNormalMode(const AppState& app) {
  // The record is not passed in, so the typed pattern and its temporary matches are dropped and
  // the earlier list is used.
  return NormalFinish::buildTextAndClear(app, app.buffer, app.cursorIdx, app.searchList, {});
}

MatchList buildTempSearchList(std::int32_t caseSensitive, std::int32_t cursorIdx, const LineGap& buffer,
                              const Bytes& pattern) {
  SearchDfa dfa = compile(caseSensitive, pattern);
  // An empty pattern, as after its last byte is erased, gives no matches and costs no scan.
  if (SearchDfa::isEmpty(dfa)) return PersistentVector::empty();
  // The window is the same whatever piece its start falls in: the scan may
  // begin at that piece's start but no attempt starts before the window.
  std::int32_t start = std::max(checked::sub(cursorIdx, typingWindow), 0);
  return SearchList::buildRange(buffer, start, checked::add(cursorIdx, typingWindow), dfa);
}

}  // namespace quirn::NormalSearchMode
