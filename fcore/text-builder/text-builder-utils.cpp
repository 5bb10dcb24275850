#include "fcore/text-builder/text-builder-utils.h"

#include <algorithm>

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

bool TextWalk::more() {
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

void TextWalk::step() {
  ++pos;
  idx = checked::inc(idx);
}

std::int32_t TextWalk::peekNext() const {
  if (piece != nullptr && pos + 1 < piece->size()) return piece->data()[pos + 1];
  for (auto it = nextStrings; it != List<Bytes>::const_iterator(); ++it)
    if (!it->empty()) return it->data()[0];
  return -1;
}

void TextWalk::passBreak() {
  const std::uint8_t c = chr();
  step();
  if (c == cr && more() && chr() == lf) step();
}

bool TextWalk::skipToNextLine() {
  // A CR LF pair ends the line where it stands, also when its CR is the
  // first clipped character; only a lone CR defers to the breaks after it.
  if (chr() == cr && peekNext() == lf) {
    passBreak();
    return true;
  }
  const std::int32_t k = BinSearch::equalOrMore(*lines, checked::inc(pos));
  if (k >= 0) {
    const std::int32_t p = lines->at(k);
    idx = checked::add(idx, p - pos);
    pos = p;
    passBreak();
    return true;
  }
  return goToFirstLineAfter();
}

bool TextWalk::goToFirstLineAfter() {
  idx = checked::add(idx, piece->size() - pos);
  pos = piece->size();
  for (;;) {
    if (nextStrings == List<Bytes>::const_iterator() || nextLines == List<LineBreaks>::const_iterator()) return false;
    piece = &*nextStrings;
    lines = &*nextLines;
    ++nextStrings;
    ++nextLines;
    if (!lines->empty()) {
      pos = lines->at(0);
      idx = checked::add(idx, pos);
      passBreak();
      return true;
    }
    idx = checked::add(idx, piece->size());
    pos = piece->size();
  }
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
constexpr std::int32_t boxLeft = -2, boxWidth = 14, boxHeight = 26;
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
  // The recorded break that ends the line before: an LF, a lone CR, or the CR
  // of a CR LF pair, whose LF still belongs to that break.
  const std::int32_t brk = LineGap::lineNumberToIdx(buffer, line);
  std::int32_t start = checked::inc(brk);
  if (start < buffer.textLength && LineGap::sub(buffer, brk) == cr && LineGap::sub(buffer, start) == lf)
    start = checked::inc(start);
  return start;
}

std::int32_t getRelativeLineStartFromRightHead(const LineGap& buffer, std::int32_t line) {
  return checked::sub(getAbsoluteLineStartFromRightHead(buffer, line), buffer.idx);
}

}  // namespace TextBuilderUtils
}  // namespace quirn
