// NormalModeTextBuilder: the vertex data of the text area of one frame: every
// visible character as a glyph, the block cursor, and a mark under every
// character inside a match. A pure function of its inputs, rebuilt from
// scratch for every redraw; the result does not depend on where the buffer's
// editing point stands or how its text is split into pieces.
//
// build and startBuild give the frame as a list of vertex vectors, the last
// drawn first; frame and startFrame give the same list already joined into
// the one vertex vector of a DRAW, bit for bit Rect::join of the list, but
// written directly, without the list's many small vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "fcore/persistent-vector/persistent-vector.h"
#include "fcore/rect/rect.h"
#include "lib/line-gap/line-gap.h"

namespace quirn::NormalModeTextBuilder {

// The whole window's text, from the first visible line `startLine` and the
// first visible column `scrollColumn`, with the window size in pixels.
VertexList build(const LineGap& buffer, std::int32_t startLine, std::int32_t cursorIdx, std::int32_t scrollColumn,
                 const MatchList& searchList, std::int32_t windowWidth, std::int32_t windowHeight);

// The text's vectors in front of `initial` (the search line's vectors in
// search mode). The window size comes as floats for the vertex conversion and
// as the pixel width; `textHeight` is the pixel height the text lines may fill.
VertexList startBuild(const LineGap& buffer, std::int32_t startLine, std::int32_t cursorIdx,
                      std::int32_t scrollColumn, const MatchList& searchList, float windowWidthF, float windowHeightF,
                      std::int32_t windowWidth, std::int32_t textHeight, VertexList initial);

// Rect::join of build and of startBuild with the same arguments.
std::vector<float> frame(const LineGap& buffer, std::int32_t startLine, std::int32_t cursorIdx,
                         std::int32_t scrollColumn, const MatchList& searchList, std::int32_t windowWidth,
                         std::int32_t windowHeight);
std::vector<float> startFrame(const LineGap& buffer, std::int32_t startLine, std::int32_t cursorIdx,
                              std::int32_t scrollColumn, const MatchList& searchList, float windowWidthF,
                              float windowHeightF, std::int32_t windowWidth, std::int32_t textHeight,
                              const VertexList& initial);

}  // namespace quirn::NormalModeTextBuilder
