// ChrClassScan: the character classes of 64 bytes at once, as one bit mask per
// class (bit j for the byte p[j]). SSE2 (the x86-64 baseline) classifies 16
// bytes per step; elsewhere the bytes are classified one by one. Both give
// exactly ChrClass's answer for every byte value.
#pragma once

#include <cstdint>

#include "fcore/cursor-dfa/chr-class.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quirn::ChrClassScan {

// The classes, in the order of the masks.
enum : std::uint8_t { kWord = 0, kBlank = 1, kNewline = 2, kPunct = 3, kClasses = 4 };

constexpr std::uint8_t classOf(std::int32_t c) {
  if (ChrClass::isWordChr(c)) return kWord;
  if (ChrClass::isBlank(c)) return kBlank;
  if (ChrClass::isNewline(c)) return kNewline;
  return kPunct;
}

// The masks one byte at a time: the definition the vector path is tested against.
inline void classify64Bytewise(const std::uint8_t* p, std::uint64_t (&m)[kClasses]) {
  for (auto& x : m) x = 0;
  for (int j = 0; j < 64; ++j) m[classOf(p[j])] |= std::uint64_t{1} << j;
}

#if defined(__SSE2__)
namespace detail {

// Bytes of v in lo..hi (unsigned): adding 128 - lo moves lo..hi to the
// lowest signed values, so one signed compare tells them.
inline __m128i inRange(__m128i v, std::uint8_t lo, std::uint8_t hi) {
  __m128i t = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(static_cast<std::uint8_t>(128 - lo))));
  return _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(static_cast<std::uint8_t>(128 + hi - lo + 1))), t);
}

inline std::uint64_t bits(__m128i v) { return static_cast<std::uint16_t>(_mm_movemask_epi8(v)); }

}  // namespace detail

inline void classify64(const std::uint8_t* p, std::uint64_t (&m)[kClasses]) {
  std::uint64_t word = 0, blank = 0, newline = 0;
  for (int q = 0; q < 4; ++q) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
    // Setting bit 5 folds A-Z onto a-z and moves no other byte into a-z.
    __m128i w = _mm_or_si128(_mm_or_si128(detail::inRange(x, '0', '9'),
                                          detail::inRange(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'z')),
                             _mm_cmpeq_epi8(x, _mm_set1_epi8('_')));
    __m128i nl = _mm_cmpeq_epi8(x, _mm_set1_epi8('\n'));
    // Tab to CR, LF excepted, and space.
    __m128i bl = _mm_andnot_si128(nl, _mm_or_si128(detail::inRange(x, 9, 13), _mm_cmpeq_epi8(x, _mm_set1_epi8(' '))));
    word |= detail::bits(w) << (16 * q);
    blank |= detail::bits(bl) << (16 * q);
    newline |= detail::bits(nl) << (16 * q);
  }
  m[kWord] = word;
  m[kBlank] = blank;
  m[kNewline] = newline;
  m[kPunct] = ~(word | blank | newline);
}
#else
inline void classify64(const std::uint8_t* p, std::uint64_t (&m)[kClasses]) { classify64Bytewise(p, m); }
#endif

}  // namespace quirn::ChrClassScan
