// VectorPath: the instruction sets a byte scan of the core can run on. Each
// scan with vector code comes in every path and gives the same answers on
// each: byte by byte (the definition the others are tested against), SSE2
// (the x86-64 baseline), AVX2, and AVX-512 with byte permutes (the AVX2 path
// plus the scans that gain from 64-byte permutes; the others run their AVX2
// code). The wider paths are compiled only into functions marked
// target(...) and taken only when the processor has them, so one binary
// runs on every x86-64.
#pragma once

#include <cstdint>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUIRN_AVX2_PATH 1
#endif

namespace quirn::VectorPath {

// Slowest first.
enum class Path : std::uint8_t { Bytewise, Sse2, Avx2, Avx512 };

// Whether this build and this processor can take the path. The processor is
// asked once; its answer never changes while the program runs. AVX2 counts
// only with popcnt, which the AVX2 scans count their masks with.
inline bool runs(Path path) {
  switch (path) {
    case Path::Bytewise:
      return true;
    case Path::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Path::Avx2:
#if defined(QUIRN_AVX2_PATH)
    {
      static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
      }();
      return avx2;
    }
#else
      return false;
#endif
    case Path::Avx512:
#if defined(QUIRN_AVX2_PATH)
    {
      // The processor's answer includes whether the system saves the wide
      // registers.
      static const bool avx512 = [] {
        __builtin_cpu_init();
        return runs(Path::Avx2) && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
      }();
      return avx512;
    }
#else
      return false;
#endif
  }
  return false;
}

// The fastest path this processor runs.
inline Path fastest() {
  if (runs(Path::Avx512)) return Path::Avx512;
  if (runs(Path::Avx2)) return Path::Avx2;
  return runs(Path::Sse2) ? Path::Sse2 : Path::Bytewise;
}

// Every path this processor runs, slowest first: what the tests compare.
inline std::vector<Path> paths() {
  std::vector<Path> out;
  for (Path p : {Path::Bytewise, Path::Sse2, Path::Avx2, Path::Avx512})
    if (runs(p)) out.push_back(p);
  return out;
}

}  // namespace quirn::VectorPath
