/*
 * Passes window calls on to GLFW and keeps two sets of process-wide state: the looked-up OpenGL
 * entry points and the event handlers. Start-up has a fixed order: init, window hints,
 * createWindow, makeContextCurrent, then loadGlad, and only then OpenGL calls. Events go from GLFW
 * to a plain callback, through a dispatch function, to the handler stored in its slot.
 */
#include "ffi/glfw-export.h"

#include <utility>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
// The prototypes only name the entry points' types: nothing here calls
// them, so libGL is not linked.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace quirn::GlfwExport {

const std::int32_t CONTEXT_VERSION_MAJOR = GLFW_CONTEXT_VERSION_MAJOR;
const std::int32_t DEPRECATED = GLFW_DECORATED;
const std::int32_t GLFW_FFI_FALSE = GLFW_FALSE;
const std::int32_t PRESS = GLFW_PRESS;
const std::int32_t RELEASE = GLFW_RELEASE;
const std::int32_t REPEAT = GLFW_REPEAT;
const std::int32_t KEY_ESC = GLFW_KEY_ESCAPE;
const std::int32_t KEY_ENTER = GLFW_KEY_ENTER;
const std::int32_t KEY_BACKSPACE = GLFW_KEY_BACKSPACE;
const std::int32_t KEY_ARROW_RIGHT = GLFW_KEY_RIGHT;
const std::int32_t KEY_ARROW_LEFT = GLFW_KEY_LEFT;
const std::int32_t KEY_ARROW_DOWN = GLFW_KEY_DOWN;
const std::int32_t KEY_ARROW_UP = GLFW_KEY_UP;

namespace {

// Every OpenGL function the wrappers call, by its name without "gl".
#define QUIRN_GL_ENTRIES(X)                                                                                   \
  X(Enable) X(ClearColor) X(Clear) X(Viewport) X(DrawArrays) X(GenBuffers) X(BindBuffer) X(BufferData)       \
  X(CreateShader) X(ShaderSource) X(CompileShader) X(DeleteShader) X(CreateProgram) X(AttachShader)          \
  X(LinkProgram) X(UseProgram) X(VertexAttribPointer) X(EnableVertexAttribArray) X(DeleteProgram)            \
  X(GetUniformLocation) X(Uniform4f)

// The OpenGL entry points, filled by loadGlad. The native layer is the one
// place that holds process-wide state: GL and GLFW are process-wide themselves.
struct Gl {
// Clear, for example, becomes a field Clear with the type of a pointer to glClear. decltype does
// not evaluate its operand, so no reference to libGL arises.
#define QUIRN_FIELD(name) decltype(&::gl##name) name;
  QUIRN_GL_ENTRIES(QUIRN_FIELD)
#undef QUIRN_FIELD
};
// Every slot is null until loadGlad fills it, so an OpenGL call made earlier would jump through a
// null pointer.
Gl gl{};

// GLFW returns a generic function pointer, cast here to the slot's exact type before use. The
// lookup needs a current context; without one GLFW returns null.
template <class Fn>
bool look(Fn& slot, const char* name) {
  slot = reinterpret_cast<Fn>(glfwGetProcAddress(name));
  return slot != nullptr;
}

FramebufferSizeHandler framebufferSizeHandler;
CharHandler charHandler;
KeyHandler keyHandler;

// The viewport is set before the handler runs, so a handler that draws already has the new size.
// This makes an OpenGL call, so loadGlad must have succeeded before such an event arrives.
void framebufferSizeCallback(GLFWwindow*, int width, int height) {
  GlExport::viewport(width, height);
  dispatchFramebufferSizeCallback(width, height);
}
void charCallback(GLFWwindow*, unsigned int codePoint) { dispatchCharCallback(codePoint); }
void keyCallback(GLFWwindow*, int key, int scancode, int action, int mods) {
  dispatchKeyCallback(key, scancode, action, mods);
}

}  // namespace

std::int32_t init() { return glfwInit(); }
void windowHint(std::int32_t hint, std::int32_t value) { glfwWindowHint(hint, value); }
Window createWindow(std::int32_t width, std::int32_t height, const char* title) {
  return glfwCreateWindow(width, height, title, nullptr, nullptr);
}
void makeContextCurrent(Window window) { glfwMakeContextCurrent(window); }

// Stops at the first failure: if glClear is missing, Enable and ClearColor are filled and the
// later slots stay untouched. The returned name is a string literal, so it needs no freeing.
const char* loadGlad() {
#define QUIRN_LOOK(name) \
  if (!look(gl.name, "gl" #name)) return "gl" #name;
  QUIRN_GL_ENTRIES(QUIRN_LOOK)
#undef QUIRN_LOOK
  return nullptr;
}

std::int32_t windowShouldClose(Window window) { return glfwWindowShouldClose(window); }
// Sleeps until an event arrives; the callbacks run inside this call, on the calling thread.
void waitEvents() { glfwWaitEvents(); }
void swapBuffers(Window window) { glfwSwapBuffers(window); }
void terminate() { glfwTerminate(); }
void setClipboardString(Window window, const char* text) { glfwSetClipboardString(window, text); }

void setFramebufferSizeCallback(Window window) { glfwSetFramebufferSizeCallback(window, framebufferSizeCallback); }
void setCharCallback(Window window) { glfwSetCharCallback(window, charCallback); }
void setKeyCallback(Window window) { glfwSetKeyCallback(window, keyCallback); }

// The slot is read at each event, so a handler can be set before or after its callback is
// installed.
void setFramebufferSizeHandler(FramebufferSizeHandler handler) { framebufferSizeHandler = std::move(handler); }
void setCharHandler(CharHandler handler) { charHandler = std::move(handler); }
void setKeyHandler(KeyHandler handler) { keyHandler = std::move(handler); }

// Calling an empty std::function throws, hence the test here and in the other two dispatchers.
void dispatchFramebufferSizeCallback(std::int32_t width, std::int32_t height) {
  if (framebufferSizeHandler) framebufferSizeHandler(width, height);
}
void dispatchCharCallback(std::uint32_t codePoint) {
  if (charHandler) charHandler(codePoint);
}
void dispatchKeyCallback(std::int32_t key, std::int32_t scancode, std::int32_t action, std::int32_t mods) {
  if (keyHandler) keyHandler(key, scancode, action, mods);
}

}  // namespace quirn::GlfwExport

// The shared OpenGL wrappers, over the entry points looked up above.
#define QUIRN_GL(name) ::quirn::GlfwExport::gl.name
#include "ffi/gl-wrappers.inc"
#undef QUIRN_GL
