/*
 * Turns out-of-range results, bad indices and zero divisors into Failures through fail().
 */
#include "checked.h"

namespace quirn::checked {

void overflow() { fail(FailKind::Overflow); }
void subscript() { fail(FailKind::Subscript); }

std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
  if (b == 0) fail(FailKind::Div);
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1) overflow();
  std::int32_t q = a / b;
  // C++ division truncates towards zero: -7 / 2 gives -3 with remainder -1, and the signs differ,
  // so q becomes -4.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int32_t length(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) fail(FailKind::Size);
  return static_cast<std::int32_t>(n);
}

}  // namespace quirn::checked
