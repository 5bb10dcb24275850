/*
 * Runs the shared cell walk with match marks switched on; the vertex list is made from the same
 * recorded operations that draws returns, so the two cannot differ.
 */
#include "fcore/text-builder/text-builder-with-highlight.h"

#include "fcore/text-builder/text-walk.h"

namespace quirn::TextBuilderWithHighlight {

std::vector<DrawOp> draws(const BuildEnv& env, TextWalk walk, std::int32_t cursorIdx, std::int32_t line) {
  return TextBuilderUtils::walkText<true>(env, walk, cursorIdx, line);
}

VertexList build(const BuildEnv& env, TextWalk walk, std::int32_t cursorIdx, std::int32_t line, VertexList list) {
  return TextBuilderUtils::opsToList(env, draws(env, walk, cursorIdx, line), std::move(list));
}

}  // namespace quirn::TextBuilderWithHighlight
