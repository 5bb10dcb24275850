// The bytes of a fuzz input read one at a time from the front, for the
// targets that describe their cases in a few bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quirn::test {

struct FuzzInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  // The next byte; false when none is left.
  bool next(std::uint8_t& v) {
    if (at >= size) return false;
    v = data[at++];
    return true;
  }
  // Every byte not read yet.
  std::string rest() const { return {reinterpret_cast<const char*>(data + at), size - at}; }
};

}  // namespace quirn::test
