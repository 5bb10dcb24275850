// GlfwLoop: quirn-glfw's start-up and event loop. Start-up opens the window,
// loads "temp.txt" and installs the input handlers; each pass of the loop
// then hands the previous pass's output to GL and the clipboard, applies the
// gamepad's messages and then the input the callbacks queued, draws and
// blocks for events. The frame of a pass shows what the updates of an
// earlier pass produced.
#pragma once

#include <string>
#include <vector>

#include "fcore/app-type/app-type.h"
#include "ffi/glfw-export.h"
#include "ffi/glfw-input.h"
#include "shell/gl-draw.h"

namespace quirn::GlfwLoop {

// The yank's echo line: "|", the bytes with C-style escapes (octal for the
// other control bytes and 127..255), "|" and a newline. Always one line.
std::string echoLine(const Bytes& text);

// Writes the echo to standard output at once, then sets the clipboard to
// the raw text (cut at a NUL byte: the clipboard takes a C string).
void yank(GlfwExport::Window window, const Bytes& text);

// Installs the framebuffer-size, character and key handlers, each before its
// native callback, so no event reaches an empty slot.
void registerCallbacks(GlfwExport::Window window, const GlfwInput::KeyConstants& keys);

// Opens the window, loads "temp.txt" and runs the loop. Returns 0 once the
// window is closed, 1 when no display, window or GL context can be had (a
// message is then on standard error); the top level exits with it.
int main();

}  // namespace quirn::GlfwLoop
