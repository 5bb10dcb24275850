// Helpers of the rendering tests: the font's glyphs as patterns for the cell
// reader, and frames drawn into an image.
#pragma once

#include <string>
#include <vector>

#include "fcore/rect/rect.h"
#include "render/cozette-bitmaps.h"
#include "support/raster.h"

namespace quirn::test {

// The character the cell reader reports for the Unknown box.
inline constexpr char box = '\x7f';

inline const std::vector<CellPattern>& cozettePatterns() {
  static const std::vector<CellPattern> patterns = [] {
    std::vector<CellPattern> out;
    for (int code = 33; code <= 126; ++code) {
      CellPattern p{static_cast<char>(code), {}};
      for (int r = 0; r < 13; ++r) p.rows[r] = cozetteBitmaps[code - 33][r];
      out.push_back(p);
    }
    CellPattern unknown{box, {}};
    for (int r = 0; r < 13; ++r) unknown.rows[r] = (r == 0 || r == 12) ? "######" : "#....#";
    out.push_back(unknown);
    return out;
  }();
  return patterns;
}

inline Raster drawn(const std::vector<float>& vertices, int width, int height) {
  Raster img(width, height);
  img.draw(vertices);
  return img;
}

inline Raster drawn(const VertexList& list, int width, int height) { return drawn(Rect::join(list), width, height); }

}  // namespace quirn::test
