// ChrClassScan: the character classes of 64 bytes at once, as one bit mask per
// class (bit j for the byte p[j]). Three paths give exactly ChrClass's answer
// for every byte value: one byte at a time (the definition), SSE2 (the x86-64
// baseline, 16 bytes per step) and AVX2 (32 bytes per step, compiled for that
// instruction set alone and taken only when the processor has it).
#pragma once

#include <cstdint>

#include "fcore/cursor-dfa/chr-class.h"
#include "lib/base/vector-path.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(QUIRN_AVX2_PATH)
#include <immintrin.h>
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

// The masks one byte at a time: the definition the vector paths are tested against.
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

#if defined(QUIRN_AVX2_PATH)
namespace detail {

// The classes by nibble: a byte's bits are those of its low nibble's entry
// that its high nibble's entry has too. Word bytes set one of 0x0f (0-9, A-O
// and a-o, P-Z and p-z, _), blanks one of 0x30 (tab, VT, FF, CR; space), LF
// 0x80. Bytes from 128 up have no high entry: punctuation.
inline constexpr std::uint8_t kLowNibble[16] = {0x25, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
                                                0x07, 0x17, 0x86, 0x12, 0x12, 0x12, 0x02, 0x0a};
inline constexpr std::uint8_t kHighNibble[16] = {0x90, 0x00, 0x20, 0x01, 0x02, 0x0c, 0x02, 0x04,
                                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

__attribute__((target("avx2"))) inline __m256i nibbleTable(const std::uint8_t (&t)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

__attribute__((target("avx2"))) inline std::uint64_t bits256(__m256i v) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

}  // namespace detail

// 32 bytes per step by nibble lookups. Only for a processor with AVX2.
__attribute__((target("avx2"))) inline void classify64Avx2(const std::uint8_t* p, std::uint64_t (&m)[kClasses]) {
  const __m256i low = detail::nibbleTable(detail::kLowNibble), high = detail::nibbleTable(detail::kHighNibble);
  const __m256i nibble = _mm256_set1_epi8(0x0f), zero = _mm256_setzero_si256();
  std::uint64_t notWord = 0, notBlank = 0, newline = 0;
  for (int q = 0; q < 2; ++q) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * q));
    __m256i v = _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(x, nibble)),
                                 _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
    notWord |= detail::bits256(_mm256_cmpeq_epi8(_mm256_and_si256(v, nibble), zero)) << (32 * q);
    notBlank |= detail::bits256(_mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8(0x30)), zero)) << (32 * q);
    newline |= detail::bits256(v) << (32 * q);
  }
  m[kWord] = ~notWord;
  m[kBlank] = ~notBlank;
  m[kNewline] = newline;
  m[kPunct] = notWord & notBlank & ~newline;
}
#endif

// The ways to classify (slowest first), shared with the core's other scans.
using VectorPath::Path;
using VectorPath::fastest;
using VectorPath::paths;
using VectorPath::runs;

// The masks by the given path, which the processor must run.
inline void classify64On(Path path, const std::uint8_t* p, std::uint64_t (&m)[kClasses]) {
#if defined(QUIRN_AVX2_PATH)
  if (path >= Path::Avx2) return classify64Avx2(p, m);
#endif
  if (path == Path::Sse2) return classify64(p, m);
  classify64Bytewise(p, m);
}

}  // namespace quirn::ChrClassScan
