/*
 * Passes each call on to Rect, adding only the cursor's constant width and height, so its vertices
 * come from the same float operations as Rect's own.
 */
#include "fcore/pipe-cursor/pipe-cursor.h"

namespace quirn::PipeCursor {

float xToNdc(float position, float offset, float halfWidth) { return Rect::xToNdc(position, offset, halfWidth); }

float yToNdc(float position, float offset, float halfHeight) { return Rect::yToNdc(position, offset, halfHeight); }

std::vector<float> lerp(std::int32_t x, std::int32_t y, float windowWidth, float windowHeight, float depth,
                        Colour colour) {
  return Rect::lerp(x, y, width, height, windowWidth, windowHeight, depth, colour);
}

}  // namespace quirn::PipeCursor
