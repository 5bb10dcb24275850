// Generated texts for the benchmarks: deterministic, built once per process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/line-gap/line-gap.h"

namespace quirn::bench {

// A small fast generator, so that making 100 MB of text takes little time.
struct Rng {
  std::uint64_t s;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
};

// A pool of lines of 0 to 120 bytes (words, punctuation and blanks, each line
// ending in LF) that the large texts are made of.
inline const std::vector<std::string>& linePool() {
  static const std::vector<std::string> pool = [] {
    static const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "int", "return",
                                  "if", "while", "for", "x_1", "value", "string", "buffer", "line", "gap", "42",
                                  "ing", "foo", "bar", "baz", "main", "Node", "Editor", "count", "index", "a"};
    static const char* puncts[] = {",", ".", ";", "(", ")", "{", "}", "->", "==", "+", "-", "*", "/", "<", ">", "\"",
                                   "[", "]", ":"};
    Rng rng{0x9e3779b97f4a7c15ULL};
    std::vector<std::string> out;
    for (int i = 0; i < 65536; ++i) {
      std::size_t target = rng.below(121);
      std::string line;
      if (rng.below(4) == 0) line += std::string(rng.below(3) * 2, ' ');
      while (line.size() < target) {
        std::uint32_t r = rng.below(10);
        if (r < 6) line += words[rng.below(30)];
        else if (r < 8) line += puncts[rng.below(19)];
        else line += rng.below(5) == 0 ? "\t" : " ";
      }
      line.resize(target);
      out.push_back(line + "\n");
    }
    return out;
  }();
  return pool;
}

// A generated text of pool lines, held in blocks of about a megabyte, the
// way a file is read, with the length of every line.
struct GeneratedText {
  std::vector<Bytes> blocks;
  std::vector<std::vector<std::int32_t>> lineLengths;  // per block
  std::int64_t size = 0;
};

inline GeneratedText generateText(std::int64_t bytes) {
  const auto& pool = linePool();
  GeneratedText t;
  std::size_t j = 0;
  std::vector<const std::string*> lines;
  while (t.size < bytes) {
    lines.clear();
    std::vector<std::int32_t> lengths;
    std::int32_t size = 0;
    while (size < (1 << 20) && t.size + size < bytes) {
      lines.push_back(&pool[(j++ * 7919) % pool.size()]);
      lengths.push_back(static_cast<std::int32_t>(lines.back()->size()));
      size += lengths.back();
    }
    t.blocks.push_back(Bytes::build(size, [&](std::uint8_t* out) {
      for (const std::string* line : lines) out = std::copy(line->begin(), line->end(), out);
    }));
    t.lineLengths.push_back(std::move(lengths));
    t.size += size;
  }
  return t;
}

// Appends the text line by line to the empty buffer, each line a slice of its
// block (the buffer copies what it keeps), then moves the editing point to
// the start: how the programs load a file.
inline LineGap appendLines(const GeneratedText& t) {
  LineGap b = LineGap::empty();
  for (std::size_t k = 0; k < t.blocks.size(); ++k) {
    std::int32_t start = 0;
    for (std::int32_t len : t.lineLengths[k]) {
      b = LineGap::append(b, t.blocks[k].middle(start, len));
      start += len;
    }
  }
  return LineGap::goToStart(std::move(b));
}

inline LineGap loadLines(std::int64_t bytes) { return appendLines(generateText(bytes)); }

inline const LineGap& text100MB() {
  static const LineGap b = loadLines(100LL << 20);
  return b;
}

}  // namespace quirn::bench
