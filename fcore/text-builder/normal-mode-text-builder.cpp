/*
 * Collects the text area's drawing operations and turns them into vertices. All four entry points
 * set up a BuildEnv with initEnv and pass it to textOps, which alone decides what is drawn. They
 * differ only in the last step: the build pair conses one vector per operation onto a list, the
 * frame pair writes the floats into one vector. Because both take the same operations, a change to
 * what is drawn belongs in textOps, where it reaches both forms alike.
 */
#include "fcore/text-builder/normal-mode-text-builder.h"

#include "fcore/text-builder/text-builder-utils.h"
#include "fcore/text-builder/text-builder-with-cursor.h"
#include "fcore/text-builder/text-builder-with-highlight.h"

namespace quirn::NormalModeTextBuilder {

namespace {

// The text's drawing operations, in drawing order.
std::vector<DrawOp> textOps(const BuildEnv& env, const LineGap& buffer, std::int32_t startLine,
                            std::int32_t cursorIdx, const MatchList& searchList) {
  // Decided before any line lookup, so startLine and cursorIdx have no influence here and matches
  // add no mark.
  if (buffer.textLength == 1) {
    // A one-character text (the single line break of an empty file) shows
    // the block cursor at the top left, with the character's glyph on it.
    const std::uint8_t c = LineGap::sub(buffer, 0);
    // The cursor comes first because operations are in drawing order; the glyph pushed next is
    // drawn over it.
    std::vector<DrawOp> ops{{DrawOp::Kind::Cursor, 0, 0.0f, env.startX, 0}};
    if (c != '\n' && c != ' ') ops.push_back({DrawOp::Kind::Glyph, c, TextBuilderUtils::lightGrey, env.startX, 0});
    std::erase_if(ops, [&env](const DrawOp& op) { return !TextBuilderUtils::insideWindow(env, op); });
    return ops;
  }
  // A startLine of 0 or less gives index 0, and one beyond the recorded breaks gives the text's
  // length, which the next line turns into an empty drawing.
  const std::int32_t start = TextBuilderUtils::getAbsoluteLineStartFromRightHead(buffer, startLine);
  if (start >= buffer.textLength) return {};
  // The walk reads forwards from the editing point; a start line that begins
  // before it is reached by moving the editing point back first.
  const LineGap placed = start < buffer.idx ? LineGap::goToIdx(buffer, start) : buffer;
  // TextWalk::at raises Subscript for a start before the editing point, so it needs the moved
  // buffer.
  const TextWalk walk = TextWalk::at(placed, start);
  // The matches are not passed on as an argument; they travel inside env, where initEnv put them.
  if (PersistentVector::isEmpty(searchList)) return TextBuilderWithCursor::draws(env, walk, cursorIdx, startLine);
  return TextBuilderWithHighlight::draws(env, walk, cursorIdx, startLine);
}

}  // namespace

VertexList build(const LineGap& buffer, std::int32_t startLine, std::int32_t cursorIdx, std::int32_t scrollColumn,
                 const MatchList& searchList, std::int32_t windowWidth, std::int32_t windowHeight) {
  return startBuild(buffer, startLine, cursorIdx, scrollColumn, searchList, static_cast<float>(windowWidth),
                    static_cast<float>(windowHeight), windowWidth, windowHeight, {});
}

// textHeight only sets the last line through initEnv, while windowHeightF goes into the vertex
// conversion. Each operation is consed to the front, so initial stays the unchanged tail.
VertexList startBuild(const LineGap& buffer, std::int32_t startLine, std::int32_t cursorIdx,
                      std::int32_t scrollColumn, const MatchList& searchList, float windowWidthF, float windowHeightF,
                      std::int32_t windowWidth, std::int32_t textHeight, VertexList initial) {
  const BuildEnv env = TextBuilderUtils::initEnv(windowWidth, textHeight, startLine, scrollColumn, windowWidthF,
                                                 windowHeightF, searchList);
  return TextBuilderUtils::opsToList(env, textOps(env, buffer, startLine, cursorIdx, searchList),
                                     std::move(initial));
}

std::vector<float> frame(const LineGap& buffer, std::int32_t startLine, std::int32_t cursorIdx,
                         std::int32_t scrollColumn, const MatchList& searchList, std::int32_t windowWidth,
                         std::int32_t windowHeight) {
  return startFrame(buffer, startLine, cursorIdx, scrollColumn, searchList, static_cast<float>(windowWidth),
                    static_cast<float>(windowHeight), windowWidth, windowHeight, {});
}

// opsToFrame sizes the vector first, then writes the operations from last to first and copies
// initial behind them, which reproduces the list's order.
std::vector<float> startFrame(const LineGap& buffer, std::int32_t startLine, std::int32_t cursorIdx,
                              std::int32_t scrollColumn, const MatchList& searchList, float windowWidthF,
                              float windowHeightF, std::int32_t windowWidth, std::int32_t textHeight,
                              const VertexList& initial) {
  const BuildEnv env = TextBuilderUtils::initEnv(windowWidth, textHeight, startLine, scrollColumn, windowWidthF,
                                                 windowHeightF, searchList);
  return TextBuilderUtils::opsToFrame(env, textOps(env, buffer, startLine, cursorIdx, searchList), initial);
}

}  // namespace quirn::NormalModeTextBuilder
