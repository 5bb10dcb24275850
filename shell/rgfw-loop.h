// RgfwLoop: quirn-rgfw's start-up and polling loop. Start-up opens the
// window, loads "temp.txt", fills the entry points' slots and installs the
// kit's callbacks, and makes the drawing objects; each pass of the loop then
// clears, polls the window's events without waiting, applies the input they
// queued, hands the output to GL and the clipboard, draws and presents. So
// a frame shows the result of every message of its own pass, and the loop
// never sleeps: it takes a core by design (the swap does not wait either).
//
// The kit's keyboard has no arrow keys: this program never produces the
// arrow messages that the shared core also knows.
#pragma once

#include <cstdint>
#include <vector>

#include "fcore/app-type/app-type.h"
#include "ffi/rgfw-import.h"
#include "shell/gl-draw.h"

namespace quirn::RgfwLoop {

// The handlers of slots 3 and 4: each appends its message.
void charCallback(std::uint8_t chr);
void resizeCallback(std::int32_t width, std::int32_t height);

// Fills slots 0 to 3, installs the key callback, fills slot 4, installs the
// resize callback: each callback after every slot it can reach.
void registerCallbacks();

// The clipboard gets the whole text (cut at a zero byte, as the kit's copy
// is); nothing goes to standard output.
void yank(const Bytes& text);

// Hands this pass's output on in order: a DRAW replaces the vertex buffer
// and gives the new vertex count, a YANK goes to the clipboard.
std::int32_t consumeEvent(const GlDraw::Constants& gl, const DrawMsg& message, std::int32_t count);
std::int32_t consumeEventsLoop(const GlDraw::Constants& gl, const std::vector<DrawMsg>& messages,
                               std::size_t index, std::int32_t count);
std::int32_t consumeEvents(const GlDraw::Constants& gl, std::int32_t count);

// Runs passes until the window has been asked to close, then closes it and
// returns 0.
int loop(Rgfw::Window window, AppState state, const GlDraw::Constants& gl);

// Start-up, then the loop. Returns 0 once the window is closed, 1 when no
// window with a GL context can be had (a message is then on standard error);
// the top level exits with it.
int main();

}  // namespace quirn::RgfwLoop
