// Vector searches for the scan's skips: bytes of a few values, places where
// several small byte sets stand at fixed distances at once, and places where
// one of a few tuples of bytes stands at such distances. Each search takes
// a vector path (lib/base/vector-path.h) and gives the same answers on every
// one: the scan takes the fastest the machine runs, the tests compare them
// all.
#pragma once

#include <cstdint>

#include "lib/base/vector-path.h"

namespace quirn::ByteScan {

using VectorPath::Path;

// One to four byte values.
struct Few {
  std::uint8_t bytes[4] = {};
  std::int32_t count = 0;
};

// Byte sets at distances from a place: at most three, each of a Few.
struct Probe {
  static constexpr std::int32_t maxSets = 3;
  Few sets[maxSets];
  std::int32_t offsets[maxSets] = {};
  std::int32_t count = 0;
  std::int32_t reach = 0;  // the largest offset
};

// Tuples of bytes at distances from a place: at most eight, each a byte at
// every one of at most three offsets. Tuple b is bit b of the nibble tables,
// so a place holds tuple b exactly when, at every offset, the entries of both
// nibbles of its byte have bit b: one table look-up per nibble and offset
// tests all tuples at once.
struct TupleProbe {
  static constexpr std::int32_t maxTuples = 8;
  static constexpr std::int32_t maxOffsets = 3;
  std::int32_t offsets[maxOffsets] = {};
  std::int32_t count = 0;  // offsets
  std::int32_t reach = 0;  // the largest offset
  std::int32_t tuples = 0;
  // low[k][n]: the bits of the tuples whose byte at offset k has low nibble
  // n; high[k][n] likewise for the high nibble.
  std::uint8_t low[maxOffsets][16] = {};
  std::uint8_t high[maxOffsets][16] = {};
  // ascii[k][c]: the bits of the tuples whose byte at offset k is c, for the
  // bytes below 0x80; wide when a tuple holds a byte from 0x80 on. The
  // 64-byte permutes look up all of a byte's tuples at once in it.
  alignas(64) std::uint8_t ascii[maxOffsets][128] = {};
  bool wide = false;

  // A probe at these offsets, without tuples.
  static TupleProbe at(const std::int32_t* offsets, std::int32_t count);
  // One more tuple, bytes[k] at offset k; at most maxTuples.
  void add(const std::uint8_t* bytes);
};

// The first index in [from, to) whose byte is one of `few`; `to` when none is.
std::int32_t findAny(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few, Path path);

// The first index i in [from, to - reach) where every set of the probe holds
// the byte at i + its offset; reads no byte outside [from, to). to - reach
// (at least from) when there is none.
std::int32_t findFit(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Probe& probe, Path path);

// findFit for the place where one of the tuples stands, the same way. Its
// vector form needs a byte shuffle: only the AVX2 and AVX-512 paths have
// one, the others take the byte loop.
std::int32_t findTuple(const std::uint8_t* d, std::int32_t from, std::int32_t to, const TupleProbe& probe, Path path);

}  // namespace quirn::ByteScan
