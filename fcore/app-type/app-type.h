// AppType: the values that cross the core's boundary. AppState is the one
// record that lives from one input message to the next; InputMsg is what the
// shells deliver, DrawMsg what an update hands back through `msgs`.
//
// Every field is an immutable value: building a new state copies the small
// fields and shares the rest. A DRAW's vertices sit behind a shared pointer
// and a YANK's text is a slice, so messages pass through states and lists
// without copying a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "fcore/persistent-vector/persistent-vector.h"
#include "fcore/search-list/dfa-gen.h"
#include "lib/base/plist.h"
#include "lib/base/slice.h"
#include "lib/line-gap/line-gap.h"

namespace quirn {

// What an update hands to the shell.
struct DrawMsg {
  enum class Kind : std::uint8_t { DRAW, YANK };
  Kind kind = Kind::DRAW;
  std::shared_ptr<const std::vector<float>> vertices;  // DRAW: the whole frame
  Bytes text;                                          // YANK: the yanked text, any bytes

  static DrawMsg DRAW(std::vector<float> vertices) {
    return {Kind::DRAW, std::make_shared<const std::vector<float>>(std::move(vertices)), {}};
  }
  static DrawMsg YANK(Bytes text) { return {Kind::YANK, nullptr, std::move(text)}; }
};

// What the shells deliver.
struct InputMsg {
  enum class Kind : std::uint8_t {
    CHAR, RESIZE, ESCAPE, ENTER, BACKSPACE, ARROW_LEFT, ARROW_RIGHT, ARROW_UP, ARROW_DOWN
  };
  Kind kind = Kind::ESCAPE;
  std::uint8_t chr = 0;     // CHAR
  std::int32_t width = 0;   // RESIZE
  std::int32_t height = 0;  // RESIZE

  static InputMsg CHAR(std::uint8_t c) { return {Kind::CHAR, c, 0, 0}; }
  static InputMsg RESIZE(std::int32_t w, std::int32_t h) { return {Kind::RESIZE, 0, w, h}; }
  static InputMsg ESCAPE() { return {Kind::ESCAPE, 0, 0, 0}; }
  static InputMsg ENTER() { return {Kind::ENTER, 0, 0, 0}; }
  static InputMsg BACKSPACE() { return {Kind::BACKSPACE, 0, 0, 0}; }
  static InputMsg ARROW_LEFT() { return {Kind::ARROW_LEFT, 0, 0, 0}; }
  static InputMsg ARROW_RIGHT() { return {Kind::ARROW_RIGHT, 0, 0, 0}; }
  static InputMsg ARROW_UP() { return {Kind::ARROW_UP, 0, 0, 0}; }
  static InputMsg ARROW_DOWN() { return {Kind::ARROW_DOWN, 0, 0, 0}; }
};

// The search line being typed.
struct SearchRecord {
  std::int32_t caseSensitive = 0;  // 0 after "/", 1 after "?"
  std::int32_t searchCursorIdx = 0;
  std::int32_t searchScrollColumn = 0;
  Bytes searchString;
  MatchList tempSearchList = PersistentVector::empty();

  static SearchRecord fresh(std::int32_t caseSensitive) { return {caseSensitive, 0, 0, {}, PersistentVector::empty()}; }
};

// Normal mode with its pending command, or search mode with its record.
struct Mode {
  enum class Kind : std::uint8_t { NORMAL_MODE, NORMAL_SEARCH_MODE };
  Kind kind = Kind::NORMAL_MODE;
  Bytes pending;        // NORMAL_MODE: the keys of the unfinished command
  SearchRecord search;  // NORMAL_SEARCH_MODE

  static Mode NORMAL_MODE(Bytes pending = {}) { return {Kind::NORMAL_MODE, std::move(pending), {}}; }
  static Mode NORMAL_SEARCH_MODE(SearchRecord record) { return {Kind::NORMAL_SEARCH_MODE, {}, std::move(record)}; }
  bool isNormal() const { return kind == Kind::NORMAL_MODE; }
};

struct AppState {
  std::int32_t windowWidth = 1920;
  std::int32_t windowHeight = 1080;
  std::int32_t visualScrollColumn = 0;
  std::int32_t startLine = 0;
  std::int32_t cursorIdx = 0;
  MatchList searchList = PersistentVector::empty();
  List<DrawMsg> msgs;  // this update's output, head first
  Mode mode;
  SearchDfa dfa;
  LineGap buffer;
};

namespace AppType {

// The state at start-up, over the loaded text.
AppState init(LineGap buffer);

}  // namespace AppType

}  // namespace quirn
