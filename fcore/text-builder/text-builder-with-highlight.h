// TextBuilderWithHighlight: the walk that draws the text, the block cursor
// and a mark under every character inside a match.
#pragma once

#include <cstdint>
#include <vector>

#include "fcore/text-builder/text-builder-utils.h"

namespace quirn::TextBuilderWithHighlight {

// The frame's cells from the walk's position (the first character of line
// `line`, at column 0 and pixel (startX, 0)) in front of `list`.
VertexList build(const BuildEnv& env, TextWalk walk, std::int32_t cursorIdx, std::int32_t line, VertexList list);
// The same cells as drawing operations, in drawing order.
std::vector<DrawOp> draws(const BuildEnv& env, TextWalk walk, std::int32_t cursorIdx, std::int32_t line);

}  // namespace quirn::TextBuilderWithHighlight
