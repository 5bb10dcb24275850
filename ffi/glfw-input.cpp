#include "ffi/glfw-input.h"

#include "ffi/glfw-export.h"

namespace quirn::GlfwInput {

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

}  // namespace quirn::GlfwInput
