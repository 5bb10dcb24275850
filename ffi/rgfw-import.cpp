#include "ffi/rgfw-import.h"

#include <utility>

namespace quirn::Rgfw {

namespace {

// The program's handlers behind the entry points. Like the kit's own
// callback slots they are process-wide: there is one window and one thread.
KeyHandler escapeHandler;
KeyHandler backspaceHandler;
KeyHandler enterHandler;
CharHandler charHandler;
ResizeHandler resizeHandler;

}  // namespace

void setEscapeHandler(KeyHandler handler) { escapeHandler = std::move(handler); }
void setBackspaceHandler(KeyHandler handler) { backspaceHandler = std::move(handler); }
void setEnterHandler(KeyHandler handler) { enterHandler = std::move(handler); }
void setCharHandler(CharHandler handler) { charHandler = std::move(handler); }
void setResizeHandler(ResizeHandler handler) { resizeHandler = std::move(handler); }

}  // namespace quirn::Rgfw

namespace rgfw = quirn::Rgfw;

extern "C" {

void dispatchEscape(void) {
  if (rgfw::escapeHandler) rgfw::escapeHandler();
}
void dispatchBackspace(void) {
  if (rgfw::backspaceHandler) rgfw::backspaceHandler();
}
void dispatchEnter(void) {
  if (rgfw::enterHandler) rgfw::enterHandler();
}
void dispatchChar(std::uint32_t chr) {
  if (rgfw::charHandler) rgfw::charHandler(static_cast<std::uint8_t>(chr & 0xFF));
}
void dispatchResize(std::int32_t width, std::int32_t height) {
  if (rgfw::resizeHandler) rgfw::resizeHandler(width, height);
}

}  // extern "C"
