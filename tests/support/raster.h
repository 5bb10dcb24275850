// A small CPU rasteriser for the editor's vertex vectors, and a reader that
// turns the resulting pixels back into text cells, so that tests can check a
// frame as a person would see it.
//
// Drawing follows the shell: the image is cleared to grey 0.89 and depth 1,
// the vector is read as triangles of three vertices of six floats (x, y in
// normalised device coordinates, z, r, g, b), and a pixel is written when its
// centre lies inside the triangle (edges included) and its depth is less than
// the stored one. Colour is flat per triangle (its first vertex): everything
// the editor draws is a uniformly coloured rectangle.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quirn::test {

struct Rgb {
  float r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Raster {
 public:
  Raster(int width, int height, float clearGrey = 0.89f)
      : width_(width), height_(height),
        colour_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgb{clearGrey, clearGrey, clearGrey}),
        depth_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1.0f) {}

  int width() const { return width_; }
  int height() const { return height_; }

  Rgb at(int x, int y) const { return colour_[index(x, y)]; }
  float depthAt(int x, int y) const { return depth_[index(x, y)]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  void draw(const std::vector<float>& v) {
    for (std::size_t t = 0; t + 18 <= v.size(); t += 18) triangle(&v[t]);
  }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  void triangle(const float* p) {
    double px[3], py[3], pz[3];
    for (int k = 0; k < 3; ++k) {
      px[k] = (static_cast<double>(p[6 * k]) + 1.0) * width_ / 2.0;
      py[k] = (1.0 - static_cast<double>(p[6 * k + 1])) * height_ / 2.0;
      pz[k] = p[6 * k + 2];
    }
    const Rgb c{p[3], p[4], p[5]};
    const double area = edge(px[0], py[0], px[1], py[1], px[2], py[2]);
    if (area == 0 || !std::isfinite(area)) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({px[0], px[1], px[2]}))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({px[0], px[1], px[2]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({py[0], py[1], py[2]}))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double cx = x + 0.5, cy = y + 0.5;
        double w0 = edge(px[1], py[1], px[2], py[2], cx, cy) / area;
        double w1 = edge(px[2], py[2], px[0], py[0], cx, cy) / area;
        double w2 = edge(px[0], py[0], px[1], py[1], cx, cy) / area;
        // A small tolerance keeps centres that lie on the shared diagonal of
        // a rectangle's two triangles from falling between them.
        const double eps = -1e-9;
        if (w0 < eps || w1 < eps || w2 < eps) continue;
        const double z = w0 * pz[0] + w1 * pz[1] + w2 * pz[2];
        if (z < -1.0 || z > 1.0) continue;
        const std::size_t i = index(x, y);
        if (static_cast<float>(z) < depth_[i]) {
          depth_[i] = static_cast<float>(z);
          colour_[i] = c;
        }
      }
    }
  }

  static double edge(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  }

  int width_, height_;
  std::vector<Rgb> colour_;
  std::vector<float> depth_;
};

// ---------------------------------------------------------------- reading

// What a pixel shows, with enough tolerance for 8-bit screenshots.
enum class Ink : std::uint8_t { Paper, Dark, Purple, Other };

inline Ink classify(Rgb c) {
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.03f; };
  if (near(c.r, 0.89f) && near(c.g, 0.89f) && near(c.b, 0.89f)) return Ink::Paper;
  if (near(c.r, 0.41f) && near(c.g, 0.05f) && near(c.b, 0.67f)) return Ink::Purple;
  if (c.r < 0.3f && near(c.r, c.g) && near(c.g, c.b)) return Ink::Dark;
  return Ink::Other;
}

// A glyph as 13 rows of 6 font pixels ('#' set), and the character to read
// it as.
struct CellPattern {
  char chr;
  std::array<std::string, 13> rows;
};

// One text cell read from the image: its character (' ' when nothing is
// drawn on it, '\x1a' when its pixels match no pattern) and its background:
// '.' the window's, 'C' the black block cursor, 'M' the purple match mark,
// '?' anything else.
struct Cell {
  char chr = ' ';
  char paper = '.';
};

// Reads the cell whose glyph has its top-left corner at (x, y). Each font
// pixel is sampled at one window pixel that no neighbouring cell's glyph,
// cursor or mark can cover.
inline Cell readCell(const Raster& img, int x, int y, const std::vector<CellPattern>& patterns) {
  Ink samples[13][6];
  int counts[4] = {0, 0, 0, 0};
  for (int r = 0; r < 13; ++r) {
    for (int c = 0; c < 6; ++c) {
      const int px = x + 2 * c;
      const int py = y + (r < 12 ? 2 * r + 1 : 24);
      samples[r][c] = img.inside(px, py) ? classify(img.at(px, py)) : Ink::Other;
      ++counts[static_cast<int>(samples[r][c])];
    }
  }
  // The background is the most common of window grey, cursor black and mark
  // purple: no glyph covers half of its cell.
  Ink paper = Ink::Paper;
  if (counts[static_cast<int>(Ink::Dark)] > counts[static_cast<int>(paper)]) paper = Ink::Dark;
  if (counts[static_cast<int>(Ink::Purple)] > counts[static_cast<int>(paper)]) paper = Ink::Purple;
  Cell cell;
  cell.paper = paper == Ink::Paper ? '.' : paper == Ink::Dark ? 'C' : 'M';
  if (counts[static_cast<int>(Ink::Other)] > 0) cell.paper = '?';
  std::array<std::string, 13> mask;
  bool any = false;
  for (int r = 0; r < 13; ++r) {
    for (int c = 0; c < 6; ++c) {
      // Ink is what differs from the background: black on grey, and the
      // window's grey on the cursor or the mark.
      const bool set = samples[r][c] != paper;
      mask[r] += set ? '#' : '.';
      any = any || set;
    }
  }
  if (!any) return cell;
  cell.chr = '\x1a';
  for (const CellPattern& p : patterns)
    if (p.rows == mask) cell.chr = p.chr;
  return cell;
}

// A grid of cells, `columns` wide and `rows` high, from the cell at (x0, y0),
// stepping 13 pixels right and 25 down: the characters as strings, one per
// row, and the backgrounds the same way.
struct Screen {
  std::vector<std::string> text;
  std::vector<std::string> paper;
};

inline Screen readScreen(const Raster& img, int x0, int y0, int columns, int rows,
                         const std::vector<CellPattern>& patterns, int dx = 13, int dy = 25) {
  Screen s;
  for (int r = 0; r < rows; ++r) {
    std::string text, paper;
    for (int c = 0; c < columns; ++c) {
      const Cell cell = readCell(img, x0 + c * dx, y0 + r * dy, patterns);
      text += cell.chr;
      paper += cell.paper;
    }
    s.text.push_back(text);
    s.paper.push_back(paper);
  }
  return s;
}

// The pixels of a rectangle that are not the window's grey.
inline int inkedPixels(const Raster& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x)
      if (classify(img.at(x, y)) != Ink::Paper) ++n;
  return n;
}

}  // namespace quirn::test
