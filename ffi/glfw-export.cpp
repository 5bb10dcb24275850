#include "ffi/glfw-export.h"

#include <utility>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/gl.h>

namespace quirn::GlfwExport {

const std::int32_t VERTEX_SHADER = 0x8B31;
const std::int32_t FRAGMENT_SHADER = 0x8B30;
const std::int32_t TRIANGLES = GL_TRIANGLES;
const std::int32_t STATIC_DRAW = 0x88E4;
const std::int32_t DYNAMIC_DRAW = 0x88E8;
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

constexpr GLenum kArrayBuffer = 0x8892;  // GL_ARRAY_BUFFER, a 1.5 name

// The OpenGL entry points, filled by loadGlad. The native layer is the one
// place that holds process-wide state: GL and GLFW are process-wide themselves.
struct Gl {
  void (*enable)(GLenum);
  void (*clearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
  void (*clear)(GLbitfield);
  void (*viewport)(GLint, GLint, GLsizei, GLsizei);
  void (*drawArrays)(GLenum, GLint, GLsizei);
  void (*genBuffers)(GLsizei, GLuint*);
  void (*bindBuffer)(GLenum, GLuint);
  void (*bufferData)(GLenum, std::ptrdiff_t, const void*, GLenum);
  GLuint (*createShader)(GLenum);
  void (*shaderSource)(GLuint, GLsizei, const char* const*, const GLint*);
  void (*compileShader)(GLuint);
  void (*deleteShader)(GLuint);
  GLuint (*createProgram)();
  void (*attachShader)(GLuint, GLuint);
  void (*linkProgram)(GLuint);
  void (*useProgram)(GLuint);
  void (*vertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
  void (*enableVertexAttribArray)(GLuint);
  void (*deleteProgram)(GLuint);
  GLint (*getUniformLocation)(GLuint, const char*);
  void (*uniform4f)(GLint, GLfloat, GLfloat, GLfloat, GLfloat);
};
Gl gl{};

template <class Fn>
bool look(Fn& slot, const char* name) {
  slot = reinterpret_cast<Fn>(glfwGetProcAddress(name));
  return slot != nullptr;
}

FramebufferSizeHandler framebufferSizeHandler;
CharHandler charHandler;
KeyHandler keyHandler;

void framebufferSizeCallback(GLFWwindow*, int width, int height) {
  gl.viewport(0, 0, width, height);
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

const char* loadGlad() {
#define QUIRN_LOOK(field, name) \
  if (!look(gl.field, name)) return name
  QUIRN_LOOK(enable, "glEnable");
  QUIRN_LOOK(clearColor, "glClearColor");
  QUIRN_LOOK(clear, "glClear");
  QUIRN_LOOK(viewport, "glViewport");
  QUIRN_LOOK(drawArrays, "glDrawArrays");
  QUIRN_LOOK(genBuffers, "glGenBuffers");
  QUIRN_LOOK(bindBuffer, "glBindBuffer");
  QUIRN_LOOK(bufferData, "glBufferData");
  QUIRN_LOOK(createShader, "glCreateShader");
  QUIRN_LOOK(shaderSource, "glShaderSource");
  QUIRN_LOOK(compileShader, "glCompileShader");
  QUIRN_LOOK(deleteShader, "glDeleteShader");
  QUIRN_LOOK(createProgram, "glCreateProgram");
  QUIRN_LOOK(attachShader, "glAttachShader");
  QUIRN_LOOK(linkProgram, "glLinkProgram");
  QUIRN_LOOK(useProgram, "glUseProgram");
  QUIRN_LOOK(vertexAttribPointer, "glVertexAttribPointer");
  QUIRN_LOOK(enableVertexAttribArray, "glEnableVertexAttribArray");
  QUIRN_LOOK(deleteProgram, "glDeleteProgram");
  QUIRN_LOOK(getUniformLocation, "glGetUniformLocation");
  QUIRN_LOOK(uniform4f, "glUniform4f");
#undef QUIRN_LOOK
  return nullptr;
}

std::int32_t windowShouldClose(Window window) { return glfwWindowShouldClose(window); }
void waitEvents() { glfwWaitEvents(); }
void swapBuffers(Window window) { glfwSwapBuffers(window); }
void terminate() { glfwTerminate(); }
void setClipboardString(Window window, const char* text) { glfwSetClipboardString(window, text); }

void enableDepthTest() { gl.enable(GL_DEPTH_TEST); }
void clearColor(float red, float green, float blue, float alpha) { gl.clearColor(red, green, blue, alpha); }
void clear() { gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
void drawArrays(std::int32_t mode, std::int32_t first, std::int32_t count) {
  gl.drawArrays(static_cast<GLenum>(mode), first, count);
}
std::uint32_t createBuffer() {
  GLuint buffer = 0;
  gl.genBuffers(1, &buffer);
  return buffer;
}
void bindBuffer(std::uint32_t buffer) { gl.bindBuffer(kArrayBuffer, buffer); }
void bufferData(const float* data, std::int32_t count, std::int32_t usage) {
  // At 64-bit width: a count near the 32-bit limit still gives its true size.
  gl.bufferData(kArrayBuffer, static_cast<std::ptrdiff_t>(count) * 4, data, static_cast<GLenum>(usage));
}
std::uint32_t createShader(std::int32_t type) { return gl.createShader(static_cast<GLenum>(type)); }
void shaderSource(std::uint32_t shader, const char* source) { gl.shaderSource(shader, 1, &source, nullptr); }
void compileShader(std::uint32_t shader) { gl.compileShader(shader); }
void deleteShader(std::uint32_t shader) { gl.deleteShader(shader); }
std::uint32_t createProgram() { return gl.createProgram(); }
void attachShader(std::uint32_t program, std::uint32_t shader) { gl.attachShader(program, shader); }
void linkProgram(std::uint32_t program) { gl.linkProgram(program); }
void useProgram(std::uint32_t program) { gl.useProgram(program); }
void vertexAttribPointer(std::uint32_t index, std::int32_t size, std::int32_t stride, std::int32_t offset) {
  gl.vertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * 4,
                         reinterpret_cast<const void*>(static_cast<std::intptr_t>(offset)));
}
void enableVertexAttribArray(std::uint32_t index) { gl.enableVertexAttribArray(index); }
void viewport(std::int32_t width, std::int32_t height) { gl.viewport(0, 0, width, height); }
void deleteProgram(std::uint32_t program) { gl.deleteProgram(program); }
std::int32_t getUniformLocation(std::uint32_t program, const char* name) {
  return gl.getUniformLocation(program, name);
}
void uniform4f(std::int32_t location, float x, float y, float z, float w) { gl.uniform4f(location, x, y, z, w); }

void setFramebufferSizeCallback(Window window) { glfwSetFramebufferSizeCallback(window, framebufferSizeCallback); }
void setCharCallback(Window window) { glfwSetCharCallback(window, charCallback); }
void setKeyCallback(Window window) { glfwSetKeyCallback(window, keyCallback); }

void setFramebufferSizeHandler(FramebufferSizeHandler handler) { framebufferSizeHandler = std::move(handler); }
void setCharHandler(CharHandler handler) { charHandler = std::move(handler); }
void setKeyHandler(KeyHandler handler) { keyHandler = std::move(handler); }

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
