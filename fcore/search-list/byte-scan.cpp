#include "fcore/search-list/byte-scan.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace quirn::ByteScan {

namespace {

bool holds(const Few& few, std::uint8_t c) {
  for (std::int32_t k = 0; k < few.count; ++k) {
    if (few.bytes[k] == c) return true;
  }
  return false;
}

// The four values of a Few, the missing ones repeating the first.
void padded(const Few& few, std::uint8_t (&b)[4]) {
  for (std::int32_t k = 0; k < 4; ++k) b[k] = few.bytes[k < few.count ? k : 0];
}

std::int32_t findAnyScalar(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few) {
  for (std::int32_t i = from; i < to; ++i) {
    if (holds(few, d[i])) return i;
  }
  return to;
}

bool fits(const std::uint8_t* d, std::int32_t i, const Probe& probe) {
  for (std::int32_t k = 0; k < probe.count; ++k) {
    if (!holds(probe.sets[k], d[i + probe.offsets[k]])) return false;
  }
  return true;
}

std::int32_t findFitScalar(const std::uint8_t* d, std::int32_t from, std::int32_t last, const Probe& probe) {
  for (std::int32_t i = from; i < last; ++i) {
    if (fits(d, i, probe)) return i;
  }
  return last;
}

#if defined(__SSE2__)
struct Sse2Set {
  __m128i b[4];
  explicit Sse2Set(const Few& few) {
    std::uint8_t v[4];
    padded(few, v);
    for (int k = 0; k < 4; ++k) b[k] = _mm_set1_epi8(static_cast<char>(v[k]));
  }
  __m128i match(const std::uint8_t* p) const {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, b[0]), _mm_cmpeq_epi8(v, b[1])),
                        _mm_or_si128(_mm_cmpeq_epi8(v, b[2]), _mm_cmpeq_epi8(v, b[3])));
  }
};

std::int32_t findAnySse2(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few) {
  const Sse2Set set(few);
  std::int32_t i = from;
  for (; i + 16 <= to; i += 16) {
    int bits = _mm_movemask_epi8(set.match(d + i));
    if (bits) return i + __builtin_ctz(static_cast<unsigned>(bits));
  }
  return findAnyScalar(d, i, to, few);
}

std::int32_t findFitSse2(const std::uint8_t* d, std::int32_t from, std::int32_t last, const Probe& probe) {
  const Sse2Set s0(probe.sets[0]);
  const Sse2Set s1(probe.sets[probe.count > 1 ? 1 : 0]);
  const Sse2Set s2(probe.sets[probe.count > 2 ? 2 : 0]);
  const std::int32_t o0 = probe.offsets[0];
  const std::int32_t o1 = probe.offsets[probe.count > 1 ? 1 : 0];
  const std::int32_t o2 = probe.offsets[probe.count > 2 ? 2 : 0];
  std::int32_t i = from;
  for (; i + 16 <= last; i += 16) {
    __m128i hit = _mm_and_si128(_mm_and_si128(s0.match(d + i + o0), s1.match(d + i + o1)), s2.match(d + i + o2));
    int bits = _mm_movemask_epi8(hit);
    if (bits) return i + __builtin_ctz(static_cast<unsigned>(bits));
  }
  return findFitScalar(d, i, last, probe);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
#define QUIRN_AVX2 __attribute__((target("avx2")))

struct Avx2Set {
  __m256i b[4];
  QUIRN_AVX2 explicit Avx2Set(const Few& few) {
    std::uint8_t v[4];
    padded(few, v);
    for (int k = 0; k < 4; ++k) b[k] = _mm256_set1_epi8(static_cast<char>(v[k]));
  }
  QUIRN_AVX2 __m256i match(const std::uint8_t* p) const {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, b[0]), _mm256_cmpeq_epi8(v, b[1])),
                           _mm256_or_si256(_mm256_cmpeq_epi8(v, b[2]), _mm256_cmpeq_epi8(v, b[3])));
  }
};

QUIRN_AVX2 std::int32_t findAnyAvx2(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few) {
  const Avx2Set set(few);
  std::int32_t i = from;
  for (; i + 32 <= to; i += 32) {
    unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(set.match(d + i)));
    if (bits) return i + __builtin_ctz(bits);
  }
  return findAnySse2(d, i, to, few);
}

QUIRN_AVX2 std::int32_t findFitAvx2(const std::uint8_t* d, std::int32_t from, std::int32_t last, const Probe& probe) {
  const Avx2Set s0(probe.sets[0]);
  const Avx2Set s1(probe.sets[probe.count > 1 ? 1 : 0]);
  const Avx2Set s2(probe.sets[probe.count > 2 ? 2 : 0]);
  const std::int32_t o0 = probe.offsets[0];
  const std::int32_t o1 = probe.offsets[probe.count > 1 ? 1 : 0];
  const std::int32_t o2 = probe.offsets[probe.count > 2 ? 2 : 0];
  std::int32_t i = from;
  for (; i + 32 <= last; i += 32) {
    __m256i hit = _mm256_and_si256(_mm256_and_si256(s0.match(d + i + o0), s1.match(d + i + o1)), s2.match(d + i + o2));
    unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(hit));
    if (bits) return i + __builtin_ctz(bits);
  }
  return findFitSse2(d, i, last, probe);
}
#endif

}  // namespace

Width widest() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2")) return Width::avx2;
#endif
#if defined(__SSE2__)
  return Width::sse2;
#else
  return Width::scalar;
#endif
}

std::int32_t findAny(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few, Width width) {
  if (from >= to || few.count == 0) return to;
  if (width == Width::scalar) return findAnyScalar(d, from, to, few);
  if (few.count == 1) {
    // The library's search picks its own width.
    const void* hit = std::memchr(d + from, few.bytes[0], static_cast<std::size_t>(to - from));
    return hit ? static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - d) : to;
  }
#if defined(__x86_64__) || defined(__i386__)
  if (width == Width::avx2) return findAnyAvx2(d, from, to, few);
#endif
#if defined(__SSE2__)
  return findAnySse2(d, from, to, few);
#else
  return findAnyScalar(d, from, to, few);
#endif
}

std::int32_t findFit(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Probe& probe, Width width) {
  const std::int32_t last = to - probe.reach > from ? to - probe.reach : from;
  if (probe.count == 0) return from < last ? from : last;
  if (width == Width::scalar) return findFitScalar(d, from, last, probe);
#if defined(__x86_64__) || defined(__i386__)
  if (width == Width::avx2) return findFitAvx2(d, from, last, probe);
#endif
#if defined(__SSE2__)
  return findFitSse2(d, from, last, probe);
#else
  return findFitScalar(d, from, last, probe);
#endif
}

}  // namespace quirn::ByteScan
