// 8-bit RGB images and their binary PPM (P6) form: what the X probe writes
// from a window and what the frame checker reads back. No X here: the
// checker links no X library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quirn::test {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb8> pixels;  // row by row from the top left

  Rgb8 at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  friend bool operator==(const Image&, const Image&) = default;
};

inline bool writePpm(const std::string& path, const Image& image) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  for (const Rgb8& p : image.pixels) {
    const char bytes[3] = {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
    out.write(bytes, 3);
  }
  return static_cast<bool>(out.flush());
}

// Reads a P6 image of maxval 255 (comments in the header allowed); none for
// anything else.
inline std::optional<Image> readPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  auto skipBlanks = [&] {
    for (;;) {
      const int c = in.peek();
      if (c == '#') {
        std::string comment;
        std::getline(in, comment);
      } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        in.get();
      } else {
        return;
      }
    }
  };
  std::string magic;
  in >> magic;
  if (magic != "P6") return std::nullopt;
  Image image;
  int maxval = 0;
  skipBlanks();
  in >> image.width;
  skipBlanks();
  in >> image.height;
  skipBlanks();
  in >> maxval;
  if (!in || maxval != 255 || image.width <= 0 || image.height <= 0) return std::nullopt;
  in.get();  // the one blank before the samples
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  std::vector<char> bytes(count * 3);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  image.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    image.pixels[i] = {static_cast<std::uint8_t>(bytes[3 * i]), static_cast<std::uint8_t>(bytes[3 * i + 1]),
                       static_cast<std::uint8_t>(bytes[3 * i + 2])};
  }
  return image;
}

}  // namespace quirn::test
