// The program-side halves of the keyboard, character and framebuffer-size
// callbacks: each event becomes at most one InputMsg. Pure, so that the
// tables are tested without a display; the loop appends what they return.
//
// Also the native gamepad reader: one snapshot of the buttons and raw axes,
// taken by getGamepadState, which the getters read without polling again.
#pragma once

#include <cstdint>
#include <optional>

#include "fcore/app-type/app-type.h"

namespace quirn::GlfwInput {

// The nine native constants the key handler compares with, copied once at
// start-up from the exported globals (fromExport) and never changed.
struct KeyConstants {
  std::int32_t keyArrowDown;
  std::int32_t keyArrowUp;
  std::int32_t keyArrowRight;
  std::int32_t keyArrowLeft;
  std::int32_t release;
  std::int32_t keyBackspace;
  std::int32_t keyEnter;
  std::int32_t press;
  std::int32_t keyEsc;

  static KeyConstants fromExport();
};

// Only unmodified keys count. Escape and Enter on press only; Backspace and
// the arrows on press and repeat, so that they repeat while held. Printable
// keys come through the character event instead.
std::optional<InputMsg> keyMsg(const KeyConstants& k, std::int32_t key, std::int32_t scancode,
                               std::int32_t action, std::int32_t mods);

// A code point above 255 has no 8-bit form and is dropped.
std::optional<InputMsg> charMsg(std::uint32_t codePoint);

// Every size is passed on as received, zero included.
InputMsg resizeMsg(std::int32_t width, std::int32_t height);

// 1 after a successful read of the joystick as a gamepad, which replaces the
// snapshot; else 0, and the snapshot is not to be trusted (a failed read may
// have cleared its buttons).
std::int32_t getGamepadState(std::int32_t joystick);

// The buttons of the snapshot, in the standard gamepad layout: 1 pressed,
// 0 released (also before any read).
std::uint8_t isCrossButtonPressed();
std::uint8_t isCircleButtonPressed();
std::uint8_t isSquareButtonPressed();
std::uint8_t isTriangleButtonPressed();
std::uint8_t isL1ButtonPressed();
std::uint8_t isR1ButtonPressed();
std::uint8_t isDpadUpPressed();
std::uint8_t isDpadRightPressed();
std::uint8_t isDpadDownPressed();
std::uint8_t isDpadLeftPressed();

// Raw joystick axes of the snapshot: the left stick (axes 0 and 1) and the
// triggers (axes 2 and 5). 99.0 when the device reports too few axes for the
// one asked for, or before any read.
float getLeftJoystickXAxisState();
float getLeftJoystickYAxisState();
float getL2State();
float getR2State();

}  // namespace quirn::GlfwInput
