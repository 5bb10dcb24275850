// The thin native layer of quirn-glfw: one wrapper per window-library call,
// the constants the program copies once at start-up, and the three GLFW
// callbacks that forward events to the program's handlers. Its OpenGL
// wrappers are the shared ones of ffi/gl-export.h.
//
// OpenGL is reached only through the entry points that loadGlad looks up
// with glfwGetProcAddress, so the program links GLFW and not libGL.
#pragma once

#include <cstdint>
#include <functional>

#include "ffi/gl-export.h"

struct GLFWwindow;

namespace quirn::GlfwExport {

using Window = GLFWwindow*;

// Exported constants; the program reads them once and keeps its own copies.
extern const std::int32_t CONTEXT_VERSION_MAJOR;
extern const std::int32_t DEPRECATED;  // the window-decoration hint
extern const std::int32_t GLFW_FFI_FALSE;
extern const std::int32_t PRESS;
extern const std::int32_t RELEASE;
extern const std::int32_t REPEAT;
extern const std::int32_t KEY_ESC;
extern const std::int32_t KEY_ENTER;
extern const std::int32_t KEY_BACKSPACE;
extern const std::int32_t KEY_ARROW_RIGHT;
extern const std::int32_t KEY_ARROW_LEFT;
extern const std::int32_t KEY_ARROW_DOWN;
extern const std::int32_t KEY_ARROW_UP;

// Window library.
std::int32_t init();
void windowHint(std::int32_t hint, std::int32_t value);
// Null when no window or context can be made; the caller reports it.
Window createWindow(std::int32_t width, std::int32_t height, const char* title);
void makeContextCurrent(Window window);
// Looks every OpenGL entry point up. Returns the name of the first one that
// is missing, or null when all were found; no GL call may be made otherwise.
const char* loadGlad();
std::int32_t windowShouldClose(Window window);
void waitEvents();
void swapBuffers(Window window);
void terminate();
void setClipboardString(Window window, const char* text);

// Installing the callbacks; each forwards to the handler in its slot.
void setFramebufferSizeCallback(Window window);
void setCharCallback(Window window);
void setKeyCallback(Window window);

// The program's side: the three handler slots, filled once at start-up, and
// the entry points the callbacks call. A callback whose slot is empty does
// nothing.
using FramebufferSizeHandler = std::function<void(std::int32_t width, std::int32_t height)>;
using CharHandler = std::function<void(std::uint32_t codePoint)>;
using KeyHandler =
    std::function<void(std::int32_t key, std::int32_t scancode, std::int32_t action, std::int32_t mods)>;

void setFramebufferSizeHandler(FramebufferSizeHandler handler);  // slot 0
void setCharHandler(CharHandler handler);                        // slot 1
void setKeyHandler(KeyHandler handler);                          // slot 2

void dispatchFramebufferSizeCallback(std::int32_t width, std::int32_t height);
void dispatchCharCallback(std::uint32_t codePoint);
void dispatchKeyCallback(std::int32_t key, std::int32_t scancode, std::int32_t action, std::int32_t mods);

}  // namespace quirn::GlfwExport
