// Every byte value once, in order: the text that shows a reader or writer
// passes bytes through untouched.
#pragma once

#include <string>

namespace quirn::test {

inline std::string allBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

}  // namespace quirn::test
