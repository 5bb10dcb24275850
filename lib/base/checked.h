// Signed 32-bit arithmetic that raises Overflow instead of wrapping, and the
// other small checked steps (floor division, bounds, sizes). Every count and
// index computation of the core goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "failure.h"

namespace quirn::checked {

[[noreturn]] void overflow();
[[noreturn]] void subscript();

inline std::int32_t add(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_add_overflow(a, b, &r)) overflow();
  return r;
}

inline std::int32_t sub(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) overflow();
  return r;
}

inline std::int32_t mul(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) overflow();
  return r;
}

inline std::int32_t inc(std::int32_t a) { return add(a, 1); }
inline std::int32_t dec(std::int32_t a) { return sub(a, 1); }

// Integer division rounding towards minus infinity; Div on a zero divisor.
std::int32_t floorDiv(std::int32_t a, std::int32_t b);

// A host size as a 32-bit length; Size when it does not fit.
std::int32_t length(std::size_t n);

// Raises Subscript unless 0 <= i < n.
inline void index(std::int32_t i, std::int32_t n) {
  if (i < 0 || i >= n) subscript();
}

// Bounds-checked element read of any random-access container.
template <class Container>
auto at(const Container& c, std::int32_t i) -> decltype(c[0]) {
  if (i < 0 || static_cast<std::size_t>(i) >= c.size()) subscript();
  return c[static_cast<std::size_t>(i)];
}

}  // namespace quirn::checked
