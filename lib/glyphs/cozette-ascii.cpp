/*
 * Each function looks its byte up in glyphTable; make and write pass the rectangles to the shared
 * Glyph code, so equal arguments give equal floats.
 */
#include "lib/glyphs/cozette-ascii.h"

#include "lib/glyphs/glyph-table.h"

namespace quirn::CozetteAscii {

std::span<const GlyphRect> rects(std::uint8_t chr) { return glyphTable[chr]; }

std::vector<float> make(std::uint8_t chr, float x, float y, float depth, float grey, float windowWidth,
                        float windowHeight) {
  return Glyph::lerp(glyphTable[chr], x, y, depth, grey, windowWidth, windowHeight);
}

// The caller sizes `out` beforehand from rects(chr): a glyph of two rectangles needs room for 72
// floats.
float* write(std::uint8_t chr, float x, float y, float depth, float grey, float windowWidth, float windowHeight,
             float* out) {
  return Glyph::write(glyphTable[chr], x, y, depth, grey, windowWidth, windowHeight, out);
}

}  // namespace quirn::CozetteAscii
