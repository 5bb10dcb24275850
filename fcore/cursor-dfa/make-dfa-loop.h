// The generic walks under every motion. A walk starts at one character of the
// text and reads the buffer's pieces in place, forwards or backwards, until a
// test says where the motion ends. Two kinds:
//
// - automaton loops (MakeNextDfaLoop, MakeNextDfaLoopPlus1, MakePrevDfaLoop,
//   MakePrevDfaLoopMinus1) over a Folder: a struct with static members
//   `automaton` (a DfaTable::Automaton), `isFinal` (state -> bool) and
//   `finish` (index of the character that entered the final state -> result;
//   a Folder whose result depends on which final state was entered takes
//   (state, index) instead);
//   the folds MakeCharFolderNext / MakeCharFolderPrev run the automaton and
//   count final states;
// - predicate folds (MakeIfCharFolderNext, MakeIfCharFolderPrev) over an
//   instance with a static `fStart(start, ...)` that does its own character
//   tests; the generic part only finds where the walk starts.
//
// The start character is found wherever the editing point is and across any
// number of empty pieces, so no result depends on how the text is split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "fcore/cursor-dfa/chr-class-scan.h"
#include "fcore/cursor-dfa/dfa-table.h"
#include "lib/base/checked.h"
#include "lib/line-gap/line-gap.h"

namespace quirn {

// Where a walk starts: the piece that holds the start character, with its
// line breaks, the character's offset in the piece and its index in the text,
// and the pieces the walk goes on to, in walking order, with theirs.
struct WalkStart {
  Bytes piece;
  LineBreaks lines;
  std::int32_t offset = 0;
  std::int32_t index = 0;
  List<Bytes> rest;
  List<LineBreaks> restLines;
};

// The start of a forward walk at the character `index`; none outside the text.
std::optional<WalkStart> startNext(const LineGap& buffer, std::int32_t index);
// The start of a backward walk at the character `index`; none outside the text.
std::optional<WalkStart> startPrev(const LineGap& buffer, std::int32_t index);
// The start of a backward automaton walk: an index past the end starts at the
// text's last character (reported with its own index); none before the text.
std::optional<WalkStart> startPrevLoop(const LineGap& buffer, std::int32_t index);

// Reads characters from a piece's offset on, then the pieces of `rest`:
// forwards (Step +1: in text order, each next piece from its start) or
// backwards (Step -1: towards the start of the text, each next piece from its
// end). The pieces must outlive the reader.
template <int Step>
class Chars {
 public:
  Chars(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index)
      : piece_(&piece), next_(rest.begin()), offset_(offset), index_(index) {}
  explicit Chars(const WalkStart& start) : Chars(start.piece, start.rest, start.offset, start.index) {}

  // Whether a character is left; moves over the ends of pieces.
  bool more() {
    while (Step > 0 ? offset_ == piece_->size() : offset_ < 0) {
      if (next_ == List<Bytes>::const_iterator()) return false;
      piece_ = &*next_;
      ++next_;
      offset_ = Step > 0 ? 0 : checked::dec(piece_->size());
    }
    return true;
  }
  std::uint8_t chr() const { return piece_->at(offset_); }
  // The text index of the character under the reader; past the end of a
  // forward walk, the index after the last character read.
  std::int32_t index() const { return index_; }
  void step() {
    offset_ = checked::add(offset_, Step);
    index_ = checked::add(index_, Step);
  }

 private:
  const Bytes* piece_;
  List<Bytes>::const_iterator next_;
  std::int32_t offset_;
  std::int32_t index_;
};

using NextChars = Chars<1>;
using PrevChars = Chars<-1>;

namespace detail {

template <class Folder>
constexpr std::size_t automatonSize = std::tuple_size_v<std::remove_cvref_t<decltype(Folder::automaton)>>;

// A Folder's automaton and final states compiled into step tables, so that
// whole-text motions are not bound by two dependent loads per byte:
//
// - per byte: whether the step counts a final state, and the row (state *
//   256) the walk goes on from, which after a final state is state 0's
//   transition on the same byte;
// - per block of `block` bytes: the bytes fall into a few classes (the
//   distinct columns of the byte table), the classes of a block form one
//   number below 256, and one lookup gives the row after the block and the
//   final states counted in it. The class lookups do not depend on the state,
//   so a block costs one dependent load;
// - per character class of ChrClassScan, when the automaton allows it: if
//   every byte of a class is read alike, and the state the walk goes on from
//   after a byte depends, up to states that no walk tells apart, only on the
//   byte's class, whether a byte counts
//   depends only on its class and the class of the byte read before it. The
//   walk then counts 64 bytes at a time with bit masks, and no load depends
//   on the state; a piece's last bytes and the byte it stops on come from
//   the masks too. Such walks step byte by byte only from a state that no
//   class leads to (the start state), for one byte.
//
// The automaton's own tables stay the definition; a test checks these
// against them.
template <std::size_t N>
struct FoldTable {
  std::array<std::uint16_t, N * 256> next{};
  std::array<std::uint8_t, N * 256> counted{};
  std::array<std::uint16_t, N * 256> blockNext{};
  std::array<std::uint8_t, N * 256> blockCounted{};
  // weight[j][c]: the class of byte c times classes^j, for block position j.
  std::array<std::array<std::uint8_t, 256>, 8> weight{};
  std::array<std::uint8_t, 256> classOf{};
  std::size_t classes = 0;
  std::size_t block = 1;
  bool byClass = false;
  // The row the walk goes on from after a byte of each class.
  std::array<std::uint16_t, ChrClassScan::kClasses> rowAfter{};
  // countedAfter[b]: bit a set when a byte of class b counts after one of class a.
  std::array<std::uint8_t, ChrClassScan::kClasses> countedAfter{};
  // The class whose row a state reads alike; kNoClass for none.
  std::array<std::uint8_t, N> classOfState{};
};

inline constexpr std::uint8_t kNoClass = 255;

// Raised at compile time only: a Folder whose walk would go on from a state
// that has no table (ViWordDfa's 13 and 14 must be final for every Folder).
inline void walksIntoStateWithoutTable() {}

template <class Folder>
consteval auto makeFoldTable() {
  constexpr std::size_t n = automatonSize<Folder>;
  FoldTable<n> t;
  for (std::size_t s = 0; s < n; ++s) {
    for (std::size_t c = 0; c < 256; ++c) {
      std::uint8_t to = (*Folder::automaton[s])[DfaTable::entryOf(static_cast<std::uint8_t>(c))];
      bool final = Folder::isFinal(to);
      std::uint8_t from = final ? (*Folder::automaton[0])[DfaTable::entryOf(static_cast<std::uint8_t>(c))] : to;
      if (from >= n) walksIntoStateWithoutTable();
      t.next[s * 256 + c] = static_cast<std::uint16_t>(from * 256);
      t.counted[s * 256 + c] = final ? 1 : 0;
    }
  }
  // Byte classes: bytes whose columns agree in every row.
  std::array<std::size_t, 256> representative{};
  for (std::size_t c = 0; c < 256; ++c) {
    std::size_t k = 0;
    for (; k < t.classes; ++k) {
      bool same = true;
      for (std::size_t s = 0; s < n && same; ++s) {
        std::size_t a = s * 256 + c, b = s * 256 + representative[k];
        same = t.next[a] == t.next[b] && t.counted[a] == t.counted[b];
      }
      if (same) break;
    }
    if (k == t.classes) representative[t.classes++] = c;
    t.classOf[c] = static_cast<std::uint8_t>(k);
  }
  std::size_t combos = 1;
  while (t.block < 8 && combos * t.classes * t.classes <= 256) {
    combos *= t.classes;
    ++t.block;
  }
  if (t.block > 1) combos *= t.classes;
  std::size_t scale = 1;
  for (std::size_t j = 0; j < t.block; ++j, scale *= t.classes)
    for (std::size_t c = 0; c < 256; ++c) t.weight[j][c] = static_cast<std::uint8_t>(t.classOf[c] * scale);
  for (std::size_t s = 0; s < n; ++s) {
    for (std::size_t combo = 0; combo < combos && t.block > 1; ++combo) {
      std::size_t row = s * 256, k = 0, rest = combo;
      for (std::size_t j = 0; j < t.block; ++j, rest /= t.classes) {
        std::size_t i = row + representative[rest % t.classes];
        k += t.counted[i];
        row = t.next[i];
      }
      t.blockNext[s * 256 + combo] = static_cast<std::uint16_t>(row);
      t.blockCounted[s * 256 + combo] = static_cast<std::uint8_t>(k);
    }
  }
  // The masks' classes: a representative byte each, and whether every byte
  // of a class reads alike.
  constexpr std::size_t K = ChrClassScan::kClasses;
  std::array<std::size_t, K> sample{};
  std::array<bool, K> seen{};
  bool alike = true;
  for (std::size_t c = 0; c < 256; ++c) {
    std::uint8_t k = ChrClassScan::classOf(static_cast<std::int32_t>(c));
    if (!seen[k]) sample[k] = c, seen[k] = true;
    alike = alike && t.classOf[c] == t.classOf[sample[k]];
  }
  // States that no walk tells apart: the same bytes count from both, and go
  // on to such states again; when the result depends on the final state, the
  // same one is entered. The smallest such state stands for them all.
  constexpr bool byState = requires { Folder::finish(std::uint8_t{}, std::int32_t{}); };
  std::array<std::size_t, n> same{};
  for (std::size_t s = 0; s < n; ++s) {
    for (std::size_t r = 0; r <= s; ++r) {
      bool alikeRows = true;
      for (std::size_t c = 0; c < 256 && alikeRows; ++c) {
        std::size_t e = DfaTable::entryOf(static_cast<std::uint8_t>(c));
        bool counts = t.counted[s * 256 + c];
        alikeRows = counts == static_cast<bool>(t.counted[r * 256 + c]) &&
                    (!byState || !counts || (*Folder::automaton[s])[e] == (*Folder::automaton[r])[e]);
      }
      if (alikeRows) {
        same[s] = r;
        break;
      }
    }
  }
  for (bool changed = true; changed;) {
    changed = false;
    std::array<std::size_t, n> split{};
    for (std::size_t s = 0; s < n; ++s) {
      for (std::size_t r = 0; r <= s; ++r) {
        bool alikeRows = same[r] == same[s];
        for (std::size_t c = 0; c < 256 && alikeRows; ++c)
          alikeRows = same[t.next[s * 256 + c] / 256] == same[t.next[r * 256 + c] / 256];
        if (alikeRows) {
          split[s] = r;
          break;
        }
      }
      changed = changed || split[s] != same[s];
    }
    same = split;
  }
  for (std::size_t k = 0; k < K; ++k) t.rowAfter[k] = t.next[sample[k]];
  for (std::size_t s = 0; s < n && alike; ++s)
    for (std::size_t c = 0; c < 256 && alike; ++c)
      alike = same[t.next[s * 256 + c] / 256] ==
              same[t.rowAfter[ChrClassScan::classOf(static_cast<std::int32_t>(c))] / 256];
  t.byClass = alike;
  for (std::size_t s = 0; s < n; ++s) {
    t.classOfState[s] = kNoClass;
    for (std::size_t k = 0; k < K && t.classOfState[s] == kNoClass; ++k)
      if (same[s] == same[t.rowAfter[k] / 256]) t.classOfState[s] = static_cast<std::uint8_t>(k);
  }
  for (std::size_t b = 0; b < K; ++b)
    for (std::size_t a = 0; a < K; ++a)
      if (t.counted[t.rowAfter[a] + sample[b]]) t.countedAfter[b] |= static_cast<std::uint8_t>(1u << a);
  return t;
}

template <class Folder>
inline constexpr auto foldTable = makeFoldTable<Folder>();

// The result for the character `c` at `index`, read in `state`, that entered
// a final state. The state is looked up only here, once per walk.
template <class Folder>
std::int32_t finishAt(std::uint8_t state, std::uint8_t c, std::int32_t index) {
  if constexpr (requires { Folder::finish(std::uint8_t{}, std::int32_t{}); })
    return Folder::finish(DfaTable::nextState(Folder::automaton, state, c), index);
  else
    return Folder::finish(index);
}

// The class number of the block of B bytes read from d[o] in the direction
// `step` (+1 forwards, -1 backwards).
template <std::size_t B, int step, std::size_t N>
inline std::uint32_t blockCombo(const FoldTable<N>& t, const std::uint8_t* d, std::int32_t o) {
  return [&]<std::size_t... J>(std::index_sequence<J...>) {
    return (0u + ... + t.weight[J][d[o + step * static_cast<std::int32_t>(J)]]);
  }(std::make_index_sequence<B>{});
}

// The bytes that count among 64 classified bytes, given for each class the
// mask of bytes whose predecessor in walking order has that class.
template <std::size_t N>
inline std::uint64_t countedMask(const FoldTable<N>& t, const std::uint64_t (&m)[ChrClassScan::kClasses],
                                 const std::uint64_t (&before)[ChrClassScan::kClasses]) {
  std::uint64_t out = 0;
  for (std::size_t b = 0; b < ChrClassScan::kClasses; ++b) {
    std::uint64_t after = 0;
    for (std::size_t a = 0; a < ChrClassScan::kClasses; ++a)
      if (t.countedAfter[b] >> a & 1) after |= before[a];
    out |= m[b] & after;
  }
  return out;
}

// The number of bits set: the popcnt instruction where the walk is compiled
// for it, otherwise inline (without popcnt in the baseline, std::popcount
// becomes a library call).
template <bool hardware>
inline std::int32_t bitCount(std::uint64_t x) {
  if constexpr (hardware) {
    return __builtin_popcountll(x);
  } else {
    x -= x >> 1 & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + (x >> 2 & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<std::int32_t>((x * 0x0101010101010101u) >> 56);
  }
}

// The class of bit j of the masks.
inline std::uint8_t classAt(const std::uint64_t (&m)[ChrClassScan::kClasses], int j) {
  std::uint8_t k = 0;
  for (std::uint8_t a = 1; a < ChrClassScan::kClasses; ++a)
    if (m[a] >> j & 1) k = a;
  return k;
}

// The classifiers a walk is compiled with, one per ChrClassScan::Path.
struct BytewiseMasks {
  static constexpr bool popcnt = false;
  static void classify(const std::uint8_t* p, std::uint64_t (&m)[ChrClassScan::kClasses]) {
    ChrClassScan::classify64Bytewise(p, m);
  }
};
struct Sse2Masks {
  static constexpr bool popcnt = false;
  static void classify(const std::uint8_t* p, std::uint64_t (&m)[ChrClassScan::kClasses]) {
    ChrClassScan::classify64(p, m);
  }
};
#if defined(QUIRN_AVX2_PATH)
struct Avx2Masks {
  static constexpr bool popcnt = true;
  __attribute__((target("avx2"))) static void classify(const std::uint8_t* p,
                                                       std::uint64_t (&m)[ChrClassScan::kClasses]) {
    ChrClassScan::classify64Avx2(p, m);
  }
};
#endif

// The byte steps of a walk in the direction `step` from d[o] up to `stop`
// (excluded): true, with o on the byte, when the walk ends on a byte.
template <class Folder, int step>
inline bool stepBytes(const std::uint8_t* d, std::int32_t stop, std::int32_t& o, std::int32_t& k, std::int32_t target,
                      std::uint32_t& row) {
  const auto& t = foldTable<Folder>;
  for (; step > 0 ? o < stop : o > stop; o += step) {
    std::uint32_t i = row + d[o];
    k += t.counted[i];
    if (k == target) return true;
    row = t.next[i];
  }
  return false;
}

// How far ahead of the stretch it classifies, in walking order, a walk by
// class asks for the text: a loaded file's pieces lie one after the other,
// and the processor's own streaming leaves the walk waiting on its loads
// (measured: at 2 KB ahead the forward motions took 10-20% less time
// against memchr's over the same text). The address is only a hint:
// prefetching past a piece reads nothing and never faults.
inline constexpr std::intptr_t kPrefetchAhead = 2048;

// The walk by class over the rest of a piece of n bytes in the direction
// `step`: from d[o] to the end forwards, from d[o] down to d[0] backwards, 64
// bytes per stretch (the last one shorter), classified by Masks. Adds the
// final states to k; when the walk ends on a byte, gives true with o on it
// and `row` on a state that reads like the one before it; otherwise leaves o
// past the piece and `row` on a state that reads like the one after its last
// byte. Starts only from a state that reads like one a class leads to.
template <class Folder, int step, class Masks>
[[gnu::always_inline]] inline bool countByClass(const std::uint8_t* d, std::int32_t n, std::int32_t& o,
                                                std::int32_t& k, std::int32_t target, std::uint32_t& row) {
  const auto& t = foldTable<Folder>;
  constexpr std::size_t K = ChrClassScan::kClasses;
  // Bit j is the byte at the stretch's lowest address plus j; forwards the
  // walk reads bit 0 first, backwards bit 63. carry[a]: whether the byte read
  // before the stretch has class a.
  std::uint64_t carry[K];
  for (std::size_t a = 0; a < K; ++a) carry[a] = a == t.classOfState[row / 256];
  // One stretch of r bytes, aligned to read from bit 0 (forwards) or 63.
  auto stretch = [&](const std::uint64_t (&m)[K], int r) __attribute__((always_inline)) {
    std::uint64_t before[K];
    for (std::size_t a = 0; a < K; ++a) before[a] = step > 0 ? m[a] << 1 | carry[a] : m[a] >> 1 | carry[a] << 63;
    std::uint64_t c = countedMask(t, m, before);
    std::int32_t f = bitCount<Masks::popcnt>(c);
    if (target > 0 && f >= target - k) {
      // The walk ends on the (target - k)th counted byte in walking order.
      for (std::int32_t i = k + 1; i < target; ++i) c &= step > 0 ? c - 1 : ~(std::uint64_t{1} << (63 - __builtin_clzll(c)));
      int j = step > 0 ? __builtin_ctzll(c) : 63 - __builtin_clzll(c);
      bool firstBit = step > 0 ? j == 0 : j == 63;
      row = t.rowAfter[firstBit ? classAt(carry, 0) : classAt(m, j - step)];
      o += step > 0 ? j : j - 63;
      return true;
    }
    k += f;
    for (std::size_t a = 0; a < K; ++a) carry[a] = m[a] >> (step > 0 ? r - 1 : 64 - r) & 1;
    o += step * r;
    return false;
  };
  std::int32_t left = step > 0 ? n - o : o + 1;
  for (; left >= 64; left -= 64) {
    std::uint64_t m[K];
    // As an integer: the address may lie outside the piece's storage.
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(d + o) + step * kPrefetchAhead));
    Masks::classify(d + (step > 0 ? o : o - 63), m);
    if (stretch(m, 64)) return true;
  }
  if (left > 0) {
    // The piece's last bytes in walking order: within the piece's last (or
    // first) 64 bytes when it has them, otherwise copied.
    std::uint64_t m[K];
    const int shift = 64 - left;
    if (n >= 64) {
      Masks::classify(step > 0 ? d + n - 64 : d, m);
      for (auto& x : m) x = step > 0 ? x >> shift : x << shift;
    } else {
      std::uint8_t copy[64] = {};
      std::memcpy(step > 0 ? copy : copy + shift, step > 0 ? d + o : d, static_cast<std::size_t>(left));
      Masks::classify(copy, m);
      const std::uint64_t valid = step > 0 ? ~std::uint64_t{0} >> shift : ~std::uint64_t{0} << shift;
      for (auto& x : m) x &= valid;
    }
    if (stretch(m, left)) return true;
  }
  row = t.rowAfter[classAt(carry, 0)];
  return false;
}

#if defined(QUIRN_AVX2_PATH)
// Fold::fold<Avx2Masks> compiled for AVX2 and popcnt, so that its
// classifier and bit counts are inlined.
template <class Fold, class... Args>
__attribute__((target("avx2,popcnt"))) std::int32_t foldAvx2(const Args&... args) {
  return Fold::template fold<Avx2Masks>(args...);
}
#endif

// A fold (MakeCharFolderNext or MakeCharFolderPrev) with the classifier of
// `path`, which the processor must run; every path gives the same result.
template <class Fold, class Folder, class... Args>
std::int32_t foldOn(ChrClassScan::Path path, const Args&... args) {
  if constexpr (foldTable<Folder>.byClass) {
#if defined(QUIRN_AVX2_PATH)
    if (path >= ChrClassScan::Path::Avx2) return foldAvx2<Fold>(args...);
#endif
#if defined(__SSE2__)
    if (path == ChrClassScan::Path::Sse2) return Fold::template fold<Sse2Masks>(args...);
#endif
  }
  return Fold::template fold<BytewiseMasks>(args...);
}

}  // namespace detail

// The forward fold: from `state`, read the piece from `offset` (the character
// with text index `index`), then the pieces of `rest`. At each final state the
// count goes down by one; at 0 the result is finish(index of that character),
// otherwise the walk goes on from state 0's transition on that character.
// Running out of text gives the index after the last character, unfinished.
// A count of 0 or less never reaches 0: the walk runs to the end.
template <class Folder>
struct MakeCharFolderNext {
  static std::uint8_t nextState(std::uint8_t state, std::uint8_t c) {
    return DfaTable::nextState(Folder::automaton, state, c);
  }

  static std::int32_t foldNext(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                               std::uint8_t state, std::int32_t count) {
    return foldNextOn(ChrClassScan::fastest(), piece, rest, offset, index, state, count);
  }

  // The fold with the classifier of `path`, which the processor must run;
  // every path gives the same result.
  static std::int32_t foldNextOn(ChrClassScan::Path path, const Bytes& piece, const List<Bytes>& rest,
                                 std::int32_t offset, std::int32_t index, std::uint8_t state, std::int32_t count) {
    return detail::foldOn<MakeCharFolderNext, Folder>(path, piece, rest, offset, index, state, count);
  }

  // The walk with one classifier.
  template <class Masks>
  [[gnu::always_inline]] static std::int32_t fold(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset,
                                                  std::int32_t index, std::uint8_t state, std::int32_t count) {
    const auto& t = detail::foldTable<Folder>;
    constexpr std::size_t B = detail::foldTable<Folder>.block;
    checked::index(state, static_cast<std::int32_t>(detail::automatonSize<Folder>));
    if (offset < 0 || offset > piece.size()) checked::subscript();
    std::uint32_t row = static_cast<std::uint32_t>(state) * 256;
    // Final states are counted per piece; the walk stops when the number
    // counted in this piece reaches `target` (never, for a count below 1).
    std::int32_t target = count >= 1 ? count : -1;
    const Bytes* p = &piece;
    auto next = rest.begin();
    for (;;) {
      const std::uint8_t* d = p->data();
      std::int32_t n = p->size();
      std::int32_t base = checked::sub(index, offset);
      std::int32_t end = checked::add(base, n);
      std::int32_t k = 0;
      std::int32_t o = offset;
      auto bytewise = [&](std::int32_t stop) { return detail::stepBytes<Folder, 1>(d, stop, o, k, target, row); };
      if constexpr (detail::foldTable<Folder>.byClass) {
        // A state that no class leads to (the start state) takes one byte first.
        if (o < n && t.classOfState[row / 256] == detail::kNoClass && bytewise(o + 1))
          return detail::finishAt<Folder>(static_cast<std::uint8_t>(row / 256), d[o], base + o);
        if (o < n && detail::countByClass<Folder, 1, Masks>(d, n, o, k, target, row))
          return detail::finishAt<Folder>(static_cast<std::uint8_t>(row / 256), d[o], base + o);
      } else {
        if constexpr (B > 1) {
          for (; o < n - static_cast<std::int32_t>(B - 1); o += static_cast<std::int32_t>(B)) {
            std::uint32_t i = row + detail::blockCombo<B, 1>(t, d, o);
            std::int32_t f = t.blockCounted[i];
            if (target > 0 && f >= target - k) break;  // the walk ends in this block
            k += f;
            row = t.blockNext[i];
          }
        }
        if (bytewise(n)) return detail::finishAt<Folder>(static_cast<std::uint8_t>(row / 256), d[o], base + o);
      }
      count = checked::sub(count, k);
      target = count >= 1 ? count : -1;
      index = end;
      if (next == rest.end()) return index;
      p = &*next;
      ++next;
      offset = 0;
    }
  }
};

// The backward fold: as the forward one, reading from `offset` down and then
// the pieces of `rest` (nearest first) from their last character; running out
// of text gives 0, unfinished. An offset of -1 starts in the next piece.
template <class Folder>
struct MakeCharFolderPrev {
  static std::uint8_t nextState(std::uint8_t state, std::uint8_t c) {
    return DfaTable::nextState(Folder::automaton, state, c);
  }

  static std::int32_t foldPrev(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset, std::int32_t index,
                               std::uint8_t state, std::int32_t count) {
    return foldPrevOn(ChrClassScan::fastest(), piece, rest, offset, index, state, count);
  }

  static std::int32_t foldPrevOn(ChrClassScan::Path path, const Bytes& piece, const List<Bytes>& rest,
                                 std::int32_t offset, std::int32_t index, std::uint8_t state, std::int32_t count) {
    return detail::foldOn<MakeCharFolderPrev, Folder>(path, piece, rest, offset, index, state, count);
  }

  template <class Masks>
  [[gnu::always_inline]] static std::int32_t fold(const Bytes& piece, const List<Bytes>& rest, std::int32_t offset,
                                                  std::int32_t index, std::uint8_t state, std::int32_t count) {
    const auto& t = detail::foldTable<Folder>;
    constexpr std::size_t B = detail::foldTable<Folder>.block;
    checked::index(state, static_cast<std::int32_t>(detail::automatonSize<Folder>));
    if (offset >= piece.size()) checked::subscript();
    std::uint32_t row = static_cast<std::uint32_t>(state) * 256;
    std::int32_t target = count >= 1 ? count : -1;
    const Bytes* p = &piece;
    auto next = rest.begin();
    for (;;) {
      const std::uint8_t* d = p->data();
      std::int32_t n = p->size();
      std::int32_t base = checked::sub(index, offset);  // the index of the piece's first character
      std::int32_t k = 0;
      std::int32_t o = offset;
      auto bytewise = [&](std::int32_t stop) { return detail::stepBytes<Folder, -1>(d, stop, o, k, target, row); };
      if constexpr (detail::foldTable<Folder>.byClass) {
        if (o >= 0 && t.classOfState[row / 256] == detail::kNoClass && bytewise(o - 1))
          return detail::finishAt<Folder>(static_cast<std::uint8_t>(row / 256), d[o], base + o);
        if (o >= 0 && detail::countByClass<Folder, -1, Masks>(d, n, o, k, target, row))
          return detail::finishAt<Folder>(static_cast<std::uint8_t>(row / 256), d[o], base + o);
      } else {
        if constexpr (B > 1) {
          for (; o >= static_cast<std::int32_t>(B - 1); o -= static_cast<std::int32_t>(B)) {
            std::uint32_t i = row + detail::blockCombo<B, -1>(t, d, o);
            std::int32_t f = t.blockCounted[i];
            if (target > 0 && f >= target - k) break;
            k += f;
            row = t.blockNext[i];
          }
        }
        if (bytewise(-1)) return detail::finishAt<Folder>(static_cast<std::uint8_t>(row / 256), d[o], base + o);
      }
      count = checked::sub(count, k);
      target = count >= 1 ? count : -1;
      if (next == rest.end()) return 0;
      p = &*next;
      ++next;
      offset = checked::dec(p->size());
      index = checked::dec(base);
    }
  }
};

// Walks forwards from the cursor's character; the cursor itself when there is
// none (the cursor at or past the end of the text).
template <class Folder>
struct MakeNextDfaLoop {
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
    std::optional<WalkStart> s = startNext(buffer, cursor);
    if (!s) return cursor;
    return MakeCharFolderNext<Folder>::foldNext(s->piece, s->rest, s->offset, s->index, 0, count);
  }
};

// Walks forwards from the character after the cursor; the cursor itself when
// there is none, so on the text's last character the result is the cursor.
template <class Folder>
struct MakeNextDfaLoopPlus1 {
  static std::int32_t next(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
    std::optional<WalkStart> s = startNext(buffer, checked::inc(cursor));
    if (!s) return cursor;
    return MakeCharFolderNext<Folder>::foldNext(s->piece, s->rest, s->offset, s->index, 0, count);
  }
};

// Walks backwards from the cursor's character; 0 before the text.
template <class Folder>
struct MakePrevDfaLoop {
  static std::int32_t prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
    std::optional<WalkStart> s = startPrevLoop(buffer, cursor);
    if (!s) return 0;
    return MakeCharFolderPrev<Folder>::foldPrev(s->piece, s->rest, s->offset, s->index, 0, count);
  }
};

// Walks backwards from the character before the cursor; 0 from index 0.
template <class Folder>
struct MakePrevDfaLoopMinus1 {
  static std::int32_t prev(const LineGap& buffer, std::int32_t cursor, std::int32_t count) {
    std::optional<WalkStart> s = startPrevLoop(buffer, checked::dec(cursor));
    if (!s) return 0;
    return MakeCharFolderPrev<Folder>::foldPrev(s->piece, s->rest, s->offset, s->index, 0, count);
  }
};

// Finds the cursor's character and hands the walk to Instance::fStart with
// the instance's own inputs; the cursor itself when the cursor lies at or
// past the end of the text (and, walking backwards, 0 before its start).
template <class Instance>
struct MakeIfCharFolderNext {
  template <class... Args>
  static std::int32_t foldNext(const LineGap& buffer, std::int32_t cursor, Args... args) {
    std::optional<WalkStart> s = startNext(buffer, cursor);
    if (!s) return cursor;
    return Instance::fStart(*s, args...);
  }
};

template <class Instance>
struct MakeIfCharFolderPrev {
  template <class... Args>
  static std::int32_t foldPrev(const LineGap& buffer, std::int32_t cursor, Args... args) {
    if (cursor < 0) return 0;
    std::optional<WalkStart> s = startPrev(buffer, cursor);
    if (!s) return cursor;
    return Instance::fStart(*s, args...);
  }
};

}  // namespace quirn
