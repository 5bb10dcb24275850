#include "fcore/search-list/byte-scan.h"

#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(QUIRN_AVX2_PATH)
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

// The byte loop of every search: the first i in [from, last) that `at`
// takes; `last` when there is none.
template <class At>
std::int32_t firstWhere(std::int32_t from, std::int32_t last, const At& at) {
  for (std::int32_t i = from; i < last; ++i) {
    if (at(i)) return i;
  }
  return last;
}

std::int32_t findAnyScalar(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few) {
  return firstWhere(from, to, [&](std::int32_t i) { return holds(few, d[i]); });
}

// Set k of the probe, or its first when it has fewer: the vector searches
// always test three.
const Few& setOf(const Probe& probe, std::int32_t k) { return probe.sets[probe.count > k ? k : 0]; }
std::int32_t offsetOf(const Probe& probe, std::int32_t k) { return probe.offsets[probe.count > k ? k : 0]; }

bool fits(const std::uint8_t* d, std::int32_t i, const Probe& probe) {
  for (std::int32_t k = 0; k < probe.count; ++k) {
    if (!holds(probe.sets[k], d[i + probe.offsets[k]])) return false;
  }
  return true;
}

std::int32_t findFitScalar(const std::uint8_t* d, std::int32_t from, std::int32_t last, const Probe& probe) {
  return firstWhere(from, last, [&](std::int32_t i) { return fits(d, i, probe); });
}

bool holdsTuple(const std::uint8_t* d, std::int32_t i, const TupleProbe& probe) {
  std::uint8_t bits = 0xff;
  for (std::int32_t k = 0; k < probe.count && bits; ++k) {
    const std::uint8_t c = d[i + probe.offsets[k]];
    bits &= probe.low[k][c & 15] & probe.high[k][c >> 4];
  }
  return bits != 0;
}

std::int32_t findTupleScalar(const std::uint8_t* d, std::int32_t from, std::int32_t last, const TupleProbe& probe) {
  return firstWhere(from, last, [&](std::int32_t i) { return holdsTuple(d, i, probe); });
}

// The vector searches compare every set with its first N bytes (sets of
// fewer repeat their first), test two vectors per step, and end with one
// vector that overlaps the last step's: only windows shorter than a vector
// go to the narrower search.

#if defined(__SSE2__)
template <int N>
struct Sse2Set {
  __m128i b[N];
  explicit Sse2Set(const Few& few) {
    std::uint8_t v[4];
    padded(few, v);
    for (int k = 0; k < N; ++k) b[k] = _mm_set1_epi8(static_cast<char>(v[k]));
  }
  __m128i match(const std::uint8_t* p) const {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i m = _mm_cmpeq_epi8(v, b[0]);
    for (int k = 1; k < N; ++k) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, b[k]));
    return m;
  }
};

// The probe's three sets at their offsets.
template <int N>
struct Sse2Probe {
  Sse2Set<N> s0, s1, s2;
  std::int32_t o0, o1, o2;
  explicit Sse2Probe(const Probe& p)
      : s0(setOf(p, 0)), s1(setOf(p, 1)), s2(setOf(p, 2)), o0(offsetOf(p, 0)), o1(offsetOf(p, 1)), o2(offsetOf(p, 2)) {}
  unsigned fits(const std::uint8_t* p) const {
    __m128i m = _mm_and_si128(_mm_and_si128(s0.match(p + o0), s1.match(p + o1)), s2.match(p + o2));
    return static_cast<unsigned>(_mm_movemask_epi8(m));
  }
};

// The first i in [from, last) where `hits` (a mask per 16 starts) has a bit.
template <class Hits>
std::int32_t firstHit16(std::int32_t from, std::int32_t last, const Hits& hits) {
  std::int32_t i = from;
  for (; i + 32 <= last; i += 32) {
    unsigned a = hits(i), b = hits(i + 16);
    if (a | b) return a ? i + __builtin_ctz(a) : i + 16 + __builtin_ctz(b);
  }
  for (; i + 16 <= last; i += 16) {
    if (unsigned a = hits(i)) return i + __builtin_ctz(a);
  }
  if (i < last) {
    // The last starts, in a vector that overlaps the ones before.
    const std::int32_t at = last - 16;
    if (unsigned a = hits(at) >> (i - at)) return i + __builtin_ctz(a);
  }
  return last;
}

template <int N>
std::int32_t findAnySse2(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few) {
  if (to - from < 16) return findAnyScalar(d, from, to, few);
  const Sse2Set<N> set(few);
  return firstHit16(from, to, [&](std::int32_t i) { return static_cast<unsigned>(_mm_movemask_epi8(set.match(d + i))); });
}

template <int N>
std::int32_t findFitSse2(const std::uint8_t* d, std::int32_t from, std::int32_t last, const Probe& probe) {
  if (last - from < 16) return findFitScalar(d, from, last, probe);
  const Sse2Probe<N> p(probe);
  return firstHit16(from, last, [&](std::int32_t i) { return p.fits(d + i); });
}
#endif

#if defined(QUIRN_AVX2_PATH)
#define QUIRN_AVX2 __attribute__((target("avx2")))

template <int N>
struct Avx2Set {
  __m256i b[N];
  QUIRN_AVX2 explicit Avx2Set(const Few& few) {
    std::uint8_t v[4];
    padded(few, v);
    for (int k = 0; k < N; ++k) b[k] = _mm256_set1_epi8(static_cast<char>(v[k]));
  }
  QUIRN_AVX2 __m256i match(const std::uint8_t* p) const {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i m = _mm256_cmpeq_epi8(v, b[0]);
    for (int k = 1; k < N; ++k) m = _mm256_or_si256(m, _mm256_cmpeq_epi8(v, b[k]));
    return m;
  }
};

template <int N>
struct Avx2Probe {
  Avx2Set<N> s0, s1, s2;
  std::int32_t o0, o1, o2;
  QUIRN_AVX2 explicit Avx2Probe(const Probe& p)
      : s0(setOf(p, 0)), s1(setOf(p, 1)), s2(setOf(p, 2)), o0(offsetOf(p, 0)), o1(offsetOf(p, 1)), o2(offsetOf(p, 2)) {}
  QUIRN_AVX2 unsigned fits(const std::uint8_t* p) const {
    __m256i m = _mm256_and_si256(_mm256_and_si256(s0.match(p + o0), s1.match(p + o1)), s2.match(p + o2));
    return static_cast<unsigned>(_mm256_movemask_epi8(m));
  }
};

// firstHit16 for masks per 32 starts; the lambdas that call it carry the
// same target.
template <class Hits>
QUIRN_AVX2 std::int32_t firstHit32(std::int32_t from, std::int32_t last, const Hits& hits) {
  std::int32_t i = from;
  for (; i + 64 <= last; i += 64) {
    unsigned a = hits(i), b = hits(i + 32);
    if (a | b) return a ? i + __builtin_ctz(a) : i + 32 + __builtin_ctz(b);
  }
  for (; i + 32 <= last; i += 32) {
    if (unsigned a = hits(i)) return i + __builtin_ctz(a);
  }
  if (i < last) {
    const std::int32_t at = last - 32;
    if (unsigned a = hits(at) >> (i - at)) return i + __builtin_ctz(a);
  }
  return last;
}

template <int N>
QUIRN_AVX2 std::int32_t findAnyAvx2(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few) {
  if (to - from < 32) return findAnySse2<N>(d, from, to, few);
  const Avx2Set<N> set(few);
  return firstHit32(from, to, [&](std::int32_t i) QUIRN_AVX2 {
    return static_cast<unsigned>(_mm256_movemask_epi8(set.match(d + i)));
  });
}

template <int N>
QUIRN_AVX2 std::int32_t findFitAvx2(const std::uint8_t* d, std::int32_t from, std::int32_t last, const Probe& probe) {
  if (last - from < 32) return findFitSse2<N>(d, from, last, probe);
  const Avx2Probe<N> p(probe);
  return firstHit32(from, last, [&](std::int32_t i) QUIRN_AVX2 { return p.fits(d + i); });
}

// The tuples by their nibbles: per offset, the bucket bits of each byte's
// low and high nibble by a shuffle of the tables (both lanes hold them), then
// their AND over the offsets.
struct Avx2Tuples {
  __m256i low[TupleProbe::maxOffsets], high[TupleProbe::maxOffsets];
  std::int32_t o[TupleProbe::maxOffsets];
  QUIRN_AVX2 explicit Avx2Tuples(const TupleProbe& p) {
    for (std::int32_t k = 0; k < TupleProbe::maxOffsets; ++k) {
      const std::int32_t slot = p.count > k ? k : 0;  // fewer offsets repeat the first, like setOf
      o[k] = p.offsets[slot];
      low[k] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.low[slot])));
      high[k] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.high[slot])));
    }
  }
  QUIRN_AVX2 __m256i bits(const std::uint8_t* p, std::int32_t k) const {
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + o[k]));
    const __m256i lo = _mm256_and_si256(v, nibble), hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
    return _mm256_and_si256(_mm256_shuffle_epi8(low[k], lo), _mm256_shuffle_epi8(high[k], hi));
  }
  QUIRN_AVX2 unsigned fits(const std::uint8_t* p) const {
    const __m256i all = _mm256_and_si256(_mm256_and_si256(bits(p, 0), bits(p, 1)), bits(p, 2));
    return ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(all, _mm256_setzero_si256())));
  }
};

QUIRN_AVX2 std::int32_t findTupleAvx2(const std::uint8_t* d, std::int32_t from, std::int32_t last,
                                      const TupleProbe& probe) {
  if (last - from < 32) return findTupleScalar(d, from, last, probe);
  const Avx2Tuples p(probe);
  return firstHit32(from, last, [&](std::int32_t i) QUIRN_AVX2 { return p.fits(d + i); });
}

#define QUIRN_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))

// The tuples of bytes below 0x80 by 64-byte permutes: one looks up a byte's
// tuples in the 128-entry table of its offset by its low seven bits, and
// bytes from 0x80 on hold none. The text is read in aligned vectors and the
// bytes at each offset are taken from two neighbours by another permute:
// unaligned 64-byte loads each straddle two cache lines, which halves the
// speed of a scan from memory.
struct Avx512Tuples {
  __m512i lowHalf[TupleProbe::maxOffsets], highHalf[TupleProbe::maxOffsets];
  __m512i shift[TupleProbe::maxOffsets];  // byte j + offset of two vectors
  std::int32_t o[TupleProbe::maxOffsets];
  // Only for offsets inside one vector, and tuples of bytes below 0x80.
  static bool takes(const TupleProbe& p) { return !p.wide && p.reach < 64; }
  QUIRN_AVX512 explicit Avx512Tuples(const TupleProbe& p) {
    const __m512i j = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44,
                                      43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24,
                                      23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2,
                                      1, 0);
    for (std::int32_t k = 0; k < TupleProbe::maxOffsets; ++k) {
      const std::int32_t slot = p.count > k ? k : 0;  // fewer offsets repeat the first, like setOf
      o[k] = p.offsets[slot];
      lowHalf[k] = _mm512_load_si512(p.ascii[slot]);
      highHalf[k] = _mm512_load_si512(p.ascii[slot] + 64);
      shift[k] = _mm512_add_epi8(j, _mm512_set1_epi8(static_cast<char>(o[k])));
    }
  }
  // The starts of the 64 bytes at p that hold a tuple, given their bytes at
  // each offset.
  QUIRN_AVX512 std::uint64_t fits(const __m512i (&at)[TupleProbe::maxOffsets]) const {
    __m512i all = _mm512_set1_epi8(-1), high = _mm512_setzero_si512();
    for (std::int32_t k = 0; k < TupleProbe::maxOffsets; ++k) {
      all = _mm512_and_si512(all, _mm512_permutex2var_epi8(lowHalf[k], at[k], highHalf[k]));
      high = _mm512_or_si512(high, at[k]);
    }
    return _mm512_mask_test_epi8_mask(~_mm512_movepi8_mask(high), all, all);
  }
  QUIRN_AVX512 std::uint64_t fitsUnaligned(const std::uint8_t* p) const {
    __m512i at[TupleProbe::maxOffsets];
    for (std::int32_t k = 0; k < TupleProbe::maxOffsets; ++k) at[k] = _mm512_loadu_si512(p + o[k]);
    return fits(at);
  }
  // For the aligned vector a at p and the one after it, b.
  QUIRN_AVX512 std::uint64_t fitsAligned(__m512i a, __m512i b) const {
    __m512i at[TupleProbe::maxOffsets];
    for (std::int32_t k = 0; k < TupleProbe::maxOffsets; ++k) at[k] = _mm512_permutex2var_epi8(a, shift[k], b);
    return fits(at);
  }
};

// The first vector unaligned, then aligned pairs while both lie inside the
// window's bytes; the rest, under two vectors, by the AVX2 search. A pair
// inside the window tests only starts before `last`: the window holds
// `reach` bytes after it, fewer than a vector.
QUIRN_AVX512 std::int32_t findTupleAvx512(const std::uint8_t* d, std::int32_t from, std::int32_t last,
                                          const TupleProbe& probe) {
  if (last - from < 64) return findTupleAvx2(d, from, last, probe);
  const Avx512Tuples p(probe);
  if (std::uint64_t m = p.fitsUnaligned(d + from)) return from + __builtin_ctzll(m);
  const std::int32_t to = last + probe.reach;  // the window's end
  std::int32_t i = from + 64 - static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(d + from) & 63);
  if (i + 128 <= to) {
    __m512i a = _mm512_load_si512(d + i);
    for (; i + 128 <= to; i += 64) {
      const __m512i b = _mm512_load_si512(d + i + 64);
      if (std::uint64_t m = p.fitsAligned(a, b)) return i + __builtin_ctzll(m);
      a = b;
    }
  }
  return i < last ? findTupleAvx2(d, i, last, probe) : last;
}
#endif

// The end of the starts a probe of this reach can test in [from, to): its
// last offset must stay inside.
std::int32_t lastStart(std::int32_t from, std::int32_t to, std::int32_t reach) { return to - reach > from ? to - reach : from; }

// The most bytes in one set: the vector searches are made for 1 to 4.
std::int32_t widestSet(const Probe& probe) {
  std::int32_t n = 1;
  for (std::int32_t k = 0; k < probe.count; ++k) n = probe.sets[k].count > n ? probe.sets[k].count : n;
  return n;
}

// Calls f with the template argument 1 to 4 for n.
template <class F>
std::int32_t byCount(std::int32_t n, F&& f) {
  switch (n) {
    case 1:
      return f(std::integral_constant<int, 1>{});
    case 2:
      return f(std::integral_constant<int, 2>{});
    case 3:
      return f(std::integral_constant<int, 3>{});
    default:
      return f(std::integral_constant<int, 4>{});
  }
}

}  // namespace

std::int32_t findAny(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few, Path path) {
  if (from >= to || few.count == 0) return to;
  if (path == Path::Bytewise) return findAnyScalar(d, from, to, few);
  if (few.count == 1) {
    // The library's search picks its own width.
    const void* hit = std::memchr(d + from, few.bytes[0], static_cast<std::size_t>(to - from));
    return hit ? static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - d) : to;
  }
#if defined(QUIRN_AVX2_PATH)
  if (path >= Path::Avx2) {
    return byCount(few.count, [&](auto n) { return findAnyAvx2<decltype(n)::value>(d, from, to, few); });
  }
#endif
#if defined(__SSE2__)
  return byCount(few.count, [&](auto n) { return findAnySse2<decltype(n)::value>(d, from, to, few); });
#else
  return findAnyScalar(d, from, to, few);
#endif
}

std::int32_t findFit(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Probe& probe, Path path) {
  const std::int32_t last = lastStart(from, to, probe.reach);
  if (probe.count == 0) return from;  // every start fits
  if (path == Path::Bytewise) return findFitScalar(d, from, last, probe);
#if defined(QUIRN_AVX2_PATH)
  if (path >= Path::Avx2) {
    return byCount(widestSet(probe), [&](auto n) { return findFitAvx2<decltype(n)::value>(d, from, last, probe); });
  }
#endif
#if defined(__SSE2__)
  return byCount(widestSet(probe), [&](auto n) { return findFitSse2<decltype(n)::value>(d, from, last, probe); });
#else
  return findFitScalar(d, from, last, probe);
#endif
}

TupleProbe TupleProbe::at(const std::int32_t* offsets, std::int32_t count) {
  TupleProbe p;
  for (std::int32_t k = 0; k < count && k < maxOffsets; ++k) {
    p.offsets[k] = offsets[k];
    p.reach = offsets[k] > p.reach ? offsets[k] : p.reach;
    p.count = k + 1;
  }
  return p;
}

void TupleProbe::add(const std::uint8_t* b) {
  if (tuples >= maxTuples) return;
  const auto bit = static_cast<std::uint8_t>(1u << tuples);
  for (std::int32_t k = 0; k < count; ++k) {
    low[k][b[k] & 15] |= bit;
    high[k][b[k] >> 4] |= bit;
    if (b[k] < 128) ascii[k][b[k]] |= bit;
    wide = wide || b[k] >= 128;
  }
  ++tuples;
}

std::int32_t findTuple(const std::uint8_t* d, std::int32_t from, std::int32_t to, const TupleProbe& probe, Path path) {
  const std::int32_t last = lastStart(from, to, probe.reach);
  if (probe.count == 0) return from;  // every start fits
#if defined(QUIRN_AVX2_PATH)
  if (path == Path::Avx512 && Avx512Tuples::takes(probe)) return findTupleAvx512(d, from, last, probe);
  if (path >= Path::Avx2) return findTupleAvx2(d, from, last, probe);
#endif
  return findTupleScalar(d, from, last, probe);
}

}  // namespace quirn::ByteScan
