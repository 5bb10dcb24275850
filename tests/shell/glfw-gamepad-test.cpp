// The gamepad's mode machine and passes, read through a fake reader: no real
// gamepad can be attached here.
#include "shell/glfw-gamepad.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quirn {
namespace {

using namespace GlfwGamepad;
using M = GamepadState::Mode;

// One pass's buttons, by letter: t c x s (triangle, circle, cross, square),
// L (L1), R (R1).
struct Pad {
  bool triangle = false, circle = false, cross = false, square = false, l1 = false, r1 = false;
};

Pad pad(const std::string& keys) {
  const auto has = [&](char k) { return keys.find(k) != std::string::npos; };
  // The values go in by position, so this order must match the order of Pad's members. Letters are
  // case-sensitive and may come in any order: "xR" and "Rx" give the same pad.
  return {has('t'), has('c'), has('x'), has('s'), has('L'), has('R')};
}

// Drops the bumpers, so a string such as "xL" counts here as cross alone.
FaceButtons face(const std::string& keys) {
  const Pad p = pad(keys);
  return {p.triangle, p.circle, p.cross, p.square};
}

// Gamepads on some of the joysticks; the getters read the last one read, as
// the glue's snapshot does.
struct FakeReader {
  // An empty slot is a joystick without a gamepad. The seventeenth lies past the sixteen that
  // query tries, so a search running one too far would show up in tried instead of throwing from
  // at().
  std::array<std::optional<Pad>, 17> pads{};
  // Mutable because the const getGamepadState writes to both. The list grows over the reader's
  // whole life and is never cleared, so a test that compares it must do so before reading again.
  mutable std::vector<std::int32_t> tried;
  mutable Pad current{};

  std::int32_t getGamepadState(std::int32_t joystick) const {
    // Noted before the slot is looked at, so that failed tries are listed too.
    tried.push_back(joystick);
    const auto& slot = pads.at(static_cast<std::size_t>(joystick));
    if (!slot) return 0;
    // The getters answer from this copy. A try on an empty slot returns earlier and leaves the
    // previous gamepad's buttons in place.
    current = *slot;
    return 1;
  }
  std::uint8_t isTriangleButtonPressed() const { return current.triangle; }
  std::uint8_t isCircleButtonPressed() const { return current.circle; }
  std::uint8_t isCrossButtonPressed() const { return current.cross; }
  std::uint8_t isSquareButtonPressed() const { return current.square; }
  std::uint8_t isL1ButtonPressed() const { return current.l1; }
  std::uint8_t isR1ButtonPressed() const { return current.r1; }
};

// CHAR c as c, BACKSPACE as "<".
std::string text(const std::vector<InputMsg>& messages) {
  std::string out;
  for (const InputMsg& m : messages) {
    if (m.kind == InputMsg::Kind::CHAR) {
      out += static_cast<char>(m.chr);
    } else {
      // Any third kind of message fails the test here, but the loop goes on and still adds "<", so
      // the texts can be compared as well.
      EXPECT_EQ(m.kind, InputMsg::Kind::BACKSPACE);
      out += '<';
    }
  }
  return out;
}

// Flags by letter, as the buttons.
GamepadState st(M mode, const std::string& flags = "") {
  const FaceButtons f = face(flags);
  // The flags are set by position after the mode, in the order triangle, circle, cross, square.
  return {mode, f.triangle, f.circle, f.cross, f.square};
}

TEST(GlfwGamepad, StartsPendingWithClearFlags) { EXPECT_EQ(GamepadState{}, st(M::PENDING_MODE)); }

// Every row is a single step on its own: a state and the buttons down give a letter, if any, and
// the next state. With the triangle flag alone set and no button down, the chord is finished and
// TRIANGLE_MODE follows; with triangle and cross set it is OTHER_CHORD_MODE. The rows compare
// whole states, so they also show that the flags are clear again after a mode change.
TEST(GlfwGamepad, ModeTable) {
  struct Case {
    GamepadState state;
    const char* buttons;
    std::optional<char> letter;
    GamepadState next;
  };
  const Case cases[] = {
      {st(M::WAIT_FOR_KEY_RELEASE_MODE), "x", {}, st(M::WAIT_FOR_KEY_RELEASE_MODE)},
      {st(M::WAIT_FOR_KEY_RELEASE_MODE), "tcxs", {}, st(M::WAIT_FOR_KEY_RELEASE_MODE)},
      {st(M::WAIT_FOR_KEY_RELEASE_MODE), "", {}, st(M::PENDING_MODE)},
      // Flags gather while any face button is down.
      {st(M::PENDING_MODE), "t", {}, st(M::PENDING_MODE, "t")},
      {st(M::PENDING_MODE, "t"), "s", {}, st(M::PENDING_MODE, "ts")},
      {st(M::PENDING_MODE, "cx"), "cs", {}, st(M::PENDING_MODE, "cxs")},
      {st(M::PENDING_MODE), "", {}, st(M::PENDING_MODE)},
      {st(M::PENDING_MODE, "t"), "", {}, st(M::TRIANGLE_MODE)},
      {st(M::PENDING_MODE, "tx"), "", {}, st(M::OTHER_CHORD_MODE)},
      {st(M::PENDING_MODE, "c"), "", {}, st(M::OTHER_CHORD_MODE)},
      {st(M::PENDING_MODE, "tcxs"), "", {}, st(M::OTHER_CHORD_MODE)},
      // The first of triangle, circle, cross, square wins.
      {st(M::TRIANGLE_MODE), "tcxs", 'a', st(M::WAIT_FOR_KEY_RELEASE_MODE)},
      {st(M::TRIANGLE_MODE), "cs", 'b', st(M::WAIT_FOR_KEY_RELEASE_MODE)},
      {st(M::TRIANGLE_MODE), "xs", 'c', st(M::WAIT_FOR_KEY_RELEASE_MODE)},
      {st(M::TRIANGLE_MODE), "s", 'd', st(M::WAIT_FOR_KEY_RELEASE_MODE)},
      {st(M::TRIANGLE_MODE), "", {}, st(M::TRIANGLE_MODE)},
      // After another chord: wait until every face button is up.
      {st(M::OTHER_CHORD_MODE), "t", {}, st(M::OTHER_CHORD_MODE)},
      {st(M::OTHER_CHORD_MODE), "cx", {}, st(M::OTHER_CHORD_MODE)},
      {st(M::OTHER_CHORD_MODE), "", {}, st(M::PENDING_MODE)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.state.mode) << " [" << c.buttons << "]");
    const Step step = handleButtons(c.state, face(c.buttons));
    EXPECT_EQ(step.letter, c.letter ? std::optional<std::uint8_t>(*c.letter) : std::nullopt);
    EXPECT_EQ(step.state, c.next);
  }
}

// Unlike the mode table, this feeds each state into the next pass and adds the bumpers. A bumper
// types on every pass it is down: three passes of "R" give three spaces. Bumpers do not count as
// face buttons: in the last-but-one case sequence, "R" alone in OTHER_CHORD_MODE types a space
// and, with all face buttons up, also returns to PENDING_MODE in the same pass.
TEST(GlfwGamepad, PassesOnOneGamepad) {
  // Each pass: the buttons down, the messages (CHAR c as c, BACKSPACE as
  // "<"), and the mode after it.
  struct Pass {
    const char* buttons;
    const char* messages;
    M mode;
  };
  struct Case {
    const char* name;
    M start;
    std::vector<Pass> passes;
  };
  const Case cases[] = {
      {"bumpers: space then backspace",
       M::PENDING_MODE,
       {{"RL", " <", M::PENDING_MODE}, {"R", " ", M::PENDING_MODE}, {"R", " ", M::PENDING_MODE},
        {"R", " ", M::PENDING_MODE}, {"", "", M::PENDING_MODE}}},
      {"letter before the bumper", M::TRIANGLE_MODE, {{"csR", "b ", M::WAIT_FOR_KEY_RELEASE_MODE}}},
      {"typing a: triangle held, released, pressed again",
       M::PENDING_MODE,
       {{"t", "", M::PENDING_MODE}, {"t", "", M::PENDING_MODE}, {"t", "", M::PENDING_MODE},
        {"", "", M::TRIANGLE_MODE}, {"", "", M::TRIANGLE_MODE}, {"t", "a", M::WAIT_FOR_KEY_RELEASE_MODE},
        {"t", "", M::WAIT_FOR_KEY_RELEASE_MODE}, {"", "", M::PENDING_MODE}}},
      {"another chord types nothing",
       M::PENDING_MODE,
       {{"tx", "", M::PENDING_MODE}, {"", "", M::OTHER_CHORD_MODE}, {"xL", "<", M::OTHER_CHORD_MODE},
        {"R", " ", M::PENDING_MODE}, {"x", "", M::PENDING_MODE}, {"", "", M::OTHER_CHORD_MODE}}},
      {"waiting for the release",
       M::WAIT_FOR_KEY_RELEASE_MODE,
       {{"x", "", M::WAIT_FOR_KEY_RELEASE_MODE}, {"x", "", M::WAIT_FOR_KEY_RELEASE_MODE},
        {"", "", M::PENDING_MODE}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeReader reader;
    // Only the mode is given; the flags start clear.
    GamepadState state{c.start};
    for (const Pass& p : c.passes) {
      SCOPED_TRACE(p.buttons);
      reader.pads[0] = pad(p.buttons);
      Query result = query(state, reader);
      EXPECT_EQ(text(result.messages), p.messages);
      EXPECT_EQ(result.state.mode, p.mode);
      // The state lives with the caller: without this line each pass would begin again from the
      // start mode.
      state = result.state;
    }
  }
}

TEST(GlfwGamepad, WithoutAGamepadNothingIsTypedAndTheStateKept) {
  FakeReader reader;
  // The flags matter here. Had a missing gamepad been taken for one with no buttons down, this
  // chord would have ended in OTHER_CHORD_MODE instead of staying as it is.
  const GamepadState collecting = st(M::PENDING_MODE, "tx");
  const Query result = query(collecting, reader);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(result.state, collecting);
  std::vector<std::int32_t> all(16);
  for (std::int32_t j = 0; j < 16; ++j) all[static_cast<std::size_t>(j)] = j;
  // Joysticks 0 to 15, each tried once and in order. This must stand before the next call, which
  // adds its own tries to the list.
  EXPECT_EQ(reader.tried, all);
  EXPECT_FALSE(getGamepadState(reader));

  // The chord goes on when the gamepad comes back.
  reader.pads[5] = pad("");
  // A gamepad that is present with nothing pressed counts as the release, so the kept triangle and
  // cross flags now finish the chord.
  EXPECT_EQ(query(collecting, reader).state, st(M::OTHER_CHORD_MODE));
}

TEST(GlfwGamepad, TheFirstGamepadFoundIsRead) {
  FakeReader reader;
  reader.pads[3] = pad("R");
  reader.pads[7] = pad("L");
  EXPECT_EQ(text(query(GamepadState{}, reader).messages), " ");
  // The search ends at the first hit, so joystick 7 is not tried and its L1 adds no backspace.
  EXPECT_EQ(reader.tried, (std::vector<std::int32_t>{0, 1, 2, 3}));

  FakeReader last;
  last.pads[15] = pad("L");
  last.pads[16] = pad("R");  // past the joysticks tried
  EXPECT_EQ(text(query(GamepadState{}, last).messages), "<");
}

}  // namespace
}  // namespace quirn
