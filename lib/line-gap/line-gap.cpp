#include "line-gap.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quirn {

namespace {


// The failure every walk of `sub` raises when no piece holds the index.
[[noreturn]] void notFound() {
  static const Failure failure(FailKind::Fail, "not found");
  failure.raise();
}

struct Piece {
  Bytes text;
  LineBreaks lines;
};

// Room for a joined break vector: twice what it holds, up to the limit, so
// that a piece filling up line by line copies its vector only a few times
// without keeping 32 entries for every piece.
std::int32_t joinedBreakRoom(const LineBreaks& a, std::int32_t more) {
  return std::min(LineGap::lineBreakLimit, std::max<std::int32_t>(8, 2 * (a.size() + more)));
}

// Two neighbouring pieces as one, earlier first. The new storage keeps room up
// to the join limits, so that further joins onto its end copy only the
// newcomer; a piece with all the breaks a joined piece may hold can take in
// no further line, so it gets no room.
Piece join(const Bytes& a, const LineBreaks& av, const Bytes& b, const LineBreaks& bv) {
  if (checked::add(av.size(), bv.size()) >= LineGap::lineBreakLimit)
    return {Bytes::concat(a, b), LineBreaks::join(av, bv, a.size())};
  return {Bytes::concat(a, b, LineGap::stringLimit),
          LineBreaks::join(av, bv, a.size(), joinedBreakRoom(av, bv.size()))};
}

// The line breaks of the first c characters of a piece.
LineBreaks prefixLines(const LineBreaks& v, std::int32_t c) {
  if (v.empty()) return {};
  std::int32_t r = LineGap::binSearch(v, checked::sub(c, 1));
  if (r < 0) return {};
  return v.prefix(checked::add(r, 1));
}

// The line breaks of a piece without its first c characters.
LineBreaks suffixLines(const LineBreaks& v, std::int32_t c) {
  if (v.empty()) return {};
  std::int32_t k = LineGap::forwardBinSearch(v, c);
  if (k == v.size()) return {};
  return v.suffixShifted(k, c);
}

Piece prefixOf(const Bytes& p, const LineBreaks& v, std::int32_t c) { return {p.prefix(c), prefixLines(v, c)}; }
Piece suffixOf(const Bytes& p, const LineBreaks& v, std::int32_t c) { return {p.suffix(c), suffixLines(v, c)}; }

void pushPlain(List<Bytes>& strings, List<LineBreaks>& lines, const Bytes& p, const LineBreaks& pv) {
  strings = List<Bytes>::cons(p, std::move(strings));
  lines = List<LineBreaks>::cons(pv, std::move(lines));
}

// Puts a piece in front of one side's lists, joined with that side's head when
// the limits allow. `earlierFirst` says whether the moving piece lies before
// the head in the text (moving left onto the right side) or after it.
void pushJoining(List<Bytes>& strings, List<LineBreaks>& lines, const Bytes& p, const LineBreaks& pv,
                 bool earlierFirst) {
  if (strings.isEmpty()) return pushPlain(strings, lines, p, pv);
  const Bytes& q = strings.head();
  const LineBreaks& qv = lines.head();
  Piece joined;
  if (earlierFirst) {
    if (!LineGap::isInLimit(p, q, pv, qv)) return pushPlain(strings, lines, p, pv);
    joined = join(p, pv, q, qv);
  } else {
    if (!LineGap::isInLimit(q, p, qv, pv)) return pushPlain(strings, lines, p, pv);
    joined = join(q, qv, p, pv);
  }
  strings = List<Bytes>::cons(joined.text, strings.tail());
  lines = List<LineBreaks>::cons(joined.lines, lines.tail());
}

}  // namespace

// ---------------------------------------------------------------- construction

LineGap LineGap::fromString(const Bytes& text) {
  LineBreaks lines = countLineBreaks(text);
  LineGap b;
  b.textLength = text.size();
  b.lineLength = lines.size();
  b.rightStrings = List<Bytes>::cons(text, {});
  b.rightLines = List<LineBreaks>::cons(lines, {});
  return b;
}

namespace {

// The break positions of a text, handed to `put` in ascending order: every
// LF, and every CR that no LF follows. A CR LF pair is one break, recorded at
// its LF; a CR at the text's end is a break (the buffer settles a piece's last
// CR when the text after it changes, see fixCrAt).
template <class Put>
void helpCountLineBreaks(const Bytes& text, Put put) {
  const std::uint8_t* s = text.data();
  std::int32_t n = text.size();
  if (n == 0) return;
  if (!std::memchr(s, '\r', static_cast<std::size_t>(n))) {
    // Only LFs: let the library's vectorised search find them.
    const std::uint8_t* end = s + n;
    for (const std::uint8_t* p = s; p < end; ++p) {
      p = static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!p) break;
      put(static_cast<std::int32_t>(p - s));
    }
    return;
  }
  for (std::int32_t p = 0; p < n; ++p) {
    std::uint8_t c = s[p];
    if (c > '\r') continue;
    if (c == '\n' || (c == '\r' && (p + 1 == n || s[p + 1] != '\n'))) put(p);
  }
}

// The breaks of an appended line, counted without allocating when they are
// few: joined onto the last piece, they are copied straight from here.
struct NewBreaks {
  static constexpr std::int32_t inlineCapacity = LineGap::lineBreakLimit;
  std::int32_t inlineEntries[inlineCapacity];
  std::int32_t count = 0;
  LineBreaks spilled;  // used when the text holds more breaks than fit inline

  explicit NewBreaks(const Bytes& text) {
    helpCountLineBreaks(text, [this](std::int32_t p) {
      if (count < inlineCapacity) inlineEntries[count] = p;
      ++count;
    });
    if (count > inlineCapacity) spilled = LineGap::countLineBreaks(text);
  }
  LineBreaks vector() const { return count > inlineCapacity ? spilled : LineBreaks::of(inlineEntries, count); }
};

}  // namespace

LineBreaks LineGap::countLineBreaks(const Bytes& text) {
  std::vector<std::int32_t> found;
  helpCountLineBreaks(text, [&found](std::int32_t p) { found.push_back(p); });
  return LineBreaks::of(found);
}

bool LineGap::isInLimit(const Bytes& a, const Bytes& b, const LineBreaks& av, const LineBreaks& bv) {
  if (checked::add(a.size(), b.size()) > stringLimit) return false;
  return checked::add(av.size(), bv.size()) <= lineBreakLimit;
}

bool LineGap::isThreeInLimit(const Bytes& a, const Bytes& b, const Bytes& c, const LineBreaks& av,
                             const LineBreaks& bv) {
  if (checked::add(checked::add(a.size(), b.size()), c.size()) > stringLimit) return false;
  return checked::add(av.size(), bv.size()) <= lineBreakLimit;
}

// ---------------------------------------------------------------- moving

namespace {

// One step of the editing point, on a buffer being rebuilt in place (a local
// copy; the caller's value is never touched).
void stepLeft(LineGap& b) {
  if (b.leftStrings.isEmpty()) return;
  Bytes p = b.leftStrings.head();
  LineBreaks pv = b.leftLines.head();
  b.idx = checked::sub(b.idx, p.size());
  b.line = checked::sub(b.line, pv.size());
  b.leftStrings = b.leftStrings.tail();
  b.leftLines = b.leftLines.tail();
  pushJoining(b.rightStrings, b.rightLines, p, pv, true);
}

void stepRight(LineGap& b) {
  if (b.rightStrings.isEmpty()) return;
  Bytes p = b.rightStrings.head();
  LineBreaks pv = b.rightLines.head();
  b.idx = checked::add(b.idx, p.size());
  b.line = checked::add(b.line, pv.size());
  b.rightStrings = b.rightStrings.tail();
  b.rightLines = b.rightLines.tail();
  pushJoining(b.leftStrings, b.leftLines, p, pv, false);
}

// Moves the left head to the right side unchanged, without a join test.
void shiftLeftPlain(LineGap& b) {
  Bytes p = b.leftStrings.head();
  LineBreaks pv = b.leftLines.head();
  b.idx = checked::sub(b.idx, p.size());
  b.line = checked::sub(b.line, pv.size());
  b.leftStrings = b.leftStrings.tail();
  b.leftLines = b.leftLines.tail();
  pushPlain(b.rightStrings, b.rightLines, p, pv);
}

}  // namespace

LineGap LineGap::moveLeft(const LineGap& buffer) {
  LineGap b = buffer;
  stepLeft(b);
  return b;
}

LineGap LineGap::moveRight(const LineGap& buffer) {
  LineGap b = buffer;
  stepRight(b);
  return b;
}

namespace {

// Moves the pieces nearest the editing point that `passes(b, piece, lines)`
// accepts to the other side, one by one as stepLeft and stepRight do. The
// cells passed over are only read and the side is cut once, at the end: a
// far move over a buffer that other values hold writes only the cells it
// makes, not a count in each cell it passes.
template <bool fromLeft, class Passes>
void walk(LineGap& b, Passes passes) {
  List<Bytes>& strings = fromLeft ? b.leftStrings : b.rightStrings;
  List<LineBreaks>& lines = fromLeft ? b.leftLines : b.rightLines;
  auto s = strings.begin();
  auto v = lines.begin();
  // Nothing to move (appending at the end, a move within a piece): the
  // side stays as it is.
  if (s == strings.end() || !passes(b, *s, *v)) return;
  do {
    b.idx = fromLeft ? checked::sub(b.idx, s->size()) : checked::add(b.idx, s->size());
    b.line = fromLeft ? checked::sub(b.line, v->size()) : checked::add(b.line, v->size());
    if (fromLeft) {
      pushJoining(b.rightStrings, b.rightLines, *s, *v, true);
    } else {
      pushJoining(b.leftStrings, b.leftLines, *s, *v, false);
    }
    ++s;
    ++v;
  } while (s != strings.end() && passes(b, *s, *v));
  strings = s.rest();
  lines = v.rest();
}

template <class Passes>
void walkLeft(LineGap& b, Passes passes) {
  walk<true>(b, passes);
}

template <class Passes>
void walkRight(LineGap& b, Passes passes) {
  walk<false>(b, passes);
}

constexpr auto everyPiece = [](const LineGap&, const Bytes&, const LineBreaks&) { return true; };

void helpGoToEnd(LineGap& b) { walkRight(b, everyPiece); }

void helpGoToIdxLeft(LineGap& b, std::int32_t i) {
  walkLeft(b, [i](const LineGap& g, const Bytes& p, const LineBreaks&) { return checked::sub(g.idx, p.size()) > i; });
  // The piece that holds the target keeps its boundaries.
  if (!b.leftStrings.isEmpty()) shiftLeftPlain(b);
}

void helpGoToIdxRight(LineGap& b, std::int32_t i) {
  walkRight(b, [i](const LineGap& g, const Bytes& p, const LineBreaks&) { return checked::add(g.idx, p.size()) < i; });
}

void helpGoToLineLeft(LineGap& b, std::int32_t lineNumber) {
  walkLeft(b, [lineNumber](const LineGap& g, const Bytes&, const LineBreaks& v) {
    return checked::sub(g.line, v.size()) > lineNumber;
  });
  if (!b.leftStrings.isEmpty()) shiftLeftPlain(b);
}

void helpGoToLineRight(LineGap& b, std::int32_t lineNumber) {
  walkRight(b, [lineNumber](const LineGap& g, const Bytes&, const LineBreaks& v) {
    return checked::add(g.line, v.size()) < lineNumber;
  });
}

}  // namespace

LineGap LineGap::goToStart(const LineGap& buffer) {
  LineGap b = buffer;
  walkLeft(b, everyPiece);
  return b;
}

LineGap LineGap::goToEnd(const LineGap& buffer) {
  LineGap b = buffer;
  helpGoToEnd(b);
  return b;
}

// A buffer given up steps instead: each cell it leaves is freed at once and
// taken again by the piece's new cell on the other side.
LineGap LineGap::goToStart(LineGap&& buffer) {
  LineGap b = std::move(buffer);
  while (!b.leftStrings.isEmpty()) stepLeft(b);
  return b;
}

LineGap LineGap::goToEnd(LineGap&& buffer) {
  LineGap b = std::move(buffer);
  while (!b.rightStrings.isEmpty()) stepRight(b);
  return b;
}

LineGap LineGap::goToIdx(const LineGap& buffer, std::int32_t i) {
  if (i == buffer.idx) return buffer;
  LineGap b = buffer;
  if (i < b.idx) {
    helpGoToIdxLeft(b, i);
  } else {
    helpGoToIdxRight(b, i);
  }
  return b;
}

LineGap LineGap::goToLine(const LineGap& buffer, std::int32_t lineNumber) {
  if (lineNumber <= 0) return goToStart(buffer);
  std::int32_t before = checked::sub(lineNumber, 1);
  if (before == buffer.line) return buffer;
  LineGap b = buffer;
  if (before < b.line) {
    helpGoToLineLeft(b, lineNumber);
  } else {
    helpGoToLineRight(b, lineNumber);
  }
  return b;
}

// ---------------------------------------------------------------- line numbers

namespace {

// The walks start from the editing point with the running values lineR and
// idxR and look only on the side where the answer lies.
std::int32_t idxToLineNumberLeft(const LineGap& b, std::int32_t i) {
  std::int32_t lineR = b.line;
  std::int32_t idxR = b.idx;
  auto v = b.leftLines.begin();
  for (const Bytes& p : b.leftStrings) {
    const LineBreaks& lines = *v++;
    std::int32_t s = checked::sub(idxR, p.size());
    std::int32_t before = checked::sub(lineR, lines.size());
    if (i == s) return before;
    if (s < i) {
      if (lines.empty()) return lineR;
      return checked::add(checked::add(before, LineGap::binSearch(lines, checked::sub(checked::sub(i, s), 1))), 1);
    }
    lineR = before;
    idxR = s;
  }
  return 0;
}

std::int32_t idxToLineNumberRight(const LineGap& b, std::int32_t i) {
  std::int32_t lineR = b.line;
  std::int32_t idxR = b.idx;
  auto v = b.rightLines.begin();
  for (const Bytes& p : b.rightStrings) {
    const LineBreaks& lines = *v++;
    std::int32_t e = checked::add(idxR, p.size());
    if (i == e) return checked::add(lineR, lines.size());
    if (i < e) {
      if (lines.empty()) return lineR;
      return checked::add(checked::add(lineR, LineGap::binSearch(lines, checked::sub(checked::sub(i, idxR), 1))), 1);
    }
    lineR = checked::add(lineR, lines.size());
    idxR = e;
  }
  return lineR;
}

std::int32_t lineNumberToIdxRight(const LineGap& b, std::int32_t lineNumber) {
  std::int32_t lineR = b.line;
  std::int32_t idxR = b.idx;
  auto v = b.rightLines.begin();
  for (const Bytes& p : b.rightStrings) {
    const LineBreaks& lines = *v++;
    if (checked::add(lineR, lines.size()) >= lineNumber)
      return checked::add(idxR, lines.at(checked::sub(checked::sub(lineNumber, lineR), 1)));
    lineR = checked::add(lineR, lines.size());
    idxR = checked::add(idxR, p.size());
  }
  return idxR;
}

std::int32_t lineNumberToIdxLeft(const LineGap& b, std::int32_t lineNumber) {
  std::int32_t lineR = b.line;
  std::int32_t idxR = b.idx;
  auto v = b.leftLines.begin();
  for (const Bytes& p : b.leftStrings) {
    const LineBreaks& lines = *v++;
    std::int32_t breaksBefore = checked::sub(lineR, lines.size());
    std::int32_t s = checked::sub(idxR, p.size());
    if (breaksBefore < lineNumber)
      return checked::add(s, lines.at(checked::sub(checked::sub(lineNumber, breaksBefore), 1)));
    lineR = breaksBefore;
    idxR = s;
  }
  return 0;
}

}  // namespace

std::int32_t LineGap::idxToLineNumber(const LineGap& b, std::int32_t i) {
  if (i == b.idx) return b.line;
  return i < b.idx ? idxToLineNumberLeft(b, i) : idxToLineNumberRight(b, i);
}

std::int32_t LineGap::lineNumberToIdx(const LineGap& b, std::int32_t lineNumber) {
  if (lineNumber == 0) return 0;
  return checked::sub(lineNumber, 1) >= b.line ? lineNumberToIdxRight(b, lineNumber) : lineNumberToIdxLeft(b, lineNumber);
}

namespace {

// The halving loop of both searches. Returns true with `mid` at an equal entry,
// or false with `mid` where the search ended (high, which may be -1).
bool halve(const LineBreaks& v, std::int32_t x, std::int32_t& mid) {
  std::int32_t low = 0;
  std::int32_t high = checked::sub(v.size(), 1);
  for (;;) {
    mid = checked::add(low, checked::floorDiv(checked::sub(high, low), 2));
    if (high < low) return false;
    std::int32_t e = v.at(mid);
    if (e == x) return true;
    if (e < x) {
      low = checked::add(mid, 1);
    } else {
      high = checked::sub(mid, 1);
    }
  }
}

}  // namespace

std::int32_t LineGap::binSearch(const LineBreaks& v, std::int32_t x) {
  if (v.empty()) return 0;
  std::int32_t mid;
  if (halve(v, x, mid)) return mid;
  if (mid < 0) return mid;
  return reverseLinearSearch(v, x, mid);
}

std::int32_t LineGap::forwardBinSearch(const LineBreaks& v, std::int32_t x) {
  if (v.empty()) return 0;
  std::int32_t mid;
  if (halve(v, x, mid)) return mid;
  if (mid < 0) return 0;
  return forwardLinearSearch(v, x, mid);
}

std::int32_t LineGap::forwardLinearSearch(const LineBreaks& v, std::int32_t x, std::int32_t j) {
  while (j != v.size() && v.at(j) <= x) j = checked::add(j, 1);
  return j;
}

std::int32_t LineGap::reverseLinearSearch(const LineBreaks& v, std::int32_t x, std::int32_t j) {
  while (j >= 0 && v.at(j) >= x) j = checked::sub(j, 1);
  return j;
}

// ---------------------------------------------------------------- access

namespace {

std::uint8_t subLeft(const List<Bytes>& leftStrings, std::int32_t idx, std::int32_t i) {
  std::int32_t e = idx;
  for (const Bytes& p : leftStrings) {
    std::int32_t s = checked::sub(e, p.size());
    if (i >= s) return p.at(checked::sub(i, s));
    e = s;
  }
  notFound();
}

std::uint8_t subRight(const List<Bytes>& rightStrings, std::int32_t idx, std::int32_t i) {
  std::int32_t s = idx;
  for (const Bytes& p : rightStrings) {
    std::int32_t e = checked::add(s, p.size());
    if (i < e) return p.at(checked::sub(i, s));  // an empty piece never holds i
    s = e;
  }
  notFound();
}

// The parts of a substring, gathered in text order: whole pieces are shared,
// cut pieces are slices, and nothing is copied until the one concatenation.
using Parts = std::vector<Bytes>;

void consIfNotEmpty(Parts& parts, const Bytes& part) {
  if (!part.empty()) parts.push_back(part);
}

Bytes concatParts(const Parts& parts) {
  if (parts.empty()) return {};
  if (parts.size() == 1) return parts.front();
  std::int32_t n = 0;
  for (const Bytes& p : parts) n = checked::add(n, p.size());
  return Bytes::build(n, [&parts](std::uint8_t* out) {
    for (const Bytes& p : parts) out = std::copy(p.data(), p.data() + p.size(), out);
  });
}

// The overlap of [start, end) with the right pieces, the first of which
// starts at c, added in text order.
void subRightFromHere(Parts& parts, const List<Bytes>& pieces, std::int32_t c, std::int32_t start, std::int32_t end) {
  for (const Bytes& p : pieces) {
    if (c >= end) return;
    std::int32_t e = checked::add(c, p.size());
    if (e > start) {
      std::int32_t from = start > c ? checked::sub(start, c) : 0;
      std::int32_t to = end < e ? checked::sub(end, c) : p.size();
      consIfNotEmpty(parts, p.middle(from, checked::sub(to, from)));
    }
    c = e;
  }
}

// The overlap of [start, end) with the left pieces, the nearest of which ends
// at c; gathered nearest first, then put in text order.
void subLeftFromHere(Parts& parts, const List<Bytes>& pieces, std::int32_t c, std::int32_t start, std::int32_t end) {
  Parts left;
  for (const Bytes& p : pieces) {
    if (c <= start) break;
    std::int32_t s = checked::sub(c, p.size());
    if (s < end) {
      std::int32_t from = start > s ? checked::sub(start, s) : 0;
      std::int32_t to = end < c ? checked::sub(end, s) : p.size();
      consIfNotEmpty(left, p.middle(from, checked::sub(to, from)));
    }
    c = s;
  }
  parts.insert(parts.begin(), left.rbegin(), left.rend());
}

Bytes moveRightAndSub(const LineGap& b, std::int32_t start, std::int32_t end) {
  Parts parts;
  subRightFromHere(parts, b.rightStrings, b.idx, start, end);
  return concatParts(parts);
}

Bytes moveLeftAndSub(const LineGap& b, std::int32_t start, std::int32_t end) {
  Parts parts;
  subLeftFromHere(parts, b.leftStrings, b.idx, start, end);
  return concatParts(parts);
}

Bytes subFromLeftAndRight(const LineGap& b, std::int32_t start, std::int32_t end) {
  Parts parts;
  subRightFromHere(parts, b.rightStrings, b.idx, b.idx, end);
  subLeftFromHere(parts, b.leftStrings, b.idx, start, b.idx);
  return concatParts(parts);
}

}  // namespace

std::uint8_t LineGap::sub(const LineGap& b, std::int32_t i) {
  return i < b.idx ? subLeft(b.leftStrings, b.idx, i) : subRight(b.rightStrings, b.idx, i);
}

Bytes LineGap::substring(const LineGap& b, std::int32_t start, std::int32_t length) {
  std::int32_t end = checked::add(start, length);
  if (length <= 0) return {};
  if (start > b.idx) return moveRightAndSub(b, start, end);
  if (start < b.idx && end <= b.idx) return moveLeftAndSub(b, start, end);
  if (start < b.idx) return subFromLeftAndRight(b, start, end);
  Parts parts;
  subRightFromHere(parts, b.rightStrings, b.idx, start, end);
  return concatParts(parts);
}

// ---------------------------------------------------------------- junctions

namespace {

// Each piece's breaks are those of the whole text at its characters. Only a
// CR that ends a piece depends on another piece: it is a break unless the
// next non-empty piece starts with an LF. The edits that bring two texts
// together settle that one CR with fixCrAt afterwards; cuts and joins of
// neighbouring pieces keep every entry with its character and need nothing.

// The piece that holds index j: its side, how many pieces lie between it and
// the editing point, and where it starts.
struct Located {
  bool onTheLeft = false;
  std::int32_t depth = 0;
  std::int32_t start = 0;
  const Bytes* piece = nullptr;
  const LineBreaks* lines = nullptr;

  std::uint8_t chr(std::int32_t j) const { return piece->at(checked::sub(j, start)); }
};

// Walks one side outwards from the editing point; each piece spans [lo, hi).
template <class Strings, class Lines>
bool locateOn(bool onTheLeft, const Strings& strings, const Lines& lines, std::int32_t idx, std::int32_t j,
              Located& out) {
  std::int32_t edge = idx, depth = 0;
  auto v = lines.begin();
  for (const Bytes& p : strings) {
    const std::int32_t lo = onTheLeft ? checked::sub(edge, p.size()) : edge;
    const std::int32_t hi = onTheLeft ? edge : checked::add(edge, p.size());
    if (lo <= j && j < hi) {
      out = {onTheLeft, depth, lo, &p, &*v};
      return true;
    }
    edge = onTheLeft ? lo : hi;
    ++v;
    ++depth;
  }
  return false;
}

bool locate(const LineGap& b, std::int32_t j, Located& out) {
  if (j < 0 || j >= b.textLength) return false;
  return j >= b.idx ? locateOn(false, b.rightStrings, b.rightLines, b.idx, j, out)
                    : locateOn(true, b.leftStrings, b.leftLines, b.idx, j, out);
}

// The list with its element at `depth` replaced; the cells after it are shared.
List<LineBreaks> replaced(const List<LineBreaks>& l, std::int32_t depth, LineBreaks v) {
  std::vector<LineBreaks> before;
  List<LineBreaks> rest = l;
  for (std::int32_t k = 0; k < depth; ++k) {
    before.push_back(rest.head());
    rest = rest.tail();
  }
  List<LineBreaks> out = List<LineBreaks>::cons(std::move(v), rest.tail());
  for (auto it = before.rbegin(); it != before.rend(); ++it) out = List<LineBreaks>::cons(*it, std::move(out));
  return out;
}

// v with the entry o, whose place is k, added (on) or removed.
LineBreaks withEntry(const LineBreaks& v, std::int32_t o, std::int32_t k, bool on) {
  if (!on) return k + 1 == v.size() ? v.prefix(k) : LineBreaks::join(v.prefix(k), v.suffixShifted(k + 1, 0), 0);
  LineBreaks front = LineBreaks::joinRaw(v.prefix(k), &o, 1, 0);
  return k == v.size() ? front : LineBreaks::join(front, v.suffixShifted(k, 0), 0);
}

// Makes the character at j a recorded break exactly when it is a CR that no
// LF follows, if it is a CR at all.
void fixCrAt(LineGap& b, std::int32_t j) {
  Located at;
  if (!locate(b, j, at) || at.chr(j) != '\r') return;
  Located next;
  const std::int32_t after = checked::inc(j);
  const bool wanted = !locate(b, after, next) || next.chr(after) != '\n';
  const std::int32_t o = checked::sub(j, at.start);
  const LineBreaks& v = *at.lines;
  const std::int32_t k = LineGap::forwardBinSearch(v, o);
  if (wanted == (k < v.size() && v.at(k) == o)) return;
  LineBreaks fixed = withEntry(v, o, k, wanted);
  const std::int32_t change = wanted ? 1 : -1;
  b.lineLength = checked::add(b.lineLength, change);
  if (at.onTheLeft) {
    b.leftLines = replaced(b.leftLines, at.depth, std::move(fixed));
    b.line = checked::add(b.line, change);
  } else {
    b.rightLines = replaced(b.rightLines, at.depth, std::move(fixed));
  }
}

}  // namespace

// ---------------------------------------------------------------- insertion

namespace {

using checked::add;
using checked::sub;

template <class T>
List<T> cons(T x, List<T> rest) {
  return List<T>::cons(std::move(x), std::move(rest));
}

// Insertion strictly inside piece P (0 < c < |P|), which the caller has taken
// off its side of `b`; `lineBefore` counts the breaks before P. A three-way
// join stays on P's side; otherwise the front part ends up left of the
// editing point and the back part right of it.
void insInside(LineGap& b, bool onTheLeft, const Bytes& P, const LineBreaks& v, std::int32_t c, std::int32_t i,
               const Bytes& S, const LineBreaks& N, std::int32_t lineBefore) {
  Piece front = prefixOf(P, v, c);
  Piece back = suffixOf(P, v, c);
  if (LineGap::isThreeInLimit(front.text, S, back.text, v, N)) {
    Piece fs = join(front.text, front.lines, S, N);
    Piece all = join(fs.text, fs.lines, back.text, back.lines);
    if (onTheLeft) {
      pushPlain(b.leftStrings, b.leftLines, all.text, all.lines);
      b.idx = add(b.idx, S.size());
      b.line = add(b.line, N.size());
    } else {
      pushPlain(b.rightStrings, b.rightLines, all.text, all.lines);
    }
    return;
  }
  std::int32_t lineAtCut = add(lineBefore, front.lines.size());
  if (LineGap::isInLimit(front.text, S, front.lines, N)) {
    Piece fs = join(front.text, front.lines, S, N);
    pushPlain(b.leftStrings, b.leftLines, fs.text, fs.lines);
    pushPlain(b.rightStrings, b.rightLines, back.text, back.lines);
    b.idx = add(i, S.size());
    b.line = add(lineAtCut, N.size());
  } else if (LineGap::isInLimit(S, back.text, N, back.lines)) {
    Piece sa = join(S, N, back.text, back.lines);
    pushPlain(b.leftStrings, b.leftLines, front.text, front.lines);
    pushPlain(b.rightStrings, b.rightLines, sa.text, sa.lines);
    b.idx = i;
    b.line = lineAtCut;
  } else {
    pushPlain(b.leftStrings, b.leftLines, front.text, front.lines);
    pushPlain(b.leftStrings, b.leftLines, S, N);
    pushPlain(b.rightStrings, b.rightLines, back.text, back.lines);
    b.idx = add(i, S.size());
    b.line = add(lineAtCut, N.size());
  }
}

// Insertion into the left head P, which starts at p and holds index i
// (0 <= c < |P|); `b.leftStrings` is already P's tail and `b.idx`, `b.line`
// are the running values at P's end.
void insInLeftList(LineGap& b, const Bytes& P, const LineBreaks& v, std::int32_t c, std::int32_t i,
                   const Bytes& S, const LineBreaks& N) {
  if (c > 0) return insInside(b, true, P, v, c, i, S, N, sub(b.line, v.size()));
  if (LineGap::isInLimit(S, P, N, v)) {
    Piece j = join(S, N, P, v);
    pushPlain(b.leftStrings, b.leftLines, j.text, j.lines);
  } else {
    pushPlain(b.leftStrings, b.leftLines, S, N);
    pushPlain(b.leftStrings, b.leftLines, P, v);
  }
  b.idx = add(b.idx, S.size());
  b.line = add(b.line, N.size());
}

// Insertion into the right head P, which starts at b.idx and holds index i
// (0 < c <= |P|); `b.rightStrings` is already P's tail.
void insInRightList(LineGap& b, const Bytes& P, const LineBreaks& v, std::int32_t c, std::int32_t i,
                    const Bytes& S, const LineBreaks& N) {
  if (c < P.size()) return insInside(b, false, P, v, c, i, S, N, b.line);
  if (LineGap::isInLimit(P, S, v, N)) {
    Piece j = join(P, v, S, N);
    pushPlain(b.rightStrings, b.rightLines, j.text, j.lines);
  } else {
    pushPlain(b.rightStrings, b.rightLines, S, N);
    pushPlain(b.rightStrings, b.rightLines, P, v);
  }
}

}  // namespace

namespace {

// Insertion at the editing point: joined with the left head only.
void insWhenIdxAndCurIdxAreEqual(LineGap& b, const Bytes& S, const LineBreaks& N) {
  pushJoining(b.leftStrings, b.leftLines, S, N, false);
  b.idx = checked::add(b.idx, S.size());
  b.line = checked::add(b.line, N.size());
}

// Walks left to the piece that holds i, then inserts into it.
void moveLeftAndIns(LineGap& b, std::int32_t i, const Bytes& S, const LineBreaks& N) {
  for (;;) {
    if (b.leftStrings.isEmpty()) {  // i < 0: S becomes the text's first piece
      b.leftStrings = List<Bytes>::cons(S, {});
      b.leftLines = List<LineBreaks>::cons(N, {});
      b.idx = S.size();
      b.line = N.size();
      return;
    }
    const Bytes P = b.leftStrings.head();
    std::int32_t p = checked::sub(b.idx, P.size());
    if (i >= p) {
      LineBreaks v = b.leftLines.head();
      b.leftStrings = b.leftStrings.tail();
      b.leftLines = b.leftLines.tail();
      return insInLeftList(b, P, v, checked::sub(i, p), i, S, N);
    }
    stepLeft(b);
  }
}

// Walks right to the piece that holds i, then inserts into it.
void moveRightAndIns(LineGap& b, std::int32_t i, const Bytes& S, const LineBreaks& N) {
  for (;;) {
    if (b.rightStrings.isEmpty()) {  // i > textLength: S becomes the last piece
      b.rightStrings = List<Bytes>::cons(S, {});
      b.rightLines = List<LineBreaks>::cons(N, {});
      return;
    }
    const Bytes P = b.rightStrings.head();
    if (checked::add(b.idx, P.size()) >= i) {
      LineBreaks v = b.rightLines.head();
      b.rightStrings = b.rightStrings.tail();
      b.rightLines = b.rightLines.tail();
      return insInRightList(b, P, v, checked::sub(i, b.idx), i, S, N);
    }
    stepRight(b);
  }
}

void ins(LineGap& b, std::int32_t i, const Bytes& S, const LineBreaks& N) {
  if (i == b.idx) {
    insWhenIdxAndCurIdxAreEqual(b, S, N);
  } else if (i < b.idx) {
    moveLeftAndIns(b, i, S, N);
  } else {
    moveRightAndIns(b, i, S, N);
  }
}

}  // namespace

LineGap LineGap::insert(const LineGap& buffer, std::int32_t i, const Bytes& S) {
  LineBreaks N = countLineBreaks(S);
  LineGap b = buffer;
  b.textLength = checked::add(buffer.textLength, S.size());
  b.lineLength = checked::add(buffer.lineLength, N.size());
  ins(b, i, S, N);
  if (S.empty()) return b;
  // S now stands between two characters that were neighbours.
  const std::int32_t at = std::clamp(i, 0, buffer.textLength);
  if (S.at(S.size() - 1) == '\r') fixCrAt(b, checked::sub(checked::add(at, S.size()), 1));
  fixCrAt(b, checked::sub(at, 1));
  return b;
}

// ---------------------------------------------------------------- appending

namespace {

// Appended lines are copied into storages shared by consecutive pieces, of up
// to these sizes: a piece takes only the bytes it holds, also when its 32
// breaks close it after a few dozen bytes.
constexpr std::int32_t textStorageLimit = 64 * LineGap::stringLimit;
constexpr std::int32_t breakStorageLimit = 8 * LineGap::stringLimit;

// Room for a new shared storage after `near`'s: twice as much, within bounds,
// so that a small text takes little and a large one few allocations.
std::int32_t textRoom(const Bytes& near) {
  return std::clamp(2 * std::min(near.storageCapacity(), textStorageLimit), LineGap::stringLimit, textStorageLimit);
}
std::int32_t breakRoom(const LineBreaks& near) {
  return std::clamp(2 * std::min(near.storageBytes(), breakStorageLimit), 2 * LineGap::lineBreakLimit,
                    breakStorageLimit);
}

// Adds the n bytes at s to the end of a buffer whose editing point is at its
// end: joined onto the last piece within the limits, a piece of its own
// otherwise. Pieces within the limits are copied into the storage of the
// pieces before them (see textRoom), so the buffer keeps no reader's block
// alive; a longer text is taken whole (whole() gives it, vector() its
// breaks). `entries` are the text's first `count` breaks, all of them when
// count is within the limit.
template <class Whole, class Vector>
void appendAtEnd(LineGap& b, const std::uint8_t* s, std::int32_t n, const std::int32_t* entries, std::int32_t count,
                 Whole whole, Vector vector) {
  b.textLength = checked::add(b.textLength, n);
  b.lineLength = checked::add(b.lineLength, count);
  b.line = checked::add(b.line, count);
  b.idx = checked::add(b.idx, n);
  const Bytes noText;
  const LineBreaks noLines;
  const bool hasLast = !b.leftStrings.isEmpty();
  const Bytes& last = hasLast ? b.leftStrings.head() : noText;
  const LineBreaks& lastLines = hasLast ? b.leftLines.head() : noLines;
  // A break vector held in the value has no storage to share: then the one
  // before it lends its room.
  const LineBreaks& nearLines = lastLines.storageBytes() > 0 || !hasLast || b.leftLines.tail().isEmpty()
                                    ? lastLines
                                    : b.leftLines.tail().head();
  auto copyOfS = [s, n](std::uint8_t* dst) { std::memcpy(dst, s, static_cast<std::size_t>(n)); };
  if (hasLast && checked::add(last.size(), n) <= LineGap::stringLimit &&
      checked::add(lastLines.size(), count) <= LineGap::lineBreakLimit) {
    // The usual case while loading a file: the line joins the last piece,
    // mostly written right behind it.
    Bytes text = Bytes::append(last, n, copyOfS, textRoom(last), last);
    LineBreaks lines =
        LineBreaks::joinRaw(lastLines, entries, count, last.size(), breakRoom(nearLines), nearLines);
    Bytes* ownText = b.leftStrings.uniqueHead();
    LineBreaks* ownLines = b.leftLines.uniqueHead();
    if (ownText && ownLines) {
      // A buffer being loaded owns its last cells: no new cells per line.
      *ownText = std::move(text);
      *ownLines = std::move(lines);
    } else {
      b.leftStrings = List<Bytes>::cons(std::move(text), b.leftStrings.tail());
      b.leftLines = List<LineBreaks>::cons(std::move(lines), b.leftLines.tail());
    }
  } else if (n <= LineGap::stringLimit && count <= NewBreaks::inlineCapacity) {
    Bytes text = Bytes::place(n, copyOfS, textRoom(last), last);
    LineBreaks lines = LineBreaks::joinRaw({}, entries, count, 0, breakRoom(nearLines), nearLines);
    pushPlain(b.leftStrings, b.leftLines, text, lines);
  } else {
    pushPlain(b.leftStrings, b.leftLines, whole(), vector());
  }
}

}  // namespace

LineGap LineGap::append(const LineGap& buffer, const Bytes& s) {
  NewBreaks lines(s);
  LineGap b = buffer;
  helpGoToEnd(b);
  appendAtEnd(b, s.data(), s.size(), lines.inlineEntries, lines.count, [&s] { return s; },
              [&lines] { return lines.vector(); });
  if (!s.empty() && s.at(0) == '\n') fixCrAt(b, checked::sub(buffer.textLength, 1));
  return b;
}

namespace {

// The ends of a text's lines (after each LF, then the text's end), in order,
// from one pass that compares 64 bytes at a time: lines are short, and a
// library search per line costs more in starting than in searching. The same
// pass notes each line's lone CRs (those that no LF follows), the only bytes
// besides its LF that make a line's breaks depend on more than its length.
class LineEnds {
 public:
  LineEnds(const std::uint8_t* s, const std::uint8_t* end) : chunk_(s), end_(end) { load(); }

  // The end of the line that starts at p (p after the previous line's end);
  // `loneCr` tells whether that line holds a CR that no LF follows (a CR at
  // the text's end counts as lone).
  const std::uint8_t* next(bool& loneCr) {
    bool seen = false;
    while (lf_ == 0) {
      seen = seen || cr_ != 0;
      // Compared before stepping: a pointer may not pass the text's end.
      if (end_ - chunk_ <= 64) {
        loneCr = seen;
        return end_;
      }
      chunk_ += 64;
      load();
    }
    const std::uint64_t below = (lf_ & -lf_) - 1;  // the bits before this LF
    loneCr = seen || (cr_ & below) != 0;
    cr_ &= ~below;
    lf_ &= lf_ - 1;
    return chunk_ + __builtin_ctzll(below + 1) + 1;
  }

 private:
  void load() {
    std::uint64_t lf = 0, cr = 0;
    const std::ptrdiff_t n = end_ - chunk_;
    if (n >= 64) {
      const __m128i lfs = _mm_set1_epi8('\n'), crs = _mm_set1_epi8('\r');
      for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk_ + 16 * k));
        lf |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs))))
              << (16 * k);
        cr |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs))))
              << (16 * k);
      }
    } else {
      for (std::ptrdiff_t i = 0; i < n; ++i) {
        if (chunk_[i] == '\n') lf |= std::uint64_t{1} << i;
        if (chunk_[i] == '\r') cr |= std::uint64_t{1} << i;
      }
    }
    if (cr != 0) {
      // A CR's LF may be the first byte of the next chunk.
      const bool lfAfterChunk = n > 64 && chunk_[64] == '\n';
      cr &= ~((lf >> 1) | (lfAfterChunk ? std::uint64_t{1} << 63 : 0));
    }
    lf_ = lf;
    cr_ = cr;
  }

  const std::uint8_t* chunk_;
  const std::uint8_t* end_;
  std::uint64_t lf_ = 0;  // LFs of the chunk not yet passed
  std::uint64_t cr_ = 0;  // lone CRs of the chunk not yet passed
};

// The lines that go together onto the buffer's end: a run of the text, with
// the breaks of its lines relative to the run's start, and the room left in
// the piece they go to (what the buffer's last piece lacks of the limits when
// they join it).
struct NewPiece {
  const std::uint8_t* start = nullptr;
  std::int32_t length = 0;
  std::int32_t count = 0;
  std::int32_t textRoom = 0;
  std::int32_t breakRoom = 0;
  std::int32_t entries[LineGap::lineBreakLimit];

  void open(const std::uint8_t* p, std::int32_t texts, std::int32_t breaks) {
    start = p;
    length = count = 0;
    textRoom = checked::sub(LineGap::stringLimit, texts);
    breakRoom = checked::sub(LineGap::lineBreakLimit, breaks);
  }
};

}  // namespace

LineGap LineGap::appendLines(LineGap&& buffer, std::string_view text) {
  LineGap b = std::move(buffer);
  if (text.empty()) return b;
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::uint8_t* end = s + checked::length(text.size());
  LineEnds ends(s, end);
  // Lines are gathered into the piece that appending them one by one would
  // build, and each piece is copied and counted once, when it closes. A line
  // that follows an LF and holds no lone CR has at most one break, at its
  // last byte (an LF, after a CR or not); the first line may meet a CR at the
  // end of the text before it, and a lone CR is a break of its own: those go
  // through append.
  NewPiece open;
  auto close = [&b, &open] {
    if (open.start == nullptr) return;
    const std::uint8_t* p = open.start;
    const std::int32_t n = open.length;
    if (n > 0)
      appendAtEnd(b, p, n, open.entries, open.count, [p, n] { return Bytes::copyOf(p, n); },
                  [&open] { return LineBreaks::of(open.entries, open.count); });
    open.start = nullptr;
  };
  for (const std::uint8_t* p = s; p < end;) {
    bool loneCr = false;
    const std::uint8_t* e = ends.next(loneCr);
    const auto n = static_cast<std::int32_t>(e - p);
    const std::int32_t count = e[-1] == '\n' ? 1 : 0;
    if (p == s || loneCr) {
      close();
      b = append(b, Bytes::copyOf(p, n));
    } else {
      // After append, lines first join the buffer's last piece while they fit.
      if (open.start == nullptr) open.open(p, b.leftStrings.head().size(), b.leftLines.head().size());
      if (open.length + n > open.textRoom || open.count + count > open.breakRoom) {
        // A new piece, which takes its first line whatever its length.
        close();
        open.open(p, 0, 0);
      }
      if (count > 0) open.entries[open.count++] = open.length + n - 1;
      open.length += n;
    }
    p = e;
  }
  close();
  return b;
}

// ---------------------------------------------------------------- deletion

namespace {

// Removes [c, end) from the right lists, c being where the right head starts.
// The left side and the editing point are untouched.
void deleteRightFromHere(LineGap& b, std::int32_t c, std::int32_t end) {
  while (!b.rightStrings.isEmpty()) {
    const Bytes P = b.rightStrings.head();
    const LineBreaks v = b.rightLines.head();
    std::int32_t e = add(c, P.size());
    if (e <= end) {
      b.rightStrings = b.rightStrings.tail();
      b.rightLines = b.rightLines.tail();
      b.textLength = sub(b.textLength, P.size());
      b.lineLength = sub(b.lineLength, v.size());
      if (e == end) return;
      c = e;
      continue;
    }
    Piece kept = suffixOf(P, v, sub(end, c));
    b.rightStrings = cons(kept.text, b.rightStrings.tail());
    b.rightLines = cons(kept.lines, b.rightLines.tail());
    b.textLength = sub(b.textLength, sub(end, c));
    b.lineLength = sub(b.lineLength, sub(v.size(), kept.lines.size()));
    return;
  }
}

// Removes [start, c) from the left lists, c being where the left head ends;
// the editing point follows the removed text.
void deleteLeftFromHere(LineGap& b, std::int32_t start, std::int32_t c) {
  while (!b.leftStrings.isEmpty()) {
    const Bytes P = b.leftStrings.head();
    const LineBreaks v = b.leftLines.head();
    std::int32_t s = sub(c, P.size());
    if (s >= start) {
      b.leftStrings = b.leftStrings.tail();
      b.leftLines = b.leftLines.tail();
      b.textLength = sub(b.textLength, P.size());
      b.lineLength = sub(b.lineLength, v.size());
      b.line = sub(b.line, v.size());
      c = s;
      b.idx = c;
      if (s == start) return;
      continue;
    }
    Piece kept = prefixOf(P, v, sub(start, s));
    std::int32_t removedLines = sub(v.size(), kept.lines.size());
    b.leftStrings = cons(kept.text, b.leftStrings.tail());
    b.leftLines = cons(kept.lines, b.leftLines.tail());
    b.textLength = sub(b.textLength, sub(c, start));
    b.lineLength = sub(b.lineLength, removedLines);
    b.line = sub(b.line, removedLines);
    b.idx = start;
    return;
  }
  b.idx = c;
}

// A range that begins right of the editing point: walk right, then cut.
void moveRightAndDelete(LineGap& b, std::int32_t start, std::int32_t end) {
  for (;;) {
    if (b.rightStrings.isEmpty()) return;
    const Bytes P = b.rightStrings.head();
    const LineBreaks v = b.rightLines.head();
    std::int32_t c = b.idx;
    std::int32_t e = add(c, P.size());
    if (e < start) {
      stepRight(b);
      continue;
    }
    b.rightStrings = b.rightStrings.tail();
    b.rightLines = b.rightLines.tail();
    if (e == start) {
      pushPlain(b.leftStrings, b.leftLines, P, v);
      b.idx = start;
      b.line = add(b.line, v.size());
      deleteRightFromHere(b, start, end);
      return;
    }
    Piece front = prefixOf(P, v, sub(start, c));
    b.idx = start;
    b.line = add(b.line, front.lines.size());
    if (e < end) {
      pushJoining(b.leftStrings, b.leftLines, front.text, front.lines, false);
      b.textLength = sub(b.textLength, sub(e, start));
      b.lineLength = sub(b.lineLength, sub(v.size(), front.lines.size()));
      deleteRightFromHere(b, e, end);
      return;
    }
    pushPlain(b.leftStrings, b.leftLines, front.text, front.lines);
    if (e == end) {
      b.textLength = sub(b.textLength, sub(e, start));
      b.lineLength = sub(b.lineLength, sub(v.size(), front.lines.size()));
      return;
    }
    Piece back = suffixOf(P, v, sub(end, c));
    pushPlain(b.rightStrings, b.rightLines, back.text, back.lines);
    b.textLength = sub(b.textLength, sub(end, start));
    b.lineLength = sub(b.lineLength, sub(sub(v.size(), front.lines.size()), back.lines.size()));
    return;
  }
}

// A range that ends at or before the editing point: walk left, then cut.
void moveLeftAndDelete(LineGap& b, std::int32_t start, std::int32_t end) {
  for (;;) {
    if (b.leftStrings.isEmpty()) {
      b.idx = 0;
      b.line = 0;
      return;
    }
    const Bytes P = b.leftStrings.head();
    const LineBreaks v = b.leftLines.head();
    std::int32_t c = b.idx;
    std::int32_t s = sub(c, P.size());
    if (end < s) {
      stepLeft(b);
      continue;
    }
    if (end == s) {
      stepLeft(b);
      deleteLeftFromHere(b, start, s);
      return;
    }
    std::int32_t lineBefore = sub(b.line, v.size());
    b.leftStrings = b.leftStrings.tail();
    b.leftLines = b.leftLines.tail();
    if (start < s) {
      Piece back = suffixOf(P, v, sub(end, s));
      pushPlain(b.rightStrings, b.rightLines, back.text, back.lines);
      b.idx = s;
      b.line = lineBefore;
      b.textLength = sub(b.textLength, sub(end, s));
      b.lineLength = sub(b.lineLength, sub(v.size(), back.lines.size()));
      deleteLeftFromHere(b, start, s);
      return;
    }
    if (start == s) {
      Piece back = suffixOf(P, v, sub(end, s));
      pushPlain(b.leftStrings, b.leftLines, back.text, back.lines);
      b.idx = add(start, back.text.size());
      b.line = add(lineBefore, back.lines.size());
      b.textLength = sub(b.textLength, sub(end, s));
      b.lineLength = sub(b.lineLength, sub(v.size(), back.lines.size()));
      return;
    }
    Piece front = prefixOf(P, v, sub(start, s));
    pushPlain(b.leftStrings, b.leftLines, front.text, front.lines);
    std::int32_t keptLines = front.lines.size();
    if (end < c) {
      Piece back = suffixOf(P, v, sub(end, s));
      pushPlain(b.rightStrings, b.rightLines, back.text, back.lines);
      keptLines = add(keptLines, back.lines.size());
    }
    b.idx = start;
    b.line = add(lineBefore, front.lines.size());
    b.textLength = sub(b.textLength, sub(end, start));
    b.lineLength = sub(b.lineLength, sub(v.size(), keptLines));
    return;
  }
}

// A range that spans the editing point: the right part, then the left part;
// the two cut pieces are not joined.
void deleteFromLetAndRight(LineGap& b, std::int32_t start, std::int32_t end) {
  deleteRightFromHere(b, b.idx, end);
  deleteLeftFromHere(b, start, b.idx);
}

void del(LineGap& b, std::int32_t start, std::int32_t end) {
  if (start > b.idx) {
    moveRightAndDelete(b, start, end);
  } else if (start == b.idx) {
    deleteRightFromHere(b, b.idx, end);
  } else if (end > b.idx) {
    deleteFromLetAndRight(b, start, end);
  } else {
    moveLeftAndDelete(b, start, end);
  }
}

}  // namespace

LineGap LineGap::delete_(const LineGap& buffer, std::int32_t start, std::int32_t length) {
  if (length <= 0) return buffer;
  std::int32_t end = checked::add(start, length);
  LineGap b = buffer;
  del(b, start, end);
  // The characters on both sides of the removed range are neighbours now.
  if (std::max(start, 0) < std::min(end, buffer.textLength)) fixCrAt(b, checked::sub(std::max(start, 0), 1));
  return b;
}

}  // namespace quirn
