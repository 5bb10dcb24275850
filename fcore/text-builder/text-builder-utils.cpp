#include "fcore/text-builder/text-builder-utils.h"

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

std::vector<float> makeCursor(const BuildEnv& env, std::int32_t x, std::int32_t y) {
  return Rect::lerp(checked::sub(x, 2), y, 14, 26, env.windowWidth, env.windowHeight, cursorDepth,
                    Colour::grey(plainGrey));
}

std::vector<float> makeSearchHighlight(const BuildEnv& env, std::int32_t x, std::int32_t y) {
  return Rect::lerp(checked::sub(x, 2), y, 14, 26, env.windowWidth, env.windowHeight, markDepth, markColour);
}

std::vector<float> makeChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y) {
  return CozetteAscii::make(chr, static_cast<float>(x), static_cast<float>(y), glyphDepth, plainGrey,
                            env.windowWidth, env.windowHeight);
}

VertexList makeCursorHighlightedChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y,
                                    VertexList list) {
  list = VertexList::cons(makeCursor(env, x, y), std::move(list));
  return VertexList::cons(CozetteAscii::make(chr, static_cast<float>(x), static_cast<float>(y), glyphDepth,
                                             lightGrey, env.windowWidth, env.windowHeight),
                          std::move(list));
}

VertexList makeSearchHighlightedChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y,
                                    VertexList list) {
  list = VertexList::cons(makeSearchHighlight(env, x, y), std::move(list));
  return VertexList::cons(CozetteAscii::make(chr, static_cast<float>(x), static_cast<float>(y), glyphDepth,
                                             lightGrey, env.windowWidth, env.windowHeight),
                          std::move(list));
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
