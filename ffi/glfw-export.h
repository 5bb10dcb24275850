// The thin native layer of quirn-glfw: one wrapper per window-library or
// OpenGL call, the constants the program copies once at start-up, and the
// three GLFW callbacks that forward events to the program's handlers.
//
// OpenGL is reached only through the entry points that loadGlad looks up
// with glfwGetProcAddress, so the program links GLFW and not libGL.
#pragma once

#include <cstdint>
#include <functional>

struct GLFWwindow;

namespace quirn::GlfwExport {

using Window = GLFWwindow*;

// Exported constants; the program reads them once and keeps its own copies.
extern const std::int32_t VERTEX_SHADER;
extern const std::int32_t FRAGMENT_SHADER;
extern const std::int32_t TRIANGLES;
extern const std::int32_t STATIC_DRAW;
extern const std::int32_t DYNAMIC_DRAW;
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

// OpenGL.
void enableDepthTest();
void clearColor(float red, float green, float blue, float alpha);
void clear();  // colour and depth
void drawArrays(std::int32_t mode, std::int32_t first, std::int32_t count);
std::uint32_t createBuffer();
void bindBuffer(std::uint32_t buffer);
void bufferData(const float* data, std::int32_t count, std::int32_t usage);
std::uint32_t createShader(std::int32_t type);
void shaderSource(std::uint32_t shader, const char* source);
void compileShader(std::uint32_t shader);
void deleteShader(std::uint32_t shader);
std::uint32_t createProgram();
void attachShader(std::uint32_t program, std::uint32_t shader);
void linkProgram(std::uint32_t program);
void useProgram(std::uint32_t program);
// The stride is counted in floats, the offset in bytes.
void vertexAttribPointer(std::uint32_t index, std::int32_t size, std::int32_t stride, std::int32_t offset);
void enableVertexAttribArray(std::uint32_t index);
void viewport(std::int32_t width, std::int32_t height);
void deleteProgram(std::uint32_t program);
std::int32_t getUniformLocation(std::uint32_t program, const char* name);
void uniform4f(std::int32_t location, float x, float y, float z, float w);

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
