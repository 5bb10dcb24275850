#include "lib/glyphs/glyph.h"

namespace quirn::Glyph {

std::vector<float> lerp(std::span<const GlyphRect> rects, float x, float y, float depth, float grey,
                        float windowWidth, float windowHeight) {
  std::vector<float> out;
  if (rects.empty()) return out;
  out.resize(36 * rects.size());
  const float halfWidth = windowWidth / 2.0f;
  const float halfHeight = windowHeight / 2.0f;
  float* p = out.data();
  auto vertex = [&](float vx, float vy) {
    p[0] = vx;
    p[1] = vy;
    p[2] = depth;
    p[3] = grey;
    p[4] = grey;
    p[5] = grey;
    p += 6;
  };
  for (const GlyphRect& r : rects) {
    // Each edge's offset is one float constant added to the position.
    const float left = xToNdc(x, static_cast<float>(r.left), halfWidth);
    const float right = xToNdc(x, static_cast<float>(r.left + r.width), halfWidth);
    const float top = yToNdc(y, static_cast<float>(r.top), halfHeight);
    const float bottom = yToNdc(y, static_cast<float>(r.top + r.height), halfHeight);
    vertex(left, bottom);
    vertex(right, bottom);
    vertex(left, top);
    vertex(left, top);
    vertex(right, bottom);
    vertex(right, top);
  }
  return out;
}

}  // namespace quirn::Glyph
