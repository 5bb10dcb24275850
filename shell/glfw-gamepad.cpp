/*
 * Steps a mode machine over the face buttons and turns each pass into messages. respond calls
 * handleButtons, which picks the handler for the current mode, then adds the bumpers' messages
 * whatever the mode. Nothing is stored here: the returned state must be passed in on the next
 * pass.
 */
#include "shell/glfw-gamepad.h"

namespace quirn::GlfwGamepad {

namespace {

using Mode = GamepadState::Mode;

// Entering a mode always starts with clear flags.
Step enter(Mode mode, std::optional<std::uint8_t> letter = std::nullopt) { return {letter, GamepadState{mode}}; }

}  // namespace

Step handleButtons(const GamepadState& state, const FaceButtons& buttons) {
  switch (state.mode) {
    case Mode::PENDING_MODE: return onPendingMode(state, buttons);
    case Mode::TRIANGLE_MODE: return onTriangleMode(state, buttons);
    case Mode::WAIT_FOR_KEY_RELEASE_MODE:
    case Mode::OTHER_CHORD_MODE: break;
  }
  return onWaitForKeyRelease(state, buttons);
}

Step onWaitForKeyRelease(const GamepadState& state, const FaceButtons& buttons) {
  // Keeps whichever of the two waiting modes it came from while a button is down.
  return enter(buttons.any() ? state.mode : Mode::PENDING_MODE);
}

Step onPendingMode(const GamepadState& state, const FaceButtons& buttons) {
  if (buttons.any()) {
    GamepadState next = state;
    // Flags add up over passes, so buttons need not be down together: triangle, then circle alone,
    // then none counts as a chord of both.
    next.trianglePressed = next.trianglePressed || buttons.triangle;
    next.circlePressed = next.circlePressed || buttons.circle;
    next.crossPressed = next.crossPressed || buttons.cross;
    next.squarePressed = next.squarePressed || buttons.square;
    return {std::nullopt, next};
  }
  const bool others = state.circlePressed || state.crossPressed || state.squarePressed;
  // All buttons are already up here, so the next pass returns to PENDING_MODE unless a new press
  // comes first, which is then ignored until released.
  if (others) return enter(Mode::OTHER_CHORD_MODE);
  return enter(state.trianglePressed ? Mode::TRIANGLE_MODE : Mode::PENDING_MODE);
}

Step onTriangleMode(const GamepadState& /*state*/, const FaceButtons& buttons) {
  // With several down at once, the first of triangle, circle, cross, square wins.
  if (buttons.triangle) return enter(Mode::WAIT_FOR_KEY_RELEASE_MODE, 'a');
  if (buttons.circle) return enter(Mode::WAIT_FOR_KEY_RELEASE_MODE, 'b');
  if (buttons.cross) return enter(Mode::WAIT_FOR_KEY_RELEASE_MODE, 'c');
  if (buttons.square) return enter(Mode::WAIT_FOR_KEY_RELEASE_MODE, 'd');
  // No button yet, so the mode stays armed for however many passes it takes.
  return enter(Mode::TRIANGLE_MODE);
}

Query respond(const GamepadState& state, const FaceButtons& face, bool l1, bool r1) {
  // In TRIANGLE_MODE, circle with R1 gives "b" then a space; held for another pass, only the space
  // repeats.
  const Step step = handleButtons(state, face);
  Query result{{}, step.state};
  if (step.letter) result.messages.push_back(InputMsg::CHAR(*step.letter));
  if (r1) result.messages.push_back(InputMsg::CHAR(' '));
  if (l1) result.messages.push_back(InputMsg::BACKSPACE());
  return result;
}

}  // namespace quirn::GlfwGamepad
