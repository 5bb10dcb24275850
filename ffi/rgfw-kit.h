// A small window kit over Xlib, Xrandr and GLX: one OpenGL window, polled
// events, position-based key codes and the X clipboard. It is what the
// second program's native glue is written against; nothing else uses it.
//
// Every function runs on the thread that created the window. Callbacks run
// only inside RGFW_pollEvents.
#pragma once

#include <cstdint>

extern "C" {

typedef struct RGFW_window RGFW_window;

// Window flags.
enum : std::uint32_t {
  RGFW_windowCenter = 0x40,     // centre on the monitor, replacing x and y
  RGFW_windowOpenGL = 0x20000,  // GL context made current, swap interval 0
};

// Key codes: by the key's position, the code of the key in that place on a
// US PC keyboard (its unshifted character for the printable keys).
enum : std::uint8_t {
  RGFW_keyNULL = 0,
  RGFW_backSpace = 8,
  RGFW_tab = 9,
  RGFW_return = 10,
  RGFW_escape = 27,
  RGFW_space = 32,
  RGFW_delete = 127,
  // 128 and above: function, navigation, keypad, modifier and lock keys.
};

// The modifier byte reported with every key event.
enum : std::uint8_t {
  RGFW_modCapsLock = 0x01,
  RGFW_modNumLock = 0x02,
  RGFW_modControl = 0x04,
  RGFW_modAlt = 0x08,
  RGFW_modShift = 0x10,
  RGFW_modSuper = 0x20,
  RGFW_modScrollLock = 0x40,
};

typedef void (*RGFW_keyfunc)(RGFW_window* win, std::uint8_t key, std::uint8_t keyChar, std::uint8_t keyMod,
                             std::uint8_t repeat, std::uint8_t pressed);
typedef void (*RGFW_windowResizedfunc)(RGFW_window* win, std::int32_t width, std::int32_t height);

// Null when the display, a framebuffer configuration or the window cannot be
// had (a line says why). Returns once the server reports the window visible.
RGFW_window* RGFW_createWindow(const char* name, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               std::uint32_t flags);
// 1 for a null window or once the window manager asked the window to close.
std::int32_t RGFW_window_shouldClose(RGFW_window* win);
// Handles every queued event without waiting.
void RGFW_pollEvents(void);
void RGFW_window_swapBuffers_OpenGL(RGFW_window* win);
// Destroys the context, the window and the kit's connection; frees `win`.
void RGFW_window_close(RGFW_window* win);
// Each returns the callback it replaces.
RGFW_keyfunc RGFW_setKeyCallback(RGFW_keyfunc func);
RGFW_windowResizedfunc RGFW_setWindowResizedCallback(RGFW_windowResizedfunc func);
// `length` counts a terminating zero byte: the first length - 1 bytes of
// `text` (up to a zero byte) followed by one zero byte become the clipboard.
void RGFW_writeClipboard(const char* text, std::uint32_t length);

}  // extern "C"
