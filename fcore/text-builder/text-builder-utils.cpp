#include "fcore/text-builder/text-builder-utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "fcore/bin-search/bin-search.h"
#include "lib/base/checked.h"
#include "lib/glyphs/cozette-ascii.h"

namespace quirn {

namespace {
constexpr std::uint8_t lf = '\n';
constexpr std::uint8_t cr = '\r';
}  // namespace

TextWalk TextWalk::at(const LineGap& buffer, std::int32_t start) {
  TextWalk w;
  w.nextStrings = buffer.rightStrings.begin();
  w.nextLines = buffer.rightLines.begin();
  std::int32_t base = buffer.idx;
  if (start < base) checked::subscript();
  // Whole pieces before the start are passed without reading them.
  while (w.nextStrings != List<Bytes>::const_iterator() && w.nextLines != List<LineBreaks>::const_iterator()) {
    const Bytes& p = *w.nextStrings;
    const std::int32_t end = checked::add(base, p.size());
    if (start < end) {
      w.piece = &p;
      w.lines = &*w.nextLines;
      ++w.nextStrings;
      ++w.nextLines;
      w.pos = start - base;
      w.idx = start;
      return w;
    }
    base = end;
    ++w.nextStrings;
    ++w.nextLines;
  }
  // At or past the end: a walk with nothing more to read.
  w.idx = base;
  return w;
}

bool TextWalk::nextPiece() {
  while (piece == nullptr || pos == piece->size()) {
    if (nextStrings == List<Bytes>::const_iterator() || nextLines == List<LineBreaks>::const_iterator()) return false;
    piece = &*nextStrings;
    lines = &*nextLines;
    ++nextStrings;
    ++nextLines;
    pos = 0;
  }
  return true;
}

void TextWalk::advance(std::int32_t n) {
  pos += n;
  idx = checked::add(idx, n);
}

bool TextWalk::skipToNextLine() {
  // The first clipped character is passed whatever it is: a lone CR there
  // defers to the breaks after it, while the CR of a pair finds its LF.
  if (!toBreakFrom(checked::inc(pos))) return false;
  step();
  return true;
}

bool TextWalk::goToFirstLineAfter() {
  if (!toBreakFrom(piece->size())) return false;
  step();
  return true;
}

bool TextWalk::toBreakFrom(std::int32_t from) {
  const std::int32_t k = BinSearch::equalOrMore(*lines, from);
  if (k >= 0) {
    advance(lines->at(k) - pos);
    return true;
  }
  advance(piece->size() - pos);
  for (;;) {
    if (nextStrings == List<Bytes>::const_iterator() || nextLines == List<LineBreaks>::const_iterator()) return false;
    piece = &*nextStrings;
    lines = &*nextLines;
    ++nextStrings;
    ++nextLines;
    pos = 0;
    if (!lines->empty()) {
      advance(lines->at(0));
      return true;
    }
    advance(piece->size());
  }
}

bool TextWalk::skipClippedSpaces() {
  // Only the CR of a CR LF pair may lie between here and the next recorded
  // break. A line feed there ends the line whatever came before it; so does
  // a lone CR after some other character, while a lone CR right after the
  // spaces is the first clipped character and defers to the breaks after it.
  const TextWalk from = *this;
  if (!toBreakFrom(pos)) return false;
  if (chr() == cr && from.onlySpacesUntil(idx)) return skipToNextLine();
  step();
  return true;
}

std::int32_t TextWalk::lineFeedBefore(std::int32_t limit) const {
  // Every line feed is a recorded break: the breaks lead to it, lone CRs
  // being passed one by one, and only a long series of them is left to memchr.
  const std::uint8_t* s = piece->data();
  std::int32_t k = BinSearch::equalOrMore(*lines, pos);
  if (k < 0) return limit;
  for (std::int32_t loneCrs = 0; loneCrs < 64; ++loneCrs) {
    const std::int32_t q = lines->at(k);
    if (q >= limit) return limit;
    if (s[q] == lf) return q;
    if (++k == lines->size()) return limit;
  }
  const std::int32_t from = lines->at(k);
  if (from >= limit) return limit;
  const void* f = std::memchr(s + from, lf, static_cast<std::size_t>(limit - from));
  return f ? static_cast<std::int32_t>(static_cast<const std::uint8_t*>(f) - s) : limit;
}

namespace {

// The first byte other than a space, eight at a time.
const std::uint8_t* firstNonSpace(const std::uint8_t* p, const std::uint8_t* end) {
  constexpr std::uint64_t spaces = 0x2020202020202020ull;
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word != spaces) break;
  }
  for (; p < end; ++p)
    if (*p != ' ') return p;
  return end;
}

}  // namespace

bool TextWalk::onlySpacesUntil(std::int32_t end) const {
  TextWalk w = *this;
  while (w.idx < end && w.more()) {
    const std::int32_t n = std::min(w.leftInPiece(), end - w.idx);
    if (firstNonSpace(w.bytes(), w.bytes() + n) != w.bytes() + n) return false;
    w.advance(n);
  }
  return true;
}

namespace TextBuilderUtils {

BuildEnv initEnv(std::int32_t windowWidth, std::int32_t textHeight, std::int32_t startLine, std::int32_t scrollColumn,
                 float windowWidthF, float windowHeightF, const MatchList& searchList) {
  BuildEnv env{0, scrollColumn, 0, 0, windowWidthF, windowHeightF, searchList};
  env.lastLine = checked::add(startLine, checked::floorDiv(textHeight, lineHeight));
  if (windowWidth < textAreaWidth) {
    env.lastColumn = checked::add(scrollColumn, checked::floorDiv(windowWidth, cellWidth));
  } else {
    // The 80-column text area is centred in a wide window.
    env.startX = checked::floorDiv(checked::sub(windowWidth, textAreaWidth), 2);
    env.lastColumn = checked::add(scrollColumn, textAreaColumns);
  }
  return env;
}

namespace {
constexpr std::int32_t boxLeft = -2, boxWidth = 14, boxHeight = 26, glyphWidth = 12;
}  // namespace

std::vector<float> makeCursor(const BuildEnv& env, std::int32_t x, std::int32_t y) {
  return makeOp(env, {DrawOp::Kind::Cursor, 0, 0.0f, x, y});
}

std::vector<float> makeSearchHighlight(const BuildEnv& env, std::int32_t x, std::int32_t y) {
  return makeOp(env, {DrawOp::Kind::Mark, 0, 0.0f, x, y});
}

std::vector<float> makeChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y) {
  return makeOp(env, {DrawOp::Kind::Glyph, chr, plainGrey, x, y});
}

VertexList makeCursorHighlightedChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y,
                                    VertexList list) {
  return opsToList(env, {{DrawOp::Kind::Cursor, 0, 0.0f, x, y}, {DrawOp::Kind::Glyph, chr, lightGrey, x, y}},
                   std::move(list));
}

VertexList makeSearchHighlightedChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y,
                                    VertexList list) {
  return opsToList(env, {{DrawOp::Kind::Mark, 0, 0.0f, x, y}, {DrawOp::Kind::Glyph, chr, lightGrey, x, y}},
                   std::move(list));
}

bool insideWindow(const BuildEnv& env, const DrawOp& op) {
  const double left = op.kind == DrawOp::Kind::Glyph ? op.x : op.x + double{boxLeft};
  return left < env.windowWidth && op.x + double{glyphWidth} > 0 && op.y < env.windowHeight &&
         op.y + double{boxHeight} > 0;
}

std::int64_t rightEdge(const BuildEnv& env) {
  const double w = env.windowWidth;
  if (!(w > -1e12)) return INT64_MIN;  // also NaN: nothing lies left of it
  if (w > 1e12) return INT64_MAX;
  return static_cast<std::int64_t>(std::ceil(w));
}

bool anyMarkedSpace(const MatchList& list, const std::uint8_t* bytes, std::int32_t start, std::int32_t end) {
  // Match by match: a space inside the match, or none in it. Matches in a
  // stretch without spaces hold none, so a space found a short way past the
  // match passes all matches before it at once.
  constexpr std::int64_t lookAhead = 4096;
  auto space = [&](std::int64_t from, std::int64_t to) -> std::int64_t {
    if (from >= to) return -1;
    const void* f = std::memchr(bytes + (from - start), ' ', static_cast<std::size_t>(to - from));
    return f ? start + (static_cast<const std::uint8_t*>(f) - bytes) : -1;
  };
  for (std::int64_t i = start; i < end;) {
    const MatchRange m = PersistentVector::helpNextMatch(list, static_cast<std::int32_t>(i));
    if (m.start < 0 || m.start >= end) return false;
    const std::int64_t after = std::min<std::int64_t>(end, std::int64_t{m.finish} + 1);
    if (space(std::max<std::int64_t>(i, m.start), after) >= 0) return true;
    const std::int64_t next = space(after, std::min<std::int64_t>(end, after + lookAhead));
    i = next >= 0 ? next : after;
  }
  return false;
}

std::int32_t floatsOf(const DrawOp& op) {
  if (op.kind != DrawOp::Kind::Glyph) return Rect::floatsPerRect;
  return Rect::floatsPerRect * static_cast<std::int32_t>(CozetteAscii::rects(op.chr).size());
}

float* writeOp(const BuildEnv& env, const DrawOp& op, float* out) {
  switch (op.kind) {
    case DrawOp::Kind::Glyph:
      return CozetteAscii::write(op.chr, static_cast<float>(op.x), static_cast<float>(op.y), glyphDepth, op.grey,
                                 env.windowWidth, env.windowHeight, out);
    case DrawOp::Kind::Cursor:
      return Rect::write(checked::add(op.x, boxLeft), op.y, boxWidth, boxHeight, env.windowWidth,
                         env.windowHeight, cursorDepth, Colour::grey(plainGrey), out);
    case DrawOp::Kind::Mark:
      return Rect::write(checked::add(op.x, boxLeft), op.y, boxWidth, boxHeight, env.windowWidth,
                         env.windowHeight, markDepth, markColour, out);
  }
  return out;
}

std::vector<float> makeOp(const BuildEnv& env, const DrawOp& op) {
  if (op.kind == DrawOp::Kind::Glyph)
    return CozetteAscii::make(op.chr, static_cast<float>(op.x), static_cast<float>(op.y), glyphDepth, op.grey,
                              env.windowWidth, env.windowHeight);
  std::vector<float> out(Rect::floatsPerRect);
  writeOp(env, op, out.data());
  return out;
}

VertexList opsToList(const BuildEnv& env, const std::vector<DrawOp>& ops, VertexList list) {
  for (const DrawOp& op : ops) list = VertexList::cons(makeOp(env, op), std::move(list));
  return list;
}

std::vector<float> opsToFrame(const BuildEnv& env, const std::vector<DrawOp>& ops, const VertexList& initial) {
  std::size_t total = 0;
  for (const DrawOp& op : ops) total += static_cast<std::size_t>(floatsOf(op));
  for (const auto& v : initial) total += v.size();
  checked::length(total);
  std::vector<float> out(total);
  float* p = out.data();
  for (auto it = ops.rbegin(); it != ops.rend(); ++it) p = writeOp(env, *it, p);
  for (const auto& v : initial) p = std::copy(v.begin(), v.end(), p);
  return out;
}

std::int32_t getAbsoluteLineStartFromRightHead(const LineGap& buffer, std::int32_t line) {
  if (line <= 0) return 0;
  if (line > buffer.lineLength) return buffer.textLength;
  // Right after the recorded break that ends the line before.
  return checked::inc(LineGap::lineNumberToIdx(buffer, line));
}

std::int32_t getRelativeLineStartFromRightHead(const LineGap& buffer, std::int32_t line) {
  return checked::sub(getAbsoluteLineStartFromRightHead(buffer, line), buffer.idx);
}

}  // namespace TextBuilderUtils
}  // namespace quirn
