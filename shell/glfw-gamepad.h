// GlfwGamepad: quirn-glfw's gamepad, read once per loop pass. The bumpers
// type a space (R1) and a backspace (L1) on every pass they are down; the
// face buttons go through a small mode machine: triangle pressed and released
// alone arms TRIANGLE_MODE, where the next face button types "a" (triangle),
// "b" (circle), "c" (cross) or "d" (square), and then all of them must be
// released before the next chord.
//
// The state is a plain value the loop keeps between passes; the device is
// reached through a reader (the native glue by default), so the machine runs
// without a gamepad in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fcore/app-type/app-type.h"
#include "ffi/glfw-input.h"

namespace quirn::GlfwGamepad {

// The flags record which face buttons were down during the chord being
// collected; they are set only in PENDING_MODE and cleared by every change of
// mode.
struct GamepadState {
  enum class Mode : std::uint8_t { WAIT_FOR_KEY_RELEASE_MODE, PENDING_MODE, TRIANGLE_MODE, OTHER_CHORD_MODE };

  Mode mode = Mode::PENDING_MODE;
  bool trianglePressed = false;
  bool circlePressed = false;
  bool crossPressed = false;
  bool squarePressed = false;

  bool operator==(const GamepadState&) const = default;
};

// The face buttons as read on one pass.
struct FaceButtons {
  bool triangle = false;
  bool circle = false;
  bool cross = false;
  bool square = false;

  bool any() const { return triangle || circle || cross || square; }
};

// What the mode machine makes of one pass: the letter to type, if any, and
// the next mode with its flags.
struct Step {
  std::optional<std::uint8_t> letter;
  GamepadState state;
};

// Dispatches on the mode. OTHER_CHORD_MODE (a chord other than triangle
// alone was released) waits for all face buttons to be up, as after a letter.
Step handleButtons(const GamepadState& state, const FaceButtons& buttons);
Step onWaitForKeyRelease(const GamepadState& state, const FaceButtons& buttons);
Step onPendingMode(const GamepadState& state, const FaceButtons& buttons);
Step onTriangleMode(const GamepadState& state, const FaceButtons& buttons);

// The messages of a pass and the state for the next one.
struct Query {
  std::vector<InputMsg> messages;
  GamepadState state;
};

// One pass with the six buttons read: the letter's CHAR first, then a space
// for R1, then BACKSPACE for L1.
Query respond(const GamepadState& state, const FaceButtons& face, bool l1, bool r1);

// The native reader. A reader offers the glue's getGamepadState and the six
// button getters; the getters read what the last successful read found.
struct NativeReader {
  std::int32_t getGamepadState(std::int32_t joystick) const { return GlfwInput::getGamepadState(joystick); }
  std::uint8_t isTriangleButtonPressed() const { return GlfwInput::isTriangleButtonPressed(); }
  std::uint8_t isCircleButtonPressed() const { return GlfwInput::isCircleButtonPressed(); }
  std::uint8_t isCrossButtonPressed() const { return GlfwInput::isCrossButtonPressed(); }
  std::uint8_t isSquareButtonPressed() const { return GlfwInput::isSquareButtonPressed(); }
  std::uint8_t isL1ButtonPressed() const { return GlfwInput::isL1ButtonPressed(); }
  std::uint8_t isR1ButtonPressed() const { return GlfwInput::isR1ButtonPressed(); }
};

constexpr std::int32_t joystickCount = 16;

// Tries joysticks 0 to 15 in order and stops at the first gamepad read.
template <class Reader>
bool getGamepadState(const Reader& reader) {
  for (std::int32_t joystick = 0; joystick < joystickCount; ++joystick) {
    if (reader.getGamepadState(joystick) != 0) return true;
  }
  return false;
}
inline bool getGamepadState() { return getGamepadState(NativeReader{}); }

// Reads the first connected gamepad and steps the state. Without a gamepad
// nothing is typed and the state is kept, so a gamepad that comes back
// continues where it was.
template <class Reader>
Query query(const GamepadState& state, const Reader& reader) {
  if (!getGamepadState(reader)) return {{}, state};
  const FaceButtons face{reader.isTriangleButtonPressed() != 0, reader.isCircleButtonPressed() != 0,
                         reader.isCrossButtonPressed() != 0, reader.isSquareButtonPressed() != 0};
  return respond(state, face, reader.isL1ButtonPressed() != 0, reader.isR1ButtonPressed() != 0);
}

inline Query query(const GamepadState& state) { return query(state, NativeReader{}); }

}  // namespace quirn::GlfwGamepad
