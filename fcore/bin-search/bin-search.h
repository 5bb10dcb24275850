// BinSearch: positions in an ascending vector of signed 32-bit values (a
// piece's line breaks, the match store's indices). Halving first, then a
// short linear step. Works on any vector with size() and a checked at().
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lib/base/checked.h"

namespace quirn::BinSearch {

namespace detail {
template <class Vec>
std::int32_t size(const Vec& v) {
  return checked::length(static_cast<std::size_t>(v.size()));
}
// Element reads raise Subscript, never a std exception.
inline std::int32_t get(const std::vector<std::int32_t>& v, std::int32_t i) { return checked::at(v, i); }
template <class Vec>
std::int32_t get(const Vec& v, std::int32_t i) {
  return v.at(i);
}
}  // namespace detail

// First index at or after `start` whose element is above x; -1 at the end.
template <class Vec>
std::int32_t forwardLinearSearch(const Vec& v, std::int32_t x, std::int32_t start) {
  std::int32_t n = detail::size(v);
  for (std::int32_t i = start;; i = checked::inc(i)) {
    if (i == n) return -1;
    if (detail::get(v, i) > x) return i;
  }
}

// Last index at or before `start` whose element is below x. The walk reads
// every index it passes, so one that runs past the start of the vector
// raises Subscript: equalOrLess asks for its precondition.
template <class Vec>
std::int32_t reverseLinearSearch(const Vec& v, std::int32_t x, std::int32_t start) {
  for (std::int32_t i = start;; i = checked::dec(i)) {
    if (detail::get(v, i) < x) return i;
  }
}

// The halving step: true with `mid` at an equal element, otherwise false with
// `mid` where the bounds crossed (mid = high, possibly -1).
template <class Vec>
bool helpBinSearch(const Vec& v, std::int32_t x, std::int32_t& mid) {
  std::int32_t low = 0;
  std::int32_t high = checked::dec(detail::size(v));
  for (;;) {
    mid = checked::add(low, checked::floorDiv(checked::sub(high, low), 2));
    if (low > high) return false;
    std::int32_t e = detail::get(v, mid);
    if (e == x) return true;
    if (e < x) {
      low = checked::inc(mid);
    } else {
      high = checked::dec(mid);
    }
  }
}

// An index of an element equal to x, else of the first element above x; -1
// when every element is below x or the vector is empty.
template <class Vec>
std::int32_t equalOrMore(const Vec& v, std::int32_t x) {
  std::int32_t mid;
  if (helpBinSearch(v, x, mid)) return mid;
  return forwardLinearSearch(v, x, std::max(mid, 0));
}

// An index of an element equal to x, else of the last element below x. The
// vector must be non-empty with its first element at most x; otherwise
// Subscript.
template <class Vec>
std::int32_t equalOrLess(const Vec& v, std::int32_t x) {
  std::int32_t mid;
  if (helpBinSearch(v, x, mid)) return mid;
  return reverseLinearSearch(v, x, mid);
}

}  // namespace quirn::BinSearch
