// Rect: the one vertex format in which everything the editor shows travels to
// the shell, and the arithmetic that turns a rectangle in window pixels into
// its vertices. A vertex is six floats (x, y in normalised device
// coordinates, depth, red, green, blue); a rectangle is two triangles of three
// vertices sharing the diagonal from its right-bottom to its left-top corner.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/base/plist.h"

namespace quirn {

struct Colour {
  float r, g, b;
  static constexpr Colour grey(float level) { return {level, level, level}; }
};

// The vectors of one frame, newest first; joined in list order for drawing.
using VertexList = List<std::vector<float>>;

namespace Rect {

inline constexpr std::int32_t floatsPerRect = 36;

// ((position + offset) - half) / half, in this order of float operations, so
// that equal inputs give bit-identical vertices.
float xToNdc(float position, float offset, float halfWidth);
// -(((position + offset) - half) / half): pixel y grows downwards.
float yToNdc(float position, float offset, float halfHeight);

// The rectangle with top-left pixel (x, y) and the given pixel size: vertices
// left-bottom, right-bottom, left-top, left-top, right-bottom, right-top.
std::vector<float> lerp(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float windowWidth,
                        float windowHeight, float depth, Colour colour);

// lerp's 36 floats written from `out` on; returns the end of what it wrote.
float* write(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float windowWidth,
             float windowHeight, float depth, Colour colour, float* out);

// The frame's one contiguous vertex vector: the list's vectors in list order.
std::vector<float> join(const VertexList& list);

}  // namespace Rect
}  // namespace quirn
