/*
 * Builds the shader program and vertex buffer, then feeds and draws them. create must run first,
 * because uploadText and draw pass no buffer or program and rely on what it left bound and
 * current. The count uploadText returns is what draw expects.
 */
#include "shell/gl-draw.h"

#include <limits>
#include <string>

#include "ffi/gl-export.h"
#include "lib/base/checked.h"

namespace quirn::GlDraw {

namespace gl = GlExport;

Constants Constants::fromExport() {
  return {gl::VERTEX_SHADER, gl::FRAGMENT_SHADER, gl::STATIC_DRAW, gl::TRIANGLES};
}

std::int32_t floatCount(std::size_t floats) {
  // Checked before the cast, which would otherwise turn 2147483648 into a negative count.
  if (floats > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) checked::overflow();
  return static_cast<std::int32_t>(floats);
}

std::uint32_t createShader(std::int32_t type, std::string_view source) {
  const std::uint32_t shader = gl::createShader(type);
  const std::string text(source);  // zero-terminated
  gl::shaderSource(shader, text.c_str());
  gl::compileShader(shader);
  return shader;
}

std::uint32_t createProgram(std::uint32_t vertexShader, std::uint32_t fragmentShader) {
  const std::uint32_t program = gl::createProgram();
  gl::attachShader(program, vertexShader);
  gl::attachShader(program, fragmentShader);
  gl::linkProgram(program);
  return program;
}

void create(const Constants& c) {
  const std::uint32_t buffer = gl::createBuffer();
  const std::uint32_t vertexShader = createShader(c.vertexShader, vertexShaderSource);
  const std::uint32_t fragmentShader = createShader(c.fragmentShader, fragmentShaderSource);
  const std::uint32_t program = createProgram(vertexShader, fragmentShader);
  // They stay attached to the program, which is all it needs of them.
  gl::deleteShader(vertexShader);
  gl::deleteShader(fragmentShader);
  // Must precede the attribute pointers, since each one records the buffer bound at that moment.
  gl::bindBuffer(buffer);
  // No vertex array object: the layout lives in the context's default state.
  gl::vertexAttribPointer(0, 3, 6, 0);
  gl::enableVertexAttribArray(0);
  // The colour starts 12 bytes into a vertex, after three position floats of 4 bytes each.
  gl::vertexAttribPointer(1, 3, 6, 12);
  gl::enableVertexAttribArray(1);
  gl::useProgram(program);
}

std::int32_t uploadText(const Constants& c, const std::vector<float>& vertices) {
  // Counted before the upload, so an oversized vector leaves the old content in place. With 20
  // floats, all are uploaded but 20 / 6 = 3 vertices are drawn.
  const std::int32_t n = floatCount(vertices.size());
  gl::bufferData(vertices.data(), n, c.staticDraw);
  return vertexCount(n);
}

void draw(const Constants& c, std::int32_t count) { gl::drawArrays(c.triangles, 0, count); }

}  // namespace quirn::GlDraw
