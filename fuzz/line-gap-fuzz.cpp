// Buffer operation sequences read from arbitrary bytes, checked against the
// plain string model after every step: the record's invariants, the counts,
// the text, and the readers at every piece boundary and across the text and
// its lines; and every step leaves its argument buffer as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/line-gap-model.h"

namespace {

using namespace quirn;
using namespace quirn::test;

struct Input {
  const std::uint8_t* p;
  std::size_t n;

  bool done() const { return n == 0; }
  std::uint8_t byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  // A value in 0 .. bound - 1 (bound > 0).
  std::int32_t below(std::int32_t bound) {
    const std::uint32_t v = byte() | static_cast<std::uint32_t>(byte()) << 8;
    return static_cast<std::int32_t>(v % static_cast<std::uint32_t>(bound));
  }
};

// Characters rich in line breaks, so that pieces reach the break limit.
char chr(std::uint8_t b) {
  static const char alphabet[] = {'a', '\n', '\r', 'b', ' ', '\n', '\r', 'x'};
  return alphabet[b & 7];
}

// A run of one character long enough to pass the join limits; one line of
// up to 189 characters and its break, so that pieces hold breaks anywhere in
// their first kilobyte; or up to 63 characters from the input.
std::string textOf(Input& in) {
  const std::uint8_t head = in.byte();
  if (head & 0x80) {
    const std::int32_t length = in.below(2200);
    return std::string(static_cast<std::size_t>(length), chr(in.byte()));
  }
  std::string s;
  if (head & 0x40) {
    static const char* breaks[] = {"\n", "\r", "\r\n", ""};
    const std::uint8_t end = in.byte();
    s.assign(static_cast<std::size_t>(head & 0x3f) * 3, end & 4 ? 'a' : ' ');
    return s + breaks[end & 3];
  }
  for (int k = head & 0x3f; k > 0; --k) s += chr(in.byte());
  return s;
}

Step stepOf(Input& in, const Model& m) {
  Step s;
  s.kind = static_cast<Step::Kind>(in.byte() % Step::kinds);
  switch (s.kind) {
    case Step::Append: s.text = textOf(in); break;
    case Step::Insert:
      s.at = in.below(m.size() + 5) - 2;
      s.text = textOf(in);
      break;
    case Step::Delete:
      s.at = in.below(m.size() + 5) - 2;
      s.length = in.below(in.byte() & 1 ? 3000 : 24) - 2;
      break;
    case Step::GoToIdx: s.at = in.below(m.size() + 5) - 2; break;
    case Step::GoToLine: s.at = in.below(m.lines() + 3) - 1; break;
    default: break;
  }
  return s;
}

// Both sides of every piece boundary and of the editing point, a spread of
// other indices (all of a short text), and a spread of lines.
Probes probesOf(const LineGap& b, const Model& m) {
  Probes p;
  const std::int32_t n = m.size();
  auto around = [&p](std::int32_t at) {
    for (std::int32_t d = -1; d <= 1; ++d) p.indices.push_back(at + d);
  };
  std::int32_t at = b.idx;
  for (const Bytes& piece : b.leftStrings) around(at -= piece.size());
  at = b.idx;
  for (const Bytes& piece : b.rightStrings) around(at += piece.size());
  around(b.idx);
  for (std::int32_t i = 0; i < n; i += n <= 40 ? 1 : n / 30) p.indices.push_back(i);
  p.lengths = {1, 33};
  const std::int32_t lines = m.lines();
  for (std::int32_t l = -1; l <= lines; l += lines <= 20 ? 1 : lines / 15) p.lines.push_back(l);
  p.lines.push_back(lines);
  p.lines.push_back(lines + 1);
  return p;
}

[[noreturn]] void report(const Step& s, const std::string& what) {
  std::fprintf(stderr, "after %s: %s\n", s.describe().c_str(), what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  LineGap b = LineGap::empty();
  Model m;
  while (!in.done()) {
    const LineGap before = b;
    const std::string textBefore = m.text;
    const Step s = stepOf(in, m);
    b = apply(b, m, s);
    if (std::string e = mismatch(b, m, probesOf(b, m)); !e.empty()) report(s, e);
    if (text(before) != textBefore) report(s, "the argument buffer changed");
  }
  return 0;
}
