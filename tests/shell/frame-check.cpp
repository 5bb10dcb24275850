// frame-check: compares a screenshot of quirn-glfw's window with the frame the
// core draws for the same start-up file and input.
//
//   frame-check <temp.txt> <input script> <shot.ppm>
//
// The script holds one input message per line: "chars TEXT" (every byte of
// TEXT, after the one space, as a CHAR), "byte N" (CHAR of byte N), "escape",
// "enter", "backspace", "left", "right", "up", "down", "resize W H"; empty
// lines and lines starting with "#" are skipped.
//
// The frame is the last DRAW the updates produced (none: the background
// alone), rasterised at the editor's window size and turned into 8 bits as GL
// does, round(c * 255). The screenshot must have that size. Every differing
// pixel is counted, and so are those whose centre lies on an edge of some
// triangle, where GL's rules (top-left edges only, vertices snapped to 1/256
// of a pixel) and ours (every edge) may decide differently. Exit status 0
// when every difference lies on an edge, 1 when one does not (the first few
// are listed), 2 when the inputs cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lib/base/failure.h"
#include "shell/line-reader.h"
#include "tests/support/app-driver.h"
#include "tests/support/ppm.h"
#include "tests/support/raster.h"

namespace quirn::test {
namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<InputMsg> keyword(const std::string& word) {
  if (word == "escape") return InputMsg::ESCAPE();
  if (word == "enter") return InputMsg::ENTER();
  if (word == "backspace") return InputMsg::BACKSPACE();
  if (word == "left") return InputMsg::ARROW_LEFT();
  if (word == "right") return InputMsg::ARROW_RIGHT();
  if (word == "up") return InputMsg::ARROW_UP();
  if (word == "down") return InputMsg::ARROW_DOWN();
  return std::nullopt;
}

// The messages of a script; none when a line is not understood.
std::optional<std::vector<InputMsg>> parseScript(const std::string& script) {
  std::vector<InputMsg> out;
  std::istringstream lines(script);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("chars ", 0) == 0) {
      for (char c : line.substr(6)) out.push_back(InputMsg::CHAR(static_cast<std::uint8_t>(c)));
      continue;
    }
    std::istringstream words(line);
    std::string word;
    words >> word;
    int a = 0, b = 0;
    if (word == "byte" && words >> a && a >= 0 && a <= 255) {
      out.push_back(InputMsg::CHAR(static_cast<std::uint8_t>(a)));
    } else if (word == "resize" && words >> a >> b) {
      out.push_back(InputMsg::RESIZE(a, b));
    } else if (std::optional<InputMsg> m = keyword(word)) {
      out.push_back(*m);
    } else {
      std::fprintf(stderr, "frame-check: script line %d not understood: %s\n", number, line.c_str());
      return std::nullopt;
    }
  }
  return out;
}

std::uint8_t to8(float c) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(static_cast<double>(c), 0.0, 1.0) * 255.0));
}

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// How near an edge a pixel centre must lie to count as on it: well past GL's
// vertex snapping, and well short of half a pixel, which would take in every
// pixel of a glyph (its dots are two pixels wide).
constexpr double edgeReach = 1.0 / 64;

// Marks every pixel whose centre lies on an edge of one of the vector's
// triangles, mapped to the window as the rasteriser does.
std::vector<bool> edgePixels(const std::vector<float>& v, int width, int height) {
  std::vector<bool> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
  for (std::size_t t = 0; t + 18 <= v.size(); t += 18) {
    double px[3], py[3];
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
      px[k] = (static_cast<double>(v[t + 6 * k]) + 1.0) * width / 2.0;
      py[k] = (1.0 - static_cast<double>(v[t + 6 * k + 1])) * height / 2.0;
      finite = finite && std::isfinite(px[k]) && std::isfinite(py[k]);
    }
    if (!finite) continue;
    for (int k = 0; k < 3; ++k) {
      const double ax = px[k], ay = py[k], bx = px[(k + 1) % 3], by = py[(k + 1) % 3];
      const int x0 = static_cast<int>(std::max(0.0, std::floor(std::min(ax, bx) - 1)));
      const int x1 = static_cast<int>(std::min(width - 1.0, std::ceil(std::max(ax, bx) + 1)));
      const int y0 = static_cast<int>(std::max(0.0, std::floor(std::min(ay, by) - 1)));
      const int y1 = static_cast<int>(std::min(height - 1.0, std::ceil(std::max(ay, by) + 1)));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (segmentDistance(x + 0.5, y + 0.5, ax, ay, bx, by) <= edgeReach)
            mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = true;
    }
  }
  return mask;
}

int run(const std::string& textPath, const std::string& scriptPath, const std::string& shotPath) {
  const std::optional<std::string> script = readFile(scriptPath);
  const std::optional<Image> shot = readPpm(shotPath);
  if (!script || !shot) {
    std::fprintf(stderr, "frame-check: cannot read %s\n", !script ? scriptPath.c_str() : shotPath.c_str());
    return 2;
  }
  const std::optional<std::vector<InputMsg>> messages = parseScript(*script);
  if (!messages) return 2;

  // Loaded as the programs load it; a file it cannot read fails here.
  AppState app = AppType::init(LineReader::load(textPath));
  std::shared_ptr<const std::vector<float>> frame = std::make_shared<const std::vector<float>>();
  for (const InputMsg& m : *messages) {
    app = send(app, m);
    for (const DrawMsg& out : app.msgs)
      if (out.kind == DrawMsg::Kind::DRAW) frame = out.vertices;
  }

  const int width = app.windowWidth, height = app.windowHeight;
  if (shot->width != width || shot->height != height) {
    std::printf("frame-check: the screenshot is %dx%d, the editor's window %dx%d\n", shot->width, shot->height,
                width, height);
    return 1;
  }
  Raster raster(width, height);
  raster.draw(*frame);

  std::vector<bool> edges;
  int differing = 0, onEdges = 0, listed = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = raster.at(x, y);
      const Rgb8 want{to8(c.r), to8(c.g), to8(c.b)};
      const Rgb8 got = shot->at(x, y);
      if (got == want) continue;
      ++differing;
      if (edges.empty()) edges = edgePixels(*frame, width, height);
      if (edges[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]) {
        ++onEdges;
      } else if (listed++ < 8) {
        std::printf("  off an edge at (%d, %d): screen %d %d %d, frame %d %d %d\n", x, y, got.r, got.g, got.b,
                    want.r, want.g, want.b);
      }
    }
  }
  std::printf("frame-check: %dx%d, %zu triangles: %d differing pixels, %d of them on triangle edges\n", width,
              height, frame->size() / 18, differing, onEdges);
  return differing == onEdges ? 0 : 1;
}

}  // namespace
}  // namespace quirn::test

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: frame-check <temp.txt> <input script> <shot.ppm>\n");
    return 2;
  }
  try {
    return quirn::test::run(argv[1], argv[2], argv[3]);
  } catch (const quirn::Failure& f) {
    std::fprintf(stderr, "frame-check: %s\n", f.what());
    return 2;
  }
}
