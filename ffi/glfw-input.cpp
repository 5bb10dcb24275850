/*
 * Turns keyboard, character and size events into input messages, and answers gamepad queries from
 * one stored reading. The message functions depend on nothing but their arguments. getGamepadState
 * fills the button state and axis copy that the getters share, so it must run before them, and
 * again whenever fresh values are wanted.
 */
#include "ffi/glfw-input.h"

#include <algorithm>
#include <array>

#include "ffi/glfw-export.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace quirn::GlfwInput {

namespace {

// The gamepad snapshot: process-wide, like the device it mirrors. The raw
// axes are copied, as far as any getter reads: GLFW's own array changes at
// every poll and is freed when the joystick goes away.
GLFWgamepadstate state{};
constexpr std::int32_t keptAxes = 6;
std::array<float, keptAxes> axes{};
// Starts below zero so that even axis(0) fails its test, 0 < -1, and gives 99.0. Later it holds
// the device's own count, which may exceed keptAxes.
std::int32_t axesCount = -1;

constexpr float noAxis = 99.0F;

// The index must stay below keptAxes, as only the device's count is tested: with 4 axes reported,
// index 2 is read and index 5 gives noAxis.
float axis(std::int32_t index) { return index < axesCount ? axes[static_cast<std::size_t>(index)] : noAxis; }

}  // namespace

KeyConstants KeyConstants::fromExport() {
  using namespace GlfwExport;
  return {KEY_ARROW_DOWN, KEY_ARROW_UP, KEY_ARROW_RIGHT, KEY_ARROW_LEFT, RELEASE,
          KEY_BACKSPACE,  KEY_ENTER,    PRESS,           KEY_ESC};
}

std::optional<InputMsg> keyMsg(const KeyConstants& k, std::int32_t key, std::int32_t /*scancode*/,
                               std::int32_t action, std::int32_t mods) {
  if (mods != 0) return std::nullopt;
  if (action == k.press) {
    if (key == k.keyEsc) return InputMsg::ESCAPE();
    if (key == k.keyEnter) return InputMsg::ENTER();
  }
  // A repeated Enter or Escape gets past this test but matches no row below, so holding the key
  // sends one message.
  if (action == k.release) return std::nullopt;
  if (key == k.keyBackspace) return InputMsg::BACKSPACE();
  if (key == k.keyArrowLeft) return InputMsg::ARROW_LEFT();
  if (key == k.keyArrowRight) return InputMsg::ARROW_RIGHT();
  if (key == k.keyArrowUp) return InputMsg::ARROW_UP();
  if (key == k.keyArrowDown) return InputMsg::ARROW_DOWN();
  return std::nullopt;
}

std::optional<InputMsg> charMsg(std::uint32_t codePoint) {
  if (codePoint > 255) return std::nullopt;
  return InputMsg::CHAR(static_cast<std::uint8_t>(codePoint));
}

InputMsg resizeMsg(std::int32_t width, std::int32_t height) { return InputMsg::RESIZE(width, height); }

std::int32_t getGamepadState(std::int32_t joystick) {
  if (glfwJoystickIsGamepad(joystick) == GLFW_FALSE) return 0;
  if (glfwGetGamepadState(joystick, &state) == GLFW_FALSE) return 0;
  int count = 0;
  const float* raw = glfwGetJoystickAxes(joystick, &count);
  axesCount = raw == nullptr ? 0 : count;
  // Eight reported axes copy six; a null raw has count 0, so it is not read.
  std::copy_n(raw, std::min(axesCount, keptAxes), axes.begin());
  return 1;
}

std::uint8_t isCrossButtonPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_CROSS]; }
std::uint8_t isCircleButtonPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_CIRCLE]; }
std::uint8_t isSquareButtonPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_SQUARE]; }
std::uint8_t isTriangleButtonPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_TRIANGLE]; }
std::uint8_t isL1ButtonPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_LEFT_BUMPER]; }
std::uint8_t isR1ButtonPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER]; }
std::uint8_t isDpadUpPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_UP]; }
std::uint8_t isDpadRightPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_RIGHT]; }
std::uint8_t isDpadDownPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_DOWN]; }
std::uint8_t isDpadLeftPressed() { return state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT]; }

float getLeftJoystickXAxisState() { return axis(0); }
float getLeftJoystickYAxisState() { return axis(1); }
// Raw axes come in the device's order, so GLFW's gamepad axis constants, where 2 is the right
// stick, do not apply here.
float getL2State() { return axis(2); }
float getR2State() { return axis(5); }

}  // namespace quirn::GlfwInput
