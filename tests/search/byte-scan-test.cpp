#include "fcore/search-list/byte-scan.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace quirn {
namespace {

using ByteScan::Few;
using ByteScan::Probe;
using ByteScan::TupleProbe;

Few few(std::initializer_list<int> bytes) {
  Few f;
  for (int b : bytes) f.bytes[f.count++] = static_cast<std::uint8_t>(b);
  return f;
}

bool holds(const Few& f, std::uint8_t c) {
  for (std::int32_t k = 0; k < f.count; ++k) {
    if (f.bytes[k] == c) return true;
  }
  return false;
}

// The text in an allocation of its own size, so that a read past either
// end shows under the address sanitizer.
struct Text {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::int32_t size;
  explicit Text(const std::vector<std::uint8_t>& v)
      : bytes(new std::uint8_t[v.size()]), size(static_cast<std::int32_t>(v.size())) {
    std::copy(v.begin(), v.end(), bytes.get());
  }
};

using Tuple = std::array<std::uint8_t, TupleProbe::maxOffsets>;

// A probe at `p`'s offsets for these tuples.
TupleProbe tupleProbe(const Probe& p, const std::vector<Tuple>& tuples) {
  TupleProbe probe = TupleProbe::at(p.offsets, p.count);
  for (const Tuple& t : tuples) probe.add(t.data());
  return probe;
}

// The first i in [from, to - reach) where one of the tuples stands at `p`'s
// offsets, by plain comparisons; to - reach (at least from) when there is
// none.
std::int32_t firstTuple(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Probe& p,
                        const std::vector<Tuple>& tuples) {
  for (std::int32_t i = from; i < to - p.reach; ++i) {
    for (const Tuple& t : tuples) {
      bool all = true;
      for (std::int32_t k = 0; k < p.count; ++k) all = all && d[i + p.offsets[k]] == t[static_cast<std::size_t>(k)];
      if (all) return i;
    }
  }
  return std::max(from, to - p.reach);
}

TEST(ByteScan, EveryPathFindsTheFirstPlaceWhereAllSetsFit) {
  std::mt19937 rng(5);
  // 'q' shares its low nibble with 'a' and its high one with 'x': a tuple
  // search that tested the nibbles apart would take it for either. Bytes
  // from 0x80 on in every other round only: tuples of them leave the
  // 64-byte permutes to the AVX2 search, and the text's ones hold none.
  const char alphabet[] = "abcxq\xff\x80";
  for (int round = 0; round < 400; ++round) {
    const std::uint32_t letters = round % 2 ? 7 : 5;
    // Few distinct bytes, so that the sets fit now and then; long enough
    // for several 64-byte vectors.
    std::vector<std::uint8_t> v(rng() % 400);
    for (std::uint8_t& c : v) c = static_cast<std::uint8_t>(alphabet[rng() % letters]);
    const Text t(v);
    Probe probe;
    probe.count = 1 + static_cast<std::int32_t>(rng() % Probe::maxSets);
    for (std::int32_t k = 0; k < probe.count; ++k) {
      const int choices[] = {'a', 'b', 'c', 0xff, 0x80};
      Few& f = probe.sets[k];
      f.count = 1 + static_cast<std::int32_t>(rng() % 4);
      for (std::int32_t j = 0; j < f.count; ++j) f.bytes[j] = static_cast<std::uint8_t>(choices[rng() % 5]);
      probe.offsets[k] = static_cast<std::int32_t>(rng() % 70);
      probe.reach = std::max(probe.reach, probe.offsets[k]);
    }
    const std::int32_t from = t.size ? static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(t.size)) : 0;
    const std::int32_t to = from + static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(t.size - from + 1));
    std::int32_t want = std::max(from, to - probe.reach);
    for (std::int32_t i = from; i < to - probe.reach; ++i) {
      bool all = true;
      for (std::int32_t k = 0; k < probe.count; ++k) all = all && holds(probe.sets[k], t.bytes[i + probe.offsets[k]]);
      if (all) {
        want = i;
        break;
      }
    }
    const std::uint8_t* d = t.bytes.get();
    // Tuples at the same offsets, of the text's bytes.
    std::vector<Tuple> chosen(1 + rng() % TupleProbe::maxTuples);
    for (Tuple& tuple : chosen) {
      for (std::uint8_t& b : tuple) b = static_cast<std::uint8_t>(alphabet[rng() % letters]);
    }
    const TupleProbe tuples = tupleProbe(probe, chosen);
    const std::int32_t wantTuple = firstTuple(d, from, to, probe, chosen);
    for (VectorPath::Path w : VectorPath::paths()) {
      ASSERT_EQ(ByteScan::findFit(d, from, to, probe, w), want) << "round " << round << " path " << int(w);
      ASSERT_EQ(ByteScan::findTuple(d, from, to, tuples, w), wantTuple) << "round " << round << " path " << int(w);
      const Few& first = probe.sets[0];
      std::int32_t any = to;
      for (std::int32_t i = from; i < to; ++i) {
        if (holds(first, d[i])) {
          any = i;
          break;
        }
      }
      ASSERT_EQ(ByteScan::findAny(d, from, to, first, w), any) << "round " << round << " path " << int(w);
    }
  }
}

// Hits in the last byte of a vector, the first byte after the vectors, and
// none at all, on every path; the sets read up to the window's last byte.
TEST(ByteScan, HitsAtTheEdgesOfTheVectors) {
  for (std::int32_t size : {1, 15, 16, 17, 31, 32, 33, 47, 64, 65, 127, 128, 129, 191, 192, 193, 256, 300}) {
    for (std::int32_t at = 0; at < size; ++at) {
      std::vector<std::uint8_t> v(static_cast<std::size_t>(size), 'x');
      v[static_cast<std::size_t>(at)] = 'a';
      const Text t(v);
      Probe probe;
      probe.count = 2;
      probe.sets[0] = few({'a'});
      probe.sets[1] = few({'x', 'y'});
      probe.offsets[1] = at == size - 1 ? 0 : 1;  // byte 'x' after 'a' when there is one
      probe.offsets[0] = 0;
      probe.reach = probe.offsets[1];
      if (at == size - 1) probe.sets[1] = few({'a', 'b'});
      // The same place as a tuple, beside one the text never holds.
      const Tuple hit{'a', static_cast<std::uint8_t>(at == size - 1 ? 'a' : 'x'), 0}, decoy{'x', 'b', 0};
      const TupleProbe tuples = tupleProbe(probe, {decoy, hit});
      for (VectorPath::Path w : VectorPath::paths()) {
        EXPECT_EQ(ByteScan::findAny(t.bytes.get(), 0, size, few({'b', 'a'}), w), at) << size << " " << at;
        EXPECT_EQ(ByteScan::findAny(t.bytes.get(), 0, size, few({'b', 'c', 'd'}), w), size);
        EXPECT_EQ(ByteScan::findFit(t.bytes.get(), 0, size, probe, w), at) << size << " " << at;
        EXPECT_EQ(ByteScan::findTuple(t.bytes.get(), 0, size, tuples, w), at) << size << " " << at;
        // Cut off by the end of the text, its last set unread: no fit, and
        // no read past the end (the sanitizer build).
        const std::int32_t cut = at + probe.reach;
        const Text shorter(std::vector<std::uint8_t>(v.begin(), v.begin() + cut));
        EXPECT_EQ(ByteScan::findFit(shorter.bytes.get(), 0, cut, probe, w), at) << size << " " << at;
        EXPECT_EQ(ByteScan::findTuple(shorter.bytes.get(), 0, cut, tuples, w), at) << size << " " << at;
      }
    }
  }
}

}  // namespace
}  // namespace quirn
