#include "ffi/rgfw-export.h"

#include <array>
#include <utility>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "ffi/rgfw-import.h"
#include "ffi/rgfw-kit.h"

namespace quirn::RgfwExport {

static_assert(windowFlags == (RGFW_windowCenter | RGFW_windowOpenGL));

namespace {

// The printable keys whose character Shift changes, by their unshifted US
// character (which is also their key code), with the shifted one. Letters
// are handled apart.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 21> shiftedPairs{{
    {'\'', '"'}, {',', '<'}, {'-', '_'}, {'.', '>'}, {'/', '?'}, {'0', ')'}, {'1', '!'},
    {'2', '@'},  {'3', '#'}, {'4', '$'}, {'5', '%'}, {'6', '^'}, {'7', '&'}, {'8', '*'},
    {'9', '('},  {';', ':'}, {'=', '+'}, {'[', '{'}, {'\\', '|'}, {']', '}'}, {'`', '~'},
}};

KeyAction entry(KeyAction::Entry e) { return {e, 0}; }
KeyAction character(std::uint8_t c) { return {KeyAction::Entry::CHAR, c}; }

}  // namespace

Window createWindow(const char* title, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  return RGFW_createWindow(title == nullptr ? "" : title, x, y, width, height, windowFlags);
}
std::int32_t shouldCloseWindow(Window window) { return RGFW_window_shouldClose(window); }
void pollEvents() { RGFW_pollEvents(); }
void swapBuffers(Window window) { RGFW_window_swapBuffers_OpenGL(window); }
void closeWindow(Window window) { RGFW_window_close(window); }
void writeClipboard(const char* text, std::uint32_t length) { RGFW_writeClipboard(text, length); }
// The kit hands back the callbacks it replaces; there are none to keep.
void setKeyCallback() { RGFW_setKeyCallback(keyCallback); }
void setResizeCallback() { RGFW_setWindowResizedCallback(resizeCallback); }

std::optional<KeyAction> translateKey(std::uint8_t key, std::uint8_t modifiers, std::uint8_t repeat,
                                      std::uint8_t pressed) {
  if (repeat == 0 && pressed == 0) return std::nullopt;
  switch (key) {
    case RGFW_backSpace: return entry(KeyAction::Entry::BACKSPACE);
    case RGFW_return: return entry(KeyAction::Entry::ENTER);
    case RGFW_escape: return entry(KeyAction::Entry::ESCAPE);
    case RGFW_tab:
    case RGFW_space: return character(key);
    default: break;
  }
  // Shift changes a character only when nothing else is held or locked.
  const bool shifted = modifiers == RGFW_modShift;
  if (key >= 'a' && key <= 'z') return character(shifted ? static_cast<std::uint8_t>(key - 32) : key);
  for (const auto& [plain, shift] : shiftedPairs) {
    if (key == plain) return character(shifted ? shift : plain);
  }
  return std::nullopt;
}

void keyCallback(Window, std::uint8_t key, std::uint8_t, std::uint8_t modifiers, std::uint8_t repeat,
                 std::uint8_t pressed) {
  const std::optional<KeyAction> action = translateKey(key, modifiers, repeat, pressed);
  if (!action) return;
  switch (action->entry) {
    case KeyAction::Entry::ESCAPE: dispatchEscape(); return;
    case KeyAction::Entry::BACKSPACE: dispatchBackspace(); return;
    case KeyAction::Entry::ENTER: dispatchEnter(); return;
    case KeyAction::Entry::CHAR: dispatchChar(action->chr); return;
  }
}

void resizeCallback(Window, std::int32_t width, std::int32_t height) {
  GlExport::viewport(width, height);
  dispatchResize(width, height);
}

}  // namespace quirn::RgfwExport

// The shared OpenGL wrappers, calling libGL's functions directly.
#define QUIRN_GL(name) ::gl##name
#include "ffi/gl-wrappers.inc"
#undef QUIRN_GL
