// The native glue of quirn-rgfw over its window kit (ffi/rgfw-kit.h): one
// function per kit call, the two callbacks through which the kit hands key
// and resize events back, and the key translation they use. Its OpenGL
// wrappers are the shared ones of ffi/gl-export.h, here calling libGL
// directly, with no entry-point lookup.
//
// Everything runs on the thread that made the window; the callbacks run only
// inside pollEvents, each ending in at most one call of an entry point of
// ffi/rgfw-import.h.
#pragma once

#include <cstdint>
#include <optional>

#include "ffi/gl-export.h"

struct RGFW_window;

namespace quirn::RgfwExport {

using Window = RGFW_window*;

// The kit's window flags createWindow passes, exactly: centred on the
// monitor, with an OpenGL context made current (swap interval 0). Nothing
// else, so the window keeps its decorations and can be resized.
inline constexpr std::uint32_t windowFlags = 0x20040;

// A null title stands for the empty one. Returns once the window is visible;
// null when the display, a framebuffer configuration or the window cannot be
// had (the kit writes why), which the caller reports.
Window createWindow(const char* title, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
// 1 once the window manager asked the window to close (or for a null
// window), else 0. Reads what the last pollEvents left; no key closes it.
std::int32_t shouldCloseWindow(Window window);
// Handles every queued event without waiting, callbacks included.
void pollEvents();
void swapBuffers(Window window);
// Destroys the context and the window and ends the kit.
void closeWindow(Window window);
// `length` counts a terminating zero byte the kit adds itself: the first
// length - 1 bytes of `text` (up to a zero byte) become the clipboard.
void writeClipboard(const char* text, std::uint32_t length);
// Install keyCallback and resizeCallback as the kit's callbacks.
void setKeyCallback();
void setResizeCallback();

// What a key event becomes: one entry point, with a character for CHAR.
struct KeyAction {
  enum class Entry : std::uint8_t { ESCAPE, BACKSPACE, ENTER, CHAR };
  Entry entry = Entry::CHAR;
  std::uint8_t chr = 0;  // CHAR

  bool operator==(const KeyAction&) const = default;
};

// The fixed US-layout table, read by key position: presses and repeats act,
// releases do not. Backspace, Return and Escape ignore the modifiers, and so
// do Tab and Space; every other key of the table gives its shifted character
// when the modifier byte is exactly Shift, its plain one otherwise. Codes
// outside 8..122 and codes without a row give nothing.
std::optional<KeyAction> translateKey(std::uint8_t key, std::uint8_t modifiers, std::uint8_t repeat,
                                      std::uint8_t pressed);

// The kit's key callback: translateKey, then at most one entry point. The
// kit's own character for the key is never used.
void keyCallback(Window window, std::uint8_t key, std::uint8_t keyChar, std::uint8_t modifiers, std::uint8_t repeat,
                 std::uint8_t pressed);
// The kit's window-resized callback: the viewport follows the new size, then
// dispatchResize reports it.
void resizeCallback(Window window, std::int32_t width, std::int32_t height);

}  // namespace quirn::RgfwExport
