#include "lib/glyphs/glyph.h"

#include <array>

namespace quirn::Glyph {

namespace {
// Four lanes of IEEE single precision: each lane rounds exactly like the
// scalar steps of xToNdc and yToNdc, four edges per division.
using Lanes = float __attribute__((vector_size(16)));
constexpr std::size_t mostRects = 13;
}  // namespace

float* write(std::span<const GlyphRect> rects, float x, float y, float depth, float grey, float windowWidth,
             float windowHeight, float* out) {
  if (rects.empty()) return out;
  const float halfWidth = windowWidth / 2.0f;
  const float halfHeight = windowHeight / 2.0f;
  const Lanes half = {halfWidth, halfWidth, halfHeight, halfHeight};
  const Lanes position = {x, x, y, y};
  for (const GlyphRect& r : rects) {
    // Each edge's offset is one float constant added to the position:
    // ((position + offset) - half) / half, the vertical ones negated.
    const Lanes offset = {static_cast<float>(r.left), static_cast<float>(r.left + r.width),
                          static_cast<float>(r.top), static_cast<float>(r.top + r.height)};
    Lanes t = position + offset;
    t = t - half;
    t = t / half;
    const float left = t[0], right = t[1], top = -t[2], bottom = -t[3];
    const float corners[6][2] = {{left, bottom}, {right, bottom}, {left, top},
                                 {left, top},    {right, bottom}, {right, top}};
    for (const auto& c : corners) {
      out[0] = c[0];
      out[1] = c[1];
      out[2] = depth;
      out[3] = grey;
      out[4] = grey;
      out[5] = grey;
      out += 6;
    }
  }
  return out;
}

std::vector<float> lerp(std::span<const GlyphRect> rects, float x, float y, float depth, float grey,
                        float windowWidth, float windowHeight) {
  if (rects.empty()) return {};
  if (rects.size() > mostRects) {
    std::vector<float> out(36 * rects.size());
    write(rects, x, y, depth, grey, windowWidth, windowHeight, out.data());
    return out;
  }
  // Built on the stack and copied once into the result.
  std::array<float, 36 * mostRects> block;
  float* end = write(rects, x, y, depth, grey, windowWidth, windowHeight, block.data());
  return std::vector<float>(block.data(), end);
}

}  // namespace quirn::Glyph
