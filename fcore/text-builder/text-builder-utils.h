// TextBuilderUtils: the pieces shared by the two text walkers: the frame's
// environment, the cell's vectors (glyph, block cursor, match mark) and the
// walk's position in the buffer's pieces.
#pragma once

#include <cstdint>
#include <vector>

#include "fcore/persistent-vector/persistent-vector.h"
#include "fcore/rect/rect.h"
#include "lib/base/checked.h"
#include "lib/line-gap/line-gap.h"

namespace quirn {

// What every cell of one frame needs to know.
struct BuildEnv {
  std::int32_t startX;        // pixel x of the first visible column
  std::int32_t scrollColumn;  // first visible column
  std::int32_t lastColumn;    // last visible column, inclusive
  std::int32_t lastLine;      // last line that may be drawn, inclusive
  float windowWidth;
  float windowHeight;
  MatchList searchList;
};

// Where a walk stands in the text: a position in one piece, with the pieces
// after it still to come. It reads the lists of a buffer that must outlive it.
struct TextWalk {
  const Bytes* piece = nullptr;
  const LineBreaks* lines = nullptr;
  List<Bytes>::const_iterator nextStrings;
  List<LineBreaks>::const_iterator nextLines;
  std::int32_t pos = 0;  // inside the piece
  std::int32_t idx = 0;  // in the whole text

  // The walk at index `start` of the text, from the buffer's right pieces; the
  // editing point must lie at or before `start`.
  static TextWalk at(const LineGap& buffer, std::int32_t start);

  // False at the end of the text; otherwise the walk stands on a character.
  bool more() { return (piece != nullptr && pos != piece->size()) || nextPiece(); }
  std::uint8_t chr() const { return piece->data()[pos]; }
  // The current character and the rest of the piece after it.
  const std::uint8_t* bytes() const { return piece->data() + pos; }
  std::int32_t leftInPiece() const { return piece->size() - pos; }
  void step() {
    ++pos;
    idx = checked::inc(idx);
  }
  // Steps over n characters of the current piece.
  void advance(std::int32_t n);
  // The clipped rest of a line: to the first character of the next line,
  // found through the pieces' line breaks instead of reading the characters.
  // False when the text ends first.
  bool skipToNextLine();
  // The same search in the pieces after the current one.
  bool goToFirstLineAfter();
  // The clipped rest of a line that goes on with spaces (the walk stands on
  // one): to where walking the spaces one by one and skipping from the first
  // other character would continue, without reading the spaces.
  bool skipClippedSpaces();
  // The piece position of the first line feed from here to the piece
  // position `limit`, or `limit` when there is none.
  std::int32_t lineFeedBefore(std::int32_t limit) const;

 private:
  // Past the end of the current piece: to the next one that is not empty.
  bool nextPiece();
  // To the first recorded break at or after piece position `from`, in this
  // piece or a later one, without passing it; false when there is none.
  bool toBreakFrom(std::int32_t from);
  // Whether the text from here to the index `end` is all spaces.
  bool onlySpacesUntil(std::int32_t end) const;
};

// One thing the walk draws in a cell: a glyph, the block cursor or a match
// mark at the cell's top-left pixel. The walk records them in drawing order;
// they become vertices afterwards, as a list of vectors or as one frame.
struct DrawOp {
  enum class Kind : std::uint8_t { Glyph, Cursor, Mark };
  Kind kind;
  std::uint8_t chr;  // the glyph's character
  float grey;        // the glyph's grey level
  std::int32_t x, y;

  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

namespace TextBuilderUtils {

inline constexpr std::int32_t cellWidth = 13;
inline constexpr std::int32_t lineHeight = 25;
inline constexpr std::int32_t textAreaWidth = 1040;
inline constexpr std::int32_t textAreaColumns = 80;

inline constexpr float plainGrey = 0.0f;
inline constexpr float lightGrey = 0.89f;
inline constexpr float glyphDepth = 0.01f;
inline constexpr float cursorDepth = 0.03f;
inline constexpr float markDepth = 0.05f;
inline constexpr Colour markColour{0.41f, 0.05f, 0.67f};

BuildEnv initEnv(std::int32_t windowWidth, std::int32_t textHeight, std::int32_t startLine, std::int32_t scrollColumn,
                 float windowWidthF, float windowHeightF, const MatchList& searchList);

// The block cursor of the cell at pixel (x, y): 14 by 26 pixels from x - 2.
std::vector<float> makeCursor(const BuildEnv& env, std::int32_t x, std::int32_t y);
// The match mark: the block cursor's box in purple, behind it.
std::vector<float> makeSearchHighlight(const BuildEnv& env, std::int32_t x, std::int32_t y);
// A plain character: its glyph in black.
std::vector<float> makeChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y);
// The cursor's cell: the block cursor with the glyph in front of it, light.
VertexList makeCursorHighlightedChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y,
                                    VertexList list);
// A character inside a match: the mark with the glyph in front of it, light.
VertexList makeSearchHighlightedChr(const BuildEnv& env, std::uint8_t chr, std::int32_t x, std::int32_t y,
                                    VertexList list);

// Whether an operation reaches into the window: a glyph's cell runs from x
// to x + 12, the block cursor's and the mark's box from x - 2 to x + 12, all
// 26 pixels down from y. Nothing else is drawn.
bool insideWindow(const BuildEnv& env, const DrawOp& op);
// The first whole pixel column at or right of the window's right edge: a
// pixel x lies left of the edge when it is below this.
std::int64_t rightEdge(const BuildEnv& env);
// Whether a space inside a match lies at the indices from `start` up to
// `end`, whose bytes begin at `bytes`: looked up match by match, each
// searched with memchr, never tested character by character.
bool anyMarkedSpace(const MatchList& list, const std::uint8_t* bytes, std::int32_t start, std::int32_t end);

// The vertices of one drawing operation, as a vector or written from `out`
// on (returning the end of what was written).
std::vector<float> makeOp(const BuildEnv& env, const DrawOp& op);
std::int32_t floatsOf(const DrawOp& op);
float* writeOp(const BuildEnv& env, const DrawOp& op, float* out);
// The operations' vectors, the last drawn first, in front of `list`.
VertexList opsToList(const BuildEnv& env, const std::vector<DrawOp>& ops, VertexList list);
// The same list joined into one vertex vector, written without the list.
std::vector<float> opsToFrame(const BuildEnv& env, const std::vector<DrawOp>& ops, const VertexList& initial);

// The index of the first character of `line` in the whole text, wherever the
// editing point stands and however the text is split: one past the line break
// that ends the line before (past both characters of a CR LF pair); 0 for the
// first line, the text's length for a line past the last break.
std::int32_t getAbsoluteLineStartFromRightHead(const LineGap& buffer, std::int32_t line);
// The same relative to the editing point (negative when the line starts
// before it).
std::int32_t getRelativeLineStartFromRightHead(const LineGap& buffer, std::int32_t line);

}  // namespace TextBuilderUtils
}  // namespace quirn
