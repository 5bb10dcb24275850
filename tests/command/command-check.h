// Checks shared by the command tests: states placed at a cursor or over
// another piece layout, the messages of an update in short form, the frame a
// DRAW must hold, and the cells of that frame as they are seen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fcore/rect/rect.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "render/screen.h"
#include "support/app-driver.h"
#include "support/buffers.h"

namespace quirn::test {

// The loaded text with the cursor placed at `cursor`.
inline AppState at(std::string_view text, std::int32_t cursor) {
  AppState app = load(text);
  app.cursorIdx = cursor;
  return app;
}

// The same state over the text held in another layout.
inline AppState over(AppState app, LineGap buffer) {
  app.buffer = std::move(buffer);
  return app;
}

// The messages of an update, head first: "D" for a DRAW, "Y" for a YANK.
inline std::string kinds(const AppState& app) {
  std::string out;
  for (const DrawMsg& m : app.msgs) out += m.kind == DrawMsg::Kind::DRAW ? 'D' : 'Y';
  return out;
}

inline std::optional<std::string> yanked(const AppState& app) {
  for (const DrawMsg& m : app.msgs)
    if (m.kind == DrawMsg::Kind::YANK) return toString(m.text);
  return std::nullopt;
}

inline const std::vector<float>* drawn(const AppState& app) {
  for (const DrawMsg& m : app.msgs)
    if (m.kind == DrawMsg::Kind::DRAW) return m.vertices.get();
  return nullptr;
}

// The frame of a normal-mode state, joined from the list form of the builder.
inline std::vector<float> expectedFrame(const AppState& app) {
  LineGap atStart = LineGap::goToLine(app.buffer, app.startLine);
  return Rect::join(NormalModeTextBuilder::startBuild(
      atStart, app.startLine, app.cursorIdx, app.visualScrollColumn, app.searchList,
      static_cast<float>(app.windowWidth), static_cast<float>(app.windowHeight), app.windowWidth, app.windowHeight, {}));
}

// The state's DRAW holds exactly the frame of its own fields.
inline void expectFrameOfState(const AppState& app) {
  const std::vector<float>* v = drawn(app);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(*v == expectedFrame(app)) << "the DRAW differs from the frame of the state";
}

// The cells of the first `rows` lines and `columns` columns of a frame in a
// window at least 1040 pixels wide, where the text area is centred.
inline Screen cells(const AppState& app, int columns, int rows) {
  const std::vector<float>* v = drawn(app);
  if (v == nullptr) return {};
  const int startX = (app.windowWidth - 1040) / 2;
  return readScreen(drawn(*v, app.windowWidth, app.windowHeight), startX, 0, columns, rows, cozettePatterns());
}

// Everything but the mode and the messages is the same in both states.
inline void expectSameView(const AppState& a, const AppState& b) {
  EXPECT_EQ(a.windowWidth, b.windowWidth);
  EXPECT_EQ(a.windowHeight, b.windowHeight);
  EXPECT_EQ(a.visualScrollColumn, b.visualScrollColumn);
  EXPECT_EQ(a.startLine, b.startLine);
  EXPECT_EQ(a.cursorIdx, b.cursorIdx);
  EXPECT_EQ(PersistentVector::toVector(a.searchList), PersistentVector::toVector(b.searchList));
  EXPECT_EQ(text(a), text(b));
}

}  // namespace quirn::test

// The command tests read these often enough to name them without the prefix.
namespace quirn {
using test::at;
using test::kinds;
using test::shown;
using test::text;
using test::typeKeys;
using test::yanked;
}  // namespace quirn
