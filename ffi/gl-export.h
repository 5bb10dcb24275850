// The OpenGL wrappers and constants that drawing goes through, the same in
// both programs: one wrapper per OpenGL call, with the same names,
// arguments and effects. Each program's glue defines them: quirn-glfw's
// through the entry points it looks up via GLFW (ffi/glfw-export.cpp),
// quirn-rgfw's by calling libGL directly (ffi/rgfw-export.cpp). The shared
// shell modules link neither, so each program brings its own.
#pragma once

#include <cstdint>

namespace quirn::GlExport {

// Exported constants; the program reads them once and keeps its own copies.
extern const std::int32_t VERTEX_SHADER;
extern const std::int32_t FRAGMENT_SHADER;
extern const std::int32_t TRIANGLES;
extern const std::int32_t STATIC_DRAW;
extern const std::int32_t DYNAMIC_DRAW;

void enableDepthTest();
void viewport(std::int32_t width, std::int32_t height);  // at the origin
void clearColor(float red, float green, float blue, float alpha);
void clear();  // colour and depth
std::uint32_t createBuffer();
void bindBuffer(std::uint32_t buffer);  // as the array buffer
// `count` floats from `data`, whatever the count's size in bytes.
void bufferData(const float* data, std::int32_t count, std::int32_t usage);
std::uint32_t createShader(std::int32_t type);
void shaderSource(std::uint32_t shader, const char* source);  // one zero-terminated string
void compileShader(std::uint32_t shader);
void deleteShader(std::uint32_t shader);
// The stride is counted in floats, the offset in bytes.
void vertexAttribPointer(std::uint32_t index, std::int32_t size, std::int32_t stride, std::int32_t offset);
void enableVertexAttribArray(std::uint32_t index);
std::uint32_t createProgram();
void attachShader(std::uint32_t program, std::uint32_t shader);
void linkProgram(std::uint32_t program);
void useProgram(std::uint32_t program);
void deleteProgram(std::uint32_t program);
void drawArrays(std::int32_t mode, std::int32_t first, std::int32_t count);
std::int32_t getUniformLocation(std::uint32_t program, const char* name);
void uniform4f(std::int32_t location, float x, float y, float z, float w);

}  // namespace quirn::GlExport
