// Test helpers for the text buffer: building a buffer with a given piece
// layout, printing a layout, checking the record's invariants, and splitting
// one text into many layouts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "lib/line-gap/line-gap.h"

namespace quirn::test {

inline Bytes B(const std::string& s) { return bytesOf(s); }
inline std::string S(const Bytes& b) { return toString(b); }

// "[abc] [d] | [gh]": the pieces in text order with a bar at the editing point.
inline std::string layout(const LineGap& b) {
  std::string out;
  auto left = b.leftStrings.toVector();
  for (auto it = left.rbegin(); it != left.rend(); ++it) out += "[" + S(*it) + "] ";
  out += "|";
  for (const Bytes& p : b.rightStrings) out += " [" + S(p) + "]";
  return out;
}

inline std::string text(const LineGap& b) { return S(LineGap::substring(b, 0, b.textLength)); }

// The entries of every piece's vector, shifted to text positions, in text order.
inline std::vector<std::int32_t> recordedBreaks(const LineGap& b) {
  std::vector<std::int32_t> out;
  auto add = [&out](const LineBreaks& v, std::int32_t start) {
    for (std::int32_t k = 0; k < v.size(); ++k) out.push_back(start + v.at(k));
  };
  std::vector<Bytes> left = b.leftStrings.toVector();
  std::vector<LineBreaks> leftLines = b.leftLines.toVector();
  std::int32_t start = b.idx;
  for (const Bytes& p : left) start -= p.size();
  for (std::size_t k = left.size(); k-- > 0;) {
    add(leftLines[k], start);
    start += left[k].size();
  }
  auto v = b.rightLines.begin();
  for (const Bytes& p : b.rightStrings) {
    add(*v++, start);
    start += p.size();
  }
  return out;
}

// The invariants every operation keeps; returns "" or what is wrong.
inline std::string invariantError(const LineGap& b) {
  auto side = [](const List<Bytes>& strings, const List<LineBreaks>& lines, std::int64_t& chars,
                 std::int64_t& breaks) -> std::string {
    if (strings.length() != lines.length()) return "piece and vector lists differ in length";
    auto v = lines.begin();
    for (const Bytes& p : strings) {
      const LineBreaks& lb = *v++;
      for (std::int32_t k = 0; k < lb.size(); ++k) {
        std::int32_t e = lb.at(k);
        if (e < 0 || e >= p.size()) return "break entry outside its piece";
        if (k > 0 && lb.at(k - 1) >= e) return "break entries not ascending";
        if (p.at(e) != '\n' && p.at(e) != '\r') return "break entry not at CR or LF";
      }
      chars += p.size();
      breaks += lb.size();
    }
    return "";
  };
  std::int64_t lc = 0, lb = 0, rc = 0, rb = 0;
  if (auto e = side(b.leftStrings, b.leftLines, lc, lb); !e.empty()) return "left: " + e;
  if (auto e = side(b.rightStrings, b.rightLines, rc, rb); !e.empty()) return "right: " + e;
  if (b.idx != lc) return "idx is not the length of the left pieces";
  if (b.line != lb) return "line is not the breaks of the left pieces";
  if (b.textLength != lc + rc) return "textLength is not the sum of the pieces";
  if (b.lineLength != lb + rb) return "lineLength is not the sum of the vectors";
  if (recordedBreaks(b) != LineGap::countLineBreaks(LineGap::substring(b, 0, b.textLength)).toVector())
    return "recorded breaks are not those of the whole text";
  return "";
}

// The pieces of a buffer in text order, `left` of them before the editing
// point. Break entries come from counting the text as a whole, as every
// buffer records them: a CR and an LF on two sides of a cut stay one break,
// at the LF.
inline LineGap piecesBuffer(const std::vector<std::string>& pieces, std::size_t left) {
  std::string t;
  for (const auto& p : pieces) t += p;
  std::vector<std::int32_t> all = LineGap::countLineBreaks(B(t)).toVector();
  std::vector<Bytes> texts;
  std::vector<LineBreaks> vectors;
  std::int32_t start = 0;
  std::size_t k = 0;
  for (const auto& p : pieces) {
    std::int32_t n = static_cast<std::int32_t>(p.size());
    std::vector<std::int32_t> own;
    for (; k < all.size() && all[k] < start + n; ++k) own.push_back(all[k] - start);
    texts.push_back(B(p));
    vectors.push_back(LineBreaks::of(own));
    start += n;
  }
  LineGap b;
  b.textLength = start;
  b.lineLength = static_cast<std::int32_t>(all.size());
  for (std::size_t i = 0; i < left; ++i) {
    b.leftStrings = List<Bytes>::cons(texts[i], b.leftStrings);
    b.leftLines = List<LineBreaks>::cons(vectors[i], b.leftLines);
    b.idx += texts[i].size();
    b.line += vectors[i].size();
  }
  for (std::size_t i = texts.size(); i-- > left;) {
    b.rightStrings = List<Bytes>::cons(texts[i], b.rightStrings);
    b.rightLines = List<LineBreaks>::cons(vectors[i], b.rightLines);
  }
  return b;
}

// A buffer whose pieces are `left` then `right`, both in text order, with the
// editing point between them.
inline LineGap buffer(const std::vector<std::string>& left, const std::vector<std::string>& right) {
  std::vector<std::string> pieces = left;
  pieces.insert(pieces.end(), right.begin(), right.end());
  return piecesBuffer(pieces, left.size());
}

// The text t cut into the given pieces, all on one side of the editing point.
inline LineGap cutBuffer(const std::string& /* the pieces' text */, const std::vector<std::string>& pieces,
                         bool onTheLeft) {
  return piecesBuffer(pieces, onTheLeft ? pieces.size() : 0);
}

// The same text in several layouts: one piece; pieces cut at random places
// (some empty), reached from the left and from the right; and pieces with
// empty ones left by real deletions. Every layout has its editing point
// moved to `point`, and all hold the same recorded line breaks.
inline std::vector<LineGap> layouts(const std::string& t, std::int32_t point, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<LineGap> out;
  LineGap one = LineGap::fromString(B(t));
  out.push_back(LineGap::goToIdx(one, point));

  std::vector<std::string> cuts;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t n = rng() % 6;  // 0: an empty piece
    cuts.push_back(t.substr(i, n));
    i += n;
  }
  cuts.push_back("");
  out.push_back(LineGap::goToIdx(cutBuffer(t, cuts, true), point));
  out.push_back(LineGap::goToIdx(cutBuffer(t, cuts, false), point));
  out.push_back(LineGap::goToIdx(LineGap::goToStart(cutBuffer(t, cuts, true)), point));
  out.push_back(LineGap::goToIdx(LineGap::goToEnd(cutBuffer(t, cuts, false)), point));

  // A filler too long to join becomes a piece of its own; deleting exactly
  // that piece leaves an empty one behind.
  const Bytes filler = B(std::string(1100, '~'));
  LineGap holes = cutBuffer(t, cuts, false);
  for (int k = 0; k < 12 && !t.empty(); ++k) {
    std::int32_t at = static_cast<std::int32_t>(rng() % (t.size() + 1));
    holes = LineGap::insert(LineGap::goToIdx(holes, at), at, filler);
    holes = LineGap::delete_(holes, at, filler.size());
  }
  out.push_back(LineGap::goToIdx(holes, point));
  out.push_back(LineGap::goToIdx(LineGap::goToEnd(holes), point));
  out.push_back(LineGap::goToIdx(LineGap::goToStart(holes), point));
  return out;
}

// The text in pieces of one character each (a boundary at every position),
// with the editing point at `point`; `onRight` puts every piece right of the
// editing point first, so that reaching `point` walks from the start.
inline LineGap onePiecePerChar(const std::string& t, std::int32_t point, bool onRight) {
  std::vector<std::string> chars;
  for (char c : t) chars.push_back(std::string(1, c));
  return LineGap::goToIdx(cutBuffer(t, chars, !onRight), point);
}

// Leaves `count` empty pieces at index `at` by real deletions, the text
// unchanged and the editing point at `at`. Each time, a filler too long to be
// joined is inserted there and deleted again. Deleting exactly the left head
// leaves the empty piece left of the editing point; with `spanning`, two
// fillers go in and one deletion of both leaves it right of the editing point.
inline LineGap emptyPiecesAt(const LineGap& b, std::int32_t at, int count, bool spanning) {
  const Bytes filler = B(std::string(1100, '~'));
  LineGap out = LineGap::goToIdx(b, at);
  // An insertion at the end of the first right piece would not move the
  // editing point: step over that piece first.
  if (out.idx < at && !out.rightStrings.isEmpty() && out.idx + out.rightStrings.head().size() == at)
    out = LineGap::moveRight(out);
  for (int k = 0; k < count; ++k) {
    out = LineGap::insert(out, at, filler);  // the filler ends at the editing point
    if (spanning) out = LineGap::insert(out, out.idx, filler);
    out = LineGap::delete_(out, at, spanning ? 2 * filler.size() : filler.size());
  }
  return out;
}

// Printable text for failure messages.
inline std::string shown(const std::string& t) {
  std::string out;
  for (unsigned char c : t) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 32 || c > 126) out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    else out += static_cast<char>(c);
  }
  return "'" + out + "'";
}

// The buffer that appending each line of t in turn (a line ends after its
// LF) gives: what loading t block by block must give.
inline LineGap appendEachLine(LineGap b, const std::string& t) {
  for (std::size_t at = 0; at < t.size();) {
    const std::size_t lf = t.find('\n', at);
    const std::size_t end = lf == std::string::npos ? t.size() : lf + 1;
    b = LineGap::append(b, B(t.substr(at, end - at)));
    at = end;
  }
  return b;
}

// How buffer a differs from b in its pieces, their breaks or its counts; ""
// when it does not.
inline std::string bufferDifference(const LineGap& a, const LineGap& b) {
  if (layout(a) != layout(b)) return "pieces " + layout(a) + " instead of " + layout(b);
  if (!(a.leftLines == b.leftLines && a.rightLines == b.rightLines)) return "breaks differ";
  if (std::tie(a.textLength, a.lineLength, a.line, a.idx) != std::tie(b.textLength, b.lineLength, b.line, b.idx))
    return "counts differ";
  return "";
}

}  // namespace quirn::test
