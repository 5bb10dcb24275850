// Slice<T>: an immutable array of trivially copyable values. Copies share the
// storage (O(1)), and prefixes, suffixes and middles are O(1) views of it.
//
// Storage may carry spare capacity. Slice::concat writes the second operand
// into that spare room when the first operand ends exactly where the storage's
// written part ends: no existing slice can see those elements, so every value
// stays immutable while a run of joins onto one piece (loading a file line by
// line) costs one copy of the new text instead of a copy of the whole piece.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "checked.h"

namespace quirn {

template <class T>
class Slice {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // The element transform of a plain concatenation (copied with memcpy).
  struct Identity {
    T operator()(T x) const { return x; }
  };

  Slice() = default;
  Slice(const Slice& o) : block_(o.block_), off_(o.off_), len_(o.len_) { retain(); }
  Slice(Slice&& o) noexcept : block_(std::exchange(o.block_, nullptr)), off_(o.off_), len_(o.len_) {
    o.off_ = o.len_ = 0;
  }
  Slice& operator=(Slice o) noexcept {
    std::swap(block_, o.block_);
    std::swap(off_, o.off_);
    std::swap(len_, o.len_);
    return *this;
  }
  ~Slice() { release(); }

  // A fresh slice holding a copy of n elements, with room for `capacity`.
  static Slice copyOf(const T* data, std::int32_t n, std::int32_t capacity = 0) {
    Slice s = allocate(std::max(n, capacity));
    if (!s.block_) return s;
    if (n > 0) std::memcpy(s.block_->data(), data, sizeof(T) * static_cast<std::size_t>(n));
    s.block_->used = n;
    s.len_ = n;
    return s;
  }

  std::int32_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  // Unchecked element pointer for loops bounded by size().
  const T* data() const { return block_ ? block_->data() + off_ : nullptr; }

  // Bounds-checked read: Subscript outside 0 .. size() - 1.
  T at(std::int32_t i) const {
    checked::index(i, len_);
    return data()[i];
  }
  T operator[](std::int32_t i) const { return at(i); }

  // The first n elements (0 <= n <= size()).
  Slice prefix(std::int32_t n) const { return middle(0, n); }
  // The elements from position `from` on (0 <= from <= size()).
  Slice suffix(std::int32_t from) const { return middle(from, checked::sub(len_, from)); }
  // n elements from position `from`.
  Slice middle(std::int32_t from, std::int32_t n) const {
    if (from < 0 || n < 0 || from > len_ - n) checked::subscript();
    Slice s;
    if (n == 0) return s;
    s.block_ = block_;
    s.off_ = off_ + from;
    s.len_ = n;
    s.retain();
    return s;
  }

  // a followed by b, each element of b transformed by f; a new storage gets
  // room for at least `reserve` elements.
  template <class F>
  static Slice concatMap(const Slice& a, const Slice& b, F f, std::int32_t reserve = 0) {
    return concatMapRaw(a, b.data(), b.len_, f, reserve);
  }

  // As concatMap, with the second operand given as n elements at `src`.
  template <class F>
  static Slice concatMapRaw(const Slice& a, const T* src, std::int32_t bn, F f, std::int32_t reserve = 0) {
    std::int32_t n = checked::add(a.len_, bn);
    if (bn == 0) return a;
    Slice out;
    if (a.block_ && a.tryExtend(bn)) {
      out = a;
      out.len_ = n;
    } else {
      out = allocate(std::max(n, reserve));
      if (!out.block_) checked::subscript();  // unreachable: n > 0 here
      if (a.len_ > 0) std::memcpy(out.block_->data(), a.data(), sizeof(T) * static_cast<std::size_t>(a.len_));
      out.block_->used = n;
      out.len_ = n;
    }
    T* dst = out.block_->data() + out.off_ + a.len_;
    if constexpr (std::is_same_v<F, Identity>) {
      std::memcpy(dst, src, sizeof(T) * static_cast<std::size_t>(bn));
    } else {
      for (std::int32_t i = 0; i < bn; ++i) dst[i] = f(src[i]);
    }
    return out;
  }

  static Slice concat(const Slice& a, const Slice& b, std::int32_t reserve = 0) {
    if (a.len_ == 0 && reserve == 0) return b;
    return concatMap(a, b, Identity{}, reserve);
  }

  friend bool operator==(const Slice& a, const Slice& b) {
    if (a.len_ != b.len_) return false;
    return a.len_ == 0 || std::memcmp(a.data(), b.data(), sizeof(T) * static_cast<std::size_t>(a.len_)) == 0;
  }

 private:
  // Values belong to one thread, so the counts are plain integers.
  struct Block {
    std::int32_t refs;
    std::int32_t used;  // elements written from the start
    std::int32_t capacity;
    T* data() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + header()); }
  };
  static constexpr std::size_t header() {
    return (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);
  }

  static Slice allocate(std::int32_t capacity) {
    Slice s;
    if (capacity == 0) return s;
    void* raw = ::operator new(header() + sizeof(T) * static_cast<std::size_t>(capacity));
    s.block_ = new (raw) Block{1, 0, capacity};
    return s;
  }

  // Claims n more elements of spare room right behind this slice.
  bool tryExtend(std::int32_t n) const {
    std::int32_t end = off_ + len_;
    if (block_->capacity - end < n) return false;
    if (block_->used != end) return false;
    block_->used = end + n;
    return true;
  }

  // Out of line: with the freeing path inlined, GCC cannot tell that a shared
  // block's count stays positive and reports use-after-free where none is.
  [[gnu::noinline]] static void destroy(Block* block) {
    block->~Block();
    ::operator delete(block);
  }

  void retain() const {
    if (block_) ++block_->refs;
  }
  void release() {
    if (block_ && --block_->refs == 0) destroy(block_);
    block_ = nullptr;
  }

  Block* block_ = nullptr;
  std::int32_t off_ = 0;
  std::int32_t len_ = 0;
};

// The text's byte string. Bytes are unsigned: a byte of 128 .. 255 is never a
// negative table index.
using Bytes = Slice<std::uint8_t>;

inline Bytes bytesOf(std::string_view s) {
  return Bytes::copyOf(reinterpret_cast<const std::uint8_t*>(s.data()), checked::length(s.size()));
}

inline std::string_view view(const Bytes& b) {
  return {reinterpret_cast<const char*>(b.data()), static_cast<std::size_t>(b.size())};
}

inline std::string toString(const Bytes& b) { return std::string(view(b)); }

}  // namespace quirn
