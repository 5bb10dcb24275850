// The OpenGL side of the picture: one vertex buffer and one shader program,
// made once and left bound and current for the whole run; each DRAW's vertex
// vector replaces the buffer's content, and each pass draws it once. All the
// picture (positions, depths, colours) is in the vertices; the shaders only
// pass it through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quirn::GlDraw {

// Six floats per vertex: x, y, z (device coordinates, z as depth), red,
// green, blue.
inline constexpr std::string_view vertexShaderSource =
    "#version 300 es\nlayout (location = 0) in vec3 apos;\nlayout (location = 1) in vec3 col;\n"
    "out vec3 frag_col;\nvoid main()\n{\n   frag_col = col;\n"
    "   gl_Position = vec4(apos.x, apos.y, apos.z, 1.0f);\n}";
inline constexpr std::string_view fragmentShaderSource =
    "#version 300 es\nprecision mediump float;\nin vec3 frag_col;\nout vec4 FragColor;\n"
    "void main()\n{\n   FragColor = vec4(frag_col.x, frag_col.y, frag_col.z, 1.0f);\n}";

// The native constants the module passes to GL, copied once at start-up.
struct Constants {
  std::int32_t vertexShader;
  std::int32_t fragmentShader;
  std::int32_t staticDraw;
  std::int32_t triangles;

  static Constants fromExport();
};

// The float count as a signed 32-bit count (Overflow when it does not fit)
// and the whole vertices it holds: a trailing partial vertex is never drawn.
std::int32_t floatCount(std::size_t floats);
inline std::int32_t vertexCount(std::int32_t floats) { return floats / 6; }

// Compile status and link status are never queried: a broken shader shows
// as whatever the GL implementation draws.
std::uint32_t createShader(std::int32_t type, std::string_view source);
std::uint32_t createProgram(std::uint32_t vertexShader, std::uint32_t fragmentShader);

// Needs a current context with the entry points loaded.
void create(const Constants& c);
// Replaces the buffer's whole content; returns the vertex count to draw.
std::int32_t uploadText(const Constants& c, const std::vector<float>& vertices);
void draw(const Constants& c, std::int32_t count);

}  // namespace quirn::GlDraw
