// PipeCursor: the thin insertion cursor of the search line, a rectangle two
// pixels wide and 26 tall, in the vertex format of Rect.
#pragma once

#include <cstdint>
#include <vector>

#include "fcore/rect/rect.h"

namespace quirn::PipeCursor {

inline constexpr std::int32_t width = 2;
inline constexpr std::int32_t height = 26;

float xToNdc(float position, float offset, float halfWidth);
float yToNdc(float position, float offset, float halfHeight);

// The insertion cursor with its top-left corner at pixel (x, y).
std::vector<float> lerp(std::int32_t x, std::int32_t y, float windowWidth, float windowHeight, float depth,
                        Colour colour);

}  // namespace quirn::PipeCursor
