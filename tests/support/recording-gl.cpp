/*
 * Defines the GlExport wrappers so that each call becomes one line of text in a process-wide list.
 * They all go through record, which appends to the list held by calls(); take() hands that list
 * over and resets the shader counter. Wrappers that return a value answer with a constant, except
 * createShader, which counts up.
 */
#include "tests/support/recording-gl.h"

#include <cstdint>
#include <sstream>
#include <utility>

#include "ffi/gl-export.h"

namespace quirn::test::RecordingGl {

namespace {

// Being local to the function, the list is built on first use, so even a wrapper called during
// static initialisation finds it ready.
std::vector<std::string>& calls() {
  static std::vector<std::string> recorded;
  return recorded;
}
std::uint32_t nextShader = 3;

// Default stream formatting applies: viewport(640, 480) gives "viewport 640 480", and 1.0F prints
// as "1".
template <class... Args>
void record(const char* name, const Args&... args) {
  std::ostringstream line;
  line << name;
  ((line << ' ' << args), ...);
  calls().push_back(line.str());
}

}  // namespace

std::vector<std::string> take() {
  nextShader = 3;
  return std::exchange(calls(), {});
}

}  // namespace quirn::test::RecordingGl

namespace quirn::GlExport {

using test::RecordingGl::record;

// The constants show up in the log in decimal: createShader(VERTEX_SHADER) records "createShader
// 35633".
const std::int32_t VERTEX_SHADER = 0x8B31;
const std::int32_t FRAGMENT_SHADER = 0x8B30;
const std::int32_t TRIANGLES = 4;
const std::int32_t STATIC_DRAW = 0x88E4;
const std::int32_t DYNAMIC_DRAW = 0x88E8;

void enableDepthTest() { record("enableDepthTest"); }
void viewport(std::int32_t width, std::int32_t height) { record("viewport", width, height); }
void clearColor(float red, float green, float blue, float alpha) { record("clearColor", red, green, blue, alpha); }
void clear() { record("clear"); }
std::uint32_t createBuffer() {
  record("createBuffer");
  return 1;
}
void bindBuffer(std::uint32_t buffer) { record("bindBuffer", buffer); }
void bufferData(const float* data, std::int32_t count, std::int32_t usage) {
  // Only the first float is logged, and data is not read when count is 0.
  record("bufferData", count > 0 ? data[0] : 0.0F, count, usage);
}
std::uint32_t createShader(std::int32_t type) {
  record("createShader", type);
  // Deleting a shader does not free its number; only take() rewinds the counter.
  return test::RecordingGl::nextShader++;
}
// Logs the length, not the text, so a multi-line source still makes a one-line entry.
void shaderSource(std::uint32_t shader, const char* source) { record("shaderSource", shader, std::string(source).size()); }
void compileShader(std::uint32_t shader) { record("compileShader", shader); }
void deleteShader(std::uint32_t shader) { record("deleteShader", shader); }
void vertexAttribPointer(std::uint32_t index, std::int32_t size, std::int32_t stride, std::int32_t offset) {
  record("vertexAttribPointer", index, size, stride, offset);
}
void enableVertexAttribArray(std::uint32_t index) { record("enableVertexAttribArray", index); }
std::uint32_t createProgram() {
  record("createProgram");
  return 2;
}
void attachShader(std::uint32_t program, std::uint32_t shader) { record("attachShader", program, shader); }
void linkProgram(std::uint32_t program) { record("linkProgram", program); }
void useProgram(std::uint32_t program) { record("useProgram", program); }
void deleteProgram(std::uint32_t program) { record("deleteProgram", program); }
void drawArrays(std::int32_t mode, std::int32_t first, std::int32_t count) { record("drawArrays", mode, first, count); }
std::int32_t getUniformLocation(std::uint32_t program, const char* name) {
  // Every name gets location 0, so only this entry tells which uniform was asked for.
  record("getUniformLocation", program, name);
  return 0;
}
void uniform4f(std::int32_t location, float x, float y, float z, float w) { record("uniform4f", location, x, y, z, w); }

}  // namespace quirn::GlExport
