// LineBreaks: the immutable, strictly ascending vector of one text piece's
// line-break positions, relative to the piece's start.
//
// A piece of short lines holds up to 32 breaks in a few dozen bytes, so the
// vector is stored as compactly as its positions allow:
//
// - positions below 128 are bits of two words held in the value itself, with
//   no storage at all (a piece of 32 empty lines, or of 32 CR LF pairs);
// - otherwise the entries are 1, 2 or 4 bytes each, the narrowest that holds
//   them, in a byte storage that neighbouring vectors may share (Slice::place).
//   Stored entries carry a common bias, so that the suffix of a cut piece (its
//   entries from k on, each minus the cut offset) is an O(1) view even for a
//   piece that holds very many breaks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "slice.h"

namespace quirn {

class LineBreaks {
 public:
  LineBreaks() noexcept : bits_{0, 0} {}
  LineBreaks(const LineBreaks& o) : countOrBias_(o.countOrBias_), width_(o.width_) {
    if (o.stored()) {
      new (&raw_) Bytes(o.raw_);
    } else {
      bits_[0] = o.bits_[0];
      bits_[1] = o.bits_[1];
    }
  }
  LineBreaks(LineBreaks&& o) noexcept : countOrBias_(o.countOrBias_), width_(o.width_) {
    if (o.stored()) {
      new (&raw_) Bytes(std::move(o.raw_));
    } else {
      bits_[0] = o.bits_[0];
      bits_[1] = o.bits_[1];
    }
  }
  LineBreaks& operator=(const LineBreaks& o) {
    if (this != &o) {
      this->~LineBreaks();
      new (this) LineBreaks(o);
    }
    return *this;
  }
  LineBreaks& operator=(LineBreaks&& o) noexcept {
    if (this != &o) {
      this->~LineBreaks();
      new (this) LineBreaks(std::move(o));
    }
    return *this;
  }
  ~LineBreaks() {
    if (stored()) raw_.~Bytes();
  }

  static LineBreaks of(const std::vector<std::int32_t>& entries) {
    return of(entries.data(), checked::length(entries.size()));
  }
  static LineBreaks of(const std::int32_t* entries, std::int32_t n) { return joinRaw({}, entries, n, 0); }

  std::int32_t size() const { return stored() ? raw_.size() >> (width_ >> 1) : countOrBias_; }
  bool empty() const { return size() == 0; }
  // Bounds-checked entry: Subscript outside 0 .. size() - 1.
  std::int32_t at(std::int32_t i) const {
    checked::index(i, size());
    return stored() ? checked::add(rawAt(i), countOrBias_) : selectBit(i);
  }
  std::int32_t operator[](std::int32_t i) const { return at(i); }

  // The first n entries, unchanged.
  LineBreaks prefix(std::int32_t n) const {
    checked::index(n, checked::inc(size()));
    if (stored()) return LineBreaks(raw_.prefix(n * width_), countOrBias_, width_);
    if (n == size()) return *this;
    LineBreaks out;
    if (n == 0) return out;
    const std::int32_t last = selectBit(n - 1);  // keep the bits up to this one
    out.bits_[0] = last >= 64 ? bits_[0] : bits_[0] & lowMask(last + 1);
    out.bits_[1] = last >= 64 ? bits_[1] & lowMask(last - 63) : 0;
    out.countOrBias_ = n;
    return out;
  }

  // The entries from position k on, each minus `shift`.
  LineBreaks suffixShifted(std::int32_t k, std::int32_t shift) const {
    checked::index(k, checked::inc(size()));
    if (stored()) return LineBreaks(raw_.suffix(k * width_), checked::sub(countOrBias_, shift), width_);
    const std::int32_t n = size() - k;
    if (n == 0) return {};
    const std::int32_t first = selectBit(k);
    if (first < shift || shift < 0) return shiftedCopy(k, shift);  // not a plain right shift of the bits
    LineBreaks out;
    std::uint64_t lo = first >= 64 ? 0 : bits_[0] & ~lowMask(first);
    std::uint64_t hi = first >= 64 ? bits_[1] & ~lowMask(first - 64) : bits_[1];
    shiftRight(lo, hi, shift);
    out.bits_[0] = lo;
    out.bits_[1] = hi;
    out.countOrBias_ = n;
    return out;
  }

  // a's entries, then b's entries each plus `shift`. A vector that needs
  // storage is written behind a's entries when that room is free, else in
  // the spare room of `near`'s storage, else in a new storage with room for
  // `reserve` entries.
  static LineBreaks join(const LineBreaks& a, const LineBreaks& b, std::int32_t shift, std::int32_t reserve = 0,
                         const LineBreaks& near = {}) {
    if (b.empty()) return a;
    if (!a.stored() && !b.stored() && shift >= 0 && shift < inlineBits) {
      const std::int32_t first = b.selectBit(0) + shift, last = b.lastBit() + shift;
      if (last < inlineBits && (a.empty() || a.lastBit() < first)) {
        std::uint64_t lo = b.bits_[0], hi = b.bits_[1];
        shiftLeft(lo, hi, shift);
        LineBreaks out;
        out.bits_[0] = a.bits_[0] | lo;
        out.bits_[1] = a.bits_[1] | hi;
        out.countOrBias_ = a.countOrBias_ + b.countOrBias_;
        return out;
      }
    }
    // With nothing to put in front, a stored b is shared with a new bias.
    if (a.empty() && b.stored() && reserve == 0)
      return LineBreaks(b.raw_, checked::add(b.countOrBias_, shift), b.width_);
    return joinFrom(a, b.size(), shift, reserve, near, [&b](std::int32_t i) { return b.at(i); });
  }

  // As join, with the second vector given as n entries at `entries`.
  static LineBreaks joinRaw(const LineBreaks& a, const std::int32_t* entries, std::int32_t n, std::int32_t shift,
                            std::int32_t reserve = 0, const LineBreaks& near = {}) {
    return joinFrom(a, n, shift, reserve, near, [entries](std::int32_t i) { return entries[i]; });
  }

  // The size of the storage behind a stored vector, in bytes (0 when the
  // entries are held in the value), so that neighbours can size theirs.
  std::int32_t storageBytes() const { return stored() ? raw_.storageCapacity() : 0; }

  std::vector<std::int32_t> toVector() const {
    std::vector<std::int32_t> out;
    out.reserve(static_cast<std::size_t>(size()));
    for (std::int32_t i = 0; i < size(); ++i) out.push_back(at(i));
    return out;
  }

  friend bool operator==(const LineBreaks& a, const LineBreaks& b) {
    if (a.size() != b.size()) return false;
    if (!a.stored() && !b.stored()) return a.bits_[0] == b.bits_[0] && a.bits_[1] == b.bits_[1];
    for (std::int32_t i = 0; i < a.size(); ++i)
      if (a.at(i) != b.at(i)) return false;
    return true;
  }

 private:
  static constexpr std::int32_t inlineBits = 128;

  LineBreaks(Bytes raw, std::int32_t bias, std::int32_t width) : countOrBias_(bias), width_(width) {
    new (&raw_) Bytes(std::move(raw));
  }

  bool stored() const { return width_ != 0; }

  static std::uint64_t lowMask(std::int32_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }
  static void shiftLeft(std::uint64_t& lo, std::uint64_t& hi, std::int32_t s) {
    if (s == 0) return;
    if (s >= 64) {
      hi = lo << (s - 64);
      lo = 0;
    } else {
      hi = (hi << s) | (lo >> (64 - s));
      lo <<= s;
    }
  }
  static void shiftRight(std::uint64_t& lo, std::uint64_t& hi, std::int32_t s) {
    if (s == 0) return;
    if (s >= inlineBits) {
      lo = hi = 0;
    } else if (s >= 64) {
      lo = hi >> (s - 64);
      hi = 0;
    } else {
      lo = (lo >> s) | (hi << (64 - s));
      hi >>= s;
    }
  }
  // The position of the i-th set bit (0 <= i < size()).
  std::int32_t selectBit(std::int32_t i) const {
    const std::int32_t inLow = __builtin_popcountll(bits_[0]);
    std::uint64_t w = i < inLow ? bits_[0] : bits_[1];
    for (std::int32_t k = i < inLow ? i : i - inLow; k > 0; --k) w &= w - 1;
    return __builtin_ctzll(w) + (i < inLow ? 0 : 64);
  }
  std::int32_t lastBit() const {
    return bits_[1] ? 127 - __builtin_clzll(bits_[1]) : 63 - __builtin_clzll(bits_[0]);
  }

  std::int32_t rawAt(std::int32_t i) const {
    const std::uint8_t* p = raw_.data() + static_cast<std::ptrdiff_t>(i) * width_;
    if (width_ == 1) return p[0];
    if (width_ == 2) {
      std::uint16_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void writeRaw(std::uint8_t* p, std::int32_t width, std::int32_t v) {
    if (width == 1) {
      *p = static_cast<std::uint8_t>(v);
    } else if (width == 2) {
      const auto u = static_cast<std::uint16_t>(v);
      std::memcpy(p, &u, sizeof u);
    } else {
      std::memcpy(p, &v, sizeof v);
    }
  }
  // The narrowest width whose entries hold every value of lo .. hi.
  static std::int32_t widthFor(std::int32_t lo, std::int32_t hi) {
    if (lo >= 0 && hi < 256) return 1;
    if (lo >= 0 && hi < 65536) return 2;
    return 4;
  }

  // The entries from k on, each minus shift, as a stored vector.
  LineBreaks shiftedCopy(std::int32_t k, std::int32_t shift) const {
    return joinFrom({}, size() - k, 0, 0, {},
                    [this, k, shift](std::int32_t i) { return checked::sub(at(k + i), shift); });
  }

  // a's entries followed by n entries entry(i) + shift. Only the new entries
  // are read, except when a's entries must be written again, wider or out
  // of the value.
  template <class Entry>
  static LineBreaks joinFrom(const LineBreaks& a, std::int32_t n, std::int32_t shift, std::int32_t reserve,
                             const LineBreaks& near, Entry entry) {
    if (n == 0) return a;
    const std::int32_t na = a.size();
    const std::int32_t total = checked::add(na, n);
    std::int32_t lo = checked::add(entry(0), shift), hi = lo;
    bool ascending = na == 0 || a.stored() || a.lastBit() < lo;
    for (std::int32_t i = 1; i < n; ++i) {
      const std::int32_t e = checked::add(entry(i), shift);
      ascending = ascending && hi < e;
      lo = std::min(lo, e);
      hi = std::max(hi, e);
    }
    if (!a.stored()) {
      if (ascending && lo >= 0 && hi < inlineBits) {
        LineBreaks out = a;
        for (std::int32_t i = 0; i < n; ++i) {
          const std::int32_t e = entry(i) + shift;
          out.bits_[e >> 6] |= std::uint64_t{1} << (e & 63);
        }
        out.countOrBias_ = total;
        return out;
      }
      if (na > 0) {
        lo = std::min(lo, a.selectBit(0));
        hi = std::max(hi, a.lastBit());
      }
    } else {
      const std::int32_t w = a.width_, bias = a.countOrBias_;
      if (w >= widthFor(checked::sub(lo, bias), checked::sub(hi, bias))) {
        // Behind a's own entries, which stay as they are.
        Bytes raw = Bytes::append(
            a.raw_, checked::mul(n, w),
            [&](std::uint8_t* dst) {
              for (std::int32_t i = 0; i < n; ++i) writeRaw(dst + i * w, w, entry(i) + shift - bias);
            },
            checked::mul(std::max(reserve, total), w), near.stored() ? near.raw_ : Bytes());
        return LineBreaks(std::move(raw), bias, w);
      }
      for (std::int32_t i = 0; i < na; ++i) {
        lo = std::min(lo, a.at(i));
        hi = std::max(hi, a.at(i));
      }
    }
    const std::int32_t w = widthFor(lo, hi);
    Bytes raw = Bytes::place(
        checked::mul(total, w),
        [&](std::uint8_t* dst) {
          for (std::int32_t i = 0; i < na; ++i) writeRaw(dst + i * w, w, a.at(i));
          for (std::int32_t i = 0; i < n; ++i) writeRaw(dst + (na + i) * w, w, entry(i) + shift);
        },
        checked::mul(std::max(reserve, total), w), near.stored() ? near.raw_ : Bytes());
    return LineBreaks(std::move(raw), 0, w);
  }

  union {
    std::uint64_t bits_[2];  // held in the value: bit p set for a break at p
    Bytes raw_;              // stored: `width_` bytes per entry
  };
  std::int32_t countOrBias_ = 0;  // held: the number of entries; stored: the bias added to each
  std::int32_t width_ = 0;  // 0 when held in the value
};

}  // namespace quirn
