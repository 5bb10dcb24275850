// ChrClass: the character classes of the motions, for every byte value.
// Word characters are ASCII letters, digits and underscore; blanks are tab,
// vertical tab, form feed, CR and space; LF alone is newline (CR is a blank
// here although the buffer counts it as a line break); every other byte,
// 255 included, is punctuation.
#pragma once

#include <cstdint>

namespace quirn::ChrClass {

constexpr bool isWordChr(std::int32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}
constexpr bool isBlank(std::int32_t c) { return c == 9 || c == 11 || c == 12 || c == 13 || c == 32; }
constexpr bool isNewline(std::int32_t c) { return c == 10; }
constexpr bool isPunct(std::int32_t c) { return !isWordChr(c) && !isBlank(c) && !isNewline(c); }
// Word characters and punctuation together: what a WORD is made of.
constexpr bool isNonBlank(std::int32_t c) { return !isBlank(c) && !isNewline(c); }

}  // namespace quirn::ChrClass
