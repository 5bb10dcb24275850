// CozetteAscii: the vertices of one character's glyph. The shapes are the
// ASCII glyphs of the Cozette 6x13 bitmap font (lib/glyphs/LICENSE-cozette),
// drawn at twice their size; every byte without a glyph of its own draws the
// Unknown box, and a space draws nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lib/glyphs/glyph.h"

namespace quirn::CozetteAscii {

// The glyph of `chr` with its top-left corner at pixel (x, y), every vertex in
// the grey level `grey` at `depth`; empty for a space.
std::vector<float> make(std::uint8_t chr, float x, float y, float depth, float grey, float windowWidth,
                        float windowHeight);

// make's floats written from `out` on (36 per rectangle of rects(chr));
// returns the end of what it wrote.
float* write(std::uint8_t chr, float x, float y, float depth, float grey, float windowWidth, float windowHeight,
             float* out);

// The rectangles of `chr`'s glyph (none for a space).
std::span<const GlyphRect> rects(std::uint8_t chr);

}  // namespace quirn::CozetteAscii
