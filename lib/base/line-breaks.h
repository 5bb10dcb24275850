// LineBreaks: the immutable, strictly ascending vector of one text piece's
// line-break positions, relative to the piece's start.
//
// Entries are stored with a common bias so that the suffix of a cut piece
// (its entries from k on, each minus the cut offset) is an O(1) view even for
// a piece that holds very many breaks.
#pragma once

#include <cstdint>
#include <vector>

#include "slice.h"

namespace quirn {

class LineBreaks {
 public:
  LineBreaks() = default;
  static LineBreaks of(const std::vector<std::int32_t>& entries) {
    return of(entries.data(), checked::length(entries.size()));
  }
  static LineBreaks of(const std::int32_t* entries, std::int32_t n) {
    LineBreaks v;
    v.raw_ = Slice<std::int32_t>::copyOf(entries, n);
    return v;
  }

  std::int32_t size() const { return raw_.size(); }
  bool empty() const { return raw_.empty(); }
  // Bounds-checked entry: Subscript outside 0 .. size() - 1.
  std::int32_t at(std::int32_t i) const { return checked::add(raw_.at(i), bias_); }
  std::int32_t operator[](std::int32_t i) const { return at(i); }

  // The first n entries, unchanged.
  LineBreaks prefix(std::int32_t n) const { return {raw_.prefix(n), bias_}; }
  // The entries from position k on, each minus `shift`.
  LineBreaks suffixShifted(std::int32_t k, std::int32_t shift) const {
    return {raw_.suffix(k), checked::sub(bias_, shift)};
  }
  // a's entries, then b's entries each plus `shift`; a new storage gets room
  // for `reserve` entries so that later joins onto it copy only the newcomer.
  static LineBreaks join(const LineBreaks& a, const LineBreaks& b, std::int32_t shift, std::int32_t reserve = 0) {
    if (b.empty()) return a;
    if (a.empty() && reserve == 0) return {b.raw_, checked::add(b.bias_, shift)};
    return joinRaw(a, b.raw_.data(), b.size(), checked::add(b.bias_, shift), reserve);
  }
  // As join, with the second vector given as n entries at `entries`.
  static LineBreaks joinRaw(const LineBreaks& a, const std::int32_t* entries, std::int32_t n, std::int32_t shift,
                            std::int32_t reserve = 0) {
    if (n == 0) return a;
    auto shifted = [shift](std::int32_t x) { return checked::add(x, shift); };
    if (a.bias_ == 0) return {Slice<std::int32_t>::concatMapRaw(a.raw_, entries, n, shifted, reserve), 0};
    return {Slice<std::int32_t>::concatMapRaw(a.normalized().raw_, entries, n, shifted, reserve), 0};
  }

  std::vector<std::int32_t> toVector() const {
    std::vector<std::int32_t> out;
    out.reserve(static_cast<std::size_t>(size()));
    for (std::int32_t i = 0; i < size(); ++i) out.push_back(at(i));
    return out;
  }

  friend bool operator==(const LineBreaks& a, const LineBreaks& b) {
    if (a.size() != b.size()) return false;
    for (std::int32_t i = 0; i < a.size(); ++i)
      if (a.at(i) != b.at(i)) return false;
    return true;
  }

 private:
  LineBreaks(Slice<std::int32_t> raw, std::int32_t bias) : raw_(std::move(raw)), bias_(bias) {}
  LineBreaks normalized() const {
    return {Slice<std::int32_t>::concatMap({}, raw_, [b = bias_](std::int32_t x) { return checked::add(x, b); }), 0};
  }

  Slice<std::int32_t> raw_;
  std::int32_t bias_ = 0;
};

}  // namespace quirn
