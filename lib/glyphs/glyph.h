// The shared part of every glyph module: a glyph is a short list of
// rectangles in window pixels, turned into vertices like any other rectangle.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quirn {

// One rectangle of a glyph: offsets from the glyph's top-left corner and its
// size, in window pixels (a font pixel is 2 by 2 window pixels).
struct GlyphRect {
  std::int32_t left, top, width, height;
};

namespace Glyph {

// Pixel position plus offset to normalised device coordinates, in this order
// of float operations so that equal inputs give bit-identical results.
inline float xToNdc(float position, float offset, float halfWidth) {
  float t = position + offset;
  t = t - halfWidth;
  return t / halfWidth;
}

inline float yToNdc(float position, float offset, float halfHeight) {
  float t = position + offset;
  t = t - halfHeight;
  t = t / halfHeight;
  return -t;
}

// The glyph at (x, y) in one grey level and depth: 36 floats per rectangle,
// rectangles in list order.
std::vector<float> lerp(std::span<const GlyphRect> rects, float x, float y, float depth, float grey,
                        float windowWidth, float windowHeight);
// The same floats written from `out` on; returns the end of what it wrote.
float* write(std::span<const GlyphRect> rects, float x, float y, float depth, float grey, float windowWidth,
             float windowHeight, float* out);

}  // namespace Glyph
}  // namespace quirn
