/*
 * Turns pixel rectangles into triangle vertices: write maps the edges to device coordinates and
 * emits the corners, lerp gives it a fresh vector to fill, and join concatenates a frame's vectors
 * into one.
 */
#include "fcore/rect/rect.h"

#include "lib/base/checked.h"

namespace quirn::Rect {

float xToNdc(float position, float offset, float halfWidth) {
  float t = position + offset;
  t = t - halfWidth;
  return t / halfWidth;
}

float yToNdc(float position, float offset, float halfHeight) {
  float t = position + offset;
  t = t - halfHeight;
  t = t / halfHeight;
  // With halfHeight 300, y 0 gives -(-300 / 300) = 1, the top edge, and y 600 gives -1.
  return -t;
}

float* write(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float windowWidth,
             float windowHeight, float depth, Colour colour, float* out) {
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const float halfWidth = windowWidth / 2.0f;
  const float halfHeight = windowHeight / 2.0f;
  const float left = xToNdc(fx, 0.0f, halfWidth);
  // The size goes in as the offset: x 10, width 2 and halfWidth 400 give (12 - 400) / 400 = -0.97.
  const float right = xToNdc(fx, static_cast<float>(width), halfWidth);
  const float top = yToNdc(fy, 0.0f, halfHeight);
  const float bottom = yToNdc(fy, static_cast<float>(height), halfHeight);
  const float corners[6][2] = {{left, bottom}, {right, bottom}, {left, top}, {left, top}, {right, bottom}, {right, top}};
  for (const auto& c : corners) {
    out[0] = c[0];
    out[1] = c[1];
    out[2] = depth;
    out[3] = colour.r;
    out[4] = colour.g;
    out[5] = colour.b;
    out += 6;
  }
  return out;
}

std::vector<float> lerp(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float windowWidth,
                        float windowHeight, float depth, Colour colour) {
  std::vector<float> out(floatsPerRect);
  write(x, y, width, height, windowWidth, windowHeight, depth, colour, out.data());
  return out;
}

std::vector<float> join(const VertexList& list) {
  std::size_t n = 0;
  for (const auto& v : list) n += v.size();
  checked::length(n);
  std::vector<float> out;
  // Reserving the exact total keeps the inserts below from reallocating; an empty list gives an
  // empty vector.
  out.reserve(n);
  for (const auto& v : list) out.insert(out.end(), v.begin(), v.end());
  return out;
}

}  // namespace quirn::Rect
