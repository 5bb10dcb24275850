// Vector searches for the scan's skips: bytes of a few values, and places
// where several small byte sets stand at fixed distances at once. Each search
// comes in every vector path (lib/base/vector-path.h), each giving the same
// answers: the scan takes the fastest the machine runs, the tests compare
// them all.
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

// The first index in [from, to) whose byte is one of `few`; `to` when none is.
std::int32_t findAny(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few, Path path);

// The first index i in [from, to - reach) where every set of the probe holds
// the byte at i + its offset; reads no byte outside [from, to). to - reach
// (at least from) when there is none.
std::int32_t findFit(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Probe& probe, Path path);

}  // namespace quirn::ByteScan
