// Rgfw: quirn-rgfw's side of its native layer. The glue calls the program
// makes, and the five C-linkage entry points through which the glue's
// callbacks hand it events: each runs the handler in its slot (0 to 4),
// which appends one input message. RgfwLoop::registerCallbacks fills the
// slots once, before the kit callback that reaches them is installed; an
// entry point whose slot is empty does nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "ffi/gl-export.h"
#include "ffi/rgfw-export.h"

namespace quirn::Rgfw {

using RgfwExport::Window;

using RgfwExport::closeWindow;
using RgfwExport::createWindow;
using RgfwExport::pollEvents;
using RgfwExport::setKeyCallback;
using RgfwExport::setResizeCallback;
using RgfwExport::shouldCloseWindow;
using RgfwExport::swapBuffers;
using RgfwExport::writeClipboard;

using GlExport::clear;
using GlExport::clearColor;
using GlExport::enableDepthTest;

using KeyHandler = std::function<void()>;
using CharHandler = std::function<void(std::uint8_t chr)>;
using ResizeHandler = std::function<void(std::int32_t width, std::int32_t height)>;

void setEscapeHandler(KeyHandler handler);     // slot 0
void setBackspaceHandler(KeyHandler handler);  // slot 1
void setEnterHandler(KeyHandler handler);      // slot 2
void setCharHandler(CharHandler handler);      // slot 3
void setResizeHandler(ResizeHandler handler);  // slot 4

}  // namespace quirn::Rgfw

extern "C" {

void dispatchEscape(void);
void dispatchBackspace(void);
void dispatchEnter(void);
// Only the low 8 bits of the value are the character: every code 0 to 255.
void dispatchChar(std::uint32_t chr);
void dispatchResize(std::int32_t width, std::int32_t height);

}  // extern "C"
